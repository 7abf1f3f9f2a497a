"""rpcalc dose: dose rates of point sources in each dose quantity, checked
against published rate constants, against the library's own functions, and for
the rules every output must state (quantity, cut-off, geometry, progeny)."""
import ctypes
import math

import pytest

from cli_library import capi

# Published anchors, unshielded at 1 m with the default cut-off. H*(10) rate
# constants in uSv m2/(h GBq); air-kerma rate constants in R cm2/(h mCi), to be
# expressed as air kerma with 23.69 uGy m2/(h GBq) per R cm2/(h mCi). The
# published values rest on older decay and coefficient data than ours, hence
# the tolerances of 3 % and 5 %.
HSTAR_CONSTANTS = {"Co-60": 351.0, "Cs-137": 93.0}
AIR_KERMA_CONSTANTS_R = {"Co-60": (13.0, 13.2), "Cs-137": (3.2, 3.3)}
R_TO_KERMA = 23.69


def dose_rows(rpcalc, *words):
    result = rpcalc("dose", *words, "--csv")
    assert result.status == 0, result.err
    rows = result.csv_rows()
    assert all(len(row) == len(rows[0]) for row in rows)
    return [dict(zip(rows[0], row)) for row in rows[1:]]


def rate_at_1m(rpcalc, nuclide, *words, column="unshielded_hstar10_Sv_per_h"):
    rows = dose_rows(rpcalc, nuclide, "--activity", "1GBq", *words)
    assert len(rows) == 1 and float(rows[0]["distance_cm"]) == 100
    return float(rows[0][column])


@pytest.mark.parametrize("nuclide", HSTAR_CONSTANTS)
def test_hstar10_rate_constants_match_published_values(rpcalc, nuclide):
    per_gbq_usv = rate_at_1m(rpcalc, nuclide) * 1e6
    assert per_gbq_usv == pytest.approx(HSTAR_CONSTANTS[nuclide], rel=0.03)


@pytest.mark.parametrize("nuclide", AIR_KERMA_CONSTANTS_R)
def test_air_kerma_rate_constants_match_published_values(rpcalc, nuclide):
    per_gbq_ugy = rate_at_1m(rpcalc, nuclide, "--quantity", "air-kerma",
                             column="unshielded_air_kerma_Gy_per_h") * 1e6
    low, high = AIR_KERMA_CONSTANTS_R[nuclide]
    assert low * R_TO_KERMA * 0.95 <= per_gbq_ugy <= high * R_TO_KERMA * 1.05


def test_exposure_is_air_kerma_over_the_roentgen(rpcalc):
    kerma = rate_at_1m(rpcalc, "Co-60", "--quantity", "air-kerma",
                       column="unshielded_air_kerma_Gy_per_h")
    exposure = rate_at_1m(rpcalc, "Co-60", "--quantity", "exposure",
                          column="unshielded_exposure_R_per_h")
    # 1 R = 2.58e-4 C/kg; with W/e = 33.97 J/C that is 8.764e-3 Gy of air kerma
    assert exposure == pytest.approx(kerma / (2.58e-4 * 33.97), rel=1e-12)


def test_every_quantity_has_its_column_and_its_units(rpcalc):
    for quantity, column in [("h*10", "hstar10_Sv_per_h"), ("air-kerma", "air_kerma_Gy_per_h"),
                             ("effective-ap", "effective_ap_Sv_per_h"),
                             ("effective-iso", "effective_iso_Sv_per_h"),
                             ("exposure", "exposure_R_per_h"),
                             ("tissue-kerma", "tissue_kerma_Gy_per_h")]:
        rate = rate_at_1m(rpcalc, "Co-60", "--quantity", quantity, column="unshielded_" + column)
        assert rate > 0, quantity
    # for Co-60's MeV lines effective dose (AP) is a little below H*(10)
    hstar = rate_at_1m(rpcalc, "Co-60")
    e_ap = rate_at_1m(rpcalc, "Co-60", "--quantity", "effective-ap",
                      column="unshielded_effective_ap_Sv_per_h")
    e_iso = rate_at_1m(rpcalc, "Co-60", "--quantity", "effective-iso",
                       column="unshielded_effective_iso_Sv_per_h")
    assert e_iso < e_ap < hstar


