#include "shielding/ray_buildup.h"

#include <cmath>

#include "shielding/equivalent_z.h"

namespace rpcalc::shielding {
namespace {

using core::Status;

RayBuildup failed(Status status) {
    return {0.0, 0.0, 0.0, -1, 0u, status};
}

bool same_medium(const BuildupMedium &a, const BuildupMedium &b) {
    return a.gp_medium == b.gp_medium &&
           (a.gp_medium != EQUIVALENT_Z_MEDIUM || a.composition == b.composition);
}

// Whether the stretch's medium counts for the rules that look at every medium
// crossed: positive depth, and not air unless only air is crossed.
bool crossed(const RayStretch &s, bool only_air) {
    return s.mfp > 0 && (!s.air || only_air);
}

RayBuildup largest(const RayStretch *stretches, int count, double energy_ev, double depth,
                   bool only_air) {
    RayBuildup out{1.0, 0.0, depth, -1, 0u};
    bool first = true;
    for (int i = 0; i < count; ++i) {
        if (!crossed(stretches[i], only_air)) continue;
        bool seen = false;
        for (int j = 0; j < i && !seen; ++j)
            seen = crossed(stretches[j], only_air) &&
                   same_medium(stretches[j].medium, stretches[i].medium);
        if (seen) continue;
        const BuildupResult b = medium_buildup(stretches[i].medium, energy_ev, depth);
        if (!b.ok()) return failed(b.status);
        out.notes |= b.notes;
        if (first || b.ln_factor > out.ln_factor) {
            out.factor = b.factor;
            out.ln_factor = b.ln_factor;
            out.stretch = i;
            first = false;
        }
    }
    return out;
}

RayBuildup last(const RayStretch *stretches, int count, double energy_ev, double depth) {
    int chosen = -1;
    for (int i = 0; i < count; ++i)
        if (!stretches[i].air) chosen = i;
    if (chosen < 0) chosen = count - 1;
    const BuildupResult b = medium_buildup(stretches[chosen].medium, energy_ev, depth);
    if (!b.ok()) return failed(b.status);
    return {b.factor, b.ln_factor, depth, chosen, b.notes};
}

// 1 + sum of B_n(end) - B_n(start), summed scaled by the largest ln B met so far,
// so that factors beyond the double range still give a finite ln B.
struct ScaledSum {
    double top = 0.0;
    double sum = 1.0; // times exp(top)
    void add(double ln_term, double sign) {
        if (ln_term > top) {
            sum *= std::exp(top - ln_term);
            top = ln_term;
        }
        sum += sign * std::exp(ln_term - top);
    }
};

RayBuildup broder(const RayStretch *stretches, int count, double energy_ev, double depth,
                  bool only_air) {
    ScaledSum total;
    unsigned notes = 0u;
    // The open span of one medium: [start, end) in depth from the source; air's
    // depth goes to the medium before it, or to the first one ahead of it.
    const BuildupMedium *medium = nullptr;
    double start = 0.0;
    double end = 0.0;
    auto close = [&](double at_end) -> Status {
        const BuildupResult e = medium_buildup(*medium, energy_ev, at_end);
        if (!e.ok()) return e.status;
        const BuildupResult s = medium_buildup(*medium, energy_ev, start);
        if (!s.ok()) return s.status;
        notes |= e.notes | s.notes;
        total.add(e.ln_factor, 1.0);
        total.add(s.ln_factor, -1.0);
        return Status::ok;
    };
    for (int i = 0; i < count; ++i) {
        const RayStretch &s = stretches[i];
        if (crossed(s, only_air) && medium != nullptr && !same_medium(*medium, s.medium)) {
            const Status closed = close(end);
            if (closed != Status::ok) return failed(closed);
            start = end;
            medium = &s.medium;
        } else if (crossed(s, only_air) && medium == nullptr) {
            medium = &s.medium;
        }
        end += s.mfp;
    }
    if (medium == nullptr) return {1.0, 0.0, depth, -1, 0u};
    const Status closed = close(depth);
    if (closed != Status::ok) return failed(closed);
    const double ln_b = total.sum > 0 ? total.top + std::log(total.sum) : 0.0;
    if (!(ln_b > 0)) return {1.0, 0.0, depth, -1, notes};
    return {std::exp(ln_b), ln_b, depth, -1, notes};
}

} // namespace

BuildupResult medium_buildup(const BuildupMedium &medium, double energy_ev, double mfp) {
    if (medium.gp_medium == EQUIVALENT_Z_MEDIUM) {
        if (medium.composition == nullptr) return failed_buildup(Status::unknown_medium);
        return equivalent_z_buildup(*medium.composition, energy_ev, mfp);
    }
    return gp_buildup(medium.gp_medium, energy_ev, mfp);
}

RayBuildup ray_buildup(const RayStretch *stretches, int count, double energy_ev, BuildupRule rule,
                       int chosen_medium) {
    if (!(energy_ev > 0) || !std::isfinite(energy_ev)) return failed(Status::energy_not_positive);
    if (count < 0 || (count > 0 && stretches == nullptr)) return failed(Status::depth_out_of_table);
    double depth = 0.0;
    bool only_air = true;
    for (int i = 0; i < count; ++i) {
        const double mfp = stretches[i].mfp;
        if (!(mfp >= 0) || !std::isfinite(mfp)) return failed(Status::depth_out_of_table);
        depth += mfp;
        if (mfp > 0 && !stretches[i].air) only_air = false;
    }
    if (!std::isfinite(depth)) return failed(Status::depth_out_of_table);
    if (chosen_medium >= 0) {
        const BuildupResult b = gp_buildup(chosen_medium, energy_ev, depth);
        if (!b.ok()) return failed(b.status);
        return {b.factor, b.ln_factor, depth, -1, b.notes};
    }
    if (count == 0 || depth == 0.0) return {1.0, 0.0, depth, -1, 0u};
    switch (rule) {
    case BuildupRule::LAST:
        return last(stretches, count, energy_ev, depth);
    case BuildupRule::BRODER:
        return broder(stretches, count, energy_ev, depth, only_air);
    case BuildupRule::LARGEST:
        break;
    }
    return largest(stretches, count, energy_ev, depth, only_air);
}

} // namespace rpcalc::shielding
