// rpcalc materials: the material rows with their names and short names.
#include "arguments.h"
#include "cli_error.h"
#include "commands.h"
#include "material_names.h"
#include "nuclide_names.h"
#include "table.h"

namespace rpcalc::cli {

const char *const MATERIALS_HELP = R"HELP(usage: rpcalc materials [--elements] [--csv]

Lists the compounds and mixtures of the coefficient table (rows 120..154)
with the short names the atten and shield commands accept. With --elements
it lists the elements (rows 1..92) instead; they are accepted by symbol,
name or row number.

example:
  rpcalc materials
)HELP";

int run_materials(const Words &words, std::ostream &out) {
    Arguments args(words, {{"elements", false}, {"csv", false}}, "materials");
    if (!args.positional().empty())
        throw UsageError("materials takes no words besides --elements and --csv");
    Table table({{"row", "row"}, {"name", "name", false}, {"short names", "short_names", false}});
    if (args.has("elements")) {
        for (int Z = 1; Z <= ELEMENT_ROW_MAX; ++Z)
            table.add_row({plain_cell(std::to_string(Z)), plain_cell(std::string(element_name(Z))),
                           plain_cell(std::string(element_symbol(Z)))});
    } else {
        for (const MaterialInfo &material : compound_materials()) {
            std::string aliases;
            for (std::string_view alias : material.aliases) {
                if (!aliases.empty()) aliases += ' ';
                aliases += alias;
            }
            table.add_row({plain_cell(std::to_string(material.row)),
                           plain_cell(std::string(material.name)), plain_cell(aliases)});
        }
    }
    table.print(out, args.has("csv"));
    return 0;
}

} // namespace rpcalc::cli
