// Time per dose-rate call of the stateless interface by buildup rule and
// buildup medium, each to be read as a ratio of the first in the same run:
//   Dose/Rule/<rule>/<nuclide>   rpcalc_dose_rate at 1 m behind 20 cm water,
//                                1.5 mm steel and 1 cm lead (three media)
//                                with the rule last (the floor: one medium
//                                per line), largest or broder
//   Dose/Medium/<medium>/<nuclide>  behind 30 cm of NBS 04 concrete: the
//                                catalog entry (the G-P concrete, the floor)
//                                or the same parts as a mixture (its
//                                equivalent atomic number)
// The absolute times depend on the machine.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "rpcalc_api.h"

namespace {

struct Nuclide {
    const char *name;
    rpcalc_nuclide key;
};

const Nuclide NUCLIDES[] = {{"Co60", {27, 60, 0}}, {"Ir192", {77, 192, 0}}};

rpcalc_layer catalog_layer(const char *name, double cm) {
    rpcalc_material m{};
    rpcalc_material_find(name, &m);
    rpcalc_layer l{};
    l.material = m.id;
    l.buildup_medium = -1;
    l.thickness_cm = cm;
    return l;
}

void run(benchmark::State &state, rpcalc_nuclide key, const std::vector<rpcalc_layer> &layers,
         const rpcalc_dose_options &options) {
    const double distance = 1.0;
    double rate = 0;
    for (auto _ : state) {
        if (rpcalc_dose_rate(key, 1e9, &distance, 1, layers.data(), layers.size(), &options, &rate,
                             1, nullptr) != RPCALC_OK) {
            state.SkipWithError("rpcalc_dose_rate failed");
            break;
        }
        benchmark::DoNotOptimize(rate);
    }
}

void register_all() {
    const struct {
        const char *name;
        int32_t rule;
    } rules[] = {{"last", RPCALC_BUILDUP_LAST},
                 {"largest", RPCALC_BUILDUP_LARGEST},
                 {"broder", RPCALC_BUILDUP_BRODER}};
    const std::vector<rpcalc_layer> three = {
        catalog_layer("water", 20), catalog_layer("steel", 0.15), catalog_layer("lead", 1)};
    rpcalc_layer mixture = catalog_layer("concrete", 30);
    rpcalc_material concrete{};
    rpcalc_material_find("concrete", &concrete);
    mixture.material = 0;
    mixture.density_g_cm3 = concrete.default_density_g_cm3;
    mixture.part_count = concrete.part_count;
    for (int32_t i = 0; i < concrete.part_count; ++i)
        mixture.parts[i] = concrete.parts[i];
    for (const Nuclide &n : NUCLIDES) {
        for (const auto &r : rules) {
            rpcalc_dose_options o;
            rpcalc_dose_options_default(&o);
            o.buildup_rule = r.rule;
            benchmark::RegisterBenchmark(
                (std::string("Dose/Rule/") + r.name + "/" + n.name).c_str(),
                [key = n.key, three, o](benchmark::State &s) { run(s, key, three, o); });
        }
        rpcalc_dose_options o;
        rpcalc_dose_options_default(&o);
        benchmark::RegisterBenchmark((std::string("Dose/Medium/catalog/") + n.name).c_str(),
                                     [key = n.key, o](benchmark::State &s) {
                                         run(s, key, {catalog_layer("concrete", 30)}, o);
                                     });
        benchmark::RegisterBenchmark(
            (std::string("Dose/Medium/equivalent-z/") + n.name).c_str(),
            [key = n.key, mixture, o](benchmark::State &s) { run(s, key, {mixture}, o); });
    }
}

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    register_all();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
