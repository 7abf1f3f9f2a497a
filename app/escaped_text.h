// Text from the command line or from input files, made safe to show in a
// message on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace rpcalc::cli {

// The text with every control byte (including tab, CR, LF and ESC), every C1
// control character and every byte that is not part of valid UTF-8 written
// as \xHH; printable ASCII and valid UTF-8 stay as they are.
std::string escaped(std::string_view text);

} // namespace rpcalc::cli
