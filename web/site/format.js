// Numbers as the page shows them: four significant digits in a unit that
// fits, as the command-line tool prints them. Display only: every value is
// computed, and every input read, by the library.

const MICRO = 'µ';

// Four significant digits, trailing zeros of a fraction dropped; large and
// small magnitudes in exponent form.
export function number(x, digits = 4) {
    if (!Number.isFinite(x)) return String(x);
    if (x === 0) return '0';
    const magnitude = Math.abs(x);
    if (magnitude >= 1e6 || magnitude < 1e-3) {
        const [mantissa, exponent] = x.toExponential(digits - 1).split('e');
        return `${trimZeros(mantissa)}e${Number(exponent)}`;
    }
    return trimZeros(x.toPrecision(digits));
}

function trimZeros(text) {
    return text.includes('.') ? text.replace(/\.?0+$/, '') : text;
}

// value in base units with the largest prefix that keeps it at least 1.
function prefixed(value, base, prefixes, digits = 4) {
    if (value === 0 || !Number.isFinite(value)) return `${number(value)} ${prefixes[0][1]}${base}`;
    let chosen = prefixes[0];
    for (const prefix of prefixes) {
        if (Math.abs(value) >= prefix[0] * (1 - 5e-5)) chosen = prefix;
    }
    return `${number(value / chosen[0], digits)} ${chosen[1]}${base}`;
}

const SMALL = [
    [1e-12, 'p'],
    [1e-9, 'n'],
    [1e-6, MICRO],
    [1e-3, 'm'],
    [1, ''],
];

export function activity(bq) {
    return prefixed(bq, 'Bq', [
        [1, ''],
        [1e3, 'k'],
        [1e6, 'M'],
        [1e9, 'G'],
        [1e12, 'T'],
        [1e15, 'P'],
        [1e18, 'E'],
    ]);
}

export function mass(g) {
    return prefixed(g, 'g', [...SMALL, [1e3, 'k']]);
}

// A rate per hour in the quantity's unit ("Sv/h", "Gy/h", "R/h").
export function rate(value, unit) {
    return prefixed(value, unit, SMALL);
}

// Line energies with the six digits the evaluated data give them.
export function energy(ev) {
    return prefixed(
        ev,
        'eV',
        [
            [1, ''],
            [1e3, 'k'],
            [1e6, 'M'],
        ],
        6,
    );
}

export function thickness(cm) {
    if (cm !== 0 && Math.abs(cm) < 0.1) return `${number(cm * 10)} mm`;
    return `${number(cm)} cm`;
}

export function distance(m) {
    return m < 1 ? `${number(m * 100)} cm` : `${number(m)} m`;
}

const YEAR_S = 365.25 * 86400;

export function duration(s) {
    const magnitude = Math.abs(s);
    if (magnitude < 60) return `${number(s)} s`;
    if (magnitude < 3600) return `${number(s / 60)} min`;
    if (magnitude < 86400) return `${number(s / 3600)} h`;
    if (magnitude < YEAR_S) return `${number(s / 86400)} d`;
    return `${number(s / YEAR_S)} y`;
}

// A time in seconds since 1970-01-01 00:00 UTC as a calendar date, with the
// time of day when it is not midnight.
export function date(seconds, withTime = false) {
    const when = new Date(Math.round(seconds * 1000));
    if (Number.isNaN(when.getTime()) || when.getUTCFullYear() > 9999) return null;
    const iso = when.toISOString();
    return withTime ? `${iso.slice(0, 10)} ${iso.slice(11, 16)} UTC` : iso.slice(0, 10);
}

export function percent(fraction) {
    return `${number(fraction * 100)} %`;
}
