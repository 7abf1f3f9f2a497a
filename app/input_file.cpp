/*
 * Reads a file block by block into one string, closes the descriptor on each way out after
 * opening, and turns open, read and size failures into usage errors naming the file.
 */
#include "input_file.h"

#include <cerrno>
#include <cstring>

#include "cli_error.h"
#include "file_system.h"

namespace rpcalc::cli {

std::string read_input_file(const std::string &path, const std::string &what,
                            std::size_t max_bytes) {
    const int fd = fs::open_for_reading(path);
    if (fd < 0)
        throw UsageError("cannot read " + what + " '" + path + "': " + std::strerror(errno));
    std::string text;
    char buffer[65536];
    for (;;) {
        const long n = fs::read_some(fd, buffer, sizeof buffer);
        if (n < 0) {
            // Closing may change errno, so the reason for the failed read is saved first.
            const int error = errno;
            fs::close_file(fd);
            throw UsageError("cannot read " + what + " '" + path + "': " + std::strerror(error));
        }
        // Only a count of zero ends the file; a short block is normal and the loop goes on.
        if (n == 0) break;
        // Tested before appending, so text does not grow past the limit; a file of exactly
        // max_bytes is accepted.
        if (text.size() + static_cast<std::size_t>(n) > max_bytes) {
            fs::close_file(fd);
            throw UsageError(what + " '" + path + "' is larger than " +
                             std::to_string(max_bytes >> 20) +
                             " MiB, more than any table the tool can use");
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    fs::close_file(fd);
    return text;
}

} // namespace rpcalc::cli
