// The WebAssembly module against the native library: every case of
// cases.json through both (native_cases over the C API of librpcalc.so),
// compared field by field; and what only the module's wrapper does (errors,
// second calls for capacity, memory that grows during a call).
//
//   node --test web/tests/module.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

import { siteDir, nativeCases, casesFile } from './paths.mjs';
import { runCase } from './run_cases.mjs';

const { loadRpcalc, RpcalcError } = await import(`${siteDir}/rpcalc.mjs`);
const rp = await loadRpcalc();
const table = JSON.parse(readFileSync(casesFile, 'utf8'));
const native = JSON.parse(execFileSync(nativeCases, [casesFile], { maxBuffer: 1 << 28 })).results;

// WebAssembly has its own mathematics library, so the two builds agree to
// rounding, not bit for bit.
const RELATIVE = 1e-12;
// A decay cell may also differ by the decay core's documented absolute floor,
// 1e-24 g per gram of the mixture (tools/decay_reference/README.md), carried
// into atoms, becquerels and rates by the member's own ratio to its mass.
const DECAY_FLOOR_G_PER_G = 1e-24;
// The thickness and threshold searches bisect to 1e-6 relative in each
// build.
const SEARCH_RELATIVE = 2e-6;
// The rate (or total) at the thickness (or time) found moves with it.
const SEARCH_VALUE_RELATIVE = 1e-4;

function close(got, want, relative, absolute, where) {
    assert.ok(Number.isFinite(got), `${where}: ${got} is not finite`);
    const allowed = relative * Math.abs(want) + absolute;
    assert.ok(
        Math.abs(got - want) <= allowed,
        `${where}: module ${got}, native ${want} (difference ${Math.abs(got - want)}, allowed ${allowed})`,
    );
}

function compareRows(got, want, where, relative = RELATIVE) {
    assert.equal(got.length, want.length, `${where}: count`);
    got.forEach((row, i) =>
        row.forEach((value, j) => close(value, want[i][j], relative, 0, `${where} [${i}][${j}]`)),
    );
}

function compareDecay(got, want, name) {
    assert.deepEqual(got.members, want.members, `${name}: members`);
    const times = want.cells[0]?.length ?? 0;
    // The mixture's mass: the largest total over the times.
    let mixtureGrams = 0;
    for (let t = 0; t < times; t += 1) {
        mixtureGrams = Math.max(mixtureGrams, want.cells.reduce((sum, row) => sum + row[t][1], 0));
    }
    want.cells.forEach((row, m) => {
        const grams = Math.max(...row.map((q) => q[1]));
        row.forEach((q, t) => {
            q.forEach((value, k) => {
                const largest = Math.max(...row.map((cell) => cell[k]));
                const perGram = grams > 0 ? largest / grams : 0;
                const floor = DECAY_FLOOR_G_PER_G * mixtureGrams * perGram;
                close(got.cells[m][t][k], value, RELATIVE, floor, `${name}: ${want.members[m]} time ${t} field ${k}`);
            });
        });
    });
}

for (const [i, c] of table.cases.entries()) {
    test(`${c.kind}: ${c.name}`, () => {
        const got = runCase(rp, c);
        const want = native[i];
        assert.equal(want.name, c.name);
        switch (c.kind) {
            case 'decay':
                compareDecay(got, want, c.name);
                break;
            case 'spectrum':
                close(got.total_becquerels, want.total_becquerels, RELATIVE, 0, 'total activity');
                compareRows(got.lines, want.lines, 'lines');
                break;
            case 'lines':
                compareRows(got.lines, want.lines, 'lines');
                break;
            case 'progeny':
                assert.deepEqual(got.members.map((m) => m[0]), want.members.map((m) => m[0]));
                got.members.forEach((m, j) => close(m[1], want.members[j][1], RELATIVE, 0, m[0]));
                break;
            case 'dose_rate':
                assert.equal(got.notes, want.notes, 'notes');
                got.rates.forEach((r, j) => close(r, want.rates[j], RELATIVE, 0, `rate ${j}`));
                break;
            case 'thickness':
                assert.equal(got.notes, want.notes, 'notes');
                close(got.thickness_cm, want.thickness_cm, SEARCH_RELATIVE, 0, 'thickness');
                close(got.rate_per_h, want.rate_per_h, SEARCH_VALUE_RELATIVE, 0, 'rate');
                break;
            case 'info':
                assert.equal(got.branch_count, want.branch_count);
                for (const field of ['half_life_s', 'decay_constant_per_s', 'atomic_mass_u', 'ingestion_sv_per_bq']) {
                    close(got[field], want[field], RELATIVE, 0, field);
                }
                break;
            case 'parse_values':
                // The same text means the same value: the module's number
                // reading (strtod where libc++ 13 has no from_chars) and the
                // native one round alike, so these are equal, not close.
                assert.equal(got.values.length, want.values.length);
                got.values.forEach((v, j) => assert.deepEqual(v, want.values[j], JSON.stringify(c.texts[j])));
                break;
            case 'time_below':
                assert.equal(got.outcome, want.outcome, 'outcome');
                assert.equal(got.keeper, want.keeper, 'keeper');
                // The search bisects to 1e-6 relative on either build.
                close(got.time_s, want.time_s, SEARCH_RELATIVE, 0, 'time');
                close(got.initial_value, want.initial_value, RELATIVE, 0, 'initial value');
                close(got.threshold, want.threshold, RELATIVE, 0, 'threshold');
                close(got.peak_value, want.peak_value, RELATIVE, 0, 'peak value');
                close(got.peak_time_s, want.peak_time_s, RELATIVE, 0, 'peak time');
                close(got.value, want.value, SEARCH_VALUE_RELATIVE, 0, 'value at the time');
                break;
            default:
                assert.fail(`no comparison for ${c.kind}`);
        }
    });
}

