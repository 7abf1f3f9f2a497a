/*
 * Carries out the file interface with POSIX calls and leaves errno as the failing call set it. No
 * state is kept between calls: descriptors pass as plain ints, and the caller closes each one it
 * was given.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "file_system.h"

namespace rpcalc::cli::fs {

bool path_state(const std::string &path, PathState &state) {
    state = {};
    struct stat status {};
    // ENOENT counts as an answer, with exists still false; any other error is a failure. stat
    // follows symbolic links, so a link to a missing file also reads as missing.
    if (::stat(path.c_str(), &status) != 0) return errno == ENOENT;
    state.exists = true;
    state.regular = S_ISREG(status.st_mode);
    state.directory = S_ISDIR(status.st_mode);
    state.mode = status.st_mode & 07777;
    return true;
}

std::string directory_of(const std::string &path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // For "/name" the slash itself is the directory; cutting before it would leave an empty
    // string.
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string name_of(const std::string &path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string resolved_path(const std::string &path) {
    std::string resolved = path;
    // With a null buffer realpath allocates the result, which must be freed here. When it fails,
    // for instance on a missing file, the path is returned as given.
    if (char *real = ::realpath(path.c_str(), nullptr)) {
        resolved = real;
        std::free(real);
    }
    return resolved;
}

unsigned default_file_mode() {
    // The mask can only be read by setting it, so it is put back at once; no other thread may
    // create files meanwhile. A mask of 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

int open_for_reading(const std::string &path) {
    return ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
}

int open_for_writing(const std::string &path) {
    // Without O_CREAT and O_TRUNC a missing file is an error and old contents stay until
    // overwritten.
    return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

int create_temporary(const std::string &stem, std::string &path) {
    // mkstemp replaces the six X characters in place, so it needs a writable, terminated copy.
    const std::string pattern = stem + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd >= 0) path = buffer.data();
    return fd;
}

long read_some(int fd, char *buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        // A signal before any byte has moved is no failure, so the call is repeated. A short count
        // is returned as it is.
        if (n < 0 && errno == EINTR) continue;
        return static_cast<long>(n);
    }
}

long write_some(int fd, const char *data, std::size_t size) {
    for (;;) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        return static_cast<long>(n);
    }
}

bool set_mode(int fd, unsigned mode) {
    return ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
}

bool close_file(int fd) {
    return ::close(fd) == 0;
}

void remove_file(const std::string &path) {
    ::unlink(path.c_str());
}

bool replace_file(const std::string &from, const std::string &to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace rpcalc::cli::fs
