"""Fixtures for the binding tests: the real library, with its stores put
back after every test.

The tests import the package from this source tree, or, with
RPCALC_TEST_INSTALLED=1, the one installed in the interpreter (pip install
./python). --without-numpy runs them as on a machine without NumPy, pandas
and matplotlib: the plain-list path of the results."""
import os
import sys
from pathlib import Path

import pytest

# Plots draw off-screen.
os.environ.setdefault("MPLBACKEND", "Agg")

PYTHON_DIR = Path(__file__).resolve().parent.parent
INSTALLED = os.environ.get("RPCALC_TEST_INSTALLED") == "1"
OPTIONAL_MODULES = ("numpy", "pandas", "matplotlib")


def pytest_addoption(parser):
    parser.addoption("--without-numpy", action="store_true",
                     help="hide NumPy, pandas and matplotlib from the package")


def pytest_configure(config):
    if config.getoption("--without-numpy"):
        # A None entry makes every import of the module raise ImportError.
        for name in OPTIONAL_MODULES:
            sys.modules[name] = None
    if not INSTALLED and str(PYTHON_DIR) not in sys.path:
        sys.path.insert(0, str(PYTHON_DIR))


@pytest.fixture
def without_numpy(monkeypatch):
    """The rest of the test runs as if NumPy, pandas and matplotlib were not
    installed."""
    for name in OPTIONAL_MODULES:
        monkeypatch.setitem(sys.modules, name, None)


@pytest.fixture(scope="session")
def lib():
    from rpcalc import raw
    return raw.library()


@pytest.fixture(autouse=True)
def clean_stores(lib):
    """Every test starts with no inventory and a zero energy floor."""
    lib.RESETMEM()
    lib.SETENERGYMIN(0)
    yield
    lib.RESETMEM()
    lib.SETENERGYMIN(0)
