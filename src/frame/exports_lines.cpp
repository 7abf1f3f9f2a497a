// Exports of the photon line lists.
#include "rpcalc.h"

#include "data/nuclide_lookup.h"
#include "decay/inventory_store.h"
#include "frame/energy_floor.h"
#include "frame/legacy_codes.h"
#include "inventory/inventory_spectrum.h"
#include "spectra/nuclide_lines.h"

namespace {

using rpcalc::spectra::LineKind;

// Shared path of the three line exports for one nuclide: range check, row lookup, then the line
// list at the current energy floor.
int single_nuclide_lines(LineKind kind, double *energies, double *intensities, int Z, int A,
                         int state) {
    using rpcalc::core::Status;
    // The range is checked before the lookup; a key out of range and a key not found both end as
    // -2, so a caller cannot tell them apart.
    if (!rpcalc::data::key_in_export_range(Z, A, state))
        return rpcalc::frame::legacy_code(Status::unknown_nuclide);
    const int row = rpcalc::data::find_row(Z, A, state);
    // Row 0 means that no nuclide was found, so it must not reach nuclide_lines.
    if (!row) return rpcalc::frame::legacy_code(Status::unknown_nuclide);
    return rpcalc::spectra::nuclide_lines(row, kind, rpcalc::frame::energy_floor(), energies,
                                          intensities);
}

// The all-zero key asks for the spectrum of the accumulated inventory while it
// holds nuclides.
bool inventory_key(int Z, int A, int state) {
    return Z == 0 && A == 0 && state == 0 && rpcalc::decay::inventory_store().count >= 1;
}

} // namespace

extern "C" {

int GETGAMMA(double *energies, double *intensities, int Z, int A, int state) {
    // The inventory is tried first. Its spectrum call is given no energy floor, whereas the
    // single-nuclide path reads the current one.
    if (inventory_key(Z, A, state)) {
        return rpcalc::frame::legacy_int(rpcalc::inventory::inventory_spectrum(
            rpcalc::decay::inventory_store(), rpcalc::inventory::SpectrumKinds::gamma, energies,
            intensities));
    }
    return single_nuclide_lines(LineKind::gamma, energies, intensities, Z, A, state);
}

int GETXRAYS(double *energies, double *intensities, int Z, int A, int state) {
    // There is no inventory branch here: the key goes straight to the nuclide lookup even while
    // the store holds nuclides.
    return single_nuclide_lines(LineKind::xray, energies, intensities, Z, A, state);
}

int GETPHOTONS(double *energies, double *intensities, int Z, int A, int state) {
    if (inventory_key(Z, A, state)) {
        // Same store as in GETGAMMA, but with the X-ray lines included; a list that is too long
        // gives -9.
        return rpcalc::frame::legacy_int(rpcalc::inventory::inventory_spectrum(
            rpcalc::decay::inventory_store(), rpcalc::inventory::SpectrumKinds::gamma_and_xray,
            energies, intensities));
    }
    return single_nuclide_lines(LineKind::photons, energies, intensities, Z, A, state);
}

} // extern "C"
