/*
 * rpcalc.h: the exported interface of the rpcalc radiological protection
 * calculation library.
 *
 * The library answers questions about radionuclides (half-lives, activities,
 * decay modes and energies), decays nuclide inventories through their whole
 * decay trees, lists gamma and x-ray lines, and gives photon attenuation and
 * energy-absorption coefficients, shield attenuation, buildup factors and
 * photon dose rates. All nuclear and photon data are built into the library.
 *
 * Conventions shared by every export
 * ----------------------------------
 *  - int is a 32-bit signed integer, double a 64-bit IEEE number.
 *  - Caller arrays are 1-based: element 0 is neither read nor written, except
 *    where an export says otherwise (the mixture arrays of GETMAT_ATTEN and
 *    GETMAT_ATTEN_ENG are 0-based; element 0 of the LOAD_SHIELD arrays, row 0
 *    and column 0 of the DECAY result and of the LOAD_BUILDUPT matrix carry
 *    data). The library never checks array sizes: each export states how many
 *    elements the caller provides.
 *  - Units: energies in eV, times in s, masses in g, activities in Bq, doses
 *    in Sv, dose rates in Sv per hour at 1 m, mass coefficients in cm^2/g,
 *    densities in g/cm^3, thicknesses in cm.
 *  - A nuclide key is (Z, A, state): Z 1..110, A 1..270, state 0 (ground),
 *    1 (first isomer) or 2 (second isomer). The key (110, 270, 0) is the
 *    fission sink, the entry that stands for the products of fission: every
 *    query accepts it and answers as for a nuclide whose properties are all 0.
 *  - A ZAS code identifies a nuclide in result matrices:
 *    Z * 10000 + state * 1000 + A (Co-60 is 270060, Ba-137m is 561137).
 *  - No export allocates, throws, prints, logs, or touches files. Errors come
 *    back in the result, as an int or as the same number in a double.
 *
 * Result codes
 * ------------
 * Every code an export returns. Each export's block below says which of them
 * it can return and when.
 *
 *   -2   The nuclide key is outside Z 1..110, A 1..270, state 0..2, or names
 *        no nuclide of the built-in tables (for such a key GETATTEN, GETSV
 *        and GETMCNPWT return 0 and DECAY returns 98).
 *        The material row is outside 1..154 or holds no data (for a mixture
 *        or shield component the -2 is multiplied by the weight and summed).
 *        A ZAS code held in the inventory names no nuclide (inventory
 *        spectra).
 *        The stack of pending subranges of GETIDXTAB is full.
 *   -3   DECAY: the amount is not a finite number greater than 0.
 *   -4   DECAY: the point count is below 1 or above 1000.
 *   -5   DECAY: the first time is after the last time, a time is negative or
 *        not a finite number, or a point of the grid is not finite.
 *   -6   DECAY: the call's settings differ from those of the accumulated
 *        inventory; the inventory has been cleared.
 *   -7   GETSV, GETDOSE, GETMCNPWT: the computed value is negative.
 *   -8   DECAY: the inventory's balance check failed (atoms left the
 *        inventory, through fission or into nuclides of Z 100 or more).
 *   -9   The photon energy is not greater than 0, or above the top of the
 *        coefficient table (for a mixture or shield component the -9 is
 *        weighted and summed).
 *        A list is longer than the export handles: more than 100 mixture
 *        components, more than 100 lines above the floor (GETATTEN), more
 *        than 999 lines in an inventory spectrum.
 *   -10  The photon energy is below the bottom of the coefficient table (for a
 *        mixture or shield component, or a line below 1 keV in GETATTEN, the
 *        -10 is weighted and summed).
 *        GETBUILDUP: the depth is negative, NaN or beyond the loaded table,
 *        or lies in an interval of the table whose depths are not finite.
 *   -11  LOAD_SHIELD: the density is not greater than 0, or not finite.
 *        PHOTONATTEN, GETMFP: no shield is loaded.
 *        LOAD_BUILDUPT: a table dimension is above 500.
 *        LOAD_TAYLORS: the slot is outside 0..100.
 *   -12  LOAD_SHIELD: 100 or more components (at most 99 are accepted).
 *        LOAD_BUILDUPT: a table dimension is below 3.
 *        LOAD_TAYLORS: the element count is above 500.
 *   -13  GETATTEN, PHOTONENGABS: no shield is loaded.
 *        LOAD_BUILDUPT: a buildup factor is not greater than 0; no table is
 *        loaded afterwards.
 *        GETBUILDUP: the energy is not greater than 0, or NaN.
 *   -14  GETBUILDUP: no buildup table is loaded, the interpolated value
 *        would overflow, or the energies of the interval are not finite.
 *   12   DECAY: more than 999 nuclides met in one call, or the inventory
 *        would hold more than 300 nuclides; the inventory is unchanged.
 *   93   DECAY: the parent's decay tree holds more than 300 nuclides or a
 *        path of more than 100 members (no tree of the built-in data does).
 *   98   DECAY: the parent, or a nuclide of its decay tree, has no table
 *        entry.
 *
 * The DECAY codes 12, 93 and 98 are positive: a host must not read every
 * positive result of DECAY as a nuclide count.
 *
 * Decay mode codes (GETDECAYMODE)
 * -------------------------------
 *    1 spontaneous fission            2 alpha decay
 *    3 electron capture / beta+       4 isomeric transition
 *    5 two-proton emission            6 beta+-delayed proton emission
 *                                       (one or more protons)
 *    7 beta- decay                    8 beta- decay to an isomeric state
 *    9 beta--delayed neutron emission (one or more neutrons)
 *   10 proton emission               11 beta+-delayed alpha emission
 *   12 beta--delayed alpha emission  13 electron capture / beta+ to an isomer
 *   14 neutron emission (one or two) 15 double beta- decay
 *   16 isomeric transition of a second isomeric state
 *   17 electron capture / beta+ to a second isomeric state
 *   18 beta- decay to a second isomeric state
 *   19 alpha decay to an isomeric state
 *   20 electron-capture-delayed fission
 *   No other code occurs. A code names the kind of decay, not the daughter:
 *   code 6 covers one or more protons after electron capture / beta+, and
 *   the daughter of each branch is that of the evaluated data.
 *
 * Threads
 * -------
 * No export takes a lock. These use no store but the energy floor and may run
 * at the same time on any threads: HALFLIFE, GETBEQ, GETMASS, GETTOXIC,
 * GETDECAYMODE, GETDECAYENG, GETXRAYS, GETIDXTAB, LISTCONSOL, GETABSORB,
 * GETEXPOSURE, GETELEM_ATTEN, GETELEM_ATTEN_ENG, GETMAT_ATTEN,
 * GETMAT_ATTEN_ENG, GETSV, GETDOSE, GETMCNPWT, GETVERSION, GETENERGYMIN.
 * The writers of a store (SETENERGYMIN, DECAY, RESETMEM, LOAD_SHIELD,
 * LOAD_BUILDUPT, LOAD_TAYLORS) must not overlap any export that reads or
 * writes the same store; the host serialises such calls.
 *
 * Changes from the behaviour first documented
 * -------------------------------------------
 * Mends of plainly wrong results; the blocks below give the details.
 *  - DECAY lists a nuclide once its mass exceeds 1e-25 g or its activity
 *    exceeds 1e-15 of the call's initial activity (before: by mass alone,
 *    so small sources lost their short-lived progeny: 1 ng of Th-232 at
 *    1e10 y showed 7.0 times its own activity instead of 10.0).
 *  - DECAY stores every nuclide a call lists, up to the store's 300 in all,
 *    with no smaller limit per call (a limit of 98 would drop the rest of
 *    Au-173m's 107 silently).
 *  - LOAD_SHIELD refuses a density that is NaN or infinite with -11, not
 *    only one not above 0 (PHOTONATTEN and GETMFP gave +inf or NaN). GETMFP
 *    of a slab of thickness 0 is 0 even where PHOTONATTEN is +inf.
 *  - GETDECAYENG selector 2 is the evaluated data's mean energy of heavy
 *    particles: alpha particles and the other heavy particles counted there
 *    (protons among them), not alpha particles alone: Li-4, a proton
 *    emitter, gives 3.10 MeV.
 */
