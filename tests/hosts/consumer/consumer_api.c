/* A C program built against the installed rpcalc through the stateless
 * interface (rpcalc_api.h): the header compiles as C, the functions link and
 * answer, and the status names read. */
#include <rpcalc_api.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int failures = 0;

/* A failed check is counted and the run goes on, so one run reports every failure and main turns
   the count into the exit status. */
static void check(int ok, const char *what) {
    if (!ok) {
        printf("consumer_api: %s failed\n", what);
        ++failures;
    }
}

int main(void) {
    rpcalc_nuclide key;
    char name[RPCALC_NAME_CAPACITY];
    size_t length = 0;
    size_t count = 0;
    rpcalc_branch branches[RPCALC_MAX_BRANCHES];
    rpcalc_status status;

    check(rpcalc_api_version() == RPCALC_API_VERSION, "rpcalc_api_version");
    check(rpcalc_nuclide_parse("cs137", &key) == RPCALC_OK && key.z == 55 && key.a == 137,
          "rpcalc_nuclide_parse(cs137)");
    /* The length excludes the terminating null: "Cs-137" gives 6. */
    check(rpcalc_nuclide_name(key, name, sizeof name, &length) == RPCALC_OK &&
              strcmp(name, "Cs-137") == 0 && length == 6,
          "rpcalc_nuclide_name");
    status = rpcalc_nuclide_parse("Qq-1", &key);
    check(status == RPCALC_ERROR_UNKNOWN_ELEMENT, "an unknown element");
    check(strlen(rpcalc_strerror(status)) > 0, "rpcalc_strerror");
    check(rpcalc_nuclide_parse("Bi-212", &key) == RPCALC_OK, "rpcalc_nuclide_parse(Bi-212)");
    /* Asking with a null array and capacity 0 returns the capacity error, yet still writes the
       number of branches, here 2. */
    check(rpcalc_nuclide_branches(key, NULL, 0, &count) == RPCALC_ERROR_CAPACITY && count == 2,
          "the branch count asked with no array");
    check(rpcalc_nuclide_branches(key, branches, RPCALC_MAX_BRANCHES, &count) == RPCALC_OK &&
              count == 2 && branches[0].fraction + branches[1].fraction > 0.999999,
          "rpcalc_nuclide_branches");
    {
        /* 1 g of Cs-137 after 30.08 years: half of it left, Ba-137m with it. */
        const rpcalc_amount initial[1] = {{{55, 137, 0}, RPCALC_UNIT_GRAMS, 1.0}};
        /* Times are in seconds: 30.08 years of 365.25 days (3.15576e7 s) is about 9.49e8 s. */
        const double times[2] = {0.0, 30.08 * 3.15576e7};
        rpcalc_member members[4];
        /* One cell per member and time, so 4 members at 2 times need 8. */
        rpcalc_quantities cells[8];
        size_t size = rpcalc_workspace_size();
        void *workspace = malloc(size);
        check(workspace != NULL, "malloc of the workspace");
        status =
            rpcalc_decay(initial, 1, times, 2, 0.0, workspace, size, members, 4, &count, cells, 8);
        check(status == RPCALC_OK && count == 3, "rpcalc_decay(Cs-137)");
        /* Cells run through all times of one member before the next, so cells[1] is the first
           member, Cs-137, at the second time. The array is not initialised, so it is read only
           after a successful call. */
        if (status == RPCALC_OK)
            check(cells[1].grams > 0.49 && cells[1].grams < 0.51, "half of Cs-137 after 30 y");
        free(workspace);
    }
    printf("consumer_api: rpcalc %s (interface %d), Cs-137 decays into %u members, %d failures\n",
           rpcalc_version(), (int)rpcalc_api_version(), (unsigned)count, failures);
    return failures == 0 ? 0 : 1;
}
