"""Finds and loads the rpcalc shared library.

Search order:
  1. the path in the environment variable RPCALC_LIBRARY;
  2. a copy next to this package (an installed wheel or a copied tree);
  3. the project's build trees (<project>/build/*/), newest first;
  4. the installed location: the library directory above an installed copy
     of this package (cmake --install puts it under <prefix>/lib), the
     prefix of this Python, /usr/local and /usr, then the system's library
     search (ctypes.util.find_library).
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


class LibraryNotFound(OSError):
    """No rpcalc shared library was found where the package looks."""


def _build_tree_candidates(package_dir):
    project = package_dir.parent.parent
    build = project / "build"
    if not build.is_dir():
        return []
    found = []
    for name in LIBRARY_FILES:
        found.extend(build.glob(f"*/{name}"))
        found.extend(build.glob(f"*/install/lib/{name}"))
        found.extend(build.glob(f"*/install/bin/{name}"))
    found = [path for path in found if path.is_file()]
    return sorted(found, key=lambda path: path.stat().st_mtime, reverse=True)


def _library_directories():
    directories = ["lib", "lib64", "bin"]
    multiarch = getattr(sys.implementation, "_multiarch", None)
    if multiarch:
        directories.append(f"lib/{multiarch}")
    return directories


def _installed_candidates(package_dir):
    # <prefix>/lib/python3/site-packages/rpcalc: the library is a few
    # directories up, in the prefix's library directory.
    above = [directory / name for directory in list(package_dir.parents)[:3]
             for name in LIBRARY_FILES]
    prefixes = dict.fromkeys([*list(package_dir.parents)[2:5], Path(sys.prefix),
                              Path("/usr/local"), Path("/usr")])
    return above + [prefix / directory / name for prefix in prefixes
                    for directory in _library_directories() for name in LIBRARY_FILES]


def candidates():
    """Every path tried, in order (the environment variable first)."""
    explicit = os.environ.get(ENVIRONMENT_VARIABLE)
    if explicit:
        return [Path(explicit)]
    paths = []
    package_dir = Path(__file__).resolve().parent
    paths.extend(package_dir / name for name in LIBRARY_FILES)
    paths.extend(_build_tree_candidates(package_dir))
    paths.extend(_installed_candidates(package_dir))
    return paths


def find_library():
    """The path (or, from the system's search, the name) of the library that
    load() opens."""
    tried = candidates()
    if os.environ.get(ENVIRONMENT_VARIABLE):
        if not tried[0].is_file():
            raise LibraryNotFound(f"{ENVIRONMENT_VARIABLE}={tried[0]} does not exist")
        return tried[0]
    for path in tried:
        if path.is_file():
            return path
    system = ctypes.util.find_library("rpcalc")
    if system:
        return Path(system)
    listed = "\n  ".join(str(path) for path in tried)
    raise LibraryNotFound(
        "rpcalc shared library not found; set RPCALC_LIBRARY to its path. Tried:\n  " + listed)


def load(path=None):
    """Opens the library at path, or the one find_library() finds."""
    target = Path(path) if path is not None else find_library()
    return ctypes.CDLL(str(target))
