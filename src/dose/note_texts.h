// The sentences that explain the note bits of a dose rate: the rules of the
// buildup factors and attenuation coefficients that applied to some line,
// and the lines the cut-off left out.
#pragma once

namespace rpcalc::dose {

// The sentence of one note bit (shielding::BuildupNote,
// shielding::LAYER_BELOW_GRID, CUTOFF_LEAVES_OUT_MORE,
// KERMA_FROM_LOW_ENERGY_FIT or shielding::EQUIVALENT_Z_HELD); nullptr for a value that is not
// exactly one known bit.
const char *note_text(unsigned note);

} // namespace rpcalc::dose
