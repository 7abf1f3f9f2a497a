// The stateless interface: the vocabulary (element, material, decay-mode,
// note and quantity names) and values with units.
#include <array>
#include <cstddef>

#include "core/unit_table.h"
#include "core/value_text.h"
#include "data/element_names.h"
#include "data/element_symbols.h"
#include "dose/dose_quantity.h"
#include "dose/note_texts.h"
#include "dose/point_source_dose.h"
#include "dose/quantity_names.h"
#include "frame/api_status.h"
#include "nuclide/decay_mode_names.h"
#include "rpcalc_api.h"
#include "shielding/equivalent_z.h"
#include "shielding/gp_buildup.h"
#include "shielding/layered_shield.h"
#include "shielding/material_catalog.h"

namespace {

namespace core = rpcalc::core;

// Gives a host the library's names, units and value parser through plain C functions. The
// assertions tie the header's numbers to the internal ones, so value kinds and note bits pass
// through without translation. Lookups by number return NULL when nothing matches, while the
// functions that read text return a status and write their output only on success. The tables are
// constant and no call leaves state behind.
static_assert(
    RPCALC_VALUE_NUMBER == core::VALUE_NUMBER && RPCALC_VALUE_FRACTION == core::VALUE_FRACTION &&
        RPCALC_VALUE_ATOMS == core::VALUE_ATOMS && RPCALC_VALUE_MASS == core::VALUE_MASS &&
        RPCALC_VALUE_ACTIVITY == core::VALUE_ACTIVITY && RPCALC_VALUE_TIME == core::VALUE_TIME &&
        RPCALC_VALUE_DATE == core::VALUE_DATE && RPCALC_VALUE_LENGTH == core::VALUE_LENGTH &&
        RPCALC_VALUE_DENSITY == core::VALUE_DENSITY &&
        RPCALC_VALUE_SV_RATE == core::VALUE_SV_RATE &&
        RPCALC_VALUE_GY_RATE == core::VALUE_GY_RATE && RPCALC_VALUE_R_RATE == core::VALUE_R_RATE &&
        RPCALC_VALUE_ENERGY == core::VALUE_ENERGY && RPCALC_VALUE_DOSE == core::VALUE_DOSE &&
        RPCALC_VALUE_PER_MASS == core::VALUE_PER_MASS &&
        RPCALC_VALUE_PER_VOLUME == core::VALUE_PER_VOLUME &&
        RPCALC_VALUE_PER_LENGTH == core::VALUE_PER_LENGTH &&
        RPCALC_VALUE_PER_AREA == core::VALUE_PER_AREA,
    "the value kinds of the header are those of the library");
// rpcalc_note_text hands its argument on unchanged, so a bit that differed between header and
// library would give a note the wrong text. The braces turn the enumerators into unsigned for the
// comparison and refuse a value that would not fit.
static_assert(unsigned{RPCALC_NOTE_PAST_FIT_DEPTH} ==
                      unsigned{rpcalc::shielding::BUILDUP_PAST_FIT_DEPTH} &&
                  unsigned{RPCALC_NOTE_BELOW_BUILDUP_TABLE} ==
                      unsigned{rpcalc::shielding::BUILDUP_BELOW_TABLE} &&
                  unsigned{RPCALC_NOTE_ABOVE_BUILDUP_TABLE} ==
                      unsigned{rpcalc::shielding::BUILDUP_ABOVE_TABLE} &&
                  unsigned{RPCALC_NOTE_SUSPECT_BUILDUP_ROW} ==
                      unsigned{rpcalc::shielding::BUILDUP_SUSPECT_ROW} &&
                  unsigned{RPCALC_NOTE_BELOW_ATTENUATION_TABLE} ==
                      unsigned{rpcalc::shielding::LAYER_BELOW_GRID} &&
                  unsigned{RPCALC_NOTE_CUTOFF_LEAVES_OUT} == rpcalc::dose::CUTOFF_LEAVES_OUT_MORE &&
                  unsigned{RPCALC_NOTE_KERMA_FROM_FIT} == rpcalc::dose::KERMA_FROM_LOW_ENERGY_FIT &&
                  unsigned{RPCALC_NOTE_EQUIVALENT_Z_HELD} == rpcalc::shielding::EQUIVALENT_Z_HELD &&
                  unsigned{RPCALC_NOTE_PAST_CALLER_TABLE} == rpcalc::shielding::BEYOND_CALLER_TABLE,
              "the note bits of the header are those of the library");

// The unit table as the header declares it, formed at compile time.
constexpr auto PUBLIC_UNITS = [] {
    // The array takes its length and order from core::UNITS, so a unit added there appears here by
    // itself. The bool display becomes 1 or 0 for C. Being formed at compile time, the array is
    // ready before any code runs.
    std::array<rpcalc_unit_entry, std::size(core::UNITS)> out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = {core::UNITS[i].name, core::UNITS[i].symbol, core::UNITS[i].kind,
                  core::UNITS[i].display ? 1 : 0, core::UNITS[i].factor};
    return out;
}();

} // namespace

