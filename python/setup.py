"""Builds the rpcalc library with CMake and puts it inside the package.

The package's metadata is in pyproject.toml. This file adds the one step
setuptools cannot do by itself: building the shared library from the
project's sources (the directory above this one) and copying it next to the
package's modules, where rpcalc._library finds it first.

It also builds the command-line tool (the CMake target rpcalc_cli) and
bundles it in rpcalc/bin/ with a copy of the library under the name the tool
links to; the console script `rpcalc` (rpcalc._cli) runs it. When the tool
cannot be configured (it needs Debian's nlohmann-json3-dev), the package is
installed without it and says so.

setuptools before 70.1 writes wheels with the separate wheel module. A venv
made without --system-site-packages has none: the build then takes Debian's
(python3-wheel, in the interpreter's dist-packages) for itself alone, or
stops with what to do.

Environment:
  RPCALC_CMAKE_BUILD_DIR  build tree to use (default <project>/build/python-package;
                          an existing tree is reused, only the library and tool built)
  RPCALC_PACKAGE_CLI      0: do not build or bundle the command-line tool
  RPCALC_BORROW_WHEEL     0: never take the system's wheel module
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
CLI_FILE = "rpcalc.exe" if sys.platform == "win32" else "rpcalc"
# The tool is bundled where its library can be put beside it under the name
# it links to (not on macOS, whose install names would need rewriting).
CLI_PLATFORM = sys.platform != "darwin"

WHEEL_MISSING = """rpcalc: building the package needs the 'wheel' module (setuptools {version}
writes wheels with it), which this Python environment lacks{looked}.
Either
  - make the venv with the system's packages and install Debian's wheel:
      apt install python3-wheel python3-setuptools
      python3 -m venv --system-site-packages env
      env/bin/pip install --no-build-isolation ./python
  - or install wheel into this venv from a package index:
      env/bin/pip install wheel && env/bin/pip install --no-build-isolation ./python"""


def _bdist_wheel_available():
    if importlib.util.find_spec("wheel") is not None:
        return True
    # setuptools 70.1 and later write wheels themselves.
    return importlib.util.find_spec("setuptools.command.bdist_wheel") is not None


def ensure_wheel_module():
    """Makes bdist_wheel available, or stops with what to do: a plain venv
    (no --system-site-packages) of Debian's interpreter takes the system's
    wheel module for this build alone (appended to sys.path, so nothing the
    venv has is shadowed)."""
    if _bdist_wheel_available():
        return
    import setuptools
    looked = []
    if os.environ.get("RPCALC_BORROW_WHEEL", "1") != "0":
        version = f"python{sys.version_info.major}.{sys.version_info.minor}"
        for directory in (Path(sys.base_prefix) / "lib" / "python3" / "dist-packages",
                          Path(sys.base_prefix) / "lib" / version / "dist-packages"):
            if (directory / "wheel" / "__init__.py").is_file():
                sys.path.append(str(directory))
                importlib.invalidate_caches()
                if importlib.util.find_spec("wheel") is not None:
                    print(f"rpcalc: this environment has no wheel module: {directory}/wheel "
                          "builds the package", file=sys.stderr)
                    return
            looked.append(str(directory))
    raise SystemExit(WHEEL_MISSING.format(
        version=setuptools.__version__,
        looked=f" (nor has {', '.join(looked)})" if looked else ""))


def build_library():
    """Configures and builds the library target and, unless it cannot be
    configured or RPCALC_PACKAGE_CLI is 0, the tool's; returns (library,
    tool or None)."""
    if not (PROJECT / "CMakeLists.txt").is_file() or not (PROJECT / "src").is_dir():
        raise SystemExit(
            f"rpcalc: the library's sources are not in {PROJECT}; install the package "
            "from a clone of the project (pip install ./python)")
    cmake = os.environ.get("CMAKE", "cmake")
    if shutil.which(cmake) is None:
        raise SystemExit(f"rpcalc: {cmake} not found; the library is built with CMake")
    build_dir = Path(os.environ.get("RPCALC_CMAKE_BUILD_DIR") or PROJECT / "build" / "python-package")
    with_cli = CLI_PLATFORM and os.environ.get("RPCALC_PACKAGE_CLI", "1") != "0"
    configure = [cmake, "-S", str(PROJECT), "-B", str(build_dir), "-DRPCALC_BUILD_TESTS=OFF",
                 "-DRPCALC_BUILD_BENCHMARKS=OFF", "-DRPCALC_BUILD_FUZZERS=OFF"]
    if not (build_dir / "CMakeCache.txt").is_file():
        configure += ["-DCMAKE_BUILD_TYPE=Release"]
        if shutil.which("ninja"):
            configure += ["-G", "Ninja"]
    if with_cli and subprocess.run(configure + ["-DRPCALC_BUILD_TOOLS=ON"]).returncode != 0:
        print("rpcalc: the command-line tool cannot be configured (see above; it needs "
              "nlohmann-json: apt install nlohmann-json3-dev); the package is installed "
              "without the rpcalc command", file=sys.stderr)
        with_cli = False
    if not with_cli:
        subprocess.run(configure + ["-DRPCALC_BUILD_TOOLS=OFF"], check=True)
    targets = ["rpcalc"] + (["rpcalc_cli"] if with_cli else [])
    subprocess.run([cmake, "--build", str(build_dir), "--target", *targets], check=True)
    built = sorted(build_dir.rglob(LIBRARY_FILE))
    if not built:
        raise SystemExit(f"rpcalc: the build in {build_dir} made no {LIBRARY_FILE}")
    # The top-level one when there are several (a tree with an install/ copy).
    library = min(built, key=lambda path: len(path.parts)).resolve()
    marker = _instrumentation(library)
    if marker:
        raise SystemExit(f"rpcalc: {library} is an instrumented build ({marker}...), which a "
                         "plain interpreter cannot load; build into another tree")
    tool = None
    if with_cli:
        tool = build_dir / "app" / CLI_FILE
        if not tool.is_file():
            raise SystemExit(f"rpcalc: the build in {build_dir} made no app/{CLI_FILE}")
    return library, tool


def linked_name(library):
    """The name the tool looks the library up by: its versioned name
    (librpcalc.so.2, the shortest librpcalc.so.N beside it) on ELF systems,
    the file's own name elsewhere."""
    if LIBRARY_FILE != "librpcalc.so":
        return LIBRARY_FILE
    versioned = [path.name for path in library.parent.glob(LIBRARY_FILE + ".*")
                 if path.name[len(LIBRARY_FILE) + 1:].isdigit()]
    return min(versioned, key=len) if versioned else LIBRARY_FILE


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
        library, tool = build_library()
        package = Path(self.build_lib) / "rpcalc"
        target = package / LIBRARY_FILE
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(library, target)
        self.announce(f"rpcalc: {library} -> {target}", level=2)
        bundled = package / "bin"
        shutil.rmtree(bundled, ignore_errors=True)
        if tool is not None:
            bundled.mkdir()
            shutil.copy2(tool, bundled / CLI_FILE)
            # The tool beside a copy of the library named as it links to it
            # (rpcalc._cli puts the directory on the library search path).
            shutil.copyfile(library, bundled / linked_name(library))
            self.announce(f"rpcalc: {tool} -> {bundled / CLI_FILE}", level=2)


class BinaryDistribution(Distribution):
    """The wheel holds a compiled library: tag it for this platform."""

    def has_ext_modules(self):
        return True


ensure_wheel_module()
(PROJECT / "build" / "python-setuptools").mkdir(parents=True, exist_ok=True)
setup(cmdclass={"build_py": BuildWithLibrary}, distclass=BinaryDistribution)
