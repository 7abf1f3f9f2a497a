/*
 * Builds the geometry of a dose calculation, a source body with shield bodies and dose points,
 * either from the --source and --wall texts with their layers or from a JSON scene. The command
 * line path fixes the frame itself: the source sits on the z axis, and layers and points follow
 * along +x from its outermost surface. The JSON path takes coordinates as given and tests a
 * value's type before reading it. Both start their bodies from body_of and pass those of volume
 * through set_material, which also completes the words that describe them. Input that the checks
 * refuse ends in a UsageError.
 */
#include "scene_input.h"

#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "cli_error.h"
#include "point_dose.h"
#include "units.h"

namespace rpcalc::cli {
namespace {

using Json = nlohmann::json;

double length_of(std::string_view text) {
    return parse_quantity(text, Dimension::Length);
}

// The material fields of a body from a material text ("water", "steel",
// "Fe:0.98,C:0.02" with a density) and an optional density.
void set_material(rpcalc_body &body, const std::string &material, std::optional<double> density,
                  std::string &words) {
    // Goes through resolve_layers so that a body gets the same material lookup and default density
    // as a shield layer. A colon in the text marks a mixture.
    LayerInput input;
    input.material = material;
    input.is_mixture = material.find(':') != std::string::npos;
    input.density = density;
    // Only a placeholder: a body's size lies in its own fields, and the resolved thickness is not
    // read.
    input.thickness_cm = 1.0;
    const ShieldLayer layer = resolve_layers({input}).front();
    body.material = layer.material.catalog_id;
    body.buildup_medium = -1;
    body.density_g_cm3 = layer.density;
    // Id 0 means a mixture, so its components are copied into the body itself. The count is tested
    // before the loop writes parts by index. A catalog material leaves part_count at the zero
    // body_of gave it.
    if (layer.material.catalog_id == 0) {
        if (layer.material.mix.size() > RPCALC_MAX_MATERIAL_PARTS)
            throw UsageError("a body's mixture has at most 16 parts");
        body.part_count = static_cast<int32_t>(layer.material.mix.size());
        for (size_t k = 0; k < layer.material.mix.size(); ++k)
            body.parts[k] = {layer.material.mix[k].row, 0, layer.material.mix[k].weight};
    }
    // Appends, so the caller must have put the shape and size into words first.
    words += " of " + layer.material.name + " at " + format_number(layer.density, 4) + " g/cm3";
}

std::string cm(double value) {
    return format_quantity(value, Dimension::Length);
}

// ---- the command line ---------------------------------------------------------

struct BodyForm {
    // The form's name before the first colon; keys holds the values as unparsed texts, and text
    // the whole argument for the messages.
    std::string kind;
    std::map<std::string, std::string> keys;
    std::string text;

