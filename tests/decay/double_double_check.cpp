// The double-double checks as a plain program, for builds without the test
// framework (the Windows library's step runs it under wine).
#include <cstdio>

#include "decay/double_double_cases.h"

int main() {
    rpcalc::test::DoubleDoubleReport report;
    rpcalc::test::check_double_double(report);
    std::printf("double-double: %d checks, %d failures\n", report.checks, report.failures);
    return report.failures == 0 ? 0 : 1;
}
