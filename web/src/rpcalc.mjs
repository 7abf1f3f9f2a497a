// rpcalc.mjs: the library's stateless interface (include/rpcalc_api.h) as
// JavaScript functions over its WebAssembly build (rpcalc_wasm.mjs and
// rpcalc_wasm.wasm beside this file). Callers pass and get plain objects and
// arrays; the module's memory, the structs' layout (read from the build
// itself), the workspace and the statuses stay inside. A status other than
// RPCALC_OK becomes an RpcalcError with the library's own message.
//
//   import { loadRpcalc } from './rpcalc.mjs';
//   const rp = await loadRpcalc();
//   const co60 = rp.parseNuclide('Co-60');
//   rp.doseRate(co60, 1e9, [1, 3]);   // { rates: [...], notes }

const isNode = typeof process === 'object' && typeof process.versions?.node === 'string';

// Status codes named in the header that the page and tests ask about.
export const status = Object.freeze({
    OK: 0,
    CAPACITY: -2,
    TARGET_UNREACHABLE: -105,
});

export const unit = Object.freeze({ ATOMS: 0, GRAMS: 1, BECQUERELS: 2 });
export const lineFlags = Object.freeze({ GAMMA: 1, XRAY: 2, ALL: 3 });
export const quantity = Object.freeze({
    AIR_KERMA: 0,
    AMBIENT_DOSE_EQUIVALENT: 1,
    EFFECTIVE_DOSE_AP: 2,
    EFFECTIVE_DOSE_ISO: 3,
    EXPOSURE: 4,
    TISSUE_KERMA: 5,
});
export const beam = Object.freeze({ BROAD: 0, NARROW: 1 });
export const progenyChoice = Object.freeze({ EQUILIBRIUM: 0, NONE: 1 });
export const buildupRule = Object.freeze({ LARGEST: 0, LAST: 1, BRODER: 2 });
export const memberKind = Object.freeze({ NUCLIDE: 0, FISSION: 1 });

// enum rpcalc_value_kind: the kinds of value rpcalc_parse_value reads.
export const valueKind = Object.freeze({
    NUMBER: 1,
    FRACTION: 2,
    ATOMS: 4,
    MASS: 8,
    ACTIVITY: 16,
    TIME: 32,
    DATE: 64,
    LENGTH: 128,
    DENSITY: 256,
    SV_RATE: 512,
    GY_RATE: 1024,
    R_RATE: 2048,
    ENERGY: 4096,
    DOSE: 8192,
    PER_MASS: 16384,
    PER_VOLUME: 32768,
    PER_LENGTH: 65536,
    PER_AREA: 131072,
    DOSE_RATE: 512 | 1024 | 2048,
});
export const thresholdKind = Object.freeze({ ACTIVITY: 0, MASS: 1, DOSE_RATE: 2, INGESTION_DOSE: 3 });
export const belowFlags = Object.freeze({ RELATIVE: 1 });
export const belowOutcome = Object.freeze({ FROM_START: 0, FOUND: 1, NOT_REACHED: 2 });
export const modeStyle = Object.freeze({ SYMBOL: 0, ASCII: 1, WORDS: 2 });

export class RpcalcError extends Error {
    constructor(code, message, call) {
        super(`${call}: ${message}`);
        this.name = 'RpcalcError';
        this.status = code;
        this.call = call;
        this.reason = message;
    }
}

// Loads the WebAssembly build and returns the interface over it. In a
// browser the build is fetched beside this file (over http: file:// pages
// cannot load it); under node it is read from the same folder.
export async function loadRpcalc() {
    const buildUrl = new URL('./rpcalc_wasm.mjs', import.meta.url);
    const moduleOptions = {};
    if (isNode) {
        // The build is an ES6 module written for both places: under node it
        // expects the CommonJS globals, and is handed its binary.
        const { readFileSync } = await import('node:fs');
        const { createRequire } = await import('node:module');
        const { fileURLToPath } = await import('node:url');
        const { dirname } = await import('node:path');
        globalThis.require ??= createRequire(buildUrl);
        globalThis.__dirname ??= dirname(fileURLToPath(buildUrl));
        moduleOptions.wasmBinary = readFileSync(new URL('./rpcalc_wasm.wasm', import.meta.url));
    }
    const { default: createRpcalcModule } = await import(buildUrl.href);
    return new Rpcalc(await createRpcalcModule(moduleOptions));
}

