/*
 * Picks one cell of the intake coefficient table for a request, and turns the names of classes and
 * groups into their numbers. find_coefficient checks the request, fetches the nuclide's rows
 * through rows_of, narrows them by table, class and chemical form, then reads the column that the
 * AMAD or the age selects. A check that fails returns at once with its own status, so the order of
 * the checks decides which reason the caller sees. Form, class and group texts share one
 * letter-case-blind comparison.
 */
#include "intake/coefficient_lookup.h"

#include <cstddef>

#include "intake/intake_rows.h"

namespace rpcalc::intake {

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Bytes from 0x80 up count as word characters, so a multi-byte UTF-8 letter does not split a word,
// and '.' keeps a decimal number whole. The cast is needed because plain char may be signed.
bool is_word_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Letter-case-blind comparison of text[0 .. n) (n = SIZE_MAX: up to its
// NUL) with the whole of `word`. No length is taken first: a text of any
// length is read only as far as it matches.
bool equal_blind(const char *text, std::size_t n, const char *word) {
    std::size_t i = 0;
    for (; i < n && text[i] != '\0' && word[i] != '\0'; ++i)
        if (lower(text[i]) != lower(word[i])) return false;
    // Both sides must end together: "organ" against the word "organic" stops at i = 5, where
    // word[5] is 'i', and fails.
    return word[i] == '\0' && (i == n || text[i] == '\0');
}

constexpr std::size_t WHOLE = static_cast<std::size_t>(-1);

bool valid_route(Route r) {
    return r == Route::inhalation || r == Route::ingestion;
}

bool valid_group(Group g) {
    const int code = static_cast<int>(g);
    return code >= 0 && code < GROUP_COUNT;
}

bool has_form(const char *form) {
    return form != nullptr && form[0] != '\0';
}

} // namespace

bool is_noble_gas(int Z) {
    return Z == 2 || Z == 10 || Z == 18 || Z == 36 || Z == 54;
}

// The class matters only for inhalation by the public; find_coefficient has already turned away an
// unset class on that route.
int table_of(Route route, Group group, int klass) {
    if (group == Group::worker)
        return route == Route::inhalation ? data::WORKER_INHALATION : data::WORKER_INGESTION;
    if (route == Route::ingestion) return data::PUBLIC_INGESTION;
    return klass >= data::FIRST_GAS_CLASS ? data::PUBLIC_GAS : data::PUBLIC_INHALATION;
}

bool row_serves(const data::IntakeRecord &row, Route route, Group group) {
    if (group == Group::worker)
        return row.table ==
               (route == Route::inhalation ? data::WORKER_INHALATION : data::WORKER_INGESTION);
    if (route == Route::ingestion) return row.table == data::PUBLIC_INGESTION;
    return row.table == data::PUBLIC_INHALATION || row.table == data::PUBLIC_GAS;
}

// `form` must not be null. Words are compared whole, so "organic" does not choose a row whose text
// has only "inorganic".
bool form_matches(const char *form, const data::IntakeRecord &row) {
    const char *text = row.chemical_form;
    if (equal_blind(form, WHOLE, text)) return true;
    for (std::size_t i = 0; text[i] != '\0';) {
        if (!is_word_char(text[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (text[j] != '\0' && is_word_char(text[j]))
            ++j;
        if (equal_blind(text + i, j - i, form)) return true;
        i = j;
    }
    return false;
}

Lookup find_coefficient(int Z, int A, int state, const Request &request) {
    Lookup result{core::Status::intake_request, nullptr, 0, 0.0, 0.0};
    const bool ingestion = request.route == Route::ingestion;
    if (!valid_route(request.route) || !valid_group(request.group)) return result;
    if (request.klass != data::NO_CLASS &&
        (request.klass < 0 || request.klass >= data::INTAKE_CLASS_COUNT))
        return result;
    if (ingestion && (request.klass != data::NO_CLASS || request.amad_um != 0.0)) return result;
    if (is_noble_gas(Z)) {
        result.status = core::Status::noble_gas;
        return result;
    }
    if (Z == RADON_Z) {
        result.status = core::Status::radon;
        return result;
    }
    const auto rows = rows_of(Z, A, state);
    if (rows.empty()) {
        result.status = core::Status::no_intake_rows;
        return result;
    }
    bool route_rows = false;
    // Tested before the class, so that a nuclide without rows for this route is reported as such
    // instead of asking for a type that could not help.
    for (const auto &r : rows)
        route_rows = route_rows || row_serves(r, request.route, request.group);
    if (!route_rows) {
        result.status = core::Status::route_not_tabulated;
        return result;
    }
    if (!ingestion && request.klass == data::NO_CLASS) {
        result.status = core::Status::type_required;
        return result;
    }
    const int table = table_of(request.route, request.group, request.klass);
    const data::IntakeRecord *chosen = nullptr;
    int candidates = 0;
    int matches = 0;
    for (const auto &r : rows) {
        if (r.table != table || (!ingestion && r.klass != request.klass)) continue;
        ++candidates;
        // Without a form every candidate matches: a lone row is taken, while two or more end as
        // form_required.
        if (!has_form(request.form)) {
            chosen = &r;
            ++matches;
        } else if (form_matches(request.form, r)) {
            if (matches == 0) chosen = &r;
            ++matches;
        }
    }
    if (candidates == 0) {
        result.status = core::Status::type_not_tabulated;
        return result;
    }
    if (matches == 0) {
        result.status = core::Status::form_unknown;
        return result;
    }
    // A given form can be ambiguous too: a word found in two candidate rows makes matches = 2.
    if (matches > 1) {
        result.status = core::Status::form_required;
        return result;
    }
    // The cell: AMAD for worker particulates, age for the public.
    const bool gas = request.klass >= data::FIRST_GAS_CLASS;
    int column = 0;
    double amad = 0.0;
    if (table == data::WORKER_INHALATION) {
        amad = request.amad_um == 0.0 ? WORKER_DEFAULT_AMAD_UM : request.amad_um;
        if (amad != 1.0 && amad != 5.0) {
            result.status = core::Status::amad_not_tabulated;
            return result;
        }
        column = amad == 1.0 ? 0 : 1;
        // Cleared only after the column is picked: a worker gas request with the default AMAD
        // still reads column 1, but reports 0.
        if (gas) amad = 0.0;
    } else if (table == data::PUBLIC_INHALATION || table == data::PUBLIC_GAS) {
        amad = request.amad_um == 0.0 ? PUBLIC_AMAD_UM : request.amad_um;
        if (amad != PUBLIC_AMAD_UM && !(gas && amad == WORKER_DEFAULT_AMAD_UM)) {
            result.status = core::Status::amad_not_tabulated;
            return result;
        }
        if (gas) amad = 0.0;
    }
    // The public columns start at the youngest age: age_3mo (1) reads column 0 and adult (6)
    // column 5. Worker ingestion keeps column 0.
    if (table != data::WORKER_INHALATION && table != data::WORKER_INGESTION)
        column = static_cast<int>(request.group) - 1;
    // Filled in before the test for a missing cell, so that coefficient_lost still tells which row
    // and column were meant. Bit `column` of `missing` marks such a cell.
    result.row = chosen;
    result.column = column;
    result.amad_um = amad;
    if (chosen->missing & (1 << column)) {
        result.status = core::Status::coefficient_lost;
        return result;
    }
    result.status = core::Status::ok;
    result.coefficient = chosen->coefficient[column];
    return result;
}

namespace {

// The order must follow Group, since find_group returns the position as the group's number: "5y"
// gives 3, which is age_5y.
constexpr const char *GROUP_NAMES[GROUP_COUNT] = {"worker", "3mo", "1y",   "5y",
                                                  "10y",    "15y", "adult"};

} // namespace

const char *group_name(int group) {
    return group >= 0 && group < GROUP_COUNT ? GROUP_NAMES[group] : nullptr;
}

core::Result<int> find_class(const char *text) {
    for (int c = 0; c < data::INTAKE_CLASS_COUNT; ++c)
        if (equal_blind(text, WHOLE, data::INTAKE_CLASS_NAMES[c])) return core::success(c);
    return core::failure<int>(core::Status::unknown_name);
}

core::Result<int> find_group(const char *text) {
    for (int g = 0; g < GROUP_COUNT; ++g)
        if (equal_blind(text, WHOLE, GROUP_NAMES[g])) return core::success(g);
    return core::failure<int>(core::Status::unknown_name);
}

} // namespace rpcalc::intake
