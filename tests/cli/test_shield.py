"""rpcalc shield: per-line and total dose rates. With the slab exports' own
choices (narrow beam, soft-tissue kerma, no cut-off, no progeny) against
GETSV, GETABSORB and LOAD_SHIELD/GETMFP; with a buildup file of the user's
against closed forms of its factors; and the defaults (H*(10), 10 keV cut-off,
progeny, broad beam with built-in buildup) for what they must say and do."""
import math

import pytest

CO60 = (27, 60, 0)
CS137_BA137M = (56, 137, 1)


def shield_rows(rpcalc, *words):
    result = rpcalc("shield", *words, "--csv")
    assert result.status == 0, result.err
    rows = result.csv_rows()
    assert all(len(row) == len(rows[0]) for row in rows)
    return rows, result


def as_dicts(rows):
    return [dict(zip(rows[0], row)) for row in rows[1:]]


# The choices under which shield gives what the slab and dose-rate exports
# give: narrow beam, the soft-tissue kerma of GETSV, every line, no progeny.
EXPORTS_CHOICES = ["--narrow-beam", "--quantity", "tissue-kerma", "--cutoff", "0keV",
                   "--no-progeny"]
UNSHIELDED, SHIELDED = "unshielded_tissue_kerma_Gy_per_h", "shielded_tissue_kerma_Gy_per_h"


def test_lead_slab_without_buildup(rpcalc, lib):
    rows, _ = shield_rows(rpcalc, "Co-60", "--activity", "1GBq", "--material", "lead",
                          "--density", "11.35", "--thickness", "5cm", *EXPORTS_CHOICES,
                          "--min-share", "0")  # every line, the x-rays stopped too
    assert rows[0] == ["nuclide", "energy_eV", "photons_per_decay", "kind", "thickness_cm",
                       "depth_mfp", "transmission", UNSHIELDED, SHIELDED]
    lines, total = as_dicts(rows)[:-1], as_dicts(rows)[-1]
    assert total["nuclide"] == "total"
    assert all(l["nuclide"] == "Co-60" for l in lines)
    library_lines = sorted(lib.lines("GETPHOTONS", CO60))
    assert sorted((float(l["energy_eV"]), float(l["photons_per_decay"])) for l in lines) == \
        library_lines
    unshielded_total = lib.GETSV(*CO60, 1e9)
    # the same quantity as the dose-rate exports, summed line by line
    assert float(total[UNSHIELDED]) == pytest.approx(unshielded_total, rel=1e-12)
    weights = {e: lib.GETABSORB(e) * e * i for e, i in library_lines}
    assert lib.load_shield([(82, 1.0)], 11.35, 5.0) == 2
    shielded_sum = 0
    for line in lines:
        e = float(line["energy_eV"])
        unshielded = float(line[UNSHIELDED])
        assert unshielded == pytest.approx(unshielded_total * weights[e] / sum(weights.values()),
                                           rel=1e-9)
        if e < 1000:  # below the coefficient table: nothing gets through
            assert float(line[SHIELDED]) < 1e-300
            continue
        if line["depth_mfp"] == "":  # a transmission below the doubles' range
            assert lib.GETMFP(e) > 700 and float(line[SHIELDED]) == 0
            continue
        # narrow beam: the slab exports' mean free paths, exp(-mu x), no buildup
        assert float(line["depth_mfp"]) == pytest.approx(lib.GETMFP(e), rel=1e-12)
        assert float(line["transmission"]) == pytest.approx(math.exp(-lib.GETMFP(e)),
                                                            rel=1e-10, abs=1e-300)
        assert float(line[SHIELDED]) == pytest.approx(
            unshielded * math.exp(-lib.GETMFP(e)), rel=1e-10, abs=1e-300)
        shielded_sum += float(line[SHIELDED])
    assert float(total[SHIELDED]) == pytest.approx(shielded_sum, rel=1e-12)
    assert sum(float(l[UNSHIELDED]) for l in lines) == pytest.approx(unshielded_total, rel=1e-12)


BUILDUP_CSV = """# test table: factors grow with depth, fall with energy
depth_mfp,0.5MeV,1MeV,2MeV
1,1.5,1.4,1.3
4,3.0,2.5,2.0
2,2.0,1.8,1.6
10,6.0,4.5,3.5
"""


def table_csv(factor):
    """A buildup file whose factor at depth d (mean free paths, 1..100) is
    factor(d), the same at every energy."""
    depths = [1, 2, 5, 10, 20, 50, 100]
    return "d,0.1MeV,1MeV,3MeV\n" + "".join(
        f"{d},{factor(d)!r},{factor(d)!r},{factor(d)!r}\n" for d in depths)