#ifndef RPCALC_H
#define RPCALC_H

#if defined(_WIN32)
#if defined(RPCALC_BUILDING)
#define RPCALC_API __declspec(dllexport)
#else
#define RPCALC_API __declspec(dllimport)
#endif
#else
#define RPCALC_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Frame ------------------------------------------------------------- */

/* GETVERSION: the interface version. Returns 101. */
RPCALC_API int GETVERSION(void);

/* SETENERGYMIN: set the photon energy floor (eV). Line lists of one nuclide,
 * GETATTEN and the dose estimates keep only lines whose energy is strictly
 * greater than the floor. A negative floor is stored as 0. Returns 0. The
 * floor is 0 at load; clearing the inventory leaves it unchanged. */
RPCALC_API int SETENERGYMIN(int floor_ev);

/* GETENERGYMIN: the stored energy floor in eV. */
RPCALC_API int GETENERGYMIN(void);

/* ---- Nuclide properties ------------------------------------------------ */

/* HALFLIFE: half-life in s; 0 for a nuclide that does not decay; -2. */
RPCALC_API double HALFLIFE(int Z, int A, int state);

/* GETBEQ: activity (Bq) of mass_g grams; 0 for a stable nuclide; -2.
 * The mass is not checked: a negative mass gives a negative activity. */
