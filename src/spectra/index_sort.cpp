#include "spectra/index_sort.h"

#include <utility>

namespace rpcalc::spectra {

namespace {

// Ranges with right - left below this are finished by insertion.
constexpr int INSERTION_SPAN = 7;

struct Range {
    int left;
    int right;
};

// Straight insertion over index[left..right]; equal values keep their order.
void insertion_sort(const double *values, int *index, int left, int right) {
    for (int j = left + 1; j <= right; ++j) {
        const int t = index[j];
        const double v = values[t];
        int i = j - 1;
        while (i >= left && values[index[i]] > v) {
            index[i + 1] = index[i];
            --i;
        }
        index[i + 1] = t;
    }
}

void order_pair(const double *values, int *index, int a, int b) {
    if (values[index[b]] < values[index[a]]) std::swap(index[a], index[b]);
}

// Partitions index[left..right] (more than INSERTION_SPAN + 1 entries) about
// the median of its first, middle and last entries. Returns the pivot's final
// position j; the subranges left to be sorted are left..j-1 and i..right, with i
// written to first_right.
int partition(const double *values, int *index, int left, int right, int &first_right) {
    const int mid = (left + right) / 2;
    std::swap(index[mid], index[left + 1]);
    order_pair(values, index, left, right);
    order_pair(values, index, left + 1, right);
    order_pair(values, index, left, left + 1);
    const int p = index[left + 1];
    const double pv = values[p];
    int i = left + 1;
    int j = right;
    for (;;) {
        // The entries at left and right bound the scans for ordered values;
        // the explicit limits keep them inside the range for any others.
        do {
            ++i;
        } while (i < right && values[index[i]] < pv);
        do {
            --j;
        } while (j > left + 1 && values[index[j]] > pv);
        if (j < i) break;
        std::swap(index[i], index[j]);
    }
    index[left + 1] = index[j];
    index[j] = p;
    first_right = i;
    return j;
}

} // namespace

core::Status index_sort(const double *values, int *index, int n) {
    if (n < 1) return core::Status::ok;
    for (int k = 1; k <= n; ++k)
        index[k] = k;
    Range stack[INDEX_SORT_STACK_PAIRS];
    int pending = 0;
    int left = 1;
    int right = n;
    for (;;) {
        if (right - left < INSERTION_SPAN) {
            insertion_sort(values, index, left, right);
            if (pending == 0) return core::Status::ok;
            --pending;
            left = stack[pending].left;
            right = stack[pending].right;
            continue;
        }
        int i = 0;
        const int j = partition(values, index, left, right, i);
        if (pending == INDEX_SORT_STACK_PAIRS) return core::Status::sort_stack_full;
        // Defer the longer part, so that at most log2(n) ranges wait.
        if (right - i + 1 >= j - left) {
            stack[pending++] = {i, right};
            right = j - 1;
        } else {
            stack[pending++] = {left, j - 1};
            left = i;
        }
    }
}

} // namespace rpcalc::spectra
