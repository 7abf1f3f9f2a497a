"""The raw layer: every export of the library with its exact C signature.

Each function takes and returns exactly what the C export does: ints,
doubles and ctypes arrays (1-based where the export is; element 0 is then
unused). Results, error codes included, come back unchanged.

    from rpcalc import raw
    lib = raw.library()
    energies = raw.doubles(raw.LINE_ARRAY)
    intensities = raw.doubles(raw.LINE_ARRAY)
    n = lib.GETGAMMA(energies, intensities, 27, 60, 0)

The seven exports that are also static members of MathFuncs::MyMathFuncs in
C++ are bound here under the same plain names as the others.

Two guards stand between Python and the C exports:
- an int argument outside the C int range raises ValueError before the
  call (ctypes would wrap it silently to 32 bits);
- the exports that read or write one of the library's stores (STORE_EXPORTS)
  run one at a time under store_lock, a re-entrant lock shared by every
  loaded library and by the friendly layer. Hold it yourself to keep a
  sequence of calls together:

    with raw.store_lock:
        lib.RESETMEM()
        count = lib.DECAY(matrix, 27, 60, 0, 1.0, 1.0, 1e9, 10, 2)
"""
import ctypes
import operator
import threading

from . import _library

c_int = ctypes.c_int
c_double = ctypes.c_double
int_array = ctypes.POINTER(ctypes.c_int)
double_array = ctypes.POINTER(ctypes.c_double)

# Sizes of the caller arrays the exports expect.
LINE_ARRAY = 1000  # line lists (energies, intensities), elements 1..n
DECAY_ROWS = 1001  # time rows of the DECAY result: row 0 holds the ZAS codes
DECAY_COLUMNS = 301  # nuclide columns: column 0 holds the times
BUILDUP_ROW = 501  # doubles per row of the LOAD_BUILDUPT matrix
DECAY_MODE_ARRAY = 6  # GETDECAYMODE codes and percents, elements 1..n
TAYLOR_ARRAY = 501  # the longest LOAD_TAYLORS array
MIXTURE_ARRAY = 102  # GETMAT_ATTEN reads at most 101 components, 0-based

# name: (result type, argument types), in the order of the header.
EXPORTS = {
    "GETVERSION": (c_int, ()),
    "SETENERGYMIN": (c_int, (c_int,)),
    "GETENERGYMIN": (c_int, ()),
    "HALFLIFE": (c_double, (c_int, c_int, c_int)),
    "GETBEQ": (c_double, (c_int, c_int, c_int, c_double)),
    "GETMASS": (c_double, (c_int, c_int, c_int, c_double)),
    "GETTOXIC": (c_double, (c_int, c_int, c_int, c_double)),
    "GETDECAYMODE": (c_int, (int_array, double_array, c_int, c_int, c_int)),
    "GETDECAYENG": (c_double, (c_int, c_int, c_int, c_int)),
    "DECAY": (c_int, (double_array, c_int, c_int, c_int, c_double, c_double, c_double, c_int,
                      c_int)),
    "RESETMEM": (c_int, ()),
    "GETGAMMA": (c_int, (double_array, double_array, c_int, c_int, c_int)),
    "GETXRAYS": (c_int, (double_array, double_array, c_int, c_int, c_int)),
    "GETPHOTONS": (c_int, (double_array, double_array, c_int, c_int, c_int)),
    "GETIDXTAB": (c_int, (double_array, int_array, c_int)),
    "LISTCONSOL": (c_int, (double_array, int_array, int_array, c_int)),
    "GETABSORB": (c_double, (c_double,)),
    "GETEXPOSURE": (c_double, (c_double,)),
    "GETELEM_ATTEN": (c_double, (c_int, c_double)),
    "GETELEM_ATTEN_ENG": (c_double, (c_int, c_double)),
    "GETMAT_ATTEN": (c_double, (int_array, double_array, double_array)),
    "GETMAT_ATTEN_ENG": (c_double, (int_array, double_array, double_array)),
    "LOAD_SHIELD": (c_int, (double_array, double_array)),
    "GETATTEN": (c_double, (c_int, c_int, c_int)),
    "PHOTONATTEN": (c_double, (c_double,)),
    "PHOTONENGABS": (c_double, (c_double,)),
    "GETMFP": (c_double, (c_double,)),
    "LOAD_BUILDUPT": (c_int, (double_array, c_int, c_int)),
    "GETBUILDUP": (c_double, (c_double, c_double)),
    "LOAD_TAYLORS": (c_int, (double_array, double_array, double_array, double_array)),
    "GETDOSE": (c_double, (c_int, c_int, c_int)),
    "GETSV": (c_double, (c_int, c_int, c_int, c_double)),
    "GETMCNPWT": (c_double, (c_int, c_int, c_int)),
}

