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


def test_the_console_script_is_the_bundled_tool():
    text = (ROOT / "python" / "pyproject.toml").read_text()
    assert re.search(r'^rpcalc = "rpcalc._cli:main"$', text, re.M)
    from rpcalc import _cli
    program, argv, environment = _cli.command(["info", "Co-60"])
    assert program == str(_cli.TOOL) and argv == [program, "info", "Co-60"]
    # The bundled directory comes first on the loader's path, the caller's after it.
    assert environment[_cli.SEARCH_PATH].split(os.pathsep)[0] == str(_cli.BUNDLED)


def test_without_a_bundled_tool_the_command_says_what_to_do(monkeypatch, capsys, tmp_path):
    from rpcalc import _cli
    monkeypatch.setattr(_cli, "TOOL", tmp_path / "rpcalc")
    assert _cli.main(["--version"]) == 127
    assert "nlohmann-json3-dev" in capsys.readouterr().err


def test_an_installed_package_runs_its_command():
    """pip install ./python puts the `rpcalc` command in the environment's
    bin/, running the tool built with the package."""
    if os.environ.get("RPCALC_TEST_INSTALLED") != "1":
        pytest.skip("the tests run against the source tree")
    import subprocess
    import sys
    from rpcalc import _cli
    assert _cli.TOOL.is_file()
    command = Path(sys.executable).parent / "rpcalc"
    for argv in ([str(command), "--version"], [sys.executable, "-m", "rpcalc", "--version"]):
        shown = subprocess.run(argv, capture_output=True, text=True, check=True).stdout
        assert shown.startswith(f"rpcalc {rpcalc.__version__},"), shown
    info = subprocess.run([str(command), "info", "Cs-137"], capture_output=True, text=True,
                          check=True).stdout
    assert rpcalc.readable_half_life("Cs-137") in info


def test_the_library_is_the_packages_version(lib):
    functions = rpcalc.stateless.library(lib)
    functions.require("rpcalc_version", "rpcalc_api_version")
    assert functions.rpcalc_version().decode() == rpcalc.__version__
    assert functions.rpcalc_api_version() >= 1


@pytest.mark.parametrize("name,expected", [
    # (daughter, mode code) of each branch, in the order of the decay data.
    ("Cs-137", [("Ba-137", 7), ("Ba-137m", 8)]),
    ("Co-60", [("Ni-60", 7)]),
    ("Tc-99m", None),  # both an isomeric transition and a beta- branch
    ("Cf-252", None),  # alpha and spontaneous fission
    ("Ni-60", []),
])
def test_decay_branches_follow_the_decay_data(name, expected):
    branches = rpcalc.decay_branches(name)
    modes = rpcalc.decay_modes(name)
    # The same branches as the decay modes, with the fractions in percent.
    assert [branch.mode for branch in branches] == [mode.code for mode in modes]
    for branch, mode in zip(branches, modes):
        assert branch.fraction == pytest.approx(mode.percent / 100.0, rel=1e-12)
    if expected is not None:
        assert [(str(branch.daughter), branch.mode) for branch in branches] == expected
    fission = [branch for branch in branches if branch.mode == 1]
    assert all(branch.is_fission for branch in fission)


@pytest.mark.parametrize("parent,daughter", [
    # Electron capture / beta+ followed by two protons: three charges and two
    # masses down, which no mode code says.
    ("Si-23", "Na-21"), ("S-27", "Al-25"), ("Ar-31", "P-29"), ("Ca-35", "Cl-33"),
])
def test_a_two_proton_branch_has_its_true_daughter(parent, daughter):
    daughters = [str(branch.daughter) for branch in rpcalc.decay_branches(parent)]
    assert daughter in daughters


def test_branches_of_an_unknown_nuclide():
    with pytest.raises(rpcalc.NuclideNotFound) as caught:
        rpcalc.decay_branches("Co-99")
    assert caught.value.export == "rpcalc_nuclide_branches"
