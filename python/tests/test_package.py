"""The package's version and metadata."""
import os
import re
from pathlib import Path

import pytest

import rpcalc

ROOT = Path(__file__).resolve().parents[2]


def test_the_version_is_the_projects():
    text = (ROOT / "CMakeLists.txt").read_text()
    project_version = re.search(r"project\(rpcalc VERSION ([0-9.]+)", text).group(1)
    assert rpcalc.__version__ == project_version


def test_the_package_metadata_takes_the_version_from_the_package():
    text = (ROOT / "python" / "pyproject.toml").read_text()
    assert 'version = { attr = "rpcalc._version.__version__" }' in text
    # Nothing to install from an index: the machine may have none.
    assert re.search(r"^dependencies = \[\]$", text, re.M)


def test_an_installed_package_uses_its_own_library():
    """Under RPCALC_TEST_INSTALLED=1 (the CI's venv) the tests exercise the
    package pip installed, with the library it bundles."""
    if os.environ.get("RPCALC_TEST_INSTALLED") != "1":
        pytest.skip("the tests run against the source tree")
    package = Path(rpcalc.__file__).resolve().parent
    assert ROOT / "python" not in package.parents
    assert Path(rpcalc.raw.library().path) == package / rpcalc._library.LIBRARY_FILES[0]
    assert os.environ.get(rpcalc._library.ENVIRONMENT_VARIABLE) is None


def test_the_library_is_the_packages_version(lib):
    functions = rpcalc.stateless.library(lib)
    functions.require("rpcalc_version", "rpcalc_api_version")
    assert functions.rpcalc_version().decode() == rpcalc.__version__
    assert functions.rpcalc_api_version() >= 1
