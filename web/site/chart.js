// A line chart as inline SVG: curves over time on a log or linear value
// axis, with date ticks, a legend and no library. Each curve is a
// <path class="series" data-name="..."> so that tests and users can tell
// them apart.

const SVG = 'http://www.w3.org/2000/svg';
const WIDTH = 760;
const HEIGHT = 360;
const MARGIN = { left: 78, right: 150, top: 16, bottom: 44 };
const COLOURS = ['#1f5fa8', '#c2410c', '#15803d', '#7e22ce', '#b91c1c', '#0e7490', '#a16207', '#475569'];

function element(name, attributes = {}, text) {
    const node = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, String(value));
    if (text !== undefined) node.textContent = text;
    return node;
}

function niceStep(span, count) {
    const raw = span / count;
    const power = 10 ** Math.floor(Math.log10(raw));
    const scaled = raw / power;
    const step = scaled < 1.5 ? 1 : scaled < 3 ? 2 : scaled < 7 ? 5 : 10;
    return step * power;
}

// Date ticks: whole years, or months, or days, whichever gives 3..10 ticks.
function timeTicks(startS, endS, label) {
    const span = endS - startS;
    const day = 86400;
    const ticks = [];
    const start = new Date(startS * 1000);
    if (span > 3 * 365 * day) {
        const step = Math.max(1, Math.round(niceStep(span / (365.25 * day), 6)));
        let year = start.getUTCFullYear() + 1;
        year = Math.ceil(year / step) * step;
        for (let t = Date.UTC(year, 0, 1) / 1000; t <= endS; ) {
            ticks.push([t, label(t)]);
            year += step;
            t = Date.UTC(year, 0, 1) / 1000;
        }
    } else if (span > 60 * day) {
        const months = span / (30.44 * day);
        const step = months > 18 ? 3 : months > 8 ? 2 : 1;
        let month = start.getUTCMonth() + 1;
        let year = start.getUTCFullYear();
        for (;;) {
            const t = Date.UTC(year, month, 1) / 1000;
            if (t > endS) break;
            if (month % step === 0) ticks.push([t, label(t)]);
            month += 1;
        }
    } else {
        const step = niceStep(span / day, 6) * day;
        for (let t = Math.ceil(startS / step) * step; t <= endS; t += step) ticks.push([t, label(t)]);
    }
    return ticks;
}

