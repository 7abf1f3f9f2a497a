"""The exports of the built shared library that the comparison calls."""

import ctypes

ROWS, COLUMNS = 1001, 301


class Library:
    def __init__(self, path):
        lib = ctypes.CDLL(path)
        lib.DECAY.restype = ctypes.c_int
        lib.DECAY.argtypes = [ctypes.POINTER(ctypes.c_double), ctypes.c_int, ctypes.c_int,
                              ctypes.c_int, ctypes.c_double, ctypes.c_double, ctypes.c_double,
                              ctypes.c_int, ctypes.c_int]
        lib.RESETMEM.restype = ctypes.c_int
        lib.RESETMEM.argtypes = []
        lib.GETSV.restype = ctypes.c_double
        lib.GETSV.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_double]
        self._lib = lib
        self._cells = (ctypes.c_double * (ROWS * COLUMNS))()

    def decay(self, key, amount_g, t_min_s, t_max_s, points, mode, reset=True):
        """DECAY, by default on an emptied inventory: (status, result cells
        as a list)."""
        if reset:
            self._lib.RESETMEM()
        Z, A, state = key
        status = self._lib.DECAY(self._cells, Z, A, state, amount_g, t_min_s, t_max_s, points,
                                 mode)
        return status, list(self._cells)

    def dose_rate_per_bq(self, key):
        Z, A, state = key
        return self._lib.GETSV(Z, A, state, 1.0)


def cell(w, j):
    return w * COLUMNS + j