@pytest.mark.parametrize("quantity,column", [
    ([], "hstar10_Sv_per_h"),
    (["--quantity", "air-kerma"], "air_kerma_Gy_per_h"),  # the quantity --quantity names
])
def test_buildup_table_is_applied(rpcalc, tmp_path, quantity, column):
    # Through 5 cm of lead every line lies deeper than 1 mfp: with factors 1
    # the transmission is exp(-d) (d the layers' depth without coherent
    # scattering); with factors 2 twice that; with factors 1 + d, that is
    # linear in depth, (1 + d) exp(-d). Closed forms of d = -ln T1.
    for name, factor in (("one", lambda d: 1.0), ("two", lambda d: 2.0),
                         ("linear", lambda d: 1.0 + d)):
        (tmp_path / f"{name}.csv").write_text(table_csv(factor))
    words = ["Co-60", "--activity", "1GBq", "--layer", "lead:5cm", "--cutoff", "300keV",
             "--min-share", "0", *quantity]
    runs = {name: as_dicts(shield_rows(rpcalc, *words, "--buildup", f"{name}.csv")[0])
            for name in ("one", "two", "linear")}
    checked = 0
    # every line; the total row mixes them
    for one, two, linear in zip(runs["one"][:-1], runs["two"][:-1], runs["linear"][:-1]):
        t1 = float(one["transmission"])
        assert 0 < t1 < math.exp(-1)
        d = -math.log(t1)
        assert float(two["transmission"]) == pytest.approx(2 * t1, rel=1e-12)
        assert float(linear["transmission"]) == pytest.approx((1 + d) * t1, rel=1e-12)
        assert float(linear["shielded_" + column]) == pytest.approx(
            float(linear["unshielded_" + column]) * (1 + d) * t1, rel=1e-12)
        checked += 1
    assert checked >= 3  # Co-60's lines above 300 keV: 347 keV, 826 keV, 1.17 and 1.33 MeV


def test_lines_deeper_than_the_table_are_reported(rpcalc, tmp_path):
    (tmp_path / "shallow.csv").write_text("d,0.5MeV,1MeV,2MeV\n0.5,1.2,1.2,1.1\n1,1.5,1.4,1.3\n"
                                          "2,2.0,1.8,1.6\n")
    result = rpcalc("shield", "Co-60", "--activity", "1GBq", "--material", "lead", "--density",
                    "11.35", "--thickness", "5cm", "--buildup", "shallow.csv")
    assert result.status == 0, result.err
    assert "past the largest depth of the caller's buildup table" in result.out
    assert "lower bound" in result.out
    assert "the buildup factors of shallow.csv" in result.out


@pytest.mark.parametrize("words,part", [
    (["--narrow-beam"], "no meaning"),
    (["--buildup-medium", "iron"], "give one of them"),
])
def test_a_buildup_table_refuses_what_contradicts_it(rpcalc, tmp_path, words, part):
    (tmp_path / "t.csv").write_text(BUILDUP_CSV)
    result = rpcalc("shield", "Co-60", "--activity", "1GBq", "--layer", "lead:5cm", "--buildup",
                    "t.csv", *words)
    assert result.status == 2 and part in result.err


def test_dose_takes_a_buildup_table_too(rpcalc, tmp_path):
    (tmp_path / "two.csv").write_text(table_csv(lambda d: 2.0))
    (tmp_path / "one.csv").write_text(table_csv(lambda d: 1.0))
    rates = {}
    for name in ("one", "two"):
        result = rpcalc("dose", "Cs-137", "--activity", "1GBq", "--layer", "lead:5cm",
                        "--cutoff", "600keV", "--buildup", f"{name}.csv", "--csv")
        assert result.status == 0, result.err
        rates[name] = float(dict(zip(*result.csv_rows()))["shielded_hstar10_Sv_per_h"])
    assert rates["two"] == pytest.approx(2 * rates["one"], rel=1e-12)


