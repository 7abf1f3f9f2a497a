// The web module's speed against the native library's, in one run:
//  - each decay and dose-rate case of web/tests/cases.json called through
//    the WebAssembly module (as the page calls it, through web/src/rpcalc.mjs,
//    structs written and results read) and through the native library
//    (web/native/native_cases --repeat), as the ratio module / native;
//  - the size of the wasm file, raw and gzipped;
//  - the time from the start of a page load to its first result in
//    headless Chromium (median of several fresh loads).
// Not a test: it prints, and fails only when something cannot run.
//
//   scripts/steps/65-web.sh          (builds what it needs), then
//   node bench/web_ratios.mjs [--loads N]
import { readFileSync, statSync, mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { gzipSync } from 'node:zlib';
import { availableParallelism, cpus, tmpdir } from 'node:os';
import { join } from 'node:path';
import { performance } from 'node:perf_hooks';

import { siteDir, nativeCases, casesFile } from '../web/tests/paths.mjs';
import { prepareCase } from '../web/tests/run_cases.mjs';
import { serve } from '../web/tests/static_server.mjs';
import { launch } from '../web/tests/browser.mjs';

const loadsArgument = process.argv.indexOf('--loads');
const LOADS = loadsArgument > 0 ? Number(process.argv[loadsArgument + 1]) : 7;
// Each side repeats a call for at least this long.
const MIN_SECONDS = 0.3;

const { loadRpcalc } = await import(`${siteDir}/rpcalc.mjs`);
const rp = await loadRpcalc();
const table = JSON.parse(readFileSync(casesFile, 'utf8'));
const timed = table.cases.filter((c) => ['decay', 'dose_rate', 'thickness', 'spectrum', 'time_below'].includes(c.kind));

function moduleSeconds(c) {
    const prepared = prepareCase(rp, c);
    prepared.call();
    let repeat = 1;
    for (;;) {
        const start = performance.now();
        for (let i = 0; i < repeat; i += 1) prepared.call();
        const seconds = (performance.now() - start) / 1000;
        if (seconds >= MIN_SECONDS) return { seconds: seconds / repeat, repeat };
        repeat = Math.ceil(repeat * Math.max(2, (MIN_SECONDS * 1.2) / Math.max(seconds, 1e-6)));
    }
}

function nativeSeconds(c, repeat) {
    const dir = mkdtempSync(join(tmpdir(), 'rpcalc-bench-'));
    try {
        const file = join(dir, 'case.json');
        writeFileSync(file, JSON.stringify({ cases: [c] }));
        // At least as many calls as the module made, and at least the time.
        let n = repeat;
        for (;;) {
            const [seconds] = JSON.parse(execFileSync(nativeCases, ['--repeat', String(n), file])).seconds;
            if (seconds * n >= MIN_SECONDS) return seconds;
            n = Math.ceil(n * Math.max(2, (MIN_SECONDS * 1.2) / Math.max(seconds * n, 1e-9)));
        }
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
}

const cores = typeof availableParallelism === 'function' ? availableParallelism() : cpus().length;
console.log(`rpcalc web module against the native library, ${cores} cores available (${cpus().length} on the machine), node ${process.version}`);
console.log('');
console.log('calls: seconds per call, module / native');
const ratios = {};
for (const c of timed) {
    const m = moduleSeconds(c);
    const n = nativeSeconds(c, m.repeat);
    const ratio = m.seconds / n;
    (ratios[c.kind] ??= []).push(ratio);
    console.log(`  ${c.kind.padEnd(10)} ${m.seconds.toExponential(3)} s / ${n.toExponential(3)} s = ${ratio.toFixed(2)}  ${c.name}`);
}
const geometricMean = (xs) => Math.exp(xs.reduce((s, x) => s + Math.log(x), 0) / xs.length);
console.log('');
for (const [kind, list] of Object.entries(ratios)) {
    console.log(`  ${kind}: module / native ${geometricMean(list).toFixed(2)} (geometric mean of ${list.length})`);
}

const wasm = readFileSync(join(siteDir, 'rpcalc_wasm.wasm'));
const glue = statSync(join(siteDir, 'rpcalc_wasm.mjs')).size;
console.log('');
console.log(`wasm: ${wasm.length} bytes raw, ${gzipSync(wasm, { level: 9 }).length} bytes gzipped (its JavaScript loader ${glue} bytes)`);

const server = await serve(siteDir);
const chromium = await launch();
try {
    const query = '?tab=dose&nuclide=Cs-137&activity=1%20GBq&distances=1%20m,3%20m';
    const times = [];
    for (let i = 0; i < LOADS; i += 1) {
        const context = await chromium.browser.createBrowserContext();
        const page = await context.newPage();
        await page.setCacheEnabled(false);
        await page.goto(`${server.url}${query}`);
        await page.waitForSelector('body[data-ready="true"]');
        times.push(Number(await page.$eval('body', (body) => body.dataset.firstResultMs)));
        await context.close();
    }
    times.sort((a, b) => a - b);
    console.log(
        `page load to first result (headless Chromium, served from 127.0.0.1, no cache): median ${times[times.length >> 1].toFixed(0)} ms of ${LOADS} loads (${times[0].toFixed(0)}..${times.at(-1).toFixed(0)} ms)`,
    );
} finally {
    await chromium.close();
    await server.close();
}