// Bytes of the scalar types of the wasm32 C ABI.
const I32 = 4;
const F64 = 8;
const POINTER = 4;
const SIZE_T = 4;

// The memory blocks of one call, freed together when it ends.
class Frame {
    constructor(module) {
        this.module = module;
        this.blocks = [];
    }
    alloc(bytes) {
        const block = this.module._malloc(Math.max(8, bytes));
        if (!block) throw new RpcalcError(-12, 'the module is out of memory', 'malloc');
        this.blocks.push(block);
        return block;
    }
    string(text) {
        const bytes = this.module.lengthBytesUTF8(text) + 1;
        const block = this.alloc(bytes);
        this.module.stringToUTF8(text, block, bytes);
        return block;
    }
    free() {
        for (const block of this.blocks) this.module._free(block);
        this.blocks = [];
    }
}

export class Rpcalc {
    constructor(module) {
        this.module = module;
        this.layout = readLayout(module);
        this.workspaceSize = module._rpcalc_workspace_size() >>> 0;
        this.workspace = 0;
        this.needed = new Map();
    }

    // ---- memory ------------------------------------------------------------

    // A fresh view: the module's memory may have grown (and its buffer been
    // replaced) during any call.
    view() {
        return new DataView(this.module.HEAPU8.buffer);
    }
    // The doubles of bytes at pointer (8-aligned, as malloc gives), as a
    // view of the current memory (the host's byte order is little-endian,
    // as WebAssembly's).
    doubleView(pointer, bytes) {
        if (pointer % F64 !== 0) throw new Error('unaligned doubles');
        return new Float64Array(this.module.HEAPU8.buffer, pointer, bytes / F64);
    }
    size(type) {
        return this.layout.get(type);
    }
    offset(type, field) {
        const value = this.layout.get(`${type}.${field}`);
        if (value === undefined) throw new Error(`no field ${type}.${field} in the build`);
        return value;
    }
    limit(name) {
        return this.layout.get(name);
    }
    text(pointer) {
        return pointer ? this.module.UTF8ToString(pointer) : null;
    }
    // Runs body(frame), freeing the frame's blocks afterwards.
    withFrame(body) {
        const frame = new Frame(this.module);
        try {
            return body(frame);
        } finally {
            frame.free();
        }
    }
    check(code, call) {
        if (code !== 0) throw new RpcalcError(code, this.strerror(code), call);
    }
    ensureWorkspace() {
        if (!this.workspace) {
            this.workspace = this.module._malloc(this.workspaceSize);
            if (!this.workspace) throw new RpcalcError(-11, 'no memory for the workspace', 'malloc');
        }
        return this.workspace;
    }
    // Whether the build exports a function of the header (by its C name).
    has(name) {
        return typeof this.module[`_${name}`] === 'function';
    }

    writeNuclide(pointer, key) {
        const v = this.view();
        v.setInt32(pointer + this.offset('rpcalc_nuclide', 'z'), key.z, true);
        v.setInt32(pointer + this.offset('rpcalc_nuclide', 'a'), key.a, true);
        v.setInt32(pointer + this.offset('rpcalc_nuclide', 'state'), key.state ?? 0, true);
    }
    readNuclide(pointer) {
        const v = this.view();
        return {
            z: v.getInt32(pointer + this.offset('rpcalc_nuclide', 'z'), true),
            a: v.getInt32(pointer + this.offset('rpcalc_nuclide', 'a'), true),
            state: v.getInt32(pointer + this.offset('rpcalc_nuclide', 'state'), true),
        };
    }
    nuclideArgument(frame, key) {
        const pointer = frame.alloc(this.size('rpcalc_nuclide'));
        this.writeNuclide(pointer, key);
        return pointer;
    }
    doubles(frame, values) {
        const pointer = frame.alloc(values.length * F64);
        const v = this.view();
        values.forEach((x, i) => v.setFloat64(pointer + i * F64, x, true));
        return pointer;
    }
    readDoubles(pointer, count) {
        const v = this.view();
        return Array.from({ length: count }, (_, i) => v.getFloat64(pointer + i * F64, true));
    }
    sizeOut(frame) {
        const pointer = frame.alloc(SIZE_T);
        this.view().setUint32(pointer, 0, true);
        return pointer;
    }
    readSize(pointer) {
        return this.view().getUint32(pointer, true);
    }
    // Calls a function with an output array twice when needed: first with
    // the capacity guessed, then, on RPCALC_ERROR_CAPACITY, with the count
    // the library asked for. call(array, capacity, countPointer) -> status.
    withCapacity(frame, name, elementBytes, guess, call) {
        const countPointer = this.sizeOut(frame);
        // The largest count this function has needed so far: a caller that
        // repeats a large call makes it once, not twice, each time.
        let capacity = Math.max(guess, this.needed.get(name) ?? 0);
        let array = frame.alloc(capacity * elementBytes);
        let code = call(array, capacity, countPointer);
        if (code === status.CAPACITY) {
            capacity = this.readSize(countPointer);
            this.needed.set(name, capacity);
            array = frame.alloc(capacity * elementBytes);
            code = call(array, capacity, countPointer);
        }
        this.check(code, name);
        return { array, count: this.readSize(countPointer) };
    }

