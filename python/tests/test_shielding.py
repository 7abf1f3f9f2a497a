"""rpcalc.shielding: dose rates behind layers, thicknesses for targets,
progeny and materials through the library's stateless functions, checked
against published rate constants, against each other (a nuclide and its own
line list give one answer) and for the errors the binding raises."""
import math
import threading

import pytest

import rpcalc
from rpcalc import shielding as sh

YEAR = 365.25 * 86400


@pytest.mark.parametrize("nuclide,published,quantity,tolerance", [
    # H*(10) rate constants, uSv m2/(h GBq); air kerma from 13.1 and 3.25
    # R cm2/(h mCi) times 23.69 uGy m2/(h GBq) per R cm2/(h mCi). The
    # published values rest on older decay and coefficient data, hence 3 %
    # and 5 %.
    ("Co-60", 351.0, "h*10", 0.03),
    ("Cs-137", 93.0, "h*10", 0.03),
    ("Co-60", 13.1 * 23.69, "air_kerma", 0.05),
    ("Cs-137", 3.25 * 23.69, "air_kerma", 0.05),
])
def test_rate_constants(nuclide, published, quantity, tolerance):
    per_gbq_micro = sh.dose_rate(nuclide, 1e9, quantity=quantity) * 1e6
    assert per_gbq_micro == pytest.approx(published, rel=tolerance)


def test_distances_layers_and_beam():
    rates = sh.dose_rate("Co-60", 1e9, distances_m=[1.0, 2.0, 4.0])
    assert rates[1] == pytest.approx(rates[0] / 4, rel=1e-12)
    assert rates[2] == pytest.approx(rates[0] / 16, rel=1e-12)
    layers = [("lead", 5.0), ("concrete", 30.0)]
    broad, notes = sh.dose_rate("Co-60", 1e9, 2.0, layers, with_notes=True)
    narrow = sh.dose_rate("Co-60", 1e9, 2.0, layers, beam="narrow")
    assert 0 < narrow < broad < rates[1]
    assert isinstance(notes, list)
    # the default density of lead is the tables' 11.35 g/cm3
    assert sh.dose_rate("Co-60", 1e9, 2.0, [("lead", 5.0, 11.35), ("concrete", 30.0)]) == broad
    # a mixture of table rows by mass fraction
    assert sh.dose_rate("Co-60", 1e9, 1.0, [sh.Layer({"Fe": 0.98, "C": 0.02}, 2.0, 7.8)]) < \
        rates[0]


def test_thickness_for_a_target_gives_the_target():
    layers = [("lead", 0.0), ("concrete", 30.0)]
    thickness, rate = sh.thickness_for_target("Cs-137", 370e9, 2.5e-6, layers, solve_layer=0,
                                              distance_m=2.0)
    assert thickness > 0 and rate == pytest.approx(2.5e-6, rel=1e-5)
    check = sh.dose_rate("Cs-137", 370e9, 2.0, [("lead", thickness), ("concrete", 30.0)])
    assert check == pytest.approx(2.5e-6, rel=1e-5)
    narrow, _ = sh.thickness_for_target("Cs-137", 370e9, 2.5e-6, layers, 0, 2.0, beam="narrow")
    assert narrow < thickness  # without buildup the answer is too thin


def test_progeny_and_the_line_list_of_the_same_source():
    members = sh.progeny("Cs-137")
    assert [m.name for m, _ in members] == ["Cs-137", "Ba-137m"]
    assert members[0][1] == 1.0 and 0.9 < members[1][1] < 1.0
    assert [m.name for m, _ in sh.progeny("Sr-90")] == ["Sr-90", "Y-90"]
    ra = [m.name for m, _ in sh.progeny("Ra-226")]
    assert "Po-214" in ra and "Pb-210" not in ra
    assert "Pb-210" in [m.name for m, _ in sh.progeny("Ra-226", limit_s=100 * YEAR)]
    # the nuclide with its progeny equals the line list of its members
    lines = []
    for member, ratio in members:
        lines += [(line.energy_ev, line.intensity * ratio) for line in rpcalc.photon_lines(member)]
    by_nuclide = sh.dose_rate("Cs-137", 1e9, 1.0, [("lead", 1.0)])
    by_lines = sh.dose_rate(lines, 1e9, 1.0, [("lead", 1.0)])
    assert by_lines == pytest.approx(by_nuclide, rel=1e-9)
    alone = sh.dose_rate("Cs-137", 1e9, progeny=False)
    assert alone < sh.dose_rate("Cs-137", 1e9) / 100


