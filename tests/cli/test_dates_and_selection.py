"""Dates in decay (--date and dates in the time options, the --until answer as
a date), --only and --top, dpm, and chart files named .svg only. Expected
values from the half-life of the library's data and exp, or from the
library's own decay of the same mixture."""
import datetime
import json
import math
import xml.etree.ElementTree as ElementTree

import pytest

IR192, I131, U238 = (77, 192, 0), (53, 131, 0), (92, 238, 0)
DAY = 86400.0
SVG = "{http://www.w3.org/2000/svg}"


def days_between(first, second):
    return (datetime.date.fromisoformat(second) - datetime.date.fromisoformat(first)).days


def ir192_activity(lib, seconds):
    return 370e9 * math.exp(-math.log(2) * seconds / lib.HALFLIFE(*IR192))


def test_a_date_in_to_is_counted_from_the_reference_date(rpcalc, lib):
    result = rpcalc("decay", "Ir-192", "--activity", "370GBq", "--date", "2019-01-01", "--to",
                    "2027-01-03", "--points", "2", "--csv")
    assert result.status == 0, result.err
    rows = result.csv_rows()
    assert rows[0][:3] == ["time_s", "date", "Ir-192_Bq"]
    last = dict(zip(rows[0], rows[-1]))
    seconds = days_between("2019-01-01", "2027-01-03") * DAY
    assert float(last["time_s"]) == seconds
    assert last["date"] == "2027-01-03"
    assert float(last["Ir-192_Bq"]) == pytest.approx(ir192_activity(lib, seconds), rel=1e-6)
    assert float(last["Ir-192_Bq"]) == pytest.approx(0.442, rel=1e-3)


def test_dates_in_times_and_from(rpcalc, lib):
    result = rpcalc("decay", "Ir-192", "--activity", "370GBq", "--date", "2019-01-01", "--times",
                    "2027-01-03,2027-06-30,30d", "--csv")
    assert result.status == 0, result.err
    rows = result.csv_rows()
    got = [(float(r[0]), r[1], float(r[2])) for r in rows[1:]]
    for first_day, (seconds, date, activity) in zip(["2027-01-03", "2027-06-30", "2019-01-31"],
                                                    got):
        assert seconds == days_between("2019-01-01", first_day) * DAY
        assert date == first_day
        assert activity == pytest.approx(ir192_activity(lib, seconds), rel=1e-6)
    grid = rpcalc("decay", "Ir-192", "--activity", "1GBq", "--date", "2020-01-01", "--from",
                  "2020-01-02", "--to", "2020-03-01", "--points", "3", "--csv").csv_rows()
    assert [float(r[0]) / DAY for r in grid[1:]] == pytest.approx([0, 1, 60])
    assert [r[1] for r in grid[1:]] == ["2020-01-01", "2020-01-02", "2020-03-01"]


def test_until_answers_with_a_date(rpcalc, lib):
    words = ("decay", "Ir-192", "--activity", "370GBq", "--date", "2019-01-01", "--until",
             "37GBq")
    seconds = math.log2(10) * lib.HALFLIFE(*IR192)
    when = datetime.datetime(2019, 1, 1, tzinfo=datetime.timezone.utc) + \
        datetime.timedelta(seconds=seconds)
    assert when.date().isoformat() == "2019-09-03"
    assert seconds / DAY == pytest.approx(245.2, abs=0.05)
    text = rpcalc(*words)
    assert text.status == 0, text.err
    assert f"date: {when:%Y-%m-%d %H:%M} UTC, 245.2 d after 2019-01-01" in text.out
    row = dict(zip(*rpcalc(*words, "--csv").csv_rows()))
    assert float(row["until_s"]) == pytest.approx(seconds, rel=1e-5)
    assert row["until_date"].startswith("2019-09-03")
    document = json.loads(rpcalc(*words, "--json").out)
    assert document["quantity"] == "activity"
    assert "Bq" in document["units"]
    table = document["tables"][0]
    names = [column["name"] for column in table["columns"]]
    answer = dict(zip(names, table["rows"][0]))
    assert answer["until_s"] == pytest.approx(seconds, rel=1e-5)
    assert answer["until_date"].startswith("2019-09-03")
    assert answer["threshold"] == 37e9


def test_the_decay_json_carries_quantity_units_and_dates(rpcalc, lib):
    document = json.loads(rpcalc("decay", "Ir-192", "--activity", "370GBq", "--date",
                                 "2019-01-01", "--to", "2027-01-03", "--points", "2",
                                 "--json").out)
    assert document["quantity"] == "activity"
    table = document["tables"][0]
    names = [column["name"] for column in table["columns"]]
    last = dict(zip(names, table["rows"][-1]))
    assert last["date"] == "2027-01-03"
    assert last["Ir-192_Bq"] == pytest.approx(0.442, rel=1e-3)


def test_until_names_the_member_that_keeps_the_total_above(rpcalc):
    result = rpcalc("decay", "I-131", "--activity", "1GBq", "--until", "1Bq")
    assert result.status == 0, result.err
    assert "the last above it: Xe-131m" in result.out


@pytest.mark.parametrize("words,message", [
    (["--to", "2027-01-03"], "is a date: give --date DATE"),
    (["--date", "2019-01-01", "--to", "2018-12-31"], "is before --date 2019-01-01"),
    (["--date", "2019-02-29", "--to", "1y"], "is no calendar date"),
    (["--date", "30d", "--to", "1y"], "--date takes a date"),
    (["--date", "2019-01-01", "--times", "0,2018-01-01"], "is before --date"),
])
def test_dates_that_cannot_be_used_are_refused(rpcalc, words, message):
    result = rpcalc("decay", "Ir-192", "--activity", "1GBq", *words)
    assert result.status == 2
    assert message in result.err