RPCALC_API double GETBEQ(int Z, int A, int state, double mass_g);

/* GETMASS: mass (g) of activity_bq becquerel; 0 for a stable nuclide; -2. */
RPCALC_API double GETMASS(int Z, int A, int state, double activity_bq);

/* GETTOXIC: committed effective dose (Sv) from ingesting mass_g grams
 * (ICRP 68 worker coefficients); 0 where no coefficient is given; -2. */
RPCALC_API double GETTOXIC(int Z, int A, int state, double mass_g);

/* GETDECAYMODE: writes the nuclide's decay modes, in the order of the data,
 * to codes[1..n] (decay mode codes above) and percents[1..n] (percent of
 * decays). Returns n (0 when the nuclide has none; nothing written) or -2.
 * Arrays of 6 elements always suffice. */
RPCALC_API int GETDECAYMODE(int *codes, double *percents, int Z, int A, int state);

/* GETDECAYENG: mean energy (eV) emitted per decay. selector 0: electrons
 * (beta particles, conversion and Auger electrons); 1: photons; 2: alpha
 * particles and other heavy particles; 3: the total of 0, 1 and 2. A nuclide
 * without decay energies gives 0. Returns -2 for a bad key or a selector
 * outside 0..3. */
RPCALC_API double GETDECAYENG(int Z, int A, int state, int selector);

/* ---- Decay of an inventory ---------------------------------------------- */

