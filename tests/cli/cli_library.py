"""The exports of librpcalc.so through ctypes, for checking the tool's output
against the library it links."""
import ctypes
import os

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


class Library:
    def __init__(self, path=None):
        self.dll = ctypes.CDLL(path or os.environ["RPCALC_LIB"])
        for name, (result, arguments) in SIGNATURES.items():
            function = getattr(self.dll, name)
            function.restype = result
            function.argtypes = arguments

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
