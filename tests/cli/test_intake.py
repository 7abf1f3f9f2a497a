"""rpcalc intake: the values the ICRP publications print (the data's README
lists them with what confirms each), ALI and DAC, a mixture and an inventory
against hand sums, and every refusal with its reason."""
import math

import pytest

YEAR = 365.25 * 86400


def table(rpcalc, *words):
    result = rpcalc("intake", *words, "--csv")
    assert result.status == 0, result.err
    rows = result.csv_rows()
    header = rows[0]
    return [dict(zip(header, row)) for row in rows[1:]]


def one(rpcalc, *words):
    rows = table(rpcalc, *words)
    assert len(rows) == 1, rows
    return rows[0]


# (words, coefficient in Sv/Bq as published)
PUBLISHED = [
    (["Cs-137", "--route", "inhalation", "--type", "F", "--amad", "1um"], 4.8e-9),
    (["Cs-137", "--route", "inhalation", "--type", "F", "--amad", "5um"], 6.7e-9),
    (["Cs-137", "--route", "inhalation", "--type", "F"], 6.7e-9),  # 5 um by default
    (["Pu-239", "--route", "inhalation", "--type", "M"], 3.2e-5),
    (["Am-241", "--route", "inhalation", "--type", "M", "--amad", "5um"], 2.7e-5),
    (["I-131", "--route", "inhalation", "--type", "F"], 1.1e-8),
    (["I-131", "--route", "inhalation", "--type", "I2"], 2.0e-8),
    (["H-3", "--route", "inhalation", "--type", "HTO"], 1.8e-11),
    (["Cs-137", "--route", "inhalation", "--type", "F", "--group", "adult"], 4.6e-9),
    (["Pu-239", "--route", "inhalation", "--type", "M", "--group", "adult"], 5.0e-5),
    (["Cs-137", "--route", "inhalation", "--type", "F", "--group", "3mo"], 8.8e-9),
    (["I-131", "--route", "ingestion", "--group", "3mo"], 1.8e-7),
    (["Sr-90", "--route", "ingestion", "--group", "10y"], 6.0e-8),
    (["Cs-137", "--route", "ingestion"], 1.3e-8),  # workers, ICRP 68
]


@pytest.mark.parametrize("words,coefficient", PUBLISHED)
def test_published_coefficients(rpcalc, words, coefficient):
    row = one(rpcalc, *words, "--activity", "2kBq")
    assert float(row["coefficient_Sv_per_Bq"]) == coefficient
    assert float(row["intake_Bq"]) == 2000.0
    assert float(row["committed_Sv"]) == pytest.approx(2000.0 * coefficient, rel=1e-15)


def test_ali_and_dac_of_cs137_type_f(rpcalc):
    row = one(rpcalc, "Cs-137", "--activity", "1kBq", "--route", "inhalation", "--type", "F")
    # 20 mSv / 6.7e-9 Sv/Bq = 2.985e6 Bq (3.0e6 to two figures); / 2,400 m3.
    assert float(row["ali_Bq"]) == pytest.approx(0.02 / 6.7e-9, rel=1e-14)
    assert float(row["ali_Bq"]) == pytest.approx(3.0e6, rel=0.01)
    assert float(row["dac_Bq_per_m3"]) == pytest.approx(0.02 / 6.7e-9 / 2400, rel=1e-14)
    assert float(row["dac_Bq_per_m3"]) == pytest.approx(1.2e3, rel=0.05)
    text = rpcalc("intake", "Cs-137", "--activity", "1kBq", "--route", "inhalation", "--type", "F")
    assert text.status == 0
    assert "2.985 MBq" in text.out and "1244 Bq/m³" in text.out
    assert "ICRP 68 default" in text.out and "20 mSv / e(50)" in text.out
    limited = one(rpcalc, "Cs-137", "--activity", "1kBq", "--route", "inhalation", "--type", "F",
                  "--limit", "50mSv")
    assert float(limited["ali_Bq"]) == pytest.approx(0.05 / 6.7e-9, rel=1e-14)


def test_the_public_has_no_ali(rpcalc):
    row = one(rpcalc, "Cs-137", "--activity", "1kBq", "--route", "inhalation", "--type", "F",
              "--group", "adult")
    assert row["ali_Bq"] == "" and row["dac_Bq_per_m3"] == ""
    result = rpcalc("intake", "Cs-137", "--activity", "1kBq", "--route", "inhalation", "--type",
                    "F", "--group", "adult", "--limit", "20mSv")
    assert result.status == 1
    assert "workers only" in result.err


