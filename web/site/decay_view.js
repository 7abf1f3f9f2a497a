// The decay tab: a source's activity from its reference date to other
// dates, with its progeny; the date it falls below a threshold (the
// library's search, rpcalc_time_below); a chart of the members over time.

import * as fmt from './format.js';
import { el, table, statement } from './html.js';
import { lineChart } from './chart.js';
import { FieldError, readAll, showError, value, nuclide, amount } from './fields.js';
import { valueKind, thresholdKind, belowFlags, belowOutcome, quantity, RpcalcError } from './rpcalc.mjs';

const CHART_POINTS = 241;

// The rows of nuclide and amount inputs.
export function sourceRows(form) {
    return [...form.querySelectorAll('.source-row')].map((row) => ({
        row,
        nuclide: row.querySelector('[name=nuclide]'),
        amount: row.querySelector('[name=amount]'),
    }));
}

// What a threshold's unit asks for: activity, mass, a dose rate of the
// quantity its unit belongs to (Sv/h: H*(10)), or a fraction of the start.
function threshold(rp, input) {
    const kinds =
        valueKind.ACTIVITY | valueKind.MASS | valueKind.DOSE_RATE | valueKind.FRACTION | valueKind.NUMBER;
    const v = value(rp, input, kinds);
    if (v.kind === valueKind.ACTIVITY) return { kind: thresholdKind.ACTIVITY, value: v.value, flags: 0, what: 'total activity' };
    if (v.kind === valueKind.MASS) return { kind: thresholdKind.MASS, value: v.value, flags: 0, what: 'mass of the members that decay' };
    if (v.kind === valueKind.FRACTION || v.kind === valueKind.NUMBER) {
        if (!(v.value > 0)) throw new FieldError(input, 'a fraction of the start must be above 0');
        return { kind: thresholdKind.ACTIVITY, value: v.value, flags: belowFlags.RELATIVE, what: 'total activity, as a fraction of its initial value' };
    }
    const q = rp.quantities().find((entry) => entry.rateKind === v.kind && entry.id !== quantity.TISSUE_KERMA);
    const chosen = v.kind === valueKind.SV_RATE ? rp.quantities()[quantity.AMBIENT_DOSE_EQUIVALENT] : q;
    return {
        kind: thresholdKind.DOSE_RATE,
        value: v.value,
        flags: 0,
        quantity: chosen.id,
        unit: chosen.unit,
        what: `${chosen.name} rate at 1 m (no shield, vacuum)`,
    };
}

export function decayReaders(rp, form, today) {
    const readers = {};
    sourceRows(form).forEach((r, i) => {
        readers[`source${i}`] = () => ({ nuclide: nuclide(rp, r.nuclide), ...amount(rp, r.amount), text: r.amount.value.trim() });
    });
    readers.reference = () => value(rp, form.elements.reference, valueKind.DATE).value;
    readers.dates = () => {
        const input = form.elements.dates;
        const texts = input.value.split(/[,;]/).map((t) => t.trim()).filter(Boolean);
        return (texts.length ? texts : [today]).map((text) => ({ text, ...value(rp, input, valueKind.DATE | valueKind.TIME, text) }));
    };
    readers.below = () => (form.elements.below.value.trim() ? threshold(rp, form.elements.below) : null);
    return readers;
}

function memberName(rp, member) {
    return member.kind === 1 ? 'fission' : rp.nuclideName(member.nuclide);
}

