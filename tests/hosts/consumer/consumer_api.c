/* A C program built against the installed rpcalc through the stateless
 * interface (rpcalc_api.h): the header compiles as C, the functions link and
 * answer, and the status names read. */
#include <rpcalc_api.h>
#include <stdio.h>
#include <string.h>

static int failures = 0;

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
    check(rpcalc_nuclide_name(key, name, sizeof name, &length) == RPCALC_OK &&
              strcmp(name, "Cs-137") == 0 && length == 6,
          "rpcalc_nuclide_name");
    status = rpcalc_nuclide_parse("Qq-1", &key);
    check(status == RPCALC_ERROR_UNKNOWN_ELEMENT, "an unknown element");
    check(strlen(rpcalc_strerror(status)) > 0, "rpcalc_strerror");
    check(rpcalc_nuclide_parse("Bi-212", &key) == RPCALC_OK, "rpcalc_nuclide_parse(Bi-212)");
    check(rpcalc_nuclide_branches(key, NULL, 0, &count) == RPCALC_ERROR_CAPACITY && count == 2,
          "the branch count asked with no array");
    check(rpcalc_nuclide_branches(key, branches, RPCALC_MAX_BRANCHES, &count) == RPCALC_OK &&
              count == 2 && branches[0].fraction + branches[1].fraction > 0.999999,
          "rpcalc_nuclide_branches");
    printf("consumer_api: rpcalc %s (interface %d), Bi-212 has %u branches, %d failures\n",
           rpcalc_version(), (int)rpcalc_api_version(), (unsigned)count, failures);
    return failures == 0 ? 0 : 1;
}
