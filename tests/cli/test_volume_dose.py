"""rpcalc dose with a source body or a scene file: the command line's
conventions (--source, --wall, --layer, --distance) against the same scene
written as a file, the uncollided and buildup shares and the lines adding up,
the refusals naming what is at fault, and the SVG profile and map."""
import json
import math

DRUM = ["--source", "cylinder:radius=28cm,height=85cm,material=water", "--wall", "steel:1.5mm"]


def rows(result):
    assert result.status == 0, result.err
    table = result.csv_rows()
    return [dict(zip(table[0], row)) for row in table[1:]]


def drum_file(tmp_path, points):
    wall = "steel"
    scene = {
        "source": {"shape": "cylinder", "axis": "z", "base": [0, 0, 0], "radius": "28cm",
                   "length": "85cm", "material": "water"},
        "shields": [
            {"shape": "cylinder", "axis": "z", "base": [0, 0, 0], "radius": 28.15, "inner": 28,
             "length": 85, "material": wall},
            {"shape": "cylinder", "axis": "z", "base": [0, 0, -0.15], "radius": 28.15,
             "length": "1.5mm", "material": wall},
            {"shape": "cylinder", "axis": "z", "base": [0, 0, 85], "radius": 28.15,
             "length": 0.15, "material": wall},
            {"shape": "slab", "axis": "x", "from": 28.15, "to": 58.15, "material": "concrete"}],
        **points}
    path = tmp_path / "drum.json"
    path.write_text(json.dumps(scene))
    return str(path)


def test_drum_command_line_equals_its_scene_file(rpcalc, tmp_path):
    line = rows(rpcalc("dose", "Cs-137", "--activity", "1GBq", *DRUM, "--layer", "concrete:30cm",
                       "--distance", "1m,2m", "--csv"))
    scene = drum_file(tmp_path, {"points": [[128.15, 0, 42.5], [228.15, 0, 42.5]]})
    filed = rows(rpcalc("dose", "Cs-137", "--activity", "1GBq", "--scene", scene, "--csv"))
    assert len(line) == len(filed) == 2
    for a, b in zip(line, filed):
        assert a["x_cm"] == b["x_cm"] and a["z_cm"] == b["z_cm"]
        assert a["hstar10_Sv_per_h"] == b["hstar10_Sv_per_h"]
        assert a["converged"] == "1"
        total, uncollided, buildup, error = (float(a[k]) for k in (
            "hstar10_Sv_per_h", "uncollided_Sv_per_h", "buildup_Sv_per_h", "error_Sv_per_h"))
        assert math.isclose(uncollided + buildup, total, rel_tol=1e-12)
        assert 0 < error <= 1e-3 * total
    assert float(line[1]["hstar10_Sv_per_h"]) < float(line[0]["hstar10_Sv_per_h"])


def test_drum_is_below_its_activity_at_the_centre(rpcalc):
    # Self-absorption in 28 cm of water: well below a point source at the
    # drum's centre seen from the same dose point, and above a tenth of it.
    drum = rows(rpcalc("dose", "Cs-137", "--activity", "1GBq", *DRUM, "--distance", "1m",
                       "--csv"))[0]
    point = rows(rpcalc("dose", "Cs-137", "--activity", "1GBq", "--distance", "128.15cm",
                        "--csv"))[0]
    ratio = float(drum["hstar10_Sv_per_h"]) / float(point["unshielded_hstar10_Sv_per_h"])
    assert 0.1 < ratio < 0.8


def test_text_output_states_the_model_and_the_lines_add_up(rpcalc):
    result = rpcalc("dose", "Co-60", "--activity", "1GBq", "--source",
                    "sphere:radius=10cm,material=concrete", "--distance", "50cm", "--lines")
    assert result.status == 0, result.err
    for words in ("sphere source of radius 10 cm", "the largest of the media the ray crosses", "vacuum",
                  "relative error of 0.001", "lines at dose point 1", "1.173 MeV"):
        assert words in result.out
    csv_rows = rows(rpcalc("dose", "Co-60", "--activity", "1GBq", "--source",
                           "sphere:radius=10cm,material=concrete", "--distance", "50cm", "--csv"))
    assert csv_rows[0]["converged"] == "1"


