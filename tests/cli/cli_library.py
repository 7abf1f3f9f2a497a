"""The exports of librpcalc.so through ctypes, for checking the tool's output
against the library it links (the 33 exports and the stateless decay and
spectrum functions the tool calls)."""
import ctypes
import importlib.util
import math
import os

# The package's one declaration of the stateless structs (python/rpcalc/capi.py),
# loaded alone: the options of rpcalc_dose_rate.
_CAPI_PATH = os.path.join(os.path.dirname(__file__), "..", "..", "python", "rpcalc", "capi.py")
_spec = importlib.util.spec_from_file_location("rpcalc_capi", _CAPI_PATH)
capi = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(capi)

ROWS, COLUMNS = 1001, 301

D = ctypes.c_double
I = ctypes.c_int
PD = ctypes.POINTER(ctypes.c_double)
PI = ctypes.POINTER(ctypes.c_int)

SIGNATURES = {
    "HALFLIFE": (D, [I, I, I]),
    "GETBEQ": (D, [I, I, I, D]),
    "GETMASS": (D, [I, I, I, D]),
    "GETTOXIC": (D, [I, I, I, D]),
    "GETDECAYMODE": (I, [PI, PD, I, I, I]),
    "GETDECAYENG": (D, [I, I, I, I]),
    "DECAY": (I, [PD, I, I, I, D, D, D, I, I]),
    "RESETMEM": (I, []),
    "GETGAMMA": (I, [PD, PD, I, I, I]),
    "GETXRAYS": (I, [PD, PD, I, I, I]),
    "GETPHOTONS": (I, [PD, PD, I, I, I]),
    "GETABSORB": (D, [D]),
    "GETELEM_ATTEN": (D, [I, D]),
    "GETELEM_ATTEN_ENG": (D, [I, D]),
    "GETMAT_ATTEN": (D, [PI, PD, PD]),
    "GETMAT_ATTEN_ENG": (D, [PI, PD, PD]),
    "LOAD_SHIELD": (I, [PD, PD]),
    "PHOTONATTEN": (D, [D]),
    "GETMFP": (D, [D]),
    "LOAD_BUILDUPT": (I, [PD, I, I]),
    "GETBUILDUP": (D, [D, D]),
    "GETDOSE": (D, [I, I, I]),
    "GETSV": (D, [I, I, I, D]),
    "GETMCNPWT": (D, [I, I, I]),
    "SETENERGYMIN": (I, [I]),
    "GETENERGYMIN": (I, []),
}


Nuclide = capi.CNuclide


class Amount(ctypes.Structure):
    _fields_ = [("nuclide", Nuclide), ("unit", ctypes.c_int32), ("value", D)]


class Member(ctypes.Structure):
    _fields_ = [("nuclide", Nuclide), ("kind", ctypes.c_int32)]


class Quantities(ctypes.Structure):
    _fields_ = [("atoms", D), ("grams", D), ("becquerels", D), ("rate_per_h", D),
                ("ingestion", D)]


class PhotonLine(ctypes.Structure):
    _fields_ = [("energy_ev", D), ("per_decay", D), ("photons_per_s", D)]


GRAMS, CAPACITY = 1, -2
# Mode 3, the dose rate, is each member's becquerels times its own H*(10) per Bq.
QUANTITY_OF_MODE = {1: "grams", 2: "becquerels", 3: "becquerels", 4: "ingestion"}
SIZE = ctypes.c_size_t
API_SIGNATURES = {
    "rpcalc_workspace_size": (SIZE, []),
    "rpcalc_version": (ctypes.c_char_p, []),
    "rpcalc_api_version": (ctypes.c_int32, []),
    "rpcalc_data_source": (ctypes.c_char_p, [ctypes.c_int32]),
    "rpcalc_data_sources": (ctypes.c_char_p, []),
    "rpcalc_convert_amount": (ctypes.c_int, [Nuclide, D, ctypes.c_int32, ctypes.c_int32, PD]),
    "rpcalc_nuclide_name": (ctypes.c_int, [Nuclide, ctypes.c_char_p, SIZE, ctypes.POINTER(SIZE)]),
    "rpcalc_decay": (ctypes.c_int, [ctypes.POINTER(Amount), SIZE, PD, SIZE, D, ctypes.c_void_p,
                                    SIZE, ctypes.POINTER(Member), SIZE, ctypes.POINTER(SIZE),
                                    ctypes.POINTER(Quantities), SIZE]),
    "rpcalc_dose_options_default": (None, [ctypes.POINTER(capi.CDoseOptions)]),
    "rpcalc_dose_rate": (ctypes.c_int, [Nuclide, D, PD, SIZE, ctypes.c_void_p, SIZE,
                                        ctypes.POINTER(capi.CDoseOptions), PD, SIZE,
                                        ctypes.POINTER(ctypes.c_uint32)]),
    "rpcalc_spectrum": (ctypes.c_int, [ctypes.POINTER(Amount), SIZE, D, D, ctypes.c_int32,
                                       ctypes.c_void_p, SIZE, ctypes.POINTER(PhotonLine), SIZE,
                                       ctypes.POINTER(SIZE), PD]),
}


