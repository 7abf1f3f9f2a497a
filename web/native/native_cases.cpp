// The native library's answers to a table of cases (web/tests/cases.json),
// for the web module's tests to compare with and for its benchmark:
//
//   native_cases CASES.json            one JSON object {"results": [...]},
//                                      a result per case, in order
//   native_cases --repeat N CASES.json each case's library call N times; per
//                                      case the seconds per call
//                                      ({"seconds": [...]}), for the benchmark
//
// Every number comes from the stateless interface of the shared library,
// called as a C host calls it; names are read by the library itself
// (rpcalc_nuclide_parse, rpcalc_material_find).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "rpcalc_api.h"

using nlohmann::json;

namespace {

// Thrown for a refused library call and for an unknown unit or case kind. main catches it as
// std::exception, together with the JSON library's own errors, and exits with 1.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Turns a status other than RPCALC_OK into a Failure whose text has the call's name, the library's
// message and the number in brackets. Calls whose refusal is an expected answer must not go
// through here unfiltered.
void check(rpcalc_status status, const char *call) {
    if (status != RPCALC_OK)
        throw Failure(std::string(call) + ": " + rpcalc_strerror(status) + " (" +
                      std::to_string(static_cast<int>(status)) + ")");
}

rpcalc_nuclide nuclide(const json &text) {
    rpcalc_nuclide key{};
    // The temporary string lives until the end of this full expression, so the pointer from
    // c_str() is valid for the whole call.
    check(rpcalc_nuclide_parse(text.get<std::string>().c_str(), &key), "rpcalc_nuclide_parse");
    return key;
}

std::string name(rpcalc_nuclide key) {
    char text[RPCALC_NAME_CAPACITY];
    size_t length = 0;
    check(rpcalc_nuclide_name(key, text, sizeof text, &length), "rpcalc_nuclide_name");
    // The result is built from the terminated text in the buffer; the length is only there because
    // the call reports it.
    return text;
}

// The match is exact and case counts: "Bq" is read, "bq" throws.
int32_t unit_of(const std::string &text) {
    if (text == "atoms") return RPCALC_UNIT_ATOMS;
    if (text == "g") return RPCALC_UNIT_GRAMS;
    if (text == "Bq") return RPCALC_UNIT_BECQUERELS;
    throw Failure("unit " + text + " is none of atoms, g, Bq");
}

// Keeps the order of the JSON array. Each amount must have nuclide, unit and value, since at()
// throws on a missing key.
std::vector<rpcalc_amount> amounts(const json &initial) {
    std::vector<rpcalc_amount> result;
    for (const json &amount : initial)
        result.push_back(rpcalc_amount{nuclide(amount.at("nuclide")),
                                       unit_of(amount.at("unit").get<std::string>()),
                                       amount.at("value").get<double>()});
    return result;
}

std::vector<rpcalc_layer> layers(const json &c) {
    std::vector<rpcalc_layer> result;
    // A case without layers gives an empty list, which the callers pass on as a count of 0.
    if (!c.contains("layers")) return result;
    for (const json &layer : c.at("layers")) {
        rpcalc_layer l{};
        // Keys left out fall back to -1 for the medium and 0.0 for density and thickness; only the
        // material is required.
        l.buildup_medium = layer.value("buildup_medium", -1);
        l.density_g_cm3 = layer.value("density_g_cm3", 0.0);
        l.thickness_cm = layer.value("thickness_cm", 0.0);
        rpcalc_material material{};
        check(rpcalc_material_find(layer.at("material").get<std::string>().c_str(), &material),
              "rpcalc_material_find");
        // The layer refers to its material by id, so the name from the case is looked up first and
        // an unknown one ends in check().
        l.material = material.id;
        result.push_back(l);
    }
    return result;
}

rpcalc_dose_options options(const json &c) {
    rpcalc_dose_options o{};
    // The library's defaults are loaded first and each key present then replaces its own field. A
    // case therefore names just what differs, and a misspelled key has no effect.
    rpcalc_dose_options_default(&o);
    if (!c.contains("options")) return o;
    const json &given = c.at("options");
    o.quantity = given.value("quantity", o.quantity);
    o.beam = given.value("beam", o.beam);
    o.buildup_medium = given.value("buildup_medium", o.buildup_medium);
    o.progeny = given.value("progeny", o.progeny);
    o.progeny_limit_s = given.value("progeny_limit_s", o.progeny_limit_s);
    o.cutoff_ev = given.value("cutoff_ev", o.cutoff_ev);
    o.air = given.value("air", o.air);
    o.buildup_rule = given.value("buildup_rule", o.buildup_rule);
    return o;
}

// One workspace for every case, as a host keeps one per thread.
struct Workspace {
    // Sized once by the library. The calls that use it hold a reference to it, so it must outlive
    // every Prepared made with it, and those calls must not run at the same time. The result
    // functions read their own State instead, so a later case may overwrite these bytes.
    std::vector<unsigned char> bytes = std::vector<unsigned char>(rpcalc_workspace_size());
};

// A case read and ready: call() makes the library call alone (what the
// benchmark times, the same call repeated), result() its outputs as JSON.
struct Prepared {
    // Both functions share one State through a shared_ptr, which keeps inputs and outputs alive
    // after the builder has returned. call() must run before result(), which only reads what the
    // call left there.
    std::function<void()> call;
    std::function<json()> result;
};

// Works in two passes: a call without output buffers gives the number of members, then the buffers
// are sized and the prepared call fills them. The first pass happens while the case is being
// prepared, so bad input can already throw here.
Prepared decay(const json &c, Workspace &w) {
    struct State {
        std::vector<rpcalc_amount> initial;
        std::vector<double> times;
        double floor_ev = 0;
        std::vector<rpcalc_member> members;
        std::vector<rpcalc_quantities> cells;
        size_t count = 0;
    };
    auto s = std::make_shared<State>();
    s->initial = amounts(c.at("initial"));
    s->times = c.at("times_s").get<std::vector<double>>();
    s->floor_ev = c.value("energy_floor_ev", 0.0);
    // Null outputs with capacity 0 ask for the count alone.
    rpcalc_status status = rpcalc_decay(s->initial.data(), s->initial.size(), s->times.data(),
                                        s->times.size(), s->floor_ev, w.bytes.data(),
                                        w.bytes.size(), nullptr, 0, &s->count, nullptr, 0);
    // The capacity error is the expected answer to buffers of size 0, so it passes; other errors
    // are real failures.
    if (status != RPCALC_ERROR_CAPACITY) check(status, "rpcalc_decay");
    s->members.resize(s->count);
    // One cell per member and time, member by member: 3 members at 4 times need 12 cells.
    s->cells.resize(s->count * s->times.size());
    // The State is captured by value as a shared pointer, the workspace by reference. Capacities
    // come from the vector sizes and not from count, which the call itself writes, so repeated
    // calls have the same room.
    auto call = [s, &w] {
        check(rpcalc_decay(s->initial.data(), s->initial.size(), s->times.data(), s->times.size(),
                           s->floor_ev, w.bytes.data(), w.bytes.size(), s->members.data(),
                           s->members.size(), &s->count, s->cells.data(), s->cells.size()),
              "rpcalc_decay");
    };
    auto result = [s] {
        // Both lists start as arrays, so a decay without members prints [] and not null.
        json out = {{"members", json::array()}, {"cells", json::array()}};
        const size_t t_count = s->times.size();
        for (size_t m = 0; m < s->count; ++m) {
            // A fission member is written as a fixed word, and name() is not asked for it.
            out["members"].push_back(s->members[m].kind == RPCALC_MEMBER_FISSION
                                         ? std::string("fission")
                                         : name(s->members[m].nuclide));
            json row = json::array();
            for (size_t t = 0; t < t_count; ++t) {
                // Row m starts at m * t_count: with 4 times, member 2 at time 1 is cell 9.
                const rpcalc_quantities &q = s->cells[m * t_count + t];
                // The order of the five values is what a reader of the output relies on, as they
                // carry no keys.
                row.push_back({q.atoms, q.grams, q.becquerels, q.rate_per_h, q.ingestion_sv});
            }
            out["cells"].push_back(row);
        }
        return out;
    };
    return {call, result};
}

// Same two passes as decay(), for a single time and with photon lines as output.
Prepared spectrum(const json &c, Workspace &w) {
    struct State {
        std::vector<rpcalc_amount> initial;
        double time = 0;
        double floor_ev = 0;
        int32_t flags = RPCALC_LINES_ALL;
        std::vector<rpcalc_photon_line> lines;
        size_t count = 0;
        double total = 0;
    };
    auto s = std::make_shared<State>();
    s->initial = amounts(c.at("initial"));
    s->time = c.at("time_s").get<double>();
    s->floor_ev = c.value("energy_floor_ev", 0.0);
    // The cast fixes the type that value() returns, so the default and a flag read from the case
    // are both int32_t.
    s->flags = c.value("flags", static_cast<int32_t>(RPCALC_LINES_ALL));
    rpcalc_status status =
        rpcalc_spectrum(s->initial.data(), s->initial.size(), s->time, s->floor_ev, s->flags,
                        w.bytes.data(), w.bytes.size(), nullptr, 0, &s->count, &s->total);
    // As in decay(), lack of room is expected from the size query and only other errors stop the
    // case.
    if (status != RPCALC_ERROR_CAPACITY) check(status, "rpcalc_spectrum");
    s->lines.resize(s->count);
    auto call = [s, &w] {
        // Writes count and total again along with the lines, so result() reports the values of the
        // last full call and not those of the query.
        check(rpcalc_spectrum(s->initial.data(), s->initial.size(), s->time, s->floor_ev, s->flags,
                              w.bytes.data(), w.bytes.size(), s->lines.data(), s->lines.size(),
                              &s->count, &s->total),
              "rpcalc_spectrum");
    };
    auto result = [s] {
        // The total stands beside the lines; each line is an array of energy, photons per decay
        // and photons per second, in that order.
        json out = {{"total_becquerels", s->total}, {"lines", json::array()}};
        for (size_t i = 0; i < s->count; ++i)
            out["lines"].push_back(
                {s->lines[i].energy_ev, s->lines[i].per_decay, s->lines[i].photons_per_s});
        return out;
    };
    return {call, result};
}

// Needs no size query, because there is one rate per distance and the number of distances is known
// from the case. It takes no workspace either.
Prepared dose_rate(const json &c) {
    struct State {
        rpcalc_nuclide key{};
        double activity = 0;
        std::vector<double> distances;
        std::vector<rpcalc_layer> layers;
        rpcalc_dose_options options{};
        std::vector<double> rates;
        uint32_t notes = 0;
    };
    auto s = std::make_shared<State>();
    s->key = nuclide(c.at("nuclide"));
    s->activity = c.at("activity_bq").get<double>();
    s->distances = c.at("distances_m").get<std::vector<double>>();
    s->layers = layers(c);
    s->options = options(c);
    // Must be sized before the call, which is given this size as its capacity.
    s->rates.resize(s->distances.size());
    auto call = [s] {
        check(rpcalc_dose_rate(s->key, s->activity, s->distances.data(), s->distances.size(),
                               s->layers.data(), s->layers.size(), &s->options, s->rates.data(),
                               s->rates.size(), &s->notes),
              "rpcalc_dose_rate");
    };
    auto result = [s] { return json{{"rates", s->rates}, {"notes", s->notes}}; };
    return {call, result};
}

// All outputs are single values in the State, so one call is enough. The layers are read as in
// dose_rate(), with solve_layer telling the library which of them to solve for.
Prepared thickness(const json &c) {
    struct State {
        rpcalc_nuclide key{};
        double activity = 0;
        double distance = 0;
        std::vector<rpcalc_layer> layers;
        size_t solve = 0;
        double target = 0;
        rpcalc_dose_options options{};
        double cm = 0;
        double rate = 0;
        uint32_t notes = 0;
    };
    auto s = std::make_shared<State>();
    s->key = nuclide(c.at("nuclide"));
    s->activity = c.at("activity_bq").get<double>();
    s->distance = c.at("distance_m").get<double>();
    s->layers = layers(c);
    // An index into the layers list of the case, passed on as it is; the range is left to the
    // library.
    s->solve = c.at("solve_layer").get<size_t>();
    s->target = c.at("target_per_h").get<double>();
    s->options = options(c);
    auto call = [s] {
        check(rpcalc_dose_thickness(s->key, s->activity, s->distance, s->layers.data(),
                                    s->layers.size(), s->solve, s->target, &s->options, &s->cm,
                                    &s->rate, &s->notes),
              "rpcalc_dose_thickness");
    };
    auto result = [s] {
        return json{{"thickness_cm", s->cm}, {"rate_per_h", s->rate}, {"notes", s->notes}};
    };
    return {call, result};
}

// Two passes as in spectrum(), but for one nuclide and without a workspace or an activity.
Prepared lines(const json &c) {
    struct State {
        rpcalc_nuclide key{};
        int32_t flags = RPCALC_LINES_ALL;
        double floor_ev = 0;
        std::vector<rpcalc_nuclide_line> found;
        size_t count = 0;
    };
    auto s = std::make_shared<State>();
    s->key = nuclide(c.at("nuclide"));
    s->flags = c.value("flags", static_cast<int32_t>(RPCALC_LINES_ALL));
    s->floor_ev = c.value("energy_floor_ev", 0.0);
    rpcalc_status status =
        rpcalc_nuclide_lines(s->key, s->flags, s->floor_ev, nullptr, 0, &s->count);
    // Lets the expected capacity error of the query through and stops on other errors.
    if (status != RPCALC_ERROR_CAPACITY) check(status, "rpcalc_nuclide_lines");
    s->found.resize(s->count);
    auto call = [s] {
        check(rpcalc_nuclide_lines(s->key, s->flags, s->floor_ev, s->found.data(), s->found.size(),
                                   &s->count),
              "rpcalc_nuclide_lines");
    };
    auto result = [s] {
        json out = json::array();
        // Runs to the count the call reported, and the buffer was sized from the same query.
        for (size_t i = 0; i < s->count; ++i)
            out.push_back({s->found[i].energy_ev, s->found[i].per_decay, s->found[i].line_flag});
        return json{{"lines", out}};
    };
    return {call, result};
}

// Avoids the size query by holding room for RPCALC_MAX_SOURCE_MEMBERS in the State itself; just
// the first count entries are meaningful after the call.
Prepared progeny(const json &c) {
    struct State {
        rpcalc_nuclide key{};
        double limit = 0;
        rpcalc_source_member members[RPCALC_MAX_SOURCE_MEMBERS];
        size_t count = 0;
    };
    auto s = std::make_shared<State>();
    s->key = nuclide(c.at("nuclide"));
    s->limit = c.at("limit_s").get<double>();
    auto call = [s] {
        check(rpcalc_progeny(s->key, s->limit, s->members, RPCALC_MAX_SOURCE_MEMBERS, &s->count),
              "rpcalc_progeny");
    };
    auto result = [s] {
        // Starts as an array so that an empty list prints as [], and so that each name and ratio
        // is appended as a two-element array and not taken for a key and its value.
        json out = json::array();
        for (size_t i = 0; i < s->count; ++i)
            out.push_back({name(s->members[i].nuclide), s->members[i].activity_ratio});
        return json{{"members", out}};
    };
    return {call, result};
}

// The simplest form of a case: one key in, one record out, with the chosen fields copied under
// their own names.
Prepared info(const json &c) {
    struct State {
        rpcalc_nuclide key{};
        rpcalc_nuclide_data data{};
    };
    auto s = std::make_shared<State>();
    s->key = nuclide(c.at("nuclide"));
    auto call = [s] { check(rpcalc_nuclide_info(s->key, &s->data), "rpcalc_nuclide_info"); };
    auto result = [s] {
        return json{{"half_life_s", s->data.half_life_s},
                    {"decay_constant_per_s", s->data.decay_constant_per_s},
                    {"atomic_mass_u", s->data.atomic_mass_u},
                    {"ingestion_sv_per_bq", s->data.ingestion_sv_per_bq},
                    {"branch_count", s->data.branch_count}};
    };
    return {call, result};
}

// Each text read with the kinds given: the kind, value and unit, or the
// status of a refusal.
Prepared parse_values(const json &c) {
    struct State {
        std::vector<std::string> texts;
        uint32_t kinds = 0;
        std::vector<rpcalc_value> values;
        std::vector<rpcalc_status> statuses;
    };
    auto s = std::make_shared<State>();
    s->texts = c.at("texts").get<std::vector<std::string>>();
    s->kinds = c.at("kinds").get<uint32_t>();
    // Values and statuses run parallel to the texts, so index i refers to the same text in all
    // three.
    s->values.resize(s->texts.size());
    s->statuses.resize(s->texts.size());
    // The statuses are stored and not passed to check(), because a refused text is a result to
    // compare and must not end the run.
    auto call = [s] {
        for (size_t i = 0; i < s->texts.size(); ++i)
            s->statuses[i] = rpcalc_parse_value(s->texts[i].c_str(), s->kinds, &s->values[i]);
    };
    auto result = [s] {
        json out = json::array();
        for (size_t i = 0; i < s->texts.size(); ++i) {
            // For a refused text only the status is written and its value entry is left unread. A
            // reader tells the two forms apart by the presence of "status".
            if (s->statuses[i] != RPCALC_OK)
                out.push_back({{"status", static_cast<int>(s->statuses[i])}});
            else
                out.push_back({{"kind", s->values[i].kind},
                               {"value", s->values[i].value},
                               {"unit", s->values[i].unit}});
        }
        return json{{"values", out}};
    };
    return {call, result};
}

// One call with a single result record, so no size query, though it does need the workspace.
Prepared time_below(const json &c, Workspace &w) {
    struct State {
        std::vector<rpcalc_amount> initial;
        int32_t kind = 0;
        double threshold = 0;
        int32_t flags = 0;
        rpcalc_dose_options options{};
        rpcalc_below_result found{};
    };
    auto s = std::make_shared<State>();
    s->initial = amounts(c.at("initial"));
    s->kind = c.at("threshold_kind").get<int32_t>();
    s->threshold = c.at("threshold").get<double>();
    // The default is 0 here, unlike the line flags in spectrum() and lines(), which default to
    // all.
    s->flags = c.value("flags", 0);
    s->options = options(c);
    auto call = [s, &w] {
        check(rpcalc_time_below(s->initial.data(), s->initial.size(), s->kind, s->threshold,
                                s->flags, &s->options, w.bytes.data(), w.bytes.size(), &s->found),
              "rpcalc_time_below");
    };
    auto result = [s] {
        // The keeper is named as decay() names its members: the word "fission" for that kind,
        // otherwise the nuclide's name.
        const rpcalc_below_result &f = s->found;
        return json{{"outcome", f.outcome},
                    {"time_s", f.time_s},
                    {"value", f.value},
                    {"initial_value", f.initial_value},
                    {"threshold", f.threshold},
                    {"peak_time_s", f.peak_time_s},
                    {"peak_value", f.peak_value},
                    {"keeper", f.keeper.kind == RPCALC_MEMBER_FISSION ? std::string("fission")
                                                                      : name(f.keeper.nuclide)},
                    {"keeper_value", f.keeper_value}};
    };
    return {call, result};
}

// Picks the builder by the case's kind. A new kind needs a line here and a builder whose result()
// returns a JSON object, since main adds the case's name to it. Builders that query a size already
// call the library at this point.
Prepared prepare(const json &c, Workspace &w) {
    const std::string kind = c.at("kind").get<std::string>();
    if (kind == "decay") return decay(c, w);
    if (kind == "spectrum") return spectrum(c, w);
    if (kind == "dose_rate") return dose_rate(c);
    if (kind == "thickness") return thickness(c);
    if (kind == "lines") return lines(c);
    if (kind == "progeny") return progeny(c);
    if (kind == "info") return info(c);
    if (kind == "parse_values") return parse_values(c);
    if (kind == "time_below") return time_below(c, w);
    throw Failure("unknown case kind " + kind);
}

} // namespace