@pytest.mark.parametrize("unit,factor", [("mrem/h", 1e-5), ("uSv/h", 1e-6), ("rem/h", 1e-2)])
def test_rates_print_in_the_unit_asked_for(rpcalc, unit, factor):
    sv_per_h = rate_at_1m(rpcalc, "Co-60")
    result = rpcalc("dose", "Co-60", "--activity", "1GBq", "--unit", unit)
    assert result.status == 0, result.err
    shown = sv_per_h / factor
    text = unit.replace("u", "\u00b5") if unit.startswith("u") else unit
    assert f"[{text}]" in result.out
    assert f"{shown:.4g}"[:4] in result.out


@pytest.mark.parametrize("words,part", [
    (["--unit", "mR/h"], "--quantity exposure"),
    (["--quantity", "air-kerma", "--unit", "mrem/h"], "its units are Gy/h"),
    (["--quantity", "exposure", "--unit", "uGy/h"], "kerma rate"),
    (["--quantity", "dose"], "the quantities are"),
    (["--distance", "0m"], "greater than 0"),
    (["--layer", "lead"], "MATERIAL:THICKNESS"),
    (["--layer", "unobtainium:5cm"], "unobtainium"),
    (["--layer", "Fe:0.98,C:0.02:2cm"], "needs a density"),
    (["--layer", "lead:5cm", "--buildup-medium", "cheese"], "the media are"),
    (["--layer", "lead:?"], "shield"),
    (["--distance", "10cm", "--layer", "lead:20cm"], "do not fit"),
    (["--no-progeny", "--age", "1y"], "--no-progeny"),
    (["--cutoff", "-1keV"], "'-1keV' is negative"),
    (["--narrow-beam", "--buildup-medium", "water"], "no buildup"),
    (["--layer", "lead:1cm", "--buildup-rule", "first"], "the rules are largest"),
    (["--narrow-beam", "--buildup-rule", "last"], "no buildup"),
    (["--buildup-medium", "water", "--buildup-rule", "last"], "--buildup-medium takes one"),
])
def test_faults_are_refused_with_a_hint(rpcalc, words, part):
    result = rpcalc("dose", "Co-60", "--activity", "1GBq", *words)
    assert result.status == 2, result.out
    assert part in result.err
    assert result.out == ""


def test_the_buildup_rule_over_the_layers_media(rpcalc):
    shielded = "shielded_hstar10_Sv_per_h"
    lead_concrete = ["--layer", "lead:2cm", "--layer", "concrete:30cm"]
    concrete_lead = ["--layer", "concrete:30cm", "--layer", "lead:2cm"]
    rate = {(rule, name): rate_at_1m(rpcalc, "Cs-137", *layers, "--buildup-rule", rule,
                                     column=shielded)
            for rule in ("largest", "last", "broder")
            for name, layers in (("lc", lead_concrete), ("cl", concrete_lead))}
    # The default is the largest factor: the same as the last layer's for lead
    # then concrete, above it for concrete then lead.
    assert rate_at_1m(rpcalc, "Cs-137", *concrete_lead, column=shielded) == rate["largest", "cl"]
    assert rate["largest", "lc"] == rate["last", "lc"]
    assert rate["largest", "cl"] > 5 * rate["last", "cl"]
    assert rate["last", "cl"] < rate["broder", "cl"] < rate["largest", "cl"]
    words = {rule: rpcalc("dose", "Cs-137", "--activity", "1GBq", *concrete_lead,
                          "--buildup-rule", rule).out for rule in ("largest", "last", "broder")}
    assert "largest of the G-P exposure buildup factors of concrete and lead" in words["largest"]
    assert "conservative by construction" in words["largest"]
    assert "factor of lead (the medium of the layer nearest the dose point)" in words["last"]
    assert "Broder's multilayer formula" in words["broder"]
    mixture = rpcalc("dose", "Co-60", "--activity", "1GBq", "--layer", "H:0.112,O:0.888:20cm:1")
    assert "the equivalent Z of" in mixture.out


def test_distances_follow_the_inverse_square_in_vacuum(rpcalc):
    rows = dose_rows(rpcalc, "Cs-137", "--activity", "1GBq", "--distance", "1m,3m,50cm")
    assert [float(r["distance_cm"]) for r in rows] == [100, 300, 50]
    at_1m = float(rows[0]["unshielded_hstar10_Sv_per_h"])
    for row in rows:
        r_m = float(row["distance_cm"]) / 100
        assert float(row["unshielded_hstar10_Sv_per_h"]) == pytest.approx(at_1m / r_m ** 2,
                                                                         rel=1e-12)


