"""rpcalc.intake, rpcalc.intake_coefficients and Inventory.intake_dose: the
values the ICRP publications print (the data's README lists them with what
confirms each), ALI and DAC, an inventory against a hand sum, and every
refusal with its reason."""
import math
import threading

import pytest

import rpcalc
from rpcalc import IntakeNotAvailable

PUBLISHED = [
    # (nuclide, keyword arguments, coefficient in Sv/Bq)
    ("Cs-137", dict(route="inhalation", type="F", amad_um=1), 4.8e-9),
    ("Cs-137", dict(route="inhalation", type="F", amad_um=5), 6.7e-9),
    ("Cs-137", dict(route="inhalation", type="F"), 6.7e-9),
    ("Pu-239", dict(route="inhalation", type="M"), 3.2e-5),
    ("Am-241", dict(route="inhalation", type="M", amad_um=5), 2.7e-5),
    ("I-131", dict(route="inhalation", type="F"), 1.1e-8),
    ("I-131", dict(route="inhalation", type="CH3I"), 1.5e-8),
    ("U-238", dict(route="inhalation", type="S"), 5.7e-6),
    ("Cs-137", dict(route="inhalation", type="F", group="adult"), 4.6e-9),
    ("Pu-239", dict(route="inhalation", type="M", group="adult"), 5.0e-5),
    ("Pu-239", dict(route="inhalation", type="M", group="3mo"), 8.0e-5),
    ("H-3", dict(route="inhalation", type="HTO", group="3mo"), 6.4e-11),
    ("Cs-137", dict(route="ingestion", group="3mo"), 2.1e-8),
    ("Sr-90", dict(route="ingestion", group="adult"), 2.8e-8),
    ("I-131", dict(route="ingestion", group="1y"), 1.8e-7),
    ("Hg-203", dict(route="inhalation", type="F", form="organic"), 7.5e-10),
]


@pytest.mark.parametrize("name,kwargs,value", PUBLISHED)
def test_published_coefficients(name, kwargs, value):
    dose = rpcalc.intake(name, "2 kBq", **kwargs)
    assert dose.coefficient.sv_per_bq == value
    assert dose.intake_bq == 2000.0
    assert dose.committed_sv == pytest.approx(2000 * value, rel=1e-15)
    worker = kwargs.get("group", "worker") == "worker"
    assert dose.coefficient.commitment_years == (50 if worker else 70)
    assert (dose.ali_bq is None) == (not worker)


def test_ali_and_dac_of_cs137_type_f():
    dose = rpcalc.intake("Cs-137", route="inhalation", type="F")
    assert dose.coefficient.amad_um == 5.0
    assert dose.ali_bq == pytest.approx(0.02 / 6.7e-9, rel=1e-14)  # 3.0e6 Bq
    assert dose.dac_bq_per_m3 == pytest.approx(0.02 / 6.7e-9 / 2400, rel=1e-14)  # 1.2e3 Bq/m3
    assert round(dose.ali_bq, -5) == 3.0e6 and round(dose.dac_bq_per_m3, -2) == 1.2e3
    assert rpcalc.intake("Cs-137", route="inhalation", type="F",
                         limit_sv=0.05).ali_bq == pytest.approx(0.05 / 6.7e-9, rel=1e-14)
    eaten = rpcalc.intake("Cs-137", 1e3, route="ingestion")
    assert eaten.ali_bq == pytest.approx(0.02 / 1.3e-8, rel=1e-14)
    assert eaten.dac_bq_per_m3 is None
    assert eaten.fraction_of_ali == pytest.approx(1e3 * 1.3e-8 / 0.02, rel=1e-14)


def test_renamed_isomer_says_which_row():
    dose = rpcalc.intake("Rh-102", route="inhalation", type="F")
    assert dose.coefficient.icrp_name == "Rh-102m" and dose.icrp_row_differs
    assert not rpcalc.intake("Cs-137", route="inhalation", type="F").icrp_row_differs


REFUSALS = [
    ("Kr-85", dict(route="inhalation", type="F"), "submersion"),
    ("Rn-222", dict(route="inhalation", type="F"), "radon"),
    ("Cs-137", dict(route="inhalation", type="M"),
     "Cs-137 for workers (inhalation) is tabulated for type F only"),
    ("Cs-137", dict(route="inhalation"), "is tabulated for type F only"),
    ("Pa-231", dict(route="inhalation", type="M"), "lost in the source"),
    ("I-135", dict(route="inhalation", type="I2", group="adult"), "lost in the source"),
    ("Cs-137", dict(route="inhalation", type="F", group="adult", amad_um=5), "AMAD"),
    ("Hg-203", dict(route="inhalation", type="F"), "several chemical forms"),
    ("Ba-137m", dict(route="inhalation", type="F"), "no intake coefficient"),
    ("Cs-137", dict(route="inhalation", type="F", group="adult", limit_sv=0.02), "workers only"),
]


