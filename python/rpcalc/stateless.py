"""The binding of the library's stateless interface (include/rpcalc_api.h):
decay of a mixture to any times, and its photon spectrum, without any store.

Every function here may run on any number of threads at once: each thread
gets its own workspace (rpcalc_workspace_size() bytes, kept for the thread's
life), and nothing is shared between calls, so no lock is
taken. rpcalc.Inventory is the friendly front of this module.
"""
import ctypes
import threading

from . import capi, raw
from ._library import LibraryNotFound
from .errors import InvalidArgument, NuclideNotFound, RpcalcError

from .capi import (
    ARGUMENT_STATUSES,
    NUCLIDE_STATUSES,
    RPCALC_ERROR_CAPACITY,
    RPCALC_MAX_BRANCHES,
    RPCALC_OK,
    SIGNATURES,
    CAmount,
    CBranch,
    CMember,
    CNuclide,
    CNuclideData,
    CPhotonLine,
    CQuantities,
)
from .quoting import quoted

c_size_t = ctypes.c_size_t
c_double = ctypes.c_double

# enum rpcalc_unit, enum rpcalc_member_kind, enum rpcalc_line_flags
UNITS = {"atoms": capi.RPCALC_UNIT_ATOMS, "g": capi.RPCALC_UNIT_GRAMS,
         "Bq": capi.RPCALC_UNIT_BECQUERELS}
MEMBER_NUCLIDE = capi.RPCALC_MEMBER_NUCLIDE
MEMBER_FISSION = capi.RPCALC_MEMBER_FISSION
LINE_FLAGS = {"gamma": capi.RPCALC_LINES_GAMMA, "xray": capi.RPCALC_LINES_XRAY,
              "all": capi.RPCALC_LINES_ALL}
QUANTITY_FIELDS = tuple(name for name, _ in CQuantities._fields_)

STATUS_OK = RPCALC_OK
STATUS_CAPACITY = RPCALC_ERROR_CAPACITY

_bind_lock = threading.Lock()
# Each thread's member array of rpcalc_decay and the list of its last call.
_thread = threading.local()


def _decay_members(capacity):
    """This thread's member array, of at least capacity entries: kept from
    call to call and grown when too small."""
    kept = getattr(_thread, "members", None)
    if kept is None or len(kept) < capacity:
        kept = (CMember * capacity)()
        _thread.members = kept
    return kept


class StatelessLibrary:
    """The stateless functions of one loaded library (those it exports)."""

    def __init__(self, handle):
        self.path = getattr(handle, "_name", None)
        self.missing = []
        for name, (result, arguments) in SIGNATURES.items():
            function = getattr(handle, name, None)
            if function is None:
                self.missing.append(name)
                continue
            function.restype = result
            function.argtypes = list(arguments)
            setattr(self, name, function)
        self.workspace_size = self.rpcalc_workspace_size() if hasattr(
            self, "rpcalc_workspace_size") else 0
        self._local = threading.local()

    def require(self, *names):
        """LibraryNotFound unless the library exports every one of names."""
        absent = [name for name in names if name in self.missing]
        if absent:
            raise LibraryNotFound(
                f"the library {self.path} has no {', '.join(absent)}: it is older than this "
                "package (rebuild it: pip install ./python)")

    def workspace(self):
        """This thread's workspace (allocated on its first call)."""
        area = getattr(self._local, "area", None)
        if area is None:
            area = (ctypes.c_char * self.workspace_size)()
            self._local.area = area
        return area

    def strerror(self, status):
        text = self.rpcalc_strerror(status)
        return text.decode("utf-8", "replace") if text else f"status {status}"

    def check(self, function, status, subject=None):
        if status == STATUS_OK:
            return
        if status in NUCLIDE_STATUSES:
            kind = NuclideNotFound
        elif status in ARGUMENT_STATUSES:
            kind = InvalidArgument
        else:
            kind = RpcalcError
        raise kind(function, status, subject, meaning=self.strerror(status))


def bound_once(lib, attribute, make):
    """make(lib.handle), made once per loaded library and kept on it as
    attribute (lib a raw.RawLibrary, default the one raw.library() loads)."""
    lib = lib if lib is not None else raw.library()
    bound = getattr(lib, attribute, None)
    if bound is None:
        with _bind_lock:
            bound = getattr(lib, attribute, None)
            if bound is None:
                bound = make(lib.handle)
                setattr(lib, attribute, bound)
    return bound


def library(lib=None):
    """The stateless functions of lib (a raw.RawLibrary, default the one
    raw.library() loads)."""
    return bound_once(lib, "_stateless", StatelessLibrary)


def amounts_array(amounts):
    """A ctypes array of CAmount from [(Nuclide, value, kind)]."""
    array = (CAmount * len(amounts))()
    for entry, (target, value, kind) in zip(array, amounts):
        z, a, state = (raw.c_int_argument("rpcalc_decay", 1, part) for part in target.key)
        entry.nuclide = CNuclide(z, a, state)
        entry.unit = UNITS[kind]
        entry.value = value
    return array


def _time_array(times):
    """The times as C doubles: over a float64 NumPy array's own data, or a
    copy of a list."""
    if isinstance(times, list):
        return (c_double * len(times))(*times)
    return (c_double * len(times)).from_buffer(times)