def test_air_attenuates_beyond_the_inverse_square(rpcalc):
    vacuum = dose_rows(rpcalc, "Cs-137", "--activity", "1GBq", "--distance", "1m,30m")
    air = dose_rows(rpcalc, "Cs-137", "--activity", "1GBq", "--distance", "1m,30m", "--air")
    for v, a in zip(vacuum, air):
        ratio = float(a["unshielded_hstar10_Sv_per_h"]) / float(v["unshielded_hstar10_Sv_per_h"])
        # 662 keV in air: mu about 1e-4 /cm; with buildup the loss over 30 m is
        # a few per cent at most
        assert 0.9 < ratio <= 1.0 + 1e-12


def test_every_output_states_quantity_cutoff_geometry_and_progeny(rpcalc):
    result = rpcalc("dose", "Cs-137", "--activity", "1GBq", "--distance", "2m", "--layer",
                    "lead:2cm", "--layer", "concrete:20cm")
    assert result.status == 0, result.err
    out = result.out
    assert out.startswith("Cs-137+ 1 GBq (Ba-137m ")
    assert "progeny: short-lived progeny in equilibrium" in out
    assert "quantity: ambient dose equivalent H*(10) rate, lines above 10 keV (cut-off, " \
        "the default)" in out
    assert "broad beam" in out and "buildup" in out
    assert "Concrete, Ordinary (NBS 04)" in out and "Lead (Pb)" in out
    narrow = rpcalc("dose", "Cs-137", "--activity", "1GBq", "--layer", "lead:2cm",
                    "--narrow-beam")
    assert "narrow beam" in narrow.out and "no buildup" in narrow.out


def test_broad_beam_lets_more_through_than_narrow(rpcalc):
    words = ["Co-60", "--activity", "1GBq", "--layer", "lead:5cm", "--layer", "concrete:30cm"]
    broad = dose_rows(rpcalc, *words)[0]
    narrow = dose_rows(rpcalc, *words, "--narrow-beam")[0]
    assert broad["unshielded_hstar10_Sv_per_h"] == narrow["unshielded_hstar10_Sv_per_h"]
    assert float(broad["shielded_hstar10_Sv_per_h"]) > 2 * float(narrow["shielded_hstar10_Sv_per_h"])
    assert float(broad["transmission"]) == pytest.approx(
        float(broad["shielded_hstar10_Sv_per_h"]) / float(broad["unshielded_hstar10_Sv_per_h"]),
        rel=1e-3)


def test_default_density_and_steels(rpcalc):
    # lead's default density is the tables' 11.35 g/cm3
    default = dose_rows(rpcalc, "Co-60", "--activity", "1GBq", "--layer", "lead:5cm")[0]
    given = dose_rows(rpcalc, "Co-60", "--activity", "1GBq", "--layer", "lead:5cm:11.35")[0]
    assert default["shielded_hstar10_Sv_per_h"] == given["shielded_hstar10_Sv_per_h"]
    rates = {}
    for steel in ["carbon-steel", "stainless-304", "stainless-316"]:
        rates[steel] = float(dose_rows(rpcalc, "Co-60", "--activity", "1GBq", "--layer",
                                       f"{steel}:5cm")[0]["shielded_hstar10_Sv_per_h"])
    # the stainless grades are denser (8.00 against 7.82 g/cm3) and shield more
    assert rates["stainless-304"] < rates["carbon-steel"]
    assert rates["stainless-316"] < rates["carbon-steel"]
    text = rpcalc("dose", "Co-60", "--activity", "1GBq", "--layer", "stainless-304:5cm").out
    assert "8 g/cm3" in text


def test_progeny_choices(rpcalc):
    words = ["Cs-137", "--activity", "1GBq"]
    with_progeny = rate_at_1m(rpcalc, *words[:1])
    alone = rate_at_1m(rpcalc, "Cs-137", "--no-progeny")
    assert with_progeny > 100 * alone
    # a day-old source has Ba-137m (2.55 min) fully grown in; a fresh one has none
    aged = rate_at_1m(rpcalc, "Cs-137", "--age", "1d")
    assert aged == pytest.approx(with_progeny, rel=1e-6)
    fresh = rate_at_1m(rpcalc, "Cs-137", "--age", "0s")
    assert fresh == pytest.approx(alone, rel=1e-9)
    halfway = rate_at_1m(rpcalc, "Cs-137", "--age", "153s")  # about one Ba-137m half-life
    assert alone < halfway < with_progeny


