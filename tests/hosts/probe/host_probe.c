/*
 * host_probe: a host program that loads the rpcalc shared library at run
 * time, binds every export by its plain name, and runs representative calls
 * of each family. It prints one line per result, "i name value" for ints and
 * "d name value" for doubles, so that the output of the Windows DLL under
 * wine can be compared with the output of the Linux library.
 *
 *   host_probe [library]     default: rpcalc.dll (Windows), librpcalc.so
 *
 * Exit status: 0 when every export was bound and the checks below held,
 * 1 otherwise.
 */
#include "probe_host.h"

/* ---- The exports, as a host declares them --------------------------------- */

typedef int (*IntOfVoid)(void);
typedef int (*IntOfInt)(int);
typedef double (*DoubleOfKey)(int, int, int);
typedef double (*DoubleOfKeyDouble)(int, int, int, double);
typedef int (*DecayModeFn)(int *, double *, int, int, int);
typedef double (*DecayEnergyFn)(int, int, int, int);
typedef int (*DecayFn)(double *, int, int, int, double, double, double, int, int);
typedef int (*LinesFn)(double *, double *, int, int, int);
typedef int (*IndexTableFn)(const double *, int *, int);
typedef int (*ConsolidateFn)(const double *, int *, int *, int);
typedef double (*DoubleOfDouble)(double);
typedef double (*DoubleOfIntDouble)(int, double);
typedef double (*MixtureFn)(const int *, const double *, const double *);
typedef int (*ShieldFn)(const double *, const double *);
typedef int (*BuildupTableFn)(const double *, int, int);
typedef double (*BuildupFn)(double, double);
typedef int (*TaylorsFn)(const double *, const double *, const double *, const double *);

struct Exports {
    IntOfVoid GETVERSION;
    IntOfInt SETENERGYMIN;
    IntOfVoid GETENERGYMIN;
    DoubleOfKey HALFLIFE;
    DoubleOfKeyDouble GETBEQ;
    DoubleOfKeyDouble GETMASS;
    DoubleOfKeyDouble GETTOXIC;
    DecayModeFn GETDECAYMODE;
    DecayEnergyFn GETDECAYENG;
    DecayFn DECAY;
    IntOfVoid RESETMEM;
    LinesFn GETGAMMA;
    LinesFn GETXRAYS;
    LinesFn GETPHOTONS;
    IndexTableFn GETIDXTAB;
    ConsolidateFn LISTCONSOL;
    DoubleOfDouble GETABSORB;
    DoubleOfDouble GETEXPOSURE;
    DoubleOfIntDouble GETELEM_ATTEN;
    DoubleOfIntDouble GETELEM_ATTEN_ENG;
    MixtureFn GETMAT_ATTEN;
    MixtureFn GETMAT_ATTEN_ENG;
    ShieldFn LOAD_SHIELD;
    DoubleOfKey GETATTEN;
    DoubleOfDouble PHOTONATTEN;
    DoubleOfDouble PHOTONENGABS;
    DoubleOfDouble GETMFP;
    BuildupTableFn LOAD_BUILDUPT;
    BuildupFn GETBUILDUP;
    TaylorsFn LOAD_TAYLORS;
    DoubleOfKey GETDOSE;
    DoubleOfKeyDouble GETSV;
    DoubleOfKey GETMCNPWT;
};

#define BIND(name) bind(library, #name, &exports.name, sizeof exports.name)

static void print_lines(const char *name, int count, const double *energies,
                        const double *intensities) {
    char label[64];
    print_int(name, count);
    for (int i = 1; i <= count && i < 1000; ++i) {
        snprintf(label, sizeof label, "%s.energy[%d]", name, i);
        print_double(label, energies[i]);
        snprintf(label, sizeof label, "%s.intensity[%d]", name, i);
        print_double(label, intensities[i]);
    }
}

