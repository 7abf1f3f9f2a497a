// Reading the forms' inputs through the library's own parser
// (rpcalc_parse_value, rpcalc_nuclide_parse, rpcalc_material_find), with each
// refusal shown next to its input rather than in a blank page.

import { RpcalcError, valueKind } from './rpcalc.mjs';

// An input that could not be read: its element and what to tell the user.
export class FieldError extends Error {
    constructor(input, message) {
        super(message);
        this.input = input;
    }
}

// The <span class="error"> beside an input (the next one in its field).
function errorSpan(input) {
    return input.closest('.field')?.querySelector('.error') ?? null;
}

export function clearErrors(form) {
    for (const span of form.querySelectorAll('.error')) span.textContent = '';
    for (const input of form.querySelectorAll('[aria-invalid]')) input.removeAttribute('aria-invalid');
}

export function showError(input, message) {
    input.setAttribute('aria-invalid', 'true');
    const span = errorSpan(input);
    if (span) span.textContent = message;
}

// Runs read() for each input in turn, collecting every FieldError, so that
// the user sees all that is wrong at once. Returns the values, or null when
// any failed (after showing them).
export function readAll(form, readers) {
    clearErrors(form);
    const values = {};
    let failed = false;
    for (const [name, read] of Object.entries(readers)) {
        try {
            values[name] = read();
        } catch (error) {
            if (!(error instanceof FieldError)) throw error;
            showError(error.input, error.message);
            failed = true;
        }
    }
    return failed ? null : values;
}

function explain(error) {
    return error instanceof RpcalcError ? error.reason : String(error.message ?? error);
}

// The library's reading of a value with a unit, refused with its message.
export function value(rp, input, kinds, text = input.value) {
    const trimmed = text.trim();
    if (!trimmed) throw new FieldError(input, 'required');
    try {
        return rp.parseValue(trimmed, kinds);
    } catch (error) {
        throw new FieldError(input, `${trimmed}: ${explain(error)}`);
    }
}

// A comma- or semicolon-separated list of values.
export function values(rp, input, kinds) {
    const parts = input.value.split(/[,;]/).map((part) => part.trim()).filter(Boolean);
    if (!parts.length) throw new FieldError(input, 'required');
    return parts.map((part) => value(rp, input, kinds, part));
}

export function nuclide(rp, input) {
    const text = input.value.trim();
    if (!text) throw new FieldError(input, 'required');
    try {
        return rp.parseNuclide(text);
    } catch (error) {
        throw new FieldError(input, `${text}: ${explain(error)}`);
    }
}

export function material(rp, input) {
    const text = input.value.trim();
    if (!text) throw new FieldError(input, 'required');
    try {
        return rp.findMaterial(text);
    } catch (error) {
        throw new FieldError(input, `${text}: ${explain(error)}`);
    }
}

// An amount of a nuclide: an activity, a mass or a number of atoms, as the
// library's enum rpcalc_unit.
export function amount(rp, input) {
    const v = value(rp, input, valueKind.ACTIVITY | valueKind.MASS | valueKind.ATOMS);
    const unit = v.kind === valueKind.ACTIVITY ? 2 : v.kind === valueKind.MASS ? 1 : 0;
    return { unit, value: v.value, kind: v.kind };
}
