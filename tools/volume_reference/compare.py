"""The scene dose of the library against this folder's brute-force
reference on three-dimensional cases, and against closed forms and mpmath
integrals on the analytic ones. Prints a table; exits 1 when a case
disagrees by more than the tolerance (or, in the analytic rows, when the
library's error estimate is below its true error).

    python3 compare.py path/to/librpcalc.so
"""
import math
import sys

try:
    import mpmath
    import numpy  # noqa: F401 (the reference's arrays)
except ImportError as missing:
    print(f"skipped: {missing} (Debian: python3-numpy, python3-mpmath)")
    sys.exit(77)

sys.path.insert(0, str(__import__("pathlib").Path(__file__).resolve().parent))
from kernel import Kernel  # noqa: E402
from reference import reference_rate  # noqa: E402
from scene_call import scene_rate  # noqa: E402

TOLERANCE = 1e-3
LINES = [(661.657e3, 0.8510), (1250e3, 1.0)]
TOTAL, PER_CM, PER_CM2, PER_CM3 = 0, 1, 2, 3


def cylinder(radius, length, axis=2, base=(0.0, 0.0, 0.0), inner=0.0, **material):
    return dict(shape="cylinder", axis=axis, base=base, radius=radius, length=length,
                inner=inner, **material)


def three_d_cases():
    drum_volume = math.pi * 28 ** 2 * 85
    return [
        dict(name="drum from its side at 1 m through its steel wall",
             source=cylinder(28, 85, material="water"),
             shields=[cylinder(28.15, 85, inner=28, material="steel"),
                      cylinder(28.15, 0.15, base=(0, 0, -0.15), material="steel"),
                      cylinder(28.15, 0.15, base=(0, 0, 85), material="steel")],
             point=(128.15, 0, 42.5), activity=1e9, unit=TOTAL,
             density_bq=1e9 / drum_volume, beam=0, medium="water"),
        dict(name="dose point on the surface of a self-absorbing concrete cylinder",
             source=cylinder(20, 40, material="concrete"), shields=[], point=(20, 0, 25),
             activity=1e4, unit=PER_CM3, density_bq=1e4, beam=0, medium="concrete",
             inward=(-1, 0, 0)),
        dict(name="pipe section behind a concrete wall at an angle",
             source=cylinder(5, 100, axis=1, base=(0, -50, 0), material="water"),
             shields=[cylinder(5.5, 100, axis=1, base=(0, -50, 0), inner=5, material="steel"),
                      dict(shape="slab", axis=0, low=30.0, high=60.0, material="concrete")],
             point=(150, 30, 10), activity=1e5, unit=PER_CM3, density_bq=1e5, beam=0,
             medium="concrete"),
        dict(name="box of soil (concrete at 1.6 g/cm3) from above",
             source=dict(shape="box", low=(-100, -100, -30), high=(100, 100, 0),
                         material="concrete", density=1.6),
             shields=[], point=(0, 0, 100), activity=1e2, unit=PER_CM3, density_bq=1e2,
             beam=0, medium="concrete"),
        dict(name="off-axis point behind two slabs",
             source=dict(shape="sphere", centre=(0, 0, 0), radius=10, material="water"),
             shields=[dict(shape="slab", axis=0, low=20.0, high=25.0, material="iron"),
                      dict(shape="slab", axis=0, low=25.0, high=45.0, material="concrete")],
             point=(100, 40, -25), activity=1e6, unit=PER_CM3, density_bq=1e6, beam=0,
             medium="iron"),
    ]


