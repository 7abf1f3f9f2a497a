// The few operating-system file calls the tool makes, behind one small
// interface so that the same reading and writing logic builds for POSIX
// systems and for Windows. Each function reports failure through errno.
#pragma once

#include <cstddef>
#include <string>

namespace rpcalc::cli::fs {

struct PathState {
    bool exists = false;
    bool regular = false;
    bool directory = false;
    unsigned mode = 0; // permission bits of an existing regular file (POSIX)
};

// What is at path; false (errno set) when it cannot be looked at. A missing
// path is not a failure: exists is then false.
bool path_state(const std::string &path, PathState &state);

// The directory part of path ("." when it has none).
std::string directory_of(const std::string &path);
// The last component of path.
std::string name_of(const std::string &path);

// The file a symbolic link names, or path itself.
std::string resolved_path(const std::string &path);

// The permission bits a new file gets (0666 less the umask on POSIX).
unsigned default_file_mode();

// Opens for reading or for writing an existing file; -1 and errno on failure.
int open_for_reading(const std::string &path);
int open_for_writing(const std::string &path);

// Creates a new file named after stem in its directory, exclusively, and
// opens it for writing; path receives its name. -1 and errno on failure.
int create_temporary(const std::string &stem, std::string &path);

// Reads or writes up to size bytes; the count, or -1 with errno.
long read_some(int fd, char *buffer, std::size_t size);
long write_some(int fd, const char *data, std::size_t size);

bool set_mode(int fd, unsigned mode);
bool close_file(int fd);
void remove_file(const std::string &path);

// Moves from onto to, replacing a file already there.
bool replace_file(const std::string &from, const std::string &to);

} // namespace rpcalc::cli::fs
