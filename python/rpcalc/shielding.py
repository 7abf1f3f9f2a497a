"""Dose rates of point sources behind layered shields, from the library's
stateless shielding and dose functions (include/rpcalc_api.h).

    import rpcalc.shielding as sh
    sh.dose_rate("Cs-137", 370e9, distances_m=[2.0, 5.0],
                 layers=[("lead", 5.4), ("concrete", 30.0)])     # Sv/h of H*(10)
    sh.thickness_for_target("Cs-137", 370e9, 2.5e-6, distance_m=2.0,
                            layers=[("lead", 0.0), ("concrete", 30.0)], solve_layer=0)

The choices the command-line tool offers are keyword arguments of every
function: quantity ("h*10", the default; "air_kerma", "effective_ap",
"effective_iso", "exposure", "tissue_kerma"), beam ("broad", the default,
with the built-in G-P buildup factors; "narrow"), buildup_rule ("largest",
the default: the largest of the layers' media's factors at the summed depth,
conservative by construction; "last": the medium of the layer nearest the
dose point; "broder": Broder's multilayer formula), buildup_medium (None: by
the rule; a G-P medium's name: that medium), progeny (True: the short-lived
progeny in equilibrium, "Cs-137+"; False: the nuclide alone),
progeny_limit_s (100 days), cutoff_ev (10 keV), air (False) and
buildup_table (None: the G-P factors; or (energies_ev, depths_mfp,
factors[depth][energy]) of your own, ascending, in broad beam); and for a
nuclide, age_s: instead of the equilibrium progeny, the real ingrowth of a
source that was pure age_s ago (activity_bq is then the parent's activity
now). Rates are per
hour in the quantity's unit: Sv/h for H*(10) and effective dose, Gy/h for air
kerma and tissue kerma (the number GETSV gives, which labels it Sv/h), R/h for
exposure. with_notes=True also names the rules that applied, among them a
note when the lines at or below the cut-off would add more than 5 %.

A layer is a Layer, or a tuple (material, thickness_cm[, density_g_cm3]);
the material is a catalog name ("lead", "Pb", "concrete", "carbon-steel",
"stainless-304", "82") or a mixture {part: mass fraction} of catalog names
or table rows (a named mixture's rows scaled by its fraction). "concrete" is
the NBS 04 ordinary concrete (2.35 g/cm^3), the composition of the G-P
concrete coefficients; "nist-concrete" is NIST's ordinary concrete (row 132).
Without a density the material's own is used.

Every function may run on any number of threads at once: the library keeps
no state for them, so no lock is taken.
"""
import ctypes
from collections.abc import Mapping
from dataclasses import dataclass

from . import capi, raw, stateless, vocabulary
from .capi import (CBuildupTable, CDoseOptions, CLayer, CMaterial, CMaterialPart, CNuclide,
                   CPhotonLine, CSourceMember)
from .nuclides import Nuclide, nuclide
from .quoting import quoted

c_int32 = ctypes.c_int32
c_uint32 = ctypes.c_uint32
c_size_t = ctypes.c_size_t
c_double = ctypes.c_double

MAX_MATERIAL_PARTS = capi.RPCALC_MAX_MATERIAL_PARTS
MAX_LAYERS = capi.RPCALC_MAX_LAYERS
MAX_SOURCE_MEMBERS = capi.RPCALC_MAX_SOURCE_MEMBERS
DEFAULT_PROGENY_LIMIT_S = 100 * 86400.0
DEFAULT_CUTOFF_EV = 10e3  # rpcalc_dose_options_default's

# enum rpcalc_quantity by the package's names ("h*10", "air_kerma"), with the
# unit of each rate: the library's words.
QUANTITIES = vocabulary.QUANTITIES
QUANTITY_UNITS = vocabulary.QUANTITY_UNITS
BEAMS = {"broad": capi.RPCALC_BEAM_BROAD, "narrow": capi.RPCALC_BEAM_NARROW}
BUILDUP_RULES = {"largest": capi.RPCALC_BUILDUP_LARGEST, "last": capi.RPCALC_BUILDUP_LAST,
                 "broder": capi.RPCALC_BUILDUP_BRODER}  # enum rpcalc_buildup_rule
