/*
 * Computes photon dose rates of nuclide sources behind layered shields by translating the tool's
 * structures into calls of the library's C interface. source_with_progeny turns a parent into
 * members with activities, and resolve_layers turns typed layers into materials with densities.
 * The members are then flattened into one list of lines in photons per second, which goes to the
 * library together with the layers and options. Statuses become exceptions: a UsageError where the
 * user can change the input, otherwise a LibraryError. Lists of unknown length are fetched with
 * two calls, the first for the count alone.
 */
#include "point_dose.h"

#include <algorithm>
#include <optional>

#include "attenuation.h"
#include "cli_error.h"
#include "library_errors.h"
#include "rpcalc_api.h"
#include "units.h"

namespace rpcalc::cli {
namespace {

// A status of the stateless interface as a LibraryError naming the function.
void check_status(const std::string &function, rpcalc_status status) {
    if (status == RPCALC_OK) return;
    throw LibraryError(function + ": " + rpcalc_strerror(status) + " (code " +
                           std::to_string(static_cast<int>(status)) + ")",
                       static_cast<int>(status));
}

// The nuclide's gamma and x-ray lines strictly above floor_ev, ascending.
std::vector<PhotonLine> api_lines(const NuclideKey &key, double floor_ev) {
    rpcalc_nuclide k{key.Z, key.A, key.state};
    size_t count = 0;
    // With no buffer the call only reports the count. A capacity error is the expected answer when
    // there are lines, and RPCALC_OK the one when there are none, so only other statuses are
    // failures.
    rpcalc_status status = rpcalc_nuclide_lines(k, RPCALC_LINES_ALL, floor_ev, nullptr, 0, &count);
    if (status != RPCALC_ERROR_CAPACITY) check_status("rpcalc_nuclide_lines", status);
    std::vector<rpcalc_nuclide_line> listed(count);
    if (count > 0)
        check_status("rpcalc_nuclide_lines",
                     rpcalc_nuclide_lines(k, RPCALC_LINES_ALL, floor_ev, listed.data(),
                                          listed.size(), &count));
    std::vector<PhotonLine> lines;
    for (size_t i = 0; i < count; ++i)
        lines.push_back(
            {listed[i].energy_ev, listed[i].per_decay,
             listed[i].line_flag == RPCALC_LINES_GAMMA ? LineKind::Gamma : LineKind::Xray});
    return lines;
}

// The members of a pure source of the parent after age_s, each with its
// activity per Bq of the parent then (the parent first, ratio 1).
std::vector<Source> aged_members(const NuclideKey &parent, double age_s) {
    // The activity_bq of these entries holds a ratio to the parent, not becquerels;
    // source_with_progeny multiplies it by the real activity.
    std::vector<Source> members{{parent, 1.0}};
    if (age_s == 0) return members;
    rpcalc_amount initial{{parent.Z, parent.A, parent.state}, RPCALC_UNIT_BECQUERELS, 1.0};
    // The library allocates nothing for this call's scratch data: the caller asks for the size and
    // passes the bytes, and both calls below can use the same buffer.
    std::vector<unsigned char> workspace(rpcalc_workspace_size());
    size_t count = 0;
    rpcalc_status status = rpcalc_decay(&initial, 1, &age_s, 1, 0.0, workspace.data(),
                                        workspace.size(), nullptr, 0, &count, nullptr, 0);
    if (status != RPCALC_ERROR_CAPACITY) check_status("rpcalc_decay", status);
    std::vector<rpcalc_member> listed(count);
    // One age is asked for, so there is one cell per member and cells[m] belongs to listed[m].
    std::vector<rpcalc_quantities> cells(count);
    check_status("rpcalc_decay",
                 rpcalc_decay(&initial, 1, &age_s, 1, 0.0, workspace.data(), workspace.size(),
                              listed.data(), listed.size(), &count, cells.data(), cells.size()));
    // The initial nuclide comes first.
    double parent_now = cells[0].becquerels;
    // The ratios below divide by this activity, so a parent decayed to zero must stop here. The
    // negated comparison also catches a NaN.
    if (!(parent_now > 0))
        throw UsageError(nuclide_name(parent) + " has no activity left after " +
                         format_quantity(age_s, Dimension::Time));
    for (size_t m = 1; m < count; ++m) {
        // Entries that are not nuclides, and members without activity such as stable end products,
        // emit nothing that counts and are left out.
        if (listed[m].kind != RPCALC_MEMBER_NUCLIDE || !(cells[m].becquerels > 0)) continue;
        const rpcalc_nuclide &k = listed[m].nuclide;
        // If 1 Bq of the parent has fallen to 0.5 Bq and a member stands at 0.4 Bq, its ratio is
        // 0.8; a source given as 100 Bq of the parent now then holds 80 Bq of that member.
        members.push_back({{k.z, k.a, k.state}, cells[m].becquerels / parent_now});
    }
    return members;
}

// ---- library calls -------------------------------------------------------------

rpcalc_nuclide api_key(const NuclideKey &key) {
    return {key.Z, key.A, key.state};
}

// The parent first (ratio 1), then its progeny with their activity per Bq of it.
std::vector<Source> library_progeny(const NuclideKey &parent, double limit_s) {
    // The array has the library's own maximum size, so one call is enough here and no count is
    // asked for first. As in aged_members, the activities returned are ratios.
    rpcalc_source_member members[RPCALC_MAX_SOURCE_MEMBERS];
    size_t count = 0;
    check_status(
        "rpcalc_progeny of " + nuclide_name(parent),
        rpcalc_progeny(api_key(parent), limit_s, members, RPCALC_MAX_SOURCE_MEMBERS, &count));
    std::vector<Source> listed;
    for (size_t i = 0; i < count; ++i) {
        const rpcalc_nuclide &k = members[i].nuclide;
        listed.push_back({{k.z, k.a, k.state}, members[i].activity_ratio});
    }
    return listed;
}

// An unknown name gives nullopt so that the caller can try something else or word its own message;
// any other failure throws.
std::optional<rpcalc_material> library_material(const std::string &text) {
    rpcalc_material material{};
    rpcalc_status status = rpcalc_material_find(text.c_str(), &material);
    if (status == RPCALC_ERROR_UNKNOWN_MATERIAL) return std::nullopt;
    check_status("rpcalc_material_find", status);
    return material;
}

std::optional<rpcalc_material> library_material(int id) {
    rpcalc_material material{};
    rpcalc_status status = rpcalc_material_get(id, &material);
    if (status == RPCALC_ERROR_UNKNOWN_MATERIAL) return std::nullopt;
    check_status("rpcalc_material_get", status);
    return material;
}

// The named mixtures of the catalog (ids above the table's rows): the steels.
std::string named_mixtures() {
    size_t count = 0;
    rpcalc_status status = rpcalc_material_ids(nullptr, 0, &count);
    if (status != RPCALC_ERROR_CAPACITY) check_status("rpcalc_material_ids", status);
    std::vector<int32_t> ids(count);
    check_status("rpcalc_material_ids", rpcalc_material_ids(ids.data(), ids.size(), &count));
    std::string keys;
    // Table rows end at 154, so a larger id marks a mixture that exists only in the catalog.
    for (size_t i = 0; i < count; ++i)
        if (ids[i] > MATERIAL_ROW_MAX)
            if (std::optional<rpcalc_material> m = library_material(ids[i]))
                keys += (keys.empty() ? "" : ", ") + std::string(m->key);
    return keys;
}

std::vector<std::string> library_media() {
    std::vector<std::string> media;
    for (int32_t i = 0; i < rpcalc_buildup_medium_count(); ++i)
        if (const char *name = rpcalc_buildup_medium_name(i)) media.push_back(name);
    return media;
}

// Translates the layers in the order given. A catalog material is passed by its id alone, while a
// mixture has catalog_id 0 and is passed as its parts with their mass fractions.
std::vector<rpcalc_layer> library_layers(const std::vector<ShieldLayer> &layers) {
    if (layers.size() > RPCALC_MAX_LAYERS)
        throw UsageError("a shield has at most " + std::to_string(RPCALC_MAX_LAYERS) +
                         " layers, not " + std::to_string(layers.size()));
    std::vector<rpcalc_layer> out;
    for (const ShieldLayer &layer : layers) {
        rpcalc_layer l{};
        l.material = layer.material.catalog_id;
        // The same -1 stands in library_options for no chosen medium.
        l.buildup_medium = -1;
        l.density_g_cm3 = layer.density;
        l.thickness_cm = layer.thickness_cm;
        if (layer.material.catalog_id == 0) {
            // Checked before the loop below, which would otherwise write past the end of the
            // layer's fixed array of parts.
            if (layer.material.mix.size() > RPCALC_MAX_MATERIAL_PARTS)
                throw UsageError("a layer's mixture has at most " +
                                 std::to_string(RPCALC_MAX_MATERIAL_PARTS) + " parts");
            l.part_count = static_cast<int32_t>(layer.material.mix.size());
            for (size_t k = 0; k < layer.material.mix.size(); ++k)
                l.parts[k] = {layer.material.mix[k].row, 0, layer.material.mix[k].weight};
        }
        out.push_back(l);
    }
    return out;
}

// Maps a medium's name to the library's index. An unknown name is the user's mistake, so it throws
// a UsageError listing the known media, while other failures become LibraryErrors.
int32_t library_medium(const std::string &name) {
    int32_t medium = -1;
    rpcalc_status status = rpcalc_buildup_medium_find(name.c_str(), &medium);
    if (status == RPCALC_ERROR_UNKNOWN_MEDIUM) {
        std::string known;
        for (const std::string &m : library_media())
            known += (known.empty() ? "" : ", ") + m;
        throw UsageError("unknown buildup medium '" + name + "'; the media are " + known);
    }
    check_status("rpcalc_buildup_medium_find", status);
    return medium;
}

// The options of a setup; *table receives the view of a caller's table, which
// the options point to (it must live as long as they are used).
rpcalc_dose_options library_options(const DoseSetup &setup, rpcalc_buildup_table *table) {
    rpcalc_dose_options options;
    rpcalc_dose_options_default(&options);
    // Indexed by the integer value of setup.quantity, so the entries must stand in the order of
    // that enumeration. A quantity added or moved there needs the same change here, or another
    // quantity is computed without any error.
    static const int32_t QUANTITIES[] = {RPCALC_AIR_KERMA,         RPCALC_AMBIENT_DOSE_EQUIVALENT,
                                         RPCALC_EFFECTIVE_DOSE_AP, RPCALC_EFFECTIVE_DOSE_ISO,
                                         RPCALC_EXPOSURE,          RPCALC_TISSUE_KERMA};
    options.quantity = QUANTITIES[static_cast<int>(setup.quantity)];
    options.beam = setup.narrow_beam ? RPCALC_BEAM_NARROW : RPCALC_BEAM_BROAD;
    options.buildup_medium =
        setup.buildup_medium.empty() ? -1 : library_medium(setup.buildup_medium);
    options.cutoff_ev = setup.cutoff_ev;
    options.air = setup.air ? 1 : 0;
    // Any rule other than Last and Broder ends up as the largest factor.
    options.buildup_rule = setup.buildup_rule == BuildupRule::Last     ? RPCALC_BUILDUP_LAST
                           : setup.buildup_rule == BuildupRule::Broder ? RPCALC_BUILDUP_BRODER
                                                                       : RPCALC_BUILDUP_LARGEST;
    // The view borrows the vectors of setup.table instead of copying them, so the setup must stay
    // alive and unchanged as long as the options are used. With a null table pointer the caller's
    // table is not passed on.
    if (setup.table && table != nullptr) {
        *table = {setup.table->energies_ev.data(), setup.table->depths_mfp.data(),
                  setup.table->factors.data(),
                  static_cast<int32_t>(setup.table->energies_ev.size()),
                  static_cast<int32_t>(setup.table->depths_mfp.size())};
        options.buildup_table = table;
    }
    return options;
}

// The buildup medium of a layer, in words: its material's, or a mixture's
// equivalent atomic number.
std::string layer_medium(const ShieldLayer &layer) {
    // A mixture, with catalog_id 0, skips the lookup and gets the equivalent-Z wording. So does a
    // catalog material whose medium has no name.
    if (layer.material.catalog_id > 0)
        if (std::optional<rpcalc_material> m = library_material(layer.material.catalog_id))
            if (const char *name = rpcalc_buildup_medium_name(m->buildup_medium)) return name;
    return "the equivalent Z of " + layer.material.name;
}

// How the buildup of a stack is taken, in words: the chosen medium, or the
// rule over the layers' media.
std::string stack_medium(const std::vector<ShieldLayer> &layers, const DoseSetup &setup) {
    // The text is empty when there is no library medium to name: a narrow beam, no layers, or a
    // table the caller supplied.
    if (setup.narrow_beam || layers.empty()) return "";
    if (setup.table) return "";
    if (!setup.buildup_medium.empty()) {
        const char *name = rpcalc_buildup_medium_name(library_medium(setup.buildup_medium));
        return "the G-P exposure buildup factor of " +
               (name ? std::string(name) : setup.buildup_medium) + " (as chosen)";
    }
    // Layers run from the source outwards, so the last one is nearest the dose point.
    if (setup.buildup_rule == BuildupRule::Last)
        return "the G-P exposure buildup factor of " + layer_medium(layers.back()) +
               " (the medium of the layer nearest the dose point)";
    std::vector<std::string> media;
    for (const ShieldLayer &layer : layers) {
        const std::string m = layer_medium(layer);
        // Each medium is named once, at its first place in the stack, so two lead layers around a
        // water layer give two entries.
        if (std::find(media.begin(), media.end(), m) == media.end()) media.push_back(m);
    }
    if (media.size() == 1) return "the G-P exposure buildup factor of " + media[0];
    std::string list;
    // Joins the names as a sentence does: three media become "A, B and C" and two become "A and
    // B".
    for (size_t i = 0; i < media.size(); ++i)
        list += (i == 0 ? "" : i + 1 == media.size() ? " and " : ", ") + media[i];
    if (setup.buildup_rule == BuildupRule::Broder)
        return "the G-P exposure buildup factors of " + list +
               " combined by Broder's multilayer formula (no layer-order correction)";
    return "the largest of the G-P exposure buildup factors of " + list +
           " at each energy (conservative by construction)";
}

// Every member's lines above the cut-off, each as photons per second of the
// whole source (the rates take an activity of 1 Bq with these intensities).
std::vector<rpcalc_photon_line> source_lines(const std::vector<SourceNuclides> &sources,
                                             double cutoff_ev,
                                             std::vector<LineDose> *listed = nullptr) {
    std::vector<rpcalc_photon_line> lines;
    for (const SourceNuclides &s : sources)
        for (const Source &member : s.members)
            for (const PhotonLine &line : api_lines(member.key, cutoff_ev)) {
                // A line with 0.85 photons per decay from a member of 1000 Bq becomes 850 photons
                // per second. The activity is now part of the line, so later calls must pass 1 Bq
                // or it would count twice.
                lines.push_back({line.energy_ev, line.intensity * member.activity_bq, 0.0});
                if (listed) {
                    LineDose d;
                    d.nuclide = member.key;
                    d.line = line;
                    // Appended in step with lines, so that entry i of both vectors describes the
                    // same line when listed starts out empty; line_dose_rates relies on this.
                    listed->push_back(d);
                }
            }
    return lines;
}

} // namespace

// Builds a table the library can read from one loaded from a file, and returns it shared so that
// setups can hold it while calls point into its vectors.
std::shared_ptr<const CallerTable> caller_table(const BuildupTable &table,
                                                const std::string &source) {
    auto out = std::make_shared<CallerTable>();
    out->source = source;
    out->energies_ev = table.energies_ev;
    // The file's depths come descending; the library reads them ascending.
    for (size_t i = table.depths_mfp.size(); i-- > 0;) {
        out->depths_mfp.push_back(table.depths_mfp[i]);
        out->factors.insert(out->factors.end(), table.factors[i].begin(), table.factors[i].end());
    }
    return out;
}

// Asks the library for its default cut-off, so that the tool keeps no second copy of the number
// that could drift from it.
double default_cutoff_ev() {
    rpcalc_dose_options options;
    rpcalc_dose_options_default(&options);
    return options.cutoff_ev;
}

// ---- sources -----------------------------------------------------------------

SourceNuclides source_with_progeny(const NuclideKey &parent, double activity_bq,
                                   const ProgenyChoice &choice) {
    SourceNuclides source;
    source.parent = parent;
    source.activity_bq = activity_bq;
    switch (choice.mode) {
    case ProgenyChoice::Mode::None:
        source.members.push_back({parent, activity_bq});
        break;
    case ProgenyChoice::Mode::Age:
        // A pure source of the parent decayed for the age: every member at
        // its activity then, scaled so that the parent has the activity given.
        for (const Source &member : aged_members(parent, choice.age_s))
            source.members.push_back({member.key, member.activity_bq * activity_bq});
        break;
    case ProgenyChoice::Mode::Equilibrium:
        // The library picks the members and their ratios from limit_s, and the parent comes first
        // with ratio 1.
        for (const Source &member : library_progeny(parent, choice.limit_s))
            source.members.push_back({member.key, member.activity_bq * activity_bq});
        break;
    }
    // The label takes the number of members, so it is made after the list is complete.
    source.label = progeny_label(nuclide_name(parent), source.members.size(), choice);
    return source;
}

// ---- layers --------------------------------------------------------------------

std::vector<MixComponent> material_parts(std::string_view text) {
    if (std::optional<rpcalc_material> found = library_material(std::string(text)))
        if (found->id > MATERIAL_ROW_MAX) {
            std::vector<MixComponent> parts;
            for (int32_t k = 0; k < found->part_count; ++k)
                parts.push_back({found->parts[k].row, found->parts[k].mass_fraction});
            return parts;
        }
    return {{parse_material(text), 1.0}};
}

// Passing material_parts lets a component be a named mixture, whose parts are scaled by that
// component's fraction; without it, each component would be read as one table row.
std::vector<MixComponent> parse_catalog_mix(std::string_view text) {
    return parse_mix(text, material_parts);
}

// Settles the material and density of each typed layer, keeping their order. The first layer that
// cannot be resolved throws, so the result holds one entry per input or none at all.
std::vector<ShieldLayer> resolve_layers(const std::vector<LayerInput> &inputs) {
    std::vector<ShieldLayer> layers;
    for (const LayerInput &input : inputs) {
        ShieldLayer layer;
        layer.thickness_cm = input.thickness_cm;
        layer.solve = input.solve;
        if (input.is_mixture) {
            layer.material.mix = parse_catalog_mix(input.material);
            layer.material.name = mixture_name(layer.material.mix);
        } else {
            std::optional<rpcalc_material> found = library_material(input.material);
            if (!found) {
                // The table's own names, with their message and close names,
                // for anything the catalog does not hold by that name.
                int row = 0;
                // The error is caught only to add the catalog's mixtures to the message, since
                // parse_material knows the table's names alone.
                try {
                    row = parse_material(input.material);
                } catch (const UsageError &error) {
                    throw UsageError(error.message() + "; the named mixtures are " +
                                     named_mixtures());
                }
                found = library_material(row);
                if (!found)
                    throw UsageError("the library's catalog has no material " +
                                     std::to_string(row) + " ('" + input.material + "')");
            }
            layer.material.catalog_id = found->id;
            layer.material.name = found->name;
            // The parts are copied for other users of the layer; library_layers sends a catalog
            // material by its id and does not read them.
            for (int32_t k = 0; k < found->part_count; ++k)
                layer.material.mix.push_back({found->parts[k].row, found->parts[k].mass_fraction});
            layer.material.default_density = found->default_density_g_cm3;
        }
        // A typed density wins over the material's default. Without either the layer is refused,
        // and the example in the message repeats the user's own material and thickness, or "?"
        // when the thickness is to be solved for.
        if (input.density) {
            layer.density = *input.density;
        } else if (layer.material.default_density > 0) {
            layer.density = layer.material.default_density;
        } else {
            throw UsageError(
                "the layer of " + layer.material.name +
                " needs a density (a mixture has none of its own), e.g. " + input.material + ":" +
                (input.solve ? std::string("?") : format_number(input.thickness_cm, 6) + "cm") +
                ":7.8");
        }
        layers.push_back(layer);
    }
    return layers;
}

// ---- dose rates ----------------------------------------------------------------

namespace {

std::string dose_failure(rpcalc_status status) {
    return std::string(rpcalc_strerror(status)) + " (code " +
           std::to_string(static_cast<int>(status)) + ")";
}

// The rate of the lines at one distance behind the layers.
DoseRateResult rate_of_lines(const std::vector<rpcalc_photon_line> &lines,
                             const std::vector<ShieldLayer> &layers, double distance_cm,
                             const DoseSetup &setup) {
    // Layers and options are translated even when there are no lines, so too many layers or an
    // unknown medium is still reported.
    std::vector<rpcalc_layer> stack = library_layers(layers);
    rpcalc_buildup_table table{};
    rpcalc_dose_options options = library_options(setup, &table);
    // The library takes metres: 250 cm becomes 2.5 m.
    double distance_m = distance_cm / 100, rate = 0;
    uint32_t notes = 0;
    // Without lines the library is not called, and the rate stays 0 with no notes. The activity
    // passed is 1.0 because the lines already count photons per second.
    if (!lines.empty())
        check_status("rpcalc_dose_rate_lines",
                     rpcalc_dose_rate_lines(lines.data(), lines.size(), 1.0, &distance_m, 1,
                                            stack.data(), stack.size(), &options, &rate, 1,
                                            &notes));
    return {rate, notes, stack_medium(layers, setup)};
}

} // namespace

std::vector<rpcalc_photon_line> source_photon_lines(const std::vector<SourceNuclides> &sources) {
    return source_lines(sources, 0.0);
}

// A caller's table is refused rather than dropped silently. The options are returned by value, so
// a table view local to this function would leave them pointing to a dead object.
rpcalc_dose_options dose_options_of(const DoseSetup &setup) {
    if (setup.table)
        throw UsageError("--buildup FILE applies to a point source behind layers, not to a source "
                         "body or scene");
    return library_options(setup, nullptr);
}

DoseRateResult point_dose_rate(const std::vector<SourceNuclides> &sources,
                               const std::vector<ShieldLayer> &layers, double distance_cm,
                               const DoseSetup &setup) {
    // Every line goes to the library, which applies the cut-off and notes
    // what the lines at or below it would add.
    return rate_of_lines(source_lines(sources, 0.0), layers, distance_cm, setup);
}

// Takes pairs of energy in eV and photons per second and rates them without any layers.
DoseRateResult lines_dose_rate(const std::vector<std::pair<double, double>> &lines,
                               double distance_cm, const DoseSetup &setup) {
    std::vector<rpcalc_photon_line> listed;
    for (const auto &[energy, per_s] : lines)
        listed.push_back({energy, per_s, 0.0});
    return rate_of_lines(listed, {}, distance_cm, setup);
}

DoseRateResult own_rate_per_bq(const NuclideKey &nuclide, const DoseSetup &setup) {
    DoseRateResult result;
    if (nuclide.Z < 1) return result; // the free neutron emits no photon
    rpcalc_dose_options options = library_options(setup, nullptr);
    // Only the nuclide's own lines may count. Callers adding up the members of a chain would
    // otherwise count the progeny twice.
    options.progeny = RPCALC_PROGENY_NONE;
    const double one_metre = 1.0;
    uint32_t notes = 0;
    check_status("rpcalc_dose_rate of " + nuclide_name(nuclide),
                 rpcalc_dose_rate(api_key(nuclide), 1.0, &one_metre, 1, nullptr, 0, &options,
                                  &result.rate, 1, &notes));
    result.notes = notes;
    return result;
}

// Solves for the thickness of one layer while the others keep theirs. The argument layer is an
// index into layers and must be below its size, since it is used unchecked. The result carries
// both the thickness and the rate reached with it.
ThicknessResult thickness_for_target(const std::vector<SourceNuclides> &sources,
                                     const std::vector<ShieldLayer> &layers, size_t layer,
                                     double distance_cm, const DoseSetup &setup, double target) {
    std::vector<rpcalc_photon_line> lines = source_lines(sources, 0.0);
    std::vector<rpcalc_layer> stack = library_layers(layers);
    rpcalc_buildup_table table{};
    rpcalc_dose_options options = library_options(setup, &table);
    ThicknessResult found;
    if (lines.empty()) return found; // no line at all: no layer needed
    uint32_t notes = 0;
    rpcalc_status status = rpcalc_dose_thickness_lines(
        lines.data(), lines.size(), 1.0, distance_cm / 100, stack.data(), stack.size(), layer,
        target, &options, &found.thickness_cm, &found.rate.rate, &notes);
    // An unreachable target is something the user can change, so it gets a message with the layer,
    // distance and target; other failures are reported as library errors.
    if (status == RPCALC_ERROR_TARGET_UNREACHABLE)
        throw UsageError("no thickness of " + layers[layer].material.name + " that fits within " +
                         format_quantity(distance_cm, Dimension::Length) +
                         " (or 100 m) brings the dose rate down to " +
                         format_dose_rate(target, setup.quantity));
    if (status != RPCALC_OK)
        throw LibraryError("rpcalc_dose_thickness_lines: " + dose_failure(status),
                           static_cast<int>(status));
    found.rate.notes = notes;
    found.rate.medium = stack_medium(layers, setup);
    return found;
}

std::vector<LineDose> line_dose_rates(const std::vector<SourceNuclides> &sources,
                                      const std::vector<ShieldLayer> &layers, double distance_cm,
                                      const DoseSetup &setup) {
    std::vector<LineDose> doses;
    // Unlike point_dose_rate, this applies the cut-off itself, so lines at or below it do not
    // appear in the list.
    std::vector<rpcalc_photon_line> lines = source_lines(sources, setup.cutoff_ev, &doses);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Each line is rated alone, once without layers and once behind them, which takes two
        // library calls per line. The rest of the setup is the same in both, so the two rates
        // differ only by the shield.
        std::vector<rpcalc_photon_line> one{lines[i]};
        doses[i].unshielded = rate_of_lines(one, {}, distance_cm, setup).rate;
        doses[i].shielded = rate_of_lines(one, layers, distance_cm, setup).rate;
    }
    return doses;
}