@pytest.mark.parametrize("parent,members,absent", [
    ("Cs-137", ["Ba-137m"], []),
    ("Sr-90", ["Y-90"], []),
    ("Ra-226", ["Rn-222", "Po-218", "Pb-214", "Bi-214", "Po-214"], ["Pb-210", "Bi-210"]),
    ("U-238", ["Th-234", "Pa-234m"], ["U-234"]),
])
def test_progeny_selection_in_the_heading(rpcalc, parent, members, absent):
    result = rpcalc("dose", parent, "--activity", "1GBq")
    assert result.status == 0, result.err
    heading = result.out.splitlines()[0]
    assert heading.startswith(parent + "+ 1 GBq (")
    for member in members:
        assert f" {member} " in heading or f"({member} " in heading, (member, heading)
    for member in absent:
        assert member + " " not in heading, (member, heading)


def test_a_longer_progeny_limit_takes_more_members(rpcalc):
    short = rpcalc("dose", "Ra-226", "--activity", "1GBq").out.splitlines()[0]
    long = rpcalc("dose", "Ra-226", "--activity", "1GBq", "--progeny-limit", "100y").out
    assert "Pb-210" not in short and "Pb-210" in long.splitlines()[0]


def test_cutoff_leaves_out_low_lines(rpcalc):
    # Am-241's 59.5 keV line stays with a 20 keV cut-off, its Np L x-rays
    # (about 11..22 keV) go; the default 10 keV keeps them. H*(10) has no
    # coefficient below 10 keV, so 0 keV adds nothing to it; air kerma has.
    low = rate_at_1m(rpcalc, "Am-241", "--cutoff", "0keV")
    default = rate_at_1m(rpcalc, "Am-241")
    at_20 = rate_at_1m(rpcalc, "Am-241", "--cutoff", "20keV")
    high = rate_at_1m(rpcalc, "Am-241", "--cutoff", "60keV")
    assert low == default > at_20 > high >= 0
    kerma = "unshielded_air_kerma_Gy_per_h"
    assert rate_at_1m(rpcalc, "Am-241", "--cutoff", "0keV", "--quantity", "air-kerma",
                      column=kerma) > rate_at_1m(rpcalc, "Am-241", "--quantity", "air-kerma",
                                                 column=kerma)


@pytest.mark.parametrize("words,noted", [
    ([], False),                                      # H*(10): nothing below 10 keV counts
    (["--cutoff", "20keV"], True),                    # the Np L x-rays left out
    (["--quantity", "air-kerma"], True),              # Np L x-rays below 10 keV, in air kerma
    (["--quantity", "air-kerma", "--cutoff", "0keV"], False),  # every line counted
    (["--cutoff", "20keV", "--layer", "lead:1cm"], False),     # lead stops the x-rays
])
def test_a_note_says_when_the_cutoff_leaves_out_more_than_five_percent(rpcalc, words, noted):
    result = rpcalc("dose", "Am-241", "--activity", "1GBq", *words)
    assert result.status == 0, result.err
    assert ("lines at or below the cut-off would add more than 5 %" in result.out) == noted


_Nuclide = capi.CNuclide
_Options = capi.CDoseOptions


def library_rate(lib, key, activity, distance_m, quantity):
    """rpcalc_dose_rate of the library for one nuclide with its progeny, no
    shield: the library's own source (the tool builds its source from line
    lists instead)."""
    options = _Options()
    lib.dll.rpcalc_dose_options_default(ctypes.byref(options))
    options.quantity = quantity
    distance = ctypes.c_double(distance_m)
    rate = ctypes.c_double()
    notes = ctypes.c_uint32()
    function = lib.dll.rpcalc_dose_rate
    function.restype = ctypes.c_int
    status = function(_Nuclide(*key), ctypes.c_double(activity), ctypes.byref(distance),
                      ctypes.c_size_t(1), None, ctypes.c_size_t(0), ctypes.byref(options),
                      ctypes.byref(rate), ctypes.c_size_t(1), ctypes.byref(notes))
    assert status == 0, status
    return rate.value


