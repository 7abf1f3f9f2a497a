// The workspace of the stateless interface's decay and spectrum functions:
// caller-owned memory of rpcalc_workspace_size() bytes, any alignment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "decay/mixture_decay.h"
#include "intake/inventory_intake.h"
#include "rpcalc_api.h"
#include "spectra/mixture_lines.h"

namespace rpcalc::frame {

struct ApiWorkspace {
    decay::MixtureWorkspace mixture;
    spectra::MixtureLines lines;
    decay::MixtureParent initial[RPCALC_MAX_INITIAL];
    // Per member: dose rate per becquerel (Sv/h at 1 m), and the atoms at
    // the spectrum's time.
    double dose_per_bq[decay::MIXTURE_MAX_MEMBERS];
    double member_atoms[decay::MIXTURE_MAX_MEMBERS];
    double fission_grams;
    // The type and form of each initial nuclide of an inventory's intake.
    intake::Choice intake_choices[RPCALC_MAX_INITIAL];
};

inline constexpr std::size_t WORKSPACE_BYTES = sizeof(ApiWorkspace) + alignof(ApiWorkspace) - 1;

// The workspace inside the caller's bytes, or nullptr when they are too few.
// Its fields need no initial values: every call writes what it reads.
inline ApiWorkspace *place_workspace(void *memory, std::size_t size) {
    if (memory == nullptr || size < WORKSPACE_BYTES) return nullptr;
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t aligned =
        (address + alignof(ApiWorkspace) - 1) / alignof(ApiWorkspace) * alignof(ApiWorkspace);
    return new (reinterpret_cast<void *>(aligned)) ApiWorkspace;
}

} // namespace rpcalc::frame
