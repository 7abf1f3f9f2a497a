// rpcalc intake NUCLIDE --activity A --route R [--type T]: the committed dose
// of an intake, and for workers the ALI and DAC, from the ICRP coefficients.
#include <cmath>
#include <string>
#include <vector>

#include "arguments.h"
#include "cli_error.h"
#include "commands.h"
#include "intake_coefficients.h"
#include "nuclide_lookup.h"
#include "rpcalc_api.h"
#include "table.h"
#include "units.h"

namespace rpcalc::cli {

// Turns one command line into a dose table for activity taken into the body. run_intake parses the
// words, read_setup fixes what holds for the whole run, and read_members builds the mixture in the
// order the options were given. One of two paths follows: run_direct looks up a coefficient for
// each member itself, while run_inventory hands the members and an age to the library and gets the
// decayed mixture back. Both fill Line records through line_of, and print turns these into text or
// CSV. Setup is complete before the members are read and is passed on as const.
const char *const INTAKE_HELP =
    R"HELP(usage: rpcalc intake NUCLIDE --activity A --route inhalation|ingestion
                     [--type T] [--form F] [--amad 1um|5um]
                     [--group worker|adult|15y|10y|5y|1y|3mo]
                     [--add NUCLIDE --activity A [--type T] [--form F]]...
                     [--age T] [--limit D] [--csv]

The committed effective dose of an intake (activity taken in times the ICRP
dose coefficient) and, for workers, the annual limit on intake (ALI) and the
derived air concentration (DAC) with the sum of fractions of a mixture.
Workers: ICRP 68, e(50); members of the public: ICRP 72, e(70) (committed to
age 70), six ages. A coefficient includes the progeny formed in the body.