    bool has(const std::string &key) const { return keys.count(key) > 0; }
    double length(const std::string &key) const {
        auto it = keys.find(key);
        if (it == keys.end())
            throw UsageError("--source " + kind + " needs " + key + "=LENGTH (in '" + text + "')");
        const double v = length_of(it->second);
        // Written as !(v > 0) so that a NaN is refused along with zero and negative lengths.
        if (!(v > 0)) throw UsageError("--source " + key + " must be above 0 (in '" + text + "')");
        return v;
    }
    // 0 stands for an absent key. A key that is given must still be above 0, so inner=0 is refused
    // and does not mean a solid body.
    double optional_length(const std::string &key) const { return has(key) ? length(key) : 0.0; }
};

// Splits the text without judging kind or keys, which scene_from_command_line does.
// "cylinder:radius=5cm,height=20cm" gives the kind "cylinder" and the keys radius "5cm" and height
// "20cm"; "point" has no colon and gives no keys.
BodyForm parse_body_form(std::string_view text) {
    BodyForm form;
    form.text = std::string(text);
    const size_t colon = text.find(':');
    form.kind = std::string(text.substr(0, colon));
    if (colon == std::string_view::npos) return form;
    std::string_view rest = text.substr(colon + 1);
    while (!rest.empty()) {
        // A comma ends an item wherever it stands, so a value cannot contain one. A trailing comma
        // leaves nothing to read and ends the loop, while an empty item between two commas has no
        // '=' and throws.
        const size_t comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        const size_t eq = item.find('=');
        if (eq == std::string_view::npos)
            throw UsageError("--source takes KIND:KEY=VALUE,...; '" + std::string(item) +
                             "' has no '=' (in '" + form.text + "')");
        // The first '=' separates key and value. A key given twice keeps its last value.
        form.keys[std::string(item.substr(0, eq))] = std::string(item.substr(eq + 1));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return form;
}

const char *const SOURCE_FORMS =
    "point, line:length=L, disk:radius=R[,inner=r], rectangle:x=X,y=Y, "
    "sphere:radius=R[,inner=r],material=M, cylinder:radius=R,height=H[,inner=r],material=M, "
    "box:x=X,y=Y,z=Z,material=M (each with [,density=D] in g/cm3)";

rpcalc_body body_of(int32_t shape) {
    // The braces zero the fields, and the callers rely on it: coordinates they leave out are 0,
    // the axis is 0 (x) and the inner radius is 0 unless set.
    rpcalc_body b{};
    b.shape = shape;
    b.buildup_medium = -1;
    return b;
}

} // namespace

SceneInput scene_from_command_line(std::string_view source, const std::string *wall,
                                   const std::vector<LayerInput> &layers,
                                   const std::vector<double> &distances_cm) {
    const BodyForm form = parse_body_form(source);
    SceneInput scene;
    double outer = 0.0; // x of the outermost surface
    double mid = 0.0;   // z of mid-height
    // Declared outside the branches because the wall and the points are built from them
    // afterwards. A form sets those it has; for a point or line outer stays 0, so distances count
    // from the z axis.
    double half_x = 0, half_y = 0, height = 0, radius = 0;
    // A reference into the scene. The assignment from body_of replaces the whole body, so it has
    // to come first in a branch, before any field is set.
    rpcalc_body &s = scene.source;
    if (form.kind == "point") {
        s = body_of(RPCALC_BODY_POINT);
        scene.source_words = "point source";
    } else if (form.kind == "line") {
        s = body_of(RPCALC_BODY_LINE);
        height = form.length("length");
        s.b[2] = height;
        mid = height / 2;
        scene.source_words = "line source of " + cm(height) + " along z";
    } else if (form.kind == "disk") {
        s = body_of(RPCALC_BODY_DISK);
        // The disk lies at z = 0 and mid stays 0, so the dose points are level with it and
        // distances count from its rim.
        s.axis = 2;
        s.radius_cm = radius = form.length("radius");
        s.inner_radius_cm = form.optional_length("inner");
        outer = radius;
        scene.source_words = "disk source of radius " + cm(radius);
    } else if (form.kind == "rectangle") {
        s = body_of(RPCALC_BODY_RECTANGLE);
        s.axis = 2;
        half_x = form.length("x") / 2;
        half_y = form.length("y") / 2;
        // Halved extents centre the rectangle on the z axis: x=40cm,y=20cm reaches from -20 to 20
        // and from -10 to 10, with the surface for distances at x = 20.
        s.a[0] = -half_x, s.a[1] = -half_y, s.b[0] = half_x, s.b[1] = half_y;
        outer = half_x;
        scene.source_words = "rectangle source of " + cm(2 * half_x) + " x " + cm(2 * half_y);
    } else if (form.kind == "sphere") {
        s = body_of(RPCALC_BODY_SPHERE);
        s.radius_cm = radius = form.length("radius");
        s.inner_radius_cm = form.optional_length("inner");
        // Raising the centre by the radius rests the sphere on z = 0, where the cylinder and the
        // box stand too; mid is then the height of the centre.
        s.a[2] = radius;
        outer = radius;
        mid = radius;
        scene.source_words = (s.inner_radius_cm > 0 ? "spherical shell source of radius "
                                                    : "sphere source of radius ") +
                             cm(radius);
    } else if (form.kind == "cylinder") {
        s = body_of(RPCALC_BODY_CYLINDER);
        s.axis = 2;
        s.radius_cm = radius = form.length("radius");
        s.inner_radius_cm = form.optional_length("inner");
        s.length_cm = height = form.length("height");
        outer = radius;
        mid = height / 2;
        scene.source_words = "cylinder source of radius " + cm(radius) + ", height " + cm(height);
    } else if (form.kind == "box") {
        s = body_of(RPCALC_BODY_BOX);
        half_x = form.length("x") / 2;
        half_y = form.length("y") / 2;
        height = form.length("z");
        s.a[0] = -half_x, s.a[1] = -half_y, s.b[0] = half_x, s.b[1] = half_y, s.b[2] = height;
        outer = half_x;
        mid = height / 2;
        scene.source_words =
            "box source of " + cm(2 * half_x) + " x " + cm(2 * half_y) + " x " + cm(height);
    } else {
        throw UsageError("unknown --source '" + form.kind + "'; the forms are " + SOURCE_FORMS);
    }
    // Relies on the order of the library's shape constants: point, line, disk and rectangle come
    // before the sphere, the bodies of volume from it on. Reader::body makes the same test.
    const bool volume = s.shape >= RPCALC_BODY_SPHERE;
    // Without this check a misspelt optional key, such as inner or density, would be passed over
    // silently. It runs after the form is read, so a missing required length is reported first.
    for (const auto &[key, value] : form.keys) {
        static const char *const KNOWN[] = {"length", "radius", "inner",    "x",      "y",
                                            "z",      "height", "material", "density"};
        bool known = false;
        for (const char *k : KNOWN)
            known = known || key == k;
        if (!known)
            throw UsageError("--source has no key '" + key + "'; the forms are " + SOURCE_FORMS);
    }
    if (volume) {
        if (!form.has("material"))
            throw UsageError("--source " + form.kind + " needs material=M (e.g. water)");
        // Left empty when no density is given, which makes set_material take the material's
        // default or throw if it has none.
        std::optional<double> density;
        if (form.has("density")) density = parse_density(form.keys.at("density"));
        set_material(s, form.keys.at("material"), density, scene.source_words);
    } else if (form.has("material")) {
        throw UsageError("a " + form.kind + " source has no volume and so no material");
    }
    if (wall != nullptr) {
        // The wall is written like a shield layer, but its thickness must be known here, so one
        // left to be solved for is refused.
        LayerInput w = parse_layer(*wall);
        if (w.solve || !(w.thickness_cm > 0))
            throw UsageError("--wall takes MATERIAL:THICKNESS, e.g. steel:1.5mm");
        if (!volume)
            throw UsageError("--wall goes around a source body of volume (sphere, cylinder, box)");
        const double t = w.thickness_cm;
        // Takes the body by value: the material goes into the copy that is stored, and the
        // caller's body stays free to serve as a template. Bodies and words are pushed together,
        // so the two lists share their indices.
        auto add = [&](rpcalc_body b, const std::string &what) {
            std::string words = what + " " + cm(t);
            set_material(b, w.material, w.density, words);
            scene.shields.push_back(b);
            scene.shield_words.push_back(words);
        };
        if (s.shape == RPCALC_BODY_SPHERE) {
            // A shell around the same centre as the source, its inner radius equal to the source's
            // outer one, so the two touch without overlap.
            rpcalc_body b = body_of(RPCALC_BODY_SPHERE);
            b.a[2] = radius;
            b.radius_cm = radius + t;
            b.inner_radius_cm = radius;
            add(b, "wall");
        } else if (s.shape == RPCALC_BODY_CYLINDER) {
            rpcalc_body side = body_of(RPCALC_BODY_CYLINDER);
            side.axis = 2;
            side.radius_cm = radius + t;
            side.inner_radius_cm = radius;
            side.length_cm = height;
            add(side, "side wall");
            // Base and lid are full discs of the wall's outer radius that close the ends of the
            // side wall. With radius 10, height 20 and a 0.5 cm wall, the side fills radii 10 to
            // 10.5 over z = 0 to 20, the base z = -0.5 to 0 and the lid z = 20 to 20.5.
            rpcalc_body base = side;
            base.inner_radius_cm = 0;
            base.length_cm = t;
            base.a[2] = -t;
            add(base, "base");
            rpcalc_body lid = base;
            lid.a[2] = height;
            add(lid, "lid");
        } else {
            // A box: two faces normal to x over the full size, two normal to
            // y between them, base and lid inside those.
            const double lo[3] = {-half_x, -half_y, 0.0};
            const double hi[3] = {half_x, half_y, height};
            // For a 20 cm cube with a 1 cm wall, the x faces span y = -11 to 11 and z = -1 to 21,
            // the y faces span x = -10 to 10 and z = -1 to 21, and base and lid cover just 20 x 20
            // cm. The six faces meet without overlapping.
            for (int axis = 0; axis < 3; ++axis)
                for (int side = 0; side < 2; ++side) {
                    rpcalc_body b = body_of(RPCALC_BODY_BOX);
                    for (int k = 0; k < 3; ++k) {
                        // Faces of earlier axes reach over the later ones'
                        // edges, so that the corners are covered once.
                        const bool over = k > axis;
                        b.a[k] = over ? lo[k] - t : lo[k];
                        b.b[k] = over ? hi[k] + t : hi[k];
                    }
                    // Replaces the range the loop gave this axis by the thickness of the face, so
                    // it must follow the loop.
                    b.a[axis] = side ? hi[axis] : lo[axis] - t;
                    b.b[axis] = side ? hi[axis] + t : lo[axis];
                    add(b, "wall face");
                }
        }
        // Must come before the layers and points are placed: both start at the outside of the wall
        // when there is one.
        outer += t;
    }
    // Keeps the order of the input, since the loop below uses one index for both lists: thickness
    // from the resolved layer, material and density from the input, which set_material resolves
    // again.
    const std::vector<ShieldLayer> resolved = resolve_layers(layers);
    double x = outer;
    for (size_t i = 0; i < resolved.size(); ++i) {
        if (layers[i].solve) throw UsageError("dose takes every layer's thickness");
        // The axis stays 0 from body_of, so the slab is normal to x and a[0] and b[0] are its two
        // faces.
        rpcalc_body slab = body_of(RPCALC_BODY_SLAB);
        slab.a[0] = x;
        slab.b[0] = x + resolved[i].thickness_cm;
        std::string words =
            "layer " + cm(resolved[i].thickness_cm) + " normal to x from x = " + cm(x);
        set_material(slab, layers[i].material, layers[i].density, words);
        scene.shields.push_back(slab);
        scene.shield_words.push_back(words);
        // The next slab starts where this one ends, so the layers stack without gaps in the order
        // given.
        x = slab.b[0];
    }
    for (double d : distances_cm) {
        // x - outer is the total thickness of the layers. With layers of 5 and 3 cm, a distance of
        // 7 cm is refused, as the point would lie inside the second one, and 10 cm is accepted.
        if (d < x - outer)
            throw UsageError("the layers (" + cm(x - outer) + ") do not fit within the distance " +
                             cm(d));
        // At mid-height on the x axis side. A cylinder of radius 10 and height 20 with a 0.5 cm
        // wall and a distance of 100 puts the point at (110.5, 0, 10).
        scene.points.push_back({{outer + d, 0.0, mid}});
        scene.profile_cm.push_back(d);
    }
    scene.profile_label = wall != nullptr ? "distance from the wall" : "distance from the surface";
    return scene;
}

// ---- scene files -----------------------------------------------------------------

namespace {

struct Reader {
    // A reference, so the file name must outlive the Reader.
    const std::string &file;

