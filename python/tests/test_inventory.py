"""rpcalc.Inventory against the real library: decay of mixtures checked
against closed-form Bateman solutions written here, the whole U-238 series,
the fission share of Cf-252, members with Z >= 100, spectra of any size,
and independence from every store and thread."""
import math
import threading

import pytest

import rpcalc
from rpcalc import stateless
from rpcalc.results import optional

YEAR = 365.25 * 86400.0
LN2 = math.log(2.0)


@pytest.fixture(scope="module", autouse=True)
def stateless_functions(lib):
    found = stateless.library(lib)
    absent = [name for name in ("rpcalc_decay", "rpcalc_spectrum") if name in found.missing]
    if absent:
        pytest.skip(f"the library does not export {', '.join(absent)} yet")
    return found


def rate(name):
    # The library's decay constant: 1 / (half-life * 1.442695041), the mean
    # life of its tables; 7.7e-11 below ln 2 / half-life.
    return rpcalc.nuclide_data(name).decay_constant_per_s


def fraction(name, code):
    """The share of the decays in the branches of a decay mode code. The
    decay engine scales a nuclide's branches to add up to 1 (the evaluated
    percentages add up to 1 only within about 1e-7)."""
    branches = rpcalc.decay_branches(name)
    return (sum(branch.fraction for branch in branches if branch.mode == code)
            / sum(branch.fraction for branch in branches))


def merged_lines(result, w):
    """photons per second by energy at times[w], summed here from each
    member's own lines (GETPHOTONS at a zero floor) and activity."""
    merged = {}
    for key, activity in zip(result.keys, floats(result.activity[w])):
        if activity > 0:
            for line in rpcalc.photon_lines(key):
                merged[line.energy_ev] = merged.get(line.energy_ev, 0.0) + activity * line.intensity
    return merged


def check_spectrum(spectrum, result, w):
    merged = merged_lines(result, w)
    listed = dict(zip(floats(spectrum.energies), floats(spectrum.photons_per_s)))
    assert sorted(listed) == floats(spectrum.energies)  # ascending, each energy once
    assert listed.keys() == merged.keys()
    for energy, per_s in merged.items():
        assert math.isclose(listed[energy], per_s, rel_tol=1e-9, abs_tol=1e-12 * per_s), energy
    assert math.isclose(spectrum.total_activity, float(result.total()[w]), rel_tol=1e-12)
    for per_decay, per_s in zip(floats(spectrum.per_decay), floats(spectrum.photons_per_s)):
        assert math.isclose(per_s, per_decay * spectrum.total_activity, rel_tol=1e-12)


def daughter_activity(parent_activity, parent_rate, daughter_rate, branch, t):
    """Two-member Bateman solution: activity of a daughter born at 0."""
    return (branch * parent_activity * daughter_rate / (daughter_rate - parent_rate)
            * (math.exp(-parent_rate * t) - math.exp(-daughter_rate * t)))


def floats(values):
    return [float(v) for v in values]


# Times in no particular order, one repeated: the result keeps the order.
TIMES = [30 * YEAR, 0.0, 86400.0, YEAR, 100 * YEAR, 86400.0]


def test_cs137_and_sr90_follow_the_bateman_solution():
    result = rpcalc.Inventory({"Cs-137": "1 g", "Sr-90": "2 GBq"}).decay(TIMES)
    assert floats(result.times) == TIMES
    names = [str(name) for name in result.nuclides]
    assert names[:2] == ["Cs-137", "Sr-90"]  # the initial nuclides first
    assert {"Ba-137m", "Ba-137", "Y-90", "Zr-90"} <= set(names)
    cs0 = rpcalc.activity("Cs-137", 1.0)
    # Tolerance: the closed forms in double precision are good to ~1e-13 at
    # these times; 1e-9 leaves room for the engine's own rounding.
    for t, cs, sr, ba, y in zip(TIMES, result.of("Cs-137"), result.of("Sr-90"),
                                result.of("Ba-137m"), result.of("Y-90")):
        assert math.isclose(cs, cs0 * math.exp(-rate("Cs-137") * t), rel_tol=1e-9)
        assert math.isclose(sr, 2e9 * math.exp(-rate("Sr-90") * t), rel_tol=1e-9)
        assert math.isclose(ba, daughter_activity(cs0, rate("Cs-137"), rate("Ba-137m"),
                                                  fraction("Cs-137", 8), t),
                            rel_tol=1e-9, abs_tol=1e-9 * cs0)
        assert math.isclose(y, daughter_activity(2e9, rate("Sr-90"), rate("Y-90"), 1.0, t),
                            rel_tol=1e-9, abs_tol=1e-9 * 2e9)