def analytic_rows(kernel):
    """(name, case, reference rate) without buildup: closed forms and mpmath."""
    e, i = LINES[0]
    c = kernel.per_fluence(e) * 3600.0 * i
    mu_iron = kernel.mu("iron", e, beam=1)
    mu_water = kernel.mu("water", e, beam=1)
    rows = []
    h = 20.0
    line = dict(shape="line", a=(0, -30, 0), b=(0, 50, 0))
    rows.append(("line source unshielded", dict(source=line, shields=[], point=(h, 0, 0),
                                                 activity=1e4, unit=PER_CM),
                 1e4 * (math.atan(50 / h) + math.atan(30 / h)) / (4 * math.pi * h) * c))
    sievert = mpmath.quad(lambda t: mpmath.exp(-mu_iron * 2 / mpmath.cos(t)),
                          [-mpmath.atan(30 / h), 0, mpmath.atan(50 / h)])
    rows.append(("line source behind a parallel slab (Sievert integral)",
                 dict(source=line, shields=[dict(shape="slab", axis=0, low=5.0, high=7.0,
                                                 material="iron")],
                      point=(h, 0, 0), activity=1e4, unit=PER_CM),
                 float(1e4 / (4 * math.pi * h) * sievert) * c))
    disk = dict(shape="disk", axis=2, centre=(0, 0, 0), radius=30.0)
    rows.append(("disk on its axis unshielded",
                 dict(source=disk, shields=[], point=(0, 0, 50), activity=1e3, unit=PER_CM2),
                 1e3 / 4 * math.log(1 + 30 ** 2 / 50 ** 2) * c))
    b = mu_iron * 3
    sec = math.sqrt(50 ** 2 + 30 ** 2) / 50
    rows.append(("disk on its axis behind a slab",
                 dict(source=disk, shields=[dict(shape="slab", axis=2, low=20.0, high=23.0,
                                                 material="iron")],
                      point=(0, 0, 50), activity=1e3, unit=PER_CM2),
                 float(1e3 / 2 * (mpmath.e1(b) - mpmath.e1(b * sec))) * c))
    shell = dict(shape="sphere", centre=(3, -4, 5), radius=20.0, inner=10.0, material="water")
    rows.append(("centre of a spherical shell of activity",
                 dict(source=shell, shields=[], point=(3, -4, 5), activity=50, unit=PER_CM3),
                 50 * (1 - math.exp(-mu_water * 10)) / mu_water * c))
    r, d = 15.0, 40.0
    sphere_integral = mpmath.quad(
        lambda th: 2 * mpmath.pi * mpmath.sin(th) * (1 - mpmath.exp(
            -mu_water * 2 * mpmath.sqrt(max(r * r - d * d * mpmath.sin(th) ** 2, 0)))) / mu_water,
        [0, mpmath.asin(r / d)])
    rows.append(("solid sphere with self-absorption",
                 dict(source=dict(shape="sphere", centre=(0, 0, 0), radius=r, material="water"),
                      shields=[], point=(0, 0, d), activity=50, unit=PER_CM3),
                 float(50 / (4 * mpmath.pi) * sphere_integral) * c))
    return rows


def main(argv):
    kernel = Kernel(argv[1])
    failed = 0
    print(f"{'case':66s} {'library':>12s} {'reference':>12s} {'diff':>9s} {'est.':>9s}"
          f" {'evals':>8s}")
    for name, case, reference in analytic_rows(kernel):
        case.update(lines=LINES[:1], beam=1, medium=None)
        status, rate, error, evaluations = scene_rate(kernel, case, TOLERANCE)
        diff = abs(rate - reference)
        bad = status != 0 or diff > TOLERANCE * reference or error < diff
        failed += bad
        print(f"{name:66s} {rate:12.6g} {reference:12.6g} {diff / reference:9.2e}"
              f" {error / reference:9.2e} {evaluations:8d}{'  FAIL' if bad else ''}")
    for case in three_d_cases():
        case["lines"] = LINES
        status, rate, error, evaluations = scene_rate(kernel, case, TOLERANCE)
        reference, own_error = reference_rate(kernel, case)
        diff = abs(rate - reference)
        bad = status != 0 or diff > TOLERANCE * reference or own_error > 0.1 * TOLERANCE * reference
        failed += bad
        print(f"{case['name']:66s} {rate:12.6g} {reference:12.6g} {diff / reference:9.2e}"
              f" {error / reference:9.2e} {evaluations:8d}{'  FAIL' if bad else ''}"
              f"  (reference's own: {own_error / reference:.1e})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