    // Marked noreturn so that the readers below can end in a call to it without returning a value.
    [[noreturn]] void fail(const std::string &where, const std::string &what) const {
        throw UsageError(file + ": " + where + ": " + what);
    }
    double length(const Json &j, const std::string &where) const {
        if (j.is_number()) return j.get<double>();
        if (j.is_string()) return length_of(j.get<std::string>());
        fail(where, "a length is a number (cm) or a text with a unit, e.g. \"1.5mm\"");
    }
    double member_length(const Json &o, const char *key, const std::string &where,
                         bool required = true) const {
        // Tested before o[key], because on a const Json the [] operator requires the key to exist
        // and does not insert it.
        if (!o.contains(key)) {
            if (required) fail(where, std::string("needs \"") + key + "\"");
            return 0.0;
        }
        return length(o[key], where + "." + key);
    }
    void point(const Json &o, const char *key, const std::string &where, double out[3],
               bool required = true) const {
        if (!o.contains(key)) {
            if (required) fail(where, std::string("needs \"") + key + "\": [x, y, z]");
            return;
        }
        const Json &p = o[key];
        if (!p.is_array() || p.size() != 3)
            fail(where + "." + key, "a point is [x, y, z] (cm, or texts with units)");
        for (int k = 0; k < 3; ++k)
            out[k] = length(p[k], where + "." + key);
    }
    int axis(const Json &o, const std::string &where) const {
        if (!o.contains("axis")) fail(where, "needs \"axis\": \"x\", \"y\" or \"z\"");
        // A value that is not a string becomes an empty text and so reaches the same message as an
        // unknown letter.
        const std::string a = o["axis"].is_string() ? o["axis"].get<std::string>() : "";
        if (a == "x") return 0;
        if (a == "y") return 1;
        if (a == "z") return 2;
        fail(where + ".axis", "is \"x\", \"y\" or \"z\"");
    }

