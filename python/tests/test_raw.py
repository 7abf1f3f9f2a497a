"""The raw layer: exact signatures, results and error codes unchanged."""
import ctypes
import math

import pytest

from rpcalc import raw

CO60 = (27, 60, 0)


def test_every_export_is_bound_with_its_signature(lib):
    for name, (result, arguments) in raw.EXPORTS.items():
        function = getattr(lib, name)
        assert function.restype is result, name
        assert list(function.argtypes) == list(arguments), name


def test_version_and_energy_floor(lib):
    assert lib.GETVERSION() == 101
    assert lib.GETENERGYMIN() == 0
    assert lib.SETENERGYMIN(-5) == 0
    assert lib.GETENERGYMIN() == 0
    assert lib.SETENERGYMIN(250000) == 0
    assert lib.GETENERGYMIN() == 250000


@pytest.mark.parametrize("call,code", [
    (lambda lib: lib.HALFLIFE(0, 1, 0), -2.0),
    (lambda lib: lib.HALFLIFE(-1, 60, 0), -2.0),
    (lambda lib: lib.HALFLIFE(27, 60, 3), -2.0),
    (lambda lib: lib.GETBEQ(27, 271, 0, 1.0), -2.0),
    (lambda lib: lib.GETDECAYENG(27, 60, 0, 4), -2.0),
    (lambda lib: lib.GETELEM_ATTEN(155, 1e6), -2.0),
    (lambda lib: lib.GETELEM_ATTEN(82, 0.0), -9.0),
    (lambda lib: lib.GETABSORB(-1.0), -9.0),
    (lambda lib: lib.GETEXPOSURE(0.0), -9.0),
    (lambda lib: lib.GETBUILDUP(1.0, 1.0), -14.0),
])
def test_error_codes_come_back_unchanged(lib, call, code):
    lib.LOAD_BUILDUPT(raw.doubles(raw.BUILDUP_ROW), 2, 2)  # a refused table: none loaded
    result = call(lib)
    assert isinstance(result, float)
    assert result == code


def test_int_results_are_python_ints(lib):
    energies = raw.doubles(raw.LINE_ARRAY)
    intensities = raw.doubles(raw.LINE_ARRAY)
    assert lib.GETGAMMA(energies, intensities, 27, 0, 0) == -2
    count = lib.GETGAMMA(energies, intensities, *CO60)
    assert isinstance(count, int) and count >= 2


def test_line_arrays_are_one_based(lib):
    energies = raw.doubles(raw.LINE_ARRAY, [-7.0])
    intensities = raw.doubles(raw.LINE_ARRAY, [-7.0])
    count = lib.GETGAMMA(energies, intensities, *CO60)
    assert energies[0] == -7.0 and intensities[0] == -7.0
    listed = [energies[i] for i in range(1, count + 1)]
    assert listed == sorted(listed)
    # ENDF/B-VIII.1 energies of the two Co-60 lines; 100 eV takes in older
    # evaluations (1173.2 and 1332.5 keV) as well.
    assert any(abs(energy - 1173228.0) < 100.0 for energy in listed)
    assert any(abs(energy - 1332492.0) < 100.0 for energy in listed)


def test_activity_and_mass_are_inverse(lib):
    activity = lib.GETBEQ(*CO60, 1e-3)
    assert activity > 0
    assert math.isclose(lib.GETMASS(*CO60, activity), 1e-3, rel_tol=1e-12)
    # The mass is not checked: a negative mass gives a negative activity.
    assert math.isclose(lib.GETBEQ(*CO60, -1e-3), -activity, rel_tol=1e-12)


def test_decay_modes_fill_elements_one_to_n(lib):
    codes = raw.ints(8, [-1])
    percents = raw.doubles(8, [-1.0])
    count = lib.GETDECAYMODE(codes, percents, 95, 242, 1)
    assert count >= 2
    assert codes[0] == -1 and percents[0] == -1.0
    assert 4 in [codes[i] for i in range(1, count + 1)]  # isomeric transition
    assert math.isclose(sum(percents[i] for i in range(1, count + 1)), 100.0, rel_tol=1e-3)


def test_decay_writes_the_matrix_layout(lib):
    matrix = raw.decay_matrix()
    count = lib.DECAY(matrix, 27, 60, 0, 1.0, 1.0, 1e9, 10, 1)
    assert count == 2
    columns = raw.DECAY_COLUMNS
    assert [matrix[j] for j in range(1, 3)] == [270060.0, 280060.0]
    assert matrix[0] == 0.0 and matrix[3] == 0.0
    times = [matrix[w * columns] for w in range(1, 11)]
    assert times[0] == 0.0 and times[1] == 1.0
    assert math.isclose(times[-1], 1e9, rel_tol=1e-12)
    for w in range(1, 11):
        # Mass in g, each nuclide its own: Co-60 and Ni-60 share the atoms of
        # the gram at every time (a Ni-60 atom is lighter by the decay
        # energy, 5e-5 of its mass here), and Ni-60 only ever gains.
        cobalt, nickel = matrix[w * columns + 1], matrix[w * columns + 2]
        assert math.isclose(cobalt + nickel, 1.0, rel_tol=1e-4)
        assert cobalt + nickel <= 1.0
        assert nickel >= matrix[(w - 1) * columns + 2] if w > 1 else nickel == 0.0
    assert matrix[11 * columns + 1] == 0.0