    // ---- status and version ------------------------------------------------

    strerror(code) {
        return this.text(this.module._rpcalc_strerror(code));
    }
    apiVersion() {
        return this.module._rpcalc_api_version();
    }
    version() {
        return this.text(this.module._rpcalc_version());
    }

    // The evaluated data sets of the built-in tables, one line each.
    dataSources() {
        const sources = [];
        for (let i = 0; ; i += 1) {
            const line = this.text(this.module._rpcalc_data_source(i));
            if (line === null) return sources;
            sources.push(line);
        }
    }

    // ---- vocabulary: names, units, values ----------------------------------

    elementSymbol(z) {
        return this.text(this.module._rpcalc_element_symbol(z));
    }
    elementName(z) {
        return this.text(this.module._rpcalc_element_name(z));
    }
    decayModeName(mode, style = modeStyle.SYMBOL) {
        return this.text(this.module._rpcalc_decay_mode_name(mode, style));
    }
    // The sentences of the note bits set in notes, lowest bit first.
    noteTexts(notes) {
        const texts = [];
        for (let bit = 1; bit !== 0 && bit <= notes; bit = (bit << 1) >>> 0) {
            if (notes & bit) texts.push(this.text(this.module._rpcalc_note_text(bit)) ?? `note ${bit}`);
        }
        return texts;
    }
    // The quantities of enum rpcalc_quantity with their words:
    // [{ id, key, name, label, unit, rateKind }].
    quantities() {
        const list = [];
        for (let id = 0; ; id += 1) {
            const key = this.text(this.module._rpcalc_quantity_key(id));
            if (key === null) return list;
            list.push({
                id,
                key,
                name: this.text(this.module._rpcalc_quantity_name(id)),
                label: this.text(this.module._rpcalc_quantity_label(id)),
                unit: this.text(this.module._rpcalc_quantity_unit(id)),
                rateKind: this.module._rpcalc_quantity_rate_kind(id) >>> 0,
            });
        }
    }
    findQuantity(text) {
        return this.withFrame((frame) => {
            const out = frame.alloc(I32);
            this.check(
                this.module._rpcalc_quantity_find(frame.string(String(text)), out),
                'rpcalc_quantity_find',
            );
            return this.view().getInt32(out, true);
        });
    }
    materialAliases(id) {
        const aliases = [];
        for (let i = 0; ; i += 1) {
            const alias = this.text(this.module._rpcalc_material_alias(id, i));
            if (alias === null) return aliases;
            aliases.push(alias);
        }
    }
    // A value with its unit, in the library's unit of its kind:
    // { kind, value, unit }. kinds: a combination of valueKind bits.
    parseValue(text, kinds) {
        return this.withFrame((frame) => {
            const out = frame.alloc(this.size('rpcalc_value'));
            this.check(
                this.module._rpcalc_parse_value(frame.string(String(text)), kinds >>> 0, out),
                'rpcalc_parse_value',
            );
            const v = this.view();
            const at = (field) => out + this.offset('rpcalc_value', field);
            return {
                kind: v.getInt32(at('kind'), true),
                value: v.getFloat64(at('value'), true),
                unit: this.text(v.getUint32(at('unit'), true)),
            };
        });
    }

