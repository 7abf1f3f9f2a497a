"""The SVG files: well-formed XML with one curve per nuclide that has values
to draw, and one stick per line."""
import xml.etree.ElementTree as ElementTree

import pytest

SVG = "{http://www.w3.org/2000/svg}"
YEAR = 365.25 * 86400


def parse(path):
    root = ElementTree.parse(path).getroot()
    assert root.tag == SVG + "svg"
    return root


@pytest.mark.parametrize("output,mode", [("activity", 2), ("mass", 1), ("dose", 3)])
def test_decay_curves(rpcalc, lib, tmp_path, output, mode):
    result = rpcalc("decay", "Cs-137", "--mass", "1g", "--add", "Sr-90", "--mass", "1g", "--to",
                    "30y", "--output", output, "--svg", "inventory.svg")
    assert result.status == 0, result.err
    root = parse(tmp_path / "inventory.svg")
    every = root.findall(f".//{SVG}g[@class='curve']")
    curves = [curve for curve in every if curve.get("id") != "total"]
    assert len(every) == len(curves) + 1  # and the mixture's total
    codes, times, values = lib.decay([((55, 137, 0), 1.0), ((38, 90, 0), 1.0)], 0, 30 * YEAR, 11,
                                     mode)
    drawable = [j for j in range(len(codes))
                if any(times[w] > 0 and values[w][j] > 0 for w in range(len(times)))]
    assert len(curves) == len(drawable)
    assert 0 < len(drawable) < len(codes) or mode == 1  # stable daughters have no activity
    for curve in curves:
        assert curve.find(f"{SVG}polyline") is not None or curve.find(f"{SVG}circle") is not None


def test_log_grid_curves_cover_the_points(rpcalc, tmp_path):
    result = rpcalc("decay", "Co-60", "--mass", "1g", "--from", "1h", "--to", "50y", "--points",
                    "40", "--svg", "co.svg")
    assert result.status == 0
    curve = parse(tmp_path / "co.svg").findall(f".//{SVG}g[@class='curve']")[0]
    points = curve.find(f"{SVG}polyline").get("points").split()
    assert len(points) == 39  # every point after t = 0


def test_line_spectrum(rpcalc, lib, tmp_path):
    result = rpcalc("lines", "Am-241", "--svg", "am.svg")
    assert result.status == 0
    sticks = parse(tmp_path / "am.svg").findall(f".//{SVG}line[@class='stick']")
    expected = lib.lines("GETGAMMA", (95, 241, 0)) + lib.lines("GETXRAYS", (95, 241, 0))
    assert len(sticks) == len([line for line in expected if line[1] > 0])


def test_mixture_spectrum(rpcalc, lib, tmp_path):
    result = rpcalc("decay", "Cs-137", "--mass", "1g", "--add", "Co-60", "--mass", "1g", "--to",
                    "5y", "--spectrum-svg", "mix.svg")
    assert result.status == 0
    sticks = parse(tmp_path / "mix.svg").findall(f".//{SVG}line[@class='stick']")
    lib.decay([((55, 137, 0), 1.0), ((27, 60, 0), 1.0)], 0, 5 * YEAR, 11, 2)
    assert len(sticks) == len([line for line in lib.inventory_photons() if line[1] > 0])


def test_chart_without_lines_is_still_well_formed(rpcalc, tmp_path):
    result = rpcalc("lines", "H-3", "--svg", "h3.svg")
    assert result.status == 0
    root = parse(tmp_path / "h3.svg")
    assert root.findall(f".//{SVG}line[@class='stick']") == []