def test_refusals_name_what_is_at_fault(rpcalc, tmp_path):
    overlapping = drum_file(tmp_path, {"points": [[128.15, 0, 42.5]]})
    scene = json.loads(open(overlapping).read())
    scene["shields"][3]["from"] = 28.0  # the slab cuts into the wall
    bad = tmp_path / "bad.json"
    bad.write_text(json.dumps(scene))
    cases = [
        (["--scene", str(bad)], "shield 1 (cylinder of Steel"),
        (["--scene", str(bad)], "and shield 4 (slab of Concrete"),
        (["--source", "cylinder:radius=28cm,height=85cm,material=water", "--distance", "1m",
          "--wall", "point:1mm"], ""),
        (["--source", "point", "--wall", "steel:1mm"], "--wall goes around a source body"),
        (["--source", "cylinder:radius=28cm,material=water"], "needs height="),
        (["--source", "cone:radius=1cm"], "unknown --source 'cone'"),
        (["--source", "disk:radius=1m,material=water"], "no volume and so no material"),
        (["--source", "line:length=1m", "--distance", "0m"], ""),
        (["--tolerance", "1e-3"], "goes with a source body"),
        (["--source", "box:x=1m,y=1m,z=1m,material=water", "--tolerance", "2"], "--tolerance"),
        (["--source", "box:x=1m,y=1m,z=1m,material=water", "--layer", "lead:2m",
          "--distance", "1m"], "do not fit"),
    ]
    for words, expected in cases:
        result = rpcalc("dose", "Cs-137", "--activity", "1GBq", *words)
        assert result.status != 0, words
        assert expected in result.err, (words, result.err)
    inside = tmp_path / "inside.json"
    scene["shields"][3]["from"] = 28.15
    scene["points"] = [[0, 0, 10]]
    inside.write_text(json.dumps(scene))
    result = rpcalc("dose", "Cs-137", "--activity", "1GBq", "--scene", str(inside))
    assert result.status != 0 and "dose point 1" in result.err


def test_profile_and_map(rpcalc, tmp_path):
    profile = tmp_path / "profile.svg"
    result = rpcalc("dose", "Cs-137", "--activity", "1GBq", *DRUM, "--distance", "50cm,1m,2m,4m",
                    "--svg", str(profile))
    assert result.status == 0, result.err
    text = profile.read_text()
    assert text.count('class="curve"') == 2 and "distance from the wall" in text
    grid = drum_file(tmp_path, {"grid": {"origin": [80, -50, 0], "u": [0, 100, 0],
                                         "v": [0, 0, 85], "counts": [3, 4]}})
    chart = tmp_path / "map.svg"
    result = rpcalc("dose", "Cs-137", "--activity", "1GBq", "--scene", grid, "--svg", str(chart))
    assert result.status == 0, result.err
    assert chart.read_text().count('class="cell"') == 12
    line = drum_file(tmp_path, {"line": {"from": [60, 0, 42.5], "to": [300, 0, 42.5],
                                         "count": 5}})
    table = rows(rpcalc("dose", "Cs-137", "--activity", "1GBq", "--scene", line, "--csv"))
    rates = [float(r["hstar10_Sv_per_h"]) for r in table]
    assert len(rates) == 5 and rates == sorted(rates, reverse=True)


def test_a_point_source_behind_layers_equals_the_point_form(rpcalc):
    words = ["--layer", "lead:5cm", "--layer", "concrete:20cm", "--distance", "1m,2m", "--csv"]
    scene = rows(rpcalc("dose", "Co-60", "--activity", "1GBq", "--source", "point", *words))
    point = rows(rpcalc("dose", "Co-60", "--activity", "1GBq", *words))
    assert [r["hstar10_Sv_per_h"] for r in scene] == [r["shielded_hstar10_Sv_per_h"]
                                                       for r in point]
    assert all(r["error_Sv_per_h"] == "0" and r["evaluations"] == "1" for r in scene)


