// rpcalc info NUCLIDE: the properties of one nuclide.
#include <cmath>

#include "arguments.h"
#include "cli_error.h"
#include "commands.h"
#include "decay_branches.h"
#include "decay_modes.h"
#include "equilibrium.h"
#include "library_errors.h"
#include "nuclide_lookup.h"
#include "rpcalc.h"
#include "table.h"
#include "units.h"

namespace rpcalc::cli {

const char *const INFO_HELP = R"HELP(usage: rpcalc info NUCLIDE [--csv]

Properties of one nuclide: half-life, decay modes with their branching in
percent, mean energies emitted per decay, specific activity, ingestion dose
coefficient (ICRP 68, workers) and the dose-rate constant at 1 m (photon
lines weighted by soft-tissue energy absorption), and that constant with the
short-lived daughters in equilibrium (as 'rpcalc shield --daughters').

  NUCLIDE   symbol-mass with m or n for the first or second isomer:
            Co-60, Cs-137, Ba-137m, Tc-99m (letter case and the dash are free)
  --csv     print property,value,unit rows (values in s, eV, Bq/g, Sv/Bq,
            Sv/h per Bq) for a spreadsheet

example:
  rpcalc info Co-60
)HELP";

namespace {

struct InfoRow {
    std::string property;
    std::string text;
    std::string csv_value;
    std::string csv_unit;
};

} // namespace

int run_info(const Words &words, std::ostream &out) {
    Arguments args(words, {{"csv", false}}, "info");
    if (args.positional().size() != 1)
        throw UsageError("info takes one nuclide, e.g. 'rpcalc info Co-60'");
    NuclideKey key = require_nuclide(args.positional()[0]);
    const int Z = key.Z, A = key.A, S = key.state;
    std::vector<InfoRow> rows;
    std::string state_words = S == 0 ? "ground state" : S == 1 ? "first isomer" : "second isomer";
    rows.push_back({"nuclide",
                    nuclide_name(key) + " (" + std::string(element_name(Z)) + ", Z " +
                        std::to_string(Z) + ", A " + std::to_string(A) + ", " + state_words + ")",
                    nuclide_name(key), ""});

    if (Z == 110 && A == 270 && S == 0)
        rows.push_back({"note",
                        "this key is the library's fission sink, the entry that stands for the "
                        "products of fission; its properties are all 0",
                        "fission sink", ""});
    double half_life = check_result("HALFLIFE", HALFLIFE(Z, A, S));
    if (half_life == 0)
        rows.push_back({"half-life", "stable", "0", "s"});
    else
        rows.push_back({"half-life",
                        format_quantity(half_life, Dimension::Time) + " (" +
                            format_number(half_life, 6) + " s)",
                        csv_number(half_life), "s"});

    int codes[8] = {};
    double percents[8] = {};
    int mode_count =
        static_cast<int>(check_result("GETDECAYMODE", GETDECAYMODE(codes, percents, Z, A, S)));
    if (mode_count == 0) rows.push_back({"decay modes", "none", "", ""});
    // The library keeps one branch per mode, in the same order; each branch
    // names its daughter (a mode code does not: code 6 covers one or two
    // protons).
    const std::vector<DecayBranch> branches = decay_branches(key);
    const bool paired = static_cast<int>(branches.size()) == mode_count;
    for (int i = 1; i <= mode_count; ++i) {
        std::string text = decay_mode_symbol(codes[i]) + " " + format_number(percents[i], 6) + " %";
        const DecayBranch *branch = paired ? &branches[static_cast<size_t>(i - 1)] : nullptr;
        if (branch != nullptr && branch->mode == codes[i] && !branch->fission)
            text += " -> " + nuclide_name(branch->daughter);
        rows.push_back({i == 1 ? "decay modes" : "", text, csv_number(percents[i]),
                        "% " + decay_mode_ascii(codes[i])});
    }

    const char *selectors[4] = {"electrons", "photons", "alpha and heavy", "total"};
    for (int e = 0; e < 4; ++e) {
        double energy = check_result("GETDECAYENG", GETDECAYENG(Z, A, S, e));
        rows.push_back(
            {e == 0 ? "mean energy per decay" : "",
             std::string(selectors[e]) + " " + format_quantity(energy, Dimension::Energy),
             csv_number(energy), std::string("eV ") + selectors[e]});
    }

    double specific = check_result("GETBEQ", GETBEQ(Z, A, S, 1.0));
    rows.push_back({"specific activity",
                    format_quantity(specific, Dimension::Activity) + "/g (" +
                        format_number(specific / 3.7e10, 4) + " Ci/g)",
                    csv_number(specific), "Bq/g"});

    double toxic = check_result("GETTOXIC", GETTOXIC(Z, A, S, 1.0));
    if (specific > 0) {
        double coefficient = toxic / specific;
        rows.push_back({"ingestion coefficient",
                        coefficient > 0
                            ? format_number(coefficient, 4) + " Sv/Bq (ICRP 68, workers)"
                            : "none given",
                        csv_number(coefficient), "Sv/Bq"});
    } else {
        rows.push_back({"ingestion coefficient", "not applicable (does not decay)", "0", "Sv/Bq"});
    }

    double constant = check_result("GETDOSE", GETDOSE(Z, A, S));
    rows.push_back({"dose-rate constant",
                    constant > 0
                        ? format_number(constant, 4) + " Sv/h per Bq at 1 m = " +
                              format_quantity(constant * 1e9, Dimension::DoseRate) + " per GBq"
                        : "0 (no photon lines)",
                    csv_number(constant), "Sv/h per Bq at 1 m"});
    // The lines people shield against often belong to a short-lived daughter
    // (Cs-137's 662 keV line is Ba-137m's): give the constant with them too.
    std::vector<Source> chain = equilibrium_sources(key, 1.0);
    if (chain.size() > 1) {
        double with_daughters = 0;
        std::string names;
        for (const Source &source : chain) {
            const NuclideKey &k = source.key;
            with_daughters += check_result("GETSV", GETSV(k.Z, k.A, k.state, source.activity_bq));
            if (&source != &chain.front()) names += (names.size() ? ", " : "") + nuclide_name(k);
        }
        rows.push_back({"with daughters",
                        format_number(with_daughters, 4) + " Sv/h per Bq at 1 m = " +
                            format_quantity(with_daughters * 1e9, Dimension::DoseRate) +
                            " per GBq (" + names + " in equilibrium)",
                        csv_number(with_daughters), "Sv/h per Bq at 1 m with daughters"});
    }
    double photons = check_result("GETMCNPWT", GETMCNPWT(Z, A, S));
    rows.push_back({"photons per decay", format_number(photons, 5), csv_number(photons), "1"});

    if (args.has("csv")) {
        Table table({{"", "property", false}, {"", "value"}, {"", "unit", false}});
        std::string last_property;
        for (const InfoRow &row : rows) {
            if (!row.property.empty()) last_property = row.property;
            table.add_row(
                {plain_cell(last_property), plain_cell(row.csv_value), plain_cell(row.csv_unit)});
        }
        table.print_csv(out);
    } else {
        size_t width = 0;
        for (const InfoRow &row : rows)
            width = std::max(width, row.property.size());
        for (const InfoRow &row : rows)
            out << row.property << std::string(width + 2 - row.property.size(), ' ') << row.text
                << '\n';
    }
    return 0;
}

} // namespace rpcalc::cli