def test_decay_failure_codes_pass_through(lib):
    matrix = raw.decay_matrix()
    assert lib.DECAY(matrix, 27, 60, 0, 0.0, 1.0, 1e9, 10, 1) == -3
    assert lib.DECAY(matrix, 1, 200, 0, 1.0, 1.0, 1e9, 10, 1) == 98


def test_list_utilities_use_one_based_arrays(lib):
    values = raw.doubles(6, [99.0, 3.0, 1.0, 2.0, 1.0, 5.0])
    index = raw.ints(6, [-1])
    assert lib.GETIDXTAB(values, index, 5) == 0
    assert index[0] == -1
    assert sorted(index[i] for i in range(1, 6)) == [1, 2, 3, 4, 5]
    assert [values[index[i]] for i in range(1, 6)] == [1.0, 1.0, 2.0, 3.0, 5.0]

    ordered = raw.doubles(6, [0.0, 1.0, 1.0, 2.0, 3.0, 3.0])
    heads = raw.ints(6)
    distances = raw.ints(6)
    assert lib.LISTCONSOL(ordered, heads, distances, 5) == 3
    assert [heads[i] for i in range(1, 4)] == [1, 3, 4]
    assert [distances[i] for i in range(2, 6)] == [1, 0, 0, 1]


def test_mixture_arrays_are_zero_based(lib):
    rows = raw.ints(3, [1, 8, 0])
    energies = raw.doubles(3, [1e6, 1e6, 0.0])
    weights = raw.doubles(3, [0.111894, 0.888106, 0.0])
    expected = 0.111894 * lib.GETELEM_ATTEN(1, 1e6) + 0.888106 * lib.GETELEM_ATTEN(8, 1e6)
    assert math.isclose(lib.GETMAT_ATTEN(rows, energies, weights), expected, rel_tol=1e-12)
    expected = (0.111894 * lib.GETELEM_ATTEN_ENG(1, 1e6)
                + 0.888106 * lib.GETELEM_ATTEN_ENG(8, 1e6))
    assert math.isclose(lib.GETMAT_ATTEN_ENG(rows, energies, weights), expected, rel_tol=1e-12)


def test_shield_arrays_carry_the_slab_in_element_zero(lib):
    a = raw.doubles(3, [11.35, 82.0, 0.0])
    b = raw.doubles(3, [5.0, 1.0, 0.0])
    assert lib.LOAD_SHIELD(a, b) == 2
    mu = lib.PHOTONATTEN(1e6)
    assert math.isclose(mu, 11.35 * lib.GETELEM_ATTEN(82, 1e6), rel_tol=1e-12)
    assert math.isclose(lib.GETMFP(1e6), 5.0 * mu, rel_tol=1e-12)
    assert math.isclose(lib.PHOTONENGABS(1e6), lib.GETELEM_ATTEN_ENG(82, 1e6), rel_tol=1e-12)
    assert lib.GETATTEN(*CO60) > 0
    assert lib.LOAD_SHIELD(raw.doubles(3, [0.0, 82.0]), b) == -11


def test_buildup_matrix_rows_are_501_wide(lib):
    matrix = raw.doubles(4 * raw.BUILDUP_ROW)
    table = [[0.0, 0.5, 1.0, 2.0], [4.0, 3.0, 2.5, 2.0], [2.0, 2.0, 1.8, 1.6],
             [1.0, 1.5, 1.4, 1.3]]
    for i, row in enumerate(table):
        for j, value in enumerate(row):
            matrix[i * raw.BUILDUP_ROW + j] = value
    assert lib.LOAD_BUILDUPT(matrix, 3, 3) == 0
    assert math.isclose(lib.GETBUILDUP(1.0, 2.0), 1.8, rel_tol=1e-12)
    assert math.isclose(lib.GETBUILDUP(1.0, 3.0), 2.15, rel_tol=1e-12)
    assert math.isclose(lib.GETBUILDUP(1.0, 0.5), 1.2, rel_tol=1e-12)
    assert math.isclose(lib.GETBUILDUP(1.5, 2.0), math.sqrt(1.8 * 1.6), rel_tol=1e-12)
    assert lib.GETBUILDUP(1.0, 5.0) == -10.0
    assert lib.GETBUILDUP(0.0, 1.0) == -13.0


def test_taylor_loader_returns_zero(lib):
    first = raw.doubles(5, [3.0, 1.0, 2.0, 3.0, 4.0])
    second = raw.doubles(5, [4.0, 1.0, 1.0, 1.0, 1.0])
    third = raw.doubles(5)
    fourth = raw.doubles(5)
    assert lib.LOAD_TAYLORS(first, second, third, fourth) == 0


def test_dose_exports_agree_with_each_other(lib):
    per_bq = lib.GETDOSE(*CO60)
    assert per_bq > 0
    assert math.isclose(lib.GETSV(*CO60, 3.7e10), 3.7e10 * per_bq, rel_tol=1e-9)
    assert lib.GETSV(1, 200, 0, 1.0) == 0.0  # a key that names no nuclide
    assert lib.GETSV(0, 60, 0, 1.0) == -2.0
    assert lib.GETMCNPWT(*CO60) > 1.99


def test_arrays_must_be_ctypes_arrays(lib):
    with pytest.raises(ctypes.ArgumentError):
        lib.GETGAMMA([0.0] * 1000, [0.0] * 1000, *CO60)
