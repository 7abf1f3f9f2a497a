// The two kinds of failure the tool reports, each with its exit status.
#pragma once

#include <stdexcept>
#include <string>

namespace rpcalc::cli {

inline constexpr int EXIT_USAGE = 2;   // the user asked for something the tool cannot read
inline constexpr int EXIT_LIBRARY = 1; // the library refused the request with a result code

// Bad input from the command line: an unknown nuclide, material or unit, an
// impossible range. The message names what was wrong and what would be right.
// message() keeps it whole, NUL bytes quoted from an input included, where
// what() ends at the first NUL.
class UsageError : public std::runtime_error {
  public:
    explicit UsageError(const std::string &message)
        : std::runtime_error(message), message_(message) {}
    const std::string &message() const { return message_; }

  private:
    std::string message_;
};

// A result code from an export, already put into words.
class LibraryError : public std::runtime_error {
  public:
    LibraryError(const std::string &message, int code)
        : std::runtime_error(message), message_(message), code_(code) {}
    const std::string &message() const { return message_; }
    int code() const { return code_; }

  private:
    std::string message_;
    int code_;
};

} // namespace rpcalc::cli
