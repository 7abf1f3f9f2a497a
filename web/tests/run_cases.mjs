// The module's answers to the case table (web/tests/cases.json), in the
// shape native_cases writes, so that the two compare field by field.
// enum rpcalc_unit and RPCALC_LINES_ALL of the header.
const units = { atoms: 0, g: 1, Bq: 2 };
const ALL_LINES = 3;

function amounts(rp, initial) {
    return initial.map((a) => ({ nuclide: rp.parseNuclide(a.nuclide), unit: units[a.unit], value: a.value }));
}

function layers(rp, c) {
    return (c.layers ?? []).map((l) => ({
        material: rp.findMaterial(l.material).id,
        thicknessCm: l.thickness_cm ?? 0,
        densityGCm3: l.density_g_cm3 ?? 0,
        buildupMedium: l.buildup_medium ?? -1,
    }));
}

function options(c) {
    const o = c.options ?? {};
    return {
        quantity: o.quantity,
        beam: o.beam,
        buildupMedium: o.buildup_medium,
        progeny: o.progeny,
        progenyLimitS: o.progeny_limit_s,
        cutoffEv: o.cutoff_ev,
        air: o.air,
        buildupRule: o.buildup_rule,
    };
}

// A prepared case: call() makes the module call, result() turns the last
// outputs into native_cases' shape.
export function prepareCase(rp, c) {
    let out;
    const prepared = (call, result) => ({ call: () => { out = call(); }, result: () => result(out) });
    switch (c.kind) {
        case 'decay': {
            const initial = amounts(rp, c.initial);
            return prepared(
                () => rp.decay(initial, c.times_s, c.energy_floor_ev ?? 0),
                (d) => ({
                    members: d.members.map((m) => (m.kind === 1 ? 'fission' : rp.nuclideName(m.nuclide))),
                    cells: d.cells.map((row) =>
                        row.map((q) => [q.atoms, q.grams, q.becquerels, q.ratePerH, q.ingestionSv]),
                    ),
                }),
            );
        }
        case 'spectrum': {
            const initial = amounts(rp, c.initial);
            return prepared(
                () => rp.spectrum(initial, c.time_s, c.energy_floor_ev ?? 0, c.flags ?? ALL_LINES),
                (s) => ({
                    total_becquerels: s.totalBecquerels,
                    lines: s.lines.map((l) => [l.energyEv, l.perDecay, l.photonsPerS]),
                }),
            );
        }
        case 'lines': {
            const key = rp.parseNuclide(c.nuclide);
            return prepared(
                () => rp.nuclideLines(key, c.flags ?? ALL_LINES, c.energy_floor_ev ?? 0),
                (lines) => ({ lines: lines.map((l) => [l.energyEv, l.perDecay, l.lineFlag]) }),
            );
        }
        case 'progeny': {
            const key = rp.parseNuclide(c.nuclide);
            return prepared(
                () => rp.progeny(key, c.limit_s),
                (members) => ({ members: members.map((m) => [rp.nuclideName(m.nuclide), m.activityRatio]) }),
            );
        }
        case 'dose_rate': {
            const key = rp.parseNuclide(c.nuclide);
            const l = layers(rp, c);
            const o = options(c);
            return prepared(
                () => rp.doseRate(key, c.activity_bq, c.distances_m, l, o),
                (r) => ({ rates: r.rates, notes: r.notes }),
            );
        }
        case 'thickness': {
            const key = rp.parseNuclide(c.nuclide);
            const l = layers(rp, c);
            const o = options(c);
            return prepared(
                () => rp.doseThickness(key, c.activity_bq, c.distance_m, l, c.solve_layer, c.target_per_h, o),
                (t) => ({ thickness_cm: t.thicknessCm, rate_per_h: t.ratePerH, notes: t.notes }),
            );
        }
        case 'info': {
            const key = rp.parseNuclide(c.nuclide);
            return prepared(
                () => rp.nuclideInfo(key),
                (i) => ({
                    half_life_s: i.halfLifeS,
                    decay_constant_per_s: i.decayConstantPerS,
                    atomic_mass_u: i.atomicMassU,
                    ingestion_sv_per_bq: i.ingestionSvPerBq,
                    branch_count: i.branchCount,
                }),
            );
        }
        case 'parse_values':
            return prepared(
                () =>
                    c.texts.map((text) => {
                        try {
                            return rp.parseValue(text, c.kinds);
                        } catch (error) {
                            if (error.status === undefined) throw error;
                            return { status: error.status };
                        }
                    }),
                (values) => ({ values }),
            );
        case 'time_below': {
            const initial = amounts(rp, c.initial);
            const o = options(c);
            return prepared(
                () => rp.timeBelow(initial, c.threshold_kind, c.threshold, c.flags ?? 0, o),
                (f) => ({
                    outcome: f.outcome,
                    time_s: f.timeS,
                    value: f.value,
                    initial_value: f.initialValue,
                    threshold: f.threshold,
                    peak_time_s: f.peakTimeS,
                    peak_value: f.peakValue,
                    keeper: f.keeper.kind === 1 ? 'fission' : rp.nuclideName(f.keeper.nuclide),
                    keeper_value: f.keeperValue,
                }),
            );
        }
        default:
            throw new Error(`unknown case kind ${c.kind}`);
    }
}

export function runCase(rp, c) {
    const p = prepareCase(rp, c);
    p.call();
    return p.result();
}