// series: [{ name, points: [[timeS, value], ...] }]; options: { log,
// yLabel, valueLabel(y), dateLabel(t), keep, threshold, markers }.
// Returns the <svg> element.
export function lineChart(series, options) {
    const svg = element('svg', {
        viewBox: `0 0 ${WIDTH} ${HEIGHT}`,
        class: 'chart',
        role: 'img',
        'data-axis': options.log ? 'log' : 'linear',
    });
    svg.append(element('title', {}, options.title ?? 'chart'));
    const drawn = series.filter((s) => s.points.some(([, y]) => (options.log ? y > 0 : Number.isFinite(y))));
    const xs = drawn.flatMap((s) => s.points.map(([x]) => x));
    const ys = drawn.flatMap((s) => s.points.map(([, y]) => y)).filter((y) => (options.log ? y > 0 : true));
    if (!drawn.length || !xs.length) return svg;
    const x0 = Math.min(...xs);
    const x1 = Math.max(...xs);
    let y0;
    let y1;
    const yMax = Math.max(...ys);
    if (options.log) {
        // At most ten decades below the largest value, so that a member that
        // barely exists does not flatten the others, but down to options.keep
        // (the smallest value the caller shows beside the chart).
        y1 = 10 ** Math.ceil(Math.log10(yMax));
        let lowest = y1 / 1e10;
        if (options.keep > 0) lowest = Math.min(lowest, 10 ** Math.floor(Math.log10(options.keep)));
        y0 = Math.max(10 ** Math.floor(Math.log10(Math.min(...ys))), lowest);
        if (y0 === y1) y0 = y1 / 10;
    } else {
        const step = niceStep(yMax || 1, 5);
        y0 = 0;
        y1 = Math.ceil((yMax || 1) / step) * step;
    }
    const plotW = WIDTH - MARGIN.left - MARGIN.right;
    const plotH = HEIGHT - MARGIN.top - MARGIN.bottom;
    const px = (x) => MARGIN.left + ((x - x0) / (x1 - x0 || 1)) * plotW;
    const py = options.log
        ? (y) => MARGIN.top + (1 - (Math.log10(y) - Math.log10(y0)) / (Math.log10(y1) - Math.log10(y0))) * plotH
        : (y) => MARGIN.top + (1 - (y - y0) / (y1 - y0)) * plotH;

    const axes = element('g', { class: 'axes' });
    axes.append(element('rect', { x: MARGIN.left, y: MARGIN.top, width: plotW, height: plotH, class: 'frame' }));
    // value ticks
    const yTicks = [];
    if (options.log) {
        const decades = Math.round(Math.log10(y1 / y0));
        const every = Math.max(1, Math.ceil(decades / 6));
        for (let e = Math.round(Math.log10(y0)); e <= Math.round(Math.log10(y1)); e += every) yTicks.push(10 ** e);
    } else {
        const step = niceStep(y1 - y0, 5);
        for (let y = y0; y <= y1 * (1 + 1e-9); y += step) yTicks.push(y);
    }
    for (const y of yTicks) {
        axes.append(element('line', { x1: MARGIN.left, x2: MARGIN.left + plotW, y1: py(y), y2: py(y), class: 'grid' }));
        axes.append(
            element('text', { x: MARGIN.left - 6, y: py(y) + 4, class: 'tick y-tick', 'text-anchor': 'end', 'data-value': y }, options.valueLabel(y)),
        );
    }
    for (const [t, text] of timeTicks(x0, x1, options.dateLabel)) {
        axes.append(element('line', { x1: px(t), x2: px(t), y1: MARGIN.top, y2: MARGIN.top + plotH, class: 'grid' }));
        axes.append(element('text', { x: px(t), y: HEIGHT - MARGIN.bottom + 16, class: 'tick x-tick', 'text-anchor': 'middle' }, text));
    }
    axes.append(
        element('text', { x: 14, y: MARGIN.top + plotH / 2, class: 'axis-label', transform: `rotate(-90 14 ${MARGIN.top + plotH / 2})`, 'text-anchor': 'middle' }, options.yLabel),
    );
    svg.append(axes);

    const clip = element('clipPath', { id: 'plot-area' });
    clip.append(element('rect', { x: MARGIN.left, y: MARGIN.top, width: plotW, height: plotH }));
    svg.append(clip);
    const curves = element('g', { 'clip-path': 'url(#plot-area)' });
    drawn.forEach((s, i) => {
        let d = '';
        let pen = false;
        for (const [x, y] of s.points) {
            if (options.log && !(y > 0)) {
                pen = false;
                continue;
            }
            const yy = options.log ? Math.max(y, y0 / 10) : y;
            d += `${pen ? 'L' : 'M'}${px(x).toFixed(1)},${py(yy).toFixed(1)}`;
            pen = true;
        }
        curves.append(element('path', { d, class: 'series', 'data-name': s.name, stroke: COLOURS[i % COLOURS.length], fill: 'none' }));
    });
    svg.append(curves);
    for (const marker of options.markers ?? []) {
        if (marker.t < x0 || marker.t > x1) continue;
        svg.append(element('line', { x1: px(marker.t), x2: px(marker.t), y1: MARGIN.top, y2: MARGIN.top + plotH, class: `marker ${marker.kind}` }));
    }
    if (options.threshold && (!options.log || options.threshold > 0)) {
        const y = py(Math.min(Math.max(options.threshold, y0), y1));
        svg.append(element('line', { x1: MARGIN.left, x2: MARGIN.left + plotW, y1: y, y2: y, class: 'marker threshold' }));
    }
    const legend = element('g', { class: 'legend' });
    drawn.forEach((s, i) => {
        const y = MARGIN.top + 12 + i * 18;
        legend.append(element('line', { x1: WIDTH - MARGIN.right + 12, x2: WIDTH - MARGIN.right + 34, y1: y - 4, y2: y - 4, stroke: COLOURS[i % COLOURS.length], class: 'legend-line' }));
        legend.append(element('text', { x: WIDTH - MARGIN.right + 40, y, class: 'legend-name' }, s.name));
    });
    svg.append(legend);
    return svg;
}
