"""Dose from intakes: the ICRP coefficients built into the library (workers:
ICRP 68, e(50); members of the public: ICRP 72, e(70), six ages), the
committed dose of an intake, and for workers the ALI and DAC.

    import rpcalc
    rpcalc.intake("Cs-137", "1 kBq", route="inhalation", type="F")   # rpcalc.internal_dose.intake
    rpcalc.intake("I-131", 1e3, route="ingestion", group="1y")
    rpcalc.intake_coefficients("Cs-137", route="inhalation", group="worker")
    rpcalc.Inventory({"Cs-137": "1 MBq"}).intake_dose("30 d", route="inhalation", type="F")

route is "inhalation" or "ingestion"; group "worker" (the default), "adult",
"15y", "10y", "5y", "1y" or "3mo"; type the absorption type "F", "M", "S"
or a gas class ("HTO", "OBT", "HT", "CH3T", "CO2", "CO", "CH4",
"ORG_VAPOUR", "SO2", "CS2", "CARBONYL", "TETROXIDE", "VAPOUR", "I2",
"CH3I"), required for inhalation and always the caller's choice (the
tables mark no default); amad_um 1 or 5 for workers (default 5, the ICRP 68
default), 1 for the public; form the chemical form where a nuclide has
several rows (its text or one word of it: "organic", "HTO"). A coefficient
includes the progeny formed in the body. A request the tables cannot answer
raises IntakeNotAvailable, whose message says why and what is tabulated;
noble gases and radon are refused with the reason.

Every function may run on any number of threads at once.
"""
from __future__ import annotations

import ctypes
import math
from dataclasses import dataclass

from . import capi, stateless, units
from .capi import (CIntakeCoefficient, CIntakeMember, CIntakeOption, CIntakeRequest,
                   CNuclide)
from .errors import InvalidArgument, NuclideNotFound, RpcalcError
from .nuclides import Nuclide, nuclide
from .quoting import quoted

c_int32 = ctypes.c_int32
c_size_t = ctypes.c_size_t
c_double = ctypes.c_double

ROUTES = {"inhalation": capi.RPCALC_INTAKE_INHALATION,
          "ingestion": capi.RPCALC_INTAKE_INGESTION}
GROUPS = ("worker", "3mo", "1y", "5y", "10y", "15y", "adult")
TABLES = {capi.RPCALC_TABLE_WORKER_INHALATION: "worker inhalation (ICRP 68)",
          capi.RPCALC_TABLE_WORKER_INGESTION: "worker ingestion (ICRP 68)",
          capi.RPCALC_TABLE_PUBLIC_INHALATION: "public inhalation (ICRP 72)",
          capi.RPCALC_TABLE_PUBLIC_GAS: "public gases and vapours (ICRP 72)",
          capi.RPCALC_TABLE_PUBLIC_INGESTION: "public ingestion (ICRP 72)"}
WORKER_LIMIT_SV = capi.RPCALC_WORKER_LIMIT_SV
WORKING_YEAR_AIR_M3 = capi.RPCALC_WORKING_YEAR_AIR_M3

# The refusals whose message lists the choices tabulated.
_CHOICE_STATUSES = frozenset((
    capi.RPCALC_ERROR_INTAKE_TYPE_REQUIRED, capi.RPCALC_ERROR_INTAKE_TYPE_NOT_TABULATED,
    capi.RPCALC_ERROR_INTAKE_FORM_REQUIRED, capi.RPCALC_ERROR_INTAKE_FORM_UNKNOWN,
    capi.RPCALC_ERROR_INTAKE_ROUTE_NOT_TABULATED))

_FUNCTIONS = ("rpcalc_strerror", "rpcalc_intake_type_name", "rpcalc_intake_type_find",
              "rpcalc_intake_group_find", "rpcalc_intake_coefficient_find",
              "rpcalc_intake_options", "rpcalc_intake_ali", "rpcalc_intake_inventory",
              "rpcalc_workspace_size")