int main(int argc, char **argv) {
    // 0 stands for the plain mode that prints results; the option sets a count of at least 1.
    long repeat = 0;
    int first = 1;
    // The option is recognised only with exactly two arguments after it, which puts the file at
    // index 3.
    if (argc == 4 && std::string(argv[1]) == "--repeat") {
        // Text without leading digits gives 0, which the check below refuses.
        repeat = std::strtol(argv[2], nullptr, 10);
        first = 3;
    }
    // One file must follow the options: "--repeat 5 c.json" has argc 4 and first 3 and passes,
    // while "--repeat 5" alone has argc 3 and first 1 and gets the usage text.
    if (argc != first + 1 || (first == 3 && repeat < 1)) {
        std::fprintf(stderr, "usage: native_cases [--repeat N] CASES.json\n");
        return 2;
    }
    std::ifstream file(argv[first]);
    if (!file) {
        std::fprintf(stderr, "native_cases: cannot read %s\n", argv[first]);
        return 2;
    }
    const json table = json::parse(file);
    // Declared outside the loops, so it outlives each Prepared that refers to it and is allocated
    // once.
    Workspace workspace;
    json out;
    // The first failing case ends the whole run. The output is printed after this block, so a
    // failure leaves nothing on standard output, just the message on standard error and exit code
    // 1.
    try {
        if (repeat == 0) {
            out["results"] = json::array();
            for (const json &c : table.at("cases")) {
                Prepared prepared = prepare(c, workspace);
                prepared.call();
                json result = prepared.result();
                // Added after result() has built the object, so a result can be matched to its
                // case by name as well as by position.
                result["name"] = c.at("name");
                out["results"].push_back(result);
            }
        } else {
            out["seconds"] = json::array();
            for (const json &c : table.at("cases")) {
                Prepared prepared = prepare(c, workspace);
                // One untimed call first, so that costs of a first call stay out of the
                // measurement and a failing case stops before the clock starts.
                prepared.call();
                // The steady clock cannot jump when the system time is set, which would spoil a
                // difference.
                const auto start = std::chrono::steady_clock::now();
                for (long i = 0; i < repeat; ++i)
                    prepared.call();
                const std::chrono::duration<double> spent =
                    std::chrono::steady_clock::now() - start;
                // The mean over all calls: 2 s for 1000 repeats gives 0.002. Reading the case and
                // building its JSON are not in it.
                out["seconds"].push_back(spent.count() / static_cast<double>(repeat));
            }
        }
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "native_cases: %s\n", failure.what());
        return 1;
    }
    std::printf("%s\n", out.dump().c_str());
    return 0;
}
