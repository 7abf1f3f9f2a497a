// The checks and the member listing every call of the stateless interface
// on a mixture starts with.
#pragma once

#include <cmath>
#include <cstddef>

#include "data/nuclide_lookup.h"
#include "decay/mixture_decay.h"
#include "frame/api_keys.h"
#include "frame/api_status.h"
#include "frame/api_workspace.h"
#include "rpcalc_api.h"

namespace rpcalc::frame {

// Initial amount i of a mixture as ws.initial[i]: its row and atoms.
inline rpcalc_status read_initial(const rpcalc_amount &amount, ApiWorkspace &ws, size_t i) {
    const int row = rpcalc::frame::api_row(amount.nuclide);
    if (!row) return RPCALC_ERROR_UNKNOWN_NUCLIDE;
    double atoms = 0;
    const rpcalc_status status =
        rpcalc::frame::amount_in_atoms(row, amount.value, amount.unit, atoms);
    if (status != RPCALC_OK) return status;
    ws.initial[i] = {row, atoms};
    return RPCALC_OK;
}

// The checks every call on a mixture makes before it touches any output; on
// RPCALC_OK, ws.initial[0 .. initial_count - 1] hold the rows and atoms.
inline rpcalc_status check_mixture(const rpcalc_amount *initial, size_t initial_count,
                                   const double *times_s, size_t time_count, double energy_floor_ev,
                                   ApiWorkspace *ws) {
    if (initial_count > RPCALC_MAX_INITIAL) return RPCALC_ERROR_TOO_LARGE;
    if (ws == nullptr) return RPCALC_ERROR_WORKSPACE;
    if (!rpcalc::frame::valid_floor(energy_floor_ev)) return RPCALC_ERROR_BAD_ENERGY;
    for (size_t t = 0; t < time_count; ++t)
        if (!std::isfinite(times_s[t]) || times_s[t] < 0) return RPCALC_ERROR_BAD_TIME;
    for (size_t i = 0; i < initial_count; ++i) {
        const rpcalc_status status = read_initial(initial[i], *ws, i);
        if (status != RPCALC_OK) return status;
    }
    return RPCALC_OK;
}

inline rpcalc_status list_members(ApiWorkspace &ws, size_t initial_count, int &members) {
    const core::Result<int> listed = rpcalc::decay::list_mixture(
        rpcalc::data::builtin_table(), ws.initial, static_cast<int>(initial_count), ws.mixture);
    members = listed.value;
    return api_status(listed.status);
}

} // namespace rpcalc::frame