class IntakeNotAvailable(RpcalcError, LookupError):
    """The tables give no coefficient for the request: a noble gas or radon,
    a type, AMAD or form not tabulated, a row whose value is lost in the
    source data (an open item), or ALI/DAC asked outside their definition.
    The message says which and lists what is tabulated."""

    def __init__(self, function, code, subject=None, meaning=None, detail=""):
        super().__init__(function, code, subject, meaning=meaning)
        self.detail = detail

    def __str__(self):
        text = super().__str__()
        return f"{text}; {self.detail}" if self.detail else text


def _functions(lib=None):
    functions = stateless.library(lib)
    functions.require(*_FUNCTIONS)
    return functions


def _c_key(key):
    return CNuclide(*key.key)


def _text(value):
    return value.decode("utf-8", "replace") if value else ""


def _type_name(functions, code):
    return _text(functions.rpcalc_intake_type_name(code)) or None


def _route_code(route):
    if route not in ROUTES:
        raise ValueError(f"route is 'inhalation' or 'ingestion', not {quoted(route)}")
    return ROUTES[route]


def _group_code(functions, group):
    code = c_int32(0)
    if not isinstance(group, str) or functions.rpcalc_intake_group_find(
            group.encode(), ctypes.byref(code)) != capi.RPCALC_OK:
        raise ValueError(f"group is one of {', '.join(GROUPS)}, not {quoted(group)}")
    return code.value


def _type_code(functions, type):
    if type is None:
        return capi.RPCALC_INTAKE_TYPE_NONE
    code = c_int32(0)
    if not isinstance(type, str) or functions.rpcalc_intake_type_find(
            type.encode(), ctypes.byref(code)) != capi.RPCALC_OK:
        raise ValueError(f"unknown absorption type or gas class {quoted(type)}: F, M, S, or HTO, OBT, "
                         "HT, CH3T, CO2, CO, CH4, ORG_VAPOUR, SO2, CS2, CARBONYL, TETROXIDE, "
                         "VAPOUR, I2, CH3I")
    return code.value


def _request(functions, route, group, type, amad_um, form):
    """(CIntakeRequest, the form's bytes kept alive with it)."""
    amad = 0.0 if amad_um is None else float(amad_um)
    encoded = None if form is None else str(form).encode()
    return CIntakeRequest(_route_code(route), _group_code(functions, group),
                          _type_code(functions, type), 0, amad, encoded), encoded


@dataclass(frozen=True)
class IntakeOption:
    """One row of the ICRP tables of a nuclide: its table, type or gas class,
    chemical form, f1 values and coefficients (Sv/Bq; None where the value
    is lost in the source). coefficients: worker inhalation {"1um", "5um"}
    (gases: the one value under both), worker ingestion {"e50"}, the public
    {"3mo", "1y", "5y", "10y", "15y", "adult"}."""

    nuclide: Nuclide
    table: str
    type: str | None
    chemical_form: str
    f1: float | None
    f1_infant: float | None
    coefficients: dict
    icrp_name: str
    flagged: bool
    qa: str

    def words(self):
        """'type F', 'gas HTO', with the form in brackets; the form alone
        for ingestion."""
        kind = self.type
        text = "" if kind is None else (f"gas {kind}" if kind not in ("F", "M", "S")
                                         else f"type {kind}")
        if self.chemical_form:
            text = f"{text} ({self.chemical_form})" if text else repr(self.chemical_form)
        return text


def _option(functions, key, o):
    if o.table == capi.RPCALC_TABLE_WORKER_INHALATION:
        labels = ("1um", "5um")
    elif o.table == capi.RPCALC_TABLE_WORKER_INGESTION:
        labels = ("e50",)
    else:
        labels = GROUPS[1:]
    values = {label: (None if (o.open_cells >> c) & 1 else o.sv_per_bq[c])
              for c, label in enumerate(labels)}
    return IntakeOption(key, TABLES[o.table], _type_name(functions, o.type),
                        _text(o.chemical_form), o.f1 if o.f1 >= 0 else None,
                        o.f1_infant if o.f1_infant >= 0 else None, values,
                        _text(o.icrp_name), bool(o.flagged), _text(o.qa))