/* Caller arrays. The decay result is 1001 x 301 doubles (2.4 MB) and the
 * buildup matrix 501 doubles per row: both far too big for a thread's stack. */
enum { DECAY_ROWS = 1001, DECAY_COLUMNS = 301, BUILDUP_ROW = 501, LINES = 1000 };
static double decay_result[DECAY_ROWS * DECAY_COLUMNS];
static double buildup_matrix[4 * BUILDUP_ROW];
static double energies[LINES];
static double intensities[LINES];

static void probe_frame(const struct Exports *x) {
    print_int("GETVERSION", x->GETVERSION());
    check(x->GETVERSION() == 101, "GETVERSION is 101");
    print_int("GETENERGYMIN.fresh", x->GETENERGYMIN());
    print_int("SETENERGYMIN(-5)", x->SETENERGYMIN(-5));
    print_int("GETENERGYMIN.after_negative", x->GETENERGYMIN());
}

static void probe_nuclides(const struct Exports *x) {
    print_double("HALFLIFE(Co-60)", x->HALFLIFE(27, 60, 0));
    print_double("HALFLIFE(Tc-99m)", x->HALFLIFE(43, 99, 1));
    print_double("HALFLIFE(Z=0,A=1)", x->HALFLIFE(0, 1, 0));
    check(x->HALFLIFE(0, 1, 0) == -2.0, "HALFLIFE of an out-of-range key is -2");
    print_double("GETBEQ(Co-60,1ug)", x->GETBEQ(27, 60, 0, 1e-6));
    print_double("GETMASS(Co-60,1Ci)", x->GETMASS(27, 60, 0, 3.7e10));
    print_double("GETTOXIC(Cs-137,1ng)", x->GETTOXIC(55, 137, 0, 1e-9));

    int codes[8] = {0};
    double percents[8] = {0};
    int modes = x->GETDECAYMODE(codes, percents, 95, 242, 1);
    print_int("GETDECAYMODE(Am-242m)", modes);
    for (int i = 1; i <= modes && i < 8; ++i) {
        char label[64];
        snprintf(label, sizeof label, "GETDECAYMODE.code[%d]", i);
        print_int(label, codes[i]);
        snprintf(label, sizeof label, "GETDECAYMODE.percent[%d]", i);
        print_double(label, percents[i]);
    }
    for (int selector = 0; selector <= 3; ++selector) {
        char label[64];
        snprintf(label, sizeof label, "GETDECAYENG(Co-60,%d)", selector);
        print_double(label, x->GETDECAYENG(27, 60, 0, selector));
    }
}

/* A line list call; element 0 of both arrays must come back untouched. */
static void run_lines(const char *name, LinesFn lines, int Z, int A, int state) {
    energies[0] = -1.0;
    intensities[0] = -1.0;
    print_lines(name, lines(energies, intensities, Z, A, state), energies, intensities);
    check(energies[0] == -1.0 && intensities[0] == -1.0, "line lists leave element 0 alone");
}