/* DECAY: decays amount_g grams of the parent (Z, A, state) over a grid of
 * points times and adds the result to the accumulated inventory; then writes
 * the whole inventory to result, a row-major matrix of 1001 x 301 doubles
 * (element [w][j] at w * 301 + j):
 *   [0][j], j = 1..count  ZAS code of inventory nuclide j
 *   [w][0], w = 1..points time of point w (s)
 *   [w][j]                quantity of nuclide j at point w, per mode
 *   every other cell      0
 * Grid: points 1 gives t_max_s alone; 2 gives 0 and t_max_s; more points
 * give 0, then t_min_s growing logarithmically to t_max_s, or, when
 * t_min_s is 0, points linearly spaced from 0 to t_max_s. points is 1..1000.
 * mode: 0 clears the inventory and returns 0; 1 mass (g); 2 activity (Bq);
 * 3 dose rate at 1 m (Sv/h); 4 committed ingestion dose (Sv); any other mode
 * updates the inventory and leaves the result all 0.
 * Amounts: the tree is solved in atoms, so each mass is the nuclide's own
 * (its atoms times its atomic mass; the total falls with every decay by the
 * mass carried away), and each activity, dose rate and ingestion dose is that
 * of the nuclide's own atoms (activity = decay constant x atoms). Every
 * amount of a listed nuclide from the point it is first listed is accurate
 * relative to itself, not only to the parent: to about 1e-12 of itself, or
 * 1e-26 of the parent's atoms where that is larger; none is negative, except
 * the cells of the free neutron (ZAS code 1, the daughter of neutron
 * emission) in modes 2, 3 and 4, which hold -2: the nuclide queries take no
 * key of Z 0, so it has no activity, dose rate or ingestion dose here (its
 * mass in mode 1 is its own); at t = 0 the parent holds exactly its
 * amount. Equal decay constants within a tree are solved exactly.
 * Listing: a nuclide of the call's tree is listed from the first point at
 * which its mass exceeds 1e-25 g or its activity exceeds 1e-15 of the call's
 * initial activity (the parent's at 0 s), whichever comes first, in every
 * mode alike (the columns do not depend on the mode). The activity share
 * keeps the short-lived progeny of small sources (Rn-220, Po-216, Po-212 and
 * Tl-208 of 1 ng of Th-232, Po-214 of 1 ug of U-238), whose masses stay
 * below 1e-25 g while their activities match the parent's. Every nuclide the
 * mass floor alone would list is listed; for small sources more columns
 * appear than by mass alone, their order can differ, and code 12 (more than
 * 300 stored nuclides) can be reached with fewer calls. A parent amount at
 * or below 1e-25 g is skipped: nothing is solved or listed.
 * A call adds exactly 0 to a nuclide's cells before the point it is first
 * listed, and nothing for a member it never lists, while the true amount
 * can be up to the listing floor (1e-25 g, or an activity of 1e-15 of the
 * initial): the accuracy above holds from the first listed point on.
 * Every listed nuclide is stored (Z of 100 or more excepted): there is no
 * limit on the nuclides one call adds but the store's 300 (on a logarithmic
 * grid from 1 ns to 1e17 s, Au-173m lists 107 and Tl-177 118).
 * The first call on an empty inventory adopts its settings (t_min_s, t_max_s,
 * points, mode), a grid ending at 0 s included; later calls must repeat them
 * exactly or get -6 (which empties the inventory). Settings that fail the
 * checks stay adopted until RESETMEM.
 * The balance check (-8) counts atoms, as grams of parent material: those
 * that fission or become nuclides of Z 100 or more leave the inventory.
 * Returns the number of nuclides in the inventory (at most 300), 0 for mode
 * 0, or -2, -3, -4, -5, -6, -8, 12, 93, 98. */
RPCALC_API int DECAY(double *result, int Z, int A, int state, double amount_g, double t_min_s,
                     double t_max_s, int points, int mode);

/* RESETMEM: empties the inventory and forgets its settings. Returns 0. */
RPCALC_API int RESETMEM(void);

/* ---- Photon lines ------------------------------------------------------- */

/* GETGAMMA: the nuclide's gamma lines above the energy floor, ascending, at
 * energies[1..n] (eV) and intensities[1..n] (photons per decay). Returns n,
 * or -2. With the key (0, 0, 0) while the inventory holds nuclides: the
 * inventory spectrum (every stored nuclide's lines weighted by its share of
 * the inventory's activity at the last time point, descending, lines of equal
 * energy merged, floor not applied); returns the number of distinct lines, 0,
 * -2 or -9. Arrays of 1000 elements always suffice. */
RPCALC_API int GETGAMMA(double *energies, double *intensities, int Z, int A, int state);

