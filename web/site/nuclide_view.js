// The nuclide tab: half-life, decay modes and daughters, the main photon
// lines, the progeny counted with it in dose rates, and its rate constants.

import * as fmt from './format.js';
import { el, table, statement } from './html.js';
import { readAll, nuclide } from './fields.js';
import { quantity, progenyChoice } from './rpcalc.mjs';

// Lines of at least this many photons per decay are the main ones.
const MAIN_LINE = 0.01;

export function nuclideReaders(rp, form) {
    return { key: () => nuclide(rp, form.elements.nuclide) };
}

export function showNuclide(rp, form, out) {
    const input = readAll(form, nuclideReaders(rp, form));
    if (!input) return null;
    const key = input.key;
    const name = rp.nuclideName(key);
    const info = rp.nuclideInfo(key);
    const defaults = rp.doseOptionsDefault();
    const parts = [el('h2', {}, `${name} (${rp.elementName(key.z) ?? 'neutron'}, Z ${key.z}, A ${key.a}${key.state ? `, isomer ${key.state}` : ''})`)];

    if (info.halfLifeS === 0) {
        parts.push(statement('half-life', el('span', { id: 'half-life', 'data-value': 0 }, 'stable')));
    } else {
        parts.push(
            statement(
                'half-life',
                el('span', { id: 'half-life', 'data-value': info.halfLifeS }, `${fmt.duration(info.halfLifeS)} (${fmt.number(info.halfLifeS, 6)} s)`),
            ),
        );
        const perGram = rp.convertAmount(key, 1, 1, 2);
        parts.push(statement('specific activity', `${fmt.activity(perGram)}/g (${fmt.number(perGram / 3.7e10)} Ci/g)`));
    }
    parts.push(statement('atomic mass', `${fmt.number(info.atomicMassU, 8)} u`));
    if (info.ingestionSvPerBq > 0) {
        parts.push(statement('ingestion coefficient', `${fmt.number(info.ingestionSvPerBq)} Sv/Bq (ICRP 68, workers)`));
    }

    const branches = rp.branches(key);
    if (branches.length) {
        parts.push(el('h3', {}, 'Decay modes'));
        parts.push(
            table(
                ['mode', 'branch', 'daughter'],
                branches.map((b) => [
                    rp.decayModeName(b.mode) ?? `mode ${b.mode}`,
                    { text: fmt.percent(b.fraction), value: b.fraction },
                    b.daughterKind === 1 ? 'fission products' : rp.nuclideName(b.daughter),
                ]),
                { id: 'branches' },
            ),
        );
    }

    if (info.halfLifeS > 0) {
        // Its own lines, and those of the progeny counted with it (per decay
        // of the parent, by the library's equilibrium ratios), as the
        // command line's lines --daughters lists them.
        const progeny = rp.progeny(key, defaults.progenyLimitS);
        const all = progeny.flatMap((m) =>
            rp.nuclideLines(m.nuclide, 3, 0).map((l) => ({ ...l, member: rp.nuclideName(m.nuclide), perParentDecay: l.perDecay * m.activityRatio })),
        );
        const main = all.filter((l) => l.perParentDecay >= MAIN_LINE).sort((a, b) => a.energyEv - b.energyEv);
        parts.push(el('h3', {}, 'Photon lines'));
        if (!all.length) {
            parts.push(el('p', {}, `${name} emits no gamma or x-ray line${progeny.length > 1 ? ', nor does its progeny' : ''}.`));
        } else {
            const own = all.filter((l) => l.member === name).length;
            parts.push(
                el(
                    'p',
                    {},
                    `${name} has ${own} line${own === 1 ? '' : 's'} of its own${progeny.length > 1 ? `, its progeny ${all.length - own} more` : ''}; ${main.length} carry at least ${MAIN_LINE * 100} photons per 100 decays of ${name}:`,
                ),
                table(
                    ['nuclide', 'energy', 'per 100 decays', 'kind'],
                    main.map((l) => [
                        l.member,
                        { text: fmt.energy(l.energyEv), value: l.energyEv },
                        { text: fmt.number(l.perParentDecay * 100), value: l.perParentDecay },
                        l.lineFlag === 1 ? 'gamma' : 'x-ray',
                    ]),
                    { id: 'lines', class: 'numbers' },
                ),
            );
        }

        const members = progeny;
        parts.push(el('h3', {}, 'Progeny counted in dose rates'));
        parts.push(
            el(
                'p',
                {},
                members.length > 1
                    ? `${name}+ : the descendants reached only through nuclides whose half-lives are below both the parent's and ${fmt.duration(defaults.progenyLimitS)}, at their equilibrium activity ratios:`
                    : `none: ${name} counts alone (no descendant with a half-life below both its own and ${fmt.duration(defaults.progenyLimitS)}).`,
            ),
        );
        if (members.length > 1) {
            parts.push(
                table(
                    ['member', 'activity per Bq of the parent'],
                    members.map((m) => [rp.nuclideName(m.nuclide), { text: fmt.number(m.activityRatio, 6), value: m.activityRatio }]),
                    { id: 'progeny' },
                ),
            );
        }
        const quantities = rp.quantities();
        const constant = (q) => {
            const { rates } = rp.doseRate(key, 1e9, [1], [], { quantity: q, progeny: progenyChoice.EQUILIBRIUM });
            return rates[0];
        };
        for (const q of [quantity.AMBIENT_DOSE_EQUIVALENT, quantity.AIR_KERMA]) {
            const words = quantities[q];
            const value = constant(q);
            parts.push(
                statement(
                    `${words.label} rate constant`,
                    el('span', { 'data-value': value, class: 'rate-constant' }, `${fmt.number(value * 1e6)} µ${words.unit.replace('/h', '')}·m²/(h·GBq)`),
                    ` for ${name}${members.length > 1 ? '+' : ''} (lines above ${fmt.energy(defaults.cutoffEv)}, no shield, vacuum, 1 m)`,
                ),
            );
        }
    }
    out.replaceChildren(...parts);
    return { nuclide: form.elements.nuclide.value.trim() };
}
