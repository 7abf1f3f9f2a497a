// The page: loads the library, fills the forms from the address (so that a
// calculation can be shared and reloaded), runs the calculation of the tab
// shown, and writes each calculation's inputs back into the address.
//
// Address parameters: tab (nuclide, decay, dose), the fields of that tab's
// form (repeated "source=Ir-192:370 GBq", "add=Cs-137:1 GBq" and
// "layer=lead:5 cm" for rows),
// and today=YYYY-MM-DD to fix the date that the decay tab takes for today
// (by default the browser's own date).

import { loadRpcalc } from './rpcalc.mjs';
import * as fmt from './format.js';
import { problem } from './html.js';
import { showNuclide } from './nuclide_view.js';
import { showDecay } from './decay_view.js';
import { showDose } from './dose_view.js';

const TABS = ['nuclide', 'decay', 'dose'];
const params = new URLSearchParams(window.location.search);

// Today in the browser's own calendar, or the address's today=.
function today() {
    const fixed = params.get('today');
    if (fixed) return fixed;
    const now = new Date();
    const pad = (n) => String(n).padStart(2, '0');
    return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

function addRow(templateId, container, values) {
    const row = document.getElementById(templateId).content.firstElementChild.cloneNode(true);
    const inputs = row.querySelectorAll('input');
    values.forEach((v, i) => {
        if (inputs[i] && v !== undefined) inputs[i].value = v;
    });
    row.querySelector('.remove').addEventListener('click', () => {
        if (container.children.length > 1 || templateId !== 'source-row') row.remove();
    });
    container.append(row);
    return row;
}

// "Ir-192:370 GBq" -> ["Ir-192", "370 GBq"]
function splitRow(text) {
    return text.split(':').map((part) => part.trim());
}

function showTab(name) {
    for (const tab of TABS) {
        document.getElementById(`tab-${tab}`).hidden = tab !== name;
        const button = document.querySelector(`#tabs [data-tab=${tab}]`);
        button.setAttribute('aria-selected', String(tab === name));
    }
}

// The address of a calculation: its tab and inputs (empty ones left out).
function remember(tab, inputs) {
    const next = new URLSearchParams();
    next.set('tab', tab);
    for (const [key, value] of Object.entries(inputs)) {
        for (const v of [value].flat()) if (v !== '' && v !== undefined) next.append(key, v);
    }
    if (params.get('today')) next.set('today', params.get('today'));
    window.history.replaceState(null, '', `${window.location.pathname}?${next}`);
}

function run(rp, tab) {
    const form = document.getElementById(`${tab}-form`);
    const out = document.getElementById(`${tab}-result`);
    // Counts the calculations, so that a test can wait for the next one.
    out.dataset.runs = String(Number(out.dataset.runs ?? 0) + 1);
    try {
        const inputs =
            tab === 'nuclide' ? showNuclide(rp, form, out) : tab === 'decay' ? showDecay(rp, form, out, today()) : showDose(rp, form, out);
        if (inputs) {
            remember(tab, inputs);
            out.dataset.state = 'done';
            out.classList.remove('stale');
        } else {
            // The last result stays, marked as not of the inputs shown.
            out.dataset.state = 'input-error';
            out.classList.add('stale');
        }
    } catch (error) {
        out.replaceChildren(problem(`Could not calculate: ${error.message ?? error}`));
        out.dataset.state = 'error';
        console.warn(error);
    }
}

function fillForms(rp, tab) {
    const defaults = rp.doseOptionsDefault();
    const quantities = rp.quantities();
    const quantitySelect = document.getElementById('dose-quantity');
    for (const q of quantities) {
        const words = q.label === q.name ? q.name : `${q.label} — ${q.name}`;
        quantitySelect.append(new Option(`${words} (${q.unit})`, String(q.id), false, q.id === defaults.quantity));
    }
    const mediumSelect = document.getElementById('dose-medium');
    mediumSelect.append(new Option('by the rule, from the layers', '-1', true, true));
    rp.buildupMedia().forEach((m, i) => mediumSelect.append(new Option(m, String(i))));
    const dose = document.getElementById('dose-form').elements;
    dose.cutoff.value = fmt.energy(defaults.cutoffEv);
    dose.progenyLimit.value = fmt.duration(defaults.progenyLimitS);
    document.getElementById('decay-dates').placeholder = today();

    // The address's inputs for its tab; the other tabs keep their examples.
    const get = (key) => params.get(key);
    const decaySources = document.getElementById('decay-sources');
    const sources = tab === 'decay' && params.getAll('source').length ? params.getAll('source') : ['Ir-192:370 GBq'];
    for (const source of sources) addRow('source-row', decaySources, splitRow(source));
    const doseSources = document.getElementById('dose-sources');
    for (const add of tab === 'dose' ? params.getAll('add') : []) addRow('dose-source-row', doseSources, splitRow(add));
    const layerList = document.getElementById('dose-layers');
    for (const layer of tab === 'dose' ? params.getAll('layer') : []) addRow('layer-row', layerList, splitRow(layer));

    const set = (form, names) => {
        for (const name of names) {
            const v = get(name);
            if (v === null) continue;
            const field = form.elements[name];
            if (field instanceof RadioNodeList) field.value = v;
            else if (field.type === 'checkbox') field.checked = v === '1';
            else if (field.tagName === 'SELECT' && name === 'quantity') {
                try {
                    field.value = String(rp.findQuantity(v));
                } catch {
                    field.value = String(defaults.quantity);
                }
            } else if (field.tagName === 'SELECT' && name === 'medium') {
                const index = rp.buildupMedia().indexOf(v);
                field.value = String(index);
            } else field.value = v;
        }
    };
    if (tab === 'nuclide') set(document.getElementById('nuclide-form'), ['nuclide']);
    if (tab === 'decay') set(document.getElementById('decay-form'), ['reference', 'dates', 'below', 'axis']);
    if (tab === 'dose') {
        set(document.getElementById('dose-form'), [
            'nuclide', 'activity', 'distances', 'target', 'quantity', 'cutoff', 'progeny', 'progenyLimit', 'beam', 'rule', 'medium', 'air',
        ]);
        if (['quantity', 'cutoff', 'progeny', 'progenyLimit', 'beam', 'rule', 'medium', 'air'].some((k) => params.has(k))) {
            document.getElementById('dose-more').open = true;
        }
    }
    document.getElementById('decay-add-source').addEventListener('click', () => addRow('source-row', decaySources, []));
    document.getElementById('dose-add-layer').addEventListener('click', () => addRow('layer-row', layerList, []));
    document.getElementById('dose-add-source').addEventListener('click', () => addRow('dose-source-row', doseSources, []));
}

async function main() {
    const loading = document.getElementById('loading');
    let rp;
    try {
        rp = await loadRpcalc();
    } catch (error) {
        loading.hidden = true;
        const box = document.getElementById('load-error');
        box.hidden = false;
        box.textContent = `The library could not be loaded (${error.message ?? error}). Serve this folder over http, e.g. python3 -m http.server, and open it from there.`;
        return;
    }
    loading.hidden = true;
    document.getElementById('library-version').textContent = `Library ${rp.version()}.`;
    document.getElementById('data-sources').textContent = `Data: ${rp.dataSources().join('; ')}.`;

    const tab = TABS.includes(params.get('tab')) ? params.get('tab') : 'decay';
    fillForms(rp, tab);
    for (const name of TABS) {
        document.getElementById(`${name}-form`).addEventListener('submit', (event) => {
            event.preventDefault();
            run(rp, name);
        });
        document.querySelector(`#tabs [data-tab=${name}]`).addEventListener('click', () => {
            showTab(name);
            if (!document.getElementById(`${name}-result`).dataset.state) run(rp, name);
        });
    }
    for (const radio of document.querySelectorAll('#decay-form [name=axis]')) {
        radio.addEventListener('change', () => run(rp, 'decay'));
    }
    showTab(tab);
    run(rp, tab);
    // Milliseconds from the start of the page's navigation to its first
    // result, for the benchmark (bench/web_ratios.mjs).
    document.body.dataset.firstResultMs = String(performance.now());
    document.body.dataset.ready = 'true';
}

main();