def test_atoms_are_conserved_and_quantities_agree():
    inventory = rpcalc.Inventory({"Cs-137": "1 g", "Sr-90": "2 GBq", "Co-60": "1e18 atoms"})
    result = inventory.decay(TIMES)
    atoms = result["atoms"]
    initial = sum(floats(atoms[1]))  # t = 0
    for w in range(len(TIMES)):
        # Within the branch fractions' own sums (about 1e-6).
        assert math.isclose(sum(floats(atoms[w])), initial, rel_tol=1e-6)
    # Activity is lambda N; mass and ingestion dose follow the nuclide data.
    for j, key in enumerate(result.keys):
        if rpcalc.half_life(key) == 0:
            continue
        for w in range(len(TIMES)):
            n = float(atoms[w][j])
            assert math.isclose(float(result.activity[w][j]), rate(key) * n, rel_tol=1e-12,
                                abs_tol=1e-300)
            a = float(result.activity[w][j])
            assert math.isclose(float(result.mass[w][j]), rpcalc.mass(key, a), rel_tol=1e-9,
                                abs_tol=1e-300)
            grams = float(result.mass[w][j])
            assert math.isclose(float(result.ingestion_dose[w][j]),
                                rpcalc.ingestion_dose(key, grams), rel_tol=1e-9, abs_tol=1e-300)


def test_units_give_the_same_mixture():
    # atoms of 1 g: A / lambda with A the activity of 1 g
    atoms = rpcalc.activity("Co-60", 1.0) / rate("Co-60")
    ways = [{"Co-60": "1 g"}, {"Co-60": "1000 mg"}, {"Co-60": f"{atoms!r} atoms"},
            {"Co-60": f"{rpcalc.activity('Co-60', 1.0)!r} Bq"}]
    results = [floats(rpcalc.Inventory(way).decay([YEAR]).of("Co-60", "mass")) for way in ways]
    # Grams and milligrams are the same amount; atoms and becquerels come
    # through the exports' conversions, good to about 1e-15 each.
    for other in results[1:]:
        assert other == pytest.approx(results[0], rel=1e-12)
    numbers = rpcalc.Inventory({"Co-60": 1000}, unit="mg").decay([YEAR])
    assert floats(numbers.of("Co-60", "mass")) == pytest.approx(results[0], rel=1e-12)


def test_the_u238_series_to_a_billion_years_with_its_spectrum():
    inventory = rpcalc.Inventory({"U-238": "1 g"})
    times = [0.0, 1e3 * YEAR, 1e6 * YEAR, 1e9 * YEAR]
    result = inventory.decay(times)
    names = {str(name) for name in result.nuclides}
    assert {"Th-234", "Pa-234m", "U-234", "Th-230", "Ra-226", "Rn-222", "Po-218", "Pb-214",
            "Bi-214", "Po-214", "Pb-210", "Bi-210", "Po-210", "Pb-206"} <= names
    n0 = float(result.of("U-238", "atoms")[0])
    left = math.exp(-rate("U-238") * 1e9 * YEAR)
    assert math.isclose(float(result.of("U-238", "atoms")[-1]), n0 * left, rel_tol=1e-9)
    # Nearly everything that decayed is lead by then: the members between
    # hold U-234's equilibrium share, about 5.5e-5 of the uranium.
    assert math.isclose(float(result.of("Pb-206", "atoms")[-1]), n0 * (1 - left), rel_tol=1e-3)
    # Secular equilibrium: Ra-226's activity equals U-238's within 1e-3.
    assert math.isclose(float(result.of("Ra-226")[-1]), float(result.of("U-238")[-1]),
                        rel_tol=1e-3)
    check_spectrum(inventory.spectrum(1e9, time_unit="y"), result, 3)


