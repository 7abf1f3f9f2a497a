#include "shielding/ray_buildup.h"

#include <cmath>
#include <limits>

#include "shielding/equivalent_z.h"
#include "shielding/gp_bounds.h"

namespace rpcalc::shielding {
namespace {

using core::Status;

// The most stretches LARGEST takes with bounds; longer rays go without.
constexpr int MOST_BOUNDED_STRETCHES = 32;

RayBuildup failed(Status status) {
    return {0.0, 0.0, 0.0, -1, 0u, status};
}

bool same_medium(const BuildupMedium &a, const BuildupMedium &b) {
    return a.gp_medium == b.gp_medium &&
           (a.gp_medium != EQUIVALENT_Z_MEDIUM || a.composition == b.composition);
}

// The media of one call, each resolved at its energy: kept by the caller
// where it keeps them, else for this call alone.
struct Media {
    const RayStretch *stretches;
    double energy_ev;
    const KeptMedium *kept;

    // Stretch i's medium resolved: the kept one (resolved now if it is not
    // yet), or local.
    BuildupAtEnergy &resolved(int i, BuildupAtEnergy &local) const {
        BuildupAtEnergy *b = kept != nullptr ? kept[i].at_energy : nullptr;
        if (b == nullptr) {
            local = medium_at_energy(stretches[i].medium, energy_ev);
            return local;
        }
        if (!b->resolved) *b = medium_at_energy(stretches[i].medium, energy_ev);
        return *b;
    }

    // ln B of stretch i's medium at depth mfp to ln_b; returns ok or the
    // medium's failure.
    Status ln(int i, double mfp, double &ln_b, unsigned &notes) const {
        BuildupAtEnergy local;
        BuildupAtEnergy &b = resolved(i, local);
        if (b.status != Status::ok) return b.status;
        ln_b = buildup_ln_at(b, mfp, notes);
        return Status::ok;
    }

