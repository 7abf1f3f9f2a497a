// Where the tests find the built site and the native case program: the
// folders the web step builds (scripts/steps/80-web.sh), or those named by
// RPCALC_WEB_SITE and RPCALC_NATIVE_CASES.
import { fileURLToPath } from 'node:url';
import { resolve } from 'node:path';

const root = fileURLToPath(new URL('../..', import.meta.url));

export const siteDir = resolve(process.env.RPCALC_WEB_SITE ?? `${root}/build/web/site`);
export const nativeCases = resolve(
    process.env.RPCALC_NATIVE_CASES ?? `${root}/build/web-native/native_cases`,
);
export const casesFile = fileURLToPath(new URL('./cases.json', import.meta.url));
export const artefactDir = resolve(process.env.RPCALC_WEB_ARTEFACTS ?? `${root}/build/web/artefacts`);