export function showDecay(rp, form, out, today) {
    const input = readAll(form, decayReaders(rp, form, today));
    if (!input) return null;
    const reference = input.reference;
    const sources = Object.keys(input)
        .filter((k) => k.startsWith('source'))
        .map((k) => input[k]);
    // Dates as seconds after the reference; a time ("30 d") is one already.
    const dates = input.dates.map((d) => ({ ...d, afterS: d.kind === valueKind.DATE ? d.value - reference : d.value }));
    const early = dates.find((d) => d.afterS < 0);
    if (early) {
        const datesInput = form.elements.dates;
        datesInput.setAttribute('aria-invalid', 'true');
        datesInput.closest('.field').querySelector('.error').textContent = `${early.text} is before the reference date ${fmt.date(reference)}`;
        return null;
    }
    const initial = sources.map((s) => ({ nuclide: s.nuclide, unit: s.unit, value: s.value }));
    const description = sources.map((s) => `${s.text} ${rp.nuclideName(s.nuclide)}`).join(' + ');
    const parts = [el('h2', {}, `${description} on ${fmt.date(reference)}`)];

    let result;
    try {
        result = rp.decay(initial, dates.map((d) => d.afterS));
    } catch (error) {
        if (!(error instanceof RpcalcError)) throw error;
        // An amount the library refuses (an activity of a nuclide that does
        // not decay, an amount too large) is shown beside it.
        const rows = sourceRows(form);
        const stable = sources.findIndex((s) => s.unit === 2 && rp.nuclideInfo(s.nuclide).halfLifeS === 0);
        const row = rows[stable >= 0 ? stable : 0];
        showError(row.amount, `${row.amount.value.trim()}: ${error.reason}`);
        return null;
    }
    const radioactive = result.members
        .map((member, m) => ({ member, m, name: memberName(rp, member) }))
        .filter(({ member }) => member.kind === 0 && rp.nuclideInfo(member.nuclide).halfLifeS > 0);
    const stable = result.members.map((member, m) => ({ member, m })).filter(({ m }) => !radioactive.some((r) => r.m === m));
    const dateLabel = (d) => (d.kind === valueKind.DATE ? fmt.date(d.value) : `${d.text} (${fmt.date(reference + d.afterS)})`);
    const totals = dates.map((_, t) => radioactive.reduce((sum, r) => sum + result.cells[r.m][t].becquerels, 0));
    parts.push(
        table(
            ['nuclide', ...dates.map(dateLabel)],
            [
                ...radioactive.map((r) => [
                    r.name,
                    ...dates.map((_, t) => {
                        const bq = result.cells[r.m][t].becquerels;
                        return { text: fmt.activity(bq), value: bq };
                    }),
                ]),
                ['total', ...totals.map((bq) => ({ text: fmt.activity(bq), value: bq, class: 'total' }))],
            ],
            { id: 'decay-table', class: 'numbers' },
        ),
    );
    if (stable.length) {
        const fission = stable.some(({ member }) => member.kind === 1);
        parts.push(
            el('p', { class: 'note' }, `${fission ? 'Members without activity (stable, and the atoms that fissioned)' : 'Stable members'}: ${stable.map(({ member }) => memberName(rp, member)).join(', ')}.`),
        );
    }

    let belowTime = null;
    if (input.below) {
        const b = input.below;
        const found = rp.timeBelow(initial, b.kind, b.value, b.flags, { quantity: b.quantity });
        const unitText = (v) =>
            b.kind === thresholdKind.DOSE_RATE ? fmt.rate(v, b.unit) : b.kind === thresholdKind.MASS ? fmt.mass(v) : fmt.activity(v);
        const thresholdText = b.flags ? `${fmt.percent(b.value)} of the initial ${unitText(found.initialValue)}` : unitText(found.threshold);
        let sentence;
        if (found.outcome === belowOutcome.FROM_START) {
            sentence = el('span', { id: 'below-date', 'data-value': reference }, `below ${thresholdText} from the reference date on`);
        } else if (found.outcome === belowOutcome.FOUND) {
            belowTime = found.timeS;
            const when = fmt.date(reference + found.timeS, true) ?? `beyond the year 9999`;
            sentence = el(
                'span',
                { id: 'below-date', 'data-value': reference + found.timeS, 'data-after': found.timeS },
                `below ${thresholdText} from ${when} on (${fmt.duration(found.timeS)} after the reference, ${fmt.number(found.timeS, 6)} s)`,
            );
        } else {
            sentence = el('span', { id: 'below-date' }, `still at or above ${thresholdText} after 1e18 s`);
        }
        parts.push(el('h3', {}, 'When it falls below'));
        parts.push(statement(b.what, sentence));
        if (found.peakValue > found.initialValue * (1 + 1e-9) && found.peakTimeS > 0) {
            parts.push(
                el('p', { class: 'note' }, `it rises first, to ${unitText(found.peakValue)} at about ${fmt.duration(found.peakTimeS)}, as progeny grow in`),
            );
        }
        if (found.outcome !== belowOutcome.FROM_START && found.keeper.kind === 0) {
            parts.push(el('p', { class: 'note' }, `the member that keeps it above last: ${rp.nuclideName(found.keeper.nuclide)}`));
        }
    }

    // The chart: every radioactive member from the reference to the last
    // date (or the threshold date, when it comes later).
    const lastS = Math.max(...dates.map((d) => d.afterS), belowTime ?? 0);
    const endS = lastS > 0 ? lastS * 1.1 : 86400;
    const grid = Array.from({ length: CHART_POINTS }, (_, i) => (endS * i) / (CHART_POINTS - 1));
    const curves = rp.decay(initial, grid);
    const log = form.elements.axis.value !== 'linear';
    const series = curves.members
        .map((member, m) => ({
            name: memberName(rp, member),
            points: grid.map((t, i) => [reference + t, curves.cells[m][i].becquerels]),
        }))
        .filter((s) => s.points.some(([, y]) => y > 0));
    parts.push(el('h3', {}, 'Activity of the members'));
    parts.push(
        el(
            'div',
            { id: 'decay-chart', class: 'chart-box' },
            lineChart(series, {
                log,
                title: `activity of ${description} over time`,
                yLabel: 'activity',
                valueLabel: fmt.activity,
                dateLabel: (t) => fmt.date(t) ?? `+${fmt.duration(t - reference)}`,
                threshold: input.below && input.below.kind === thresholdKind.ACTIVITY && !input.below.flags ? input.below.value : null,
                markers: dates.map((d) => ({ t: reference + d.afterS, kind: 'date' })),
                keep: Math.min(...totals.filter((bq) => bq > 0)),
            }),
        ),
    );
    parts.push(
        statement(
            'conventions',
            'activities of every member of the decay trees (Bateman solution of the whole tree); dates at 00:00 UTC; times in mean years of 365.25 d; a threshold is met when the total stays below it from that time on',
        ),
    );
    out.replaceChildren(...parts);
    return {
        source: sourceRows(form).map((r) => `${r.nuclide.value.trim()}:${r.amount.value.trim()}`),
        reference: form.elements.reference.value.trim(),
        dates: form.elements.dates.value.trim(),
        below: form.elements.below.value.trim(),
        axis: log ? 'log' : 'linear',
    };
}