    // Reads a body by its shape; source decides which shapes are allowed. Points, lines, disks and
    // rectangles can only be sources, a slab only a shield, and spheres, cylinders and boxes
    // either.
    rpcalc_body body(const Json &o, const std::string &where, bool source,
                     std::string &words) const {
        if (!o.is_object() || !o.contains("shape") || !o["shape"].is_string())
            fail(where, "a body is an object with a \"shape\"");
        const std::string shape = o["shape"].get<std::string>();
        rpcalc_body b = body_of(RPCALC_BODY_POINT);
        words = shape;
        if (shape == "point" && source) {
            point(o, "at", where, b.a);
        } else if (shape == "line" && source) {
            b.shape = RPCALC_BODY_LINE;
            point(o, "from", where, b.a);
            point(o, "to", where, b.b);
        } else if (shape == "disk" && source) {
            b.shape = RPCALC_BODY_DISK;
            b.axis = axis(o, where);
            point(o, "centre", where, b.a);
            b.radius_cm = member_length(o, "radius", where);
            b.inner_radius_cm = member_length(o, "inner", where, false);
        } else if (shape == "rectangle" && source) {
            b.shape = RPCALC_BODY_RECTANGLE;
            b.axis = axis(o, where);
            point(o, "low", where, b.a);
            point(o, "high", where, b.b);
        } else if (shape == "sphere") {
            b.shape = RPCALC_BODY_SPHERE;
            point(o, "centre", where, b.a);
            b.radius_cm = member_length(o, "radius", where);
            b.inner_radius_cm = member_length(o, "inner", where, false);
        } else if (shape == "cylinder") {
            b.shape = RPCALC_BODY_CYLINDER;
            b.axis = axis(o, where);
            point(o, "base", where, b.a);
            b.radius_cm = member_length(o, "radius", where);
            b.inner_radius_cm = member_length(o, "inner", where, false);
            // The word "infinite" is caught before member_length, which would try to read it as a
            // length with a unit.
            if (o.contains("length") && o["length"] == "infinite")
                b.length_cm = HUGE_VAL;
            else
                b.length_cm = member_length(o, "length", where);
        } else if (shape == "box") {
            b.shape = RPCALC_BODY_BOX;
            point(o, "low", where, b.a);
            point(o, "high", where, b.b);
        } else if (shape == "slab" && !source) {
            b.shape = RPCALC_BODY_SLAB;
            b.axis = axis(o, where);
            // Only the coordinates along the slab's axis are set, so the axis has to be read
            // first.
            b.a[b.axis] = member_length(o, "from", where);
            b.b[b.axis] = member_length(o, "to", where);
        } else {
            fail(where + ".shape", "'" + shape + "' is no " + (source ? "source" : "shield") +
                                       " body; " +
                                       (source ? "point, line, disk, rectangle, sphere, cylinder, "
                                                 "box"
                                               : "slab, box, sphere, cylinder"));
        }
        // Here the slab counts as a body of volume too, so every shield needs a material.
        if (b.shape >= RPCALC_BODY_SPHERE) {
            if (!o.contains("material") || !o["material"].is_string())
                fail(where, "a body of volume needs \"material\"");
            std::optional<double> density;
            if (o.contains("density")) {
                if (o["density"].is_number())
                    density = o["density"].get<double>();
                else if (o["density"].is_string())
                    density = parse_density(o["density"].get<std::string>());
                else
                    fail(where + ".density", "is a number (g/cm3) or a text with a unit");
            }
            set_material(b, o["material"].get<std::string>(), density, words);
        }
        return b;
    }
};

} // namespace

SceneInput scene_from_json(const std::string &text, const std::string &file_name) {
    Json root;
    try {
        // Only the parse is covered by the try. A get on a value of the wrong type would throw the
        // JSON library's own exception, hence the is_... tests before the reads below.
        root = Json::parse(text);
    } catch (const Json::exception &e) {
        throw UsageError(file_name + ": not JSON: " + e.what());
    }
    const Reader r{file_name};
    if (!root.is_object()) r.fail("the file", "is a JSON object with \"source\" and \"points\"");
    // The members are looked up by name later, so a misspelt "shields" would otherwise drop the
    // shielding without a message.
    for (const auto &item : root.items()) {
        static const char *const KNOWN[] = {"source", "shields", "points", "line", "grid", "air"};
        bool known = false;
        for (const char *k : KNOWN)
            known = known || item.key() == k;
        if (!known)
            r.fail(item.key(),
                   "is no member of a scene (source, shields, points, line, grid, air)");
    }
    SceneInput scene;
    if (!root.contains("source")) r.fail("the file", "needs \"source\"");
    scene.source = r.body(root["source"], "source", true, scene.source_words);
    if (root.contains("shields")) {
        if (!root["shields"].is_array()) r.fail("shields", "is a list of bodies");
        for (size_t i = 0; i < root["shields"].size(); ++i) {
            std::string words;
            scene.shields.push_back(
                r.body(root["shields"][i], "shields[" + std::to_string(i) + "]", false, words));
            scene.shield_words.push_back(words);
        }
    }
    // Each contains counts as 0 or 1, so the sum is 1 just when one of the three ways of giving
    // points is used.
    const int sets = root.contains("points") + root.contains("line") + root.contains("grid");
    if (sets != 1) r.fail("the file", "needs one of \"points\", \"line\" and \"grid\"");
    if (root.contains("points")) {
        if (!root["points"].is_array() || root["points"].empty())
            r.fail("points", "is a list of [x, y, z]");
        for (size_t i = 0; i < root["points"].size(); ++i) {
            // Reader::point looks its value up by key, so the bare triple is wrapped in an object
            // with a single member.
            Json holder = {{"p", root["points"][i]}};
            rpcalc_dose_point p{};
            r.point(holder, "p", "points[" + std::to_string(i) + "]", p.position_cm);
            scene.points.push_back(p);
        }
    } else if (root.contains("line")) {
        const Json &l = root["line"];
        double a[3], b[3];
        r.point(l, "from", "line", a);
        r.point(l, "to", "line", b);
        // A missing or non-integer count becomes 0 and fails the range test. At least 2 are needed
        // because the step divides by n - 1.
        const int n =
            l.contains("count") && l["count"].is_number_integer() ? l["count"].get<int>() : 0;
        if (n < 2 || n > 10000) r.fail("line.count", "is a whole number 2 .. 10000");
        const double span =
            std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                      (b[2] - a[2]) * (b[2] - a[2]));
        for (int i = 0; i < n; ++i) {
            // Runs from 0 to 1 with both ends included. From (0, 0, 0) to (30, 40, 0) with a count
            // of 6 the span is 50, so the second point has f = 0.2, lies at (6, 8, 0) and is
            // labelled 10 cm.
            const double f = static_cast<double>(i) / (n - 1);
            scene.points.push_back(
                {{a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]), a[2] + f * (b[2] - a[2])}});
            scene.profile_cm.push_back(f * span);
        }
        scene.profile_label = "position along the line";
    } else {
        const Json &g = root["grid"];
        double origin[3], u[3], v[3];
        r.point(g, "origin", "grid", origin);
        r.point(g, "u", "grid", u);
        r.point(g, "v", "grid", v);
        if (!g.contains("counts") || !g["counts"].is_array() || g["counts"].size() != 2 ||
            !g["counts"][0].is_number_integer() || !g["counts"][1].is_number_integer())
            r.fail("grid.counts", "is [columns, rows]");
        const int nu = g["counts"][0].get<int>(), nv = g["counts"][1].get<int>();
        // Both counts must be at least 2, since the fractions below divide by count - 1.
        if (nu < 2 || nv < 2 || nu * static_cast<long>(nv) > 100000)
            r.fail("grid.counts", "holds at least 2 x 2 and at most 100000 points");
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                const double fu = static_cast<double>(i) / (nu - 1);
                const double fv = static_cast<double>(j) / (nv - 1);
                rpcalc_dose_point p{};
                // u and v are the full edges of the grid, not steps: with 3 columns and u = (20,
                // 0, 0) the columns lie 0, 10 and 20 cm from the origin.
                for (int k = 0; k < 3; ++k)
                    p.position_cm[k] = origin[k] + fu * u[k] + fv * v[k];
                scene.points.push_back(p);
            }
        // The points are stored row by row with u running fastest, so column i of row j is at
        // index j * nu + i, and the number of columns is enough to recover the rows.
        scene.grid_columns = nu;
    }
    if (root.contains("air")) {
        if (!root["air"].is_boolean()) r.fail("air", "is true or false");
        scene.air = root["air"].get<bool>();
    }
    return scene;
}

} // namespace rpcalc::cli