# enum rpcalc_quantity
QUANTITY_CODES = {"air-kerma": (0, "air_kerma_Gy_per_h"), "h*10": (1, "hstar10_Sv_per_h"),
                  "effective-ap": (2, "effective_ap_Sv_per_h"),
                  "effective-iso": (3, "effective_iso_Sv_per_h"),
                  "exposure": (4, "exposure_R_per_h"), "tissue-kerma": (5, "tissue_kerma_Gy_per_h")}


@pytest.mark.parametrize("nuclide,key", [("Co-60", (27, 60, 0)), ("Cs-137", (55, 137, 0)),
                                         ("Ra-226", (88, 226, 0)), ("I-131", (53, 131, 0))])
@pytest.mark.parametrize("quantity", QUANTITY_CODES)
def test_rates_are_the_librarys_for_the_nuclide_with_its_progeny(rpcalc, lib, nuclide, key,
                                                                  quantity):
    code, column = QUANTITY_CODES[quantity]
    rows = dose_rows(rpcalc, nuclide, "--activity", "1GBq", "--distance", "2m", "--quantity",
                     quantity)
    assert float(rows[0]["unshielded_" + column]) == pytest.approx(
        library_rate(lib, key, 1e9, 2.0, code), rel=1e-12)


def test_the_shield_catalog_lists_what_layers_accept(rpcalc):
    listing = rpcalc("materials", "--shields", "--csv")
    assert listing.status == 0, listing.err
    rows = listing.csv_rows()
    assert rows[0] == ["id", "name", "key", "density_g_cm3", "buildup_medium", "parts"]
    entries = {row[2]: row for row in rows[1:]}
    assert len(entries) == len(rows) - 1 == 92 + 35 + 4
    # "concrete" is the NBS 04 ordinary concrete; NIST's is row 132
    assert entries["concrete"][:2] == ["204", "Concrete, Ordinary (NBS 04)"]
    assert entries["concrete"][3:5] == ["2.35", "concrete"]
    assert entries["nist-concrete"][:4] == ["132", "Concrete, Ordinary", "nist-concrete", "2.3"]
    # the steels as the issue of their nominal grades gives them, buildup of iron
    assert entries["carbon-steel"][3:] == ["7.82", "iron", "Fe:0.995 C:0.005"]
    assert entries["stainless-304"][3:] == ["8", "iron", "Fe:0.695 Cr:0.19 Ni:0.095 Mn:0.02"]
    assert entries["stainless-316"][3:] == ["8", "iron",
                                            "Fe:0.665 Cr:0.17 Ni:0.12 Mo:0.025 Mn:0.02"]
    # every key is a layer material, at its listed default density
    for key in ["carbon-steel", "lead", "concrete", "water", "tungsten", "air"]:
        density = entries[key][3]
        default = rpcalc("dose", "Co-60", "--activity", "1GBq", "--layer", f"{key}:1cm", "--csv")
        given = rpcalc("dose", "Co-60", "--activity", "1GBq", "--layer", f"{key}:1cm:{density}",
                       "--csv")
        assert default.status == 0 and default.out == given.out, key


NBS04_MIX = ("H:0.005558,O:0.498076,Na:0.017101,Mg:0.002565,Al:0.045746,Si:0.315092,"
             "S:0.001283,K:0.019239,Ca:0.082941,Fe:0.012398")


@pytest.mark.parametrize("nuclide", ["Cs-137", "Co-60"])
def test_concrete_typed_as_its_parts_gives_the_catalog_dose_behind_30_cm(rpcalc, nuclide):
    column = "shielded_hstar10_Sv_per_h"
    catalog = dose_rows(rpcalc, nuclide, "--activity", "1GBq", "--layer", "concrete:30cm")
    typed = dose_rows(rpcalc, nuclide, "--activity", "1GBq", "--layer",
                      f"{NBS04_MIX}:30cm:2.35", "--buildup-medium", "concrete")
    assert float(typed[0][column]) == pytest.approx(float(catalog[0][column]), rel=0.01)
    # NIST's ordinary concrete at its own 2.3 g/cm3 lets more through
    nist = dose_rows(rpcalc, nuclide, "--activity", "1GBq", "--layer", "nist-concrete:30cm")
    assert float(nist[0][column]) > float(catalog[0][column])


def test_the_shield_listing_says_which_concrete_is_which(rpcalc):
    out = rpcalc("materials", "--shields").out
    assert "concrete (204) is the NBS 04 ordinary concrete" in out
    assert "nist-concrete (132) is NIST's ordinary concrete" in out
