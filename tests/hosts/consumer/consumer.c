/* A C program built against the installed rpcalc (CMake package or
 * pkg-config): the header compiles as C, the library links and answers. */
#include <rpcalc.h>
#include <stdio.h>

int main(void) {
    int failures = 0;
    if (GETVERSION() != 101) {
        printf("GETVERSION gave %d\n", GETVERSION());
        ++failures;
    }
    double half_life_s = HALFLIFE(27, 60, 0);
    if (!(half_life_s > 1.6e8 && half_life_s < 1.7e8)) {
        printf("HALFLIFE(Co-60) gave %g s\n", half_life_s);
        ++failures;
    }
    static double energies[1000];
    static double intensities[1000];
    int lines = GETGAMMA(energies, intensities, 27, 60, 0);
    if (lines < 2) {
        printf("GETGAMMA(Co-60) gave %d lines\n", lines);
        ++failures;
    }
    printf("consumer: version %d, Co-60 %.6g s, %d gamma lines, %d failures\n", GETVERSION(),
           half_life_s, lines, failures);
    return failures == 0 ? 0 : 1;
}
