// Runs one fixed workload of export calls on one thread for reference, then
// on several threads at once, a fixed number of times each, and counts the
// runs whose results differ from the reference. The amount of work is set by
// iteration counts only; nothing here measures time.
#pragma once

#include <cstdint>
#include <cstring>
#include <latch>
#include <thread>
#include <type_traits>
#include <vector>

namespace rpcalc::testing {

// Results of a workload: one digest per call, covering the return value and
// every element the call may write.
class Digests {
  public:
    void add_bytes(const void *data, std::size_t size) {
        const auto *p = static_cast<const unsigned char *>(data);
        std::uint64_t h = 14695981039346656037ULL; // FNV-1a
        for (std::size_t i = 0; i < size; ++i) {
            h ^= p[i];
            h *= 1099511628211ULL;
        }
        values_.push_back(h);
    }
    template <typename T> void add(const T &value) {
        static_assert(std::is_trivially_copyable_v<T>);
        add_bytes(&value, sizeof value);
    }
    template <typename T> void add_array(const T *data, std::size_t count) {
        add_bytes(data, count * sizeof(T));
    }
    const std::vector<std::uint64_t> &values() const { return values_; }
    void clear() { values_.clear(); }

  private:
    std::vector<std::uint64_t> values_;
};

struct ParallelOutcome {
    std::size_t calls_per_run = 0; // digests in the reference run
    int runs = 0;                  // runs made on the worker threads
    int mismatched_runs = 0;       // runs whose digests differ from the reference
};

// workload(Digests &) makes the same calls each time it is called.
template <typename Workload>
ParallelOutcome run_in_parallel(Workload workload, int threads, int iterations) {
    Digests reference;
    workload(reference);
    std::vector<int> mismatches(static_cast<std::size_t>(threads), 0);
    std::latch start(threads);
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            Digests mine;
            start.arrive_and_wait(); // all threads enter the library together
            for (int i = 0; i < iterations; ++i) {
                mine.clear();
                workload(mine);
                if (mine.values() != reference.values()) ++mismatches[static_cast<std::size_t>(t)];
            }
        });
    for (auto &thread : pool)
        thread.join();
    ParallelOutcome outcome;
    outcome.calls_per_run = reference.values().size();
    outcome.runs = threads * iterations;
    for (int m : mismatches)
        outcome.mismatched_runs += m;
    return outcome;
}

} // namespace rpcalc::testing