# Layer.buildup_medium: the layer's own equivalent atomic number.
EQUIVALENT_Z = "equivalent_z"

# enum rpcalc_dose_note: the rules that applied to some line, in the library's words.
NOTES = vocabulary.NOTES

STATUS_OK = capi.RPCALC_OK
STATUS_CAPACITY = capi.RPCALC_ERROR_CAPACITY

_FUNCTIONS = ("rpcalc_strerror", "rpcalc_material_find", "rpcalc_material_get",
              "rpcalc_material_ids", "rpcalc_buildup_medium_count",
              "rpcalc_buildup_medium_name", "rpcalc_buildup_medium_find",
              "rpcalc_buildup_factor", "rpcalc_dose_options_default", "rpcalc_progeny",
              "rpcalc_dose_rate", "rpcalc_dose_rate_lines", "rpcalc_dose_thickness",
              "rpcalc_dose_thickness_lines")


def _functions(lib=None):
    """The stateless functions of the loaded library, the shielding and dose
    ones required."""
    functions = stateless.library(lib)
    functions.require(*_FUNCTIONS)
    return functions


# ---- materials -----------------------------------------------------------------

@dataclass(frozen=True)
class Material:
    """A material of the library's catalog: every element (id Z) and compound
    (120..154) of the attenuation table and the named mixtures (201..: the
    steels; 204, "concrete", the NBS 04 ordinary concrete)."""

    id: int
    key: str
    name: str
    symbol: str
    default_density_g_cm3: float  # 0 where the tables give none
    buildup_medium: str           # the G-P medium its buildup is taken from
    parts: tuple                  # ((table row, mass fraction), ...)


def _material_of(functions, found):
    medium = functions.rpcalc_buildup_medium_name(found.buildup_medium)
    return Material(found.id, found.key.decode(), found.name.decode(), found.symbol.decode(),
                    found.default_density_g_cm3, medium.decode() if medium else "",
                    tuple((found.parts[i].row, found.parts[i].mass_fraction)
                          for i in range(found.part_count)))


def material(name):
    """The catalog material of a name ("lead", "Pb", "concrete",
    "stainless-316"), or of an id (an int)."""
    functions = _functions()
    found = CMaterial()
    if isinstance(name, int) and not isinstance(name, bool):
        if not -2**31 <= name < 2**31:
            raise ValueError(f"a material id is a 32-bit int, not {name}")
        status = functions.rpcalc_material_get(name, ctypes.byref(found))
        functions.check("rpcalc_material_get", status, name)
    elif isinstance(name, str):
        status = functions.rpcalc_material_find(name.encode("utf-8"), ctypes.byref(found))
        functions.check("rpcalc_material_find", status, name)
    else:
        raise TypeError(f"a material is a name or an id, not {quoted(name)}")
    return _material_of(functions, found)


def materials():
    """Every material of the catalog, by id."""
    functions = _functions()
    count = c_size_t(0)
    status = functions.rpcalc_material_ids(None, 0, ctypes.byref(count))
    if status != STATUS_CAPACITY:
        functions.check("rpcalc_material_ids", status)
    ids = (c_int32 * count.value)()
    functions.check("rpcalc_material_ids",
                    functions.rpcalc_material_ids(ids, count.value, ctypes.byref(count)))
    return [material(int(i)) for i in ids[:count.value]]


def buildup_media():
    """The names of the G-P buildup media, by index."""
    functions = _functions()
    return [functions.rpcalc_buildup_medium_name(i).decode()
            for i in range(functions.rpcalc_buildup_medium_count())]


