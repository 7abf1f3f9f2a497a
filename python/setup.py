"""Builds the rpcalc library with CMake and puts it inside the package.

The package's metadata is in pyproject.toml. This file adds the one step
setuptools cannot do by itself: building the shared library from the
project's sources (the directory above this one) and copying it next to the
package's modules, where rpcalc._library finds it first.

Environment:
  RPCALC_CMAKE_BUILD_DIR  build tree to use (default <project>/build/python-package;
                          an existing tree is reused, only the library target built)
  CMAKE                   the cmake program (default cmake)
  CMAKE_BUILD_PARALLEL_LEVEL  parallel jobs, read by cmake itself
"""
import importlib.util
import os
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import setup
from setuptools.command.build_py import build_py
from setuptools.dist import Distribution

HERE = Path(__file__).resolve().parent
PROJECT = HERE.parent

if sys.platform == "win32":
    LIBRARY_FILE = "rpcalc.dll"
elif sys.platform == "darwin":
    LIBRARY_FILE = "librpcalc.dylib"
else:
    LIBRARY_FILE = "librpcalc.so"


def build_library():
    """Configures (once) and builds the library target; returns the file."""
    if not (PROJECT / "CMakeLists.txt").is_file() or not (PROJECT / "src").is_dir():
        raise SystemExit(
            f"rpcalc: the library's sources are not in {PROJECT}; install the package "
            "from a clone of the project (pip install ./python)")
    cmake = os.environ.get("CMAKE", "cmake")
    if shutil.which(cmake) is None:
        raise SystemExit(f"rpcalc: {cmake} not found; the library is built with CMake")
    build_dir = Path(os.environ.get("RPCALC_CMAKE_BUILD_DIR") or PROJECT / "build" / "python-package")
    if not (build_dir / "CMakeCache.txt").is_file():
        configure = [cmake, "-S", str(PROJECT), "-B", str(build_dir),
                     "-DCMAKE_BUILD_TYPE=Release", "-DRPCALC_BUILD_TESTS=OFF",
                     "-DRPCALC_BUILD_TOOLS=OFF", "-DRPCALC_BUILD_BENCHMARKS=OFF",
                     "-DRPCALC_BUILD_FUZZERS=OFF"]
        if shutil.which("ninja"):
            configure += ["-G", "Ninja"]
        subprocess.run(configure, check=True)
    subprocess.run([cmake, "--build", str(build_dir), "--target", "rpcalc"], check=True)
    built = sorted(build_dir.rglob(LIBRARY_FILE))
    if not built:
        raise SystemExit(f"rpcalc: the build in {build_dir} made no {LIBRARY_FILE}")
    # The top-level one when there are several (a tree with an install/ copy).
    library = min(built, key=lambda path: len(path.parts)).resolve()
    marker = _instrumentation(library)
    if marker:
        raise SystemExit(f"rpcalc: {library} is an instrumented build ({marker}...), which a "
                         "plain interpreter cannot load; build into another tree")
    return library


def _instrumentation(library):
    """The package's own check for sanitizer and fuzzing symbols."""
    location = importlib.util.spec_from_file_location("rpcalc_library_search",
                                                      HERE / "rpcalc" / "_library.py")
    module = importlib.util.module_from_spec(location)
    location.loader.exec_module(module)
    return module.instrumentation(library)


class BuildWithLibrary(build_py):
    """build_py, then the library built with CMake copied into the package."""

    def run(self):
        super().run()
        library = build_library()
        target = Path(self.build_lib) / "rpcalc" / LIBRARY_FILE
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(library, target)
        self.announce(f"rpcalc: {library} -> {target}", level=2)


class BinaryDistribution(Distribution):
    """The wheel holds a compiled library: tag it for this platform."""

    def has_ext_modules(self):
        return True


(PROJECT / "build" / "python-setuptools").mkdir(parents=True, exist_ok=True)
setup(cmdclass={"build_py": BuildWithLibrary}, distclass=BinaryDistribution)
