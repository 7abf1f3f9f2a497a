"""Fixtures for the binding tests: the real library, with its stores put
back after every test."""
import sys
from pathlib import Path

import pytest

PYTHON_DIR = Path(__file__).resolve().parent.parent
if str(PYTHON_DIR) not in sys.path:
    sys.path.insert(0, str(PYTHON_DIR))

from rpcalc import raw  # noqa: E402


@pytest.fixture(scope="session")
def lib():
    return raw.library()


@pytest.fixture(autouse=True)
def clean_stores(lib):
    """Every test starts with no inventory and a zero energy floor."""
    lib.RESETMEM()
    lib.SETENERGYMIN(0)
    yield
    lib.RESETMEM()
    lib.SETENERGYMIN(0)