/* GETXRAYS: the nuclide's x-ray and annihilation lines above the energy
 * floor, ascending. Returns n, or -2. No inventory mode. */
RPCALC_API int GETXRAYS(double *energies, double *intensities, int Z, int A, int state);

/* GETPHOTONS: gamma lines, then x-ray lines, as GETGAMMA and GETXRAYS give
 * them (not sorted across the two kinds). With the key (0, 0, 0) while the
 * inventory holds nuclides: the inventory spectrum of both kinds. */
RPCALC_API int GETPHOTONS(double *energies, double *intensities, int Z, int A, int state);

/* ---- List utilities ------------------------------------------------------ */

/* GETIDXTAB: writes index[1..n], a permutation of 1..n along which
 * values[1..n] ascend (median-of-three quicksort with insertion for short
 * ranges; reproducible order among equal values). Values are not changed.
 * Returns 0, or -2 when the stack of pending subranges is full. n < 1 writes
 * nothing. */
RPCALC_API int GETIDXTAB(const double *values, int *index, int n);

/* LISTCONSOL: groups equal neighbours of values[1..n] (exact equality; a NaN
 * equals nothing). heads[1..m] receives the position of each group's first
 * entry, distances[2..n] each entry's distance from its group's head.
 * Returns m; 0 for n < 1 (nothing written). */
RPCALC_API int LISTCONSOL(const double *values, int *heads, int *distances, int n);

/* ---- Absorption coefficients ------------------------------------------- */

/* GETABSORB: mass energy-absorption coefficient of soft tissue (cm^2/g) at
 * energy_ev; a fit below 1 keV; -9 for energy <= 0 or above 20 MeV. */
RPCALC_API double GETABSORB(double energy_ev);

/* GETEXPOSURE: the same for dry air. */
RPCALC_API double GETEXPOSURE(double energy_ev);

/* ---- Element and material coefficients --------------------------------- */

/* GETELEM_ATTEN: mass attenuation coefficient (cm^2/g) of material row 1..154
 * (1..92 the elements by Z, 120..154 compounds and mixtures) at energy_ev.
 * Returns -9 (energy <= 0 or above the row's table), -2 (row outside 1..154
 * or without data), -10 (below the row's table), checked in that order. */
RPCALC_API double GETELEM_ATTEN(int row, double energy_ev);

/* GETELEM_ATTEN_ENG: the same for the mass energy-absorption coefficient. */
RPCALC_API double GETELEM_ATTEN_ENG(int row, double energy_ev);

/* GETMAT_ATTEN: sum of weights[i] * mu/rho(rows[i], energies[i]) over the
 * 0-based components i = 0, 1, ... up to the first energies[i] that is not
 * greater than 0 (a NaN ends the list too). A component's error value is
 * weighted and summed. Returns -9 when energies[0] is not greater than 0 or
 * more than 100 components are given. */
RPCALC_API double GETMAT_ATTEN(const int *rows, const double *energies, const double *weights);

/* GETMAT_ATTEN_ENG: the same for the mass energy-absorption coefficient. */
RPCALC_API double GETMAT_ATTEN_ENG(const int *rows, const double *energies, const double *weights);

/* ---- Shield -------------------------------------------------------------- */

/* LOAD_SHIELD: defines the shield slab. a[0] density (g/cm^3), b[0]
 * thickness (cm); a[i], i >= 1, material row (integer part used), b[i] its
 * mass fraction; the list ends before the first a[i] <= 0. Returns the index
 * of that ending element (components + 1), -11 (density not greater than 0,
 * NaN or infinite; the previous shield stays) or -12 (100 or more
 * components; the first 100 are kept). */
RPCALC_API int LOAD_SHIELD(const double *a, const double *b);

/* GETATTEN: sum over the nuclide's photon lines above the floor of the
 * shield's mass attenuation coefficient (cm^2/g). Returns -13 (no shield,
 * checked first), -2 (key out of range), 0 (no lines, or no such nuclide),
 * -9 (more than 100 lines above the floor). */