def largest_members(lib, key, times, count):
    codes, values, _ = lib.api_decay([(key, 1.0)], times, 2)
    peaks = [max(values[w][j] for w in range(len(times))) for j in range(len(codes))]
    order = sorted(range(len(codes)), key=lambda j: -peaks[j])
    return {codes[j] for j in order[:count]}, codes, values


def test_top_keeps_the_largest_members_and_the_whole_total(rpcalc, lib):
    times = [0, 1e4 * 365.25 * DAY, 1e6 * 365.25 * DAY]
    result = rpcalc("decay", "U-238", "--mass", "1g", "--times", "0,1e4y,1e6y", "--top", "4",
                    "--csv")
    assert result.status == 0, result.err
    rows = result.csv_rows()
    shown = [name[:-3] for name in rows[0][1:-1]]
    assert len(shown) == 4
    want, codes, values = largest_members(lib, U238, times, 4)
    assert set(shown) == {lib.member_name(code) for code in want}
    for w in range(len(times)):
        assert float(rows[w + 1][-1]) == pytest.approx(sum(values[w]), rel=1e-9)
    text = rpcalc("decay", "U-238", "--mass", "1g", "--times", "0,1e6y", "--top", "4")
    assert f"{len(codes) - 4} members of the inventory not shown" in text.out


def test_only_shows_the_named_members(rpcalc, lib):
    result = rpcalc("decay", "Cs-137", "--activity", "1GBq", "--to", "10y", "--only",
                    "Ba-137m", "--csv")
    assert result.status == 0, result.err
    rows = result.csv_rows()
    assert rows[0] == ["time_s", "Ba-137m_Bq", "total_Bq"]
    # The total still holds Cs-137 (and Ba-137 with no activity).
    t = float(rows[-1][0])
    mass = lib.grams_of_activity((55, 137, 0), 1e9)
    _, values, _ = lib.api_decay([((55, 137, 0), mass)], [t], 2)
    assert float(rows[-1][2]) == pytest.approx(sum(values[0]), rel=1e-9)
    assert float(rows[-1][2]) > 1.9 * float(rows[-1][1])
    for words, message in [(["--only", "Co-60"], "is no member of this inventory"),
                           (["--only", "Ba-137m", "--top", "1"], "give one"),
                           (["--top", "0"], "--top")]:
        refused = rpcalc("decay", "Cs-137", "--activity", "1GBq", "--to", "10y", *words)
        assert refused.status == 2 and message in refused.err, refused.err


@pytest.mark.parametrize("amount,becquerels", [("600dpm", 10.0), ("6e4 dpm", 1000.0)])
def test_dpm_amounts(rpcalc, amount, becquerels):
    rows = rpcalc("decay", "Co-60", "--activity", amount, "--times", "0", "--csv").csv_rows()
    assert float(dict(zip(*rows))["Co-60_Bq"]) == pytest.approx(becquerels, rel=1e-12)


@pytest.mark.parametrize("name", ["chart.png", "chart.PDF", "out/chart.svg.png"])
def test_a_chart_name_of_another_format_is_refused(rpcalc, tmp_path, name):
    result = rpcalc("decay", "Co-60", "--activity", "1GBq", "--to", "1y", "--svg", name)
    assert result.status == 2
    assert "writes SVG only" in result.err and name in result.err
    assert result.out == "" and list(tmp_path.iterdir()) == []
    assert rpcalc("lines", "Co-60", "--svg", name).status == 2


def test_the_total_curve_and_a_linear_time_axis(rpcalc, lib, tmp_path):
    result = rpcalc("decay", "Cs-137", "--activity", "1GBq", "--to", "10y", "--points", "6",
                    "--time-axis", "linear", "--svg", "chart.SVG", "--csv")
    assert result.status == 0, result.err
    rows = result.csv_rows()
    root = ElementTree.parse(tmp_path / "chart.SVG").getroot()
    total = root.find(f".//{SVG}g[@id='total']")
    assert total is not None and total.get("stroke") == "#000000"
    points = [tuple(map(float, p.split(","))) for p in
              total.find(f"{SVG}polyline").get("points").split()]
    assert len(points) == len(rows) - 1  # t = 0 is on a linear axis
    xs = [x for x, _ in points]
    steps = [b - a for a, b in zip(xs, xs[1:])]
    assert steps == pytest.approx([steps[0]] * len(steps), abs=0.02)
    # Heights on the log axis: the same ratios as the totals.
    totals = [float(r[-1]) for r in rows[1:]]
    ys = [y for _, y in points]
    assert (ys[0] - ys[-1]) / (ys[0] - ys[2]) == pytest.approx(
        math.log(totals[0] / totals[-1]) / math.log(totals[0] / totals[2]), rel=1e-3)
    refused = rpcalc("decay", "Cs-137", "--activity", "1GBq", "--to", "10y", "--time-axis",
                     "linear")
    assert refused.status == 2 and "--svg" in refused.err


def test_the_json_quantity_of_a_dose_table_names_the_dose_quantity(rpcalc):
    document = json.loads(rpcalc("decay", "Cs-137", "--activity", "1GBq", "--to", "10y",
                                 "--output", "dose", "--quantity", "air-kerma", "--json").out)
    assert document["quantity"].startswith("air kerma")
    assert document["tables"][0]["columns"][-1]["name"] == "total_Gy/h"
