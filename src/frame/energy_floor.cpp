#include "frame/energy_floor.h"

#include <atomic>

namespace rpcalc::frame {

namespace {
// Relaxed atomic: readers on other threads see either the old or the new
// floor, never a torn value, and no lock is taken.
std::atomic<int> floor_ev_{0};
} // namespace

void set_energy_floor(int floor_ev) {
    floor_ev_.store(floor_ev < 0 ? 0 : floor_ev, std::memory_order_relaxed);
}

int energy_floor() {
    return floor_ev_.load(std::memory_order_relaxed);
}

} // namespace rpcalc::frame
