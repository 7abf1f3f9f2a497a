"""dose --lines: the lines contributing less than --min-share of the dose
point's total are left out and counted; the shares are formed from the
complete list (--min-share 0), whose rates add up to the total."""
import pytest

WORDS = ["dose", "Ir-192", "--activity", "1GBq", "--source",
         "sphere:radius=10cm,material=lead", "--distance", "50cm", "--lines"]


def line_rates(text):
    """The rates of the table after 'lines at dose point 1:' and what follows it."""
    lines = text.split("lines at dose point 1:\n", 1)[1].splitlines()
    rates = []
    for row in lines[2:]:
        if not row.strip() or "eV " not in row:
            return rates, row
        rates.append(float(row.split()[-1]))
    return rates, ""


@pytest.mark.parametrize("option,share,percent", [([], 1e-4, "0.01"),
                                                  (["--min-share", "0.5%"], 5e-3, "0.5")])
def test_lines_below_the_share_are_left_out(rpcalc, option, share, percent):
    every = rpcalc(*WORDS, "--min-share", "0")
    assert every.status == 0, every.err
    all_rates, after = line_rates(every.out)
    assert "left out" not in after
    total = sum(all_rates)
    result = rpcalc(*WORDS, *option)
    assert result.status == 0, result.err
    listed, after = line_rates(result.out)
    assert listed == [r for r in all_rates if r >= share * total]
    left_out = len(all_rates) - len(listed)
    assert left_out > 0
    assert after == (f"{left_out} lines contributing less than {percent} % of the dose point's "
                     "total left out (--min-share 0 lists them)")


def test_min_share_goes_with_lines(rpcalc):
    result = rpcalc(*WORDS[:-1], "--min-share", "1e-3")
    assert result.status == 2 and "--lines" in result.err
    point = rpcalc("dose", "Ir-192", "--activity", "1GBq", "--min-share", "1e-3")
    assert point.status == 2 and "--min-share goes with a source body" in point.err
