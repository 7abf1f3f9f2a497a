// The dose-rate tab: a point source of one or more nuclides (each with its
// progeny) at one or more distances, behind a stack of layers, in the quantity chosen;
// or the thickness of the layer marked "?" for a target rate. Every number
// is the library's (rpcalc_dose_rate, rpcalc_dose_thickness).

import * as fmt from './format.js';
import { el, table, statement } from './html.js';
import { FieldError, readAll, value, values, nuclide, material } from './fields.js';
import { valueKind, beam, progenyChoice, buildupRule, RpcalcError } from './rpcalc.mjs';

export function layerRows(form) {
    return [...form.querySelectorAll('.layer-row')].map((row) => ({
        row,
        material: row.querySelector('[name=material]'),
        thickness: row.querySelector('[name=thickness]'),
        density: row.querySelector('[name=density]'),
    }));
}

// The further nuclides of the source ("+ nuclide").
export function sourceRows(form) {
    return [...form.querySelectorAll('.dose-source-row')].map((row) => ({
        row,
        nuclide: row.querySelector('[name=add-nuclide]'),
        activity: row.querySelector('[name=add-activity]'),
    }));
}

// The photon lines of a mixture of nuclides, each with its progeny as the
// options say (the library's equilibrium ratios), per decay of the whole
// source, as the command line's shield --add assembles them for
// rpcalc_dose_rate_lines.
function mixtureLines(rp, sources, options) {
    const total = sources.reduce((sum, s) => sum + s.activity, 0);
    return sources.flatMap((s) => {
        const members =
            options.progeny === progenyChoice.NONE ? [{ nuclide: s.key, activityRatio: 1 }] : rp.progeny(s.key, options.progenyLimitS);
        return members.flatMap((m) =>
            rp.nuclideLines(m.nuclide, 3, 0).map((line) => ({
                energyEv: line.energyEv,
                perDecay: (line.perDecay * m.activityRatio * s.activity) / total,
            })),
        );
    });
}

export function doseReaders(rp, form) {
    const e = form.elements;
    const readers = {
        nuclide: () => nuclide(rp, e.nuclide),
        activity: () => value(rp, e.activity, valueKind.ACTIVITY).value,
        // cm from the library, m for the dose functions
        distances: () => values(rp, e.distances, valueKind.LENGTH).map((v) => v.value / 100),
        quantity: () => Number(e.quantity.value),
        cutoff: () => value(rp, e.cutoff, valueKind.ENERGY).value,
        progenyLimit: () => value(rp, e.progenyLimit, valueKind.TIME).value,
    };
    sourceRows(form).forEach((r, i) => {
        readers[`add${i}`] = () => ({ key: nuclide(rp, r.nuclide), activity: value(rp, r.activity, valueKind.ACTIVITY).value });
    });
    layerRows(form).forEach((r, i) => {
        readers[`layer${i}`] = () => {
            const found = material(rp, r.material);
            const solve = r.thickness.value.trim() === '?';
            const thicknessCm = solve ? 0 : value(rp, r.thickness, valueKind.LENGTH).value;
            const densityText = r.density.value.trim();
            const densityGCm3 = densityText ? value(rp, r.density, valueKind.DENSITY | valueKind.NUMBER).value : 0;
            if (!densityText && !(found.defaultDensityGCm3 > 0)) {
                throw new FieldError(r.density, `${found.name} has no default density: give one`);
            }
            return { material: found, solve, thicknessCm, densityGCm3 };
        };
    });
    return readers;
}

function layerText(layer, thicknessCm) {
    const density = layer.densityGCm3 > 0 ? layer.densityGCm3 : layer.material.defaultDensityGCm3;
    return `${fmt.thickness(thicknessCm)} ${layer.material.name} at ${fmt.number(density)} g/cm3`;
}