def test_a_source_of_an_age_carries_its_real_ingrowth():
    # a day-old Cs-137 source has Ba-137m (2.55 min) grown in fully, a fresh
    # one has none; the activity given is the parent's now
    equilibrium = sh.dose_rate("Cs-137", 1e9, 2.0, [("lead", 1.0)])
    assert sh.dose_rate("Cs-137", 1e9, 2.0, [("lead", 1.0)], age_s=86400) == pytest.approx(
        equilibrium, rel=1e-6)
    assert sh.dose_rate("Cs-137", 1e9, age_s=0) == pytest.approx(
        sh.dose_rate("Cs-137", 1e9, progeny=False), rel=1e-9)
    # Ra-226 ten years on carries Pb-210, which the equilibrium selection leaves out
    young = sh.dose_rate("Ra-226", 1e9, age_s=1 * YEAR, cutoff_ev=0)
    old = sh.dose_rate("Ra-226", 1e9, age_s=30 * YEAR, cutoff_ev=0)
    assert old > young
    thickness, rate = sh.thickness_for_target("Cs-137", 1e9, 1e-6, [("lead", 0.0)], 0, 1.0,
                                              age_s=86400)
    assert rate == pytest.approx(1e-6, rel=1e-5)
    with pytest.raises(ValueError):
        sh.dose_rate("Cs-137", 1e9, age_s=86400, progeny=False)
    with pytest.raises(ValueError):
        sh.dose_rate("Cs-137", 1e9, age_s=-1.0)


def test_an_inventory_spectrum_is_a_source():
    spectrum = rpcalc.Inventory({"Cs-137": "1 GBq"}).spectrum(YEAR)
    rate = sh.dose_rate(spectrum, spectrum.total_activity)
    # a year on: Cs-137 and Ba-137m in equilibrium, the parent 2.3 % weaker
    expected = sh.dose_rate("Cs-137", 1e9 * math.exp(-math.log(2) * YEAR /
                                                      rpcalc.half_life("Cs-137")))
    assert rate == pytest.approx(expected, rel=1e-4)


def test_materials_and_media():
    lead = sh.material("lead")
    assert (lead.id, lead.symbol, lead.default_density_g_cm3) == (82, "Pb", 11.35)
    steel = sh.material("stainless-316")
    assert steel.default_density_g_cm3 == 8.0 and steel.buildup_medium == "iron"
    assert dict(steel.parts)[26] == pytest.approx(0.665)
    assert sh.material(154).key == sh.material("water").key
    assert {"carbon-steel", "stainless-304", "stainless-316"} <= \
        {m.key for m in sh.materials()}
    assert "concrete" in sh.buildup_media()
    factor, notes = sh.buildup_factor("water", 1e6, 4.0)
    assert factor == pytest.approx(7.58, rel=0.02)  # the G-P data's spot value
    deep, notes = sh.buildup_factor("iron", 1e6, 60.0)
    assert notes and "past 40 mfp" in notes[0]


def test_concrete_is_nbs04_and_a_named_mixture_can_be_a_part():
    # "concrete" is the NBS 04 ordinary concrete (2.35 g/cm3, buildup of
    # concrete); NIST's ordinary concrete keeps row 132 as "nist-concrete".
    concrete = sh.material("concrete")
    assert (concrete.id, concrete.default_density_g_cm3, concrete.buildup_medium) == \
        (204, 2.35, "concrete")
    assert dict(concrete.parts)[14] == 0.315092 and len(concrete.parts) == 10
    assert sh.material("nist-concrete").id == 132 == sh.material(132).id
    # typed as the mixture of its parts, with the concrete medium named: the
    # catalog entry's dose behind 30 cm
    mixture = {row: fraction for row, fraction in concrete.parts}
    catalog = sh.dose_rate("Cs-137", 1e9, layers=[("concrete", 30.0)])
    typed = sh.dose_rate("Cs-137", 1e9, layers=[sh.Layer(mixture, 30.0, 2.35, "concrete")])
    assert typed == pytest.approx(catalog, rel=0.01)
    # a named mixture as a part brings its rows, scaled by its fraction
    whole = sh.dose_rate("Co-60", 1e9, layers=[({"concrete": 1.0}, 30.0, 2.35)])
    assert whole == pytest.approx(sh.dose_rate("Co-60", 1e9, layers=[(mixture, 30.0, 2.35)]),
                                  rel=1e-12)