def _options(functions, key, route_code, group_code):
    count = c_size_t(0)
    capacity = capi.RPCALC_MAX_INTAKE_ROWS
    array = (CIntakeOption * capacity)()
    status = functions.rpcalc_intake_options(_c_key(key), route_code, group_code, array,
                                             capacity, ctypes.byref(count))
    return status, [_option(functions, key, array[i]) for i in range(count.value)]


def intake_coefficients(name, route=None, group=None, *, lib=None):
    """Every row of the ICRP tables for the nuclide (route and group None:
    every one), as IntakeOption values; [] for a nuclide the tables do not
    hold. Noble gases and radon raise IntakeNotAvailable with the reason."""
    functions = _functions(lib)
    key = nuclide(name)
    route_code = -1 if route is None else _route_code(route)
    group_code = -1 if group is None else _group_code(functions, group)
    status, options = _options(functions, key, route_code, group_code)
    _check(functions, "rpcalc_intake_options", status, key)
    return options


def _group_words(group_code):
    return "workers" if group_code == capi.RPCALC_GROUP_WORKER else (
        "adult members of the public" if group_code == capi.RPCALC_GROUP_ADULT
        else f"members of the public aged {GROUPS[group_code]}")


def tabulated_choices(functions, key, route_code, group_code):
    """'Cs-137 for workers (inhalation) is tabulated for type F only'."""
    route = "inhalation" if route_code == capi.RPCALC_INTAKE_INHALATION else "ingestion"
    who = f"{key} for {_group_words(group_code)} ({route})"
    status, options = _options(functions, key, route_code, group_code)
    if status != capi.RPCALC_OK or not options:
        return f"{who} is not tabulated"
    words = [o.words() for o in options]
    if route_code == capi.RPCALC_INTAKE_INGESTION:
        if words == [""]:
            return f"{who} has one coefficient (no chemical form to choose)"
        return f"{who} is tabulated for the chemical forms " + ", ".join(words)
    listed = words[0] if len(words) == 1 else ", ".join(words[:-1]) + " and " + words[-1]
    return f"{who} is tabulated for {listed}" + (" only" if len(words) == 1 else "")


def _check(functions, function, status, key, request=None):
    if status == capi.RPCALC_OK:
        return
    meaning = functions.strerror(status)
    if status in (capi.RPCALC_ERROR_NAME_SYNTAX, capi.RPCALC_ERROR_UNKNOWN_ELEMENT,
                  capi.RPCALC_ERROR_UNKNOWN_NUCLIDE):
        raise NuclideNotFound(function, status, key, meaning=meaning)
    if status in (capi.RPCALC_ERROR_INTAKE_REQUEST, capi.RPCALC_ERROR_NULL_ARGUMENT,
                  capi.RPCALC_ERROR_BAD_TIME, capi.RPCALC_ERROR_BAD_AMOUNT,
                  capi.RPCALC_ERROR_BAD_UNIT, capi.RPCALC_ERROR_NOT_RADIOACTIVE):
        raise InvalidArgument(function, status, key, meaning=meaning)
    if capi.RPCALC_ERROR_INTAKE_INHALATION_ONLY <= status <= capi.RPCALC_ERROR_INTAKE_NOBLE_GAS:
        detail = ""
        if request is not None and status in _CHOICE_STATUSES:
            detail = tabulated_choices(functions, key, request.route, request.group)
        raise IntakeNotAvailable(function, status, key, meaning=meaning, detail=detail)
    raise RpcalcError(function, status, key, meaning=meaning)


@dataclass(frozen=True)
class Coefficient:
    """The ICRP row a request used and its coefficient (Sv/Bq)."""

    sv_per_bq: float
    amad_um: float | None   # None for ingestion and gases
    table: str
    type: str | None
    chemical_form: str
    f1: float | None
    f1_infant: float | None
    commitment_years: int   # 50 (e(50), workers) or 70 (to age 70, the public)
    icrp_name: str          # the ICRP 38 name of the row ("Rh-102m" for Rh-102 of 207 d)
    flagged: bool           # the data's quality checks mark a caveat
    qa: str


def _coefficient(functions, c):
    return Coefficient(c.sv_per_bq, c.amad_um if c.amad_um > 0 else None, TABLES[c.table],
                       _type_name(functions, c.type), _text(c.chemical_form),
                       c.f1 if c.f1 >= 0 else None, c.f1_infant if c.f1_infant >= 0 else None,
                       c.commitment_years, _text(c.icrp_name), bool(c.flagged), _text(c.qa))