def test_a_concentration_without_of_is_the_body_s_own(rpcalc, tmp_path):
    # Bq/cm3 times the drum's volume, and Bq/g times the concrete box's mass,
    # give the same rates as the totals; the integration scales with the
    # activity alone, so the rates agree to rounding.
    drum_cm3 = math.pi * 28.0 ** 2 * 85.0
    box = ["--source", "box:x=1m,y=1m,z=20cm,material=concrete,density=2.3"]
    cases = [(DRUM, "10kBq/cm3", "%.17gBq" % (1e4 * drum_cm3)),
             (box, "1kBq/g", "%.17gBq" % (1e3 * 2.3 * 100 * 100 * 20))]
    for body, concentration, total in cases:
        per = rows(rpcalc("dose", "Cs-137", "--activity", concentration, *body, "--distance",
                          "1m", "--csv"))[0]
        whole = rows(rpcalc("dose", "Cs-137", "--activity", total, *body, "--distance", "1m",
                            "--csv"))[0]
        for key in ("hstar10_Sv_per_h", "uncollided_Sv_per_h", "error_Sv_per_h"):
            assert math.isclose(float(per[key]), float(whole[key]), rel_tol=1e-9), key
    text = rpcalc("dose", "Cs-137", "--activity", "10kBq/cm3", *DRUM, "--distance", "1m")
    assert text.status == 0, text.err
    assert text.out.startswith("Cs-137+ 10 kBq/cm3 (Ba-137m") and "of the body" in text.out
    scene = drum_file(tmp_path, {"points": [[128.15, 0, 42.5]]})
    filed = rows(rpcalc("dose", "Cs-137", "--activity", "10kBq/cm3", "--scene", scene, "--csv"))
    assert float(filed[0]["hstar10_Sv_per_h"]) > 0
    # With --of the concentration is of that material, as for a point source.
    of = rows(rpcalc("dose", "Cs-137", "--activity", "1kBq/cm3", "--of", "2L", *DRUM,
                     "--distance", "1m", "--csv"))[0]
    whole = rows(rpcalc("dose", "Cs-137", "--activity", "2MBq", *DRUM, "--distance", "1m",
                        "--csv"))[0]
    assert math.isclose(float(of["hstar10_Sv_per_h"]), float(whole["hstar10_Sv_per_h"]),
                        rel_tol=1e-9)
    # Per cm of a line and per cm2 of a disk: times its length or area.
    for body, per, total in ((["--source", "line:length=2m"], "1kBq/cm", "200kBq"),
                             (["--source", "disk:radius=1m"], "1kBq/cm2",
                              "%.17gBq" % (1e3 * math.pi * 1e4))):
        a = rows(rpcalc("dose", "Cs-137", "--activity", per, *body, "--distance", "1m",
                        "--csv"))[0]
        b = rows(rpcalc("dose", "Cs-137", "--activity", total, *body, "--distance", "1m",
                        "--csv"))[0]
        assert math.isclose(float(a["hstar10_Sv_per_h"]), float(b["hstar10_Sv_per_h"]),
                            rel_tol=1e-9), per
    refusals = [
        (["--activity", "1kBq/cm3", "--source", "point", "--distance", "1m"],
         "does not take that activity"),
        (["--activity", "1kBq/g", "--source", "line:length=1m", "--distance", "1m"],
         "does not take that activity"),
        (["--activity", "1kBq/cm2", *DRUM, "--distance", "1m"], "does not take that activity"),
        (["--activity", "1kBq/cm", "--of", "2m", "--source", "line:length=2m"],
         "--of goes with a concentration per g or cm3"),
        (["--activity", "1kBq/cm2", "--distance", "1m"], "it goes with a disk or rectangle"),
        (["--activity", "1kBq/cm", "--distance", "1m"], "it goes with a line source"),
        (["--activity", "1kBq/g", "--add", "Co-60", "--activity", "1GBq", *DRUM],
         "Co-60 is not given as Cs-137 is"),
        (["--activity", "1kBq/g", "--distance", "1m"], "give the mass it is in with --of"),
    ]
    for words, expected in refusals:
        result = rpcalc("dose", "Cs-137", *words)
        assert result.status != 0, words
        assert expected in result.err, (words, result.err)
