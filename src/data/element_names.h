// English names of the elements Z 1..110, and the element a symbol or a name
// stands for.
#pragma once

#include <string_view>

namespace rpcalc::data {

// "Cobalt" for Z 27, in the IUPAC spelling (Aluminium, Caesium, Sulfur);
// empty for Z outside 1..110.
std::string_view element_name(int Z);

// Z 1..110 of an English element name in any letter case, both spellings
// where English has two (aluminium/aluminum, caesium/cesium,
// sulfur/sulphur); 0 when none.
int element_of_name(std::string_view name);

// Z 1..110 of a symbol (any letter case) or an English name; 0 when none.
int element_of_text(std::string_view text);

} // namespace rpcalc::data