def test_spectra_of_any_size():
    """Natural uranium and thorium together: more than 2000 lines, beyond
    the 999 of the inventory exports and the package's first capacity."""
    inventory = rpcalc.Inventory({"U-238": "1 g", "U-235": "1 g", "Th-232": "1 g"})
    result = inventory.decay([1e6 * YEAR])
    spectrum = inventory.spectrum(1e6, time_unit="y")
    assert len(spectrum) > 2000
    check_spectrum(spectrum, result, 0)


def test_cf252_reports_its_fission_share():
    times = [0.0, YEAR, 10 * YEAR]
    result = rpcalc.Inventory({"Cf-252": "1 ug"}).decay(times)
    assert result.fission is not None
    n0 = float(result.of("Cf-252", "atoms")[0])
    cf, cm = rate("Cf-252"), rate("Cm-248")
    to_cm = fraction("Cf-252", 2)
    for t, atoms in zip(times, floats(result.fission.atoms)):
        # Fissions of Cf-252, and of its alpha daughter Cm-248 (their
        # integral over the Cm-248 atoms of the two-member solution: 3e-5 of
        # the whole at 10 y); the next fissioning member, Pu-244, adds < 1e-12.
        own = fraction("Cf-252", 1) * n0 * (1 - math.exp(-cf * t))
        cm_atom_seconds = to_cm * n0 * cf / (cm - cf) * (
            (1 - math.exp(-cf * t)) / cf - (1 - math.exp(-cm * t)) / cm)
        expected = own + fraction("Cm-248", 1) * cm * cm_atom_seconds
        # The fissioned atoms are what the members leave of the initial
        # ones, so they carry the members' rounding: Cm-248 is 1.6e-9 above
        # its two-member solution, which makes the share 5e-8 low at 1 y.
        assert math.isclose(atoms, expected, rel_tol=1e-6, abs_tol=1e-12 * n0)
        cm_atoms = to_cm * n0 * cf / (cm - cf) * (math.exp(-cf * t) - math.exp(-cm * t))
        assert math.isclose(float(result.of("Cm-248", "atoms")[times.index(t)]), cm_atoms,
                            rel_tol=1e-8)
    per_atom = float(result.of("Cf-252", "mass")[0]) / n0
    assert math.isclose(float(result.fission.mass[-1]), float(result.fission.atoms[-1])
                        * per_atom, rel_tol=1e-6)
    # Atoms, the fissioned ones included, are conserved.
    for w in range(3):
        assert math.isclose(sum(floats(result.atoms[w])) + float(result.fission.atoms[w]), n0,
                            rel_tol=1e-6)
    assert rpcalc.Inventory({"Co-60": "1 g"}).decay([YEAR]).fission is None


def test_members_with_z_of_100_and_more_are_kept():
    result = rpcalc.Inventory({"Es-255": "1 ug"}).decay([0.0, 86400.0, 10 * 86400.0])
    assert "Fm-255" in [str(name) for name in result.nuclides]
    a0 = float(result.of("Es-255")[0])
    for t, fm in zip([0.0, 86400.0, 10 * 86400.0], floats(result.of("Fm-255"))):
        expected = daughter_activity(a0, rate("Es-255"), rate("Fm-255"), fraction("Es-255", 7), t)
        assert math.isclose(fm, expected, rel_tol=1e-8, abs_tol=1e-9 * a0)


