/*
 * api_probe: a host program that loads the rpcalc shared library at run time,
 * binds every function of the stateless interface (rpcalc_api.h) by its name,
 * and runs representative calls, some on a thread with a stack of 1 MB (a
 * Windows thread's default). It prints "i name value" for integers and
 * "d name value" for doubles, so that the output against the Windows DLL
 * under wine can be compared with the output against the Linux library
 * (tests/hosts/compare_outputs.py).
 *
 *   api_probe [library]     default: rpcalc.dll (Windows), librpcalc.so
 *
 * Exit status: 0 when every function was bound and the checks held.
 */
#include <rpcalc_api.h>
#include <stdlib.h>

#include "probe_host.h"

/* ---- The functions, as a host declares them ------------------------------ */

struct Api {
    const char *(*strerror)(rpcalc_status);
    int32_t (*api_version)(void);
    const char *(*version)(void);
    rpcalc_status (*nuclide_parse)(const char *, rpcalc_nuclide *);
    rpcalc_status (*nuclide_name)(rpcalc_nuclide, char *, size_t, size_t *);
    rpcalc_status (*nuclide_info)(rpcalc_nuclide, rpcalc_nuclide_data *);
    rpcalc_status (*nuclide_branches)(rpcalc_nuclide, rpcalc_branch *, size_t, size_t *);
    rpcalc_status (*convert_amount)(rpcalc_nuclide, double, int32_t, int32_t, double *);
    rpcalc_status (*nuclide_lines)(rpcalc_nuclide, int32_t, double, rpcalc_nuclide_line *, size_t,
                                   size_t *);
    size_t (*workspace_size)(void);
    rpcalc_status (*decay)(const rpcalc_amount *, size_t, const double *, size_t, double, void *,
                           size_t, rpcalc_member *, size_t, size_t *, rpcalc_quantities *, size_t);
    rpcalc_status (*spectrum)(const rpcalc_amount *, size_t, double, double, int32_t, void *,
                              size_t, rpcalc_photon_line *, size_t, size_t *, double *);
};

#define BIND(field) bind(library, "rpcalc_" #field, &api.field, sizeof api.field)

static const struct Api *x;
static void *workspace;
static size_t workspace_bytes;

static void probe_names(void) {
    rpcalc_nuclide key = {0, 0, 0};
    char name[RPCALC_NAME_CAPACITY];
    size_t length = 0;
    rpcalc_branch branches[RPCALC_MAX_BRANCHES];
    size_t count = 0;
    rpcalc_nuclide_data data;
    double bq = 0;
    print_int("api_version", x->api_version());
    print_int("parse(am242m)", x->nuclide_parse("am242m", &key));
    print_int("parse(am242m).state", key.state);
    print_int("name(Am-242m)", x->nuclide_name(key, name, sizeof name, &length));
    check(strcmp(name, "Am-242m") == 0, "the name of Am-242m");
    print_int("parse(Xx-1)", x->nuclide_parse("Xx-1", &key));
    print_int("info(Bi-212)", x->nuclide_info((rpcalc_nuclide){83, 212, 0}, &data));
    print_double("info(Bi-212).half_life_s", data.half_life_s);
    print_int("branches(Bi-212)",
              x->nuclide_branches((rpcalc_nuclide){83, 212, 0}, branches, 8, &count));
    for (size_t i = 0; i < count; ++i) {
        print_int("branches(Bi-212).daughter.z", branches[i].daughter.z);
        print_double("branches(Bi-212).fraction", branches[i].fraction);
    }
    print_int("convert(Co-60)", x->convert_amount((rpcalc_nuclide){27, 60, 0}, 1.0,
                                                  RPCALC_UNIT_GRAMS, RPCALC_UNIT_BECQUERELS, &bq));
    print_double("convert(Co-60).Bq", bq);
    print_int("lines(Co-60)", x->nuclide_lines((rpcalc_nuclide){27, 60, 0}, RPCALC_LINES_ALL, 0.0,
                                               NULL, 0, &count));
    print_int("lines(Co-60).count", (long)count);
    check(strlen(x->strerror(RPCALC_ERROR_CAPACITY)) > 0, "a status name");
}

/* Members, and cells above 1e-16 of the initial atoms: below that the decay
 * core's amounts are accurate only absolutely (to about 1e-26 of the
 * parent's atoms, more than the comparison's 1e-9 of such a cell), so the
 * two builds need not agree on them that closely. */
