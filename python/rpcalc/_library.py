"""Finds and loads the rpcalc shared library.

Search order:
  1. the path in the environment variable RPCALC_LIBRARY (only that one);
  2. the copy bundled in this package (pip install ./python puts it there);
  3. the installed copy: the library directory above an installed copy of
     this package (cmake --install puts the package under <prefix>/lib), the
     prefix of this Python, /usr/local and /usr, then the system's library
     search (ctypes.util.find_library);
  4. the project's build trees named in BUILD_TREES (<project>/build/<name>/),
     newest first.
A file built with sanitizer or fuzzing instrumentation is skipped wherever it
is found (it cannot load into a plain interpreter), and so is a file that
fails to load; the error raised when nothing loads lists every place tried
and why each was passed over.
"""
import ctypes
import ctypes.util
import os
import sys
from pathlib import Path

ENVIRONMENT_VARIABLE = "RPCALC_LIBRARY"

if sys.platform == "win32":
    LIBRARY_FILES = ("rpcalc.dll",)
elif sys.platform == "darwin":
    LIBRARY_FILES = ("librpcalc.dylib",)
else:
    LIBRARY_FILES = ("librpcalc.so",)

# The build trees of the project's own scripts and documentation that hold a
# plain build of the library (build/asan, build/tsan and build/fuzz do not).
BUILD_TREES = ("release", "python-package", "gcc", "clang", "test-gcc", "test-clang",
               "hosts-gcc")

# Symbols that only an instrumented build references: coverage-guided
# fuzzing, and the address, thread, memory, undefined-behaviour and leak
# sanitizers.
INSTRUMENTATION_MARKERS = (b"__sancov_", b"__sanitizer_cov", b"LLVMFuzzer", b"__asan_",
                           b"__hwasan_", b"__tsan_", b"__msan_", b"__ubsan_", b"__lsan_")


class LibraryNotFound(OSError):
    """No loadable rpcalc shared library was found where the package looks."""


def instrumentation(path):
    """The first instrumentation marker in the file, or None."""
    try:
        content = Path(path).read_bytes()
    except OSError:
        return None
    for marker in INSTRUMENTATION_MARKERS:
        if marker in content:
            return marker.decode()
    return None


def _library_directories():
    directories = ["lib", "lib64", "bin"]
    multiarch = getattr(sys.implementation, "_multiarch", None)
    if multiarch:
        directories.append(f"lib/{multiarch}")
    return directories


def _installed_candidates(package_dir):
    # <prefix>/lib/python3/site-packages/rpcalc: the library is a few
    # directories up, in the prefix's library directory.
    parents = list(package_dir.parents)
    above = [directory / name for directory in parents[:3] for name in LIBRARY_FILES]
    prefixes = dict.fromkeys([*parents[2:5], Path(sys.prefix), Path(sys.base_prefix),
                              Path("/usr/local"), Path("/usr")])
    return above + [prefix / directory / name for prefix in prefixes
                    for directory in _library_directories() for name in LIBRARY_FILES]


def _build_tree_candidates(package_dir):
    build = package_dir.parent.parent / "build"
    found = [build / tree / name for tree in BUILD_TREES for name in LIBRARY_FILES]
    existing = [path for path in found if path.is_file()]
    newest = sorted(existing, key=lambda path: path.stat().st_mtime, reverse=True)
    return newest + [path for path in found if path not in existing]


def candidates(package_dir=None):
    """Every path tried, in order: [(path, origin)], origin one of
    'environment', 'bundled', 'installed', 'build tree'."""
    explicit = os.environ.get(ENVIRONMENT_VARIABLE)
    if explicit:
        return [(Path(explicit), "environment")]
    package_dir = Path(package_dir) if package_dir else Path(__file__).resolve().parent
    paths = [(package_dir / name, "bundled") for name in LIBRARY_FILES]
    paths += [(path, "installed") for path in _installed_candidates(package_dir)]
    system = ctypes.util.find_library("rpcalc")
    if system:
        paths.append((Path(system), "installed"))
    paths += [(path, "build tree") for path in _build_tree_candidates(package_dir)]
    # Each path once, at its first place.
    seen = set()
    unique = []
    for path, origin in paths:
        if path not in seen:
            seen.add(path)
            unique.append((path, origin))
    return unique


def _not_found(tried):
    listed = "\n  ".join(f"{path}: {why}" for path, why in tried)
    return LibraryNotFound(
        f"no loadable rpcalc shared library; install the package with "
        f"pip install ./python, or set {ENVIRONMENT_VARIABLE} to the library's path. "
        f"Tried:\n  {listed}")


def _search(package_dir, opener):
    """The first candidate that exists, is not instrumented and that opener
    accepts: (path, opener's result)."""
    tried = []
    for path, origin in candidates(package_dir):
        is_file = path.is_file() or (origin == "installed" and not path.is_absolute())
        if not is_file:
            tried.append((path, f"{origin}: no such file"))
            continue
        marker = instrumentation(path) if origin != "environment" else None
        if marker:
            tried.append((path, f"{origin}: skipped, an instrumented build ({marker}...)"))
            continue
        try:
            return path, opener(path)
        except OSError as error:
            tried.append((path, f"{origin}: does not load ({error})"))
        if origin == "environment":
            break
    raise _not_found(tried)


def find_library(package_dir=None):
    """The path of the library that load() opens (the first usable file;
    whether it loads is tried by load())."""
    return _search(package_dir, lambda path: None)[0]


def load(path=None, package_dir=None):
    """Opens the library at path, or the first of candidates() that loads."""
    if path is not None:
        return ctypes.CDLL(str(Path(path)))
    return _search(package_dir, lambda found: ctypes.CDLL(str(found)))[1]