export function showDose(rp, form, out) {
    const input = readAll(form, doseReaders(rp, form));
    if (!input) return null;
    const e = form.elements;
    const layers = Object.keys(input)
        .filter((k) => k.startsWith('layer'))
        .map((k) => input[k]);
    const solveAt = layers.findIndex((l) => l.solve);
    if (layers.filter((l) => l.solve).length > 1) {
        const second = layerRows(form).filter((r) => r.thickness.value.trim() === '?')[1];
        return refuse(second.thickness, 'only one layer can be marked ?');
    }
    const q = rp.quantities()[input.quantity];
    let target = null;
    if (solveAt >= 0) {
        try {
            target = value(rp, e.target, q.rateKind).value;
        } catch (error) {
            const kindOf = rp.quantities().find((other) => {
                try {
                    rp.parseValue(e.target.value.trim(), other.rateKind);
                    return true;
                } catch {
                    return false;
                }
            });
            const hint = kindOf && e.target.value.trim() ? ` (a rate of ${q.label} is in ${q.unit}; ${e.target.value.trim()} would fit ${kindOf.label})` : '';
            return refuse(e.target, `${error.message}${hint}`);
        }
    }
    const options = {
        quantity: input.quantity,
        cutoffEv: input.cutoff,
        progeny: e.progeny.value === 'none' ? progenyChoice.NONE : progenyChoice.EQUILIBRIUM,
        progenyLimitS: input.progenyLimit,
        beam: e.beam.value === 'narrow' ? beam.NARROW : beam.BROAD,
        buildupMedium: Number(e.medium.value),
        buildupRule: { largest: buildupRule.LARGEST, last: buildupRule.LAST, broder: buildupRule.BRODER }[e.rule.value],
        air: e.air.checked ? 1 : 0,
    };
    const key = input.nuclide;
    const name = rp.nuclideName(key);
    const sources = [
        { key, activity: input.activity },
        ...Object.keys(input)
            .filter((k) => k.startsWith('add'))
            .map((k) => input[k]),
    ];
    const activity = sources.reduce((sum, s) => sum + s.activity, 0);
    const distances = input.distances;
    // One nuclide: the library's own progeny selection (rpcalc_dose_rate);
    // more: their lines together (rpcalc_dose_rate_lines).
    const lines = sources.length > 1 ? mixtureLines(rp, sources, options) : null;
    const rateAt = (bq, at, shield) =>
        lines ? rp.doseRateLines(lines, bq, at, shield, options) : rp.doseRate(key, bq, at, shield, options);
    const toLayer = (l, thicknessCm) => ({
        material: l.material.id,
        thicknessCm,
        densityGCm3: l.densityGCm3,
    });

    const parts = [];
    let solved = null;
    let libraryLayers = layers.map((l) => toLayer(l, l.thicknessCm));
    let unshielded;
    let shielded = null;
    let constant;
    try {
        if (solveAt >= 0) {
            solved = lines
                ? rp.doseThicknessLines(lines, activity, distances[0], libraryLayers, solveAt, target, options)
                : rp.doseThickness(key, activity, distances[0], libraryLayers, solveAt, target, options);
            libraryLayers = layers.map((l, i) => toLayer(l, i === solveAt ? solved.thicknessCm : l.thicknessCm));
        }
        unshielded = rateAt(activity, distances, []);
        if (layers.length) shielded = rateAt(activity, distances, libraryLayers);
        constant = rateAt(1e9, [1], []).rates[0];
    } catch (error) {
        if (!(error instanceof RpcalcError)) throw error;
        // Beside the input a refusal concerns, where there is one.
        const rows = layerRows(form);
        const solveRow = rows[solveAt >= 0 ? solveAt : 0];
        const input = {
            [-102]: e.distances,
            [-101]: rows[0]?.thickness,
            [-105]: solveRow ? e.target : null,
            [-6]: e.activity,
            [-13]: e.activity,
        }[error.status];
        if (input) return refuse(input, error.reason);
        out.replaceChildren(el('p', { class: 'error calculation-error', role: 'alert' }, `The library refused the calculation: ${error.reason}`));
        return null;
    }

    // "Cs-137+ 1 GBq (Ba-137m 947 MBq)" for each nuclide, as the command
    // line writes a source.
    const described = sources.map((s) => {
        const members = options.progeny === progenyChoice.NONE ? [] : rp.progeny(s.key, options.progenyLimitS).slice(1);
        const own = rp.nuclideName(s.key);
        const memberText = members.length
            ? ` (${members.map((m) => `${rp.nuclideName(m.nuclide)} ${fmt.activity(s.activity * m.activityRatio)}`).join(', ')})`
            : '';
        return { name: members.length ? `${own}+` : own, text: `${members.length ? `${own}+` : own} ${fmt.activity(s.activity)}${memberText}` };
    });
    const sourceName = described.map((d) => d.name).join(' + ');
    parts.push(el('h2', {}, `${described.map((d) => d.text).join(' + ')}, point source`));
    parts.push(
        statement(
            'progeny',
            options.progeny === progenyChoice.NONE
                ? `${name} alone`
                : `short-lived progeny in equilibrium (members with half-lives below the parent's and ${fmt.duration(options.progenyLimitS)})`,
        ),
    );
    parts.push(
        statement(
            'quantity',
            `${q.name} rate, lines above ${fmt.energy(options.cutoffEv)} (cut-off)`,
        ),
    );
    const geometry = [];
    if (!layers.length) geometry.push('no shield');
    else {
        geometry.push(`${layers.map((l, i) => layerText(l, libraryLayers[i].thicknessCm)).join(' + ')} (source side first)`);
        if (options.beam === beam.NARROW) geometry.push('narrow beam: exp(−μx) with the total attenuation coefficient, no buildup (not conservative)');
        else geometry.push(`broad beam: ${stackBuildup(rp, layers, options)}, over the summed mean free paths of all layers, applied to the quantity`);
    }
    geometry.push(options.air ? 'air over the distance' : 'no air (vacuum)');
    parts.push(statement('geometry', geometry.join('; ')));

    if (solved) {
        const l = layers[solveAt];
        parts.push(
            el(
                'p',
                { class: 'answer' },
                `thickness of layer ${solveAt + 1} (${l.material.name}) for at most ${fmt.rate(target, q.unit)} at ${fmt.distance(distances[0])}: `,
                el('strong', { id: 'solved-thickness', 'data-value': solved.thicknessCm }, fmt.thickness(solved.thicknessCm)),
            ),
        );
    }
    const rows = distances.map((d, i) => {
        const row = [fmt.distance(d), { text: fmt.rate(unshielded.rates[i], q.unit), value: unshielded.rates[i] }];
        if (shielded) {
            row.push({ text: fmt.rate(shielded.rates[i], q.unit), value: shielded.rates[i] });
            const transmission = unshielded.rates[i] > 0 ? shielded.rates[i] / unshielded.rates[i] : 0;
            row.push({ text: fmt.number(transmission), value: transmission });
        }
        return row;
    });
    parts.push(
        table(
            shielded ? ['distance', `unshielded ${q.label}`, `shielded ${q.label}`, 'transmission'] : ['distance', q.label],
            rows,
            { id: 'dose-table', class: 'numbers' },
        ),
    );
    const unitStem = q.unit.replace('/h', '');
    parts.push(
        statement(
            'rate constant (no shield, 1 m)',
            el(
                'span',
                { 'data-value': constant, class: 'rate-constant' },
                // exposure also in the older unit of published constants,
                // as the command line gives it
                q.unit === 'R/h'
                    ? `${fmt.number(constant * 1e4 * 0.037)} R·cm²/(h·mCi) = ${fmt.number(constant * 1e6)} µR·m²/(h·GBq)`
                    : `${fmt.number(constant * 1e6)} µ${unitStem}·m²/(h·GBq)`,
            ),
            sources.length > 1 ? ` per activity of the whole source (${sourceName}, in these proportions)` : ` per ${sourceName} activity`,
        ),
    );
    const notes = rp.noteTexts((shielded?.notes ?? 0) | unshielded.notes);
    for (const note of notes) parts.push(el('p', { class: 'note' }, `note: ${note}`));
    out.replaceChildren(...parts);
    return {
        nuclide: e.nuclide.value.trim(),
        activity: e.activity.value.trim(),
        add: sourceRows(form).map((r) => `${r.nuclide.value.trim()}:${r.activity.value.trim()}`),
        distances: e.distances.value.trim(),
        layer: layerRows(form).map((r) => [r.material.value.trim(), r.thickness.value.trim(), r.density.value.trim()].filter(Boolean).join(':')),
        target: e.target.value.trim(),
        quantity: q.key,
        cutoff: e.cutoff.value.trim(),
        progeny: e.progeny.value,
        progenyLimit: e.progenyLimit.value.trim(),
        beam: e.beam.value,
        rule: e.rule.value === 'largest' ? '' : e.rule.value,
        medium: e.medium.value === '-1' ? '' : rp.buildupMedia()[Number(e.medium.value)],
        air: e.air.checked ? '1' : '',
    };
}