RPCALC_API double GETATTEN(int Z, int A, int state);

/* PHOTONATTEN: the shield's linear attenuation coefficient (1/cm); -9, -11. */
RPCALC_API double PHOTONATTEN(double energy_ev);

/* PHOTONENGABS: the shield's mass energy-absorption coefficient (cm^2/g);
 * -9, -13. */
RPCALC_API double PHOTONENGABS(double energy_ev);

/* GETMFP: the shield's thickness in mean free paths; -9, -11, or a negative
 * PHOTONATTEN result passed through. A slab of thickness 0 has depth 0 (even
 * where PHOTONATTEN is +inf, a density near 1e308); an infinite thickness
 * gives +inf. */
RPCALC_API double GETMFP(double energy_ev);

/* ---- Buildup ------------------------------------------------------------- */

/* LOAD_BUILDUPT: loads a buildup table from matrix, 501 doubles per row:
 * [0][j], j = 1..energy_count, energies ascending; [i][0], i = 1..depth_count,
 * depths (mean free paths) descending; [i][j] factors > 0. Returns 0, -11
 * (a count above 500), -12 (a count below 3), -13 (a factor <= 0). Any
 * failure leaves no table loaded. */
RPCALC_API int LOAD_BUILDUPT(const double *matrix, int depth_count, int energy_count);

/* GETBUILDUP: buildup factor at energy (units of the loaded table) and
 * depth_mfp: log-linear in energy (extrapolated beyond the table), linear in
 * depth, falling to 1 at depth 0. Returns -14 (no table, overflow, or an
 * energy interval whose ends are not finite), -10 (depth < 0, NaN, beyond
 * the table, or in an interval whose depths are not finite), -13 (energy
 * <= 0 or NaN). Any other result is a finite number. */
RPCALC_API double GETBUILDUP(double energy, double depth_mfp);

/* LOAD_TAYLORS: stores four coefficient arrays of N + 1 elements, N =
 * trunc(first[0] + 1), in slot trunc(second[0]) of the Taylor store (read by
 * no export). Returns 0, -11 (slot outside 0..100) or -12 (N above 500);
 * nothing is written on failure. */
RPCALC_API int LOAD_TAYLORS(const double *first, const double *second, const double *third,
                            const double *fourth);

/* ---- Dose estimates ------------------------------------------------------ */

/* GETDOSE: dose rate at 1 m (Sv/h) per Bq from the nuclide's photon lines
 * above the floor, weighted by soft-tissue energy absorption. -2, -7. */
RPCALC_API double GETDOSE(int Z, int A, int state);

/* GETSV: dose rate at 1 m (Sv/h) of activity_bq becquerel. 0 for a key that
 * names no nuclide; -2 for a key out of range; -7 for a negative result. */
RPCALC_API double GETSV(int Z, int A, int state, double activity_bq);

/* GETMCNPWT: photons per decay above the floor; 0, -2, -7. */
RPCALC_API double GETMCNPWT(int Z, int A, int state);

#ifdef __cplusplus
} /* extern "C" */

namespace MathFuncs {
/* The same seven exports as static members, for C++ hosts. Each behaves
 * exactly as the plain export of the same name. */
class RPCALC_API MyMathFuncs {
  public:
    static int GETIDXTAB(const double *values, int *index, int n);
    static int LISTCONSOL(const double *values, int *heads, int *distances, int n);
    static double GETMAT_ATTEN_ENG(const int *rows, const double *energies, const double *weights);
    static double PHOTONATTEN(double energy_ev);
    static double PHOTONENGABS(double energy_ev);
    static double GETMFP(double energy_ev);
    static int LOAD_TAYLORS(const double *first, const double *second, const double *third,
                            const double *fourth);
};
} // namespace MathFuncs
#endif

#endif /* RPCALC_H */