def test_mixture_slab_and_mass_source(rpcalc, lib):
    rows, _ = shield_rows(rpcalc, "Ba-137m", "--mass", "1ng", "--mix", "Fe:0.98,C:0.02",
                          "--density", "7.8g/cm3", "--thickness", "20mm", *EXPORTS_CHOICES)
    activity = lib.GETBEQ(*CS137_BA137M, 1e-9)
    total = as_dicts(rows)[-1]
    assert float(total[UNSHIELDED]) == pytest.approx(lib.GETSV(*CS137_BA137M, activity),
                                                     rel=1e-12)
    assert lib.load_shield([(26, 0.98), (6, 0.02)], 7.8, 2.0) == 3
    line = [l for l in as_dicts(rows)[:-1] if float(l["energy_eV"]) > 600e3][0]
    assert float(line["depth_mfp"]) == pytest.approx(lib.GETMFP(float(line["energy_eV"])),
                                                     rel=1e-12)


def test_minimum_energy_applies_to_lines_and_total(rpcalc, lib):
    choices = [c for c in EXPORTS_CHOICES if c not in ("--cutoff", "0keV")]
    for option in ("--min", "--cutoff"):  # --min is the older name of --cutoff
        rows, _ = shield_rows(rpcalc, "Co-60", "--activity", "1GBq", "--material", "water",
                              "--density", "1", "--thickness", "10cm", option, "100keV",
                              *choices)
        lines, total = as_dicts(rows)[:-1], as_dicts(rows)[-1]
        assert all(float(l["energy_eV"]) > 1e5 for l in lines)
        lib.SETENERGYMIN(100000)
        try:
            expected = lib.GETSV(*CO60, 1e9)
        finally:
            lib.SETENERGYMIN(0)
        assert float(total[UNSHIELDED]) == pytest.approx(expected, rel=1e-12)


def test_text_summary(rpcalc, lib):
    result = rpcalc("shield", "Co-60", "--activity", "1GBq", "--material", "lead", "--density",
                    "11.35", "--thickness", "5cm", *EXPORTS_CHOICES)
    assert result.status == 0
    first, quantity, geometry = result.out.splitlines()[:3]
    assert first.startswith("Co-60 1 GBq, point source, dose rate at 1 m; progeny: no progeny")
    assert quantity.startswith("quantity: soft-tissue kerma rate, lines above 0 eV (cut-off")
    assert geometry.startswith("geometry: 5 cm Lead (Pb) at 11.35 g/cm3")
    assert "narrow beam" in geometry and "no buildup" in geometry
    unshielded_ugy = lib.GETSV(*CO60, 1e9) * 1e6
    assert f"unshielded {unshielded_ugy:.4g} \u00b5Gy/h" in result.out


def test_several_nuclides_add_up(rpcalc, lib):
    rows, _ = shield_rows(rpcalc, "Co-60", "--activity", "1GBq", "--add", "Ba-137m", "--mass",
                          "1ng", "--material", "lead", "--density", "11.35", "--thickness", "1cm",
                          *EXPORTS_CHOICES)
    ba_activity = lib.GETBEQ(*CS137_BA137M, 1e-9)
    total = as_dicts(rows)[-1]
    assert float(total[UNSHIELDED]) == pytest.approx(
        lib.GETSV(*CO60, 1e9) + lib.GETSV(*CS137_BA137M, ba_activity), rel=1e-14)
    nuclides = {l["nuclide"] for l in as_dicts(rows)[:-1]}
    assert nuclides == {"Co-60", "Ba-137m"}


@pytest.mark.parametrize("progeny", [["--daughters"], []])
def test_daughters_in_equilibrium(rpcalc, lib, progeny):
    # Progeny are counted by default now; --daughters, the older option, asks
    # for the same.
    choices = [c for c in EXPORTS_CHOICES if c != "--no-progeny"]
    rows, result = shield_rows(rpcalc, "Cs-137", "--activity", "1GBq", *progeny, *choices,
                               "--material", "concrete", "--density", "2.3", "--thickness", "20cm")
    # Ba-137m follows 94.7 % of the decays; its equilibrium activity relative to
    # Cs-137 is b * l_d / (l_d - l_p).
    l_p = math.log(2) / lib.HALFLIFE(55, 137, 0)
    l_d = math.log(2) / lib.HALFLIFE(*CS137_BA137M)
    to_isomer = [p for code, p in lib.decay_modes((55, 137, 0)) if code == 8]
    assert len(to_isomer) == 1
    ba_activity = to_isomer[0] / 100 * l_d / (l_d - l_p) * 1e9
    total = as_dicts(rows)[-1]
    assert float(total[UNSHIELDED]) == pytest.approx(
        lib.GETSV(55, 137, 0, 1e9) + lib.GETSV(*CS137_BA137M, ba_activity), rel=1e-9)
    ba_lines = [l for l in as_dicts(rows)[:-1] if l["nuclide"] == "Ba-137m"]
    assert any(abs(float(l["energy_eV"]) - 661657) < 100 for l in ba_lines)
    text = rpcalc("shield", "Cs-137", "--activity", "1GBq", *progeny, "--material",
                  "concrete", "--density", "2.3", "--thickness", "20cm")
    assert text.out.startswith(f"Cs-137+ 1 GBq (Ba-137m {ba_activity / 1e6:.4g} MBq)")