def test_buildup_rules_and_mixtures():
    lead_concrete = [("lead", 2.0), ("concrete", 30.0)]
    concrete_lead = [("concrete", 30.0), ("lead", 2.0)]
    rate = {(rule, name): sh.dose_rate("Cs-137", 1e9, 1.0, layers, buildup_rule=rule)
            for rule in sh.BUILDUP_RULES
            for name, layers in (("lc", lead_concrete), ("cl", concrete_lead))}
    # The default takes concrete's buildup, the larger, in both orders; the
    # last layer's rule gives the same for lead then concrete and lead's
    # smaller one for concrete then lead.
    assert rate["largest", "lc"] == rate["last", "lc"]
    assert rate["largest", "cl"] == pytest.approx(rate["largest", "lc"], rel=1e-12)
    assert rate["largest", "cl"] > 5 * rate["last", "cl"]
    assert sh.dose_rate("Cs-137", 1e9, 1.0, concrete_lead) == rate["largest", "cl"]
    assert rate["last", "cl"] < rate["broder", "cl"] < rate["largest", "cl"]
    # Water typed as a mixture builds up at its equivalent Z: within a few per
    # cent of water's own factors, and the same as the catalog's water when
    # it is asked for its equivalent Z.
    mix = sh.Layer({"H": 0.111894, "O": 0.888106}, 40.0, 1.0)
    water = sh.dose_rate("Co-60", 1e9, 1.0, [("water", 40.0, 1.0)])
    assert sh.dose_rate("Co-60", 1e9, 1.0, [mix]) == pytest.approx(water, rel=0.03)
    assert sh.dose_rate("Co-60", 1e9, 1.0, [mix]) == pytest.approx(
        sh.dose_rate("Co-60", 1e9, 1.0, [sh.Layer("water", 40.0, 1.0, sh.EQUIVALENT_Z)]),
        rel=1e-3)
    with pytest.raises(ValueError):
        sh.dose_rate("Co-60", 1e9, 1.0, concrete_lead, buildup_rule="first")


@pytest.mark.parametrize("call,error", [
    (lambda: sh.dose_rate("Co-60", 1e9, quantity="dose"), ValueError),
    (lambda: sh.dose_rate("Co-60", 1e9, beam="wide"), ValueError),
    (lambda: sh.dose_rate("Co-60", 1e9, layers=[("unobtainium", 1.0)]), rpcalc.InvalidArgument),
    (lambda: sh.dose_rate("Co-60", 1e9, 0.0), rpcalc.InvalidArgument),
    (lambda: sh.dose_rate("Co-60", -1.0), rpcalc.InvalidArgument),
    (lambda: sh.dose_rate("Co-99", 1e9), rpcalc.NuclideNotFound),
    (lambda: sh.dose_rate("Co-60", 1e9, 0.1, [("lead", 20.0)]), rpcalc.InvalidArgument),
    (lambda: sh.dose_rate("Co-60", 1e9, buildup_medium="cheese"), rpcalc.InvalidArgument),
    (lambda: sh.thickness_for_target("Co-60", 1e9, 1e-30, [("lead", 0.0)], 0, 0.1),
     rpcalc.InvalidArgument),
    (lambda: sh.thickness_for_target("Co-60", 1e9, 1e-6, [("lead", 0.0)], 1), ValueError),
    (lambda: sh.material(2**40), ValueError),
    (lambda: sh.dose_rate("Co-60", 1e9, layers=[("lead",)]), TypeError),
])
def test_errors(call, error):
    with pytest.raises(error):
        call()


def test_threads_get_the_single_threaded_answers():
    cases = [("Co-60", "h*10"), ("Cs-137", "air_kerma"), ("Ir-192", "effective_iso"),
             ("I-131", "exposure")] * 2
    layers = [("lead", 2.0), ("concrete", 20.0)]
    expected = [sh.dose_rate(n, 1e9, 2.0, layers, quantity=q) for n, q in cases]
    results = [None] * len(cases)

    def work(i):
        for _ in range(20):
            results[i] = sh.dose_rate(cases[i][0], 1e9, 2.0, layers, quantity=cases[i][1])

    threads = [threading.Thread(target=work, args=(i,)) for i in range(len(cases))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert results == expected


def test_a_buildup_table_of_ones_own():
    # factors 2 beyond 1 mfp at every energy: twice the rate with factors 1
    # behind 5 cm of lead (the 662 keV line lies about 5 mfp deep)
    energies, depths = [1e5, 1e6, 3e6], [1.0, 2.0, 10.0, 50.0]
    ones = (energies, depths, [[1.0] * 3 for _ in depths])
    twos = (energies, depths, [[2.0] * 3 for _ in depths])
    layers = [("lead", 5.0)]
    one = sh.dose_rate("Cs-137", 1e9, layers=layers, cutoff_ev=600e3, buildup_table=ones)
    two, notes = sh.dose_rate("Cs-137", 1e9, layers=layers, cutoff_ev=600e3, buildup_table=twos,
                              with_notes=True)
    assert two == pytest.approx(2 * one, rel=1e-12) and not notes
    # beyond the table's depths: its largest depth's factor, and a note
    deep, notes = sh.dose_rate("Cs-137", 1e9, layers=[("lead", 50.0)], cutoff_ev=600e3,
                               buildup_table=(energies, [0.5, 1.0, 2.0], [[2.0] * 3] * 3),
                               with_notes=True)
    assert deep > 0 and any("caller's buildup table" in n for n in notes)
    with pytest.raises(rpcalc.InvalidArgument):
        sh.dose_rate("Cs-137", 1e9, layers=layers, beam="narrow", buildup_table=twos)
    with pytest.raises(ValueError):
        sh.dose_rate("Cs-137", 1e9, layers=layers, buildup_table=(energies, depths, [[1.0]]))
