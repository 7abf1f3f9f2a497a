// A C++ program built against the installed rpcalc through the stateless
// interface: the header compiles as C++, sizes asked first, arrays sized to
// them.
#include <rpcalc_api.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

int failures = 0;

// Failures are counted instead of ending the run, so later checks still execute; any count above
// zero makes the exit status 1.
void check(bool ok, const char *what) {
    if (!ok) {
        std::printf("consumer_api_cpp: %s failed\n", what);
        ++failures;
    }
}

} // namespace

int main() {
    rpcalc_nuclide key{};
    check(rpcalc_nuclide_parse("Co-60", &key) == RPCALC_OK, "rpcalc_nuclide_parse");
    size_t count = 0;
    // The status is not looked at here. Since count starts at 0, a query that writes nothing
    // leaves an empty vector and fails the count > 2 test below.
    rpcalc_nuclide_lines(key, RPCALC_LINES_ALL, 0.0, nullptr, 0, &count);
    std::vector<rpcalc_nuclide_line> lines(count);
    check(rpcalc_nuclide_lines(key, RPCALC_LINES_ALL, 0.0, lines.data(), lines.size(), &count) ==
                  RPCALC_OK &&
              count == lines.size() && count > 2,
          "rpcalc_nuclide_lines");
    int strongest = 0;
    // Co-60 emits gammas near 1.17 and 1.33 MeV in almost every decay; the 0.9 threshold leaves
    // out its weak lines.
    for (const rpcalc_nuclide_line &line : lines)
        if (line.per_decay > 0.9 && line.line_flag == RPCALC_LINES_GAMMA) ++strongest;
    check(strongest == 2, "Co-60's two strong gamma lines");
    double bq = 0;
    // One gram holds about 1.005e22 atoms; times a decay constant of about 4.17e-9 per second this
    // is near 4.19e13 Bq.
    check(rpcalc_convert_amount(key, 1.0, RPCALC_UNIT_GRAMS, RPCALC_UNIT_BECQUERELS, &bq) ==
                  RPCALC_OK &&
              bq > 4.1e13 && bq < 4.2e13,
          "rpcalc_convert_amount");
    // The U-238 series after 1e9 years: its spectrum, however many lines.
    std::vector<unsigned char> workspace(rpcalc_workspace_size());
    const rpcalc_amount u238[] = {{{92, 238, 0}, RPCALC_UNIT_GRAMS, 1.0}};
    size_t needed = 0;
    // The asking call needs the workspace too, while the line array and the total may be null.
    const rpcalc_status asked =
        rpcalc_spectrum(u238, 1, 1e9 * 3.15576e7, 0.0, RPCALC_LINES_ALL, workspace.data(),
                        workspace.size(), nullptr, 0, &needed, nullptr);
    check(asked == RPCALC_ERROR_CAPACITY && needed > 100, "the spectrum's size");
    std::vector<rpcalc_photon_line> spectrum(needed);
    double total_bq = 0;
    // The inputs must match those of the asking call, or the array sized from needed may not fit.
    check(rpcalc_spectrum(u238, 1, 1e9 * 3.15576e7, 0.0, RPCALC_LINES_ALL, workspace.data(),
                          workspace.size(), spectrum.data(), spectrum.size(), &needed,
                          &total_bq) == RPCALC_OK,
          "rpcalc_spectrum(U-238)");
    std::printf("consumer_api_cpp: Co-60 has %zu lines, 1 g is %.4g Bq; 1 g of U-238 after 1e9 y "
                "has %zu lines, %.4g Bq; %d failures\n",
                lines.size(), bq, spectrum.size(), total_bq, failures);
    return failures == 0 ? 0 : 1;
}
