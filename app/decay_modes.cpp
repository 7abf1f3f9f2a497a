/*
 * Asks the library for a decay mode's name, as symbol or ASCII, and falls back to "mode" plus the
 * code when it returns null.
 */
#include "decay_modes.h"

#include "rpcalc_api.h"

namespace rpcalc::cli {
namespace {

std::string mode_name(int code, int32_t style) {
    const char *name = rpcalc_decay_mode_name(code, style);
    return name ? name : "mode " + std::to_string(code);
}

} // namespace

std::string decay_mode_symbol(int code) {
    return mode_name(code, RPCALC_MODE_SYMBOL);
}

std::string decay_mode_ascii(int code) {
    return mode_name(code, RPCALC_MODE_ASCII);
}

} // namespace rpcalc::cli