def decay(stateless, amounts, times, energy_floor_ev, subject=None, numpy=None,
          capacity=64):
    """(members [(kind, (z, a, state))], cells). amounts: [(Nuclide, value,
    kind)] or an array of amounts_array; times: a list of s, or a writable
    contiguous float64 NumPy array; capacity: the members expected (more
    are made room for when needed). The cells are member-major: with numpy
    (the module) a new float64 array of shape (members, times, quantities)
    that the library writes directly; without it a ctypes array of
    CQuantities, cells[m * len(times) + t]."""
    if "rpcalc_decay" not in stateless.__dict__:
        stateless.require("rpcalc_decay", "rpcalc_workspace_size", "rpcalc_strerror")
    initial = amounts if isinstance(amounts, ctypes.Array) else amounts_array(amounts)
    points = len(times)
    time_array = _time_array(times)
    workspace = stateless.workspace()
    width = len(QUANTITY_FIELDS)
    count = c_size_t(0)
    capacity = max(capacity, 1)
    while True:
        members = _decay_members(capacity)
        if numpy is not None:
            # The library writes every field of every member's cells.
            array = numpy.empty((capacity, points, width))
            cells = (CQuantities * (capacity * points)).from_buffer(array)
        else:
            cells = (CQuantities * max(capacity * points, 1))()
        status = stateless.rpcalc_decay(initial, len(initial), time_array, points,
                                        energy_floor_ev, workspace, stateless.workspace_size,
                                        members, capacity, ctypes.byref(count), cells,
                                        capacity * points)
        if status == STATUS_CAPACITY and count.value > capacity:
            capacity = count.value
            continue
        stateless.check("rpcalc_decay", status, subject)
        break
    if numpy is not None:
        cells = array[:count.value]
    # The same members as the thread's last call give the same list.
    raw_members = ctypes.string_at(members, count.value * ctypes.sizeof(CMember))
    last = getattr(_thread, "listed", None)
    if last is not None and last[0] == raw_members:
        return last[1], cells
    listed = [(member.kind, (member.nuclide.z, member.nuclide.a, member.nuclide.state))
              for member in members[:count.value]]
    _thread.listed = (raw_members, listed)
    return listed, cells


def spectrum(stateless, amounts, time_s, energy_floor_ev, kinds, subject=None):
    """([(energy_ev, per_decay, photons_per_s)] ascending, total Bq)."""
    if kinds not in LINE_FLAGS:
        raise ValueError(f"kinds is one of {', '.join(LINE_FLAGS)}, not {quoted(kinds)}")
    stateless.require("rpcalc_spectrum", "rpcalc_workspace_size", "rpcalc_strerror")
    initial = amounts_array(amounts)
    workspace = stateless.workspace()
    capacity = 1024
    count = c_size_t(0)
    total = c_double(0.0)
    while True:
        lines = (CPhotonLine * capacity)()
        status = stateless.rpcalc_spectrum(initial, len(amounts), time_s, energy_floor_ev,
                                           LINE_FLAGS[kinds], workspace,
                                           stateless.workspace_size, lines, capacity,
                                           ctypes.byref(count), ctypes.byref(total))
        if status == STATUS_CAPACITY and count.value > capacity:
            capacity = count.value
            continue
        stateless.check("rpcalc_spectrum", status, subject)
        break
    return lines, count.value, total.value


def own_rates_per_bq(stateless, keys):
    """[H*(10) rate (Sv/h) at 1 m per Bq of each nuclide's own lines, no
    shield, the library's default cut-off] for keys [(z, a, state)]; 0 for a
    nuclide without photons (a stable one, the free neutron)."""
    stateless.require("rpcalc_dose_rate", "rpcalc_dose_options_default", "rpcalc_strerror")
    options = capi.CDoseOptions()
    stateless.rpcalc_dose_options_default(ctypes.byref(options))
    options.progeny = capi.RPCALC_PROGENY_NONE
    distance = c_double(1.0)
    rates = []
    for z, a, state in keys:
        if z < 1:
            rates.append(0.0)
            continue
        rate = c_double(0.0)
        status = stateless.rpcalc_dose_rate(CNuclide(z, a, state), 1.0, ctypes.byref(distance), 1,
                                            None, 0, ctypes.byref(options), ctypes.byref(rate), 1,
                                            None)
        stateless.check("rpcalc_dose_rate", status, (z, a, state))
        rates.append(rate.value)
    return rates


def _key(function, target):
    return CNuclide(*(raw.c_int_argument(function, 1, part) for part in target.key))


def nuclide_info(stateless, target):
    """(half-life s, decay constant 1/s, atomic mass u, ingestion Sv/Bq,
    branch count) of one nuclide."""
    stateless.require("rpcalc_nuclide_info", "rpcalc_strerror")
    data = CNuclideData()
    status = stateless.rpcalc_nuclide_info(_key("rpcalc_nuclide_info", target),
                                           ctypes.byref(data))
    stateless.check("rpcalc_nuclide_info", status, target)
    return (data.half_life_s, data.decay_constant_per_s, data.atomic_mass_u,
            data.ingestion_sv_per_bq, data.branch_count)


def branches(stateless, target):
    """[(daughter key or None for fission, mode code, fraction)] of one
    nuclide, in the order of the data."""
    stateless.require("rpcalc_nuclide_branches", "rpcalc_strerror")
    key = _key("rpcalc_nuclide_branches", target)
    listed = (CBranch * RPCALC_MAX_BRANCHES)()
    count = c_size_t(0)
    status = stateless.rpcalc_nuclide_branches(key, listed, RPCALC_MAX_BRANCHES,
                                               ctypes.byref(count))
    stateless.check("rpcalc_nuclide_branches", status, target)
    return [(None if branch.daughter_kind == capi.RPCALC_DAUGHTER_FISSION
             else (branch.daughter.z, branch.daughter.a, branch.daughter.state),
             branch.mode, branch.fraction) for branch in listed[:count.value]]