def test_mixture_against_a_hand_sum(rpcalc):
    rows = table(rpcalc, "Cs-137", "--activity", "1MBq", "--route", "inhalation", "--type", "F",
                 "--add", "Pu-239", "--activity", "100Bq", "--type", "M",
                 "--add", "Co-60", "--activity", "50kBq", "--type", "S", "--amad", "5um")
    assert [r["nuclide"] for r in rows] == ["Cs-137", "Pu-239", "Co-60"]
    hand = [1e6 * 6.7e-9, 100 * 3.2e-5, 5e4 * 1.7e-8]
    for row, dose in zip(rows, hand):
        assert float(row["committed_Sv"]) == pytest.approx(dose, rel=1e-14)
    fractions = sum(float(r["fraction"]) for r in rows)
    assert fractions == pytest.approx(sum(hand) / 0.02, rel=1e-13)
    text = rpcalc("intake", "Cs-137", "--activity", "1MBq", "--route", "inhalation", "--type", "F",
                  "--add", "Pu-239", "--activity", "100Bq", "--type", "M",
                  "--add", "Co-60", "--activity", "50kBq", "--type", "S")
    assert text.status == 0
    # 6.7 + 3.2 + 0.85 mSv = 10.75 mSv; sum of fractions 0.5375.
    assert "committed effective dose  10.75 mSv" in text.out
    assert "sum of fractions          0.5375" in text.out


def test_inventory_decayed_then_taken_in(rpcalc):
    # 1 MBq each of Cs-137 (type F) and Sr-90 (type F), with Y-90 as type S,
    # 30 days after the sources were pure.
    rows = table(rpcalc, "Cs-137", "--activity", "1MBq", "--route", "inhalation", "--type", "F",
                 "--add", "Sr-90", "--activity", "1MBq", "--type", "F",
                 "--add", "Y-90", "--activity", "0Bq", "--type", "S", "--age", "30d")
    by = {r["nuclide"]: r for r in rows}
    assert list(by) == ["Cs-137", "Ba-137m", "Sr-90", "Y-90"]
    assert by["Ba-137m"]["outcome"] == "in parent"
    assert "included in the coefficient of Cs-137" in by["Ba-137m"]["row"]
    assert by["Ba-137m"]["committed_Sv"] == ""
    t = 30 / 365.25
    cs = 1e6 * 2 ** (-t / 30.08)
    sr = 1e6 * 2 ** (-t / 28.79)
    assert float(by["Cs-137"]["intake_Bq"]) == pytest.approx(cs, rel=2e-4)
    assert float(by["Sr-90"]["intake_Bq"]) == pytest.approx(sr, rel=2e-4)
    y = float(by["Y-90"]["intake_Bq"])
    assert y == pytest.approx(sr, rel=2e-3)  # grown in to equilibrium (64 h)
    hand = (float(by["Cs-137"]["intake_Bq"]) * 6.7e-9 + float(by["Sr-90"]["intake_Bq"]) * 3.0e-8
            + y * 1.7e-9)
    total = sum(float(r["committed_Sv"]) for r in rows if r["committed_Sv"])
    assert total == pytest.approx(hand, rel=1e-14)
    text = rpcalc("intake", "Cs-137", "--activity", "1MBq", "--route", "inhalation", "--type",
                  "F", "--add", "Sr-90", "--activity", "1MBq", "--type", "F",
                  "--add", "Y-90", "--activity", "0Bq", "--type", "S", "--age", "30d")
    assert f"committed effective dose  {hand * 1e3:.4g} mSv" in text.out


def test_inventory_member_without_coefficient_is_listed(rpcalc):
    # Type M of caesium is not tabulated for workers: nothing counts, both
    # members are listed as such with the reason.
    result = rpcalc("intake", "Cs-137", "--activity", "1MBq", "--route", "inhalation", "--type",
                    "M", "--age", "1d")
    assert result.status == 0, result.err
    assert result.out.count("(no coefficient)") == 2
    assert "committed effective dose  0 Sv" in result.out
    assert "tabulated for type F only" in result.out