    // The earliest time after which the mixture's total (thresholdKind)
    // stays below the threshold; the fields of rpcalc_below_result.
    timeBelow(initial, kind, threshold, flags = 0, options = {}) {
        return this.withFrame((frame) => {
            const out = frame.alloc(this.size('rpcalc_below_result'));
            this.check(
                this.module._rpcalc_time_below(
                    this.writeAmounts(frame, initial),
                    initial.length,
                    kind,
                    threshold,
                    flags,
                    this.doseOptionsArgument(frame, options),
                    this.ensureWorkspace(),
                    this.workspaceSize,
                    out,
                ),
                'rpcalc_time_below',
            );
            const v = this.view();
            const at = (field) => out + this.offset('rpcalc_below_result', field);
            const keeper = at('keeper');
            return {
                outcome: v.getInt32(at('outcome'), true),
                timeS: v.getFloat64(at('time_s'), true),
                value: v.getFloat64(at('value'), true),
                initialValue: v.getFloat64(at('initial_value'), true),
                threshold: v.getFloat64(at('threshold'), true),
                peakTimeS: v.getFloat64(at('peak_time_s'), true),
                peakValue: v.getFloat64(at('peak_value'), true),
                keeper: {
                    nuclide: this.readNuclide(keeper + this.offset('rpcalc_member', 'nuclide')),
                    kind: v.getInt32(keeper + this.offset('rpcalc_member', 'kind'), true),
                },
                keeperValue: v.getFloat64(at('keeper_value'), true),
                steps: v.getInt32(at('steps'), true),
            };
        });
    }

    // ---- nuclides ----------------------------------------------------------

    parseNuclide(text) {
        return this.withFrame((frame) => {
            const key = frame.alloc(this.size('rpcalc_nuclide'));
            this.check(
                this.module._rpcalc_nuclide_parse(frame.string(String(text)), key),
                'rpcalc_nuclide_parse',
            );
            return this.readNuclide(key);
        });
    }
    nuclideName(key) {
        return this.withFrame((frame) => {
            const capacity = this.limit('RPCALC_NAME_CAPACITY');
            const name = frame.alloc(capacity);
            const length = this.sizeOut(frame);
            this.check(
                this.module._rpcalc_nuclide_name(this.nuclideArgument(frame, key), name, capacity, length),
                'rpcalc_nuclide_name',
            );
            return this.text(name);
        });
    }
    nuclideInfo(key) {
        return this.withFrame((frame) => {
            const data = frame.alloc(this.size('rpcalc_nuclide_data'));
            this.check(
                this.module._rpcalc_nuclide_info(this.nuclideArgument(frame, key), data),
                'rpcalc_nuclide_info',
            );
            const v = this.view();
            const at = (field) => data + this.offset('rpcalc_nuclide_data', field);
            return {
                halfLifeS: v.getFloat64(at('half_life_s'), true),
                decayConstantPerS: v.getFloat64(at('decay_constant_per_s'), true),
                atomicMassU: v.getFloat64(at('atomic_mass_u'), true),
                ingestionSvPerBq: v.getFloat64(at('ingestion_sv_per_bq'), true),
                branchCount: v.getInt32(at('branch_count'), true),
            };
        });
    }
    branches(key) {
        return this.withFrame((frame) => {
            const bytes = this.size('rpcalc_branch');
            const { array, count } = this.withCapacity(
                frame,
                'rpcalc_nuclide_branches',
                bytes,
                this.limit('RPCALC_MAX_BRANCHES'),
                (out, capacity, countPointer) =>
                    this.module._rpcalc_nuclide_branches(
                        this.nuclideArgument(frame, key),
                        out,
                        capacity,
                        countPointer,
                    ),
            );
            const v = this.view();
            const at = (i, field) => array + i * bytes + this.offset('rpcalc_branch', field);
            return Array.from({ length: count }, (_, i) => ({
                daughter: this.readNuclide(at(i, 'daughter')),
                daughterKind: v.getInt32(at(i, 'daughter_kind'), true),
                mode: v.getInt32(at(i, 'mode'), true),
                fraction: v.getFloat64(at(i, 'fraction'), true),
            }));
        });
    }
    nuclideLines(key, flags = lineFlags.ALL, energyFloorEv = 0) {
        return this.withFrame((frame) => {
            const bytes = this.size('rpcalc_nuclide_line');
            const { array, count } = this.withCapacity(
                frame,
                'rpcalc_nuclide_lines',
                bytes,
                64,
                (out, capacity, countPointer) =>
                    this.module._rpcalc_nuclide_lines(
                        this.nuclideArgument(frame, key),
                        flags,
                        energyFloorEv,
                        out,
                        capacity,
                        countPointer,
                    ),
            );
            const v = this.view();
            const at = (i, field) => array + i * bytes + this.offset('rpcalc_nuclide_line', field);
            return Array.from({ length: count }, (_, i) => ({
                energyEv: v.getFloat64(at(i, 'energy_ev'), true),
                perDecay: v.getFloat64(at(i, 'per_decay'), true),
                lineFlag: v.getInt32(at(i, 'line_flag'), true),
            }));
        });
    }
    convertAmount(key, value, fromUnit, toUnit) {
        return this.withFrame((frame) => {
            const out = frame.alloc(F64);
            this.check(
                this.module._rpcalc_convert_amount(
                    this.nuclideArgument(frame, key),
                    value,
                    fromUnit,
                    toUnit,
                    out,
                ),
                'rpcalc_convert_amount',
            );
            return this.view().getFloat64(out, true);
        });
    }