  --activity A  the activity taken in (Bq, kBq, MBq, GBq, Ci, mCi, uCi)
  --route R     inhalation or ingestion
  --type T      inhalation: the absorption type F, M or S, or a gas class
                (HTO, OBT, HT, CH3T, CO2, CO, CH4, ORG_VAPOUR, SO2, CS2,
                CARBONYL, TETROXIDE, VAPOUR, I2, CH3I). Always your choice:
                the tables mark no default; without it the tool lists the
                types tabulated for the nuclide
  --form F      the chemical form where a nuclide has several rows (mercury,
                tritium as HTO or OBT, sulphur, chromium, ...): the form's
                text or one word of it ("organic", "inorganic", "HTO")
  --amad D      workers: 1um or 5um (default 5um, the ICRP 68 default);
                the public: 1um only
  --group G     worker (default), adult, 15y, 10y, 5y, 1y or 3mo
  --add NUCLIDE another member of a mixture, with its own --activity and
                --type (and --form) after it
  --age T       the members are pure sources at the time 0 decayed to T
                before the intake: each member of their decay trees enters
                with its own coefficient (a member without a type of its own
                takes its parent's); short-lived progeny without a
                coefficient are in their parent's
  --limit D     the annual dose of the ALI (default 20mSv: the ICRP 60 limit,
                100 mSv in five years, averaged)
  --csv         print the table as CSV (Bq, Sv, Sv/Bq, Bq/m3)

ALI = limit / e(50); DAC = ALI / 2,400 m3 (2,000 h at 1.2 m3/h), inhalation.
Noble gases (submersion) and radon (progeny exposure) have no coefficient
per Bq taken in and are refused.

examples:
  rpcalc intake Cs-137 --activity 1kBq --route inhalation --type F
  rpcalc intake Pu-239 --activity 100Bq --route inhalation --type M --amad 1um
  rpcalc intake I-131 --activity 1kBq --route ingestion --group 1y
  rpcalc intake Cs-137 --activity 1MBq --route inhalation --type F
                --add Sr-90 --activity 1MBq --type S --age 30d
)HELP";

namespace {

// A nuclide of the mixture as typed. activity_bq starts at -1 so that a member still lacking its
// --activity can be told from one given as 0 Bq, which read_members lets through.
struct Member {
    NuclideKey key;
    double activity_bq = -1.0;
    int32_t type = RPCALC_INTAKE_TYPE_NONE;
    std::string form;
};

// Leaves the matching of the text to the library and turns a status other than RPCALC_OK into a
// UsageError, so a caller gets back only a type the library recognised.
int32_t read_type(const std::string &text) {
    int32_t type = RPCALC_INTAKE_TYPE_NONE;
    if (rpcalc_intake_type_find(text.c_str(), &type) != RPCALC_OK)
        throw UsageError("unknown absorption type or gas class '" + text +
                         "': F, M, S, or HTO, OBT, HT, CH3T, CO2, CO, CH4, ORG_VAPOUR, SO2, CS2, "
                         "CARBONYL, TETROXIDE, VAPOUR, I2, CH3I");
    return type;
}

// Strips a trailing "um" or its UTF-8 spelling with the micro sign, then parses the rest: "5um",
// "5µm" and a bare "5" all reach parse_number as "5".
double read_amad(const std::string &text) {
    std::string number = text;
    for (const char *unit : {"um", "\xC2\xB5m"}) {
        const std::string u = unit;
        // The strict > keeps a bare unit whole, so "um" alone goes to parse_number as it is and
        // not as an empty string.
        if (number.size() > u.size() && number.compare(number.size() - u.size(), u.size(), u) == 0)
            number.resize(number.size() - u.size());
    }
    const double amad = parse_number(number, "--amad");
    // 1 and 5 are exact in a double, so comparing with != is sound. Other sizes are refused and
    // not rounded to the nearest tabulated one.
    if (amad != 1.0 && amad != 5.0)
        throw UsageError("--amad is 1um or 5um (the AMADs the ICRP tables give), not '" + text +
                         "'");
    return amad;
}

// Needs at least one positional word, which run_intake checks first. The options are walked in
// order, and --activity, --type and --form belong to the latest nuclide: with "Cs-137 --type F
// --add Sr-90 --type S", F stays with Cs-137 and S goes to Sr-90. The result is never empty, and
// its first member is the positional nuclide.
std::vector<Member> read_members(const Arguments &args) {
    std::vector<Member> members{
        {require_nuclide(args.positional()[0]), -1.0, RPCALC_INTAKE_TYPE_NONE, ""}};
    for (const Option &option : args.options()) {
        // Taken anew on each pass, because the push_back for "add" can move the vector's storage
        // and leave an older reference dangling.
        Member &m = members.back();
        if (option.name == "add") {
            members.push_back({require_nuclide(option.value), -1.0, RPCALC_INTAKE_TYPE_NONE, ""});
        } else if (option.name == "activity") {
            // A second --activity for the same nuclide is refused, where a later --type or --form
            // replaces the earlier one in this loop.
            if (m.activity_bq >= 0)
                throw UsageError(nuclide_name(m.key) + " has more than one --activity; give one");
            m.activity_bq = parse_quantity(option.value, Dimension::Activity);
        } else if (option.name == "type") {
            m.type = read_type(option.value);
        } else if (option.name == "form") {
            m.form = option.value;
        }
    }
    // Checked only after the loop, since a member's --activity may follow its --type or --form.
    for (const Member &m : members)
        if (m.activity_bq < 0)
            throw UsageError("intake needs the activity taken in of " + nuclide_name(m.key) +
                             " as --activity 1kBq");
    return members;
}

// What applies to the whole mixture. An amad_um of 0 means that no --amad was given, and
// amad_words relies on this; limit_given changes only the wording that print puts beside the ALI.
struct Setup {
    int32_t route = RPCALC_INTAKE_INHALATION;
    int32_t group = RPCALC_GROUP_WORKER;
    double amad_um = 0.0;
    double limit_sv = RPCALC_WORKER_LIMIT_SV;
    bool limit_given = false;
    bool csv = false;
};

// The route is the one option without a default. It is read before --amad, and the group before
// --limit, because the later checks depend on them.
Setup read_setup(const Arguments &args) {
    Setup s;
    const auto route = args.value("route");
    if (!route) throw UsageError("intake needs the route: --route inhalation or --route ingestion");
    if (*route == "inhalation")
        s.route = RPCALC_INTAKE_INHALATION;
    else if (*route == "ingestion")
        s.route = RPCALC_INTAKE_INGESTION;
    else
        throw UsageError("unknown route '" + *route + "': inhalation or ingestion");
    // The library writes into s.group directly; without --group the worker default stays.
    if (const auto group = args.value("group"))
        if (rpcalc_intake_group_find(group->c_str(), &s.group) != RPCALC_OK)
            throw UsageError("unknown group '" + *group +
                             "': worker, adult, 15y, 10y, 5y, 1y or 3mo");
    if (const auto amad = args.value("amad")) {
        if (s.route == RPCALC_INTAKE_INGESTION)
            throw UsageError("--amad is the aerosol size of an inhalation, not of ingestion");
        s.amad_um = read_amad(*amad);
    }
    if (const auto limit = args.value("limit")) {
        // The limit serves only the ALI, which line_of forms for workers alone. The refusal is a
        // LibraryError that carries the library's own status and text.
        if (s.group != RPCALC_GROUP_WORKER)
            throw LibraryError(std::string("--limit: ") +
                                   rpcalc_strerror(RPCALC_ERROR_INTAKE_WORKERS_ONLY),
                               RPCALC_ERROR_INTAKE_WORKERS_ONLY);
        s.limit_sv = parse_quantity(*limit, Dimension::Dose);
        // Written as !(x > 0) so that a NaN is refused as well. A limit of 0 would make the ALI 0,
        // and print divides by it.
        if (!(s.limit_sv > 0)) throw UsageError("--limit must be above 0, e.g. --limit 20mSv");
        s.limit_given = true;
    }
    s.csv = args.has("csv");
    return s;
}

// The request borrows the text of m.form, so the Member must outlive it and its form must not
// change meanwhile. An empty form is passed as a null pointer.
rpcalc_intake_request request_of(const Setup &s, const Member &m) {
    return {s.route, s.group, m.type, 0, s.amad_um, m.form.empty() ? nullptr : m.form.c_str()};
}

std::string amad_words(const Setup &s, const rpcalc_intake_coefficient &c) {
    if (s.route == RPCALC_INTAKE_INGESTION) return "";
    // Relies on the gas classes being numbered from RPCALC_INTAKE_GAS_HTO upwards, with the
    // particle types below it.
    if (c.type >= RPCALC_INTAKE_GAS_HTO) return "gas";
    std::string words = format_number(c.amad_um, 2) + " \xC2\xB5m";
    // 0 is the mark for no --amad, so the size shown came with the coefficient and is labelled as
    // the default of its tables.
    if (s.amad_um == 0)
        words += s.group == RPCALC_GROUP_WORKER ? " (ICRP 68 default)" : " (ICRP 72)";
    return words;
}

// One line of the table.
struct Line {
    NuclideKey key;
    std::string row; // the ICRP row and type
    std::string amad;
    // NaN marks a line without a coefficient. print goes by this field alone and then shows "-"
    // for the coefficient and whatever is derived from it.
    double coefficient = NAN;
    double intake_bq = 0;
    double committed_sv = 0;
    // Stays NaN for members of the public, who have no ALI.
    double ali_bq = NAN;
    // Why there is no coefficient. print does not read it; run_inventory copies it into row first.
    std::string note;
    std::string csv_outcome;
};

// Remarks on a row that was used: none, one or two. The first appears when the ICRP name differs
// from the name this program prints, the second when the data flag the row. icrp_name may be null
// and is tested before it is compared.
std::vector<std::string> row_notes(const NuclideKey &key, const rpcalc_intake_coefficient &c) {
    std::vector<std::string> notes;
    if (c.icrp_name != nullptr && nuclide_name(key) != c.icrp_name)
        notes.push_back(nuclide_name(key) + ": the ICRP row used is " + c.icrp_name +
                        " (ICRP 38 names this state so)");
    if (c.flagged)
        notes.push_back(nuclide_name(key) + " " + row_words(c.type, c.chemical_form) +
                        ": the data's quality checks flag this row (" + c.qa + ")");
    return notes;
}

// Builds a counted line. 1 kBq at 2e-8 Sv/Bq commits 2e-5 Sv; with a limit of 0.02 Sv the ALI is
// 0.02 / 2e-8 = 1e6 Bq, so print arrives at a fraction of 0.001 and a DAC of 1e6 / 2,400, about
// 417 Bq/m3.
Line line_of(const NuclideKey &key, double bq, const rpcalc_intake_coefficient &c, const Setup &s) {
    Line l;
    l.key = key;
    l.row = row_words(c.type, c.chemical_form);
    if (s.route == RPCALC_INTAKE_INGESTION) {
        // Infants of three months have an f1 of their own; the other groups share one.
        const double f1 = s.group == RPCALC_GROUP_3MO ? c.f1_infant : c.f1;
        l.row += (l.row.empty() ? "f1 " : ", f1 ") + format_number(f1, 4);
    }
    l.amad = amad_words(s, c);
    l.coefficient = c.sv_per_bq;
    l.intake_bq = bq;
    l.committed_sv = bq * c.sv_per_bq;
    if (s.group == RPCALC_GROUP_WORKER) l.ali_bq = s.limit_sv / c.sv_per_bq;
    l.csv_outcome = "counted";
    return l;
}

// The total dose comes from the caller, while the sum of fractions is formed here from the lines.
// In CSV mode the table is the whole output, so notes and totals appear only in the text.
void print(const std::vector<Line> &lines, const std::vector<std::string> &notes, const Setup &s,
           double total_sv, std::ostream &out) {
    const bool worker = s.group == RPCALC_GROUP_WORKER;
    const bool dac = worker && s.route == RPCALC_INTAKE_INHALATION;
    // Columns that do not apply are left to the CSV (empty there).
    const bool inhaled = s.route == RPCALC_INTAKE_INHALATION;
    // Ten columns, and each add_row below must supply its ten cells in this order, also for
    // columns the text leaves out.
    Table table({{"nuclide", "nuclide", false},
                 {"ICRP row", "row", false},
                 {"AMAD", "amad", false, !inhaled},
                 {"coefficient", "coefficient_Sv_per_Bq"},
                 {"intake", "intake_Bq"},
                 {"committed dose", "committed_Sv"},
                 {"ALI", "ali_Bq", true, !worker},
                 {"DAC", "dac_Bq_per_m3", true, !dac},
                 {"fraction of ALI", "fraction", true, !worker},
                 {"", "outcome", false, true}});
    // Sum of intake / ALI over the members: 10 kBq and 5 kBq, each against an ALI of 20 kBq, give
    // 0.5 + 0.25 = 0.75, three quarters of the limit.
    double fractions = 0;
    for (const Line &l : lines) {
        const bool has = !std::isnan(l.coefficient);
        // NaN where ali_bq is NaN. That does no harm, as both the sum and the cell test worker &&
        // has before using it.
        const double fraction = l.intake_bq / l.ali_bq;
        if (worker && has) fractions += fraction;
        table.add_row(
            {plain_cell(nuclide_name(l.key)), plain_cell(l.row), plain_cell(l.amad),
             has ? number_cell(format_number(l.coefficient, 4) + " Sv/Bq", l.coefficient)
                 : Cell{"-", ""},
             number_cell(format_quantity(l.intake_bq, Dimension::Activity), l.intake_bq),
             has ? number_cell(format_quantity(l.committed_sv, Dimension::Dose), l.committed_sv)
                 : Cell{"-", ""},
             worker && has ? number_cell(format_quantity(l.ali_bq, Dimension::Activity), l.ali_bq)
                           : Cell{"-", ""},
             dac && has ? number_cell(format_number(l.ali_bq / RPCALC_WORKING_YEAR_AIR_M3, 4) +
                                          " Bq/m\xC2\xB3",
                                      l.ali_bq / RPCALC_WORKING_YEAR_AIR_M3)
                        : Cell{"-", ""},
             worker && has ? number_cell(format_number(fraction, 4), fraction) : Cell{"-", ""},
             plain_cell(l.csv_outcome)});
    }
    if (s.csv) {
        table.print_csv(out);
        return;
    }
    out << route_words(s.route) << " by " << group_words(s.group) << "\n\n";
    table.print_text(out);
    out << "\ncommitted effective dose  " << format_quantity(total_sv, Dimension::Dose)
        << (worker ? " (e(50), 50 years)" : " (e(70), to age 70)") << "\n";
    if (worker) {
        out << "sum of fractions          " << format_number(fractions, 4)
            << " (the sum of intake / ALI; 1 commits the limit)\n";
        out << "\nALI = " << format_quantity(s.limit_sv, Dimension::Dose) << " / e(50)"
            << (s.limit_given ? "" : " (the ICRP 60 limit, 100 mSv in 5 years, averaged)");
        if (dac) out << "; DAC = ALI / 2,400 m\xC2\xB3 (2,000 h at 1.2 m\xC2\xB3/h)";
        out << ".\n";
    }
    out << "A coefficient includes the progeny formed in the body (ICRP).\n";
    for (const std::string &n : notes)
        out << "note: " << n << "\n";
}

// Members taken in as given.
void run_direct(const std::vector<Member> &members, const Setup &s, std::ostream &out) {
    std::vector<Line> lines;
    std::vector<std::string> notes;
    double total = 0;
    for (const Member &m : members) {
        // Each member is looked up with its own type and form. No status is tested here, so a line
        // made on this path is always labelled as counted.
        const rpcalc_intake_coefficient c = find_intake_coefficient(m.key, request_of(s, m));
        lines.push_back(line_of(m.key, m.activity_bq, c, s));
        total += lines.back().committed_sv;
        for (const std::string &n : row_notes(m.key, c))
            notes.push_back(n);
    }
    print(lines, notes, s, total, out);
}

// Members decayed to the age, then taken in.
void run_inventory(const std::vector<Member> &members, double age_s, const Setup &s,
                   std::ostream &out) {
    // initial and types run in parallel: index i is the same member in both and in members. The
    // requests hold pointers into members, which therefore has to stay unchanged until the last
    // use of types.
    std::vector<rpcalc_amount> initial;
    std::vector<rpcalc_intake_request> types;
    for (const Member &m : members) {
        initial.push_back({{m.key.Z, m.key.A, m.key.state}, RPCALC_UNIT_BECQUERELS, m.activity_bq});
        types.push_back(request_of(s, m));
    }
    // Route, group and AMAD come from the setup and are the same in each request; type and form
    // here are those of the first member.
    const rpcalc_intake_request base = request_of(s, members.front());
    std::vector<unsigned char> workspace(rpcalc_workspace_size());
    size_t count = 0;
    double total = 0;
    // Asks for the count with no room for results, so RPCALC_ERROR_CAPACITY is the expected answer
    // and leads to the second call, with found sized to count. Another error skips that call and
    // is thrown below.
    rpcalc_status status = rpcalc_intake_inventory(
        initial.data(), types.data(), initial.size(), age_s, &base, s.limit_sv, workspace.data(),
        workspace.size(), nullptr, 0, &count, &total, nullptr);
    std::vector<rpcalc_intake_member> found(count);
    if (status == RPCALC_ERROR_CAPACITY)
        status = rpcalc_intake_inventory(initial.data(), types.data(), initial.size(), age_s, &base,
                                         s.limit_sv, workspace.data(), workspace.size(),
                                         found.data(), count, &count, &total, nullptr);
    if (status != RPCALC_OK)
        throw LibraryError(std::string("intake of the inventory: ") + rpcalc_strerror(status),
                           status);
    std::vector<Line> lines;
    std::vector<std::string> notes;
    for (const rpcalc_intake_member &m : found) {
        const NuclideKey key{m.nuclide.z, m.nuclide.a, m.nuclide.state};
        if (m.outcome == RPCALC_INTAKE_COUNTED) {
            lines.push_back(line_of(key, m.becquerels, m.coefficient, s));
            for (const std::string &n : row_notes(key, m.coefficient))
                notes.push_back(n);
            continue;
        }
        // The coefficient stays NaN and the dose 0, yet the activity is filled in, so that the
        // member still appears in the table.
        Line l;
        l.key = key;
        l.intake_bq = m.becquerels;
        // m.parent is an index into the members as typed. The parent is thus the nuclide whose
        // type was passed on, which need not be the direct predecessor in the decay chain.
        const Member &parent = members[static_cast<size_t>(m.parent)];
        if (m.outcome == RPCALC_INTAKE_IN_PARENT) {
            l.note = "included in the coefficient of " + nuclide_name(parent.key);
            l.csv_outcome = "in parent";
        } else {
            l.note = "no coefficient";
            l.csv_outcome = "no coefficient";
            std::string why = intake_refusal(key, types[static_cast<size_t>(m.parent)],
                                             static_cast<rpcalc_status>(m.status));
            // The advice is meant for progeny only, hence the comparison of Z, A and state with
            // the parent. Adding the progeny with 0Bq gives it a type of its own without changing
            // the amount taken in; 0 passes read_members because only negative values count as
            // missing there.
            if (m.status == RPCALC_ERROR_INTAKE_TYPE_NOT_TABULATED &&
                !(key.Z == parent.key.Z && key.A == parent.key.A && key.state == parent.key.state))
                why += "; it took the type of " + nuclide_name(parent.key) +
                       ": choose its own with --add " + nuclide_name(key) +
                       " --activity 0Bq --type T";
            notes.push_back(why);
        }
        l.row = "";
        lines.push_back(l);
    }
    // Shows the reason where the ICRP row would stand, for example "(no coefficient)". Counted
    // lines have a coefficient and keep their row.
    for (Line &l : lines)
        if (std::isnan(l.coefficient) && !l.note.empty()) l.row = "(" + l.note + ")";
    print(lines, notes, s, total, out);
    if (!s.csv)
        out << "The members are the decay trees of pure sources at the time 0, "
            << format_quantity(age_s, Dimension::Time) << " on.\n";
}

} // namespace

// The count of positional words comes first because read_members takes the first one unchecked.
// The rules that need both the route and the members follow once both are read. Failures leave as
// exceptions, so the return value is 0.
int run_intake(const Words &words, std::ostream &out) {
    Arguments args(words,
                   {{"activity", true},
                    {"route", true},
                    {"type", true},
                    {"form", true},
                    {"amad", true},
                    {"group", true},
                    {"add", true},
                    {"age", true},
                    {"limit", true},
                    {"csv", false}},
                   "intake");
    if (args.positional().size() != 1)
        throw UsageError("intake takes one nuclide first, e.g. 'rpcalc intake Cs-137 --activity "
                         "1kBq --route inhalation --type F'");
    const Setup setup = read_setup(args);
    const std::vector<Member> members = read_members(args);
    // Covers only the nuclides typed. Progeny that appear with --age are not known yet and take
    // their parent's type later.
    if (setup.route == RPCALC_INTAKE_INHALATION)
        for (const Member &m : members)
            if (m.type == RPCALC_INTAKE_TYPE_NONE)
                throw UsageError(nuclide_name(m.key) +
                                 ": inhalation needs the absorption type or gas class, your "
                                 "choice: " +
                                 tabulated_choices(m.key, setup.route, setup.group) +
                                 " (give --type after the nuclide)");
    if (setup.route == RPCALC_INTAKE_INGESTION)
        for (const Member &m : members)
            if (m.type != RPCALC_INTAKE_TYPE_NONE)
                throw UsageError("--type is the absorption type of an inhalation; ingestion has "
                                 "none (use --form for a chemical form)");
    // The presence of --age decides, not its value: an age of 0 also goes through the library's
    // inventory.
    if (const auto age = args.value("age"))
        run_inventory(members, parse_quantity(*age, Dimension::Time), setup, out);
    else
        run_direct(members, setup, out);
    return 0;
}

} // namespace rpcalc::cli
