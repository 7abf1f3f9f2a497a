// The page in headless Chromium, used as a person would: the forms filled
// and sent, the results read back from the page and checked against the
// native library (native_cases over the C API, given the same dates), the
// chart looked at, the console watched for errors; a screenshot of each
// case goes to the artefacts folder.
//
//   node --test web/tests/page.test.mjs
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { siteDir, nativeCases, artefactDir } from './paths.mjs';
import { serve } from './static_server.mjs';
import { launch } from './browser.mjs';

const { loadRpcalc } = await import(`${siteDir}/rpcalc.mjs`);
const rp = await loadRpcalc();
const server = await serve(siteDir);
const chromium = await launch();
mkdirSync(artefactDir, { recursive: true });
after(async () => {
    await chromium.close();
    await server.close();
});

const DAY_S = 86400;
// The same dates for the native side, by the calendar of JavaScript's Date.
const utc = (y, m, d) => Date.UTC(y, m - 1, d) / 1000;

// The native library's answers to a few cases.
function native(cases) {
    const dir = mkdtempSync(join(tmpdir(), 'rpcalc-web-'));
    try {
        const file = join(dir, 'cases.json');
        writeFileSync(file, JSON.stringify({ cases: cases.map((c, i) => ({ name: `case ${i}`, ...c })) }));
        return JSON.parse(execFileSync(nativeCases, [file])).results;
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
}

function close(got, want, relative, where) {
    assert.ok(Number.isFinite(got), `${where}: ${got}`);
    assert.ok(Math.abs(got - want) <= relative * Math.abs(want), `${where}: page ${got}, native ${want}`);
}

// A page of the site, with everything that would show in its console.
async function open(query) {
    const page = await chromium.browser.newPage();
    const problems = [];
    page.on('console', (message) => {
        if (message.type() === 'error') problems.push(`console: ${message.text()}`);
    });
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    page.on('requestfailed', (request) => problems.push(`request failed: ${request.url()}`));
    page.on('response', (response) => {
        if (response.status() >= 400) problems.push(`HTTP ${response.status()}: ${response.url()}`);
    });
    await page.goto(`${server.url}${query}`, { waitUntil: 'load' });
    await page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
    return { page, problems };
}

async function fill(page, selector, text) {
    await page.$eval(selector, (input) => {
        input.value = '';
    });
    if (text) await page.type(selector, text);
}

// Sends a form and waits for its calculation.
async function send(page, tab) {
    const runs = await page.$eval(`#${tab}-result`, (out) => Number(out.dataset.runs ?? 0));
    await page.click(`#${tab}-form button[type="submit"]`);
    await page.waitForFunction(
        (id, before) => Number(document.getElementById(id).dataset.runs ?? 0) > before,
        {},
        `${tab}-result`,
        runs,
    );
    return page.$eval(`#${tab}-result`, (out) => out.dataset.state);
}

async function finish(page, problems, name) {
    await page.screenshot({ path: join(artefactDir, `${name}.png`), fullPage: true });
    assert.deepEqual(problems, [], 'the console shows no error');
    await page.close();
}

// The numbers of a result table: its rows' data-value cells by row heading.
function tableValues(page, id) {
    return page.$$eval(`#${id} tbody tr`, (rows) =>
        Object.fromEntries(
            rows.map((row) => [
                row.querySelector('th').textContent,
                [...row.querySelectorAll('td[data-value]')].map((td) => Number(td.dataset.value)),
            ]),
        ),
    );
}

test('370 GBq of Ir-192 calibrated on 2019-01-01: its activity today and when it falls below 37 GBq', async () => {
    const { page, problems } = await open('?tab=decay&today=2026-01-04');
    await fill(page, '#decay-sources .source-row [name=nuclide]', 'Ir-192');
    await fill(page, '#decay-sources .source-row [name=amount]', '370 GBq');
    await fill(page, '#decay-reference', '2019-01-01');
    await fill(page, '#decay-dates', '');
    await fill(page, '#decay-below', '37 GBq');
    assert.equal(await send(page, 'decay'), 'done');

    const headings = await page.$$eval('#decay-table thead th', (ths) => ths.map((th) => th.textContent));
    assert.deepEqual(headings, ['nuclide', '2026-01-04'], 'today is the date of the address');
    const values = await tableValues(page, 'decay-table');
    const afterS = utc(2026, 1, 4) - utc(2019, 1, 1);
    const [decay, below] = native([
        { kind: 'decay', initial: [{ nuclide: 'Ir-192', unit: 'Bq', value: 3.7e11 }], times_s: [afterS] },
        { kind: 'time_below', initial: [{ nuclide: 'Ir-192', unit: 'Bq', value: 3.7e11 }], threshold_kind: 0, threshold: 3.7e10 },
    ]);
    assert.deepEqual(decay.members, ['Ir-192', 'Pt-192', 'Os-192']);
    close(values['Ir-192'][0], decay.cells[0][0][2], 1e-12, 'Ir-192 activity on 2026-01-04');
    close(values.total[0], decay.cells[0][0][2], 1e-12, 'total activity');
    const shown = await page.$eval('#decay-table tbody tr td', (td) => td.textContent);
    assert.match(shown, /Bq$/);

    const found = await page.$eval('#below-date', (span) => ({ after: Number(span.dataset.after), text: span.textContent }));
    close(found.after, below.time_s, 2e-6, 'time below 37 GBq');
    const expected = new Date((utc(2019, 1, 1) + below.time_s) * 1000).toISOString().slice(0, 10);
    assert.ok(found.text.includes(expected), `${found.text} names ${expected}`);
    // One half-life cut by ten: log2(10) half-lives of 73.8 d, about 245 d.
    assert.ok(Math.abs(below.time_s / DAY_S - 245.2) < 0.5, `${below.time_s / DAY_S} d`);
    await finish(page, problems, 'decay-ir192');
});

test('the decay date defaults to today from the browser clock', async () => {
    const { page, problems } = await open('?tab=decay');
    const today = await page.evaluate(() => {
        const now = new Date();
        const pad = (n) => String(n).padStart(2, '0');
        return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
    });
    const headings = await page.$$eval('#decay-table thead th', (ths) => ths.map((th) => th.textContent));
    assert.deepEqual(headings, ['nuclide', today]);
    assert.equal(await page.$eval('#decay-dates', (input) => input.placeholder), today);
    await finish(page, problems, 'decay-today');
});

test('H*(10) of 1 GBq Cs-137 with Ba-137m at 1 m and 3 m', async () => {
    const { page, problems } = await open('?tab=dose');
    await fill(page, '#dose-nuclide', 'Cs-137');
    await fill(page, '#dose-activity', '1 GBq');
    await fill(page, '#dose-distances', '1 m, 3 m');
    assert.equal(await send(page, 'dose'), 'done');
    const values = await tableValues(page, 'dose-table');
    const [want] = native([{ kind: 'dose_rate', nuclide: 'Cs-137', activity_bq: 1e9, distances_m: [1, 3] }]);
    close(values['1 m'][0], want.rates[0], 1e-12, 'rate at 1 m');
    close(values['3 m'][0], want.rates[1], 1e-12, 'rate at 3 m');
    const text = await page.$eval('#dose-result', (out) => out.textContent);
    assert.match(text, /Cs-137\+ 1 GBq \(Ba-137m 94\d\.?\d* MBq\)/);
    assert.match(text, /ambient dose equivalent H\*\(10\) rate, lines above 10 keV/);
    assert.match(text, /92\.59 µSv·m²\/\(h·GBq\)/);
    await finish(page, problems, 'dose-cs137');
});

test('the lead for 10 GBq Co-60 to give 2.5 µSv/h at 1 m, and the address that shares it', async () => {
    const { page, problems } = await open('?tab=dose');
    await fill(page, '#dose-nuclide', 'Co-60');
    await fill(page, '#dose-activity', '10 GBq');
    await fill(page, '#dose-distances', '1 m');
    await page.click('#dose-add-layer');
    await fill(page, '#dose-layers .layer-row [name=material]', 'lead');
    await fill(page, '#dose-layers .layer-row [name=thickness]', '?');
    await fill(page, '#dose-target', '2.5 µSv/h');
    assert.equal(await send(page, 'dose'), 'done');
    const thickness = await page.$eval('#solved-thickness', (strong) => Number(strong.dataset.value));
    const [want] = native([
        { kind: 'thickness', nuclide: 'Co-60', activity_bq: 1e10, distance_m: 1, layers: [{ material: 'lead' }], solve_layer: 0, target_per_h: 2.5e-6 },
    ]);
    close(thickness, want.thickness_cm, 2e-6, 'lead thickness');
    const shielded = (await tableValues(page, 'dose-table'))['1 m'][1];
    close(shielded, 2.5e-6, 1e-5, 'the rate behind it');

    // The address holds the inputs: opened again, it gives the same answer.
    const address = new URL(page.url());
    assert.equal(address.searchParams.get('tab'), 'dose');
    assert.deepEqual(address.searchParams.getAll('layer'), ['lead:?']);
    assert.equal(address.searchParams.get('target'), '2.5 µSv/h');
    await finish(page, problems, 'dose-co60-lead');
    const again = await open(`${address.search}`);
    const reloaded = await again.page.$eval('#solved-thickness', (strong) => Number(strong.dataset.value));
    assert.equal(reloaded, thickness);
    await finish(again.page, again.problems, 'dose-co60-lead-reloaded');
});

test('the chart draws every radioactive member, on a log and on a linear axis', async () => {
    const { page, problems } = await open('?tab=decay&today=2026-01-04');
    await fill(page, '#decay-sources .source-row [name=nuclide]', 'Mo-99');
    await fill(page, '#decay-sources .source-row [name=amount]', '1 GBq');
    await fill(page, '#decay-reference', '2026-01-01');
    await fill(page, '#decay-dates', '2026-01-02, 2026-01-05');
    await fill(page, '#decay-below', '1 MBq');
    assert.equal(await send(page, 'decay'), 'done');
    const rows = Object.keys(await tableValues(page, 'decay-table')).filter((name) => name !== 'total');
    const chart = () =>
        page.$eval('#decay-chart svg', (svg) => ({
            axis: svg.dataset.axis,
            series: [...svg.querySelectorAll('path.series')].map((p) => ({ name: p.dataset.name, points: (p.getAttribute('d').match(/[ML]/g) ?? []).length })),
            legend: [...svg.querySelectorAll('.legend-name')].map((t) => t.textContent),
            yTicks: [...svg.querySelectorAll('.y-tick')].map((t) => t.textContent),
            yValues: [...svg.querySelectorAll('.y-tick')].map((t) => Number(t.dataset.value)),
        }));
    const log = await chart();
    assert.equal(log.axis, 'log');
    assert.deepEqual(log.series.map((s) => s.name), rows, 'a curve for each member of the table');
    assert.deepEqual(log.legend, rows);
    assert.ok(rows.includes('Mo-99') && rows.includes('Tc-99m'));
    for (const s of log.series) assert.ok(s.points > 100, `${s.name}: ${s.points} points`);
    // decades, each labelled in a unit that fits
    for (const [i, value] of log.yValues.entries()) {
        assert.ok(Math.abs(Math.log10(value) - Math.round(Math.log10(value))) < 1e-9, `tick ${value}`);
        assert.match(log.yTicks[i], /^(0\.1|0\.01|1|10|100) [kMGTP]?Bq$/);
    }
    assert.ok(log.yValues.length >= 3);
    await page.screenshot({ path: join(artefactDir, 'decay-chart-log.png'), fullPage: true });

    await page.click('#decay-form [name=axis][value=linear]');
    await page.waitForFunction(() => document.querySelector('#decay-chart svg')?.dataset.axis === 'linear');
    const linear = await chart();
    assert.equal(linear.yTicks[0], '0 Bq');
    const steps = linear.yValues.slice(1).map((v, i) => v - linear.yValues[i]);
    for (const step of steps) close(step, steps[0], 1e-9, 'even linear ticks');
    assert.deepEqual(linear.series.map((s) => s.name), rows);
    await finish(page, problems, 'decay-chart-linear');
});

test('a wrong input is named next to it, with the library\u2019s reason', async () => {
    const { page, problems } = await open('?tab=dose');
    const before = await page.$eval('#dose-result', (out) => out.textContent);
    await fill(page, '#dose-nuclide', 'Co-99');
    await fill(page, '#dose-activity', '10 GBq');
    await fill(page, '#dose-distances', '1 m, 5 parsecs');
    assert.equal(await send(page, 'dose'), 'input-error');
    const error = (id) => page.$eval(`#${id}-error`, (span) => span.textContent);
    assert.equal(await error('dose-nuclide'), `Co-99: ${rp.strerror(-5)}`);
    assert.match(await error('dose-distances'), /^5 parsecs: /);
    assert.equal(await error('dose-activity'), '');
    assert.equal(await page.$eval('#dose-nuclide', (input) => input.getAttribute('aria-invalid')), 'true');
    // The last result stays on the page, marked as not of these inputs:
    // never a blank page.
    assert.equal(await page.$eval('#dose-result', (out) => out.textContent), before);
    assert.ok(before.length > 0);
    assert.ok(await page.$eval('#dose-result', (out) => out.classList.contains('stale')));

    // A target in a unit of another quantity is refused with the one it fits.
    await fill(page, '#dose-nuclide', 'Co-60');
    await fill(page, '#dose-distances', '1 m');
    await page.click('#dose-add-layer');
    await fill(page, '#dose-layers .layer-row [name=material]', 'lead');
    await fill(page, '#dose-layers .layer-row [name=thickness]', '?');
    await fill(page, '#dose-target', '2 mR/h');
    assert.equal(await send(page, 'dose'), 'input-error');
    assert.match(await error('dose-target'), /exposure/);
    await finish(page, problems, 'dose-errors');
});

test('the nuclide tab shows the library\u2019s half-life, modes and lines', async () => {
    const { page, problems } = await open('?tab=nuclide');
    await fill(page, '#nuclide-name', 'co60');
    assert.equal(await send(page, 'nuclide'), 'done');
    const [info, lines] = native([
        { kind: 'info', nuclide: 'Co-60' },
        { kind: 'lines', nuclide: 'Co-60', flags: 3 },
    ]);
    const halfLife = await page.$eval('#half-life', (span) => Number(span.dataset.value));
    assert.equal(halfLife, info.half_life_s);
    const shown = await page.$$eval('#lines tbody tr', (rows) => rows.map((row) => Number(row.querySelector('[data-value]').dataset.value)));
    const main = lines.lines.filter((l) => l[1] >= 0.01).map((l) => l[0]);
    assert.deepEqual(shown, main);
    assert.equal(main.length, 2, 'Co-60: 1173 and 1332 keV');
    const text = await page.$eval('#nuclide-result', (out) => out.textContent);
    assert.match(text, /β−/);
    assert.match(text, /Ni-60/);
    await page.screenshot({ path: join(artefactDir, 'nuclide-co60.png'), fullPage: true });

    // Cs-137's gamma line is its daughter's, shown per decay of Cs-137.
    await fill(page, '#nuclide-name', 'Cs-137');
    assert.equal(await send(page, 'nuclide'), 'done');
    const [progeny, ba137m] = native([
        { kind: 'progeny', nuclide: 'Cs-137', limit_s: 100 * DAY_S },
        { kind: 'lines', nuclide: 'Ba-137m', flags: 3 },
    ]);
    const rows = await page.$$eval('#lines tbody tr', (trs) =>
        trs.map((tr) => [tr.querySelector('th').textContent, ...[...tr.querySelectorAll('[data-value]')].map((td) => Number(td.dataset.value))]),
    );
    const gamma = rows.find((row) => row[0] === 'Ba-137m' && Math.abs(row[1] - 661657) < 1);
    assert.ok(gamma, JSON.stringify(rows));
    const line = ba137m.lines.find((l) => l[0] === gamma[1]);
    assert.deepEqual(progeny.members.map((m) => m[0]), ['Cs-137', 'Ba-137m']);
    close(gamma[2], line[1] * progeny.members[1][1], 1e-12, 'photons per decay of Cs-137');
    await finish(page, problems, 'nuclide-cs137');
});

test('a source of two nuclides: their rates add up, and a thickness is found for both', async () => {
    const { page, problems } = await open('?tab=dose');
    await fill(page, '#dose-nuclide', 'Co-60');
    await fill(page, '#dose-activity', '10 GBq');
    await page.click('#dose-add-source');
    await fill(page, '#dose-sources .dose-source-row [name=add-nuclide]', 'Cs-137');
    await fill(page, '#dose-sources .dose-source-row [name=add-activity]', '100 GBq');
    await fill(page, '#dose-distances', '1 m, 2 m');
    assert.equal(await send(page, 'dose'), 'done');
    const values = await tableValues(page, 'dose-table');
    const [co60, cs137] = native([
        { kind: 'dose_rate', nuclide: 'Co-60', activity_bq: 1e10, distances_m: [1, 2] },
        { kind: 'dose_rate', nuclide: 'Cs-137', activity_bq: 1e11, distances_m: [1, 2] },
    ]);
    close(values['1 m'][0], co60.rates[0] + cs137.rates[0], 1e-12, 'the sum at 1 m');
    close(values['2 m'][0], co60.rates[1] + cs137.rates[1], 1e-12, 'the sum at 2 m');
    const heading = await page.$eval('#dose-result h2', (h) => h.textContent);
    assert.match(heading, /^Co-60 10 GBq \+ Cs-137\+ 100 GBq \(Ba-137m 94\.7 GBq\), point source$/);

    // The lead for both at 1 m: behind it each nuclide's own rate adds up to
    // the target.
    await page.click('#dose-add-layer');
    await fill(page, '#dose-layers .layer-row [name=material]', 'lead');
    await fill(page, '#dose-layers .layer-row [name=thickness]', '?');
    await fill(page, '#dose-target', '10 uSv/h');
    assert.equal(await send(page, 'dose'), 'done');
    const thickness = await page.$eval('#solved-thickness', (strong) => Number(strong.dataset.value));
    const behind = native(
        ['Co-60', 'Cs-137'].map((nuclide, i) => ({
            kind: 'dose_rate', nuclide, activity_bq: [1e10, 1e11][i], distances_m: [1], layers: [{ material: 'lead', thickness_cm: thickness }],
        })),
    );
    close(behind[0].rates[0] + behind[1].rates[0], 1e-5, 1e-5, 'the two rates behind the lead found');
    assert.deepEqual(new URL(page.url()).searchParams.getAll('add'), ['Cs-137:100 GBq']);
    await finish(page, problems, 'dose-mixture');
});

test('an address with two layers computes on opening and names the buildup as the command line does', async () => {
    const query = new URLSearchParams([
        ['tab', 'dose'], ['nuclide', 'Cs-137'], ['activity', '370 GBq'], ['distances', '2 m,5 m'],
        ['layer', 'lead:5.4 cm'], ['layer', 'concrete:30 cm'], ['quantity', 'exposure'],
    ]);
    const { page, problems } = await open(`?${query}`);
    const values = await tableValues(page, 'dose-table');
    const [want] = native([
        {
            kind: 'dose_rate', nuclide: 'Cs-137', activity_bq: 3.7e11, distances_m: [2, 5], options: { quantity: 4 },
            layers: [{ material: 'lead', thickness_cm: 5.4 }, { material: 'concrete', thickness_cm: 30 }],
        },
    ]);
    close(values['2 m'][1], want.rates[0], 1e-12, 'exposure rate at 2 m behind both');
    close(values['5 m'][1], want.rates[1], 1e-12, 'exposure rate at 5 m behind both');
    const text = await page.$eval('#dose-result', (out) => out.textContent);
    assert.match(text, /quantity: exposure rate, lines above 10 keV \(cut-off\)/);
    assert.match(
        text,
        /the largest of the G-P exposure buildup factors of lead and concrete at each energy \(conservative by construction\), over the summed mean free paths of all layers/,
    );
    assert.match(text, /5\.4 cm Lead \(Pb\) at 11\.35 g\/cm3 \+ 30 cm Concrete, Ordinary/);
    assert.equal(await page.$eval('#dose-quantity', (select) => select.selectedOptions[0].textContent), 'exposure (R/h)');
    // 1 R·cm²/(h·mCi) is 1e-4 R·m² per 0.037 GBq; the command line's 3.249
    assert.match(text, /rate constant \(no shield, 1 m\): 3\.249 R·cm²\/\(h·mCi\)/);
    await finish(page, problems, 'dose-two-layers-exposure');
});

test('a decay threshold takes its kind from its unit: H*(10) for Sv/h, exposure for R/h, a fraction for %', async () => {
    const { page, problems } = await open('?tab=decay&today=2026-01-04');
    await fill(page, '#decay-sources .source-row [name=nuclide]', 'Cs-137');
    await fill(page, '#decay-sources .source-row [name=amount]', '1 GBq');
    await fill(page, '#decay-reference', '2026-01-01');
    await fill(page, '#decay-dates', '10 y');
    const initial = [{ nuclide: 'Cs-137', unit: 'Bq', value: 1e9 }];
    const cases = [
        ['1 uSv/h', { threshold_kind: 2, threshold: 1e-6, options: { quantity: 1 } }, /ambient dose equivalent H\*\(10\) rate at 1 m/],
        ['1 uR/h', { threshold_kind: 2, threshold: 1e-6, options: { quantity: 4 } }, /exposure rate at 1 m/],
        ['10%', { threshold_kind: 0, threshold: 0.1, flags: 1 }, /total activity, as a fraction of its initial value/],
    ];
    const wanted = native(cases.map(([, c]) => ({ kind: 'time_below', initial, ...c })));
    for (const [i, [text, , words]] of cases.entries()) {
        await fill(page, '#decay-below', text);
        assert.equal(await send(page, 'decay'), 'done');
        const after = await page.$eval('#below-date', (span) => Number(span.dataset.after));
        close(after, wanted[i].time_s, 2e-6, text);
        assert.match(await page.$eval('#decay-result', (out) => out.textContent), words);
    }
    // "10 y" after the reference is a date of its own in the table.
    const headings = await page.$$eval('#decay-table thead th', (ths) => ths.map((th) => th.textContent));
    assert.deepEqual(headings, ['nuclide', '10 y (2036-01-01)']);
    await finish(page, problems, 'decay-thresholds');
});

test('a refusal of the library itself is shown beside the input it concerns', async () => {
    const { page, problems } = await open('?tab=decay&today=2026-01-04');
    await fill(page, '#decay-sources .source-row [name=nuclide]', 'Fe-56');
    await fill(page, '#decay-sources .source-row [name=amount]', '1 GBq');
    assert.equal(await send(page, 'decay'), 'input-error');
    const amountError = await page.$eval('#decay-sources .source-row [name=amount]', (input) => input.closest('.field').querySelector('.error').textContent);
    assert.equal(amountError, `1 GBq: ${rp.strerror(-8)}`);

    await page.click('#tabs [data-tab=dose]');
    await fill(page, '#dose-nuclide', 'Co-60');
    await fill(page, '#dose-activity', '1 GBq');
    await fill(page, '#dose-distances', '0.5 m');
    await page.click('#dose-add-layer');
    await fill(page, '#dose-layers .layer-row [name=material]', 'lead');
    await fill(page, '#dose-layers .layer-row [name=thickness]', '60 cm');
    assert.equal(await send(page, 'dose'), 'input-error');
    assert.equal(await page.$eval('#dose-distances-error', (span) => span.textContent), rp.strerror(-102));
    await finish(page, problems, 'library-refusals');
});