def test_a_neutron_emitter_has_the_free_neutron_among_its_members():
    result = rpcalc.Inventory({"He-5": "1e10 atoms"}).decay([0.0, 3600.0])
    names = [str(name) for name in result.nuclides]
    assert "n" in names and "H-1" in names  # the neutron decays on to hydrogen
    neutron = rpcalc.nuclide_data("n")
    left = math.exp(-neutron.decay_constant_per_s * 3600.0)
    born = 1e10 * neutron_share("He-5")  # He-5 lives 1e-21 s: all of it at once
    assert math.isclose(float(result.of("n", "atoms")[1]) + float(result.of("H-1", "atoms")[1]),
                        born, rel_tol=1e-9)
    assert math.isclose(float(result.of("n", "atoms")[1]), born * left, rel_tol=1e-9)


def neutron_share(name):
    return sum(branch.fraction for branch in rpcalc.decay_branches(name)
               if str(branch.daughter) == "n")


def test_the_energy_floor_is_an_argument_not_the_store():
    inventory = rpcalc.Inventory({"Co-60": "1 GBq"})
    top = max(line.energy_ev for line in rpcalc.photon_lines("Co-60"))  # 2.5 MeV
    rpcalc.set_energy_floor(int(top) + 1)  # the store's floor: no Co-60 line above it
    below = inventory.decay([0.0])  # floor 0 by argument
    rpcalc.set_energy_floor(0)
    assert math.isclose(float(below.of("Co-60", "tissue_kerma_rate")[0]),
                        rpcalc.tissue_kerma_rate("Co-60", 1e9), rel_tol=1e-9)
    above = inventory.decay([0.0], energy_floor_ev=top)  # lines strictly above count
    assert float(above.of("Co-60", "tissue_kerma_rate")[0]) == 0.0
    assert len(inventory.spectrum(0.0, energy_floor_ev=top)) == 0
    assert len(inventory.spectrum(0.0, energy_floor_ev=top - 1)) == 1
    assert rpcalc.energy_floor() == 0


def test_the_spectrum_of_co60():
    spectrum = rpcalc.Inventory({"Co-60": "1 GBq"}).spectrum(0.0, kinds="gamma")
    assert spectrum.total_activity == pytest.approx(1e9, rel=1e-12)
    reference = {line.energy_ev: line.intensity for line in rpcalc.gamma_lines("Co-60")}
    assert dict(zip(floats(spectrum.energies), floats(spectrum.per_decay))) == pytest.approx(
        reference, rel=1e-12)
    assert floats(spectrum.photons_per_s) == pytest.approx(
        [1e9 * reference[e] for e in floats(spectrum.energies)], rel=1e-12)
    xrays = rpcalc.Inventory({"Co-60": "1 GBq"}).spectrum(0.0, kinds="xray")
    assert floats(xrays.energies) == pytest.approx(
        sorted(line.energy_ev for line in rpcalc.xray_lines("Co-60")), rel=1e-12)


def test_no_store_is_used_or_changed():
    inventory = rpcalc.Inventory({"Cs-137": "1 g"})
    first = inventory.decay(TIMES)
    second = inventory.decay(TIMES)  # a second run of the same cell
    assert floats(first.total()) == floats(second.total())
    with pytest.raises(rpcalc.NuclideNotFound):
        rpcalc.inventory_gamma_lines()  # the accumulated inventory is still empty
    by_decay = rpcalc.decay({"Cs-137": "1 g"}, TIMES)
    assert floats(by_decay.total()) == floats(first.total())


