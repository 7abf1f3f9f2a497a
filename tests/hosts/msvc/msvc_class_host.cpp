// msvc_class_host: a C++ host with the MSVC ABI (built with clang for the
// x86_64-pc-windows-msvc target and linked with lld-link) that uses the seven
// MathFuncs::MyMathFuncs members through the DLL's import library under
// their MSVC names, and checks that each gives exactly what the plain export
// gives. It runs without a C runtime, so it reports through its exit code:
// 0 when all agree, otherwise the number of disagreements.
#include <rpcalc.h>

extern "C" {
// The compiler references this when floating point is used without a CRT.
int _fltused = 0;
__declspec(dllimport) void __stdcall ExitProcess(unsigned int code);
}

namespace {

unsigned differences = 0;

template <typename T> void expect_same(T member, T plain) {
    const unsigned char *a = reinterpret_cast<const unsigned char *>(&member);
    const unsigned char *b = reinterpret_cast<const unsigned char *>(&plain);
    for (unsigned i = 0; i < sizeof(T); ++i) {
        if (a[i] != b[i]) {
            ++differences;
            return;
        }
    }
}

void compare() {
    const double values[] = {0.0, 4.0, 2.0, 4.0, 1.0, 2.0, 3.0};
    int member_index[7] = {};
    int plain_index[7] = {};
    expect_same(MathFuncs::MyMathFuncs::GETIDXTAB(values, member_index, 6),
                GETIDXTAB(values, plain_index, 6));
    for (int i = 1; i <= 6; ++i) {
        expect_same(member_index[i], plain_index[i]);
    }
    // The index must order the values (a member bound to a wrong function
    // that does nothing would agree with nothing else).
    for (int i = 1; i < 6; ++i) {
        if (values[member_index[i]] > values[member_index[i + 1]]) {
            ++differences;
        }
    }

    const double sorted[] = {0.0, 1.0, 2.0, 2.0, 3.0, 4.0, 4.0};
    int member_heads[7] = {};
    int member_distances[7] = {};
    int plain_heads[7] = {};
    int plain_distances[7] = {};
    expect_same(MathFuncs::MyMathFuncs::LISTCONSOL(sorted, member_heads, member_distances, 6),
                LISTCONSOL(sorted, plain_heads, plain_distances, 6));
    for (int i = 1; i <= 6; ++i) {
        expect_same(member_heads[i], plain_heads[i]);
        expect_same(member_distances[i], plain_distances[i]);
    }

    const int rows[] = {6, 8, 0};
    const double energies[] = {5e5, 5e5, 0.0};
    const double weights[] = {0.4, 0.6, 0.0};
    expect_same(MathFuncs::MyMathFuncs::GETMAT_ATTEN_ENG(rows, energies, weights),
                GETMAT_ATTEN_ENG(rows, energies, weights));

    const double a[] = {7.874, 26.0, 0.0};
    const double b[] = {10.0, 1.0, 0.0};
    if (LOAD_SHIELD(a, b) != 2) {
        ++differences;
    }
    const double probe_energies[] = {1e5, 6.61657e5, 1.25e6, 0.0};
    for (double energy : probe_energies) {
        expect_same(MathFuncs::MyMathFuncs::PHOTONATTEN(energy), PHOTONATTEN(energy));
        expect_same(MathFuncs::MyMathFuncs::PHOTONENGABS(energy), PHOTONENGABS(energy));
        expect_same(MathFuncs::MyMathFuncs::GETMFP(energy), GETMFP(energy));
    }
    if (!(MathFuncs::MyMathFuncs::GETMFP(1e6) > 0.0)) {
        ++differences;
    }

    const double first[] = {1.0, 0.5, 0.25};
    const double second[] = {3.0, 1.0, 1.0};
    const double third[] = {0.0, 2.0, 2.0};
    const double fourth[] = {0.0, 3.0, 3.0};
    expect_same(MathFuncs::MyMathFuncs::LOAD_TAYLORS(first, second, third, fourth),
                LOAD_TAYLORS(first, second, third, fourth));
}

} // namespace

extern "C" void mainCRTStartup() {
    compare();
    ExitProcess(differences);
}