static void run_decay(const char *label, const rpcalc_amount *initial, size_t n,
                      const double *times, size_t time_count) {
    enum { MEMBERS = 400 };
    static rpcalc_member members[MEMBERS];
    static rpcalc_quantities cells[MEMBERS * 4];
    size_t count = 0;
    char name[96];
    rpcalc_status status = x->decay(initial, n, times, time_count, 0.0, workspace, workspace_bytes,
                                    members, MEMBERS, &count, cells, MEMBERS * 4);
    snprintf(name, sizeof name, "%s.status", label);
    print_int(name, status);
    snprintf(name, sizeof name, "%s.members", label);
    print_int(name, (long)count);
    double initial_atoms = 0;
    for (size_t m = 0; m < count; ++m)
        initial_atoms += cells[m * time_count].atoms;
    for (size_t m = 0; m < count && status == RPCALC_OK; ++m) {
        snprintf(name, sizeof name, "%s.member[%u]", label, (unsigned)m);
        print_int(name, members[m].nuclide.z * 10000L + members[m].nuclide.state * 1000L +
                            members[m].nuclide.a + 1000000L * members[m].kind);
        for (size_t t = 0; t < time_count; ++t) {
            const rpcalc_quantities *q = &cells[m * time_count + t];
            const int shown = q->atoms > 1e-16 * initial_atoms;
            snprintf(name, sizeof name, "%s.atoms[%u][%u]", label, (unsigned)m, (unsigned)t);
            print_double(name, shown ? q->atoms : 0.0);
            snprintf(name, sizeof name, "%s.Bq[%u][%u]", label, (unsigned)m, (unsigned)t);
            print_double(name, shown ? q->becquerels : 0.0);
            snprintf(name, sizeof name, "%s.Sv/h[%u][%u]", label, (unsigned)m, (unsigned)t);
            print_double(name, shown ? q->rate_per_h : 0.0);
        }
    }
}

static void probe_decay(void) {
    const double year = 3.15576e7;
    const rpcalc_amount u238[] = {{{92, 238, 0}, RPCALC_UNIT_GRAMS, 1.0}};
    const double u_times[] = {1e3, year, 1e9 * year, 4.468e9 * year};
    const rpcalc_amount cf252[] = {{{98, 252, 0}, RPCALC_UNIT_GRAMS, 1e-6}};
    const double cf_times[] = {0.0, 2.645 * year};
    const rpcalc_amount au172[] = {{{79, 172, 0}, RPCALC_UNIT_ATOMS, 1e12}};
    const double au_times[] = {1e-3, 1.0, 1e3};
    const rpcalc_amount sm136[] = {{{62, 136, 0}, RPCALC_UNIT_BECQUERELS, 1e6}};
    const double sm_times[] = {60.0, 3600.0};
    const rpcalc_amount mixture[] = {{{55, 137, 0}, RPCALC_UNIT_GRAMS, 1.0},
                                     {{27, 60, 0}, RPCALC_UNIT_BECQUERELS, 1e9},
                                     {{38, 90, 0}, RPCALC_UNIT_ATOMS, 1e20}};
    const double mixture_times[] = {10 * year, 0.0};
    run_decay("decay(U-238)", u238, 1, u_times, 4);
    run_decay("decay(Cf-252)", cf252, 1, cf_times, 2);
    run_decay("decay(Au-172)", au172, 1, au_times, 3);
    run_decay("decay(Sm-136)", sm136, 1, sm_times, 2);
    run_decay("decay(mixture)", mixture, 3, mixture_times, 2);
}

static void probe_spectrum(void) {
    const rpcalc_amount u238[] = {{{92, 238, 0}, RPCALC_UNIT_GRAMS, 1.0}};
    size_t count = 0;
    double total = 0;
    rpcalc_status status = x->spectrum(u238, 1, 1e9 * 3.15576e7, 0.0, RPCALC_LINES_ALL, workspace,
                                       workspace_bytes, NULL, 0, &count, NULL);
    print_int("spectrum(U-238).asked", status);
    print_int("spectrum(U-238).count", (long)count);
    rpcalc_photon_line *lines = malloc(count * sizeof *lines + 1);
    status = x->spectrum(u238, 1, 1e9 * 3.15576e7, 0.0, RPCALC_LINES_ALL, workspace,
                         workspace_bytes, lines, count, &count, &total);
    print_int("spectrum(U-238)", status);
    print_double("spectrum(U-238).total_Bq", total);
    for (size_t i = 0; i < count && status == RPCALC_OK; ++i) {
        print_double("spectrum(U-238).energy", lines[i].energy_ev);
        print_double("spectrum(U-238).per_decay", lines[i].per_decay);
    }
    free(lines);
}

static void work(void *argument) {
    (void)argument;
    probe_names();
    probe_decay();
    probe_spectrum();
}

int main(int argc, char **argv) {
    const char *path = argc > 1 ? argv[1] : DEFAULT_LIBRARY;
    LibraryHandle library = open_library(path);
    if (library == NULL) {
        printf("cannot load %s\n", path);
        return 1;
    }
    static struct Api api;
    BIND(strerror);
    BIND(api_version);
    BIND(version);
    BIND(nuclide_parse);
    BIND(nuclide_name);
    BIND(nuclide_info);
    BIND(nuclide_branches);
    BIND(convert_amount);
    BIND(nuclide_lines);
    BIND(workspace_size);
    BIND(decay);
    BIND(spectrum);
    if (failures != 0) return 1;
    x = &api;
    workspace_bytes = api.workspace_size();
    workspace = malloc(workspace_bytes);
    check(workspace != NULL, "the workspace");
    if (workspace == NULL) return 1;
    /* On the main thread, then all of it again on a thread of 1 MB. */
    work(NULL);
    check(run_on_thread(work, NULL, 1 << 20) == 0, "a thread with a 1 MB stack runs");
    free(workspace);
    printf("end %d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
