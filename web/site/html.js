// Small helpers to build result markup from text, never from HTML strings
// (every name shown is escaped by the DOM).

export function el(name, attributes = {}, ...children) {
    const node = document.createElement(name);
    for (const [key, value] of Object.entries(attributes)) {
        if (value === undefined || value === null || value === false) continue;
        if (key === 'dataset') Object.assign(node.dataset, value);
        else node.setAttribute(key, value === true ? '' : String(value));
    }
    for (const child of children.flat()) {
        if (child === null || child === undefined || child === false) continue;
        node.append(child instanceof Node ? child : String(child));
    }
    return node;
}

// A table from a header row and rows of cells; a cell is text, a Node, or
// { text, value } whose value goes to data-value for tests and copying.
export function table(header, rows, attributes = {}) {
    const cell = (tag, c) =>
        c !== null && typeof c === 'object' && !(c instanceof Node)
            ? el(tag, { 'data-value': c.value, class: c.class }, c.text)
            : el(tag, {}, c);
    return el(
        'table',
        attributes,
        el('thead', {}, el('tr', {}, header.map((h) => cell('th', h)))),
        el('tbody', {}, rows.map((row) => el('tr', {}, row.map((c, i) => cell(i === 0 ? 'th' : 'td', c))))),
    );
}

// A line of the "label: text" statements that every result carries.
export function statement(label, ...text) {
    return el('p', { class: 'statement' }, el('span', { class: 'label' }, `${label}: `), ...text);
}

export function problem(message) {
    return el('p', { class: 'error calculation-error', role: 'alert' }, message);
}
