// rpcalc materials: the material rows with their names and short names.
#include "arguments.h"
#include "cli_error.h"
#include "commands.h"
#include "material_names.h"
#include "nuclide_names.h"
#include "point_dose.h"
#include "table.h"
#include "units.h"

namespace rpcalc::cli {

// Prints one of three lists: the shield catalog, the elements or, by default, the compounds and
// mixtures. The catalog has columns of its own and returns early, while the other two fill the
// same table of three columns. The entries come ready from the material and nuclide modules; only
// their parts and aliases are joined into texts here.
const char *const MATERIALS_HELP = R"HELP(usage: rpcalc materials [--elements | --shields] [--csv]

Lists the compounds and mixtures of the coefficient table (rows 120..154)
with the short names the atten and shield commands accept. With --elements
it lists the elements (rows 1..92) instead; they are accepted by symbol,
name or row number. With --shields it lists the library's catalog for shield
layers (dose, shield --layer): every element and compound with its default
density and the buildup medium it takes, and the named mixtures (the steels
and the NBS 04 ordinary concrete) with their compositions. 'concrete' is the
NBS 04 ordinary concrete (id 204, 2.35 g/cm3), the composition of the G-P
concrete buildup coefficients; 'nist-concrete' is NIST's ordinary concrete
(row 132, 2.3 g/cm3).

example:
  rpcalc materials
)HELP";

// --elements and --shields together are refused, because the catalog branch is tested first and
// would drop --elements without a word.
int run_materials(const Words &words, std::ostream &out) {
    Arguments args(words, {{"elements", false}, {"shields", false}, {"csv", false}}, "materials");
    if (!args.positional().empty())
        throw UsageError("materials takes no words besides --elements, --shields and --csv");
    if (args.has("elements") && args.has("shields"))
        throw UsageError("give --elements or --shields, not both");
    if (args.has("shields")) {
        Table table({{"id", "id"},
                     {"name", "name", false},
                     {"short name", "key", false},
                     {"density [g/cm3]", "density_g_cm3"},
                     {"buildup medium", "buildup_medium", false},
                     {"parts (mass fractions)", "parts", false}});
        for (const CatalogEntry &e : material_catalog()) {
            std::string parts;
            // A single part that is the entry itself, as for a pure element, would only repeat the
            // row and is left blank. A single part with another row number is still shown.
            if (e.parts.size() > 1 || (e.parts.size() == 1 && e.parts[0].row != e.id))
                for (const MixComponent &c : e.parts) {
                    if (!parts.empty()) parts += ' ';
                    // Uses the row of a part as an atomic number, so parts have to be element
                    // rows. Two parts read like "Fe:0.98 C:0.02".
                    parts += element_symbol(c.row);
                    parts += ':';
                    parts += format_number(c.weight, 6);
                }
            // A default density of 0 or below means there is none: the text shows "-" and the CSV
            // field stays empty.
            table.add_row({plain_cell(std::to_string(e.id)), plain_cell(e.name), plain_cell(e.key),
                           e.default_density > 0
                               ? number_cell(format_number(e.default_density, 5), e.default_density)
                               : Cell{"-", ""},
                           plain_cell(e.buildup_medium), plain_cell(parts)});
        }
        table.print(out, args.has("csv"));
        // Kept out of the CSV, where a sentence after the rows would break the table.
        if (!args.has("csv"))
            out << "concrete (204) is the NBS 04 ordinary concrete, the composition the G-P "
                   "concrete buildup coefficients were fitted for; nist-concrete (132) is NIST's "
                   "ordinary concrete, whose mu/rho is about 2 % higher\n";
        return 0;
    }
    Table table({{"row", "row"}, {"name", "name", false}, {"short names", "short_names", false}});
    if (args.has("elements")) {
        // For elements the row number is the atomic number, so Z serves as the row printed and as
        // the key to name and symbol.
        for (int Z = 1; Z <= ELEMENT_ROW_MAX; ++Z)
            table.add_row({plain_cell(std::to_string(Z)), plain_cell(std::string(element_name(Z))),
                           plain_cell(std::string(element_symbol(Z)))});
    } else {
        for (const MaterialInfo &material : compound_materials()) {
            std::string aliases;
            // Joined with single spaces and none at the front; a material without aliases gets an
            // empty cell.
            for (const std::string &alias : material.aliases) {
                if (!aliases.empty()) aliases += ' ';
                aliases += alias;
            }
            table.add_row({plain_cell(std::to_string(material.row)), plain_cell(material.name),
                           plain_cell(aliases)});
        }
    }
    table.print(out, args.has("csv"));
    return 0;
}

} // namespace rpcalc::cli
