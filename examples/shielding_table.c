/* shielding_table: a C host of the stateless interface. Prints the unshielded
 * rate constants (air kerma and H*(10) at 1 m, 10 keV cut-off, short-lived
 * progeny in equilibrium) and the tenth-value layers in lead, carbon steel
 * and ordinary concrete, broad beam (with buildup) and narrow beam, of
 * Co-60, Cs-137+, Ir-192 and I-131.
 *
 * TVL1 is the thickness that brings the air-kerma rate to 1/10 of the
 * unshielded rate; TVLe, the equilibrium tenth-value layer, is the mean of
 * the next three: (t(1e-4) - t(1e-1)) / 3.
 */
#include <stdio.h>

#include "rpcalc_api.h"

static const double DISTANCE_M = 5.0; /* room for the thickest slab */
static const double ACTIVITY_BQ = 1e9;

/* The thickness (cm) of the material for a rate of fraction * unshielded. */
static int thickness(rpcalc_nuclide key, const char *material, const rpcalc_dose_options *options,
                     double unshielded, double fraction, double *cm) {
    rpcalc_material m;
    if (rpcalc_material_find(material, &m) != RPCALC_OK) return 1;
    rpcalc_layer layer = {0};
    layer.material = m.id;
    layer.buildup_medium = -1;
    const rpcalc_status s = rpcalc_dose_thickness(key, ACTIVITY_BQ, DISTANCE_M, &layer, 1, 0,
                                                  unshielded * fraction, options, cm, NULL, NULL);
    if (s != RPCALC_OK) fprintf(stderr, "%s: %s\n", material, rpcalc_strerror(s));
    return s != RPCALC_OK;
}

int main(void) {
    const char *names[] = {"Co-60", "Cs-137", "Ir-192", "I-131"};
    const char *materials[] = {"lead", "carbon-steel", "concrete"};
    rpcalc_dose_options kerma;
    rpcalc_dose_options_default(&kerma);
    kerma.quantity = RPCALC_AIR_KERMA;
    rpcalc_dose_options hstar;
    rpcalc_dose_options_default(&hstar);
    printf("%-8s %14s %14s %14s\n", "nuclide", "Ka uGy m2/h/GBq", "R cm2/h/mCi",
           "H*10 uSv m2/h/GBq");
    for (int n = 0; n < 4; ++n) {
        rpcalc_nuclide key;
        if (rpcalc_nuclide_parse(names[n], &key) != RPCALC_OK) return 1;
        const double one_m = 1.0;
        double k = 0, h = 0;
        if (rpcalc_dose_rate(key, ACTIVITY_BQ, &one_m, 1, NULL, 0, &kerma, &k, 1, NULL) ||
            rpcalc_dose_rate(key, ACTIVITY_BQ, &one_m, 1, NULL, 0, &hstar, &h, 1, NULL))
            return 1;
        printf("%-8s %14.2f %14.3f %14.1f\n", names[n], k * 1e6, k * 1e6 / 23.69, h * 1e6);
    }
    printf("\ntenth-value layers of air kerma (cm): TVL1 and TVLe\n");
    printf("%-8s %-13s %9s %9s %9s %9s\n", "nuclide", "material", "TVL1 bb", "TVLe bb", "TVL1 nb",
           "TVLe nb");
    for (int n = 0; n < 4; ++n) {
        rpcalc_nuclide key;
        rpcalc_nuclide_parse(names[n], &key);
        const double d = DISTANCE_M;
        double bare = 0;
        if (rpcalc_dose_rate(key, ACTIVITY_BQ, &d, 1, NULL, 0, &kerma, &bare, 1, NULL)) return 1;
        for (int m = 0; m < 3; ++m) {
            double t[2][2];
            for (int beam = 0; beam < 2; ++beam) {
                rpcalc_dose_options o = kerma;
                o.beam = beam == 0 ? RPCALC_BEAM_BROAD : RPCALC_BEAM_NARROW;
                double t1 = 0, t4 = 0;
                if (thickness(key, materials[m], &o, bare, 1e-1, &t1) ||
                    thickness(key, materials[m], &o, bare, 1e-4, &t4))
                    return 1;
                t[beam][0] = t1;
                t[beam][1] = (t4 - t1) / 3;
            }
            printf("%-8s %-13s %9.2f %9.2f %9.2f %9.2f\n", names[n], materials[m], t[0][0], t[0][1],
                   t[1][0], t[1][1]);
        }
    }
    return 0;
}
