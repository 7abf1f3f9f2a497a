"""Path lengths of straight segments through bodies, vectorised over many
segments: each body's interval along the line from its planes, sphere or
cylinder, cut to the segment. Hollow bodies are the solid minus the hole."""
import numpy as np

BIG = 1e300


def _slab(axis, lo, hi, p, d):
    pk, dk = p[:, axis], d[:, axis]
    with np.errstate(divide="ignore", invalid="ignore"):
        t1 = (lo - pk) / dk
        t2 = (hi - pk) / dk
    enter = np.minimum(t1, t2)
    leave = np.maximum(t1, t2)
    parallel = dk == 0
    inside = (pk > lo) & (pk < hi)
    enter = np.where(parallel, np.where(inside, -BIG, BIG), enter)
    leave = np.where(parallel, np.where(inside, BIG, -BIG), leave)
    return enter, leave


def _sphere(centre, radius, p, d):
    f = p - centre
    b = np.sum(f * d, axis=1)
    c = np.sum(f * f, axis=1) - radius ** 2
    disc = b * b - c
    root = np.sqrt(np.maximum(disc, 0.0))
    return np.where(disc > 0, -b - root, BIG), np.where(disc > 0, -b + root, -BIG)


def _tube(axis, centre, radius, p, d):
    u, v = [k for k in range(3) if k != axis]
    fu, fv = p[:, u] - centre[u], p[:, v] - centre[v]
    du, dv = d[:, u], d[:, v]
    a = du * du + dv * dv
    b = fu * du + fv * dv
    c = fu * fu + fv * fv - radius ** 2
    disc = b * b - a * c
    root = np.sqrt(np.maximum(disc, 0.0))
    with np.errstate(divide="ignore", invalid="ignore"):
        enter = np.where(disc > 0, (-b - root) / a, BIG)
        leave = np.where(disc > 0, (-b + root) / a, -BIG)
    parallel = a == 0
    inside = c < 0
    enter = np.where(parallel, np.where(inside, -BIG, BIG), enter)
    leave = np.where(parallel, np.where(inside, BIG, -BIG), leave)
    return enter, leave


def _solid(body, radius, p, d):
    kind = body["shape"]
    if kind == "sphere":
        return _sphere(np.array(body["centre"]), radius, p, d)
    if kind == "cylinder":
        enter, leave = _tube(body["axis"], body["base"], radius, p, d)
        lo = body["base"][body["axis"]]
        e2, l2 = _slab(body["axis"], lo, lo + body["length"], p, d)
        return np.maximum(enter, e2), np.minimum(leave, l2)
    if kind == "box":
        enter, leave = np.full(len(p), -BIG), np.full(len(p), BIG)
        for k in range(3):
            e, l = _slab(k, body["low"][k], body["high"][k], p, d)
            enter, leave = np.maximum(enter, e), np.minimum(leave, l)
        return enter, leave
    if kind == "slab":
        return _slab(body["axis"], body["low"], body["high"], p, d)
    raise ValueError(kind)


def _clipped(enter, leave, length):
    return np.maximum(0.0, np.minimum(leave, length) - np.maximum(enter, 0.0))


def path_length(body, p, d, length):
    """Length inside the body of the segments p + t d, 0 <= t <= length."""
    outer = _clipped(*_solid(body, body.get("radius", 0.0), p, d), length)
    inner_radius = body.get("inner", 0.0)
    if inner_radius > 0:
        outer = outer - _clipped(*_solid(body, inner_radius, p, d), length)
    return np.maximum(outer, 0.0)