def _medium_index(functions, name):
    if name is None:
        return -1
    index = c_int32(-1)
    status = functions.rpcalc_buildup_medium_find(str(name).encode("utf-8"),
                                                  ctypes.byref(index))
    functions.check("rpcalc_buildup_medium_find", status, name)
    return index.value


def buildup_factor(medium, energy_ev, depth_mfp):
    """(B, notes) of a G-P medium ("water", "iron", "lead", ...) at a photon
    energy (eV) and a depth in mean free paths; notes is a list of the rules
    that applied (past 40 mfp, below the medium's lowest energy, ...)."""
    functions = _functions()
    factor, notes = c_double(), c_uint32()
    status = functions.rpcalc_buildup_factor(_medium_index(functions, medium), float(energy_ev),
                                             float(depth_mfp), ctypes.byref(factor),
                                             ctypes.byref(notes))
    functions.check("rpcalc_buildup_factor", status, medium)
    return factor.value, _note_words(notes.value)


def _note_words(bits):
    return [words for bit, words in NOTES.items() if bits & bit]


# ---- layers ----------------------------------------------------------------------

@dataclass(frozen=True)
class Layer:
    """A slab between the source and the dose point; the first layer of a
    list is the one nearest the source."""

    material: object            # a catalog name or id, or {part: mass fraction}
    thickness_cm: float
    density_g_cm3: float = None  # None: the material's default density
    buildup_medium: str = None   # None: the material's own (a mixture's: its equivalent
                                 # Z); a G-P medium; EQUIVALENT_Z for any material


def _layer(value):
    if isinstance(value, Layer):
        return value
    if isinstance(value, tuple) and len(value) in (2, 3):
        return Layer(*value)
    raise TypeError(f"a layer is a Layer or (material, thickness_cm[, density]), not {quoted(value)}")


def _part_rows(part):
    """[(table row, mass fraction)] of a mixture's part: a row, or the rows
    of a named mixture of the catalog ("concrete", "carbon-steel")."""
    return list(material(part).parts)


def _fill_material(target, value):
    """Sets target's material (a CLayer or a CBody): a catalog entry's id,
    or 0 with the parts of a mixture {part: mass fraction}."""
    if not isinstance(value, dict):
        target.material = material(value).id
        return
    parts = [(row, share * float(fraction)) for part, fraction in value.items()
             for row, share in _part_rows(part)]
    if not 1 <= len(parts) <= MAX_MATERIAL_PARTS:
        raise ValueError(f"a mixture has 1..{MAX_MATERIAL_PARTS} rows, not {len(parts)}")
    target.material = 0
    target.part_count = len(parts)
    for k, (row, fraction) in enumerate(parts):
        target.parts[k] = CMaterialPart(row, 0, fraction)


def _c_layers(functions, layers):
    layers = [_layer(layer) for layer in layers]
    if len(layers) > MAX_LAYERS:
        raise ValueError(f"a shield has at most {MAX_LAYERS} layers, not {len(layers)}")
    array = (CLayer * max(len(layers), 1))()
    for entry, layer in zip(array, layers):
        _fill_material(entry, layer.material)
        entry.buildup_medium = (capi.RPCALC_BUILDUP_EQUIVALENT_Z
                                if layer.buildup_medium == EQUIVALENT_Z
                                else _medium_index(functions, layer.buildup_medium))
        entry.density_g_cm3 = 0.0 if layer.density_g_cm3 is None else float(layer.density_g_cm3)
        entry.thickness_cm = float(layer.thickness_cm)
    return array, len(layers)


