/* nuclide_report: a minimal C host of the library. Prints the half-life,
 * decay modes, mean decay energies and photon lines of one nuclide.
 *
 *   nuclide_report Z A [state]      e.g.  nuclide_report 27 60 0   (Co-60)
 */
#include <stdio.h>
#include <stdlib.h>

#include "rpcalc.h"

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s Z A [state]   (e.g. %s 27 60 0 for Co-60)\n", argv[0], argv[0]);
        return 2;
    }
    /* The state is optional and defaults to 0. */
    const int Z = atoi(argv[1]), A = atoi(argv[2]), state = argc > 3 ? atoi(argv[3]) : 0;
    const double half_life = HALFLIFE(Z, A, state);
    /* HALFLIFE reports an unknown nuclide as exactly -2, so comparing for equality works; the
       calls below rely on the nuclide being known. */
    if (half_life == -2.0) {
        fprintf(stderr, "no nuclide with Z %d, A %d, state %d in the built-in tables\n", Z, A,
                state);
        return 2;
    }
    printf("nuclide Z %d A %d state %d (interface version %d)\n", Z, A, state, GETVERSION());
    printf("half-life          %.6g s\n", half_life);
    printf("activity of 1 g    %.6g Bq\n", GETBEQ(Z, A, state, 1.0));

    /* GETDECAYMODE fills from index 1, so 7 elements give room for 6 modes. */
    int codes[7];
    double percents[7];
    const int modes = GETDECAYMODE(codes, percents, Z, A, state);
    for (int i = 1; i <= modes; ++i)
        printf("decay mode %-2d      %.6g %%\n", codes[i], percents[i]);

    /* The position of each name is the selector passed to GETDECAYENG, so the order must not
       change. */
    static const char *const kinds[4] = {"electrons", "photons", "heavy particles", "total"};
    for (int s = 0; s < 4; ++s)
        printf("mean energy %-15s %.6g eV\n", kinds[s], GETDECAYENG(Z, A, state, s));

    /* Static storage keeps these 16,000 bytes off the stack. Lines also start at index 1, which
       leaves room for 999. */
    static double energies[1000], intensities[1000];
    const int n = GETPHOTONS(energies, intensities, Z, A, state);
    printf("%d photon lines (gamma, then x-ray)\n", n);
    for (int i = 1; i <= n; ++i)
        printf("  %14.3f eV  %.6g per decay\n", energies[i], intensities[i]);
    return 0;
}
