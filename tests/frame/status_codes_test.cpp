// The numbers behind the internal statuses: each export's documented code
// (include/rpcalc.h) and the stateless interface's status (rpcalc_api.h).
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "core/status.h"
#include "frame/api_status.h"
#include "frame/legacy_codes.h"
#include "rpcalc_api.h"

namespace {

using rpcalc::core::Status;
using rpcalc::core::STATUS_COUNT;
using rpcalc::frame::CodeSet;
using rpcalc::frame::NO_LEGACY_CODE;

// Every status with each export that can return it and the code its block in
// rpcalc.h documents; nullptr for a status no export returns.
struct LegacyCase {
    // Status and set together form the lookup key. Rows that share both must carry the same code,
    // because the lookup never sees the export name: unknown_nuclide is -2 for HALFLIFE and for
    // every other export listed with the shared set.
    Status status;
    // Used in failure messages and to search the header's text. A null name also makes the header
    // check skip the row.
    const char *export_name;
    int code;
    // Selects which group of exports the code is for, as one status can have several codes:
    // no_shield is -11 in the shared set and -13 for shield_readers, and energy_not_positive is -9
    // there but -13 for buildup_reader. Rows that leave it out test the shared set.
    CodeSet set = CodeSet::shared;
};

// A status may take several rows, one for each export that returns it, and needs at least one: a
// new status without a row fails EveryStatusIsListed. Rows with a null name pair it with
// NO_LEGACY_CODE. The two belong together, since a code without a name would never be looked up in
// the header.
const LegacyCase LEGACY_CASES[] = {
    {Status::ok, "HALFLIFE", 0},
    {Status::unknown_nuclide, "HALFLIFE", -2},
    {Status::unknown_nuclide, "GETBEQ", -2},
    {Status::unknown_nuclide, "GETMASS", -2},
    {Status::unknown_nuclide, "GETTOXIC", -2},
    {Status::unknown_nuclide, "GETDECAYMODE", -2},
    {Status::unknown_nuclide, "GETDECAYENG", -2},
    {Status::unknown_nuclide, "GETGAMMA", -2},
    {Status::unknown_nuclide, "GETXRAYS", -2},
    {Status::unknown_nuclide, "GETPHOTONS", -2},
    {Status::unknown_nuclide, "GETSV", -2},
    {Status::unknown_nuclide, "GETDOSE", -2},
    {Status::unknown_nuclide, "GETMCNPWT", -2},
    {Status::unknown_nuclide, "GETATTEN", -2, CodeSet::shield_readers},
    {Status::bad_selector, "GETDECAYENG", -2},
    {Status::unknown_nuclide, "DECAY", -2},
    {Status::bad_amount, "DECAY", -3},
    {Status::bad_points, "DECAY", -4},
    {Status::bad_times, "DECAY", -5},
    {Status::settings_changed, "DECAY", -6},
    {Status::balance_failed, "DECAY", -8},
    {Status::too_many_nuclides, "DECAY", 12},
    {Status::tree_too_large, "DECAY", 93},
    {Status::missing_nuclide, "DECAY", 98},
    {Status::list_too_long, "GETGAMMA", -9},
    {Status::list_too_long, "GETPHOTONS", -9},
    {Status::too_many_parents, nullptr, NO_LEGACY_CODE},
    {Status::zero_initial_total, nullptr, NO_LEGACY_CODE},
    {Status::total_not_finite, nullptr, NO_LEGACY_CODE},
    {Status::search_step_limit, nullptr, NO_LEGACY_CODE},
    {Status::decay_failed, nullptr, NO_LEGACY_CODE},
    {Status::negative_result, "GETSV", -7},
    {Status::negative_result, "GETDOSE", -7},
    {Status::negative_result, "GETMCNPWT", -7},
    {Status::energy_not_positive, "GETABSORB", -9},
    {Status::energy_not_positive, "GETEXPOSURE", -9},
    {Status::energy_not_positive, "GETELEM_ATTEN", -9},
    {Status::energy_not_positive, "GETMAT_ATTEN", -9},
    {Status::energy_not_positive, "PHOTONATTEN", -9},
    {Status::energy_not_positive, "GETMFP", -9},
    {Status::energy_not_positive, "PHOTONENGABS", -9, CodeSet::shield_readers},
    {Status::energy_above_table, "GETABSORB", -9},
    {Status::energy_above_table, "GETEXPOSURE", -9},
    {Status::energy_above_table, "GETELEM_ATTEN", -9},
    {Status::energy_below_table, "GETELEM_ATTEN", -10},
    {Status::bad_material_row, "GETELEM_ATTEN", -2},
    {Status::list_too_long, "GETMAT_ATTEN", -9},
    {Status::list_too_long, "GETATTEN", -9, CodeSet::shield_readers},
    {Status::no_shield, "PHOTONATTEN", -11},
    {Status::no_shield, "GETMFP", -11},
    {Status::no_shield, "GETATTEN", -13, CodeSet::shield_readers},
    {Status::no_shield, "PHOTONENGABS", -13, CodeSet::shield_readers},
    {Status::density_not_positive, "LOAD_SHIELD", -11},
    {Status::too_many_components, "LOAD_SHIELD", -12},
    {Status::depth_out_of_table, "GETBUILDUP", -10, CodeSet::buildup_reader},
    {Status::energy_not_positive, "GETBUILDUP", -13, CodeSet::buildup_reader},
    {Status::no_buildup_table, "GETBUILDUP", -14, CodeSet::buildup_reader},
    {Status::result_overflow, "GETBUILDUP", -14, CodeSet::buildup_reader},
    {Status::axis_not_finite, "GETBUILDUP", -14, CodeSet::buildup_reader},
    {Status::table_too_large, "LOAD_BUILDUPT", -11},
    {Status::table_too_small, "LOAD_BUILDUPT", -12},
    {Status::factor_not_positive, "LOAD_BUILDUPT", -13},
    {Status::taylor_slot_out_of_range, "LOAD_TAYLORS", -11},
    {Status::taylor_count_too_large, "LOAD_TAYLORS", -12},
    {Status::sort_stack_full, "GETIDXTAB", -2},
    {Status::unknown_name, nullptr, NO_LEGACY_CODE},
    {Status::unknown_material, nullptr, NO_LEGACY_CODE},
    {Status::intake_request, nullptr, NO_LEGACY_CODE},
    {Status::noble_gas, nullptr, NO_LEGACY_CODE},
    {Status::radon, nullptr, NO_LEGACY_CODE},
    {Status::no_intake_rows, nullptr, NO_LEGACY_CODE},
    {Status::route_not_tabulated, nullptr, NO_LEGACY_CODE},
    {Status::type_required, nullptr, NO_LEGACY_CODE},
    {Status::type_not_tabulated, nullptr, NO_LEGACY_CODE},
    {Status::amad_not_tabulated, nullptr, NO_LEGACY_CODE},
    {Status::form_required, nullptr, NO_LEGACY_CODE},
    {Status::form_unknown, nullptr, NO_LEGACY_CODE},
    {Status::coefficient_lost, nullptr, NO_LEGACY_CODE},
    {Status::bad_layer, nullptr, NO_LEGACY_CODE},
    {Status::unknown_medium, nullptr, NO_LEGACY_CODE},
    {Status::bad_grid_index, nullptr, NO_LEGACY_CODE},
    {Status::bad_source, nullptr, NO_LEGACY_CODE},
    {Status::bad_distance, nullptr, NO_LEGACY_CODE},
    {Status::bad_cutoff, nullptr, NO_LEGACY_CODE},
    {Status::bad_progeny_limit, nullptr, NO_LEGACY_CODE},
    {Status::target_unreachable, nullptr, NO_LEGACY_CODE},
    {Status::bad_body, nullptr, NO_LEGACY_CODE},
    {Status::bad_body_material, nullptr, NO_LEGACY_CODE},
    {Status::bodies_overlap, nullptr, NO_LEGACY_CODE},
    {Status::bad_activity_unit, nullptr, NO_LEGACY_CODE},
    {Status::bad_dose_point, nullptr, NO_LEGACY_CODE},
    {Status::workspace_too_small, nullptr, NO_LEGACY_CODE},
    {Status::bad_scene_options, nullptr, NO_LEGACY_CODE},
    {Status::value_syntax, nullptr, NO_LEGACY_CODE},
    {Status::unknown_unit, nullptr, NO_LEGACY_CODE},
    {Status::unit_not_accepted, nullptr, NO_LEGACY_CODE},
    {Status::missing_unit, nullptr, NO_LEGACY_CODE},
    {Status::value_range, nullptr, NO_LEGACY_CODE},
    {Status::bad_date, nullptr, NO_LEGACY_CODE},
    {Status::name_syntax, nullptr, NO_LEGACY_CODE},
    {Status::unknown_element, nullptr, NO_LEGACY_CODE},
    {Status::not_radioactive, nullptr, NO_LEGACY_CODE},
    {Status::amount_overflow, nullptr, NO_LEGACY_CODE},
};

// Compares the lookup with codes written out by hand in the table, so a changed code shows up here
// even if the header was changed along with it.
TEST(LegacyCodes, EachExportGetsTheCodeItsHeaderDocuments) {
    for (const LegacyCase &c : LEGACY_CASES)
        EXPECT_EQ(rpcalc::frame::legacy_code(c.status, c.set), c.code)
            << (c.export_name ? c.export_name : "no export") << ", status "
            << static_cast<int>(c.status);
}

// The entries of the result-code list of rpcalc.h by code: the text of each,
// its continuation lines joined.
std::map<int, std::string> documented_codes() {
    // The path comes from a macro set outside this code. If the file can't be opened, the first
    // getline fails and the map comes back empty, which the caller catches with its minimum entry
    // count.
    std::ifstream header(RPCALC_EXPORTS_HEADER);
    std::map<int, std::string> entries;
    std::string line;
    // Lines count only from the one that starts with " * Result codes" up to the one that starts
    // with " * The DECAY codes". Rewording either heading in the header changes what is read:
    // without the first nothing is collected, without the second the scan runs on to the end of
    // the file.
    bool in_list = false;
    // The code of the entry being read. 0 also stands for no open entry, so indented lines ahead
    // of the first entry are dropped, and so are continuation lines of an entry for code 0.
    int current = 0;
    while (std::getline(header, line)) {
        if (line.find(" * Result codes") == 0) in_list = true;
        if (!in_list) continue;
        // Stopping here keeps later comment blocks out of the map, where a line of the same layout
        // would open an entry or replace one.
        if (line.find(" * The DECAY codes") == 0) break;
        // " *   -9   text" opens an entry, " *        text" continues it.
        if (line.size() > 5 && line.compare(0, 5, " *   ") == 0 &&
            (line[5] == '-' || std::isdigit(static_cast<unsigned char>(line[5])))) {
            // Receives the number of characters stoi used, which marks where the text starts. For
            // " *   -9   text" the substring is "-9   text", end becomes 2 and the text is taken
            // from position 7. A dash in column 5 needs a digit after it, or stoi throws.
            std::size_t end = 0;
            current = std::stoi(line.substr(5), &end);
            // The blanks between code and text stay in the entry; names_its_exports skips them. A
            // code listed twice keeps only its last text.
            entries[current] = line.substr(5 + end);
        } else if (current != 0 && line.size() > 8 && line.compare(0, 8, " *      ") == 0) {
            // Six blanks after the star are required here, while an entry has a dash or digit in
            // the fourth place after the star, so no line can match both patterns. The added blank
            // keeps words of neighbouring lines apart, so an export name can't run into the word
            // before it.
            entries[current] += " " + line.substr(8);
        }
    }
    return entries;
}

// Whether an entry of the list begins with export names ("DECAY: ..." or
// "GETSV, GETDOSE, GETMCNPWT: ...") rather than a general sentence.
bool names_its_exports(const std::string &text) {
    // For "   GETSV, GETDOSE: text" first is 3 and end is 8, so only GETSV is examined. One name
    // in capitals at the front is enough to treat the entry as a list of exports.
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t end = text.find_first_of(",:", first);
    // Blank text has no first character, and a plain sentence may have no comma or colon. Text
    // that opens with the punctuation is refused too, because the loop below would run zero times
    // and report a name that isn't there.
    if (first == std::string::npos || end == std::string::npos || end == first) return false;
    // A single lower-case letter, blank or digit before the punctuation marks the entry as a
    // sentence. Underscores are let through for names such as GETMAT_ATTEN.
    for (std::size_t i = first; i < end; ++i)
        if (!std::isupper(static_cast<unsigned char>(text[i])) && text[i] != '_') return false;
    return true;
}

// Every code the table gives is in the header's list, and where the list
// names the exports of a code, the export is among them.
TEST(LegacyCodes, EveryCodeIsInTheHeadersListForItsExport) {
    // Read once for all rows. The parsed text stands in for the documentation, so this test ties
    // the table to what callers read, where the first test ties it to the lookup.
    const std::map<int, std::string> entries = documented_codes();
    // Guards against a header that wasn't found or whose layout no longer matches the parser. It
    // stops the test at once and prints the path, instead of reporting every row as undocumented.
    ASSERT_GE(entries.size(), 15u) << RPCALC_EXPORTS_HEADER;
    // The marker for a status without a code must not equal a documented code, or the two could
    // not be told apart.
    EXPECT_EQ(entries.count(NO_LEGACY_CODE), 0u);
    for (const LegacyCase &c : LEGACY_CASES) {
        // Rows without an export have nothing to look up, and 0 means success, which this check
        // leaves out.
        if (c.export_name == nullptr || c.code == 0) continue;
        const auto entry = entries.find(c.code);
        // ASSERT rather than EXPECT, because the lines below dereference the iterator and must not
        // do so at the end of the map.
        ASSERT_NE(entry, entries.end()) << c.export_name << " " << c.code;
        if (names_its_exports(entry->second)) {
            // Searches the whole joined entry, so a name that the header wraps onto a continuation
            // line is still found.
            EXPECT_NE(entry->second.find(c.export_name), std::string::npos)
                << c.export_name << " " << c.code << ": " << entry->second;
        }
    }
}

// The weighted sums count a failed component as its shared code.
TEST(LegacyCodes, FailureValuesAreTheSharedCodes) {
    // Walks the numbers from 0 to STATUS_COUNT - 1 and casts each to a Status, which relies on the
    // enumerators being numbered without gaps. The comparison of doubles can be exact because
    // small whole numbers such as -2 have an exact double form.
    for (int s = 0; s < STATUS_COUNT; ++s)
        EXPECT_EQ(rpcalc::frame::legacy_value(static_cast<Status>(s)),
                  static_cast<double>(rpcalc::frame::legacy_code(static_cast<Status>(s))))
            << s;
}

// Catches a status that was added to the enum but not to the table. The set folds the several rows
// of one status into one element, so count gives 1 for a listed status and 0 for a forgotten one.
TEST(LegacyCodes, EveryStatusIsListed) {
    std::set<int> listed;
    for (const LegacyCase &c : LEGACY_CASES)
        listed.insert(static_cast<int>(c.status));
    for (int s = 0; s < STATUS_COUNT; ++s)
        EXPECT_EQ(listed.count(s), 1u) << "status " << s << " has no row";
}

// Every status with the interface's status the header documents for it.
struct ApiCase {
    // Appears once in the table, unlike in LegacyCase: the interface's status depends on this
    // value alone, with no export or code set to tell apart.
    Status status;
    rpcalc_status api;
};

// Several internal statuses may share one interface status: the three energy statuses all become
// RPCALC_ERROR_LINE_ENERGY, and amount_overflow, result_overflow and total_not_finite all become
// RPCALC_ERROR_OVERFLOW. The order of the rows doesn't matter, but each status must have exactly
// one.
constexpr ApiCase API_CASES[] = {
    {Status::ok, RPCALC_OK},
    {Status::value_syntax, RPCALC_ERROR_VALUE_SYNTAX},
    {Status::unknown_unit, RPCALC_ERROR_UNKNOWN_UNIT},
    {Status::unit_not_accepted, RPCALC_ERROR_UNIT_NOT_ACCEPTED},
    {Status::missing_unit, RPCALC_ERROR_MISSING_UNIT},
    {Status::value_range, RPCALC_ERROR_VALUE_RANGE},
    {Status::bad_date, RPCALC_ERROR_BAD_DATE},
    {Status::name_syntax, RPCALC_ERROR_NAME_SYNTAX},
    {Status::unknown_element, RPCALC_ERROR_UNKNOWN_ELEMENT},
    {Status::unknown_nuclide, RPCALC_ERROR_UNKNOWN_NUCLIDE},
    {Status::bad_amount, RPCALC_ERROR_BAD_AMOUNT},
    {Status::not_radioactive, RPCALC_ERROR_NOT_RADIOACTIVE},
    {Status::amount_overflow, RPCALC_ERROR_OVERFLOW},
    {Status::bad_selector, RPCALC_ERROR_BAD_FLAGS},
    {Status::energy_not_positive, RPCALC_ERROR_LINE_ENERGY},
    {Status::energy_above_table, RPCALC_ERROR_LINE_ENERGY},
    {Status::energy_below_table, RPCALC_ERROR_LINE_ENERGY},
    {Status::bad_material_row, RPCALC_ERROR_UNKNOWN_MATERIAL},
    {Status::list_too_long, RPCALC_ERROR_TOO_LARGE},
    {Status::no_shield, RPCALC_ERROR_INTERNAL},
    {Status::density_not_positive, RPCALC_ERROR_BAD_LAYER},
    {Status::too_many_components, RPCALC_ERROR_TOO_LARGE},
    {Status::negative_result, RPCALC_ERROR_INTERNAL},
    {Status::bad_layer, RPCALC_ERROR_BAD_LAYER},
    {Status::unknown_medium, RPCALC_ERROR_UNKNOWN_MEDIUM},
    {Status::depth_out_of_table, RPCALC_ERROR_BAD_LAYER},
    {Status::bad_grid_index, RPCALC_ERROR_INTERNAL},
    {Status::bad_source, RPCALC_ERROR_UNKNOWN_NUCLIDE},
    {Status::bad_distance, RPCALC_ERROR_BAD_DISTANCE},
    {Status::bad_cutoff, RPCALC_ERROR_BAD_OPTIONS},
    {Status::bad_progeny_limit, RPCALC_ERROR_BAD_OPTIONS},
    {Status::target_unreachable, RPCALC_ERROR_TARGET_UNREACHABLE},
    {Status::result_overflow, RPCALC_ERROR_OVERFLOW},
    {Status::bad_body, RPCALC_ERROR_BAD_BODY},
    {Status::bad_body_material, RPCALC_ERROR_BAD_BODY_MATERIAL},
    {Status::bodies_overlap, RPCALC_ERROR_BODIES_OVERLAP},
    {Status::bad_activity_unit, RPCALC_ERROR_BAD_ACTIVITY_UNIT},
    {Status::bad_dose_point, RPCALC_ERROR_BAD_DOSE_POINT},
    {Status::workspace_too_small, RPCALC_ERROR_WORKSPACE},
    {Status::bad_scene_options, RPCALC_ERROR_BAD_SCENE_OPTIONS},
    {Status::table_too_large, RPCALC_ERROR_INTERNAL},
    {Status::table_too_small, RPCALC_ERROR_INTERNAL},
    {Status::factor_not_positive, RPCALC_ERROR_INTERNAL},
    {Status::no_buildup_table, RPCALC_ERROR_INTERNAL},
    {Status::axis_not_finite, RPCALC_ERROR_INTERNAL},
    {Status::taylor_slot_out_of_range, RPCALC_ERROR_INTERNAL},
    {Status::taylor_count_too_large, RPCALC_ERROR_INTERNAL},
    {Status::sort_stack_full, RPCALC_ERROR_INTERNAL},
    {Status::unknown_name, RPCALC_ERROR_UNKNOWN_NAME},
    {Status::unknown_material, RPCALC_ERROR_UNKNOWN_MATERIAL},
    {Status::intake_request, RPCALC_ERROR_INTAKE_REQUEST},
    {Status::noble_gas, RPCALC_ERROR_INTAKE_NOBLE_GAS},
    {Status::radon, RPCALC_ERROR_INTAKE_RADON},
    {Status::no_intake_rows, RPCALC_ERROR_INTAKE_NOT_TABULATED},
    {Status::route_not_tabulated, RPCALC_ERROR_INTAKE_ROUTE_NOT_TABULATED},
    {Status::type_required, RPCALC_ERROR_INTAKE_TYPE_REQUIRED},
    {Status::type_not_tabulated, RPCALC_ERROR_INTAKE_TYPE_NOT_TABULATED},
    {Status::amad_not_tabulated, RPCALC_ERROR_INTAKE_AMAD_NOT_TABULATED},
    {Status::form_required, RPCALC_ERROR_INTAKE_FORM_REQUIRED},
    {Status::form_unknown, RPCALC_ERROR_INTAKE_FORM_UNKNOWN},
    {Status::coefficient_lost, RPCALC_ERROR_INTAKE_OPEN},
    {Status::missing_nuclide, RPCALC_ERROR_INTERNAL},
    {Status::tree_too_large, RPCALC_ERROR_TOO_LARGE},
    {Status::too_many_parents, RPCALC_ERROR_INTERNAL},
    {Status::zero_initial_total, RPCALC_ERROR_BAD_THRESHOLD},
    {Status::total_not_finite, RPCALC_ERROR_OVERFLOW},
    {Status::search_step_limit, RPCALC_ERROR_SEARCH_LIMIT},
    {Status::decay_failed, RPCALC_ERROR_INTERNAL},
    {Status::bad_points, RPCALC_ERROR_INTERNAL},
    {Status::bad_times, RPCALC_ERROR_INTERNAL},
    {Status::settings_changed, RPCALC_ERROR_INTERNAL},
    {Status::balance_failed, RPCALC_ERROR_INTERNAL},
    {Status::too_many_nuclides, RPCALC_ERROR_INTERNAL},
};

// Checks the mapping and the completeness of the table in one pass, collecting the statuses as it
// goes.
TEST(ApiStatuses, EveryStatusMapsToItsDocumentedStatus) {
    std::set<int> listed;
    for (const ApiCase &c : API_CASES) {
        EXPECT_EQ(rpcalc::frame::api_status(c.status), c.api)
            << "status " << static_cast<int>(c.status);
        // insert reports false in second when the status is already in the set, so a repeated row
        // fails here.
        EXPECT_TRUE(listed.insert(static_cast<int>(c.status)).second);
    }
    // As repeats are refused above, a full count means that no status was left out.
    EXPECT_EQ(listed.size(), static_cast<std::size_t>(STATUS_COUNT));
}

// Runs over the enum instead of the table, so it also covers a status that has no row yet.
TEST(ApiStatuses, OnlyOkIsOk) {
    for (int s = 0; s < STATUS_COUNT; ++s) {
        const rpcalc_status api = rpcalc::frame::api_status(static_cast<Status>(s));
        // Tests both directions: ok must come out as RPCALC_OK, and no failure may be reported to
        // a caller as success.
        EXPECT_EQ(api == RPCALC_OK, static_cast<Status>(s) == Status::ok) << s;
        // Compares the characters, not the pointers. Every interface status that the mapping
        // produces needs a message of its own, so a new one must be added to rpcalc_strerror as
        // well.
        EXPECT_STRNE(rpcalc_strerror(api), "unknown status") << s;
    }
}

} // namespace