# The exports that read or write a store of the library: the energy floor
# (SETENERGYMIN; read by the line lists, GETATTEN and the dose estimates), the
# decay inventory (DECAY, RESETMEM; read by the inventory spectra of GETGAMMA
# and GETPHOTONS), the shield, the buildup table and the Taylor store.
STORE_EXPORTS = frozenset({
    "SETENERGYMIN", "GETENERGYMIN", "DECAY", "RESETMEM", "GETGAMMA", "GETXRAYS", "GETPHOTONS",
    "LOAD_SHIELD", "GETATTEN", "PHOTONATTEN", "PHOTONENGABS", "GETMFP", "LOAD_BUILDUPT",
    "GETBUILDUP", "LOAD_TAYLORS", "GETDOSE", "GETSV", "GETMCNPWT",
})

# The range of a C int argument.
INT_BITS = 8 * ctypes.sizeof(c_int)
INT_MIN = -(1 << (INT_BITS - 1))
INT_MAX = (1 << (INT_BITS - 1)) - 1

# Serialises every call to a store export, in this layer and the friendly one
# (re-entrant, so that a caller may hold it across several calls).
store_lock = threading.RLock()

# Also static members of MathFuncs::MyMathFuncs for C++ hosts.
CLASS_MEMBERS = ("GETIDXTAB", "LISTCONSOL", "GETMAT_ATTEN_ENG", "PHOTONATTEN", "PHOTONENGABS",
                 "GETMFP", "LOAD_TAYLORS")


def c_int_argument(export, position, value):
    """value, checked to fit a C int; ValueError when it does not.

    Values that are not integers pass unchanged: ctypes refuses them with
    its own ArgumentError."""
    try:
        number = operator.index(value)
    except TypeError:
        return value
    if not INT_MIN <= number <= INT_MAX:
        raise ValueError(f"{export}: argument {position} is {number}, outside the C int range "
                         f"{INT_MIN}..{INT_MAX}")
    return number


class Export:
    """One export: the ctypes function behind the range check of its int
    arguments and, for a store export, behind store_lock."""

    def __init__(self, name, function, restype, argtypes):
        function.restype = restype
        function.argtypes = list(argtypes)
        self.__name__ = name
        self.function = function
        self.restype = restype
        self.argtypes = list(argtypes)
        self.uses_store = name in STORE_EXPORTS
        self._int_positions = [i for i, kind in enumerate(argtypes) if kind is c_int]

    def __call__(self, *arguments):
        if self._int_positions and len(arguments) == len(self.argtypes):
            arguments = list(arguments)
            for i in self._int_positions:
                arguments[i] = c_int_argument(self.__name__, i + 1, arguments[i])
        if not self.uses_store:
            return self.function(*arguments)
        with store_lock:
            return self.function(*arguments)

    def __repr__(self):
        return f"<rpcalc export {self.__name__}>"


class RawLibrary:
    """The loaded library with every export bound to its signature."""

    def __init__(self, handle):
        self.handle = handle
        self.path = getattr(handle, "_name", None)
        for name, (result, arguments) in EXPORTS.items():
            setattr(self, name, Export(name, getattr(handle, name), result, arguments))


def doubles(size, values=()):
    """A ctypes double array of size elements, starting with values."""
    array = (c_double * size)()
    for i, value in enumerate(values):
        array[i] = value
    return array


def ints(size, values=()):
    """A ctypes int array of size elements, starting with values (each
    checked to fit a C int: ctypes would wrap it)."""
    array = (c_int * size)()
    for i, value in enumerate(values):
        try:
            array[i] = c_int_argument("ints", i, value)
        except ValueError:
            raise ValueError(f"element {i} is {value}, outside the C int range "
                             f"{INT_MIN}..{INT_MAX}") from None
    return array


def decay_matrix():
    """A zeroed DECAY result matrix, 1001 x 301 doubles, row-major."""
    return (c_double * (DECAY_ROWS * DECAY_COLUMNS))()


_default = None
_default_lock = threading.Lock()


def library(path=None):
    """The library at path, or the default one (found once, then reused)."""
    global _default
    if path is not None:
        return RawLibrary(_library.load(path))
    with _default_lock:
        if _default is None:
            _default = RawLibrary(_library.load())
        return _default
