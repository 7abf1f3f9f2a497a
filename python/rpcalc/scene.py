"""Dose rates of volume sources: a source body with a uniform activity,
shield bodies and dose points in 3-D (cm), through the library's scene
functions (rpcalc_scene_dose_rate, include/rpcalc_api.h).

    from rpcalc.shielding import Scene, Cylinder, Slab
    drum = Scene(Cylinder(radius_cm=28, length_cm=85, material="water"), activity=1e9,
                 shields=[Cylinder(radius_cm=28.15, inner_radius_cm=28, length_cm=85,
                                   material="steel"),
                          Cylinder(radius_cm=28.15, length_cm=0.15, base=(0, 0, -0.15),
                                   material="steel"),
                          Cylinder(radius_cm=28.15, length_cm=0.15, base=(0, 0, 85),
                                   material="steel")])
    dose = drum.dose_rate("Cs-137", (128.15, 0, 42.5))
    dose.rate, dose.error, dose.converged                       # Sv/h of H*(10)

The point kernel is integrated over the source body (its self-absorption
included) by adaptive cubature until every quantity's estimated error is
within the tolerance; a result that did not get there within the evaluation
budget has converged False and says how far it got in its error. The dose
choices are those of rpcalc.shielding.dose_rate (quantity, beam,
buildup_rule, buildup_medium, progeny, progeny_limit_s, cutoff_ev, air,
age_s); the source is a nuclide or photon lines [(energy_ev, per_decay)].
"""
import ctypes
from dataclasses import dataclass, field

from . import capi
from .capi import (CBody, CDosePoint, CScene, CSceneDose, CSceneLine,
                   CSceneOptions, CSceneProblem)

_AXES = {"x": 0, "y": 1, "z": 2, 0: 0, 1: 1, 2: 2}
UNITS = {"Bq": capi.RPCALC_ACTIVITY_TOTAL, "Bq/cm": capi.RPCALC_ACTIVITY_PER_CM,
         "Bq/cm2": capi.RPCALC_ACTIVITY_PER_CM2, "Bq/cm3": capi.RPCALC_ACTIVITY_PER_CM3,
         "Bq/g": capi.RPCALC_ACTIVITY_PER_GRAM}
QUANTITY_ORDER = ("air_kerma", "h*10", "effective_ap", "effective_iso", "exposure",
                  "tissue_kerma")
_SCENE_FUNCTIONS = ("rpcalc_scene_options_default", "rpcalc_scene_workspace_size",
                    "rpcalc_scene_workspace_size_lines", "rpcalc_scene_dose_rate",
                    "rpcalc_scene_dose_rate_lines")


def _vector(value, what):
    values = tuple(float(v) for v in value)
    if len(values) != 3:
        raise ValueError(f"{what} is (x, y, z) in cm, not {value!r}")
    return values


@dataclass(frozen=True)
class _Body:
    def _c(self, functions):
        from .shielding import _fill_material, _medium_index
        body = CBody()
        body.shape = self.SHAPE
        body.buildup_medium = -1
        self._fill(body)
        mat = getattr(self, "material", None)
        if mat is not None:
            _fill_material(body, mat)
            density = getattr(self, "density_g_cm3", None)
            body.density_g_cm3 = 0.0 if density is None else float(density)
            medium = getattr(self, "buildup_medium", None)
            body.buildup_medium = _medium_index(functions, medium)
        return body


@dataclass(frozen=True)
class Point(_Body):
    """A point source."""
    at: tuple = (0.0, 0.0, 0.0)
    SHAPE = capi.RPCALC_BODY_POINT

    def _fill(self, body):
        body.a[:] = _vector(self.at, "at")


@dataclass(frozen=True)
class Line(_Body):
    """A line source from start to end."""
    start: tuple
    end: tuple
    SHAPE = capi.RPCALC_BODY_LINE

    def _fill(self, body):
        body.a[:] = _vector(self.start, "start")
        body.b[:] = _vector(self.end, "end")


@dataclass(frozen=True)
class Disk(_Body):
    """A disk (or annular disk) source, normal along the axis."""
    radius_cm: float
    centre: tuple = (0.0, 0.0, 0.0)
    axis: str = "z"
    inner_radius_cm: float = 0.0
    SHAPE = capi.RPCALC_BODY_DISK

    def _fill(self, body):
        body.a[:] = _vector(self.centre, "centre")
        body.axis = _AXES[self.axis]
        body.radius_cm, body.inner_radius_cm = float(self.radius_cm), float(self.inner_radius_cm)


@dataclass(frozen=True)
class Rectangle(_Body):
    """A rectangle source between two corners, normal along the axis."""
    low: tuple
    high: tuple
    axis: str = "z"
    SHAPE = capi.RPCALC_BODY_RECTANGLE

    def _fill(self, body):
        body.a[:] = _vector(self.low, "low")
        body.b[:] = _vector(self.high, "high")
        body.axis = _AXES[self.axis]