def test_daughters_of_a_stable_or_long_lived_chain_end(rpcalc, lib):
    # Sr-90's daughter Y-90 is shorter-lived and joins; nothing else follows.
    rows, _ = shield_rows(rpcalc, "Sr-90", "--activity", "1GBq", "--material",
                          "water", "--density", "1", "--thickness", "1cm", "--cutoff", "0keV")
    assert {l["nuclide"] for l in as_dicts(rows)[:-1]} <= {"Sr-90", "Y-90", "Y-90m"}


@pytest.mark.parametrize("distance,metres", [("2m", 2.0), ("50cm", 0.5), ("3000mm", 3.0)])
def test_distance_scales_with_inverse_square(rpcalc, lib, distance, metres):
    rows, _ = shield_rows(rpcalc, "Co-60", "--activity", "1GBq", "--material", "lead",
                          "--density", "11.35", "--thickness", "5cm", "--distance", distance)
    at_one_metre, _ = shield_rows(rpcalc, "Co-60", "--activity", "1GBq", "--material", "lead",
                                  "--density", "11.35", "--thickness", "5cm")
    total, reference = as_dicts(rows)[-1], as_dicts(at_one_metre)[-1]
    # in vacuum the layers' depth does not depend on the distance: every rate
    # falls as 1/r^2, with and without buildup
    for column in ("unshielded_hstar10_Sv_per_h", "shielded_hstar10_Sv_per_h"):
        assert float(total[column]) == pytest.approx(float(reference[column]) / metres ** 2,
                                                     rel=1e-12)


@pytest.mark.parametrize("target,limit,buildup", [
    ("2.5uSv/h", 2.5e-6, False),
    ("10\u00b5Sv/h", 1e-5, True),  # a buildup file: the quantity stays H*(10)
    ("0.1mSv/h", 1e-4, False),
    ("25mrem/h", 2.5e-4, False),
])
def test_target_finds_the_thinnest_slab(rpcalc, lib, tmp_path, target, limit, buildup):
    (tmp_path / "buildup.csv").write_text(BUILDUP_CSV)
    extra = ["--buildup", "buildup.csv"] if buildup else []
    column = "shielded_hstar10_Sv_per_h"
    words = ["Co-60", "--activity", "1GBq", "--material", "lead", "--density", "11.35", *extra]
    rows, _ = shield_rows(rpcalc, *words, "--target", target)
    found = as_dicts(rows)
    thickness = float(found[-1]["thickness_cm"])
    assert all(float(line["thickness_cm"]) == thickness for line in found)
    assert float(found[-1][column]) <= limit * (1 + 1e-12)
    # a slab 0.05 % thinner lets more through than the target
    thinner, _ = shield_rows(rpcalc, *words, "--thickness", f"{thickness * 0.9995!r}cm")
    assert float(as_dicts(thinner)[-1][column]) > limit
    same, _ = shield_rows(rpcalc, *words, "--thickness", f"{thickness!r}cm")
    assert float(as_dicts(same)[-1][column]) == pytest.approx(float(found[-1][column]),
                                                              rel=1e-12)


def test_target_with_layers_solves_the_marked_one(rpcalc):
    words = ["Cs-137", "--activity", "370GBq", "--distance", "2m"]
    rows, _ = shield_rows(rpcalc, *words, "--layer", "lead:?", "--layer", "concrete:30cm",
                          "--target", "2.5uSv/h")
    lead_cm = float(as_dicts(rows)[-1]["thickness_cm"])
    assert lead_cm > 0
    assert float(as_dicts(rows)[-1]["shielded_hstar10_Sv_per_h"]) <= 2.5e-6 * (1 + 1e-12)
    check, _ = shield_rows(rpcalc, *words, "--layer", f"lead:{lead_cm!r}cm", "--layer",
                           "concrete:30cm")
    assert float(as_dicts(check)[-1]["shielded_hstar10_Sv_per_h"]) == pytest.approx(2.5e-6,
                                                                                  rel=1e-5)
    # the concrete does part of the work: lead alone needs more
    alone, _ = shield_rows(rpcalc, *words, "--layer", "lead:?", "--target", "2.5uSv/h")
    assert float(as_dicts(alone)[-1]["thickness_cm"]) > lead_cm


