"""The library's scene function, called through ctypes with plain dicts for
the bodies (the code under test)."""
import ctypes
import math

from kernel import DoseOptions, Material, PhotonLine

SHAPES = {"point": 0, "line": 1, "disk": 2, "rectangle": 3, "sphere": 4, "cylinder": 5,
          "box": 6, "slab": 7}


class Body(ctypes.Structure):
    _fields_ = [("shape", ctypes.c_int32), ("axis", ctypes.c_int32), ("a", ctypes.c_double * 3),
                ("b", ctypes.c_double * 3), ("radius_cm", ctypes.c_double),
                ("inner_radius_cm", ctypes.c_double), ("length_cm", ctypes.c_double),
                ("material", ctypes.c_int32), ("buildup_medium", ctypes.c_int32),
                ("density_g_cm3", ctypes.c_double), ("part_count", ctypes.c_int32),
                ("reserved", ctypes.c_int32), ("parts", Material * 16)]


class Scene(ctypes.Structure):
    _fields_ = [("source", Body), ("activity", ctypes.c_double),
                ("activity_unit", ctypes.c_int32), ("reserved", ctypes.c_int32),
                ("shields", ctypes.POINTER(Body)), ("shield_count", ctypes.c_size_t)]


class DosePoint(ctypes.Structure):
    _fields_ = [("position_cm", ctypes.c_double * 3)]


class SceneOptions(ctypes.Structure):
    _fields_ = [("dose", DoseOptions), ("tolerance", ctypes.c_double),
                ("max_evaluations", ctypes.c_int64)]


class SceneDose(ctypes.Structure):
    _fields_ = [("rate_per_h", ctypes.c_double * 6), ("uncollided_per_h", ctypes.c_double * 6),
                ("buildup_per_h", ctypes.c_double * 6), ("error_per_h", ctypes.c_double * 6),
                ("evaluations", ctypes.c_int64), ("converged", ctypes.c_int32),
                ("notes", ctypes.c_uint32)]


def _body(kernel, entry):
    b = Body()
    b.shape = SHAPES[entry["shape"]]
    b.axis = entry.get("axis", 0)
    b.buildup_medium = -1
    corner_a = entry.get("centre", entry.get("base", entry.get("low", entry.get("a", (0, 0, 0)))))
    corner_b = entry.get("high", entry.get("b", (0, 0, 0)))
    if entry["shape"] == "slab":
        corner_a, corner_b = [0.0] * 3, [0.0] * 3
        corner_a[entry["axis"]], corner_b[entry["axis"]] = entry["low"], entry["high"]
    b.a[:] = list(corner_a)
    b.b[:] = list(corner_b)
    b.radius_cm = entry.get("radius", 0.0)
    b.inner_radius_cm = entry.get("inner", 0.0)
    b.length_cm = entry.get("length", 0.0)
    if "material" in entry:
        b.material = kernel.material(entry["material"]).id
        b.density_g_cm3 = entry.get("density", -1.0)
    return b


def scene_rate(kernel, case, tolerance=1e-3):
    """(status, rate of H*(10) per h, error estimate, evaluations)."""
    lib = kernel.lib
    shields = (Body * max(1, len(case["shields"])))(*[_body(kernel, s) for s in case["shields"]])
    scene = Scene(_body(kernel, case["source"]), case["activity"], case["unit"], 0, shields,
                  len(case["shields"]))
    options = SceneOptions()
    lib.rpcalc_scene_options_default(ctypes.byref(options))
    options.dose.beam = case["beam"]
    options.dose.buildup_medium = kernel.medium(case["medium"]) if case["medium"] else -1
    options.dose.air = 0
    options.tolerance = tolerance
    options.max_evaluations = 4000000
    lines = (PhotonLine * len(case["lines"]))(*[PhotonLine(e, i, 0.0) for e, i in case["lines"]])
    size = ctypes.c_size_t()
    assert lib.rpcalc_scene_workspace_size_lines(len(case["lines"]), ctypes.byref(options),
                                                 ctypes.byref(size)) == 0
    workspace = ctypes.create_string_buffer(size.value)
    point = DosePoint()
    point.position_cm[:] = list(case["point"])
    dose = SceneDose()
    status = lib.rpcalc_scene_dose_rate_lines(
        lines, len(case["lines"]), ctypes.byref(scene), ctypes.byref(point), 1,
        ctypes.byref(options), workspace, size, ctypes.byref(dose), 1, None, 0, None, None)
    return status, dose.rate_per_h[1], dose.error_per_h[1], dose.evaluations


def ensure_finite(x):
    assert math.isfinite(x)
    return x
