/*
 * Turns the dose options of the command line into a DoseOptions and puts the settings back into
 * words for the output. read_dose_options parses the values and throws a UsageError for
 * combinations that contradict each other. The functions after it describe the quantity, layers,
 * geometry and sources from the filled setup and the computed result, and format the rates. A null
 * unit pointer means the user chose no unit, and column_unit then fits one.
 */
#include "dose_options.h"

#include "cli_error.h"

namespace rpcalc::cli {

// The flag tells whether the option takes a value: read_dose_options gets those marked true
// through value() and tests the others with has().
std::vector<OptionDefinition> dose_option_definitions() {
    return {{"quantity", true},     {"unit", true},           {"cutoff", true},
            {"narrow-beam", false}, {"buildup-medium", true}, {"buildup-rule", true},
            {"air", false},         {"buildup", true}};
}

DoseOptions read_dose_options(const Arguments &args) {
    DoseOptions options;
    // The quantity has to be read before the unit, because the unit is parsed against it.
    if (auto text = args.value("quantity")) options.setup.quantity = parse_dose_quantity(*text);
    // Only the address of the returned Unit is kept, so that Unit must outlive the options.
    if (auto text = args.value("unit"))
        options.unit = &parse_rate_unit(*text, options.setup.quantity);
    if (auto text = args.value("cutoff")) {
        options.setup.cutoff_ev = parse_quantity(*text, Dimension::Energy);
        // The negated comparison rejects NaN as well as negative values; 0 is accepted.
        if (!(options.setup.cutoff_ev >= 0))
            throw UsageError("--cutoff must not be negative, e.g. --cutoff 20keV or 0keV");
    }
    // Set before the buildup options are read, since their checks depend on it.
    options.setup.narrow_beam = args.has("narrow-beam");
    options.setup.air = args.has("air");
    if (auto text = args.value("buildup-medium")) {
        if (options.setup.narrow_beam)
            throw UsageError("--narrow-beam applies no buildup, so --buildup-medium has no "
                             "meaning with it");
        options.setup.buildup_medium = *text;
    }
    if (auto text = args.value("buildup-rule")) {
        if (options.setup.narrow_beam)
            throw UsageError("--narrow-beam applies no buildup, so --buildup-rule has no "
                             "meaning with it");
        if (!options.setup.buildup_medium.empty())
            throw UsageError("--buildup-medium takes one medium's buildup, so --buildup-rule "
                             "has no meaning with it");
        options.setup.buildup_rule = parse_buildup_rule(*text);
    }
    // The conflicts are checked before the file is read, so a contradictory command line is
    // reported even when the path is unreadable.
    if (auto path = args.value("buildup")) {
        if (options.setup.narrow_beam)
            throw UsageError("--narrow-beam applies no buildup, so --buildup FILE has no meaning "
                             "with it");
        if (args.has("buildup-medium"))
            throw UsageError("--buildup FILE gives the buildup factors; --buildup-medium chooses "
                             "the built-in ones instead: give one of them");
        if (args.has("buildup-rule"))
            throw UsageError("--buildup FILE gives the buildup factors; --buildup-rule combines "
                             "the built-in ones: give one of them");
        options.setup.table = caller_table(read_buildup_csv(*path), *path);
    }
    return options;
}

std::string quantity_words(const DoseSetup &setup) {
    const DoseQuantityInfo &q = dose_quantity_info(setup.quantity);
    std::string words = std::string(q.label) + " rate, lines above " +
                        format_quantity(setup.cutoff_ev, Dimension::Energy) + " (cut-off";
    // This is an exact comparison: a default typed in by hand is also called the default, provided
    // it parses to the identical number.
    if (setup.cutoff_ev == default_cutoff_ev()) words += ", the default";
    return words + ")";
}

std::string layer_words(const ShieldLayer &layer) {
    return format_quantity(layer.thickness_cm, Dimension::Length) + " " + layer.material.name +
           " at " + format_number(layer.density, 5) + " g/cm3";
}

std::string geometry_words(const std::vector<ShieldLayer> &layers, const DoseSetup &setup,
                           const DoseRateResult &result) {
    std::string words;
    if (layers.empty()) {
        words = "no shield";
    } else {
        for (size_t i = 0; i < layers.size(); ++i)
            words += (i ? " + " : "") + layer_words(layers[i]);
        words += " (source side first); ";
        if (setup.narrow_beam) {
            words += "narrow beam: exp(-mu x) with the total attenuation coefficient, no buildup "
                     "(not conservative behind thick shields)";
        } else {
            // A caller's table comes first; result.medium is named only when the built-in factors
            // were used.
            if (setup.table)
                words += "broad beam: the buildup factors of " + setup.table->source +
                         " over the summed mean free paths of all layers (without coherent "
                         "scattering), applied to the quantity";
            else
                words += "broad beam: " + result.medium +
                         ", over the summed mean free paths of all layers, applied to the quantity";
        }
    }
    // Air's own buildup factors are named only for a broad beam without layers; behind layers, the
    // air's mean free paths join theirs.
    if (!setup.air)
        words += "; no air (vacuum)";
    else if (layers.empty() && !setup.narrow_beam)
        words += "; attenuation in air over the distance, with the buildup factors of air";
    else
        words += "; attenuation in air over the distance (its mean free paths added to the "
                 "layers')";
    for (const std::string &rule : rule_words(result.notes))
        words += "; " + rule;
    return words;
}

std::string source_words(const std::vector<SourceNuclides> &sources, const std::string &per) {
    std::string words;
    for (size_t i = 0; i < sources.size(); ++i) {
        const SourceNuclides &s = sources[i];
        words += (i ? " + " : "") + s.label + " " +
                 format_quantity(s.activity_bq, Dimension::Activity) + per;
        if (s.members.size() > 1) {
            words += " (";
            // Starts at 1 because the first member is taken to be the source itself, already given
            // by its label and activity. A source with a single member therefore gets no
            // parentheses.
            for (size_t m = 1; m < s.members.size(); ++m)
                words += (m > 1 ? ", " : "") + nuclide_name(s.members[m].key) + " " +
                         format_quantity(s.members[m].activity_bq, Dimension::Activity) + per;
            words += ")";
        }
    }
    return words;
}

// The user's unit wins whatever the size of the rates; otherwise the largest rate picks one unit
// for the whole column.
const Unit &column_unit(double largest, const DoseOptions &options) {
    if (options.unit) return *options.unit;
    return fitting_unit(largest, dose_quantity_info(options.setup.quantity).rate);
}

std::string rate_text(double rate, const DoseOptions &options, int significant) {
    return format_dose_rate(rate, options.setup.quantity, options.unit, significant);
}

} // namespace rpcalc::cli
