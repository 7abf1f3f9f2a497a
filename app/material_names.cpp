#include "material_names.h"

#include <cctype>
#include <cstdlib>

#include "cli_error.h"
#include "nuclide_names.h"
#include "units.h"

namespace rpcalc::cli {
namespace {

// Lower-case letters and digits only: "Concrete, Ordinary" -> "concreteordinary".
std::string normalise(std::string_view text) {
    std::string out;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool all_digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string accepted_forms() {
    return "use an element symbol or name (Pb, lead), a material name (water, concrete, air, "
           "pmma, ...; 'rpcalc materials' lists them) or a row number 1..92, 120..154";
}

} // namespace

const std::vector<MaterialInfo> &compound_materials() {
    static const std::vector<MaterialInfo> MATERIALS = {
        {120, "A-150 Tissue-Equivalent Plastic", {"a150"}},
        {121, "Adipose Tissue (ICRU-44)", {"adipose"}},
        {122, "Air, Dry (near sea level)", {"air"}},
        {123, "Alanine", {"alanine"}},
        {124, "Bakelite", {"bakelite"}},
        {125, "Blood, Whole (ICRU-44)", {"blood"}},
        {126, "B-100 Bone-Equivalent Plastic", {"b100"}},
        {127, "Bone, Cortical (ICRU-44)", {"bone"}},
        {128, "Brain, Grey/White Matter (ICRU-44)", {"brain"}},
        {129, "Breast Tissue (ICRU-44)", {"breast"}},
        {130, "C-552 Air-equivalent Plastic", {"c552"}},
        {131, "Concrete, Barite (Type BA)", {"barite-concrete", "concrete-barite", "barite"}},
        {132, "Concrete, Ordinary", {"nist-concrete", "concrete-nist"}},
        {133, "Eye Lens (ICRU-44)", {"eye-lens", "lens"}},
        {134, "Organic material, edge-free", {"organic"}},
        {135, "Glass, Borosilicate (Pyrex)", {"borosilicate", "pyrex"}},
        {136, "Glass, Lead", {"lead-glass"}},
        {137, "Lung Tissue (ICRU-44)", {"lung"}},
        {138, "Muscle, Skeletal (ICRU-44)", {"muscle"}},
        {139, "Ovary (ICRU-44)", {"ovary"}},
        {140, "Photographic Emulsion, Kodak Type AA", {"kodak-aa", "emulsion-aa"}},
        {141, "Photographic Emulsion, Standard Nuclear", {"nuclear-emulsion", "emulsion"}},
        {142, "Plastic Scintillator, Vinyltoluene", {"scintillator", "vinyltoluene"}},
        {143, "Polyethylene Terephthalate (Mylar)", {"pet", "mylar"}},
        {144, "Polyethylene", {"polyethylene", "pe"}},
        {145, "Polymethyl Methacrylate", {"pmma", "perspex", "acrylic"}},
        {146, "Polystyrene", {"polystyrene"}},
        {147, "Polytetrafluoroethylene (Teflon)", {"ptfe", "teflon"}},
        {148, "Polyvinyl Chloride", {"pvc"}},
        {149, "Radiochromic Dye Film, Nylon Base", {"dye-film", "nylon-film"}},
        {150, "Tissue-Equivalent Gas, Methane Based", {"te-gas-methane", "methane-te-gas"}},
        {151, "Tissue-Equivalent Gas, Propane Based", {"te-gas-propane", "propane-te-gas"}},
        {152, "Tissue, Soft (ICRU Four-Component)", {"tissue4", "soft-tissue-4"}},
        {153, "Tissue, Soft (ICRU-44)", {"tissue", "soft-tissue"}},
        {154, "Water, Liquid", {"water"}},
    };
    return MATERIALS;
}

std::string material_name(int row) {
    if (row >= 1 && row <= ELEMENT_ROW_MAX)
        return std::string(element_name(row)) + " (" + std::string(element_symbol(row)) + ")";
    for (const MaterialInfo &material : compound_materials())
        if (material.row == row) return std::string(material.name);
    return {};
}

int parse_material(std::string_view text) {
    std::string original(text);
    if (all_digits(text)) {
        int row = text.size() <= 4 ? std::atoi(original.c_str()) : 0;
        if ((row >= 1 && row <= ELEMENT_ROW_MAX) ||
            (row >= COMPOUND_ROW_MIN && row <= MATERIAL_ROW_MAX))
            return row;
        throw UsageError("material row " + original + " holds no data; " + accepted_forms());
    }
    int Z = element_number(text);
    if (Z >= 1 && Z <= ELEMENT_ROW_MAX) return Z;
    if (Z > ELEMENT_ROW_MAX)
        throw UsageError("element '" + original + "' (Z " + std::to_string(Z) +
                         ") has no attenuation data; elements run from H to U (Z 1..92)");
    std::string key = normalise(text);
    if (key.empty()) throw UsageError("empty material name; " + accepted_forms());
    for (const MaterialInfo &material : compound_materials()) {
        if (normalise(material.name) == key) return material.row;
        for (std::string_view alias : material.aliases)
            if (normalise(alias) == key) return material.row;
    }
    std::string close;
    for (const MaterialInfo &material : compound_materials()) {
        std::string name = normalise(material.name);
        bool near = name.find(key) != std::string::npos;
        for (std::string_view alias : material.aliases)
            if (normalise(alias).find(key) != std::string::npos) near = true;
        if (near) {
            std::string first(material.aliases.front());
            close += (close.empty() ? "" : ", ") + first;
        }
    }
    std::string message = "unknown material '" + original + "'; ";
    if (!close.empty()) message += "did you mean " + close + "? Otherwise ";
    throw UsageError(message + accepted_forms());
}

std::vector<MixComponent> parse_mix(std::string_view text, const MaterialParts &parts_of) {
    std::vector<MixComponent> components;
    std::string_view rest = text;
    bool more = !rest.empty();
    while (more) {
        size_t comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        more = comma != std::string_view::npos;
        rest = more ? rest.substr(comma + 1) : std::string_view{};
        size_t colon = item.rfind(':');
        if (colon == std::string_view::npos)
            throw UsageError("mixture component '" + std::string(item) +
                             "' has no weight; write material:fraction pairs, e.g. "
                             "H:0.111894,O:0.888106");
        const double weight = parse_number(item.substr(colon + 1), "mass fraction");
        if (weight <= 0)
            throw UsageError("mass fraction of '" + std::string(item) + "' must be greater than 0");
        const std::string_view name = item.substr(0, colon);
        for (MixComponent part :
             parts_of ? parts_of(name) : std::vector<MixComponent>{{parse_material(name), 1.0}}) {
            part.weight *= weight;
            components.push_back(part);
        }
    }
    if (components.empty())
        throw UsageError(
            "empty mixture; write material:fraction pairs, e.g. H:0.111894,O:0.888106");
    return components;
}

} // namespace rpcalc::cli