def _buildup_table(table):
    """A CBuildupTable (its arrays kept on it) from (energies_ev, depths_mfp,
    factors), factors[d][e] the factor at depths_mfp[d] and energies_ev[e]."""
    try:
        energies, depths, factors = table
    except (TypeError, ValueError):
        raise TypeError("buildup_table is (energies_ev, depths_mfp, factors[depth][energy])") \
            from None
    energies = [float(e) for e in energies]
    depths = [float(d) for d in depths]
    rows = [[float(f) for f in row] for row in factors]
    if len(rows) != len(depths) or any(len(row) != len(energies) for row in rows):
        raise ValueError(f"buildup_table needs {len(depths)} rows of {len(energies)} factors")
    flat = [f for row in rows for f in row]
    c_table = CBuildupTable()
    c_table.arrays = ((c_double * max(len(energies), 1))(*energies),
                      (c_double * max(len(depths), 1))(*depths),
                      (c_double * max(len(flat), 1))(*flat))
    c_table.energies_ev, c_table.depths_mfp, c_table.factors = (
        ctypes.cast(array, ctypes.POINTER(c_double)) for array in c_table.arrays)
    c_table.energy_count, c_table.depth_count = len(energies), len(depths)
    return c_table


def _options(functions, quantity="h*10", beam="broad", buildup_medium=None, progeny=True,
             progeny_limit_s=DEFAULT_PROGENY_LIMIT_S, cutoff_ev=DEFAULT_CUTOFF_EV, air=False,
             buildup_rule="largest", buildup_table=None):
    options = CDoseOptions()
    functions.rpcalc_dose_options_default(ctypes.byref(options))
    chosen = vocabulary.find_quantity(quantity) if isinstance(quantity, str) else None
    if chosen is None:
        raise ValueError(f"quantity is one of {', '.join(QUANTITIES)}, not {quoted(quantity)}")
    if beam not in BEAMS:
        raise ValueError(f"beam is 'broad' or 'narrow', not {quoted(beam)}")
    options.quantity = chosen
    options.beam = BEAMS[beam]
    if buildup_rule not in BUILDUP_RULES:
        raise ValueError(f"buildup_rule is one of {', '.join(BUILDUP_RULES)}, not {buildup_rule!r}")
    options.buildup_rule = BUILDUP_RULES[buildup_rule]
    options.buildup_medium = _medium_index(functions, buildup_medium)
    options.progeny = 0 if progeny else 1
    options.progeny_limit_s = float(progeny_limit_s)
    options.cutoff_ev = float(cutoff_ev)
    options.air = 1 if air else 0
    if buildup_table is not None:
        options.table = _buildup_table(buildup_table)  # kept alive with the options
        options.buildup_table = ctypes.pointer(options.table)
    return options


def _key(value):
    target = nuclide(value)
    z, a, state = (raw.c_int_argument("rpcalc_dose_rate", 1, part) for part in target.key)
    return target, CNuclide(z, a, state)


def _lines(source):
    """A ctypes array of CPhotonLine from [(energy_ev, per_decay)] or a
    Spectrum (its energies and per_decay)."""
    if hasattr(source, "energies") and hasattr(source, "per_decay"):
        pairs = list(zip(source.energies, source.per_decay))
    else:
        pairs = [(line[0], line[1]) for line in source]
    array = (CPhotonLine * max(len(pairs), 1))()
    for entry, (energy, per_decay) in zip(array, pairs):
        entry.energy_ev = float(energy)
        entry.per_decay = float(per_decay)
    return array, len(pairs)


def _aged_lines(target, age_s):
    """The lines of a source of the parent that was pure age_s ago, per Bq
    of the parent now: every member's lines, weighted by its activity."""
    from .api import half_life
    from .inventory import Inventory
    if not age_s >= 0 or age_s == float("inf"):
        raise ValueError(f"age_s is a finite time >= 0, not {quoted(age_s)}")
    spectrum = Inventory({target: 1.0}, unit="Bq").spectrum(float(age_s))
    t_half = half_life(target)
    if t_half == 0:
        raise ValueError(f"{target} does not decay, so it has no age")
    parent_now = 2.0 ** (-float(age_s) / t_half)
    if parent_now == 0:
        raise ValueError(f"{target} has no activity left after {age_s} s")
    return [(energy, per_s / parent_now)
            for energy, per_s in zip(spectrum.energies, spectrum.photons_per_s)]


