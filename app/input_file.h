// Input files the tool reads (buildup tables), whole and of bounded size, so
// that a device or an endless stream cannot exhaust memory.
#pragma once

#include <cstddef>
#include <string>

namespace rpcalc::cli {

// A buildup table of 498 depths by 500 energies at full precision takes
// about 5 MB.
inline constexpr std::size_t MAX_INPUT_FILE_BYTES = 8u << 20; // 8 MiB

// The contents of path; `what` names the file in messages ("buildup table").
// Throws UsageError when it cannot be opened or read, or when it holds more
// than max_bytes bytes (nothing beyond that is read).
std::string read_input_file(const std::string &path, const std::string &what,
                            std::size_t max_bytes = MAX_INPUT_FILE_BYTES);

} // namespace rpcalc::cli