def time_grid(t_min, t_max, points):
    """The tool's grid: t_max alone, 0 and t_max, or 0 then t_min growing
    logarithmically (or equal steps from 0) up to exactly t_max."""
    if points == 1:
        return [t_max]
    if points == 2:
        return [0.0, t_max]
    times = [0.0]
    if t_min > 0:
        ratio = math.pow(t_max / t_min, 1.0 / (points - 2))
        times.append(t_min)
        for _ in range(3, points + 1):
            times.append(times[-1] * ratio)
    else:
        step = t_max / (points - 1)
        for _ in range(2, points + 1):
            times.append(times[-1] + step)
    times[-1] = t_max
    return times


class Library:
    def __init__(self, path=None):
        self.dll = ctypes.CDLL(path or os.environ["RPCALC_LIB"])
        for name, (result, arguments) in SIGNATURES.items():
            function = getattr(self.dll, name)
            function.restype = result
            function.argtypes = arguments
        for name, (result, arguments) in API_SIGNATURES.items():
            function = getattr(self.dll, name)
            function.restype = result
            function.argtypes = arguments
        self.workspace = ctypes.create_string_buffer(self.dll.rpcalc_workspace_size())

    def __getattr__(self, name):
        return getattr(self.dll, name)

    def lines(self, kind, key):
        energies, intensities = (D * 1001)(), (D * 1001)()
        n = getattr(self.dll, kind)(energies, intensities, *key)
        return [(energies[i], intensities[i]) for i in range(1, n + 1)] if n > 0 else []

    def decay_modes(self, key):
        codes, percents = (I * 8)(), (D * 8)()
        n = self.dll.GETDECAYMODE(codes, percents, *key)
        return [(codes[i], percents[i]) for i in range(1, n + 1)]

    def decay(self, parents, t_min, t_max, points, mode):
        """DECAY for each (key, mass) on one grid; returns (codes, times, values)."""
        result = (D * (ROWS * COLUMNS))()
        self.dll.RESETMEM()
        count = 0
        for key, mass in parents:
            count = self.dll.DECAY(result, key[0], key[1], key[2], mass, t_min, t_max, points, mode)
            assert count > 0, count
        codes = [int(result[j]) for j in range(1, count + 1)]
        times = [result[w * COLUMNS] for w in range(1, points + 1)]
        values = [[result[w * COLUMNS + j] for j in range(1, count + 1)]
                  for w in range(1, points + 1)]
        return codes, times, values

    def inventory_photons(self):
        energies, intensities = (D * 1001)(), (D * 1001)()
        n = self.dll.GETPHOTONS(energies, intensities, 0, 0, 0)
        return [(energies[i], intensities[i]) for i in range(1, n + 1)]

    def mixture(self, export, components, energy):
        n = len(components)
        rows = (I * (n + 1))(*[row for row, _ in components], 0)
        energies = (D * (n + 1))(*([energy] * n), 0.0)
        weights = (D * (n + 1))(*[w for _, w in components], 0.0)
        return getattr(self.dll, export)(rows, energies, weights)

    def load_shield(self, components, density, thickness):
        a = (D * (len(components) + 2))(density, *[row for row, _ in components], 0.0)
        b = (D * (len(components) + 2))(thickness, *[w for _, w in components], 0.0)
        return self.dll.LOAD_SHIELD(a, b)

    def load_buildup(self, energies, depths, factors):
        matrix = (D * (501 * (len(depths) + 3)))()
        for j, e in enumerate(energies, start=1):
            matrix[j] = e
        for i, (depth, row) in enumerate(zip(depths, factors), start=1):
            matrix[i * 501] = depth
            for j, f in enumerate(row, start=1):
                matrix[i * 501 + j] = f
        return self.dll.LOAD_BUILDUPT(matrix, len(depths), len(energies))

    def member_name(self, code):
        """The library's name of a member code ("fission" for 0)."""
        if code == 0:
            return "fission"
        z, rest = divmod(code, 10000)
        state, a = divmod(rest, 1000)
        name, length = ctypes.create_string_buffer(16), SIZE(0)
        assert self.dll.rpcalc_nuclide_name(Nuclide(z, a, state), name, 16,
                                            ctypes.byref(length)) == 0
        return name.value.decode()

    def grams_of_activity(self, key, becquerels):
        """The mass the tool decays for --activity: rpcalc_convert_amount."""
        grams = D(0)
        assert self.dll.rpcalc_convert_amount(Nuclide(*key), becquerels, 2, GRAMS,
                                              ctypes.byref(grams)) == 0
        return grams.value

    def _amounts(self, parents):
        return (Amount * len(parents))(*[Amount(Nuclide(*key), GRAMS, mass)
                                         for key, mass in parents])

    def api_decay(self, parents, times, mode):
        """rpcalc_decay of (key, mass) parents to times; returns (codes, values,
        fission_atoms): codes of the members (0 for the fission entry), values
        [time][member] of the mode's quantity (the fission entry's grams in
        mode 1, else 0), fission_atoms [time] (empty without fission)."""
        initial = self._amounts(parents)
        ts = (D * len(times))(*times)
        count = SIZE(0)
        status = self.dll.rpcalc_decay(initial, len(parents), ts, len(times), 0.0, self.workspace,
                                       len(self.workspace), None, 0, ctypes.byref(count), None, 0)
        assert status in (0, CAPACITY), status
        members = (Member * count.value)()
        cells = (Quantities * (count.value * len(times)))()
        status = self.dll.rpcalc_decay(initial, len(parents), ts, len(times), 0.0, self.workspace,
                                       len(self.workspace), members, count.value,
                                       ctypes.byref(count), cells, len(cells))
        assert status == 0, status
        n, field = count.value, QUANTITY_OF_MODE[mode]
        codes, values, fission = [], [[] for _ in times], []
        for m in range(n):
            fissions = members[m].kind == 1
            k = members[m].nuclide
            codes.append(0 if fissions else k.z * 10000 + k.state * 1000 + k.a)
            scale = self.own_rate_per_bq((k.z, k.a, k.state)) if mode == 3 and not fissions \
                else None
            for w in range(len(times)):
                cell = cells[m * len(times) + w]
                value = getattr(cell, field)
                values[w].append((cell.grams if mode == 1 else 0.0) if fissions
                                 else value if scale is None else value * scale)
                if fissions:
                    fission.append(cell.atoms)
        return codes, values, fission

    def own_rate_per_bq(self, key, quantity=capi.RPCALC_AMBIENT_DOSE_EQUIVALENT, cutoff_ev=None):
        """rpcalc_dose_rate of 1 Bq of the nuclide alone at 1 m, no shield
        (0 for the free neutron, which has no photon)."""
        if key[0] < 1:
            return 0.0
        options = capi.CDoseOptions()
        self.dll.rpcalc_dose_options_default(ctypes.byref(options))
        options.progeny = capi.RPCALC_PROGENY_NONE
        options.quantity = quantity
        if cutoff_ev is not None:
            options.cutoff_ev = cutoff_ev
        distance, rate = D(1.0), D(0.0)
        status = self.dll.rpcalc_dose_rate(Nuclide(*key), 1.0, ctypes.byref(distance), 1, None, 0,
                                           ctypes.byref(options), ctypes.byref(rate), 1, None)
        assert status == 0, status
        return rate.value

    def api_spectrum(self, parents, time_s, floor_ev=0.0):
        """rpcalc_spectrum of every line: ([(energy, per_decay, per_s)], total Bq)."""
        initial = self._amounts(parents)
        count, total = SIZE(0), D(0)
        status = self.dll.rpcalc_spectrum(initial, len(parents), time_s, floor_ev, 3,
                                          self.workspace, len(self.workspace), None, 0,
                                          ctypes.byref(count), ctypes.byref(total))
        assert status in (0, CAPACITY), status
        lines = (PhotonLine * count.value)()
        status = self.dll.rpcalc_spectrum(initial, len(parents), time_s, floor_ev, 3,
                                          self.workspace, len(self.workspace), lines, count.value,
                                          ctypes.byref(count), ctypes.byref(total))
        assert status == 0, status
        return [(l.energy_ev, l.per_decay, l.photons_per_s) for l in lines], total.value
