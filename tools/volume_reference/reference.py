"""Brute-force integration of the point kernel over a source body, written
apart from the library's own quadrature: composite Gauss-Legendre product
rules in the body's coordinates (or, for a dose point on the body's
surface, in spherical coordinates about the dose point, where the 1/r^2 of
the kernel cancels against the volume element), at two resolutions whose
difference bounds the reference's own error."""
import math

import numpy as np

from geometry import path_length

PI = math.pi
CHUNK = 200000


def composite(a, b, panels, n):
    x, w = np.polynomial.legendre.leggauss(n)
    edges = np.linspace(a, b, panels + 1)
    half = 0.5 * np.diff(edges)
    mid = 0.5 * (edges[1:] + edges[:-1])
    nodes = (mid[:, None] + half[:, None] * x[None, :]).ravel()
    weights = (half[:, None] * w[None, :]).ravel()
    return nodes, weights


class PreparedCase:
    def __init__(self, kernel, case):
        self.case = case
        self.kernel = kernel
        self.bodies = [case["source"]] + case["shields"]
        self.lines = []
        medium = kernel.medium(case["medium"]) if case["medium"] else None
        for energy, intensity in case["lines"]:
            mus = [kernel.mu(b["material"], energy, b.get("density", -1.0), case["beam"],
                             medium) if "material" in b else 0.0 for b in self.bodies]
            self.lines.append((energy, intensity, kernel.per_fluence(energy), mus))
        self.medium = medium

    def kernel_values(self, points):
        """Rate of H*(10) per h per unit source density at each source point."""
        dose = np.array(self.case["point"], dtype=float)
        out = np.zeros(len(points))
        for start in range(0, len(points), CHUNK):
            p = points[start:start + CHUNK]
            v = dose[None, :] - p
            r = np.sqrt(np.sum(v * v, axis=1))
            d = v / r[:, None]
            lengths = [path_length(b, p, d, r) if "material" in b else np.zeros(len(p))
                       for b in self.bodies]
            total = np.zeros(len(p))
            for energy, intensity, per_fluence, mus in self.lines:
                depth = sum(mu * length for mu, length in zip(mus, lengths))
                if self.case["beam"] == 0:
                    t = np.exp(self.kernel.ln_buildup(self.medium, energy, depth) - depth)
                else:
                    t = np.exp(-depth)
                total += intensity * per_fluence * t
            out[start:start + CHUNK] = total / (4 * PI * r * r) * 3600.0
        return out


def _grid(axes):
    nodes = np.meshgrid(*[a[0] for a in axes], indexing="ij")
    weights = np.ones_like(nodes[0])
    for k, a in enumerate(axes):
        shape = [1] * len(axes)
        shape[k] = len(a[1])
        weights = weights * a[1].reshape(shape)
    return [n.ravel() for n in nodes], weights.ravel()


def _frame(axis):
    u, v = [k for k in range(3) if k != axis]
    e = np.eye(3)
    return e[u], e[v], e[axis]


def source_integral(prepared, density, scale):
    """Integral over the source body in its own coordinates."""
    body = prepared.case["source"]
    n = 8
    if body["shape"] == "cylinder":
        e0, e1, e2 = _frame(body["axis"])
        (rho, phi, h), w = _grid([composite(body.get("inner", 0.0), body["radius"],
                                            int(4 * scale), n),
                                  composite(-PI, PI, int(8 * scale), n),
                                  composite(0.0, body["length"], int(6 * scale), n)])
        base = np.array(body["base"], dtype=float)
        points = (base[None, :] + (rho * np.cos(phi))[:, None] * e0 +
                  (rho * np.sin(phi))[:, None] * e1 + h[:, None] * e2)
        w = w * rho
    elif body["shape"] == "sphere":
        (r, theta, phi), w = _grid([composite(body.get("inner", 0.0), body["radius"],
                                              int(4 * scale), n),
                                    composite(0.0, PI, int(6 * scale), n),
                                    composite(-PI, PI, int(8 * scale), n)])
        centre = np.array(body["centre"], dtype=float)
        points = centre[None, :] + np.stack([r * np.sin(theta) * np.cos(phi),
                                             r * np.sin(theta) * np.sin(phi),
                                             r * np.cos(theta)], axis=1)
        w = w * r * r * np.sin(theta)
    elif body["shape"] == "box":
        axes = [composite(body["low"][k], body["high"][k], int(6 * scale), n) for k in range(3)]
        (x, y, z), w = _grid(axes)
        points = np.stack([x, y, z], axis=1)
    else:
        raise ValueError(body["shape"])
    return density * float(np.sum(w * prepared.kernel_values(points)))


def line_of_sight_integral(prepared, density, inward, scale):
    """Integral in spherical coordinates about the dose point over the
    half-space on the side of `inward` (the dose point on the source's
    surface, the source convex)."""
    from geometry import _solid
    body = prepared.case["source"]
    dose = np.array(prepared.case["point"], dtype=float)
    n_in = np.array(inward, dtype=float)
    n_in /= np.linalg.norm(n_in)
    helper = np.array([0.0, 0.0, 1.0]) if abs(n_in[2]) < 0.9 else np.array([1.0, 0.0, 0.0])
    e1 = np.cross(n_in, helper)
    e1 /= np.linalg.norm(e1)
    e2 = np.cross(n_in, e1)
    (u, phi), w = _grid([composite(0.0, 1.0, int(48 * scale), 6),
                         composite(0.0, 2 * PI, int(48 * scale), 6)])
    s = np.sqrt(1 - u * u)
    omega = (u[:, None] * n_in + (s * np.cos(phi))[:, None] * e1 +
             (s * np.sin(phi))[:, None] * e2)
    origin = np.repeat(dose[None, :], len(u), axis=0)
    enter, leave = _solid(body, body["radius"], origin, omega)
    start = np.maximum(enter, 0.0)
    stop = np.maximum(leave, start)
    x, wr = np.polynomial.legendre.leggauss(12)
    total = 0.0
    for k in range(len(x)):
        t = start + (stop - start) * 0.5 * (x[k] + 1)
        points = dose[None, :] + t[:, None] * omega
        values = prepared.kernel_values(points) * t * t
        total += float(np.sum(w * wr[k] * 0.5 * (stop - start) * values))
    return density * total


def reference_rate(kernel, case):
    """(rate, own error bound) of H*(10) per h."""
    prepared = PreparedCase(kernel, case)
    density = case["density_bq"]
    if case.get("inward") is not None:
        coarse = line_of_sight_integral(prepared, density, case["inward"], 1.0)
        fine = line_of_sight_integral(prepared, density, case["inward"], 1.5)
    else:
        coarse = source_integral(prepared, density, 1.0)
        fine = source_integral(prepared, density, 1.5)
    return fine, abs(fine - coarse)