@dataclass(frozen=True)
class IntakeDose:
    """The committed effective dose of an intake, and for workers the ALI
    (limit / e(50)) and, for inhalation, the DAC (ALI / 2,400 m3)."""

    nuclide: Nuclide
    route: str
    group: str
    intake_bq: float
    coefficient: Coefficient
    committed_sv: float
    limit_sv: float | None
    ali_bq: float | None
    dac_bq_per_m3: float | None

    @property
    def fraction_of_ali(self):
        return None if self.ali_bq is None else self.intake_bq / self.ali_bq

    @property
    def icrp_row_differs(self):
        """True when the ICRP row has another name than the nuclide (an isomer
        named the other way round)."""
        return self.coefficient.icrp_name != self.nuclide.name


def _becquerels(value, what):
    if value is None:
        return 0.0
    number, kind = units.amount(value, None if isinstance(value, str) else "Bq", what=what)
    if kind != "Bq":
        raise ValueError(f"{what} is an activity (Bq, kBq, MBq, GBq, Ci, ...), not {quoted(value)}")
    if number < 0:
        raise ValueError(f"{what} is negative: {quoted(value)}")
    return number


def _limit(group_code, limit_sv):
    if limit_sv is None:
        return WORKER_LIMIT_SV
    if group_code != capi.RPCALC_GROUP_WORKER:
        raise IntakeNotAvailable("rpcalc_intake_ali", capi.RPCALC_ERROR_INTAKE_WORKERS_ONLY,
                                 None, meaning="ALI and DAC are defined for workers only")
    limit = float(limit_sv)
    if not (math.isfinite(limit) and limit > 0):
        raise ValueError(f"limit_sv must be a dose above 0 (Sv), not {quoted(limit_sv)}")
    return limit


def coefficient(name, *, route, type=None, group="worker", amad_um=None, form=None, lib=None):
    """The Coefficient of the request (see the module's text)."""
    functions = _functions(lib)
    key = nuclide(name)
    request, _form = _request(functions, route, group, type, amad_um, form)
    found = CIntakeCoefficient()
    status = functions.rpcalc_intake_coefficient_find(_c_key(key), ctypes.byref(request),
                                                      ctypes.byref(found))
    _check(functions, "rpcalc_intake_coefficient_find", status, key, request)
    return _coefficient(functions, found)


def intake(name, activity=None, *, route, type=None, group="worker", amad_um=None, form=None,
           limit_sv=None, lib=None):
    """The IntakeDose of taking in activity (Bq, or a text like '1 kBq';
    None: 0, for the coefficient, ALI and DAC alone) of the nuclide.
    limit_sv: the annual dose of the ALI (workers; default 0.02 Sv, the ICRP
    60 limit averaged over five years)."""
    functions = _functions(lib)
    key = nuclide(name)
    bq = _becquerels(activity, f"the activity of {key}")
    request, _form = _request(functions, route, group, type, amad_um, form)
    found = CIntakeCoefficient()
    status = functions.rpcalc_intake_coefficient_find(_c_key(key), ctypes.byref(request),
                                                      ctypes.byref(found))
    _check(functions, "rpcalc_intake_coefficient_find", status, key, request)
    limit = _limit(request.group, limit_sv)
    ali = dac = None
    if request.group == capi.RPCALC_GROUP_WORKER:
        ali_value, dac_value = c_double(0), c_double(0)
        inhaled = request.route == capi.RPCALC_INTAKE_INHALATION
        status = functions.rpcalc_intake_ali(_c_key(key), ctypes.byref(request), limit,
                                             ctypes.byref(ali_value),
                                             ctypes.byref(dac_value) if inhaled else None)
        _check(functions, "rpcalc_intake_ali", status, key, request)
        ali = ali_value.value
        dac = dac_value.value if inhaled else None
    return IntakeDose(key, route, group, bq, _coefficient(functions, found),
                      bq * found.sv_per_bq,
                      limit if request.group == capi.RPCALC_GROUP_WORKER else None, ali, dac)


