// class_host: a C++ host that links the rpcalc library (import library on
// Windows) and calls the seven exports that are also static members of
// MathFuncs::MyMathFuncs, both ways, on the same inputs. Each member must
// give exactly what the plain export gives. Exit status 0 when all agree.
#include <rpcalc.h>

#include <array>
#include <cstdio>
#include <cstring>

namespace {

int failures = 0;

void expect_same(const char *name, double member, double plain) {
    // Bitwise equality: the member and the plain export are one computation.
    const bool same = std::memcmp(&member, &plain, sizeof member) == 0;
    std::printf("%s %s member %.17g plain %.17g\n", same ? "same" : "DIFFERENT", name, member,
                plain);
    if (!same) {
        ++failures;
    }
}

void compare_list_utilities() {
    const std::array<double, 7> values{0.0, 4.0, 2.0, 4.0, 1.0, 2.0, 3.0};
    std::array<int, 7> member_index{};
    std::array<int, 7> plain_index{};
    expect_same("GETIDXTAB",
                MathFuncs::MyMathFuncs::GETIDXTAB(values.data(), member_index.data(), 6),
                GETIDXTAB(values.data(), plain_index.data(), 6));
    for (int i = 1; i <= 6; ++i) {
        expect_same("GETIDXTAB.index", member_index[i], plain_index[i]);
    }

    const std::array<double, 7> sorted{0.0, 1.0, 2.0, 2.0, 3.0, 4.0, 4.0};
    std::array<int, 7> member_heads{};
    std::array<int, 7> member_distances{};
    std::array<int, 7> plain_heads{};
    std::array<int, 7> plain_distances{};
    expect_same("LISTCONSOL",
                MathFuncs::MyMathFuncs::LISTCONSOL(sorted.data(), member_heads.data(),
                                                   member_distances.data(), 6),
                LISTCONSOL(sorted.data(), plain_heads.data(), plain_distances.data(), 6));
    for (int i = 1; i <= 6; ++i) {
        expect_same("LISTCONSOL.head", member_heads[i], plain_heads[i]);
        expect_same("LISTCONSOL.distance", member_distances[i], plain_distances[i]);
    }
}

void compare_coefficients() {
    const std::array<int, 3> rows{6, 8, 0};
    const std::array<double, 3> energies{5e5, 5e5, 0.0};
    const std::array<double, 3> weights{0.4, 0.6, 0.0};
    expect_same(
        "GETMAT_ATTEN_ENG",
        MathFuncs::MyMathFuncs::GETMAT_ATTEN_ENG(rows.data(), energies.data(), weights.data()),
        GETMAT_ATTEN_ENG(rows.data(), energies.data(), weights.data()));

    // 10 cm of iron.
    const std::array<double, 3> a{7.874, 26.0, 0.0};
    const std::array<double, 3> b{10.0, 1.0, 0.0};
    std::printf("LOAD_SHIELD %d\n", LOAD_SHIELD(a.data(), b.data()));
    for (const double energy : {1e5, 6.61657e5, 1.25e6}) {
        expect_same("PHOTONATTEN", MathFuncs::MyMathFuncs::PHOTONATTEN(energy),
                    PHOTONATTEN(energy));
        expect_same("PHOTONENGABS", MathFuncs::MyMathFuncs::PHOTONENGABS(energy),
                    PHOTONENGABS(energy));
        expect_same("GETMFP", MathFuncs::MyMathFuncs::GETMFP(energy), GETMFP(energy));
    }
    // The member must not differ from the plain export on failures either.
    expect_same("PHOTONATTEN(0)", MathFuncs::MyMathFuncs::PHOTONATTEN(0.0), PHOTONATTEN(0.0));
}

void compare_taylors() {
    const std::array<double, 3> first{1.0, 0.5, 0.25};
    const std::array<double, 3> second{3.0, 1.0, 1.0};
    const std::array<double, 3> third{0.0, 2.0, 2.0};
    const std::array<double, 3> fourth{0.0, 3.0, 3.0};
    expect_same("LOAD_TAYLORS",
                MathFuncs::MyMathFuncs::LOAD_TAYLORS(first.data(), second.data(), third.data(),
                                                     fourth.data()),
                LOAD_TAYLORS(first.data(), second.data(), third.data(), fourth.data()));
}

} // namespace

int main() {
    compare_list_utilities();
    compare_coefficients();
    compare_taylors();
    std::printf("%d differences\n", failures);
    return failures == 0 ? 0 : 1;
}
