"""Finding the shared library: the order of the places searched, the build
trees that may be used, instrumented builds skipped, and what a failed
search says."""
import os
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

from rpcalc import _library

PYTHON_DIR = Path(__file__).resolve().parent.parent
NAME = _library.LIBRARY_FILES[0]


@pytest.fixture
def no_variable(monkeypatch):
    monkeypatch.delenv(_library.ENVIRONMENT_VARIABLE, raising=False)


@pytest.fixture
def project(tmp_path):
    """A project tree with the package at python/rpcalc and no library."""
    package = tmp_path / "project" / "python" / "rpcalc"
    package.mkdir(parents=True)
    installed = [path for path, origin in _library.candidates(package)
                 if origin == "installed" and (path.is_file() or not path.is_absolute())]
    if installed:
        pytest.skip(f"this machine has an installed library ({installed[0]}), found first")
    return package


def _put(path, content):
    path.parent.mkdir(parents=True, exist_ok=True)
    if isinstance(content, Path):
        shutil.copyfile(content, path)
    else:
        path.write_bytes(content)
    return path


def _build(package, tree):
    return package.parent.parent / "build" / tree / NAME


def test_the_environment_variable_names_the_library(monkeypatch, lib):
    path = Path(lib.path)
    monkeypatch.setenv(_library.ENVIRONMENT_VARIABLE, str(path))
    assert _library.find_library() == path
    assert _library.candidates() == [(path, "environment")]


def test_a_missing_library_in_the_environment_variable_is_an_error(monkeypatch, tmp_path):
    monkeypatch.setenv(_library.ENVIRONMENT_VARIABLE, str(tmp_path / "nowhere.so"))
    with pytest.raises(_library.LibraryNotFound, match="nowhere.so: environment: no such file"):
        _library.find_library()


def test_the_bundled_copy_comes_before_installed_copies_and_build_trees(no_variable, project,
                                                                        lib):
    origins = [origin for _, origin in _library.candidates(project)]
    assert origins[0] == "bundled"
    assert origins.index("installed") < origins.index("build tree")
    assert origins == sorted(origins, key=["bundled", "installed", "build tree"].index)
    bundled = _put(project / NAME, Path(lib.path))
    _put(_build(project, "release"), Path(lib.path))
    assert _library.find_library(project) == bundled


def test_an_installed_copy_comes_before_the_build_trees(no_variable, tmp_path, lib):
    # cmake --install: <prefix>/lib/librpcalc.so and the package under
    # <prefix>/lib/python3/site-packages.
    package = tmp_path / "prefix" / "lib" / "python3" / "site-packages" / "rpcalc"
    package.mkdir(parents=True)
    installed = _put(tmp_path / "prefix" / "lib" / NAME, Path(lib.path))
    assert _library.find_library(package) == installed


def test_only_build_trees_on_the_list_are_searched(no_variable, project, lib):
    for tree in ("asan", "tsan", "fuzz", "scratch"):
        _put(_build(project, tree), Path(lib.path))
    build_trees = [path for path, origin in _library.candidates(project)
                   if origin == "build tree"]
    assert {path.parent.name for path in build_trees} == set(_library.BUILD_TREES)
    wanted = _put(_build(project, "gcc"), Path(lib.path))
    assert _library.find_library(project) == wanted


def test_the_newest_listed_build_tree_wins(no_variable, project, lib):
    older = _put(_build(project, "release"), Path(lib.path))
    newer = _put(_build(project, "test-clang"), Path(lib.path))
    os.utime(older, (1_000_000, 1_000_000))
    assert _library.find_library(project) == newer


@pytest.mark.parametrize("marker", [b"__sancov_lowest_stack", b"__asan_report_load8",
                                    b"__tsan_func_entry", b"__ubsan_handle_add_overflow",
                                    b"LLVMFuzzerTestOneInput"])
def test_an_instrumented_build_is_skipped_wherever_it_is(no_variable, project, lib, marker):
    instrumented = Path(lib.path).read_bytes() + marker
    _put(project / NAME, instrumented)
    _put(_build(project, "release"), instrumented)
    plain = _put(_build(project, "test-gcc"), Path(lib.path))
    os.utime(_build(project, "release"), None)  # the newest, but instrumented
    assert _library.find_library(project) == plain
    assert _library.instrumentation(plain) is None
    found = _library.instrumentation(project / NAME)
    assert found is not None and marker.decode().startswith(found)


def test_a_failed_search_says_where_it_looked_and_why(no_variable, project):
    _put(project / NAME, b"not a shared library")
    _put(_build(project, "fuzz"), b"\x7fELF __sancov_lowest_stack")  # not on the list
    _put(_build(project, "release"), b"\x7fELF __sancov_lowest_stack")
    with pytest.raises(_library.LibraryNotFound) as caught:
        _library.load(package_dir=project)
    message = str(caught.value)
    assert f"{project / NAME}: bundled: does not load" in message
    assert f"{_build(project, 'release')}: build tree: skipped, an instrumented build" in message
    assert f"{_build(project, 'gcc')}: build tree: no such file" in message
    assert "installed: no such file" in message
    assert "fuzz" not in message
    assert _library.ENVIRONMENT_VARIABLE in message


def test_a_file_that_does_not_load_gives_way_to_the_next(no_variable, project, lib):
    _put(project / NAME, b"not a shared library")
    plain = _put(_build(project, "release"), Path(lib.path))
    handle = _library.load(package_dir=project)
    assert handle._name == str(plain)


def _fresh_interpreter(code, environment):
    return subprocess.run([sys.executable, "-B", "-I", "-c", code], env=environment,
                          capture_output=True, text=True)


def test_a_fresh_interpreter_loads_the_library_from_the_variable(lib):
    """The package works from a plain interpreter, standard library only."""
    environment = dict(os.environ, PYTHONPATH=str(PYTHON_DIR))
    environment[_library.ENVIRONMENT_VARIABLE] = str(lib.path)
    result = _fresh_interpreter(
        "import sys; sys.path.insert(0, %r); import rpcalc; print(rpcalc.version())"
        % str(PYTHON_DIR), environment)
    assert result.returncode == 0, result.stderr
    assert result.stdout.strip() == "101"


def test_a_copied_package_with_its_library_needs_no_variable(tmp_path, lib):
    """What pip install leaves: the package with the library inside."""
    site = tmp_path / "site"
    shutil.copytree(PYTHON_DIR / "rpcalc", site / "rpcalc",
                    ignore=shutil.ignore_patterns("__pycache__", NAME))
    bundled = _put(site / "rpcalc" / NAME, Path(lib.path))
    environment = {key: value for key, value in os.environ.items()
                   if key != _library.ENVIRONMENT_VARIABLE}
    result = _fresh_interpreter(
        "import sys; sys.path.insert(0, %r); import rpcalc; "
        "print(rpcalc.raw.library().path); print(rpcalc.half_life('Co-60') > 0)" % str(site),
        environment)
    assert result.returncode == 0, result.stderr
    assert result.stdout.split() == [str(bundled), "True"]