@dataclass(frozen=True)
class Sphere(_Body):
    """A solid sphere or spherical shell."""
    radius_cm: float
    material: object
    centre: tuple = (0.0, 0.0, 0.0)
    inner_radius_cm: float = 0.0
    density_g_cm3: float = None
    buildup_medium: str = None
    SHAPE = capi.RPCALC_BODY_SPHERE

    def _fill(self, body):
        body.a[:] = _vector(self.centre, "centre")
        body.radius_cm, body.inner_radius_cm = float(self.radius_cm), float(self.inner_radius_cm)


@dataclass(frozen=True)
class Cylinder(_Body):
    """A solid or annular cylinder from its base centre along +axis for
    length_cm (math.inf: infinite both ways)."""
    radius_cm: float
    length_cm: float
    material: object
    base: tuple = (0.0, 0.0, 0.0)
    axis: str = "z"
    inner_radius_cm: float = 0.0
    density_g_cm3: float = None
    buildup_medium: str = None
    SHAPE = capi.RPCALC_BODY_CYLINDER

    def _fill(self, body):
        body.a[:] = _vector(self.base, "base")
        body.axis = _AXES[self.axis]
        body.radius_cm, body.inner_radius_cm = float(self.radius_cm), float(self.inner_radius_cm)
        body.length_cm = float(self.length_cm)


@dataclass(frozen=True)
class Box(_Body):
    """An axis-aligned box between its low and high corners."""
    low: tuple
    high: tuple
    material: object
    density_g_cm3: float = None
    buildup_medium: str = None
    SHAPE = capi.RPCALC_BODY_BOX

    def _fill(self, body):
        body.a[:] = _vector(self.low, "low")
        body.b[:] = _vector(self.high, "high")


@dataclass(frozen=True)
class Slab(_Body):
    """The space between two planes normal to the axis (a shield)."""
    axis: str
    from_cm: float
    to_cm: float
    material: object
    density_g_cm3: float = None
    buildup_medium: str = None
    SHAPE = capi.RPCALC_BODY_SLAB

    def _fill(self, body):
        body.axis = _AXES[self.axis]
        body.a[body.axis] = float(self.from_cm)
        body.b[body.axis] = float(self.to_cm)


@dataclass(frozen=True)
class LineShare:
    energy_ev: float
    per_decay: float
    rate: float


@dataclass(frozen=True)
class PointDose:
    """The dose rate at one point, in the chosen quantity's unit per hour,
    with its parts; rates holds every quantity's total by name."""
    point: tuple
    rate: float
    uncollided: float
    buildup: float
    error: float
    evaluations: int
    converged: bool
    notes: list
    rates: dict
    lines: list = field(default_factory=list)


# The value kinds an activity of a scene takes, each with its unit here.
_ACTIVITY_KINDS = {capi.RPCALC_VALUE_ACTIVITY: "Bq", capi.RPCALC_VALUE_PER_LENGTH: "Bq/cm",
                   capi.RPCALC_VALUE_PER_AREA: "Bq/cm2", capi.RPCALC_VALUE_PER_VOLUME: "Bq/cm3",
                   capi.RPCALC_VALUE_PER_MASS: "Bq/g"}


def _activity_text(text, unit):
    """(value, unit) of "10 kBq/cm3", "1 GBq", "5 Bq/g" as the library reads
    them; the text's unit replaces the default "Bq", any other is refused."""
    from . import vocabulary
    from .quoting import quoted
    kinds = 0
    for kind in _ACTIVITY_KINDS:
        kinds |= kind
    status, kind, value, _ = vocabulary.parse_value(text, kinds)
    if status != capi.RPCALC_OK:
        raise ValueError(f"activity: {quoted(text)}: {vocabulary.strerror(status)}")
    if unit != "Bq":
        raise ValueError(f"activity {quoted(text)} carries its unit; give unit only with a number")
    return value, _ACTIVITY_KINDS[kind]


