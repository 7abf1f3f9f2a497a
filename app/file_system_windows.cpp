// Windows: the C run-time's descriptor calls, in binary mode so that text is
// written byte for byte, and MoveFileEx for the final replacement (rename
// refuses an existing target there). Windows has no POSIX permission bits
// and no symbolic links in ordinary use: modes are not kept.
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "file_system.h"

namespace rpcalc::cli::fs {
namespace {

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

// The index runs one ahead of the character tested, because an unsigned index cannot drop below
// zero to end the loop.
size_t last_separator(const std::string &path) {
    for (size_t i = path.size(); i > 0; --i)
        if (is_separator(path[i - 1])) return i - 1;
    return std::string::npos;
}

// _read and _write return an int, so a request is cut to what that can count. Callers must go on
// from the count returned, not from the size they asked for.
unsigned chunk(std::size_t size) {
    return size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
}

} // namespace

bool path_state(const std::string &path, PathState &state) {
    state = {};
    struct _stat64 status {};
    if (::_stat64(path.c_str(), &status) != 0) return errno == ENOENT;
    state.exists = true;
    state.regular = (status.st_mode & _S_IFMT) == _S_IFREG;
    state.directory = (status.st_mode & _S_IFMT) == _S_IFDIR;
    return true;
}

std::string directory_of(const std::string &path) {
    const size_t slash = last_separator(path);
    if (slash == std::string::npos) return ".";
    // Returns the separator as it was written, so the root keeps its slash or backslash.
    if (slash == 0) return path.substr(0, 1);
    return path.substr(0, slash);
}

std::string name_of(const std::string &path) {
    const size_t slash = last_separator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string resolved_path(const std::string &path) {
    return path;
}

unsigned default_file_mode() {
    return 0666;
}

int open_for_reading(const std::string &path) {
    // In text mode the run-time would turn CR LF into LF and take Ctrl-Z as the end of the file.
    return ::_open(path.c_str(), _O_RDONLY | _O_BINARY);
}

int open_for_writing(const std::string &path) {
    return ::_open(path.c_str(), _O_WRONLY | _O_BINARY);
}

int create_temporary(const std::string &stem, std::string &path) {
    // The counter lives across calls, so a later temporary does not start from a name already
    // used; the process id keeps processes apart. Process 4660 with counter 1 gives the suffix
    // "0012340001".
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "%06x%04x", static_cast<unsigned>(::_getpid()),
                      ++counter & 0xffffu);
        const std::string name = stem + suffix;
        // _O_EXCL makes an existing name fail with EEXIST, so the loop tries the next one and no
        // existing file is opened.
        const int fd =
            ::_open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            path = name;
            return fd;
        }
        // Another error, such as a missing directory, would come back for each name, so it ends
        // the search with errno kept.
        if (errno != EEXIST) return -1;
    }
    return -1;
}

long read_some(int fd, char *buffer, std::size_t size) {
    return ::_read(fd, buffer, chunk(size));
}

long write_some(int fd, const char *data, std::size_t size) {
    return ::_write(fd, data, chunk(size));
}

// Reports success so that a caller shared with POSIX does not take the lack of permission bits for
// a failure.
bool set_mode(int, unsigned) {
    return true;
}

bool close_file(int fd) {
    return ::_close(fd) == 0;
}

void remove_file(const std::string &path) {
    ::_unlink(path.c_str());
}

bool replace_file(const std::string &from, const std::string &to) {
    if (::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return true;
    // MoveFileExA reports through GetLastError and leaves errno alone. The interface promises
    // errno, so one fixed value stands for whatever the reason was.
    errno = EACCES;
    return false;
}

} // namespace rpcalc::cli::fs