def _source(source, choices):
    """(lines or None, target or None): an aged nuclide becomes its lines."""
    age_s = choices.pop("age_s", None)
    if _is_line_source(source):
        if age_s is not None:
            raise ValueError("age_s applies to a nuclide, not to a line list")
        return source, None
    target = nuclide(source)
    if age_s is None:
        return None, target
    if "progeny" in choices or "progeny_limit_s" in choices:
        raise ValueError("age_s follows the real ingrowth of every member; progeny and "
                         "progeny_limit_s have no meaning with it")
    return _aged_lines(target, age_s), target


def _is_line_source(source):
    return not isinstance(source, (str, Nuclide, tuple)) or (
        isinstance(source, tuple) and source and isinstance(source[0], (tuple, list)))


# ---- progeny and dose rates ------------------------------------------------------

def progeny(parent, limit_s=DEFAULT_PROGENY_LIMIT_S):
    """[(Nuclide, activity per Bq of the parent)]: the parent (1.0) and the
    progeny counted with it, reached only through nuclides whose half-lives
    are below both the parent's and limit_s, at their equilibrium ratios."""
    functions = _functions()
    target, key = _key(parent)
    members = (CSourceMember * MAX_SOURCE_MEMBERS)()
    count = c_size_t(0)
    status = functions.rpcalc_progeny(key, float(limit_s), members, MAX_SOURCE_MEMBERS,
                                      ctypes.byref(count))
    functions.check("rpcalc_progeny", status, target)
    return [(Nuclide(m.nuclide.z, m.nuclide.a, m.nuclide.state), m.activity_ratio)
            for m in members[:count.value]]


def _activity(value, what="the activity"):
    """Bq from a number (Bq) or a text the library reads ("10 GBq", "2 Ci",
    "600 dpm")."""
    from . import units
    if isinstance(value, str):
        number, kind = units.amount(value, what=what)
        if kind != "Bq":
            raise ValueError(f"{what} is an activity like '10 GBq', not {quoted(value)}")
        return number
    if value is None:
        raise TypeError(f"{what} is needed: a number in Bq or a text like '10 GBq'")
    return float(value)


def _mixture_activities(mixture):
    """[(Nuclide, Bq)] of a mapping {nuclide: amount}: activities as given,
    masses and atoms turned into activities by the library (the mixture at
    time 0)."""
    from .inventory import Inventory
    inventory = Inventory(mixture)
    activity = inventory.decay([0.0])
    return [(key, float(activity.of(key, "activity")[0])) for key, _, _ in inventory.amounts]