test('a refused input is an RpcalcError with the library status and its message', () => {
    const cs137 = rp.parseNuclide('Cs-137');
    const refusals = [
        [() => rp.parseNuclide('Co-99'), -5, 'rpcalc_nuclide_parse'],
        [() => rp.parseNuclide('Xx-60'), -4, 'rpcalc_nuclide_parse'],
        [() => rp.parseNuclide('60'), -3, 'rpcalc_nuclide_parse'],
        [() => rp.findMaterial('unobtainium'), -100, 'rpcalc_material_find'],
        [() => rp.doseRate(cs137, 1e9, [-1]), -102, 'rpcalc_dose_rate'],
        [() => rp.doseRate(cs137, 1e9, [1], [{ material: 82, thicknessCm: -1 }]), -101, 'rpcalc_dose_rate'],
        [() => rp.doseRate(cs137, 1e9, [1], [], { quantity: 99 }), -103, 'rpcalc_dose_rate'],
        [() => rp.decay([{ nuclide: cs137, unit: 2, value: 1 }], [-1]), -9, 'rpcalc_decay'],
        [() => rp.decay([{ nuclide: cs137, unit: 2, value: NaN }], [0]), -6, 'rpcalc_decay'],
        [() => rp.doseThickness(cs137, 1e9, 1, [{ material: 82 }], 0, 0), -105, 'rpcalc_dose_thickness'],
    ];
    for (const [call, code, name] of refusals) {
        assert.throws(call, (error) => {
            assert.ok(error instanceof RpcalcError, String(error));
            assert.equal(error.status, code);
            assert.equal(error.call, name);
            assert.equal(error.reason, rp.strerror(code));
            assert.notEqual(error.reason, 'unknown status');
            return true;
        });
    }
});

test('a decay whose cells outgrow the memory reads them from the grown memory', () => {
    const u238 = rp.parseNuclide('U-238');
    const initial = [{ nuclide: u238, unit: 1, value: 1 }];
    const before = rp.module.HEAPU8.buffer.byteLength;
    // 40 bytes a cell, 20-odd members: about 100 MB of cells.
    const times = Array.from({ length: 120000 }, (_, i) => i * 3.15576e12);
    const big = rp.decay(initial, times);
    assert.ok(rp.module.HEAPU8.buffer.byteLength > before, 'the memory grew');
    const probes = [1, 5000, 119999];
    const small = rp.decay(initial, probes.map((i) => times[i]));
    assert.deepEqual(big.members, small.members);
    big.members.forEach((_, m) =>
        probes.forEach((i, j) => assert.deepEqual(big.cells[m][i], small.cells[m][j], `member ${m} time ${i}`)),
    );
});

test('outputs larger than the first guess take a second call with the size asked for', () => {
    // Four series: more than the 64 members the module allocates first.
    const parents = ['U-238', 'U-235', 'Th-232', 'Np-237'].map((n) => ({
        nuclide: rp.parseNuclide(n),
        unit: 1,
        value: 1,
    }));
    const result = rp.decay(parents, [0, 3.15576e14]);
    assert.ok(result.members.length > 64, `${result.members.length} members`);
    const names = result.members.map((m) => (m.kind === 1 ? 'fission' : rp.nuclideName(m.nuclide)));
    assert.deepEqual(names.slice(0, 4), ['U-238', 'U-235', 'Th-232', 'Np-237']);
    assert.equal(new Set(names).size, names.length, 'each member once');
    assert.ok(names.includes('Pb-206') && names.includes('Pb-207') && names.includes('Pb-208'));
    assert.equal(names.at(-1), 'fission', 'the fission entry last');
});

test('names, data and materials read back through the structs', () => {
    const am242m = rp.parseNuclide('am242m');
    assert.deepEqual(am242m, { z: 95, a: 242, state: 1 });
    assert.equal(rp.nuclideName(am242m), 'Am-242m');
    const co60 = rp.nuclideInfo(rp.parseNuclide('Co-60'));
    assert.ok(Math.abs(co60.halfLifeS / (5.2714 * 365.25 * 86400) - 1) < 1e-3);
    assert.equal(co60.branchCount, 1);
    const lead = rp.findMaterial('Pb');
    assert.equal(lead.id, 82);
    assert.equal(lead.symbol, 'Pb');
    assert.equal(lead.defaultDensityGCm3, 11.35);
    assert.deepEqual(lead.parts, [{ row: 82, massFraction: 1 }]);
    const steel = rp.findMaterial('stainless-304');
    assert.ok(steel.parts.length > 1);
    close(steel.parts.reduce((s, p) => s + p.massFraction, 0), 1, 1e-6, 0, 'steel fractions');
    assert.deepEqual(rp.material(steel.id), steel);
    assert.ok(rp.materialIds().includes(steel.id));
    assert.ok(rp.buildupMedia().includes('lead'));
});
