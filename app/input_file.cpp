/*
 * Reads a whole file through POSIX calls in chunks of up to 64 KiB, and turns each failure into a
 * UsageError after closing the descriptor.
 */
#include "input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli_error.h"

namespace rpcalc::cli {

std::string read_input_file(const std::string &path, const std::string &what,
                            std::size_t max_bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw UsageError("cannot read " + what + " '" + path + "': " + std::strerror(errno));
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal that interrupts the read before any data arrives is no error; the read is
        // repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first because close may overwrite errno.
            const int error = errno;
            ::close(fd);
            throw UsageError("cannot read " + what + " '" + path + "': " + std::strerror(error));
        }
        if (n == 0) break;
        // Tested before appending, so text never grows past the limit; a file of exactly max_bytes
        // is accepted.
        if (text.size() + static_cast<std::size_t>(n) > max_bytes) {
            ::close(fd);
            throw UsageError(what + " '" + path + "' is larger than " +
                             std::to_string(max_bytes >> 20) +
                             " MiB, more than any table the tool can use");
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

} // namespace rpcalc::cli