def dose_rate(source, activity_bq=None, distances_m=1.0, layers=(), *, with_notes=False,
              **choices):
    """The dose rate of a point source at each distance (m), behind the
    layers: a float for one distance, a list for a sequence. source is a
    nuclide ("Co-60") with its progeny as the choices say, or photon lines
    [(energy_ev, per_decay)] (or a Spectrum) of a source of activity_bq (a
    number in Bq or a text: "10 GBq", "5 mCi"), or a mixture {nuclide:
    amount} ({"Co-60": "10 GBq", "Cs-137": "1 mg"}, no activity_bq): the sum
    of its nuclides' rates, each with its progeny as the choices say.
    with_notes=True returns (rates, notes), notes naming the rules applied."""
    if isinstance(source, Mapping):
        if activity_bq is not None:
            raise TypeError("a mixture carries its amounts: dose_rate({'Co-60': '10 GBq'}), "
                            "no activity_bq")
        total, notes = None, []
        for key, becquerels in _mixture_activities(source):
            rates, named = dose_rate(key, becquerels, distances_m, layers, with_notes=True,
                                     **dict(choices))
            notes += [words for words in named if words not in notes]
            if total is None:
                total = rates
            elif isinstance(rates, list):
                total = [a + b for a, b in zip(total, rates)]
            else:
                total += rates
        return (total, notes) if with_notes else total
    activity_bq = _activity(activity_bq)
    functions = _functions()
    single = not isinstance(distances_m, (list, tuple)) and not hasattr(distances_m, "__len__")
    distances = [float(distances_m)] if single else [float(d) for d in distances_m]
    if not distances:
        raise ValueError("at least one distance")
    c_distances = (c_double * len(distances))(*distances)
    rates = (c_double * len(distances))()
    c_layers, layer_count = _c_layers(functions, layers)
    line_source, target = _source(source, choices)
    options = _options(functions, **choices)
    notes = c_uint32(0)
    if line_source is not None:
        lines, line_count = _lines(line_source)
        status = functions.rpcalc_dose_rate_lines(lines, line_count, float(activity_bq),
                                                  c_distances, len(distances), c_layers,
                                                  layer_count, ctypes.byref(options), rates,
                                                  len(distances), ctypes.byref(notes))
        functions.check("rpcalc_dose_rate_lines", status, target)
    else:
        target, key = _key(target)
        status = functions.rpcalc_dose_rate(key, float(activity_bq), c_distances,
                                            len(distances), c_layers, layer_count,
                                            ctypes.byref(options), rates, len(distances),
                                            ctypes.byref(notes))
        functions.check("rpcalc_dose_rate", status, target)
    values = rates[0] if single else list(rates)
    return (values, _note_words(notes.value)) if with_notes else values


def thickness_for_target(source, activity_bq, target_per_h, layers, solve_layer=0,
                         distance_m=1.0, **choices):
    """(thickness_cm, rate_per_h): the thickness of layers[solve_layer] (its
    own thickness ignored) for which the dose rate at distance_m is
    target_per_h (in the quantity's unit per hour), with buildup unless the
    beam is narrow; 0 when the rate without that layer is already at or
    below the target. InvalidArgument when no thickness reaches it.
    activity_bq is a number in Bq or a text ("10 GBq"); a mixture is a
    source of dose_rate() only."""
    if isinstance(source, Mapping):
        raise TypeError("thickness_for_target takes one nuclide or a line list; for a "
                        "mixture pass its lines: Inventory(mixture).spectrum() with "
                        "activity_bq=1")
    activity_bq = _activity(activity_bq)
    functions = _functions()
    c_layers, layer_count = _c_layers(functions, layers)
    if not 0 <= solve_layer < layer_count:
        raise ValueError(f"solve_layer is 0..{layer_count - 1}, not {solve_layer}")
    line_source, target = _source(source, choices)
    options = _options(functions, **choices)
    thickness, rate, notes = c_double(), c_double(), c_uint32()
    if line_source is not None:
        lines, line_count = _lines(line_source)
        status = functions.rpcalc_dose_thickness_lines(
            lines, line_count, float(activity_bq), float(distance_m), c_layers, layer_count,
            solve_layer, float(target_per_h), ctypes.byref(options), ctypes.byref(thickness),
            ctypes.byref(rate), ctypes.byref(notes))
        functions.check("rpcalc_dose_thickness_lines", status, target)
    else:
        target, key = _key(target)
        status = functions.rpcalc_dose_thickness(
            key, float(activity_bq), float(distance_m), c_layers, layer_count, solve_layer,
            float(target_per_h), ctypes.byref(options), ctypes.byref(thickness),
            ctypes.byref(rate), ctypes.byref(notes))
        functions.check("rpcalc_dose_thickness", status, target)
    return thickness.value, rate.value


# Volume sources: a module of their own, reached from here too.
from .scene import (Box, Cylinder, Disk, Line, LineShare, Point, PointDose,  # noqa: E402,F401
                    Rectangle, Scene, Slab, Sphere)
