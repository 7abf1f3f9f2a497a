/*
 * Works out ln B of a medium in two stages: gp_at_energy picks the coefficient rows around a
 * photon energy and their weight, then buildup_ln_at evaluates those rows at a depth and blends
 * them. gp_buildup checks its input, runs both stages and takes the exponential last. The
 * resolution passed between them is mutable, because the first depth past the fit stores a row's
 * continuation in it, so one object must not be used by two threads at once.
 */
#include "shielding/gp_buildup.h"

#include <cmath>

#include "core/ascii_text.h"
#include "shielding/log_log_table.h"

namespace rpcalc::shielding {
namespace {

// The continuation past the fitted depth uses the slope of ln B between these.
constexpr double SLOPE_FROM_MFP = 35.0;

BuildupResult from_ln(double ln_b, unsigned notes) {
    return {std::exp(ln_b), ln_b, notes};
}

GpContinuation gp_continuation(const data::GpRow &row) {
    const double at_end = std::log(gp_form(row, data::GP_FIT_DEPTH_MFP));
    const double at_start = std::log(gp_form(row, SLOPE_FROM_MFP));
    return {at_end, (at_end - at_start) / (data::GP_FIT_DEPTH_MFP - SLOPE_FROM_MFP)};
}

// ln B past the fitted depth along the continuation, held at 0 (B = 1).
double continued_ln(const GpContinuation &c, double mfp) {
    // With ln B 7 at 35 mfp and 8 at 40 mfp the slope is 0.2, so 50 mfp gives 8 + 0.2 * 10 = 10.
    const double ln_b = c.at_end + c.slope * (mfp - data::GP_FIT_DEPTH_MFP);
    return ln_b > 0 ? ln_b : 0.0;
}

// ln B of a row at a depth, its continuation worked out at its first use
// past the fit and kept.
double ln_of_row(const data::GpRow &row, bool &continued, GpContinuation &continuation,
                 double mfp) {
    // The depth of 40 mfp itself still takes the form. The continuation starts from that same
    // value, so the curve has no step there.
    if (mfp <= data::GP_FIT_DEPTH_MFP) return std::log(gp_form(row, mfp));
    if (!continued) {
        continuation = gp_continuation(row);
        continued = true;
    }
    return continued_ln(continuation, mfp);
}

double row_ln(BuildupAtEnergy &b, int i, double mfp, unsigned &notes) {
    if (mfp > data::GP_FIT_DEPTH_MFP) notes |= BUILDUP_PAST_FIT_DEPTH;
    const double ln_b = ln_of_row(b.rows[i], b.continued[i], b.continuation[i], mfp);
    if (!b.bracketed) return ln_b;
    bool continued[2] = {false, false};
    GpContinuation continuation[2] = {};
    const double ln_1 =
        ln_of_row(data::GP_ROWS[b.bracket[i][0]], continued[0], continuation[0], mfp);
    const double ln_2 =
        ln_of_row(data::GP_ROWS[b.bracket[i][1]], continued[1], continuation[1], mfp);
    // With 4.1 and 4.8 for the two elements, an interpolated 5.2 is cut to 4.8, while 3.0 is left
    // as it is.
    const double high = ln_1 < ln_2 ? ln_2 : ln_1;
    return ln_b > high ? high : ln_b;
}

} // namespace

int gp_medium_count() {
    return data::GP_MEDIUM_COUNT;
}

const char *gp_medium_name(int medium) {
    if (medium < 0 || medium >= data::GP_MEDIUM_COUNT) return nullptr;
    return data::GP_MEDIA[medium].name;
}

core::Result<int> find_gp_medium(const char *name) {
    if (name == nullptr) return core::failure<int>(core::Status::unknown_medium);
    for (int m = 0; m < data::GP_MEDIUM_COUNT; ++m)
        if (core::equal_ignoring_case(name, data::GP_MEDIA[m].name)) return core::success(m);
    return core::failure<int>(core::Status::unknown_medium);
}

double gp_form(const data::GpRow &row, double mfp) {
    // A negative exponent would make the power below infinite at depth 0, so the answer is given
    // before K is formed.
    if (mfp == 0) return 1.0;
    // Subtracting t2 and dividing by 1 - t2 makes the tanh share 0 at depth 0 and lets it approach
    // 1 at great depth; at mfp = 2 xk it is about 0.49.
    const double t2 = std::tanh(-2.0);
    const double k =
        row.c * std::pow(mfp, row.a) + row.d * (std::tanh(mfp / row.xk - 2.0) - t2) / (1.0 - t2);
    // At K = 1 the quotient below would be 0/0; its limit is mfp. With b = 2 and mfp = 3 this
    // gives 4, where K = 2 would give 1 + 7 = 8.
    if (k == 1.0) return 1.0 + (row.b - 1.0) * mfp;
    return 1.0 + (row.b - 1.0) * (std::pow(k, mfp) - 1.0) / (k - 1.0);
}

BuildupAtEnergy gp_at_energy(int medium, double energy_ev) {
    BuildupAtEnergy out{};
    // Set ahead of the checks, so a failed lookup also counts as worked out and callers have to
    // read status as well.
    out.resolved = true;
    if (medium < 0 || medium >= data::GP_MEDIUM_COUNT) {
        out.status = core::Status::unknown_medium;
        return out;
    }
    if (!(energy_ev > 0) || !std::isfinite(energy_ev)) {
        out.status = core::Status::energy_not_positive;
        return out;
    }
    const data::GpMedium &m = data::GP_MEDIA[medium];
    const data::GpRow *rows = data::GP_ROWS + m.first;
    const int last = m.count - 1;
    const double ln_e = ln_energy_mev(energy_ev);
    // An energy exactly on an end row takes that row without a below or above note, since the note
    // tests are strict. Only rows[1] is filled, which is the one read when interpolated is false.
    if (ln_e <= rows[0].ln_e || ln_e >= rows[last].ln_e) {
        const data::GpRow &edge = ln_e <= rows[0].ln_e ? rows[0] : rows[last];
        if (ln_e < rows[0].ln_e) out.notes |= BUILDUP_BELOW_TABLE;
        if (ln_e > rows[last].ln_e) out.notes |= BUILDUP_ABOVE_TABLE;
        if (edge.suspect) out.notes |= BUILDUP_SUSPECT_ROW;
        out.rows[1] = edge;
        return out;
    }
    // The end cases have returned, so ln_e lies strictly inside the table and the search stops at
    // the last row at the latest. It relies on rows ascending in ln_e.
    int k = 1;
    while (rows[k].ln_e < ln_e)
        ++k;
    const data::GpRow &lo = rows[k - 1];
    const data::GpRow &hi = rows[k];
    if (lo.suspect || hi.suspect) out.notes |= BUILDUP_SUSPECT_ROW;
    out.rows[0] = lo;
    out.rows[1] = hi;
    out.t = (ln_e - lo.ln_e) / (hi.ln_e - lo.ln_e);
    // On a grid energy t is 1 and rows[1] alone gives the exact value, sparing the second
    // evaluation.
    out.interpolated = ln_e != hi.ln_e;
    return out;
}

double buildup_ln_at(BuildupAtEnergy &b, double mfp, unsigned &notes) {
    notes |= b.notes;
    const double ln_hi = row_ln(b, 1, mfp, notes);
    if (!b.interpolated) return ln_hi;
    const double ln_lo = row_ln(b, 0, mfp, notes);
    // With 3.0 at the lower energy, 2.0 at the upper and t = 0.25, ln B is 2.75.
    return ln_lo + b.t * (ln_hi - ln_lo);
}

BuildupResult gp_buildup(int medium, double energy_ev, double mfp) {
    using core::Status;
    // These checks match those of gp_at_energy, so the resolution below has status ok, which
    // buildup_ln_at requires but does not test.
    if (medium < 0 || medium >= data::GP_MEDIUM_COUNT)
        return failed_buildup(Status::unknown_medium);
    if (!(energy_ev > 0) || !std::isfinite(energy_ev))
        return failed_buildup(Status::energy_not_positive);
    if (!(mfp >= 0) || !std::isfinite(mfp)) return failed_buildup(Status::depth_out_of_table);
    BuildupAtEnergy b = gp_at_energy(medium, energy_ev);
    unsigned notes = 0u;
    const double ln_b = buildup_ln_at(b, mfp, notes);
    return from_ln(ln_b, notes);
}

} // namespace rpcalc::shielding
