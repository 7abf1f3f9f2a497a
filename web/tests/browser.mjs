// Debian's chromium (or the one named by CHROMIUM, or found on PATH) in
// headless mode through puppeteer-core, with the flags that keep it off the
// network; --no-sandbox only when running as root, where it will not start
// otherwise.
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

function findChromium() {
    if (process.env.CHROMIUM) return process.env.CHROMIUM;
    for (const dir of (process.env.PATH ?? '').split(':')) {
        for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
            const candidate = join(dir, name);
            try {
                accessSync(candidate, constants.X_OK);
                return candidate;
            } catch {
                // not here
            }
        }
    }
    throw new Error('no chromium on PATH (Debian package chromium, or set CHROMIUM)');
}

export async function launch() {
    const profile = mkdtempSync(join(tmpdir(), 'rpcalc-chromium-'));
    const args = [
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        '--disable-dev-shm-usage',
        `--user-data-dir=${profile}`,
    ];
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({
        executablePath: findChromium(),
        headless: true,
        args,
        defaultViewport: { width: 1100, height: 1400 },
    });
    return {
        browser,
        close: async () => {
            await browser.close();
            rmSync(profile, { recursive: true, force: true });
        },
    };
}