static void probe_lines(const struct Exports *x) {
    run_lines("GETGAMMA(Co-60)", x->GETGAMMA, 27, 60, 0);
    run_lines("GETXRAYS(Tc-99m)", x->GETXRAYS, 43, 99, 1);
    run_lines("GETPHOTONS(Ba-137m)", x->GETPHOTONS, 56, 137, 1);
    run_lines("GETGAMMA(Z=0,A=60)", x->GETGAMMA, 0, 60, 0);
    print_int("SETENERGYMIN(1173200)", x->SETENERGYMIN(1173200));
    print_int("GETENERGYMIN.set", x->GETENERGYMIN());
    run_lines("GETGAMMA(Co-60,floor)", x->GETGAMMA, 27, 60, 0);
    x->SETENERGYMIN(0);

    const double values[] = {0.0, 3.0, 1.0, 2.0, 1.0, 5.0};
    int index[6] = {0};
    print_int("GETIDXTAB", x->GETIDXTAB(values, index, 5));
    for (int i = 1; i <= 5; ++i) {
        char label[32];
        snprintf(label, sizeof label, "GETIDXTAB.index[%d]", i);
        print_int(label, index[i]);
    }
    const double sorted[] = {0.0, 1.0, 1.0, 2.0, 3.0, 3.0};
    int heads[6] = {0};
    int distances[6] = {0};
    int groups = x->LISTCONSOL(sorted, heads, distances, 5);
    print_int("LISTCONSOL", groups);
    for (int i = 1; i <= groups && i <= 5; ++i) {
        char label[32];
        snprintf(label, sizeof label, "LISTCONSOL.head[%d]", i);
        print_int(label, heads[i]);
    }
    for (int i = 2; i <= 5; ++i) {
        char label[40];
        snprintf(label, sizeof label, "LISTCONSOL.distance[%d]", i);
        print_int(label, distances[i]);
    }
}

static void probe_coefficients(const struct Exports *x) {
    print_double("GETABSORB(662keV)", x->GETABSORB(662000.0));
    print_double("GETEXPOSURE(662keV)", x->GETEXPOSURE(662000.0));
    print_double("GETELEM_ATTEN(Pb,1MeV)", x->GETELEM_ATTEN(82, 1e6));
    print_double("GETELEM_ATTEN_ENG(Fe,1MeV)", x->GETELEM_ATTEN_ENG(26, 1e6));
    print_double("GETELEM_ATTEN(row 200)", x->GETELEM_ATTEN(200, 1e6));
    print_double("GETELEM_ATTEN(Pb,10eV)", x->GETELEM_ATTEN(82, 10.0));
    print_double("GETABSORB(0)", x->GETABSORB(0.0));
    /* Water by mass fractions of H and O; the list ends at energy 0. */
    const int rows[] = {1, 8, 0};
    const double component_energies[] = {1e6, 1e6, 0.0};
    const double weights[] = {0.111894, 0.888106, 0.0};
    print_double("GETMAT_ATTEN(water,1MeV)", x->GETMAT_ATTEN(rows, component_energies, weights));
    print_double("GETMAT_ATTEN_ENG(water,1MeV)",
                 x->GETMAT_ATTEN_ENG(rows, component_energies, weights));
}

static void probe_shield(const struct Exports *x) {
    /* A freshly loaded library has no shield. */
    print_double("PHOTONATTEN(no shield)", x->PHOTONATTEN(1e6));
    print_double("PHOTONENGABS(no shield)", x->PHOTONENGABS(1e6));
    print_double("GETMFP(no shield)", x->GETMFP(1e6));
    print_double("GETATTEN(no shield)", x->GETATTEN(27, 60, 0));
    check(x->PHOTONATTEN(1e6) == -11.0 && x->GETATTEN(27, 60, 0) == -13.0,
          "a fresh library has no shield");
    /* 5 cm of lead: density and thickness in element 0, one component. */
    const double a[] = {11.35, 82.0, 0.0};
    const double b[] = {5.0, 1.0, 0.0};
    print_int("LOAD_SHIELD(5cm Pb)", x->LOAD_SHIELD(a, b));
    print_double("PHOTONATTEN(1MeV)", x->PHOTONATTEN(1e6));
    print_double("PHOTONENGABS(1MeV)", x->PHOTONENGABS(1e6));
    print_double("GETMFP(661.657keV)", x->GETMFP(661657.0));
    print_double("GETATTEN(Co-60)", x->GETATTEN(27, 60, 0));
}

