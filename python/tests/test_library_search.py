"""Finding the shared library."""
import os
import subprocess
import sys
from pathlib import Path

import pytest

from rpcalc import _library

PYTHON_DIR = Path(__file__).resolve().parent.parent


def test_the_environment_variable_names_the_library(monkeypatch, lib):
    path = Path(lib.path)
    monkeypatch.setenv(_library.ENVIRONMENT_VARIABLE, str(path))
    assert _library.find_library() == path


def test_a_missing_library_in_the_environment_variable_is_an_error(monkeypatch, tmp_path):
    monkeypatch.setenv(_library.ENVIRONMENT_VARIABLE, str(tmp_path / "nowhere.so"))
    with pytest.raises(_library.LibraryNotFound, match="nowhere.so"):
        _library.find_library()


def test_without_the_variable_the_build_tree_is_searched(monkeypatch):
    monkeypatch.delenv(_library.ENVIRONMENT_VARIABLE, raising=False)
    build_tree = [path for path in _library.candidates() if "build" in path.parts]
    if not any(path.is_file() for path in build_tree):
        pytest.skip("no library in the project's build tree")
    found = _library.find_library()
    assert found.is_file()
    assert found.name in _library.LIBRARY_FILES


def test_a_fresh_interpreter_loads_the_library_from_the_variable(lib):
    """The package works from a plain interpreter, standard library only."""
    environment = dict(os.environ, PYTHONPATH=str(PYTHON_DIR))
    environment[_library.ENVIRONMENT_VARIABLE] = str(lib.path)
    result = subprocess.run(
        [sys.executable, "-B", "-I", "-c",
         "import sys; sys.path.insert(0, %r); import rpcalc; print(rpcalc.version())"
         % str(PYTHON_DIR)],
        env=environment, capture_output=True, text=True, check=True)
    assert result.stdout.strip() == "101"
