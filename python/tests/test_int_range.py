"""Integers that do not fit a C int are refused before the call, in both
layers, and leave every store as it was."""
import math

import pytest

import rpcalc
from rpcalc import raw

TOO_BIG = raw.INT_MAX + 1
TOO_SMALL = raw.INT_MIN - 1


class _Recorder:
    """Stands in for one ctypes function: records the arguments it gets."""

    def __init__(self, calls, name):
        self.calls = calls
        self.name = name

    def __call__(self, *arguments):
        self.calls.append((self.name, arguments))
        return 0


class _FakeHandle:
    """A library handle whose exports only record their calls."""

    def __init__(self):
        self.calls = []
        self._name = "fake"
        for name in raw.EXPORTS:
            setattr(self, name, _Recorder(self.calls, name))


def _placeholder(kind):
    if kind is raw.c_int:
        return 1
    if kind is raw.c_double:
        return 1.0
    return None  # an array: the recorder does not read it


INT_SLOTS = [(name, i) for name, (_, arguments) in raw.EXPORTS.items()
             for i, kind in enumerate(arguments) if kind is raw.c_int]


@pytest.mark.parametrize("name,position", INT_SLOTS)
@pytest.mark.parametrize("value", [TOO_BIG, TOO_SMALL, 2**32 + 27, -(2**63)])
def test_an_int_outside_the_c_range_never_reaches_the_export(name, position, value):
    fake = _FakeHandle()
    library = raw.RawLibrary(fake)
    arguments = [_placeholder(kind) for kind in raw.EXPORTS[name][1]]
    arguments[position] = value
    with pytest.raises(ValueError, match=f"{name}: argument {position + 1} is {value}"):
        getattr(library, name)(*arguments)
    assert fake.calls == []


@pytest.mark.parametrize("name,position", INT_SLOTS)
@pytest.mark.parametrize("value", [raw.INT_MAX, raw.INT_MIN, 0, True])
def test_ints_inside_the_c_range_pass_unchanged(name, position, value):
    fake = _FakeHandle()
    library = raw.RawLibrary(fake)
    arguments = [_placeholder(kind) for kind in raw.EXPORTS[name][1]]
    arguments[position] = value
    getattr(library, name)(*arguments)
    assert fake.calls == [(name, tuple(arguments))]


def test_the_limits_are_those_of_a_32_bit_int():
    assert (raw.INT_MIN, raw.INT_MAX) == (-2147483648, 2147483647)


def test_int_arrays_refuse_values_that_do_not_fit():
    assert list(raw.ints(3, [raw.INT_MIN, raw.INT_MAX])) == [raw.INT_MIN, raw.INT_MAX, 0]
    with pytest.raises(ValueError, match="element 1 is 4294967378"):
        raw.ints(3, [1, 2**32 + 82])


def test_the_real_library_answers_at_the_limits(lib):
    # In range, the library itself gives its code.
    assert lib.HALFLIFE(raw.INT_MAX, 60, 0) == -2.0
    assert lib.GETELEM_ATTEN(raw.INT_MIN, 1e6) == -2.0
    matrix = raw.decay_matrix()
    assert lib.DECAY(matrix, 27, 60, 0, 1.0, 1.0, 1e9, raw.INT_MAX, 2) == -4


@pytest.mark.parametrize("call", [
    lambda: rpcalc.half_life((2**32 + 27, 60, 0)),
    lambda: rpcalc.half_life((27, 2**32 + 60, 0)),
    lambda: rpcalc.activity((27, 60, -(2**32)), 1.0),
    lambda: rpcalc.gamma_lines((27, 60, 2**32)),
    lambda: rpcalc.dose_rate((2**32 + 27, 60, 0), 1.0),
    lambda: rpcalc.attenuation(2**32 + 82, 1e6),
    lambda: rpcalc.energy_absorption(-(2**32) + 82, 1e6),
    lambda: rpcalc.mixture_attenuation([(2**32 + 82, 1.0)], 1e6),
    lambda: rpcalc.set_energy_floor(2**32),
])
def test_the_friendly_layer_refuses_wrapped_ints(call):
    """Each of these used to answer for the value modulo 2**32 (Co-60,
    lead)."""
    with pytest.raises(ValueError, match="outside the C int range"):
        call()


def test_a_wrapped_point_count_leaves_the_inventory_untouched():
    with pytest.raises(ValueError, match="outside the C int range"):
        rpcalc.accumulate_decay("Co-60", 1.0, 1e9, points=2**32 + 10)
    # The inventory is still empty: its spectrum is refused.
    with pytest.raises(rpcalc.NuclideNotFound):
        rpcalc.inventory_gamma_lines()
    # And a stored inventory keeps its amounts.
    first = rpcalc.accumulate_decay("Co-60", 1.0, 1e9, points=10)
    with pytest.raises(ValueError):
        rpcalc.accumulate_decay("Co-60", 1.0, 1e9, points=2**32 + 10)
    second = rpcalc.accumulate_decay("Co-60", 1.0, 1e9, points=10)
    assert math.isclose(second.of("Co-60")[0], 2 * first.of("Co-60")[0], rel_tol=1e-12)


def test_a_wrapped_energy_floor_leaves_the_floor():
    rpcalc.set_energy_floor(1000)
    with pytest.raises(ValueError):
        rpcalc.set_energy_floor(2**32 + 5)
    assert rpcalc.energy_floor() == 1000


@pytest.mark.parametrize("energies,depths,code", [
    (601, 3, -11),  # more energies than a row of the layout holds
    (3, 601, -11),
    (501, 3, -11),
    (500, 3, 0),    # the largest table
    (3, 2, -12),
])
def test_buildup_tables_of_any_size_get_the_library_code(energies, depths, code):
    energy_axis = [1.0 + j for j in range(energies)]
    depth_axis = [float(depths - i) for i in range(depths)]
    factors = [[1.5] * energies for _ in range(depths)]
    if code == 0:
        rpcalc.load_buildup_table(energy_axis, depth_axis, factors)
        assert math.isclose(rpcalc.buildup(250.0, 2.0), 1.5, rel_tol=1e-12)
        return
    with pytest.raises(rpcalc.RpcalcError) as caught:
        rpcalc.load_buildup_table(energy_axis, depth_axis, factors)
    assert caught.value.code == code
    assert caught.value.export == "LOAD_BUILDUPT"