    // An upper bound of that ln B without the G-P form: +inf without bounds.
    double upper(int i, double mfp) const {
        if (kept == nullptr || kept[i].at_energy == nullptr || kept[i].upper == nullptr)
            return std::numeric_limits<double>::infinity();
        return buildup_ln_upper(*kept[i].at_energy, mfp, kept[i].upper);
    }
};

// Whether the stretch's medium counts for the rules that look at every medium
// crossed: positive depth, and not air unless only air is crossed.
bool crossed(const RayStretch &s, bool only_air) {
    return s.mfp > 0 && (!s.air || only_air);
}

// Whether stretch i's medium takes part in LARGEST: crossed, and not crossed
// before.
bool first_crossing(const RayStretch *stretches, int i, bool only_air) {
    if (!crossed(stretches[i], only_air)) return false;
    for (int j = 0; j < i; ++j)
        if (crossed(stretches[j], only_air) &&
            same_medium(stretches[j].medium, stretches[i].medium))
            return false;
    return true;
}

RayBuildup largest(const Media &media, int count, double depth, bool only_air) {
    const RayStretch *stretches = media.stretches;
    RayBuildup out{1.0, 0.0, depth, -1, 0u};
    for (int i = 0; i < count; ++i) {
        if (!first_crossing(stretches, i, only_air)) continue;
        double ln_b = 0.0;
        const Status s = media.ln(i, depth, ln_b, out.notes);
        if (s != Status::ok) return failed(s);
        if (out.stretch < 0 || ln_b > out.ln_factor) {
            out.ln_factor = ln_b;
            out.stretch = i;
        }
    }
    // Only the largest factor is wanted: one exp for the ray.
    if (out.stretch >= 0) out.factor = std::exp(out.ln_factor);
    return out;
}

// LARGEST with depth bounds: the medium of the highest bound is evaluated
// first; another whose bound lies below its ln B cannot be the largest (nor
// tie with it) and only adds its energy's notes, the notes its form would
// add within the fitted depth. The rest are evaluated as without bounds, in
// order, so the result is the same.
RayBuildup largest_bounded(const Media &media, int count, double depth, bool only_air) {
    const RayStretch *stretches = media.stretches;
    bool takes_part[MOST_BOUNDED_STRETCHES];
    double upper[MOST_BOUNDED_STRETCHES];
    int first = -1;
    for (int i = 0; i < count; ++i) {
        takes_part[i] = first_crossing(stretches, i, only_air);
        if (!takes_part[i]) continue;
        BuildupAtEnergy local;
        // A medium at fault fails the ray as the first evaluation would.
        if (media.resolved(i, local).status != Status::ok)
            return largest(media, count, depth, only_air);
        upper[i] = media.upper(i, depth);
        if (first < 0 || upper[i] > upper[first]) first = i;
    }
    if (first < 0) return {1.0, 0.0, depth, -1, 0u};
    RayBuildup out{1.0, 0.0, depth, -1, 0u};
    double ln_first = 0.0;
    const Status s = media.ln(first, depth, ln_first, out.notes);
    if (s != Status::ok) return failed(s);
    for (int i = 0; i < count; ++i) {
        if (!takes_part[i]) continue;
        double ln_b = ln_first;
        if (i != first && upper[i] < ln_first) {
            out.notes |= media.kept[i].at_energy->notes;
            continue;
        }
        if (i != first) media.ln(i, depth, ln_b, out.notes);
        if (out.stretch < 0 || ln_b > out.ln_factor) {
            out.ln_factor = ln_b;
            out.stretch = i;
        }
    }
    if (out.stretch >= 0) out.factor = std::exp(out.ln_factor);
    return out;
}

RayBuildup last(const Media &media, int count, double depth) {
    int chosen = -1;
    for (int i = 0; i < count; ++i)
        if (!media.stretches[i].air) chosen = i;
    if (chosen < 0) chosen = count - 1;
    double ln_b = 0.0;
    unsigned notes = 0u;
    const Status s = media.ln(chosen, depth, ln_b, notes);
    if (s != Status::ok) return failed(s);
    return {std::exp(ln_b), ln_b, depth, chosen, notes};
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

RayBuildup broder(const Media &media, int count, double depth, bool only_air) {
    const RayStretch *stretches = media.stretches;
    ScaledSum total;
    unsigned notes = 0u;
    // The open span of one medium (the stretch that opened it): [start, end)
    // in depth from the source; air's depth goes to the medium before it, or
    // to the first one ahead of it.
    int open = -1;
    double start = 0.0;
    double end = 0.0;
    auto close = [&](double at_end) -> Status {
        double ln_end = 0.0;
        double ln_start = 0.0;
        unsigned both = 0u;
        Status s = media.ln(open, at_end, ln_end, both);
        if (s == Status::ok) s = media.ln(open, start, ln_start, both);
        if (s != Status::ok) return s;
        notes |= both;
        total.add(ln_end, 1.0);
        total.add(ln_start, -1.0);
        return Status::ok;
    };
    for (int i = 0; i < count; ++i) {
        const RayStretch &s = stretches[i];
        if (crossed(s, only_air) && open >= 0 && !same_medium(stretches[open].medium, s.medium)) {
            const Status closed = close(end);
            if (closed != Status::ok) return failed(closed);
            start = end;
            open = i;
        } else if (crossed(s, only_air) && open < 0) {
            open = i;
        }
        end += s.mfp;
    }
    if (open < 0) return {1.0, 0.0, depth, -1, 0u};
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

BuildupAtEnergy medium_at_energy(const BuildupMedium &medium, double energy_ev) {
    if (medium.gp_medium == EQUIVALENT_Z_MEDIUM) {
        if (medium.composition != nullptr)
            return equivalent_z_at_energy(*medium.composition, energy_ev);
        BuildupAtEnergy missing{};
        missing.resolved = true;
        missing.status = Status::unknown_medium;
        return missing;
    }
    return gp_at_energy(medium.gp_medium, energy_ev);
}

RayBuildup ray_buildup(const RayStretch *stretches, int count, double energy_ev, BuildupRule rule,
                       int chosen_medium) {
    return ray_buildup(stretches, count, energy_ev, rule, chosen_medium, nullptr, nullptr);
}

RayBuildup ray_buildup(const RayStretch *stretches, int count, double energy_ev, BuildupRule rule,
                       int chosen_medium, const KeptMedium *kept, BuildupAtEnergy *chosen_at) {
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
        BuildupAtEnergy local;
        BuildupAtEnergy *b = chosen_at;
        if (b == nullptr) {
            local = gp_at_energy(chosen_medium, energy_ev);
            b = &local;
        } else if (!b->resolved) {
            *b = gp_at_energy(chosen_medium, energy_ev);
        }
        if (b->status != Status::ok) return failed(b->status);
        unsigned notes = 0u;
        const double ln_b = buildup_ln_at(*b, depth, notes);
        return {std::exp(ln_b), ln_b, depth, -1, notes};
    }
    if (count == 0 || depth == 0.0) return {1.0, 0.0, depth, -1, 0u};
    const Media media{stretches, energy_ev, kept};
    switch (rule) {
    case BuildupRule::LAST:
        return last(media, count, depth);
    case BuildupRule::BRODER:
        return broder(media, count, depth, only_air);
    case BuildupRule::LARGEST:
        break;
    }
    if (kept != nullptr && count <= MOST_BOUNDED_STRETCHES && depth <= data::GP_FIT_DEPTH_MFP)
        return largest_bounded(media, count, depth, only_air);
    return largest(media, count, depth, only_air);
}

} // namespace rpcalc::shielding