static void probe_buildup(const struct Exports *x) {
    /* Three depths (descending) by three energies, 501 doubles per row. */
    static const double table[4][4] = {
        {0.0, 0.5, 1.0, 2.0}, {4.0, 3.0, 2.5, 2.0}, {2.0, 2.0, 1.8, 1.6}, {1.0, 1.5, 1.4, 1.3}};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            buildup_matrix[i * BUILDUP_ROW + j] = table[i][j];
        }
    }
    print_double("GETBUILDUP(no table)", x->GETBUILDUP(1.0, 1.0));
    check(x->GETBUILDUP(1.0, 1.0) == -14.0, "a fresh library has no buildup table");
    print_int("LOAD_BUILDUPT(3x3)", x->LOAD_BUILDUPT(buildup_matrix, 3, 3));
    print_double("GETBUILDUP(1,2)", x->GETBUILDUP(1.0, 2.0));
    print_double("GETBUILDUP(1.5,2)", x->GETBUILDUP(1.5, 2.0));
    print_double("GETBUILDUP(1,0.5)", x->GETBUILDUP(1.0, 0.5));
    print_double("GETBUILDUP(1,5)", x->GETBUILDUP(1.0, 5.0));
    const double first[] = {3.0, 1.0, 2.0, 3.0, 4.0};
    const double second[] = {7.0, 0.5, 0.25, 0.125, 0.0625};
    const double third[] = {0.0, 1.0, 1.0, 1.0, 1.0};
    const double fourth[] = {0.0, 2.0, 2.0, 2.0, 2.0};
    print_int("LOAD_TAYLORS(slot 7)", x->LOAD_TAYLORS(first, second, third, fourth));
}

static void probe_dose(const struct Exports *x) {
    print_double("GETDOSE(Co-60)", x->GETDOSE(27, 60, 0));
    print_double("GETSV(Co-60,1Ci)", x->GETSV(27, 60, 0, 3.7e10));
    print_double("GETMCNPWT(Co-60)", x->GETMCNPWT(27, 60, 0));
}

/* A call from another thread than the one that loaded the library: the DLL
 * asked not to be told of new threads, and needs no per-thread set-up. */
struct ThreadWork {
    const struct Exports *exports;
    double half_life_s;
    int lines;
    double first_energy;
};

static void thread_work(void *argument) {
    struct ThreadWork *work = argument;
    static double thread_energies[LINES];
    static double thread_intensities[LINES];
    work->half_life_s = work->exports->HALFLIFE(27, 60, 0);
    work->lines = work->exports->GETGAMMA(thread_energies, thread_intensities, 27, 60, 0);
    work->first_energy = thread_energies[1];
}

static void probe_thread(const struct Exports *x) {
    struct ThreadWork work = {x, 0.0, 0, 0.0};
    check(run_on_thread(thread_work, &work, 0) == 0, "a thread runs");
    print_double("thread.HALFLIFE(Co-60)", work.half_life_s);
    print_int("thread.GETGAMMA(Co-60)", work.lines);
    print_double("thread.GETGAMMA(Co-60).energy[1]", work.first_energy);
    check(work.half_life_s == x->HALFLIFE(27, 60, 0), "a thread gets the same half-life");
}

/* One DECAY call: its result, then the matrix rows 0..points. */
static int run_decay(const struct Exports *x, const char *name, int Z, int A, int state,
                     double amount_g, double t_min_s, double t_max_s, int points, int mode) {
    int count = x->DECAY(decay_result, Z, A, state, amount_g, t_min_s, t_max_s, points, mode);
    print_int(name, count);
    for (int j = 1; j <= count && j < DECAY_COLUMNS; ++j) {
        char label[64];
        snprintf(label, sizeof label, "%s.code[%d]", name, j);
        print_double(label, decay_result[j]);
    }
    for (int w = 1; w <= points && count > 0; ++w) {
        char label[64];
        snprintf(label, sizeof label, "%s.time[%d]", name, w);
        print_double(label, decay_result[w * DECAY_COLUMNS]);
        for (int j = 1; j <= count && j < DECAY_COLUMNS; ++j) {
            snprintf(label, sizeof label, "%s.cell[%d][%d]", name, w, j);
            print_double(label, decay_result[w * DECAY_COLUMNS + j]);
        }
    }
    return count;
}

