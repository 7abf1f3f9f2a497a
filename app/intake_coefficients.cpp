/*
 * Puts the library's intake rows into words and its failures into LibraryError. A lookup asks for
 * one coefficient; when the type, form or route was the trouble, the refusal fetches the nuclide's
 * rows and lists what could be asked instead. That second query can itself throw, and its error
 * then takes the place of the refusal being built.
 */
#include "intake_coefficients.h"

#include "cli_error.h"
#include "units.h"

namespace rpcalc::cli {

namespace {

// The values are matched by position, so rpcalc_nuclide must keep the order Z, A, state.
rpcalc_nuclide api_key(const NuclideKey &key) {
    return {key.Z, key.A, key.state};
}

std::string quoted(const char *text) {
    return std::string("'") + text + "'";
}

} // namespace

std::string group_words(int32_t group) {
    switch (group) {
    case RPCALC_GROUP_WORKER:
        return "workers (ICRP 68, e(50))";
    case RPCALC_GROUP_3MO:
        return "infants of 3 months (ICRP 72, e(70))";
    case RPCALC_GROUP_1Y:
        return "children of 1 year (ICRP 72, e(70))";
    case RPCALC_GROUP_5Y:
        return "children of 5 years (ICRP 72, e(70))";
    case RPCALC_GROUP_10Y:
        return "children of 10 years (ICRP 72, e(70))";
    case RPCALC_GROUP_15Y:
        return "15-year-olds (ICRP 72, e(70))";
    // Any other value reads as adults, including the -1 that intake_options takes for every group,
    // so pass a single group.
    default:
        return "adult members of the public (ICRP 72, e(70))";
    }
}

std::string route_words(int32_t route) {
    return route == RPCALC_INTAKE_INGESTION ? "ingestion" : "inhalation";
}

std::string row_words(int32_t type, const char *form) {
    std::string words;
    // Rests on the order of the library's constants: gases lie above the absorption types, so they
    // are tested first. A value below type F adds no word, which leaves an ingestion row with its
    // form alone.
    if (type >= RPCALC_INTAKE_GAS_HTO)
        words = std::string("gas ") + rpcalc_intake_type_name(type);
    else if (type >= RPCALC_INTAKE_TYPE_F)
        words = std::string("type ") + rpcalc_intake_type_name(type);
    // After a type the form goes in parentheses; standing alone it is quoted, so that it reads as
    // a name.
    if (form != nullptr && form[0] != '\0')
        words += words.empty() ? quoted(form) : " (" + std::string(form) + ")";
    return words;
}

std::vector<rpcalc_intake_option> intake_options(const NuclideKey &key, int32_t route,
                                                 int32_t group) {
    size_t count = 0;
    // The first call passes no buffer and only learns the count. RPCALC_ERROR_CAPACITY is then the
    // expected answer when there are rows, and the second call fills them.
    rpcalc_status status = rpcalc_intake_options(api_key(key), route, group, nullptr, 0, &count);
    std::vector<rpcalc_intake_option> options(count);
    if (status == RPCALC_ERROR_CAPACITY)
        status = rpcalc_intake_options(api_key(key), route, group, options.data(), count, &count);
    if (status != RPCALC_OK)
        throw LibraryError(nuclide_name(key) + ": " + rpcalc_strerror(status), status);
    // The second call writes count again, so the vector is cut to what was delivered.
    options.resize(count);
    return options;
}

std::string tabulated_choices(const NuclideKey &key, int32_t route, int32_t group) {
    const std::string who =
        nuclide_name(key) + " for " + group_words(group) + ", " + route_words(route) + ",";
    const std::vector<rpcalc_intake_option> options = intake_options(key, route, group);
    if (options.empty()) return who + " is not tabulated";
    std::vector<std::string> words;
    for (const rpcalc_intake_option &o : options)
        words.push_back(row_words(o.type, o.chemical_form));
    std::string list;
    // Three entries a, b and c come out as "a, b and c"; a single one stands alone.
    for (size_t i = 0; i < words.size(); ++i)
        list += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + words[i];
    // A lone ingestion row without a form has empty words, so there is nothing to list and the
    // sentence says so instead.
    if (route == RPCALC_INTAKE_INGESTION)
        return words.size() == 1 && words[0].empty()
                   ? who + " has one coefficient (no chemical form to choose)"
                   : who + " is tabulated for the chemical forms " + list;
    return who + " is tabulated for " + list + (words.size() == 1 ? " only" : "");
}

std::string intake_refusal(const NuclideKey &key, const rpcalc_intake_request &request,
                           rpcalc_status status) {
    std::string message = nuclide_name(key) + ": " + rpcalc_strerror(status);
    switch (status) {
    case RPCALC_ERROR_INTAKE_TYPE_REQUIRED:
    case RPCALC_ERROR_INTAKE_TYPE_NOT_TABULATED:
    case RPCALC_ERROR_INTAKE_FORM_REQUIRED:
    case RPCALC_ERROR_INTAKE_FORM_UNKNOWN:
    // A route that is not tabulated gets the list but no option hint, since neither --type nor
    // --form would change the route.
    case RPCALC_ERROR_INTAKE_ROUTE_NOT_TABULATED:
        message += "; " + tabulated_choices(key, request.route, request.group);
        if (status == RPCALC_ERROR_INTAKE_TYPE_REQUIRED ||
            status == RPCALC_ERROR_INTAKE_TYPE_NOT_TABULATED)
            message += " (give --type with one of them)";
        else if (status == RPCALC_ERROR_INTAKE_FORM_REQUIRED ||
                 status == RPCALC_ERROR_INTAKE_FORM_UNKNOWN)
            message += " (give --form with the form or one word of it)";
        break;
    // No rows are fetched here, as the nuclide has none to offer.
    case RPCALC_ERROR_INTAKE_NOT_TABULATED:
        message += " (stable, or not among the ICRP tables' nuclides; a short-lived daughter "
                   "such as Ba-137m is included in its parent's coefficient)";
        break;
    default:
        break;
    }
    return message;
}

rpcalc_intake_coefficient find_intake_coefficient(const NuclideKey &key,
                                                  const rpcalc_intake_request &request) {
    rpcalc_intake_coefficient c{};
    const rpcalc_status status = rpcalc_intake_coefficient_find(api_key(key), &request, &c);
    // For this status the code reads c although the lookup failed: it counts on the library having
    // filled in the row it found. intake_refusal adds nothing of its own for it, so the row is
    // named here, with the particle size only when it is above zero.
    if (status == RPCALC_ERROR_INTAKE_OPEN)
        throw LibraryError(intake_refusal(key, request, status) + " (the ICRP row " + c.icrp_name +
                               " " + row_words(c.type, c.chemical_form) +
                               (c.amad_um > 0 ? ", " + format_number(c.amad_um, 2) + " \xC2\xB5m"
                                              : std::string()) +
                               ": an open item of the data's quality checks)",
                           status);
    if (status != RPCALC_OK) throw LibraryError(intake_refusal(key, request, status), status);
    return c;
}

} // namespace rpcalc::cli