class Scene:
    """A source body of uniform activity (activity in unit: "Bq" in the whole
    body, "Bq/cm" of a line, "Bq/cm2" of a disk or rectangle, "Bq/cm3" or
    "Bq/g" of a body of volume; or a text with its unit such as "10 kBq/cm3"
    or "37 MBq/m2", read by the library), shields that touch but do not overlap it
    or each other, and vacuum (or, with air=True, air) around them."""

    def __init__(self, source, activity, unit="Bq", shields=()):
        if isinstance(activity, str):
            activity, unit = _activity_text(activity, unit)
        if unit not in UNITS:
            raise ValueError(f"unit is one of {', '.join(UNITS)}, not {unit!r}")
        self.source, self.activity, self.unit = source, float(activity), unit
        self.shields = list(shields)

    def _c(self, functions):
        shields = (CBody * max(1, len(self.shields)))(*[s._c(functions) for s in self.shields])
        scene = CScene(self.source._c(functions), self.activity, UNITS[self.unit], 0, shields,
                       len(self.shields))
        return scene, shields

    def _name(self, index):
        return "the source" if index < 0 else f"shield {index} ({type(self.shields[index]).__name__})"

    def dose_rate(self, source, points, *, tolerance=1e-3, max_evaluations=200000,
                  with_lines=False, **choices):
        """PointDose at each point (x, y, z) in cm: one for a single point, a
        list for a list. source is a nuclide or photon lines."""
        from . import shielding
        functions = shielding._functions()
        functions.require(*_SCENE_FUNCTIONS)
        single = len(points) == 3 and not hasattr(points[0], "__len__")
        point_list = [_vector(points, "a dose point")] if single else [
            _vector(p, "a dose point") for p in points]
        line_source, target = shielding._source(source, choices)
        options = CSceneOptions()
        functions.rpcalc_scene_options_default(ctypes.byref(options))
        options.dose = shielding._options(functions, **choices)
        options.tolerance = float(tolerance)
        options.max_evaluations = int(max_evaluations)
        scene, keep = self._c(functions)
        c_points = (CDosePoint * max(1, len(point_list)))()
        for entry, p in zip(c_points, point_list):
            entry.position_cm[:] = p
        bytes_needed = ctypes.c_size_t(0)
        if line_source is not None:
            lines, line_count = shielding._lines(line_source)
            status = functions.rpcalc_scene_workspace_size_lines(
                line_count, ctypes.byref(options), ctypes.byref(bytes_needed))
        else:
            target, key = shielding._key(target)
            status = functions.rpcalc_scene_workspace_size(key, ctypes.byref(options),
                                                           ctypes.byref(bytes_needed))
        functions.check("rpcalc_scene_workspace_size", status, target)
        workspace = ctypes.create_string_buffer(max(1, bytes_needed.value))
        doses = (CSceneDose * len(point_list))()
        problem = CSceneProblem()
        line_total = ctypes.c_size_t(0)
        shares = None

        def call(shares, capacity):
            if line_source is not None:
                return functions.rpcalc_scene_dose_rate_lines(
                    lines, line_count, ctypes.byref(scene), c_points, len(point_list),
                    ctypes.byref(options), workspace, bytes_needed.value, doses, len(point_list),
                    shares, capacity, ctypes.byref(line_total) if with_lines else None,
                    ctypes.byref(problem))
            return functions.rpcalc_scene_dose_rate(
                key, ctypes.byref(scene), c_points, len(point_list), ctypes.byref(options),
                workspace, bytes_needed.value, doses, len(point_list), shares, capacity,
                ctypes.byref(line_total) if with_lines else None, ctypes.byref(problem))

        status = call(None, 0)
        if with_lines and status == capi.RPCALC_ERROR_CAPACITY:
            shares = (CSceneLine * max(1, line_total.value))()
            status = call(shares, line_total.value)
        if status == capi.RPCALC_ERROR_BODIES_OVERLAP:
            raise ValueError(f"{self._name(problem.first)} and {self._name(problem.second)} "
                             "overlap; bodies may touch but not share space")
        if status == capi.RPCALC_ERROR_BAD_DOSE_POINT:
            raise ValueError(f"dose point {point_list[problem.first]} is inside the source or on "
                             "a source without volume")
        if status in (capi.RPCALC_ERROR_BAD_BODY, capi.RPCALC_ERROR_BAD_BODY_MATERIAL):
            raise ValueError(f"{self._name(problem.first)}: "
                             f"{functions.rpcalc_strerror(status).decode()}")
        if status != capi.RPCALC_ERROR_NOT_CONVERGED:
            functions.check("rpcalc_scene_dose_rate", status, target)
        q = options.dose.quantity
        per_point = line_total.value // len(point_list) if shares is not None else 0
        out = []
        for i, (p, d) in enumerate(zip(point_list, doses)):
            lines_here = [LineShare(s.energy_ev, s.per_decay, s.rate_per_h)
                          for s in shares[i * per_point:(i + 1) * per_point]] if shares else []
            out.append(PointDose(p, d.rate_per_h[q], d.uncollided_per_h[q], d.buildup_per_h[q],
                                 d.error_per_h[q], int(d.evaluations), bool(d.converged),
                                 shielding._note_words(d.notes),
                                 dict(zip(QUANTITY_ORDER, list(d.rate_per_h))), lines_here))
        return out[0] if single else out


__all__ = ["Scene", "Point", "Line", "Disk", "Rectangle", "Sphere", "Cylinder", "Box", "Slab",
           "PointDose", "LineShare", "UNITS"]
