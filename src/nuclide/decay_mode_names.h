// Names of the decay mode codes (1..20, the codes of GETDECAYMODE) in three
// styles: a symbol in UTF-8 for the terminal, the same in ASCII for files,
// and words for sentences.
#pragma once

namespace rpcalc::nuclide {

enum class ModeStyle { symbol, ascii, words };

inline constexpr int MODE_CODE_MAX = 20;

// The name of a code in a style; nullptr for a code outside 1..MODE_CODE_MAX.
const char *decay_mode_name(int code, ModeStyle style);

} // namespace rpcalc::nuclide