static void probe_decay(const struct Exports *x) {
    print_int("RESETMEM", x->RESETMEM());
    /* 1 g of Cs-137, activities at 0, 1 s and eight logarithmic steps to 1e9 s. */
    int count = run_decay(x, "DECAY(Cs-137,activity)", 55, 137, 0, 1.0, 1.0, 1e9, 10, 2);
    check(count == 3, "Cs-137 gives three nuclides");
    /* The inventory spectrum of what the call accumulated. */
    run_lines("GETGAMMA(inventory)", x->GETGAMMA, 0, 0, 0);
    run_lines("GETPHOTONS(inventory)", x->GETPHOTONS, 0, 0, 0);
    /* Other settings than the inventory's: refused, and the inventory cleared. */
    print_int("DECAY(other settings)", x->DECAY(decay_result, 55, 137, 0, 1.0, 1.0, 1e9, 11, 2));
    print_int("RESETMEM.after", x->RESETMEM());

    /* Mass of Sr-90 and its daughters on a linear grid; then dose rates of
     * Co-60 (through GETBEQ and GETSV per cell) and ingestion doses of
     * Am-242m, each on an empty inventory. */
    run_decay(x, "DECAY(Sr-90,mass)", 38, 90, 0, 1e-3, 0.0, 3e9, 6, 1);
    x->RESETMEM();
    run_decay(x, "DECAY(Co-60,dose rate)", 27, 60, 0, 1e-6, 1e3, 1e9, 5, 3);
    x->RESETMEM();
    run_decay(x, "DECAY(Am-242m,ingestion)", 95, 242, 1, 1e-6, 1e3, 1e10, 4, 4);
    x->RESETMEM();
    print_int("DECAY(no such nuclide)", x->DECAY(decay_result, 1, 200, 0, 1.0, 1.0, 1e9, 10, 2));
    x->RESETMEM();
}

int main(int argc, char **argv) {
    const char *path = argc > 1 ? argv[1] : DEFAULT_LIBRARY;
    LibraryHandle library = open_library(path);
    if (library == NULL) {
        printf("cannot load %s\n", path);
        return 1;
    }
    struct Exports exports;
    BIND(GETVERSION);
    BIND(SETENERGYMIN);
    BIND(GETENERGYMIN);
    BIND(HALFLIFE);
    BIND(GETBEQ);
    BIND(GETMASS);
    BIND(GETTOXIC);
    BIND(GETDECAYMODE);
    BIND(GETDECAYENG);
    BIND(DECAY);
    BIND(RESETMEM);
    BIND(GETGAMMA);
    BIND(GETXRAYS);
    BIND(GETPHOTONS);
    BIND(GETIDXTAB);
    BIND(LISTCONSOL);
    BIND(GETABSORB);
    BIND(GETEXPOSURE);
    BIND(GETELEM_ATTEN);
    BIND(GETELEM_ATTEN_ENG);
    BIND(GETMAT_ATTEN);
    BIND(GETMAT_ATTEN_ENG);
    BIND(LOAD_SHIELD);
    BIND(GETATTEN);
    BIND(PHOTONATTEN);
    BIND(PHOTONENGABS);
    BIND(GETMFP);
    BIND(LOAD_BUILDUPT);
    BIND(GETBUILDUP);
    BIND(LOAD_TAYLORS);
    BIND(GETDOSE);
    BIND(GETSV);
    BIND(GETMCNPWT);
    if (failures != 0) {
        return 1;
    }
    probe_frame(&exports);
    probe_nuclides(&exports);
    probe_lines(&exports);
    probe_coefficients(&exports);
    probe_shield(&exports);
    probe_buildup(&exports);
    probe_dose(&exports);
    probe_decay(&exports);
    probe_thread(&exports);
    printf("end %d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