extern "C" {

const char *rpcalc_element_symbol(int32_t z) {
    // The symbols are indexed by Z itself, so Z = 1 reads element 1 of the array and 0 is refused.
    if (z < 1 || z > rpcalc::data::ELEMENT_SYMBOL_Z_MAX) return nullptr;
    return rpcalc::data::generated::ELEMENT_SYMBOLS[z];
}

const char *rpcalc_element_name(int32_t z) {
    const std::string_view name = rpcalc::data::element_name(z);
    // A string_view does not promise a closing zero, but the C caller needs one. The names behind
    // element_name must therefore be whole zero-terminated strings, not slices of a longer text.
    return name.empty() ? nullptr : name.data();
}

rpcalc_status rpcalc_element_find(const char *text, int32_t *z) {
    if (text == nullptr || z == nullptr) return RPCALC_ERROR_NULL_ARGUMENT;
    // No element's name is longer than this; a longer text names none.
    constexpr std::size_t LONGEST = 32;
    std::size_t length = 0;
    // Reads at most the characters 0 to 32, so a text without an end is not followed further. A
    // length of 32 passes, and 33 means too long. Blanks count towards the limit, as they are cut
    // only afterwards.
    while (length <= LONGEST && text[length] != '\0')
        ++length;
    if (length > LONGEST) return RPCALC_ERROR_UNKNOWN_ELEMENT;
    std::string_view name(text, length);
    // The test for empty must come first, since front() and back() of an empty view are undefined.
    // A text of blanks alone ends empty here, while " Iron " becomes "Iron".
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
        name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    // The answer 0 means no match, which works because no element has Z = 0. The caller's z is
    // written only after this test.
    const int found = rpcalc::data::element_of_text(name);
    if (found == 0) return RPCALC_ERROR_UNKNOWN_ELEMENT;
    *z = found;
    return RPCALC_OK;
}

const char *rpcalc_material_alias(int32_t id, int32_t index) {
    const rpcalc::data::CatalogEntry *entry = rpcalc::shielding::catalog_entry(id);
    // Only the lower bound of index is tested here; the upper one is left to catalog_alias, which
    // knows the entry.
    if (entry == nullptr || index < 0) return nullptr;
    return rpcalc::shielding::catalog_alias(*entry, index);
}

const char *rpcalc_decay_mode_name(int32_t mode, int32_t style) {
    using rpcalc::nuclide::ModeStyle;
    // The public style is translated case by case, so the order of ModeStyle may change freely. An
    // unknown style gives NULL whatever the mode.
    switch (style) {
    case RPCALC_MODE_SYMBOL:
        return rpcalc::nuclide::decay_mode_name(mode, ModeStyle::symbol);
    case RPCALC_MODE_ASCII:
        return rpcalc::nuclide::decay_mode_name(mode, ModeStyle::ascii);
    case RPCALC_MODE_WORDS:
        return rpcalc::nuclide::decay_mode_name(mode, ModeStyle::words);
    default:
        return nullptr;
    }
}

const char *rpcalc_note_text(uint32_t note) {
    return rpcalc::dose::note_text(note);
}

const char *rpcalc_quantity_key(int32_t quantity) {
    // An unknown quantity has no words, and the null test passes that on as NULL. The name, label
    // and unit functions below work the same way.
    const rpcalc::dose::QuantityWords *words = rpcalc::dose::quantity_words(quantity);
    return words ? words->key : nullptr;
}

const char *rpcalc_quantity_name(int32_t quantity) {
    const rpcalc::dose::QuantityWords *words = rpcalc::dose::quantity_words(quantity);
    return words ? words->name : nullptr;
}

const char *rpcalc_quantity_label(int32_t quantity) {
    const rpcalc::dose::QuantityWords *words = rpcalc::dose::quantity_words(quantity);
    return words ? words->label : nullptr;
}

const char *rpcalc_quantity_unit(int32_t quantity) {
    const rpcalc::dose::QuantityWords *words = rpcalc::dose::quantity_words(quantity);
    return words ? words->unit : nullptr;
}

uint32_t rpcalc_quantity_rate_kind(int32_t quantity) {
    const rpcalc::dose::QuantityWords *words = rpcalc::dose::quantity_words(quantity);
    // 0 is no value kind, and rpcalc_parse_value refuses it with RPCALC_ERROR_BAD_FLAGS. A host
    // that passes this result on untested therefore gets an error, not a wrong reading.
    if (words == nullptr) return 0;
    switch (words->rate_unit) {
    case rpcalc::dose::RateUnit::sv_per_h:
        return RPCALC_VALUE_SV_RATE;
    case rpcalc::dose::RateUnit::gy_per_h:
        return RPCALC_VALUE_GY_RATE;
    // Leaves the switch for the last return, which also gives the function a return on every path
    // without a default label.
    case rpcalc::dose::RateUnit::r_per_h:
        break;
    }
    return RPCALC_VALUE_R_RATE;
}

rpcalc_status rpcalc_quantity_find(const char *text, int32_t *quantity) {
    if (text == nullptr || quantity == nullptr) return RPCALC_ERROR_NULL_ARGUMENT;
    // The value is read only after ok(), so a failed search leaves the caller's quantity as it
    // was.
    const rpcalc::core::Result<int> found = rpcalc::dose::find_quantity(text);
    if (!found.ok()) return rpcalc::frame::api_status(found.status);
    *quantity = found.value;
    return RPCALC_OK;
}

rpcalc_status rpcalc_parse_value(const char *text, uint32_t kinds, rpcalc_value *value) {
    if (text == nullptr || value == nullptr) return RPCALC_ERROR_NULL_ARGUMENT;
    // kinds is a set of bits, such as time and length together. An empty set would accept nothing,
    // and a bit outside the known ones is refused rather than ignored: if the known bits were
    // 0111, then 1010 would leave 1000 and fail.
    if (kinds == 0 || (kinds & ~core::VALUE_ALL_KINDS) != 0) return RPCALC_ERROR_BAD_FLAGS;
    core::ParsedValue parsed{};
    // The parser writes to a local, and *value is set only when the status is RPCALC_OK, so a
    // refused text changes nothing for the caller.
    const rpcalc_status status = rpcalc::frame::api_status(core::parse_value(text, kinds, parsed));
    if (status == RPCALC_OK)
        *value = {static_cast<int32_t>(parsed.kind), 0, parsed.value, parsed.unit};
    return status;
}

const rpcalc_unit_entry *rpcalc_units(size_t *count) {
    // count may be NULL, but it is how a caller learns where the array ends. The array belongs to
    // the library and stays valid while it is loaded.
    if (count != nullptr) *count = PUBLIC_UNITS.size();
    return PUBLIC_UNITS.data();
}

} // extern "C"