REFUSALS = [
    (["Kr-85", "--type", "F"], 1, "noble gas: ICRP gives dose coefficients for submersion"),
    (["Xe-133", "--type", "F", "--group", "adult"], 1, "noble gas"),
    (["Rn-222", "--type", "F"], 1, "radon: ICRP treats radon through the exposure to its progeny"),
    (["Cs-137", "--type", "M"], 1,
     "Cs-137 for workers (ICRP 68, e(50)), inhalation, is tabulated for type F only"),
    (["Cs-137"], 2, "inhalation needs the absorption type or gas class, your choice: Cs-137 for "
                    "workers (ICRP 68, e(50)), inhalation, is tabulated for type F only"),
    (["Pu-239"], 2, "is tabulated for type M and type S"),
    (["Pa-231", "--type", "M"], 1, "no coefficient: the value of this ICRP row is lost"),
    (["I-133", "--type", "I2", "--group", "adult"], 1, "no coefficient"),
    (["Cs-137", "--type", "F", "--amad", "3um"], 2, "--amad is 1um or 5um"),
    (["Cs-137", "--type", "F", "--group", "adult", "--amad", "5um"], 1,
     "the AMAD is not tabulated"),
    (["Hg-203", "--type", "F"], 1, "several chemical forms are tabulated"),
    (["Ba-137m", "--type", "F"], 1, "included in its parent's coefficient"),
    (["Cs-137", "--type", "X"], 2, "unknown absorption type or gas class 'X'"),
    (["Cs-137", "--type", "F", "--group", "child"], 2, "unknown group 'child'"),
]


@pytest.mark.parametrize("words,status,message", REFUSALS)
def test_refusals(rpcalc, words, status, message):
    result = rpcalc("intake", *words, "--activity", "1kBq", "--route", "inhalation")
    assert result.status == status, result.out
    assert message in result.err
    assert result.out == ""


def test_other_usage_errors(rpcalc):
    assert "needs the route" in rpcalc("intake", "Cs-137", "--activity", "1kBq", "--type",
                                       "F").err
    assert "activity taken in of Cs-137" in rpcalc("intake", "Cs-137", "--route", "inhalation",
                                                   "--type", "F").err
    result = rpcalc("intake", "Cs-137", "--activity", "1kBq", "--route", "ingestion", "--type", "F")
    assert result.status == 2 and "ingestion has none" in result.err


def test_forms_and_renamed_rows(rpcalc):
    organic = one(rpcalc, "Hg-203", "--activity", "1Bq", "--route", "inhalation", "--type", "F",
                  "--form", "organic")
    assert float(organic["coefficient_Sv_per_Bq"]) == 7.5e-10
    hto = one(rpcalc, "H-3", "--activity", "1Bq", "--route", "ingestion", "--group", "adult",
              "--form", "OBT")
    assert float(hto["coefficient_Sv_per_Bq"]) == 4.2e-11
    # The 207 d rhodium is ICRP's Rh-102m and the decay data's ground state.
    result = rpcalc("intake", "Rh-102", "--activity", "1Bq", "--route", "inhalation", "--type", "F")
    assert "the ICRP row used is Rh-102m" in result.out


def test_info_lists_the_coefficients(rpcalc):
    result = rpcalc("info", "Cs-137")
    assert result.status == 0
    assert "inhalation, workers type F: 4.8e-9 (1um), 6.7e-9 (5um) Sv/Bq" in result.out
    assert "4.6e-9 (adult)" in result.out
    assert "noble gas" in rpcalc("info", "Kr-85").out
    pa = rpcalc("info", "Pa-231").out
    assert "no coefficient (5um)" in pa and "QA flag: e5_row_shift_fixed" in pa
    # CSV: one number a row, the cell in the unit column.
    rows = {(r[0], r[2]): r[1] for r in rpcalc("info", "Cs-137", "--csv").csv_rows()}
    assert float(rows[("intake coefficient", "Sv/Bq inhalation, workers type F 5um")]) == 6.7e-9
    assert float(rows[("intake coefficient", "Sv/Bq inhalation, public type F adult")]) == 4.6e-9
    assert float(rows[("intake coefficient", "Sv/Bq ingestion, public 3mo")]) == 2.1e-8
    rows = {(r[0], r[2]): r[1] for r in rpcalc("info", "Pa-231", "--csv").csv_rows()}
    assert rows[("intake coefficient", "Sv/Bq inhalation, workers type M 5um "
                 "(no coefficient: lost in the source)")] == ""