    // ---- decay and spectra -------------------------------------------------

    // initial: [{ nuclide: {z, a, state}, unit, value }]
    writeAmounts(frame, initial) {
        const bytes = this.size('rpcalc_amount');
        const pointer = frame.alloc(initial.length * bytes);
        initial.forEach((amount, i) => {
            const base = pointer + i * bytes;
            this.writeNuclide(base + this.offset('rpcalc_amount', 'nuclide'), amount.nuclide);
            const v = this.view();
            v.setInt32(base + this.offset('rpcalc_amount', 'unit'), amount.unit, true);
            v.setFloat64(base + this.offset('rpcalc_amount', 'value'), amount.value, true);
        });
        return pointer;
    }

    // The members of the mixture's decay trees and their quantities at each
    // time: { members: [{nuclide, kind}], cells: [member][time] of {atoms,
    // grams, becquerels, doseRate, ingestionSv} }.
    decay(initial, timesS, energyFloorEv = 0) {
        return this.withFrame((frame) => {
            const amounts = this.writeAmounts(frame, initial);
            const times = this.doubles(frame, timesS);
            const workspace = this.ensureWorkspace();
            const memberBytes = this.size('rpcalc_member');
            const cellBytes = this.size('rpcalc_quantities');
            const memberCount = this.sizeOut(frame);
            const call = (members, memberCapacity, cells, cellCapacity) =>
                this.module._rpcalc_decay(
                    amounts,
                    initial.length,
                    times,
                    timesS.length,
                    energyFloorEv,
                    workspace,
                    this.workspaceSize,
                    members,
                    memberCapacity,
                    memberCount,
                    cells,
                    cellCapacity,
                );
            let capacity = Math.max(64, this.needed.get('rpcalc_decay') ?? 0);
            let members = frame.alloc(capacity * memberBytes);
            let cells = frame.alloc(capacity * Math.max(1, timesS.length) * cellBytes);
            let code = call(members, capacity, cells, capacity * timesS.length);
            if (code === status.CAPACITY) {
                capacity = this.readSize(memberCount);
                this.needed.set('rpcalc_decay', capacity);
                members = frame.alloc(capacity * memberBytes);
                cells = frame.alloc(capacity * Math.max(1, timesS.length) * cellBytes);
                code = call(members, capacity, cells, capacity * timesS.length);
            }
            this.check(code, 'rpcalc_decay');
            const count = this.readSize(memberCount);
            const v = this.view();
            const member = (m) => ({
                nuclide: this.readNuclide(
                    members + m * memberBytes + this.offset('rpcalc_member', 'nuclide'),
                ),
                kind: v.getInt32(members + m * memberBytes + this.offset('rpcalc_member', 'kind'), true),
            });
            // The cells are doubles only: read them as one array of doubles
            // (malloc aligns to 8 bytes), each field at its offset.
            const doubles = this.doubleView(cells, count * timesS.length * cellBytes);
            const stride = cellBytes / F64;
            const [atoms, grams, becquerels, rate, ingestion] = [
                'atoms',
                'grams',
                'becquerels',
                'rate_per_h',
                'ingestion_sv',
            ].map((field) => this.offset('rpcalc_quantities', field) / F64);
            const cell = (index) => {
                const base = index * stride;
                return {
                    atoms: doubles[base + atoms],
                    grams: doubles[base + grams],
                    becquerels: doubles[base + becquerels],
                    ratePerH: doubles[base + rate],
                    ingestionSv: doubles[base + ingestion],
                };
            };
            const t = timesS.length;
            return {
                members: Array.from({ length: count }, (_, m) => member(m)),
                cells: Array.from({ length: count }, (_, m) =>
                    Array.from({ length: t }, (_, j) => cell(m * t + j)),
                ),
            };
        });
    }

