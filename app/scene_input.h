// Scenes of volume sources as the command line and scene files give them.
//
// Command line (the conventions of `rpcalc dose --source`): the source body's
// axis along z with its base centred at the origin; --wall a container wall
// around it (side, base and lid); --layer slabs normal to x, one after the
// other from the outermost surface towards the dose points; --distance
// measured along +x at mid-height from the outermost surface (the wall's
// when there is one).
//
// Scene file (JSON, read with nlohmann-json): any source body, shields and
// dose points in cm; lengths as numbers (cm) or texts with a unit ("1.5mm").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "layer_input.h"
#include "rpcalc_api.h"

namespace rpcalc::cli {

struct SceneInput {
    rpcalc_body source{};
    std::string source_words;
    std::vector<rpcalc_body> shields;
    std::vector<std::string> shield_words;
    std::vector<rpcalc_dose_point> points;
    // The points' coordinate along a profile (cm): the distances from the
    // outermost surface of the command line, or the position along a line of
    // points in a scene file; empty for other sets of points.
    std::vector<double> profile_cm;
    std::string profile_label; // "distance from the wall", "position along the line"
    int grid_columns = 0;      // a grid of points: its columns (0: no grid)
    std::string grid_axes;     // "x and z (cm)"
    bool air = false;          // a scene file's "air": true
};

// --source BODY with --wall MATERIAL:THICKNESS, the --layer slabs and the
// distances (cm). Throws UsageError naming the form.
SceneInput scene_from_command_line(std::string_view source, const std::string *wall,
                                   const std::vector<LayerInput> &layers,
                                   const std::vector<double> &distances_cm);

// A scene file's text. Throws UsageError naming the member at fault.
SceneInput scene_from_json(const std::string &text, const std::string &file_name);

} // namespace rpcalc::cli
