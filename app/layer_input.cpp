/*
 * Turns command-line text for shield layers and distance lists into values, cutting it at
 * separators and leaving the numbers to the parsers of units.h. parse_layer works out from the
 * right whether the last field is a density or the thickness, then rejoins the remaining fields as
 * the material. The try_ helpers turn a UsageError into an empty optional, so that a field can be
 * tested without ending the parse.
 */
#include "layer_input.h"

#include <cctype>

#include "cli_error.h"
#include "units.h"

namespace rpcalc::cli {
namespace {

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The last part is added even when empty: "lead:" gives two parts and "" gives one, so the
    // result is never empty.
    parts.push_back(current);
    return parts;
}

bool is_solve_mark(const std::string &text) {
    return text == "?";
}

std::optional<double> try_length(const std::string &text) {
    try {
        return parse_quantity(text, Dimension::Length);
    } catch (const UsageError &) {
        return std::nullopt;
    }
}

std::optional<double> try_density(const std::string &text) {
    try {
        return parse_density(text);
    } catch (const UsageError &) {
        return std::nullopt;
    }
}

const char *const LAYER_FORM = "write a layer as MATERIAL:THICKNESS[:DENSITY], e.g. lead:5cm, "
                               "concrete:30cm:2.35, Fe:0.98,C:0.02:2cm:7.8, or lead:? for the "
                               "layer whose thickness --target finds";

} // namespace

LayerInput parse_layer(std::string_view text) {
    std::vector<std::string> fields = split(text, ':');
    if (fields.size() < 2)
        throw UsageError("cannot read layer '" + std::string(text) + "': " + LAYER_FORM);
    LayerInput layer;
    // Both the number of leading fields that form the material and the index of the thickness
    // right after them; a density at the end lowers it by one.
    size_t material_fields = fields.size() - 1;
    const std::string &last = fields.back();
    const std::string &before = fields[fields.size() - 2];
    bool before_is_thickness = fields.size() >= 3 && (is_solve_mark(before) || try_length(before));
    // The last field is a density only if it does not itself read as a length: in
    // "Fe:0.98,C:0.02:2cm" the 2cm stays the thickness, whatever 0.02 reads as.
    if (before_is_thickness && !is_solve_mark(last) && !try_length(last)) {
        // THICKNESS:DENSITY at the end.
        std::optional<double> density = try_density(last);
        if (!density)
            throw UsageError("cannot read the density '" + last + "' of layer '" +
                             std::string(text) + "'; e.g. 11.35 or 11.35g/cm3 (or leave it out " +
                             "for the material's own density)");
        layer.density = density;
        material_fields = fields.size() - 2;
    }
    const std::string &thickness = fields[material_fields];
    if (is_solve_mark(thickness)) {
        layer.solve = true;
    } else {
        std::optional<double> length = try_length(thickness);
        if (!length) {
            // A negative length is refused where it is read: say so.
            try {
                // try_length dropped the reason, so the parse is repeated for its exception; a
                // plain UsageError falls through to the general message below.
                parse_quantity(thickness, Dimension::Length);
            } catch (const OutOfRangeError &error) {
                throw UsageError("the thickness of layer '" + std::string(text) +
                                 "' must not be negative or out of range: " + error.what());
            } catch (const UsageError &) {
            }
            throw UsageError("cannot read the thickness '" + thickness + "' of layer '" +
                             std::string(text) + "': " + LAYER_FORM);
        }
        layer.thickness_cm = *length;
    }
    // Puts back the colons that split removed: "Fe", "0.98,C" and "0.02" become "Fe:0.98,C:0.02"
    // again.
    for (size_t i = 0; i < material_fields; ++i)
        layer.material += (i ? ":" : "") + fields[i];
    if (layer.material.empty())
        throw UsageError("layer '" + std::string(text) + "' names no material: " + LAYER_FORM);
    layer.is_mixture = layer.material.find(':') != std::string::npos ||
                       layer.material.find(',') != std::string::npos;
    // "Concrete, Ordinary" is a name with a comma, not a mixture.
    if (layer.is_mixture && layer.material.find(':') == std::string::npos) layer.is_mixture = false;
    return layer;
}

std::vector<double> parse_distances(std::string_view text) {
    std::vector<double> distances;
    for (const std::string &part : split(text, ',')) {
        double distance = parse_quantity(part, Dimension::Length);
        // Negated so that NaN, which fails every comparison, is refused along with 0.
        if (!(distance > 0))
            throw UsageError("a distance must be greater than 0, not '" + part + "'");
        distances.push_back(distance);
    }
    return distances;
}

} // namespace rpcalc::cli