def test_threads_get_the_single_threaded_results():
    mixtures = [{"U-238": "1 g"}, {"Cs-137": "1 g", "Sr-90": "2 GBq"}, {"Cf-252": "1 ug"},
                {"Th-232": "10 g"}, {"Co-60": "1 TBq"}, {"Am-241": "1 mg"}, {"Ra-226": "1 g"},
                {"Pu-239": "1 g", "Am-242m": "1 mg"}]
    times = [0.0, 1.0, YEAR, 1e4 * YEAR, 1e9 * YEAR]

    def run(mixture):
        result = rpcalc.Inventory(mixture).decay(times)
        return [str(n) for n in result.nuclides], [floats(row) for row in result["atoms"]]

    expected = [run(mixture) for mixture in mixtures]
    found = [None] * len(mixtures)

    def work(k):
        for _ in range(3):
            found[k] = run(mixtures[k])

    threads = [threading.Thread(target=work, args=(k,)) for k in range(len(mixtures))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert found == expected


def test_the_plain_path_gives_the_same_numbers(without_numpy):
    plain = rpcalc.Inventory({"Cs-137": "1 g"}).decay(TIMES)
    assert type(plain.activity) is list
    assert plain.times == TIMES
    cs0 = rpcalc.activity("Cs-137", 1.0)
    assert plain.of("Cs-137")[1] == pytest.approx(cs0, rel=1e-12)
    spectrum = rpcalc.Inventory({"Cs-137": "1 g"}).spectrum("30 y")
    assert type(spectrum.energies) is list and len(spectrum) > 0


@pytest.mark.parametrize("mixture,times,kind,words", [
    ({"Co-99": "1 g"}, [0.0], rpcalc.NuclideNotFound, None),
    ({"Co-60": "1 g"}, [-1.0], rpcalc.InvalidArgument, None),
    ({"Ni-60": "1 Bq"}, [0.0], rpcalc.InvalidArgument, None),  # a stable nuclide has no Bq
])
def test_refused_arguments(mixture, times, kind, words):
    with pytest.raises(kind) as caught:
        rpcalc.Inventory(mixture).decay(times)
    assert caught.value.export == "rpcalc_decay" and caught.value.code < 0
    with pytest.raises(rpcalc.InvalidArgument):
        rpcalc.Inventory({"Co-60": "1 g"}).decay([0.0], energy_floor_ev=float("nan"))


def test_data_frames_and_plots_of_a_real_decay():
    result = rpcalc.Inventory({"Cs-137": "1 g"}).decay([0.0, YEAR, 10 * YEAR])
    if optional("pandas") is not None:
        frame = result.to_dataframe("activity")
        assert frame.loc[YEAR, "Cs-137"] == pytest.approx(float(result.of("Cs-137")[1]))
    if optional("matplotlib") is not None:
        import matplotlib.pyplot as pyplot
        ax = result.plot(time_unit="y")
        assert "total" in [line.get_label() for line in ax.get_lines()]
        pyplot.close("all")


def test_each_member_has_its_own_hstar10_and_the_total_is_the_sources():
    # Cs-137 with Ba-137m grown in (an hour is over 20 of its half-lives):
    # the members' own H*(10) add up to the dose rate of the nuclide with its
    # progeny in equilibrium, and Ba-137m carries nearly all of it.
    result = rpcalc.Inventory({"Cs-137": "1 GBq"}).decay([0.0, 3600.0, 86400.0])
    cs = [float(v) for v in result.of("Cs-137", "dose_rate")]
    ba = [float(v) for v in result.of("Ba-137m", "dose_rate")]
    assert ba[0] == 0.0 and cs[0] > 0.0
    equilibrium = rpcalc.dose_rate("Cs-137", 1e9)
    for t in (1, 2):
        assert math.isclose(cs[t] + ba[t], equilibrium, rel_tol=1e-4)
        assert ba[t] > 100 * cs[t]
    assert math.isclose(cs[0], rpcalc.dose_rate("Cs-137", 1e9, progeny=False), rel_tol=1e-9)


def test_times_of_any_form_give_the_same_result_and_results_stay_apart():
    numpy = pytest.importorskip("numpy")
    inventory = rpcalc.Inventory({"U-238": "1 g", "Cs-137": "1 mg"})
    listed = inventory.decay([0.0, 1.0, 2.5, 10.0], time_unit="y")
    as_array = inventory.decay(numpy.array([0, 1, 2.5, 10]), time_unit="y")
    as_texts = inventory.decay(["0 y", "1 y", "2.5 y", "10 y"])
    for other in (as_array, as_texts):
        assert list(other.times) == list(listed.times)
        assert other.activity.tolist() == listed.activity.tolist()
    # A later call, of another size, leaves the earlier results as they were.
    before = listed.activity.copy()
    inventory.decay(numpy.logspace(0, 12, 500))
    rpcalc.Inventory({"Co-60": "1 g"}).decay([5.0])
    assert (listed.activity == before).all()
    assert not listed.nuclides.flags.writeable
    for bad in ([1.0, float("inf")], numpy.array([1.0, numpy.nan])):
        with pytest.raises(ValueError):
            inventory.decay(bad)


@pytest.mark.parametrize("key,error", [((27.9, 60.2, 0.7), ValueError), (("27", 60, 0), TypeError)])
def test_an_inventory_takes_whole_number_keys_only(key, error):
    # (27.9, 60.2, 0.7) was truncated to Co-60 and decayed as such.
    with pytest.raises(error):
        rpcalc.Inventory({key: "1 g"})
    assert rpcalc.Inventory({(27.0, 60.0, 0.0): "1 g"}).amounts == \
        rpcalc.Inventory({"Co-60": "1 g"}).amounts


@pytest.mark.parametrize("amounts", [
    {"Co-" + "6" * 100_000: "1 g"},
    {"Co-60": "1 " + "g" * 100_000},
    {"Co-60": "1" * 100_000 + " g"},
])
def test_messages_of_huge_arguments_stay_short(amounts):
    with pytest.raises(ValueError) as caught:
        rpcalc.Inventory(amounts)
    assert len(str(caught.value)) < 300


def test_time_below_is_the_librarys_search():
    # I-131 waste: Xe-131m (11.9 d), fed by about 1 % of the decays, keeps
    # the activity above 1 Bq last.
    waste = rpcalc.Inventory({"I-131": "1 GBq"})
    found = waste.time_below("1 Bq")
    assert found.outcome == "found"
    assert found.last_above == rpcalc.Nuclide(54, 131, 1)
    assert 250 * 86400 < found.time_s < 330 * 86400
    # Co-60 alone: 1 % of the activity after log2(100) half-lives.
    co = rpcalc.Inventory({"Co-60": "1 g"})
    half_life = rpcalc.half_life("Co-60")
    assert co.time_below("1%").time_s == pytest.approx(math.log2(100) * half_life, rel=1e-5)
    assert co.time_below("1 mg").time_s == pytest.approx(math.log2(1000) * half_life, rel=1e-5)
    rate = co.time_below("1 uSv/h")
    assert rate.outcome == "found" and rate.value < 1e-6 <= rate.initial_value
    assert co.time_below("1 uGy/h", quantity="air_kerma").outcome == "found"
    with pytest.raises(ValueError):
        co.time_below("1 uGy/h")  # a kerma rate is no H*(10) rate
    with pytest.raises(ValueError):
        co.time_below("1 m")


@pytest.mark.parametrize("mixture", [{"Co-60": "1 g"}, {"U-238": "1 g", "Cs-137": "1 GBq"},
                                     {"Cf-252": "1 ug"}])
def test_the_library_writes_every_cell_it_is_handed(mixture):
    """The package hands rpcalc_decay memory that is not cleared: every field
    of every member's cells, the fission entry's too, must come back
    written. Memory filled with NaN shows any that is not."""
    numpy = pytest.importorskip("numpy")
    from types import SimpleNamespace

    from rpcalc import stateless

    def poisoned(shape):
        return numpy.full(shape, numpy.nan)

    functions = stateless.library()
    inventory = rpcalc.Inventory(mixture)
    times = numpy.array([0.0, 1.0, 3.2e7, 1e12])
    members, cells = stateless.decay(functions, inventory._initial(), times.copy(), 0.0,
                                     numpy=SimpleNamespace(empty=poisoned), capacity=4)
    assert cells.shape == (len(members), len(times), len(stateless.QUANTITY_FIELDS))
    assert numpy.isfinite(cells).all()
    # The same values as the package's own call.
    result = inventory.decay(times)
    assert (cells[:len(result.nuclides), :, 2].T == result.activity).all()
