/*
 * Holds output texts in a process-wide queue and writes them together at commit, so that a command
 * failing earlier leaves no files behind. Commit first plans each file, then writes regular
 * targets to temporary files in the target's folder, then writes devices and FIFOs directly, and
 * finally renames the temporaries into place. Failures are reported as UsageError with the path
 * the user gave.
 */
#include "output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cli_error.h"

namespace rpcalc::cli {
namespace {

struct QueuedFile {
    std::string path;
    std::string text;
};

std::vector<QueuedFile> &queue() {
    // Created on first use and shared by the queue, discard and commit functions.
    static std::vector<QueuedFile> files;
    return files;
}

// A file about to be written: a regular target goes through a temporary file
// beside it; any other existing target is written where it is.
struct PlannedFile {
    // Points into the list held by commit_output_files, which must outlive the plan and not be
    // resized.
    const QueuedFile *file = nullptr;
    bool direct = false;
    std::string target;    // where the text ends up (a symbolic link resolved)
    std::string temporary; // regular targets only, once created
    mode_t mode = 0666;
};

[[noreturn]] void fail(const std::string &path, const std::string &what, int error) {
    // An error of 0 leaves out the system's explanation.
    throw UsageError("cannot write '" + path + "': " + what +
                     (error != 0 ? std::string(" (") + std::strerror(error) + ")" : ""));
}

bool write_all(int fd, const std::string &text) {
    const char *data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        // A signal may interrupt the call before any byte is written; that is retried, not
        // reported.
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 also counts as failure, since retrying without progress could loop for
        // ever.
        if (n <= 0) return false;
        // write may take just part of the data, so the loop goes on from the first byte not yet
        // written.
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::string directory_of(const std::string &path) {
    const size_t slash = path.rfind('/');
    // Examples: "a.svg" gives ".", "/a.svg" gives "/", "out/a.svg" gives "out".
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

mode_t default_mode() {
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives mode
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

PlannedFile plan(const QueuedFile &file) {
    PlannedFile planned;
    planned.file = &file;
    planned.target = file.path;
    planned.mode = default_mode();
    struct stat status {};
    if (::stat(file.path.c_str(), &status) != 0) {
        // ENOENT alone means a new file; other errors, such as a forbidden folder, stop here.
        if (errno != ENOENT) fail(file.path, "it cannot be reached", errno);
        if (::stat(directory_of(file.path).c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
            fail(file.path, "check that its folder exists", errno);
        return planned; // a new regular file
    }
    if (!S_ISREG(status.st_mode)) {
        planned.direct = true;
        return planned;
    }
    // An existing regular file keeps its permissions, and a symbolic link
    // keeps pointing at it: the text replaces the file the link names.
    planned.mode = status.st_mode & 07777;
    // realpath allocates the result, which has to be freed. If it fails, the target stays the path
    // as given.
    if (char *real = ::realpath(file.path.c_str(), nullptr)) {
        planned.target = real;
        std::free(real);
    }
    return planned;
}

void write_temporary(PlannedFile &planned) {
    const std::string &path = planned.file->path;
    const size_t slash = planned.target.rfind('/');
    const std::string name =
        slash == std::string::npos ? planned.target : planned.target.substr(slash + 1);
    // The temporary sits in the target's own folder because rename cannot cross file systems.
    std::string pattern = directory_of(planned.target) + "/." + name + ".rpcalc-XXXXXX";
    // mkstemp overwrites the X characters, so it needs a writable, null-terminated buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0) fail(path, "no file can be created in its folder", errno);
    // Recorded before writing, so that a failure further down still lets commit remove the file.
    planned.temporary = buffer.data();
    const bool written = write_all(fd, planned.file->text);
    // Saved at once, because fchmod and close may change errno.
    const int write_error = errno;
    // mkstemp creates the file with mode 0600, so the planned permissions must be set explicitly.
    const bool moded = ::fchmod(fd, planned.mode) == 0;
    if (::close(fd) != 0 || !written || !moded)
        fail(path, "writing failed", written ? errno : write_error);
}

void write_direct(const PlannedFile &planned) {
    const std::string &path = planned.file->path;
    // Without O_CREAT the target must still exist; O_NOCTTY keeps a terminal from becoming the
    // controlling one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) fail(path, "it cannot be opened for writing", errno);
    const bool written = write_all(fd, planned.file->text);
    const int write_error = errno;
    if (::close(fd) != 0 || !written) fail(path, "writing failed", written ? errno : write_error);
}

void remove_temporaries(const std::vector<PlannedFile> &planned) {
    for (const PlannedFile &p : planned)
        if (!p.temporary.empty()) ::unlink(p.temporary.c_str());
}

} // namespace

void queue_output_file(const std::string &path, const std::string &text) {
    if (path.empty()) throw UsageError("an output file needs a name");
    queue().push_back({path, text});
}

void discard_output_files() {
    queue().clear();
}

void commit_output_files() {
    // The queue is emptied before any work, so a failed commit does not leave files to be written
    // by a later one.
    const std::vector<QueuedFile> files = std::move(queue());
    queue().clear();
    std::vector<PlannedFile> planned;
    planned.reserve(files.size());
    try {
        for (const QueuedFile &file : files)
            planned.push_back(plan(file));
        for (PlannedFile &p : planned)
            if (!p.direct) write_temporary(p);
        // Direct writes cannot be undone, so they wait until the temporaries are complete.
        for (const PlannedFile &p : planned)
            if (p.direct) write_direct(p);
    } catch (...) {
        remove_temporaries(planned);
        throw;
    }
    // Every text is complete: only renames are left.
    for (PlannedFile &p : planned) {
        if (p.direct) continue;
        if (::rename(p.temporary.c_str(), p.target.c_str()) != 0) {
            const int error = errno;
            remove_temporaries(planned);
            fail(p.file->path, "the finished file could not be moved into place", error);
        }
        // Marks the file as moved, so a later failure does not try to remove a name that is gone.
        p.temporary.clear();
    }
}

} // namespace rpcalc::cli