    // The mixture's photon lines at one time: { lines: [{energyEv, perDecay,
    // photonsPerS}], totalBecquerels }.
    spectrum(initial, timeS, energyFloorEv = 0, flags = lineFlags.ALL) {
        return this.withFrame((frame) => {
            const amounts = this.writeAmounts(frame, initial);
            const workspace = this.ensureWorkspace();
            const total = frame.alloc(F64);
            const bytes = this.size('rpcalc_photon_line');
            const { array, count } = this.withCapacity(
                frame,
                'rpcalc_spectrum',
                bytes,
                256,
                (out, capacity, countPointer) =>
                    this.module._rpcalc_spectrum(
                        amounts,
                        initial.length,
                        timeS,
                        energyFloorEv,
                        flags,
                        workspace,
                        this.workspaceSize,
                        out,
                        capacity,
                        countPointer,
                        total,
                    ),
            );
            const lines = this.readPhotonLines(array, count);
            return { lines, totalBecquerels: this.view().getFloat64(total, true) };
        });
    }
    readPhotonLines(pointer, count) {
        const stride = this.size('rpcalc_photon_line') / F64;
        const doubles = this.doubleView(pointer, count * stride * F64);
        const [energy, perDecay, photons] = ['energy_ev', 'per_decay', 'photons_per_s'].map(
            (field) => this.offset('rpcalc_photon_line', field) / F64,
        );
        return Array.from({ length: count }, (_, i) => ({
            energyEv: doubles[i * stride + energy],
            perDecay: doubles[i * stride + perDecay],
            photonsPerS: doubles[i * stride + photons],
        }));
    }
    writePhotonLines(frame, lines) {
        const bytes = this.size('rpcalc_photon_line');
        const pointer = frame.alloc(lines.length * bytes);
        const v = this.view();
        lines.forEach((line, i) => {
            const at = (field) => pointer + i * bytes + this.offset('rpcalc_photon_line', field);
            v.setFloat64(at('energy_ev'), line.energyEv, true);
            v.setFloat64(at('per_decay'), line.perDecay, true);
            v.setFloat64(at('photons_per_s'), line.photonsPerS ?? 0, true);
        });
        return pointer;
    }

    // ---- materials and buildup media ---------------------------------------

    readMaterial(pointer) {
        const v = this.view();
        const at = (field) => pointer + this.offset('rpcalc_material', field);
        const partCount = v.getInt32(at('part_count'), true);
        const partBytes = this.size('rpcalc_material_part');
        const parts = Array.from({ length: partCount }, (_, i) => {
            const base = at('parts') + i * partBytes;
            return {
                row: v.getInt32(base + this.offset('rpcalc_material_part', 'row'), true),
                massFraction: v.getFloat64(
                    base + this.offset('rpcalc_material_part', 'mass_fraction'),
                    true,
                ),
            };
        });
        return {
            id: v.getInt32(at('id'), true),
            buildupMedium: v.getInt32(at('buildup_medium'), true),
            defaultDensityGCm3: v.getFloat64(at('default_density_g_cm3'), true),
            key: this.text(v.getUint32(at('key'), true)),
            name: this.text(v.getUint32(at('name'), true)),
            symbol: this.text(v.getUint32(at('symbol'), true)),
            parts,
        };
    }
    findMaterial(name) {
        return this.withFrame((frame) => {
            const material = frame.alloc(this.size('rpcalc_material'));
            this.check(
                this.module._rpcalc_material_find(frame.string(String(name)), material),
                'rpcalc_material_find',
            );
            return this.readMaterial(material);
        });
    }
    material(id) {
        return this.withFrame((frame) => {
            const material = frame.alloc(this.size('rpcalc_material'));
            this.check(this.module._rpcalc_material_get(id, material), 'rpcalc_material_get');
            return this.readMaterial(material);
        });
    }
    materialIds() {
        return this.withFrame((frame) => {
            const { array, count } = this.withCapacity(
                frame,
                'rpcalc_material_ids',
                I32,
                256,
                (out, capacity, countPointer) =>
                    this.module._rpcalc_material_ids(out, capacity, countPointer),
            );
            const v = this.view();
            return Array.from({ length: count }, (_, i) => v.getInt32(array + i * I32, true));
        });
    }
    buildupMedia() {
        const count = this.module._rpcalc_buildup_medium_count();
        return Array.from({ length: count }, (_, i) =>
            this.text(this.module._rpcalc_buildup_medium_name(i)),
        );
    }