@pytest.mark.parametrize("name,kwargs,message", REFUSALS)
def test_refusals(name, kwargs, message):
    with pytest.raises(IntakeNotAvailable) as raised:
        rpcalc.intake(name, 1.0, **kwargs)
    assert message in str(raised.value)


def test_bad_arguments():
    for kwargs in [dict(route="breathing", type="F"), dict(route="inhalation", type="Q"),
                   dict(route="inhalation", type="F", group="child")]:
        with pytest.raises(ValueError):
            rpcalc.intake("Cs-137", 1.0, **kwargs)
    with pytest.raises(rpcalc.InvalidArgument):
        rpcalc.intake("Cs-137", 1.0, route="ingestion", type="F")
    with pytest.raises(ValueError):
        rpcalc.intake("Cs-137", "1 g", route="inhalation", type="F")
    with pytest.raises(ValueError):
        rpcalc.intake("Cs-137", -1.0, route="inhalation", type="F")


def test_coefficients_listed():
    worker = rpcalc.intake_coefficients("Cs-137", route="inhalation", group="worker")
    assert [(o.type, o.coefficients) for o in worker] == [("F", {"1um": 4.8e-9, "5um": 6.7e-9})]
    public = rpcalc.intake_coefficients("Cs-137", route="inhalation", group="adult")
    assert [o.type for o in public] == ["F", "M", "S"]
    assert public[0].coefficients["adult"] == 4.6e-9 and public[0].coefficients["3mo"] == 8.8e-9
    pa = rpcalc.intake_coefficients("Pa-231", route="inhalation", group="worker")
    assert pa[0].coefficients == {"1um": 1.3e-4, "5um": None}
    assert pa[1].flagged
    assert rpcalc.intake_coefficients("Ba-137m") == []
    with pytest.raises(IntakeNotAvailable, match="noble gas"):
        rpcalc.intake_coefficients("Xe-133")


def test_inventory_against_a_hand_sum():
    inventory = rpcalc.Inventory({"Cs-137": "1 MBq", "Sr-90": "1 MBq", "Y-90": "0 Bq"})
    taken = inventory.intake_dose("30 d", route="inhalation", type="F", types={"Y-90": "S"})
    by = {str(m.nuclide): m for m in taken.members}
    assert list(by) == ["Cs-137", "Ba-137m", "Sr-90", "Y-90"]
    assert by["Ba-137m"].outcome == "in parent" and by["Ba-137m"].committed_sv == 0
    assert by["Ba-137m"].reason == "included in the coefficient of Cs-137"
    assert by["Y-90"].coefficient.type == "S"
    years = 30 / 365.25
    assert by["Cs-137"].becquerels == pytest.approx(1e6 * 2 ** (-years / 30.08), rel=2e-4)
    assert by["Y-90"].becquerels == pytest.approx(by["Sr-90"].becquerels, rel=2e-3)
    hand = (by["Cs-137"].becquerels * 6.7e-9 + by["Sr-90"].becquerels * 3.0e-8
            + by["Y-90"].becquerels * 1.7e-9)
    assert taken.committed_sv == pytest.approx(hand, rel=1e-14)
    assert taken.sum_of_fractions == pytest.approx(hand / 0.02, rel=1e-13)
    public = rpcalc.Inventory({"Cs-137": "1 MBq"}).intake_dose(0, route="ingestion",
                                                               group="10y")
    assert public.committed_sv == pytest.approx(1e6 * 1.0e-8, rel=1e-14)
    assert public.sum_of_fractions is None


def test_inventory_lists_members_without_a_coefficient():
    taken = rpcalc.Inventory({"Cs-137": "1 MBq"}).intake_dose(86400, route="inhalation",
                                                              type="M")
    assert [m.outcome for m in taken.members] == ["no coefficient", "no coefficient"]
    assert "tabulated for type F only" in taken.members[0].reason
    assert taken.committed_sv == 0.0
    with pytest.raises(ValueError):
        rpcalc.Inventory({"Cs-137": "1 MBq"}).intake_dose(0, route="inhalation", type="F",
                                                          types={"Sr-90": "S"})


def test_threads_get_the_same_answers():
    expected = rpcalc.Inventory({"Sr-90": "1 MBq"}).intake_dose(
        "1 y", route="inhalation", type="S").committed_sv
    results = []

    def work():
        for _ in range(20):
            results.append(rpcalc.Inventory({"Sr-90": "1 MBq"}).intake_dose(
                "1 y", route="inhalation", type="S").committed_sv)

    threads = [threading.Thread(target=work) for _ in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert results == [expected] * 80 and math.isfinite(expected)
