/*
 * Turns one note bit of a dose rate into a fixed English sentence, by a switch over constants from
 * the shielding and dose headers.
 */
#include "dose/note_texts.h"

#include "dose/dose_quantity.h"
#include "dose/point_source_dose.h"
#include "shielding/equivalent_z.h"
#include "shielding/gp_buildup.h"
#include "shielding/layered_shield.h"

namespace rpcalc::dose {

// The whole value is compared, not its bits, so a caller holding a combined mask has to pass its
// bits one at a time. The sentences are string literals: the pointer stays valid for the whole run
// and is not to be freed.
const char *note_text(unsigned note) {
    switch (note) {
    case shielding::BUILDUP_PAST_FIT_DEPTH:
        return "past 40 mfp the buildup factor continues along its 35-40 mfp slope (the fitted "
               "range ends at 40 mfp)";
    case shielding::BUILDUP_BELOW_TABLE:
        return "below the medium's lowest tabulated energy the buildup factor of that energy is "
               "used";
    case shielding::BUILDUP_ABOVE_TABLE:
        return "above 15 MeV the 15 MeV buildup factor is used";
    case shielding::BUILDUP_SUSPECT_ROW:
        return "a buildup coefficient row listed as suspect in the data report was used";
    case shielding::LAYER_BELOW_GRID:
        return "below 1 keV a layer takes its attenuation coefficient at 1 keV";
    // The 5 % is written out in the sentence, so it has to change together with CUTOFF_NOTE_SHARE
    // (0.05).
    case CUTOFF_LEAVES_OUT_MORE:
        return "the lines at or below the cut-off would add more than 5 % to the quantity";
    case shielding::BEYOND_CALLER_TABLE:
        return "past the largest depth of the caller's buildup table its factor there is used "
               "(the rate is a lower bound)";
    case KERMA_FROM_LOW_ENERGY_FIT:
        return "below 1 keV the kerma coefficient comes from the fit below the mu_en/rho tables";
    case shielding::EQUIVALENT_Z_HELD:
        return "a mixture's equivalent atomic number lay outside the G-P elements; the factor of "
               "the nearest one is used";
    default:
        return nullptr;
    }
}

} // namespace rpcalc::dose