    // ---- dose rates ----------------------------------------------------------

    doseOptionsDefault() {
        return this.withFrame((frame) => {
            const pointer = frame.alloc(this.size('rpcalc_dose_options'));
            this.module._rpcalc_dose_options_default(pointer);
            return this.readDoseOptions(pointer);
        });
    }
    readDoseOptions(pointer) {
        const v = this.view();
        const at = (field) => pointer + this.offset('rpcalc_dose_options', field);
        return {
            quantity: v.getInt32(at('quantity'), true),
            beam: v.getInt32(at('beam'), true),
            buildupMedium: v.getInt32(at('buildup_medium'), true),
            progeny: v.getInt32(at('progeny'), true),
            progenyLimitS: v.getFloat64(at('progeny_limit_s'), true),
            cutoffEv: v.getFloat64(at('cutoff_ev'), true),
            air: v.getInt32(at('air'), true),
            buildupRule: v.getInt32(at('buildup_rule'), true),
        };
    }
    // The defaults with the fields given in options replaced; NULL is never
    // passed, so the module and the caller see the same options.
    doseOptionsArgument(frame, options = {}) {
        const pointer = frame.alloc(this.size('rpcalc_dose_options'));
        this.module._rpcalc_dose_options_default(pointer);
        const v = this.view();
        const at = (field) => pointer + this.offset('rpcalc_dose_options', field);
        const ints = {
            quantity: 'quantity',
            beam: 'beam',
            buildupMedium: 'buildup_medium',
            progeny: 'progeny',
            air: 'air',
            buildupRule: 'buildup_rule',
        };
        for (const [name, field] of Object.entries(ints)) {
            if (options[name] !== undefined) v.setInt32(at(field), Number(options[name]), true);
        }
        if (options.progenyLimitS !== undefined) v.setFloat64(at('progeny_limit_s'), options.progenyLimitS, true);
        if (options.cutoffEv !== undefined) v.setFloat64(at('cutoff_ev'), options.cutoffEv, true);
        return pointer;
    }
    // layers: [{ material (catalog id) | parts: [{row, massFraction}],
    //            densityGCm3 (<= 0 or absent: the default), thicknessCm,
    //            buildupMedium (-1 or absent: the material's) }]
    layersArgument(frame, layers = []) {
        const bytes = this.size('rpcalc_layer');
        const pointer = frame.alloc(layers.length * bytes);
        const v = this.view();
        const partBytes = this.size('rpcalc_material_part');
        layers.forEach((layer, i) => {
            const base = pointer + i * bytes;
            for (let b = 0; b < bytes; b += 1) v.setUint8(base + b, 0);
            const at = (field) => base + this.offset('rpcalc_layer', field);
            const parts = layer.parts ?? [];
            v.setInt32(at('material'), parts.length ? 0 : layer.material, true);
            v.setInt32(at('buildup_medium'), layer.buildupMedium ?? -1, true);
            v.setFloat64(at('density_g_cm3'), layer.densityGCm3 ?? 0, true);
            v.setFloat64(at('thickness_cm'), layer.thicknessCm ?? 0, true);
            v.setInt32(at('part_count'), parts.length, true);
            parts.forEach((part, p) => {
                const partBase = at('parts') + p * partBytes;
                v.setInt32(partBase + this.offset('rpcalc_material_part', 'row'), part.row, true);
                v.setFloat64(
                    partBase + this.offset('rpcalc_material_part', 'mass_fraction'),
                    part.massFraction,
                    true,
                );
            });
        });
        return pointer;
    }
    progeny(parent, limitS) {
        return this.withFrame((frame) => {
            const bytes = this.size('rpcalc_source_member');
            const { array, count } = this.withCapacity(
                frame,
                'rpcalc_progeny',
                bytes,
                this.limit('RPCALC_MAX_SOURCE_MEMBERS'),
                (out, capacity, countPointer) =>
                    this.module._rpcalc_progeny(
                        this.nuclideArgument(frame, parent),
                        limitS,
                        out,
                        capacity,
                        countPointer,
                    ),
            );
            const v = this.view();
            return Array.from({ length: count }, (_, i) => {
                const base = array + i * bytes;
                return {
                    nuclide: this.readNuclide(base + this.offset('rpcalc_source_member', 'nuclide')),
                    activityRatio: v.getFloat64(
                        base + this.offset('rpcalc_source_member', 'activity_ratio'),
                        true,
                    ),
                };
            });
        });
    }
    // The rate (unit of the quantity per hour) at each distance (m):
    // { rates: [...], notes }.
    doseRate(nuclide, activityBq, distancesM, layers = [], options = {}) {
        return this.rateAtDistances(
            'rpcalc_dose_rate',
            (frame) => [this.nuclideArgument(frame, nuclide), activityBq],
            distancesM, layers, options,
        );
    }
    // The same for a list of photon lines of a source of activityBq.
    doseRateLines(lines, activityBq, distancesM, layers = [], options = {}) {
        return this.rateAtDistances(
            'rpcalc_dose_rate_lines',
            (frame) => [this.writePhotonLines(frame, lines), lines.length, activityBq],
            distancesM, layers, options,
        );
    }
    // Both rate calls: the source's arguments (sourceArguments(frame)) first,
    // then the distances, layers, options and the two outputs they share.
    rateAtDistances(name, sourceArguments, distancesM, layers, options) {
        return this.withFrame((frame) => {
            const rates = frame.alloc(distancesM.length * F64);
            const notes = frame.alloc(I32);
            this.check(
                this.module[`_${name}`](
                    ...sourceArguments(frame),
                    this.doubles(frame, distancesM),
                    distancesM.length,
                    this.layersArgument(frame, layers),
                    layers.length,
                    this.doseOptionsArgument(frame, options),
                    rates,
                    distancesM.length,
                    notes,
                ),
                name,
            );
            return {
                rates: this.readDoubles(rates, distancesM.length),
                notes: this.view().getUint32(notes, true),
            };
        });
    }
    // The thickness (cm) of layers[solveLayer] for the target rate at
    // distanceM: { thicknessCm, ratePerH, notes }.
    doseThickness(nuclide, activityBq, distanceM, layers, solveLayer, targetPerH, options = {}) {
        return this.solveThickness(
            'rpcalc_dose_thickness',
            (frame) => [this.nuclideArgument(frame, nuclide), activityBq],
            distanceM, layers, solveLayer, targetPerH, options,
        );
    }
    // The same for a list of photon lines of a source of activityBq.
    doseThicknessLines(lines, activityBq, distanceM, layers, solveLayer, targetPerH, options = {}) {
        return this.solveThickness(
            'rpcalc_dose_thickness_lines',
            (frame) => [this.writePhotonLines(frame, lines), lines.length, activityBq],
            distanceM, layers, solveLayer, targetPerH, options,
        );
    }
    // Both thickness searches: the source's arguments (sourceArguments(frame))
    // first, then the layers, the target and the three outputs they share.
    solveThickness(name, sourceArguments, distanceM, layers, solveLayer, targetPerH, options) {
        return this.withFrame((frame) => {
            const thickness = frame.alloc(F64);
            const rate = frame.alloc(F64);
            const notes = frame.alloc(I32);
            this.check(
                this.module[`_${name}`](
                    ...sourceArguments(frame),
                    distanceM,
                    this.layersArgument(frame, layers),
                    layers.length,
                    solveLayer,
                    targetPerH,
                    this.doseOptionsArgument(frame, options),
                    thickness,
                    rate,
                    notes,
                ),
                name,
            );
            const v = this.view();
            return {
                thicknessCm: v.getFloat64(thickness, true),
                ratePerH: v.getFloat64(rate, true),
                notes: v.getUint32(notes, true),
            };
        });
    }
}

// The build's table of struct sizes, field offsets and limits
// (web/wasm/struct_layout.cpp): entries of a name pointer and an int32.
function readLayout(module) {
    const countPointer = module._malloc(SIZE_T);
    try {
        const table = module._rpcalc_web_layout(countPointer);
        const view = new DataView(module.HEAPU8.buffer);
        const count = view.getUint32(countPointer, true);
        const layout = new Map();
        for (let i = 0; i < count; i += 1) {
            const entry = table + i * (POINTER + I32);
            layout.set(
                module.UTF8ToString(view.getUint32(entry, true)),
                view.getInt32(entry + POINTER, true),
            );
        }
        return layout;
    } finally {
        module._free(countPointer);
    }
}
