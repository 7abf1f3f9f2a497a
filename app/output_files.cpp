/*
 * Holds the output files of a command in memory and writes them together at the end. Commands
 * check the option, queue their text and then either commit or discard. A commit plans every file
 * before it writes one, puts regular files into temporaries, writes devices directly and renames
 * last, so that errors show up while the existing regular files are still intact. The queue is one
 * static vector shared by the whole process and has no locking.
 */
#include "output_files.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "cli_error.h"
#include "file_system.h"

namespace rpcalc::cli {
namespace {

struct QueuedFile {
    std::string path;
    std::string text;
};

std::vector<QueuedFile> &queue() {
    static std::vector<QueuedFile> files;
    return files;
}

// A file about to be written: a regular target goes through a temporary file
// beside it; any other existing target is written where it is.
struct PlannedFile {
    const QueuedFile *file = nullptr;
    bool direct = false;
    std::string target;    // where the text ends up (a symbolic link resolved)
    std::string temporary; // regular targets only, once created
    // plan() replaces this with the default mode for a new file or the mode of the existing one.
    unsigned mode = 0666;
};

// The error is an errno value, and 0 leaves out the system's text. Callers pass the path the user
// typed, not the resolved target or the temporary.
[[noreturn]] void fail(const std::string &path, const std::string &what, int error) {
    throw UsageError("cannot write '" + path + "': " + what +
                     (error != 0 ? std::string(" (") + std::strerror(error) + ")" : ""));
}

// A single write may take only part of the text, so the loop goes on from where the last one
// stopped. Empty text succeeds without a write.
bool write_all(int fd, const std::string &text) {
    const char *data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const long n = fs::write_some(fd, data, left);
        if (n <= 0) return false;
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Decides how a file will be written without changing anything on disk. The result points to the
// queued file, which must outlive it.
PlannedFile plan(const QueuedFile &file) {
    PlannedFile planned;
    planned.file = &file;
    planned.target = file.path;
    planned.mode = fs::default_file_mode();
    fs::PathState state;
    if (!fs::path_state(file.path, state)) fail(file.path, "it cannot be reached", errno);
    if (!state.exists) {
        fs::PathState folder;
        if (!fs::path_state(fs::directory_of(file.path), folder))
            fail(file.path, "check that its folder exists", errno);
        // The state of the folder picks the error shown: something other than a folder gives
        // ENOTDIR, nothing at all gives ENOENT.
        if (!folder.directory)
            fail(file.path, "check that its folder exists", folder.exists ? ENOTDIR : ENOENT);
        return planned; // a new regular file
    }
    if (!state.regular) {
        planned.direct = true;
        return planned;
    }
    // An existing regular file keeps its permissions, and a symbolic link
    // keeps pointing at it: the text replaces the file the link names.
    planned.mode = state.mode;
    // Renaming onto the link itself would replace the link with a regular file, so the rename goes
    // to the file it resolves to.
    planned.target = fs::resolved_path(file.path);
    return planned;
}

void write_temporary(PlannedFile &planned) {
    const std::string &path = planned.file->path;
    // The temporary lies in the target's own directory because a rename works only within one file
    // system.
    const std::string stem =
        fs::directory_of(planned.target) + "/." + fs::name_of(planned.target) + ".rpcalc-";
    const int fd = fs::create_temporary(stem, planned.temporary);
    if (fd < 0) fail(path, "no file can be created in its folder", errno);
    const bool written = write_all(fd, planned.file->text);
    // Saved at once, because set_mode and close_file may overwrite errno before the failure is
    // reported.
    const int write_error = errno;
    const bool moded = fs::set_mode(fd, planned.mode);
    // The close comes first in the condition so that the descriptor is closed even when writing
    // failed; a delayed write error can also surface only here.
    if (!fs::close_file(fd) || !written || !moded)
        fail(path, "writing failed", written ? errno : write_error);
}

void write_direct(const PlannedFile &planned) {
    const std::string &path = planned.file->path;
    const int fd = fs::open_for_writing(path);
    if (fd < 0) fail(path, "it cannot be opened for writing", errno);
    const bool written = write_all(fd, planned.file->text);
    const int write_error = errno;
    if (!fs::close_file(fd) || !written)
        fail(path, "writing failed", written ? errno : write_error);
}

void remove_temporaries(const std::vector<PlannedFile> &planned) {
    // An empty name means that no temporary was created or that it has already been renamed.
    for (const PlannedFile &p : planned)
        if (!p.temporary.empty()) fs::remove_file(p.temporary);
}

} // namespace

std::optional<std::string> output_file_option(const Arguments &args, const std::string &option) {
    std::optional<std::string> path = args.value(option);
    if (path && path->empty())
        throw UsageError("--" + option + " needs a file name, e.g. --" + option + " chart.svg");
    // The tool writes SVG only: a name that promises another format would
    // hold SVG under that name. A name without extension (/dev/stdout) is
    // taken as it is.
    if (path) {
        // Only the last path component is searched for a dot, so the folder in "out.d/chart" does
        // not count as an extension.
        const size_t slash = path->find_last_of("/\\");
        const std::string name = slash == std::string::npos ? *path : path->substr(slash + 1);
        const size_t dot = name.find_last_of('.');
        // A leading dot starts a hidden file's name, not an extension, so ".chart" is accepted.
        // "plot.SVG" passes after lower-casing, while "chart." has an empty extension and is
        // refused.
        if (dot != std::string::npos && dot > 0) {
            std::string extension = name.substr(dot + 1);
            for (char &c : extension)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (extension != "svg")
                throw UsageError("--" + option + " writes SVG only, and '" + *path + "' names a ." +
                                 name.substr(dot + 1) +
                                 " file; give a name ending in .svg, e.g. --" + option +
                                 " chart.svg");
        }
    }
    return path;
}

void queue_output_file(const std::string &path, const std::string &text) {
    if (path.empty()) throw UsageError("an output file needs a name");
    queue().push_back({path, text});
}

void discard_output_files() {
    queue().clear();
}

void commit_output_files() {
    // The queue is emptied before anything can throw, so a failed commit leaves nothing behind for
    // a later one. The local vector also keeps the texts alive for the pointers in the plans.
    const std::vector<QueuedFile> files = std::move(queue());
    queue().clear();
    std::vector<PlannedFile> planned;
    planned.reserve(files.size());
    try {
        for (const QueuedFile &file : files)
            planned.push_back(plan(file));
        // Temporaries come before direct writes: what goes to a device or a FIFO cannot be taken
        // back, so the steps that can be undone must have succeeded first.
        for (PlannedFile &p : planned)
            if (!p.direct) write_temporary(p);
        for (const PlannedFile &p : planned)
            if (p.direct) write_direct(p);
    } catch (...) {
        remove_temporaries(planned);
        throw;
    }
    // Every text is complete: only renames are left.
    for (PlannedFile &p : planned) {
        if (p.direct) continue;
        if (!fs::replace_file(p.temporary, p.target)) {
            const int error = errno;
            remove_temporaries(planned);
            fail(p.file->path, "the finished file could not be moved into place", error);
        }
        // Cleared so that remove_temporaries, if a later rename fails, does not try to remove a
        // file already moved into place.
        p.temporary.clear();
    }
}

} // namespace rpcalc::cli