std::vector<std::string> rule_words(unsigned notes) {
    std::vector<std::string> words;
    // The single bit moves up until it is shifted out of the 32-bit value and becomes 0, which
    // ends the loop. Notes of 5 give two entries, for bits 1 and 4, in that order.
    for (uint32_t bit = 1; bit != 0; bit <<= 1) {
        if (!(notes & bit)) continue;
        const char *text = rpcalc_note_text(bit);
        // A bit the library has no text for is still shown, by its number, so that no note gets
        // lost.
        std::string line = text ? text : "note " + std::to_string(bit);
        if (bit == RPCALC_NOTE_CUTOFF_LEAVES_OUT)
            line = "note: " + line + " (a lower --cutoff counts them)";
        words.push_back(line);
    }
    return words;
}

// Lists the catalog in the order in which the library gives the ids. An id that cannot be looked
// up is skipped, and a material without a named buildup medium gets an empty medium.
std::vector<CatalogEntry> material_catalog() {
    size_t count = 0;
    rpcalc_status status = rpcalc_material_ids(nullptr, 0, &count);
    if (status != RPCALC_ERROR_CAPACITY) check_status("rpcalc_material_ids", status);
    std::vector<int32_t> ids(count);
    check_status("rpcalc_material_ids", rpcalc_material_ids(ids.data(), ids.size(), &count));
    std::vector<CatalogEntry> entries;
    for (size_t i = 0; i < count; ++i) {
        std::optional<rpcalc_material> m = library_material(ids[i]);
        if (!m) continue;
        const char *medium = rpcalc_buildup_medium_name(m->buildup_medium);
        CatalogEntry e{m->id, m->key, m->name, m->default_density_g_cm3, medium ? medium : "", {}};
        for (int32_t k = 0; k < m->part_count; ++k)
            e.parts.push_back({m->parts[k].row, m->parts[k].mass_fraction});
        entries.push_back(e);
    }
    return entries;
}

// The match is exact and case-sensitive, so "Last" is refused with the list of rules.
BuildupRule parse_buildup_rule(const std::string &text) {
    if (text == "largest") return BuildupRule::Largest;
    if (text == "last") return BuildupRule::Last;
    if (text == "broder") return BuildupRule::Broder;
    throw UsageError("unknown buildup rule '" + text +
                     "'; the rules are largest (the default), last and broder");
}

std::vector<std::string> buildup_media() {
    return library_media();
}

} // namespace rpcalc::cli