// How the buildup of the stack is taken, in the command line's words: the
// chosen medium, or the rule over the layers' media.
function stackBuildup(rp, layers, options) {
    const names = rp.buildupMedia();
    if (options.buildupMedium >= 0) return `the G-P exposure buildup factor of ${names[options.buildupMedium]} (as chosen)`;
    const mediumOf = (layer) => names[layer.material.buildupMedium] ?? `the equivalent Z of ${layer.material.name}`;
    if (options.buildupRule === buildupRule.LAST) {
        return `the G-P exposure buildup factor of ${mediumOf(layers.at(-1))} (the medium of the layer nearest the dose point)`;
    }
    const media = [...new Set(layers.filter((l) => l.solve || l.thicknessCm > 0).map(mediumOf))];
    if (media.length <= 1) return `the G-P exposure buildup factor of ${media[0] ?? mediumOf(layers.at(-1))}`;
    const list = `${media.slice(0, -1).join(', ')} and ${media.at(-1)}`;
    if (options.buildupRule === buildupRule.BRODER) {
        return `the G-P exposure buildup factors of ${list} combined by Broder's multilayer formula (no layer-order correction)`;
    }
    return `the largest of the G-P exposure buildup factors of ${list} at each energy (conservative by construction)`;
}

function refuse(input, message) {
    input.setAttribute('aria-invalid', 'true');
    const span = input.closest('.field')?.querySelector('.error');
    if (span) span.textContent = message;
    return null;
}
