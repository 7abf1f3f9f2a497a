"""The exports that read or write a store run one at a time under one lock,
whichever layer calls them and from however many threads."""
import math
import threading

import pytest

import rpcalc
from rpcalc import raw

# Exports that use no store (the header lets them run at the same time).
FREE_EXPORTS = {"GETVERSION", "HALFLIFE", "GETBEQ", "GETMASS", "GETTOXIC", "GETDECAYMODE",
                "GETDECAYENG", "GETIDXTAB", "LISTCONSOL", "GETABSORB", "GETEXPOSURE",
                "GETELEM_ATTEN", "GETELEM_ATTEN_ENG", "GETMAT_ATTEN", "GETMAT_ATTEN_ENG"}


def test_every_export_is_either_a_store_export_or_free():
    assert raw.STORE_EXPORTS | FREE_EXPORTS == set(raw.EXPORTS)
    assert not raw.STORE_EXPORTS & FREE_EXPORTS


def _lock_free_elsewhere():
    """Whether another thread could take store_lock right now."""
    answer = []

    def probe():
        taken = raw.store_lock.acquire(blocking=False)
        if taken:
            raw.store_lock.release()
        answer.append(taken)

    thread = threading.Thread(target=probe)
    thread.start()
    thread.join()
    return answer[0]


class _Probe:
    """Stands in for a ctypes function: notes whether the lock was held
    while it ran."""

    def __init__(self, seen, name):
        self.seen = seen
        self.name = name

    def __call__(self, *arguments):
        self.seen[self.name] = not _lock_free_elsewhere()
        return 0


class _ProbeHandle:
    def __init__(self):
        self.seen = {}
        for name in raw.EXPORTS:
            setattr(self, name, _Probe(self.seen, name))


def _arguments(name):
    kinds = raw.EXPORTS[name][1]
    return [1 if kind is raw.c_int else 1.0 if kind is raw.c_double else None
            for kind in kinds]


def test_store_exports_hold_the_lock_while_they_run():
    handle = _ProbeHandle()
    library = raw.RawLibrary(handle)
    for name in raw.EXPORTS:
        getattr(library, name)(*_arguments(name))
    assert {name for name, held in handle.seen.items() if held} == raw.STORE_EXPORTS
    assert _lock_free_elsewhere()


def test_a_held_lock_keeps_a_sequence_of_calls_together(lib):
    # Another thread's DECAY waits until the holder is done.
    matrix = raw.decay_matrix()
    entered = threading.Event()
    results = []

    def other():
        entered.set()
        results.append(lib.DECAY(raw.decay_matrix(), 55, 137, 0, 1.0, 1.0, 1e9, 5, 2))

    with raw.store_lock:
        lib.RESETMEM()
        thread = threading.Thread(target=other)
        thread.start()
        entered.wait()
        thread.join(timeout=0.2)
        assert thread.is_alive()  # blocked on the lock
        count = lib.DECAY(matrix, 27, 60, 0, 1.0, 1.0, 1e9, 5, 2)
        assert count == 2  # Co-60 and Ni-60 only: nothing of the other thread
    thread.join()
    assert results == [5]  # then Cs-137, Ba-137m and Ba-137 join the inventory


THREADS = 8
CALLS = 10
# Parents whose trees together stay within the inventory's 300 nuclides.
PARENTS = ["U-238", "Th-232", "Co-60", "Cs-137", "Sr-90", "Am-241", "Ra-226", "I-131"]


def _run_threads(work):
    errors = []

    def guarded(k):
        try:
            work(k)
        except BaseException as error:  # noqa: BLE001 - reported below
            errors.append(error)

    threads = [threading.Thread(target=guarded, args=(k,)) for k in range(THREADS)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert errors == []


def test_threads_adding_to_the_inventory_add_up():
    """Eight threads add 1 mg portions of different parents at once; the
    inventory ends as the sum of the single-threaded inventories.
    Overlapping calls used to break it (codes -8, -7, 98, or a crash)."""
    grid = dict(points=20, t_min_s=1.0, quantity="activity")
    singles = {}
    for parent in PARENTS:
        rpcalc.reset_inventory()
        result = rpcalc.accumulate_decay(parent, 1e-3, 1e17, **grid)
        singles[parent] = {nuclide: result.of(nuclide) for nuclide in result.nuclides}
    rpcalc.reset_inventory()
    portions = {parent: 0 for parent in PARENTS}
    for k in range(THREADS):
        for i in range(CALLS):
            portions[PARENTS[(k + i) % len(PARENTS)]] += 1

    def work(k):
        for i in range(CALLS):
            rpcalc.accumulate_decay(PARENTS[(k + i) % len(PARENTS)], 1e-3, 1e17, **grid)

    _run_threads(work)
    total = rpcalc.accumulate_decay("Co-60", 1e-3, 1e17, **grid)
    portions["Co-60"] += 1
    expected = {}
    for parent, count in portions.items():
        for nuclide, values in singles[parent].items():
            sums = expected.setdefault(nuclide, [0.0] * len(values))
            for w, value in enumerate(values):
                sums[w] += count * value
    assert sorted(total.nuclides) == sorted(expected)
    # The stored inventory is the sum of the portions to rounding, in
    # whatever order the threads added them; broken calls are off by whole
    # portions or fail.
    for nuclide, values in expected.items():
        for got, wanted in zip(total.of(nuclide), values):
            assert math.isclose(got, wanted, rel_tol=1e-12, abs_tol=1e-300), nuclide


@pytest.mark.parametrize("parents", [
    [(92, 238, 0), (90, 232, 0), (92, 235, 0), (94, 239, 0), (95, 241, 0), (27, 60, 0),
     (55, 137, 0), (38, 90, 0)],
])
def test_threads_keeping_the_lock_across_a_reset_get_their_own_inventory(lib, parents):
    """The raw layer with the lock held over RESETMEM and DECAY gives each
    thread the single-threaded result."""
    def run(parent):
        matrix = raw.decay_matrix()
        with raw.store_lock:
            lib.RESETMEM()
            count = lib.DECAY(matrix, *parent, 1.0, 1.0, 3e16, 30, 2)
        return count, list(matrix[:raw.DECAY_COLUMNS * 31])

    expected = {parent: run(parent) for parent in parents}
    assert all(count > 0 for count, _ in expected.values())
    mismatches = []

    def work(k):
        for i in range(CALLS):
            parent = parents[(k + i) % len(parents)]
            if run(parent) != expected[parent]:
                mismatches.append(parent)

    _run_threads(work)
    assert mismatches == []


def test_readers_of_the_shield_and_the_floor_see_whole_updates():
    """Loaders and readers of the shield store overlap from many threads:
    each reading is that of one complete shield."""
    lead = (11.35, 2.0, [("Pb", 1.0)])
    iron = (7.874, 3.0, [("Fe", 1.0)])
    expected = set()
    for shield in (lead, iron):
        rpcalc.load_shield(*shield)
        expected.add(rpcalc.mean_free_paths(1e6))
    readings = []

    def work(k):
        for i in range(50):
            if k % 2:
                rpcalc.load_shield(*(lead if i % 2 else iron))
            else:
                readings.append(rpcalc.mean_free_paths(1e6))

    _run_threads(work)
    assert set(readings) <= expected