def test_broad_beam_needs_more_than_narrow_beam(rpcalc):
    # Ir-192 behind steel: without buildup the slab comes out far too thin
    words = ["Ir-192", "--activity", "370GBq", "--layer", "carbon-steel:?", "--target",
             "25uSv/h"]
    broad, _ = shield_rows(rpcalc, *words)
    narrow, _ = shield_rows(rpcalc, *words, "--narrow-beam")
    assert float(as_dicts(broad)[-1]["thickness_cm"]) > \
        1.2 * float(as_dicts(narrow)[-1]["thickness_cm"])
    text = rpcalc("shield", *words, "--narrow-beam").out
    assert "narrow beam" in text and "not conservative" in text


def test_target_already_met_needs_no_slab(rpcalc):
    rows, _ = shield_rows(rpcalc, "Co-60", "--activity", "1kBq", "--material", "lead",
                          "--density", "11.35", "--target", "1mSv/h")
    assert float(as_dicts(rows)[-1]["thickness_cm"]) == 0


def test_target_text(rpcalc):
    result = rpcalc("shield", "Co-60", "--activity", "1GBq", "--material", "lead", "--density",
                    "11.35", "--target", "2.5uSv/h")
    assert result.status == 0
    assert "thickness of layer 1 (Lead (Pb)) for at most 2.5 \u00b5Sv/h: " in result.out


def test_target_near_the_dose_point_is_found(rpcalc):
    # The slab needed (about 8 cm) is close to the 10 cm distance: the search
    # must try slabs right up to the dose point.
    rows, _ = shield_rows(rpcalc, "Co-60", "--activity", "1GBq", "--material", "lead",
                          "--density", "11.35", "--distance", "10cm", "--target", "150uGy/h",
                          *EXPORTS_CHOICES)
    thickness = float(as_dicts(rows)[-1]["thickness_cm"])
    assert 6.4 < thickness <= 10
    assert float(as_dicts(rows)[-1][SHIELDED]) <= 150e-6 * (1 + 1e-12)


@pytest.mark.parametrize("words,part", [
    (["--layer", "lead:?", "--target", "1uGy/h"], "unit of kerma rate"),
    (["--layer", "lead:5cm", "--target", "1uSv/h"], "marked with ?"),
    (["--layer", "lead:?"], "give --target"),
    (["--layer", "lead:?", "--layer", "water:?", "--target", "1uSv/h"], "mark one"),
    (["--layer", "lead:5cm", "--material", "lead", "--thickness", "1cm"], "not both"),
    (["--layer", "lead:5cm", "--buildup", "x.csv", "--quantity", "air-kerma"], "cannot read"),
    (["--layer", "lead:5cm", "--no-progeny", "--daughters"], "contradict"),
    (["--layer", "lead:5cm", "--distance", "2cm"], "does not fit"),
])
def test_shield_faults(rpcalc, words, part):
    result = rpcalc("shield", "Co-60", "--activity", "1GBq", *words)
    assert result.status == 2, result.out
    assert part in result.err


def test_lines_below_the_share_are_left_out_and_counted(rpcalc):
    """Ir-192 behind 5 cm of lead: the rows listed are exactly the lines whose
    shielded rate is at least the share of the shielded total (found from
    the complete table), the others are counted, and the total is the same."""
    words = ["Ir-192", "--activity", "1TBq", "--layer", "lead:5cm"]
    every = as_dicts(shield_rows(rpcalc, *words, "--min-share", "0")[0])
    shielded = next(name for name in every[0] if name.startswith("shielded_"))
    total = float(every[-1][shielded])
    for share, option, percent in [(1e-4, [], "0.01"), (1e-2, ["--min-share", "1%"], "1"),
                                   (1e-6, ["--min-share", "1e-6"], "1e-4")]:
        listed = as_dicts(shield_rows(rpcalc, *words, *option)[0])
        assert listed[-1] == every[-1]
        want = [row for row in every[:-1] if float(row[shielded]) >= share * total]
        assert listed[:-1] == want
        left_out = len(every) - len(listed)
        assert left_out > 0
        text = rpcalc("shield", *words, *option)
        assert f"{left_out} lines contributing less than {percent} % of the shielded " \
            "total left out" in text.out
    for bad in ["2", "-1e-3", "lots"]:
        refused = rpcalc("shield", *words, "--min-share", bad)
        assert refused.status == 2 and "--min-share" in refused.err
