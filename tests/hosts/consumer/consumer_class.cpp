// A C++ program built against the installed rpcalc: the class members of
// MathFuncs::MyMathFuncs link and agree with the plain exports.
#include <rpcalc.h>

#include <array>
#include <cstdio>

int main() {
    const std::array<double, 5> values{0.0, 2.5, 0.5, 1.5, 0.5};
    std::array<int, 5> by_member{};
    std::array<int, 5> by_export{};
    const int member_status = MathFuncs::MyMathFuncs::GETIDXTAB(values.data(), by_member.data(), 4);
    const int export_status = GETIDXTAB(values.data(), by_export.data(), 4);
    const bool same = member_status == 0 && export_status == 0 && by_member == by_export;
    const bool ascending = values[by_member[1]] <= values[by_member[2]] &&
                           values[by_member[2]] <= values[by_member[3]] &&
                           values[by_member[3]] <= values[by_member[4]];
    std::printf("consumer_class: member and export %s, order %s\n", same ? "agree" : "DIFFER",
                ascending ? "ascending" : "WRONG");
    return same && ascending ? 0 : 1;
}
