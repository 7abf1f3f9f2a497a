// Dose rates of point sources behind layered shields, through the library's
// shielding and dose functions: the source with its progeny, the layers'
// materials from the library's catalog (default densities, steels, buildup
// media), and the dose rate or the thickness of one layer for a target.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "buildup_table.h"

#include "dose_quantity.h"
#include "layer_input.h"
#include "material_names.h"
#include "photon_lines.h"
#include "progeny_choice.h"
#include "rpcalc_api.h"
#include "source.h"

namespace rpcalc::cli {

struct LayerMaterial {
    std::string name;              // "Lead (Pb)", "Steel, Stainless 304", or the mixture's parts
    int catalog_id = 0;            // the library's catalog id; 0 for a mixture
    std::vector<MixComponent> mix; // the components of a mixture
    double default_density = 0;    // g/cm3; 0 when the library gives none
};

struct ShieldLayer {
    LayerMaterial material;
    double density = 0; // g/cm3
    double thickness_cm = 0;
    bool solve = false;
};

// The rows of a material by mass fraction: the components of a named mixture of
// the library's catalog (the steels; "concrete", the NBS 04 concrete), or
// the one row parse_material reads (weight 1).
std::vector<MixComponent> material_parts(std::string_view text);

// parse_mix whose parts may be named mixtures too ("concrete:0.9,Fe:0.1").
std::vector<MixComponent> parse_catalog_mix(std::string_view text);

// Resolves the layers' materials and densities (the default density where
// none is given). Throws UsageError for an unknown material or a material
// without a default density given none.
std::vector<ShieldLayer> resolve_layers(const std::vector<LayerInput> &inputs);

// A parent and the members it carries: with progeny as the choice says.
struct SourceNuclides {
    NuclideKey parent;
    double activity_bq = 0;      // of the parent
    std::vector<Source> members; // the parent first, activities in Bq
    std::string label;           // "Cs-137+" or "Co-60"
};

SourceNuclides source_with_progeny(const NuclideKey &parent, double activity_bq,
                                   const ProgenyChoice &choice);

// The library's default cut-off energy (eV) of the dose functions.
double default_cutoff_ev();

// How the buildup of several layers combines their media (the library's
// rpcalc_buildup_rule).
enum class BuildupRule { Largest, Last, Broder };

// "largest", "last", "broder"; throws UsageError for another word.
BuildupRule parse_buildup_rule(const std::string &text);

// A buildup table read from a file, laid out as the library's
// rpcalc_buildup_table reads it (depths ascending, factors depth-major).
struct CallerTable {
    std::string source; // the file it came from, for the outputs
    std::vector<double> energies_ev, depths_mfp, factors;
};

// The table of a parsed file.
std::shared_ptr<const CallerTable> caller_table(const BuildupTable &table,
                                                const std::string &source);

struct DoseSetup {
    DoseQuantity quantity = DoseQuantity::AmbientDoseEquivalent;
    double cutoff_ev = default_cutoff_ev();
    bool narrow_beam = false;
    bool air = false;
    std::string buildup_medium; // empty: by the rule over the layers' media
    BuildupRule buildup_rule = BuildupRule::Largest;
    std::shared_ptr<const CallerTable> table; // --buildup FILE: instead of the G-P factors
};

struct DoseRateResult {
    double rate = 0;    // Gy/h, Sv/h or R/h per the quantity
    unsigned notes = 0; // rules applied (see rule_words)
    std::string medium; // how the buildup is taken, in words; empty for narrow beam
};

// The rate per Bq at 1 m, without shield, of the nuclide's own lines (no
// progeny): the column of one member of a decay table. A nuclide without
// photons (a stable one, the free neutron) gives 0.
DoseRateResult own_rate_per_bq(const NuclideKey &nuclide, const DoseSetup &setup);

DoseRateResult point_dose_rate(const std::vector<SourceNuclides> &sources,
                               const std::vector<ShieldLayer> &layers, double distance_cm,
                               const DoseSetup &setup);

// The dose rate at distance_cm, without shield, of photon lines given as
// (energy in eV, photons per second), e.g. an inventory's spectrum.
DoseRateResult lines_dose_rate(const std::vector<std::pair<double, double>> &lines,
                               double distance_cm, const DoseSetup &setup);

struct ThicknessResult {
    double thickness_cm = 0;
    DoseRateResult rate; // with that thickness
};

// The thickness of layers[layer] for which the dose rate is at most target
// (in the quantity's base unit). Throws UsageError when no thickness reaches it.
ThicknessResult thickness_for_target(const std::vector<SourceNuclides> &sources,
                                     const std::vector<ShieldLayer> &layers, size_t layer,
                                     double distance_cm, const DoseSetup &setup, double target);

struct LineDose {
    NuclideKey nuclide;
    PhotonLine line;
    double unshielded = 0, shielded = 0; // rates at the dose point, the quantity's unit
};

// Every line above the cut-off of every member, with its share of the dose
// rate without and behind the layers (the lines add up to the totals).
std::vector<LineDose> line_dose_rates(const std::vector<SourceNuclides> &sources,
                                      const std::vector<ShieldLayer> &layers, double distance_cm,
                                      const DoseSetup &setup);

// Every member's lines as photons per second of the whole source, for the
// library's calls that take lines with an activity of 1 Bq.
std::vector<rpcalc_photon_line> source_photon_lines(const std::vector<SourceNuclides> &sources);

// The library's dose options of a setup.
rpcalc_dose_options dose_options_of(const DoseSetup &setup);

// The rules the notes say were applied, in words, e.g. "past 40 mfp the
// buildup factor continues along its 35-40 mfp slope".
std::vector<std::string> rule_words(unsigned notes);

struct CatalogEntry {
    int id;
    std::string key, name;
    double default_density; // g/cm3; 0: none
    std::string buildup_medium;
    std::vector<MixComponent> parts;
};

// The library's material catalog for shield layers, by id.
std::vector<CatalogEntry> material_catalog();

// The buildup media the library knows, for --buildup-medium.
std::vector<std::string> buildup_media();

} // namespace rpcalc::cli
