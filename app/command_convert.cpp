// rpcalc convert QUANTITY [UNIT]: a value in another unit of its dimension,
// or between mass and activity of a nuclide.
#include "arguments.h"
#include "cli_error.h"
#include "commands.h"
#include "library_errors.h"
#include "nuclide_lookup.h"
#include "rpcalc.h"
#include "units.h"

namespace rpcalc::cli {

const char *const CONVERT_HELP = R"HELP(usage: rpcalc convert QUANTITY [UNIT] [--nuclide NUCLIDE]

Prints a quantity in another unit of the same kind, or in a fitting unit
when no unit is given. With --nuclide, a mass becomes that nuclide's
activity and an activity its mass.

  units: time s, min, h, d, mo (a twelfth of a year), y (365.25 d);
         energy eV, keV, MeV; mass g, mg, ug (or µg), kg; activity Bq, kBq,
         MBq, GBq, TBq, Ci, mCi, uCi (or µCi); dose rate Sv/h, mSv/h,
         uSv/h (or µSv/h), rem/h, mrem/h; kerma rate Gy/h, mGy/h, uGy/h,
         rad/h, mrad/h; exposure rate R/h, mR/h, uR/h; dose Sv, mSv, uSv;
         length mm, cm, m (a rate of one kind is not converted to another:
         that needs a dose quantity and a spectrum, see 'rpcalc dose')

examples:
  rpcalc convert 10mCi MBq
  rpcalc convert 1g Ci --nuclide Co-60
  rpcalc convert 2.5mrem/h uSv/h
)HELP";

namespace {

// The order in which dimensions are tried. Both unit_named and run_convert stop at the first
// match, so an earlier entry would win if two dimensions shared a unit name.
const Dimension ALL[] = {Dimension::Time,     Dimension::Energy,    Dimension::Mass,
                         Dimension::Activity, Dimension::DoseRate,  Dimension::Dose,
                         Dimension::Length,   Dimension::KermaRate, Dimension::ExposureRate};

// The dimension whose unit list holds the text's unit, if any.
const Unit *unit_named(const std::string &name, Dimension &dimension) {
    for (Dimension d : ALL)
        for (const Unit &unit : units_of(d))
            if (unit.name == name) {
                // Written on a match alone, so the caller's default survives an unknown name. The
                // caller keeps the returned pointer, so units_of must supply a list that outlives
                // this call.
                dimension = d;
                return &unit;
            }
    return nullptr;
}

} // namespace

// Reads the quantity in its own dimension, lets --nuclide swap mass and activity, and after that
// compares the result's dimension with the target unit's. The order matters: "1g Ci" is refused on
// its own, but with a nuclide from has become Activity by the time it is compared with to.
int run_convert(const Words &words, std::ostream &out) {
    Arguments args(words, {{"nuclide", true}}, "convert");
    if (args.positional().empty() || args.positional().size() > 2)
        throw UsageError("convert takes a quantity and optionally a unit, e.g. 'rpcalc convert "
                         "10mCi MBq'");
    const std::string &text = args.positional()[0];
    // Find the quantity's dimension by trying each in turn.
    Dimension from = Dimension::Time;
    double value = 0;
    bool parsed = false;
    for (Dimension d : ALL) {
        try {
            // When this throws a UsageError, the lines after it are skipped and the empty handler
            // lets the loop try the next dimension.
            value = parse_quantity(text, d);
            from = d;
            parsed = true;
            break;
        } catch (const OutOfRangeError &) {
            throw; // the unit was recognised: say what is wrong with the number
        } catch (const UsageError &) {
        }
    }
    if (!parsed) {
        throw UsageError("cannot read quantity '" + text +
                         "': expected a number and a unit such as 30y, 662keV, 1g, 1GBq, "
                         "25uSv/h");
    }
    Dimension to = from;
    const Unit *target = nullptr;
    if (args.positional().size() == 2) {
        target = unit_named(args.positional()[1], to);
        if (target == nullptr)
            throw UsageError("unknown unit '" + args.positional()[1] +
                             "'; e.g. s, min, h, d, y, keV, MeV, g, mg, Bq, GBq, Ci, mCi, uSv/h");
    }
    if (auto nuclide = args.value("nuclide")) {
        NuclideKey key = require_nuclide(*nuclide);
        if (from == Dimension::Mass) {
            // check_result keeps a result code of the library from being printed as if it were an
            // activity.
            value = check_result("GETBEQ", GETBEQ(key.Z, key.A, key.state, value));
            from = Dimension::Activity;
        } else if (from == Dimension::Activity) {
            value = check_result("GETMASS", GETMASS(key.Z, key.A, key.state, value));
            from = Dimension::Mass;
        } else {
            throw UsageError("--nuclide converts a mass or an activity, not a " +
                             std::string(dimension_name(from)));
        }
        // Without a target unit the result's new dimension is the wanted one, so a mass with
        // --nuclide is printed as an activity in a fitting unit.
        if (target == nullptr) to = from;
    }
    // The two can differ only if a unit was given, so positional()[1] exists for the message.
    if (to != from)
        throw UsageError("cannot convert " + std::string(dimension_name(from)) + " '" + text +
                         "' to " + std::string(dimension_name(to)) + " unit '" +
                         args.positional()[1] + "'");
    // A unit's factor is its size in the base unit that value is held in: 10mCi is 3.7e8 Bq, and
    // in MBq, with factor 1e6, that prints as 370.
    if (target == nullptr)
        out << format_quantity(value, from, 6) << "\n";
    else
        out << format_number(value / target->factor, 6) << " " << target->name << "\n";
    return 0;
}

} // namespace rpcalc::cli
