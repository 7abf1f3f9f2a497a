"""A decay chain drawn with matplotlib from the library's branch data
(rpcalc.decay_chain): each nuclide a box with its name and half-life, one
row per generation, each branch an arrow with its mode and fraction."""
import importlib

from . import decay_data
from .results import _required


def chain_layout(parent, lib=None):
    """(positions, steps): {Nuclide: (x, y)} with y = -generation and the
    nuclides of one generation side by side (x centred on 0), and the
    chain's steps (rpcalc.decay_chain)."""
    steps = decay_data.decay_chain(parent, lib)
    first = decay_data.nuclide(parent)
    generation = {first: 0}
    order = [first]
    for step in steps:
        generation.setdefault(step.parent, step.generation)
        daughter = step.branch.daughter
        if daughter is not None and daughter not in order:
            order.append(daughter)
    for step in steps:
        daughter = step.branch.daughter
        if daughter is not None:
            generation[daughter] = max(generation.get(daughter, 0), step.generation + 1)
    rows = {}
    for key in order:
        rows.setdefault(generation[key], []).append(key)
    positions = {}
    for depth, keys in rows.items():
        for i, key in enumerate(keys):
            positions[key] = (i - (len(keys) - 1) / 2.0, -float(depth))
    return positions, steps


def plot_chain(parent, *, ax=None, half_lives=True, fractions=True, lib=None):
    """Draws the decay chain of parent on a matplotlib Axes and returns it:
    a box per nuclide (its name, and its half-life unless half_lives is
    False), an arrow per branch labelled with the library's mode symbol and,
    unless fractions is False, the branch's fraction when below 1. Fission
    branches end in a box named by their mode ("SF")."""
    _required("matplotlib", "plot_chain()")
    pyplot = importlib.import_module("matplotlib.pyplot")
    positions, steps = chain_layout(parent, lib)
    if ax is None:
        width = max(4.0, 2.2 * (max(x for x, _ in positions.values()) -
                                min(x for x, _ in positions.values()) + 1))
        height = max(3.0, 1.2 * (1 - min(y for _, y in positions.values())))
        _, ax = pyplot.subplots(figsize=(width, height))
    box = dict(boxstyle="round,pad=0.4", facecolor="white", edgecolor="black")
    for key, (x, y) in positions.items():
        text = key.name
        if half_lives:
            text += "\n" + decay_data.readable_half_life(key, lib)
        ax.text(x, y, text, ha="center", va="center", fontsize="small", bbox=box, zorder=3)
    fissions = 0
    for step in steps:
        start = positions[step.parent]
        branch = step.branch
        if branch.daughter is None:
            end = (start[0] + 0.6 + 0.3 * fissions, start[1] - 0.5)
            fissions += 1
            ax.text(*end, branch.mode_name, ha="center", va="center", fontsize="small",
                    bbox=dict(box, linestyle="dashed"), zorder=3)
        else:
            end = positions[branch.daughter]
        ax.annotate("", xy=end, xytext=start,
                    arrowprops=dict(arrowstyle="->", shrinkA=14, shrinkB=14), zorder=2)
        label = branch.mode_name
        if fractions and branch.fraction < 1.0:
            label += f" {branch.fraction:.4g}"
        ax.text((start[0] + end[0]) / 2.0, (start[1] + end[1]) / 2.0, label,
                fontsize="x-small", ha="left", va="center", color="dimgray", zorder=4)
    xs = [x for x, _ in positions.values()]
    ys = [y for _, y in positions.values()]
    ax.set_xlim(min(xs) - 0.8, max(xs) + 1.2)
    ax.set_ylim(min(ys) - 0.8, max(ys) + 0.5)
    ax.set_axis_off()
    ax.set_title(f"decay chain of {decay_data.nuclide(parent).name}")
    return ax
