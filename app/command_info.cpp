// rpcalc info NUCLIDE: the properties of one nuclide.
#include <cmath>

#include "arguments.h"
#include "cli_error.h"
#include "commands.h"
#include "decay_branches.h"
#include "decay_modes.h"
#include "dose_quantity.h"
#include "intake_coefficients.h"
#include "library_errors.h"
#include "nuclide_lookup.h"
#include "point_dose.h"
#include "progeny_choice.h"
#include "rpcalc.h"
#include "rpcalc_api.h"
#include "table.h"
#include "units.h"

namespace rpcalc::cli {

// Gathers everything known about one nuclide into a single list of rows and prints that list at
// the end, as aligned text or as property, value, unit lines. run_info fills the list section by
// section in the order it is printed, with intake_rows supplying the intake part. Each row carries
// both its text and its CSV form, so the sections need not know which output was asked for. The
// library's numeric results pass through check_result before they are used. The half-life is read
// early because later sections depend on whether the nuclide decays.
const char *const INFO_HELP =
    R"HELP(usage: rpcalc info NUCLIDE [--progeny-limit T | --age T | --no-progeny]
                    [--cutoff E] [--csv]

Properties of one nuclide: half-life, decay modes with their branching in
percent, mean energies emitted per decay, specific activity, ingestion dose
coefficient (ICRP 68, workers), every intake coefficient of the ICRP tables
(workers: ICRP 68 inhalation at 1 and 5 um AMAD and ingestion, e(50); the
public: ICRP 72 inhalation and ingestion at six ages, e(70); see 'rpcalc
intake --help'), and its dose-rate constants at 1 m without
shield in vacuum: H*(10) and air kerma, with the short-lived progeny in
equilibrium ("Cs-137+", as shield and dose count them) and lines above 10 keV;
then the soft-tissue kerma constant of every line of the nuclide alone (the
GETSV quantity, in Gy/h) and that with the same progeny.

  NUCLIDE   symbol-mass with m or n for the first or second isomer:
            Co-60, Cs-137, Ba-137m, Tc-99m (letter case and the dash are free)
  --progeny-limit T, --age T, --no-progeny   the progeny counted (see
            'rpcalc dose --help'; default: half-lives below the nuclide's and
            100 d)
  --cutoff E  lines at or below E left out of the H*(10) and air-kerma
            constants (default 10keV)
  --csv     print property,value,unit rows (values in s, eV, Bq/g, Sv/Bq,
            Sv/h or Gy/h per Bq at 1 m) for a spreadsheet

example:
  rpcalc info Co-60
)HELP";

namespace {

// An empty property marks a continuation of the row before: the text output leaves the name blank,
// and the CSV output repeats the last name seen.
struct InfoRow {
    std::string property;
    std::string text;
    std::string csv_value;
    // This also carries what tells rows of one property apart, such as the decay mode after "%" or
    // the age after "Sv/Bq".
    std::string csv_unit;
    // Rows of one output only: a line of several values prints as one text
    // row and as one CSV row per value.
    bool text_only = false;
    bool csv_only = false;
};

// The index is the coefficient's position in a public table's row, so the order must follow the
// library's columns.
const char *const AGE_COLUMNS[6] = {"3mo", "1y", "5y", "10y", "15y", "adult"};

// Any table not named in a case is worded as public inhalation, so a further table would need its
// own case.
std::string table_words(int32_t table) {
    switch (table) {
    case RPCALC_TABLE_WORKER_INHALATION:
        return "inhalation, workers";
    case RPCALC_TABLE_WORKER_INGESTION:
        return "ingestion, workers";
    case RPCALC_TABLE_PUBLIC_INGESTION:
        return "ingestion, public";
    default:
        return "inhalation, public";
    }
}

// One row per ICRP row of the nuclide: its cells with their AMAD or age.
std::vector<InfoRow> intake_rows(const NuclideKey &key) {
    std::vector<InfoRow> rows;
    const rpcalc_nuclide k{key.Z, key.A, key.state};
    size_t count = 0;
    // This first call passes no buffer and only asks for the number of rows; RPCALC_ERROR_CAPACITY
    // is then the expected answer when there are some.
    rpcalc_status status = rpcalc_intake_options(k, -1, -1, nullptr, 0, &count);
    // These two statuses get their own row with the library's reason, so that the reader can tell
    // them from a nuclide the tables simply lack.
    if (status == RPCALC_ERROR_INTAKE_NOBLE_GAS || status == RPCALC_ERROR_INTAKE_RADON) {
        rows.push_back({"intake coefficients",
                        std::string("none per Bq taken in (") + rpcalc_strerror(status) + ")", "",
                        "Sv/Bq"});
        return rows;
    }
    // The buffer is sized by the count just obtained and the second call fills it. If the first
    // call already returned OK with a count of 0, there is nothing to fetch and the check below
    // reports that.
    std::vector<rpcalc_intake_option> options(count);
    if (status == RPCALC_ERROR_CAPACITY)
        status = rpcalc_intake_options(k, -1, -1, options.data(), count, &count);
    // Other errors and an empty answer end in the same single row, so the property still appears
    // in both outputs.
    if (status != RPCALC_OK || count == 0) {
        rows.push_back({"intake coefficients", "none in the ICRP tables", "",
                        "Sv/Bq (none in the ICRP tables)"});
        return rows;
    }
    bool first = true;
    for (const rpcalc_intake_option &o : options) {
        const bool worker =
            o.table == RPCALC_TABLE_WORKER_INHALATION || o.table == RPCALC_TABLE_WORKER_INGESTION;
        // The comparison relies on the order of the type codes: the gas types must be numbered
        // from RPCALC_INTAKE_GAS_HTO upwards.
        const bool gas = o.type >= RPCALC_INTAKE_GAS_HTO;
        std::string text = table_words(o.table);
        const std::string what = row_words(o.type, o.chemical_form);
        if (!what.empty()) text += " " + what;
        const std::string csv_what = "Sv/Bq " + text;
        text += ":";
        std::vector<InfoRow> cells;
        std::string values;
        // The number of coefficients depends on the table: two particle sizes for workers'
        // inhalation but one value for a gas, one for workers' ingestion, and six ages for the
        // public.
        const int columns = o.table == RPCALC_TABLE_WORKER_INHALATION  ? (gas ? 1 : 2)
                            : o.table == RPCALC_TABLE_WORKER_INGESTION ? 1
                                                                       : 6;
        for (int c = 0; c < columns; ++c) {
            // The label is empty where the row has a single value; the label[0] tests below then
            // leave out the brackets and the extra space.
            const char *label = o.table == RPCALC_TABLE_WORKER_INHALATION ? (gas      ? ""
                                                                             : c == 0 ? "1um"
                                                                                      : "5um")
                                : worker                                  ? ""
                                                                          : AGE_COLUMNS[c];
            // Bit c of open_cells marks column c as having no coefficient. In a public row a mask
            // of 4 has bit 2 set, so the 5y value reads "no coefficient". Its CSV value stays
            // empty instead of 0, which would read as a real coefficient.
            const bool open = (o.open_cells >> c) & 1u;
            values += std::string(c ? ", " : " ") +
                      (open ? "no coefficient" : format_number(o.sv_per_bq[c], 4)) +
                      (label[0] ? std::string(" (") + label + ")" : "");
            InfoRow cell{"intake coefficient",
                         "",
                         open ? "" : csv_number(o.sv_per_bq[c]),
                         csv_what + (label[0] ? std::string(" ") + label : std::string()) +
                             (open ? " (no coefficient: lost in the source)" : ""),
                         false,
                         true};
            // The cells are held back until the text row has been added, so that each text row is
            // followed by its own CSV rows.
            cells.push_back(cell);
        }
        text += values + " Sv/Bq";
        // A negative f1 means that none is given. The infant value is added only when it differs
        // from the general one.
        if (o.f1 >= 0) text += ", f1 " + format_number(o.f1, 4);
        if (o.f1_infant >= 0 && o.f1_infant != o.f1)
            text += " (3mo " + format_number(o.f1_infant, 4) + ")";
        text += worker ? ", e(50)" : ", e(70)";
        // The ICRP name is shown only when it differs from the nuclide's own name, to tell the
        // reader which row the values came from.
        if (o.icrp_name != nullptr && nuclide_name(key) != o.icrp_name)
            text += std::string(", ICRP row ") + o.icrp_name;
        if (o.flagged) text += ", QA flag: " + std::string(o.qa);
        // Only the first table row carries the property name, so the text output shows it once
        // above the continuation lines.
        rows.push_back({first ? "intake coefficients" : "", text, "", "", true, false});
        for (const InfoRow &cell : cells)
            rows.push_back(cell);
        first = false;
    }
    return rows;
}

} // namespace

int run_info(const Words &words, std::ostream &out) {
    std::vector<OptionDefinition> definitions{{"csv", false}, {"cutoff", true}};
    for (const OptionDefinition &d : progeny_option_definitions())
        definitions.push_back(d);
    Arguments args(words, definitions, "info");
    ProgenyChoice progeny = read_progeny_choice(args);
    // The setup keeps its default cut-off unless --cutoff is given, and is copied later for each
    // dose-rate constant.
    DoseSetup setup;
    if (auto text = args.value("cutoff")) {
        setup.cutoff_ev = parse_quantity(*text, Dimension::Energy);
        // Written as a negated comparison so that NaN is refused too. Zero is allowed and counts
        // every line.
        if (!(setup.cutoff_ev >= 0))
            throw UsageError("--cutoff must not be negative, e.g. --cutoff 20keV");
    }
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

    // The same key is tested again further down, where the dose-rate constants are skipped for it.
    if (Z == 110 && A == 270 && S == 0)
        rows.push_back({"note",
                        "this key is the library's fission sink, the entry that stands for the "
                        "products of fission; its properties are all 0",
                        "fission sink", ""});
    // A half-life of 0 stands for a stable nuclide, and the later sections on dose rates with
    // progeny test for a value above 0.
    double half_life = check_result("HALFLIFE", HALFLIFE(Z, A, S));
    if (half_life == 0)
        rows.push_back({"half-life", "stable", "0", "s"});
    else
        rows.push_back({"half-life",
                        format_quantity(half_life, Dimension::Time) + " (" +
                            format_number(half_life, 6) + " s)",
                        csv_number(half_life), "s"});

    // The modes are read from index 1, as the loop below shows; element 0 is not used, so the
    // arrays have room for seven modes.
    int codes[8] = {};
    double percents[8] = {};
    int mode_count =
        static_cast<int>(check_result("GETDECAYMODE", GETDECAYMODE(codes, percents, Z, A, S)));
    if (mode_count == 0) rows.push_back({"decay modes", "none", "", ""});
    // The library keeps one branch per mode, in the same order; each branch
    // names its daughter (a mode code does not: code 6 covers one or two
    // protons).
    const std::vector<DecayBranch> branches = decay_branches(key);
    // Pairing by position is trusted only when both lists have the same length; otherwise the
    // modes are printed without daughters. Modes count from 1 and branches from 0, hence the i - 1
    // below.
    const bool paired = static_cast<int>(branches.size()) == mode_count;
    for (int i = 1; i <= mode_count; ++i) {
        std::string text = decay_mode_symbol(codes[i]) + " " + format_number(percents[i], 6) + " %";
        const DecayBranch *branch = paired ? &branches[static_cast<size_t>(i - 1)] : nullptr;
        // The daughter is named only if the branch has the same mode code, and not for fission,
        // which has no single daughter.
        if (branch != nullptr && branch->mode == codes[i] && !branch->fission)
            text += " -> " + nuclide_name(branch->daughter);
        rows.push_back({i == 1 ? "decay modes" : "", text, csv_number(percents[i]),
                        "% " + decay_mode_ascii(codes[i])});
    }

    // The position is the selector passed to GETDECAYENG, so reordering these names would put the
    // wrong label on the energies.
    const char *selectors[4] = {"electrons", "photons", "alpha and heavy", "total"};
    for (int e = 0; e < 4; ++e) {
        double energy = check_result("GETDECAYENG", GETDECAYENG(Z, A, S, e));
        rows.push_back(
            {e == 0 ? "mean energy per decay" : "",
             std::string(selectors[e]) + " " + format_quantity(energy, Dimension::Energy),
             csv_number(energy), std::string("eV ") + selectors[e]});
    }

    // The mass passed is 1 g, so the activity returned is already per gram. One curie is 3.7e10
    // Bq: 3.7e12 Bq/g prints as 100 Ci/g.
    double specific = check_result("GETBEQ", GETBEQ(Z, A, S, 1.0));
    rows.push_back({"specific activity",
                    format_quantity(specific, Dimension::Activity) + "/g (" +
                        format_number(specific / 3.7e10, 4) + " Ci/g)",
                    csv_number(specific), "Bq/g"});

    // GETTOXIC is asked for the same 1 g, so dividing by the activity of that gram cancels the
    // mass and leaves Sv/Bq: 74 Sv over 3.7e9 Bq gives 2e-8. The division is made only when the
    // specific activity is above 0, which keeps stable nuclides out.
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

    // Every intake coefficient the ICRP tables give the nuclide.
    for (const InfoRow &row : intake_rows(key))
        rows.push_back(row);

    // The constants people quote: H*(10) and air kerma with the progeny
    // that come with the nuclide (Cs-137's 662 keV line is Ba-137m's).
    if (half_life > 0 && !(Z == 110 && A == 270 && S == 0)) {
        // With a parent activity of 1 Bq, each member's activity reads directly as Bq per Bq of
        // the parent, and the dose rates below are per Bq without a division.
        SourceNuclides source = source_with_progeny(key, 1.0, progeny);
        std::string with = source.label;
        if (source.members.size() > 1) {
            with += ": ";
            // Member 0 is the nuclide itself, so the list of progeny starts at 1.
            for (size_t m = 1; m < source.members.size(); ++m)
                with += (m > 1 ? ", " : "") + nuclide_name(source.members[m].key) + " " +
                        format_number(source.members[m].activity_bq, 4) + " Bq per Bq";
        }
        struct Constant {
            const char *property;
            DoseQuantity quantity;
            const char *unit_text;
            const char *csv_unit;
        };
        // Both constants are computed from the same source and cut-off; only the quantity changes
        // in the copied setup.
        for (Constant c :
             {Constant{"H*(10) rate constant", DoseQuantity::AmbientDoseEquivalent,
                       " \xC2\xB5Sv\xC2\xB7m\xC2\xB2/(h\xC2\xB7GBq)", "Sv/h per Bq at 1 m"},
              Constant{"air-kerma rate constant", DoseQuantity::AirKerma,
                       " \xC2\xB5Gy\xC2\xB7m\xC2\xB2/(h\xC2\xB7GBq)", "Gy/h per Bq at 1 m"}}) {
            DoseSetup s = setup;
            s.quantity = c.quantity;
            double per_bq = point_dose_rate({source}, {}, 100.0, s).rate;
            // The text is scaled by 1e15, which is 1e9 Bq per GBq times 1e6 for micro, so 3e-13
            // prints as 300. The CSV value stays unscaled, per Bq.
            rows.push_back(
                {c.property,
                 format_number(per_bq * 1e15, 4) + c.unit_text + " for " + with + " (lines above " +
                     format_quantity(setup.cutoff_ev, Dimension::Energy) + ", no shield, vacuum)",
                 csv_number(per_bq), c.csv_unit});
        }
    }
    double constant = check_result("GETDOSE", GETDOSE(Z, A, S));
    // GETDOSE labels it Sv/h; it is a kerma, so Gy/h here.
    rows.push_back({"soft-tissue kerma constant",
                    constant > 0 ? format_number(constant, 4) + " Gy/h per Bq at 1 m = " +
                                       format_quantity(constant * 1e9, Dimension::KermaRate) +
                                       " per GBq, every line, parent alone (the GETSV quantity)"
                                 : "0 (no photon lines)",
                    csv_number(constant), "Gy/h per Bq at 1 m"});
    // The same quantity with the progeny counted as above.
    if (half_life > 0 && progeny.mode != ProgenyChoice::Mode::None) {
        // GETDOSE above covers the parent alone, so the total is summed here from GETSV for each
        // member at its own activity. The row is left out when no progeny are counted, as it would
        // only repeat the parent's value.
        SourceNuclides source = source_with_progeny(key, 1.0, progeny);
        if (source.members.size() > 1) {
            double with_progeny = 0;
            std::string names;
            for (const Source &member : source.members) {
                const NuclideKey &k = member.key;
                with_progeny += check_result("GETSV", GETSV(k.Z, k.A, k.state, member.activity_bq));
                // The parent is recognised by its address, which works only while the loop
                // variable is a reference; with a copy its name would join the list of progeny.
                if (&member != &source.members.front())
                    names += (names.size() ? ", " : "") + nuclide_name(k);
            }
            rows.push_back({"with progeny",
                            format_number(with_progeny, 4) + " Gy/h per Bq at 1 m = " +
                                format_quantity(with_progeny * 1e9, Dimension::KermaRate) +
                                " per GBq (" + source.label + ": " + names + ")",
                            csv_number(with_progeny), "Gy/h per Bq at 1 m with progeny"});
        }
    }
    double photons = check_result("GETMCNPWT", GETMCNPWT(Z, A, S));
    rows.push_back({"photons per decay", format_number(photons, 5), csv_number(photons), "1"});

    if (args.has("csv")) {
        Table table({{"", "property", false}, {"", "value"}, {"", "unit", false}});
        std::string last_property;
        // Each CSV line must stand on its own, so an empty property is replaced by the last one
        // seen: the second decay mode is again written under "decay modes". Text-only rows are
        // skipped before their property is remembered.
        for (const InfoRow &row : rows) {
            if (row.text_only) continue;
            if (!row.property.empty()) last_property = row.property;
            table.add_row(
                {plain_cell(last_property), plain_cell(row.csv_value), plain_cell(row.csv_unit)});
        }
        table.print_csv(out);
    } else {
        // The width is the longest property over all rows, so the padding below is at least two
        // spaces and the unsigned subtraction cannot wrap.
        size_t width = 0;
        for (const InfoRow &row : rows)
            width = std::max(width, row.property.size());
        for (const InfoRow &row : rows)
            if (!row.csv_only)
                out << row.property << std::string(width + 2 - row.property.size(), ' ') << row.text
                    << '\n';
    }
    return 0;
}

} // namespace rpcalc::cli