@dataclass(frozen=True)
class IntakeMember:
    """A member of an inventory's intake. outcome: 'counted' (its activity
    times its coefficient is in the total), 'in parent' (short-lived progeny
    without a coefficient of its own: included in the parent's) or 'no
    coefficient' (reason says why)."""

    nuclide: Nuclide
    parent: Nuclide
    becquerels: float
    committed_sv: float
    outcome: str
    coefficient: Coefficient | None
    reason: str


@dataclass(frozen=True)
class InventoryIntake:
    """The committed dose of an intake of an inventory at a time."""

    time_s: float
    route: str
    group: str
    members: list
    committed_sv: float
    sum_of_fractions: float | None   # workers: total / limit

    def counted(self):
        return [m for m in self.members if m.outcome == "counted"]


_OUTCOMES = {capi.RPCALC_INTAKE_COUNTED: "counted", capi.RPCALC_INTAKE_IN_PARENT: "in parent",
             capi.RPCALC_INTAKE_NO_COEFFICIENT: "no coefficient"}


def inventory_intake(amounts, time_s, *, route, type=None, types=None, group="worker",
                     amad_um=None, limit_sv=None, lib=None):
    """The InventoryIntake of amounts [(Nuclide, value, kind)] decayed to
    time_s and taken in. type (and form) applies to every initial nuclide
    without an entry in types {nuclide: type or (type, form)}; the members of
    a tree take its parent's unless their own nuclide has one."""
    functions = _functions(lib)
    chosen = {}
    for name, choice in (types or {}).items():
        kind, form = (choice, None) if not isinstance(choice, tuple) else choice
        chosen[nuclide(name)] = (kind, form)
    for key in chosen:
        if key not in {k for k, _, _ in amounts}:
            raise ValueError(f"types names {key}, which is not in the inventory")
    base, _base_form = _request(functions, route, group, type, amad_um, None)
    limit = _limit(base.group, limit_sv)
    requests = (CIntakeRequest * len(amounts))()
    kept = []
    for entry, (key, _value, _kind) in zip(requests, amounts):
        kind, form = chosen.get(key, (type, None))
        request, encoded = _request(functions, route, group, kind, amad_um, form)
        kept.append(encoded)
        ctypes.memmove(ctypes.byref(entry), ctypes.byref(request), ctypes.sizeof(request))
    initial = stateless.amounts_array(amounts)
    workspace = functions.workspace()
    count = c_size_t(0)
    total, fractions = c_double(0), c_double(0)
    capacity = 64
    while True:
        members = (CIntakeMember * capacity)()
        status = functions.rpcalc_intake_inventory(
            initial, requests, len(amounts), float(time_s), ctypes.byref(base), limit,
            workspace, functions.workspace_size, members, capacity, ctypes.byref(count),
            ctypes.byref(total), ctypes.byref(fractions))
        if status == capi.RPCALC_ERROR_CAPACITY and count.value > capacity:
            capacity = count.value
            continue
        _check(functions, "rpcalc_intake_inventory", status, None)
        break
    listed = []
    for m in members[:count.value]:
        key = Nuclide(m.nuclide.z, m.nuclide.a, m.nuclide.state)
        parent = amounts[m.parent][0]
        coefficient = (_coefficient(functions, m.coefficient)
                       if m.outcome == capi.RPCALC_INTAKE_COUNTED else None)
        if m.outcome == capi.RPCALC_INTAKE_IN_PARENT:
            reason = f"included in the coefficient of {parent}"
        elif m.outcome == capi.RPCALC_INTAKE_NO_COEFFICIENT:
            reason = functions.strerror(m.status)
            if m.status in _CHOICE_STATUSES:
                reason += "; " + tabulated_choices(functions, key, base.route, base.group)
        else:
            reason = ""
        listed.append(IntakeMember(key, parent, m.becquerels, m.committed_sv,
                                   _OUTCOMES[m.outcome], coefficient, reason))
    return InventoryIntake(float(time_s), route, group, listed, total.value,
                           fractions.value if base.group == capi.RPCALC_GROUP_WORKER else None)
