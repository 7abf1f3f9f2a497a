// The mixture exports read no element past the one that ends the list: each
// caller array is placed flush against a page that may not be read, so that
// a read beyond it stops the test with SIGSEGV. (Linux: mmap and mprotect.)
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

#include "rpcalc.h"

namespace {

// One readable page followed by a page without access; elements() returns
// room for `count` elements that end exactly where the readable page ends.
class GuardedArray {
  public:
    GuardedArray() {
        page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        void *p =
            mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return;
        base_ = static_cast<unsigned char *>(p);
        if (mprotect(base_ + page_, page_, PROT_NONE) != 0) {
            munmap(base_, 2 * page_);
            base_ = nullptr;
        }
    }
    ~GuardedArray() {
        if (base_ != nullptr) munmap(base_, 2 * page_);
    }
    GuardedArray(const GuardedArray &) = delete;
    GuardedArray &operator=(const GuardedArray &) = delete;

    bool ready() const { return base_ != nullptr; }

    template <typename T> const T *place(const std::vector<T> &values) {
        T *first = reinterpret_cast<T *>(base_ + page_ - values.size() * sizeof(T));
        std::size_t i = 0;
        for (T v : values)
            first[i++] = v;
        return first;
    }

  private:
    std::size_t page_ = 0;
    unsigned char *base_ = nullptr;
};

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct GuardedCase {
    const char *what;
    std::vector<int> rows;
    std::vector<double> energies; // the last element ends the list
    std::vector<double> weights;
    bool water; // two components of water, else the call gives -9
};

class MixtureAgainstAGuardPage : public testing::TestWithParam<GuardedCase> {};

TEST_P(MixtureAgainstAGuardPage, ReadsNothingBeyondTheTerminator) {
    const GuardedCase &c = GetParam();
    GuardedArray rows_page, energies_page, weights_page;
    ASSERT_TRUE(rows_page.ready() && energies_page.ready() && weights_page.ready());
    const int *rows = rows_page.place(c.rows);
    const double *energies = energies_page.place(c.energies);
    const double *weights = weights_page.place(c.weights);
    const double mu = GETMAT_ATTEN(rows, energies, weights);
    const double mu_en = GETMAT_ATTEN_ENG(rows, energies, weights);
    const double mu_en_member = MathFuncs::MyMathFuncs::GETMAT_ATTEN_ENG(rows, energies, weights);
    if (c.water) {
        // Water by mass fraction at 1 MeV, quoted to 6 decimals.
        EXPECT_NEAR(mu, 0.070722, 5e-7) << c.what;
        EXPECT_NEAR(mu_en, 0.031031, 5e-7) << c.what;
    } else {
        EXPECT_EQ(mu, -9.0) << c.what;
        EXPECT_EQ(mu_en, -9.0) << c.what;
    }
    EXPECT_EQ(std::memcmp(&mu_en, &mu_en_member, sizeof mu_en), 0) << c.what;
}

// Rows and weights hold only the components, energies one element more; with
// no component, rows and weights start on the unreadable page itself.
INSTANTIATE_TEST_SUITE_P(
    Terminators, MixtureAgainstAGuardPage,
    testing::Values(
        GuardedCase{"two components then NaN", {1, 8}, {1e6, 1e6, NaN}, {0.111894, 0.888106}, true},
        GuardedCase{
            "two components then -NaN", {1, 8}, {1e6, 1e6, -NaN}, {0.111894, 0.888106}, true},
        GuardedCase{"two components then 0", {1, 8}, {1e6, 1e6, 0.0}, {0.111894, 0.888106}, true},
        GuardedCase{"NaN alone", {}, {NaN}, {}, false},
        GuardedCase{"-inf alone", {}, {-std::numeric_limits<double>::infinity()}, {}, false},
        GuardedCase{"0 alone", {}, {0.0}, {}, false}));

} // namespace
