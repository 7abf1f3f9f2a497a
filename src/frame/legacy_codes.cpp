#include "frame/legacy_codes.h"

namespace rpcalc::frame {

namespace {
// The codes of rpcalc.h; one number may stand for several reasons.
constexpr int BAD_KEY = -2;
constexpr int BAD_AMOUNT = -3;
} // namespace

int legacy_code(core::Status status) {
    using core::Status;
    // No default: a status added without its code fails the build (-Wswitch).
    switch (status) {
    case Status::ok:
        return 0;
    case Status::unknown_nuclide:
    case Status::bad_selector:
        return BAD_KEY;
    case Status::bad_amount:
        return BAD_AMOUNT;
    // The vocabulary and the names belong to the stateless interface only.
    case Status::value_syntax:
    case Status::unknown_unit:
    case Status::unit_not_accepted:
    case Status::missing_unit:
    case Status::value_range:
    case Status::bad_date:
    case Status::name_syntax:
    case Status::unknown_element:
    case Status::not_radioactive:
    case Status::amount_overflow:
        return NO_LEGACY_CODE;
    }
    return NO_LEGACY_CODE;
}

} // namespace rpcalc::frame
