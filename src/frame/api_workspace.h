// The workspace of the stateless interface's decay and spectrum functions:
// caller-owned memory of rpcalc_workspace_size() bytes, any alignment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "data/nuclide_lookup.h"
#include "decay/mixture_decay.h"
#include "frame/kept_dose_rates.h"
#include "intake/inventory_intake.h"
#include "rpcalc_api.h"
#include "spectra/mixture_lines.h"

namespace rpcalc::frame {

struct ApiWorkspace {
    // kept_stamp(this) while the pieces kept from call to call (the
    // mixture's tree and the dose rates per becquerel) hold what earlier
    // calls on these bytes left; anything else makes the next call start
    // them afresh.
    std::uint64_t stamp;
    decay::MixtureWorkspace mixture;
    KeptDoseRates dose_rates;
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

static_assert(std::is_standard_layout_v<ApiWorkspace> && offsetof(ApiWorkspace, stamp) == 0,
              "the stamp is read from the workspace's first bytes");

// rpcalc_api.h promises that zeros in a workspace's first 64 bytes make it
// start afresh: the stamp lies within them at any alignment of the bytes.
static_assert(alignof(ApiWorkspace) - 1 + sizeof(std::uint64_t) <= 64,
              "the stamp lies within the first 64 bytes");

inline constexpr std::size_t WORKSPACE_BYTES = sizeof(ApiWorkspace) + alignof(ApiWorkspace) - 1;

// The stamp of a workspace at `address` whose kept pieces are valid: it
// differs with the address (bytes copied elsewhere start afresh) and with
// the library loaded (its built-in table's address).
inline std::uint64_t kept_stamp(std::uintptr_t address) {
    constexpr std::uint64_t MARK = 0x9e3779b97f4a7c15u ^ sizeof(ApiWorkspace);
    const std::uintptr_t table = reinterpret_cast<std::uintptr_t>(data::builtin_table().rows);
    return MARK ^ (static_cast<std::uint64_t>(address) * 0xff51afd7ed558ccdu) ^
           (static_cast<std::uint64_t>(table) * 0xc4ceb9fe1a85ec53u);
}

// The workspace inside the caller's bytes, or nullptr when they are too few.
// Bytes that an earlier call left as a workspace are that workspace again;
// any other bytes get the kept pieces emptied. The other fields need no
// initial values: every call writes what it reads.
inline ApiWorkspace *place_workspace(void *memory, std::size_t size) {
    if (memory == nullptr || size < WORKSPACE_BYTES) return nullptr;
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t aligned =
        (address + alignof(ApiWorkspace) - 1) / alignof(ApiWorkspace) * alignof(ApiWorkspace);
    void *place = reinterpret_cast<void *>(aligned);
    std::uint64_t stamp = 0;
    std::memcpy(&stamp, place, sizeof stamp); // the stamp is the first field
    if (stamp == kept_stamp(aligned)) return std::launder(static_cast<ApiWorkspace *>(place));
    ApiWorkspace *ws = new (place) ApiWorkspace;
    decay::forget_trees(ws->mixture);
    forget_dose_rates(ws->dose_rates);
    ws->stamp = kept_stamp(aligned);
    return ws;
}

// Bytes about to serve another use (a scene's workspace): their first 64
// bytes zeroed, so that a decay call given them later starts afresh rather
// than reading a kept tree the other use has overwritten.
inline void forget_kept_pieces(void *memory, std::size_t size) {
    if (memory != nullptr) std::memset(memory, 0, size < 64 ? size : 64);
}

} // namespace rpcalc::frame
