// Shield layers as the command line gives them: "--layer lead:5cm",
// "--layer concrete:30cm:2.35", "--layer Fe:0.98,C:0.02:2cm:7.8g/cm3",
// "--layer lead:?" (the layer whose thickness --target solves). The material
// is resolved against the library by the command; this only splits the text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rpcalc::cli {

struct LayerInput {
    std::string material;          // a material name or row, or a mixture "Fe:0.98,C:0.02"
    bool is_mixture = false;       // the material text is a list of MATERIAL:FRACTION
    std::optional<double> density; // g/cm3; empty: the material's default density
    double thickness_cm = 0;       // 0 for the layer to be solved
    bool solve = false;            // thickness given as '?'
};

// Reads MATERIAL:THICKNESS[:DENSITY] from the right, so that a mixture's own
// colons stay with the material. Throws UsageError naming the form.
LayerInput parse_layer(std::string_view text);

// "1m,3m,50cm": distances in cm, each greater than 0, in the order given.
std::vector<double> parse_distances(std::string_view text);

} // namespace rpcalc::cli
