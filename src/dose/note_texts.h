// The sentences that explain the note bits of a dose rate: the rules of the
// buildup factors and attenuation coefficients that applied to some line.
#pragma once

namespace rpcalc::dose {

// The sentence of one note bit (shielding::BuildupNote or
// shielding::LAYER_BELOW_GRID); nullptr for a value that is not exactly one
// known bit.
const char *note_text(unsigned note);

} // namespace rpcalc::dose
