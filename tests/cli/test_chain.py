"""rpcalc chain: every member of a decay chain once, with its half-life and
its branches as rpcalc_nuclide_branches gives them (walked here through the
library itself), listed by generation; and the diagram with a box per
member and an arrow per branch."""
import ctypes
import xml.etree.ElementTree as ElementTree

import pytest

from cli_library import Nuclide, capi

SVG = "{http://www.w3.org/2000/svg}"


def branches(lib, key):
    function = lib.dll.rpcalc_nuclide_branches
    function.argtypes = [Nuclide, ctypes.POINTER(capi.CBranch), ctypes.c_size_t,
                         ctypes.POINTER(ctypes.c_size_t)]
    found, count = (capi.CBranch * 8)(), ctypes.c_size_t(0)
    assert function(Nuclide(*key), found, 8, ctypes.byref(count)) == 0
    out = []
    for b in found[:count.value]:
        daughter = None if b.daughter_kind == 1 else (b.daughter.z, b.daughter.a,
                                                      b.daughter.state)
        out.append((daughter, b.mode, b.fraction))
    return out


def mode_ascii(lib, mode):
    function = lib.dll.rpcalc_decay_mode_name
    function.restype = ctypes.c_char_p
    return function(mode, 1).decode()


def code(key):
    return key[0] * 10000 + key[2] * 1000 + key[1]


def walk(lib, parent):
    """The chain's rows (member, mode, fraction, daughter) and members."""
    members, rows, queue = [parent], [], [parent]
    while queue:
        key = queue.pop(0)
        for daughter, mode, fraction in branches(lib, key):
            name = "fission" if daughter is None else lib.member_name(code(daughter))
            rows.append((lib.member_name(code(key)), mode_ascii(lib, mode), fraction, name))
            if daughter is not None and daughter not in members:
                members.append(daughter)
                queue.append(daughter)
    return rows, members


@pytest.mark.parametrize("parent,key", [("U-238", (92, 238, 0)), ("Bi-212", (83, 212, 0)),
                                        ("Cf-252", (98, 252, 0)), ("Cs-137", (55, 137, 0))])
def test_the_rows_are_the_library_branches(rpcalc, lib, parent, key):
    result = rpcalc("chain", parent, "--csv")
    assert result.status == 0, result.err
    rows = result.csv_rows()
    assert rows[0] == ["nuclide", "half_life_s", "mode", "fraction", "daughter"]
    want_rows, members = walk(lib, key)
    got = [(r[0], r[2], float(r[3]), r[4]) for r in rows[1:] if r[2]]
    assert sorted(got) == sorted(want_rows)
    names = {lib.member_name(code(m)) for m in members}
    assert {r[0] for r in rows[1:]} == names
    for row in rows[1:]:
        member = next(m for m in members if lib.member_name(code(m)) == row[0])
        assert float(row[1]) == lib.HALFLIFE(*member)
    # Each member after every one that decays into it.
    first = {}
    for i, row in enumerate(rows[1:]):
        first.setdefault(row[0], i)
    for member, _, _, daughter in want_rows:
        if daughter != "fission":
            assert first[member] < first[daughter]
    text = rpcalc("chain", parent)
    assert f"Decay chain of {parent}: {len(names)} nuclides, {len(want_rows)} branches" in \
        text.out


def test_a_stable_nuclide_is_a_chain_of_one(rpcalc):
    result = rpcalc("chain", "Co-59", "--csv")
    assert result.status == 0, result.err
    assert result.csv_rows()[1:] == [["Co-59", "0", "", "", ""]]


def test_the_diagram_has_a_box_per_member_and_an_arrow_per_branch(rpcalc, lib, tmp_path):
    result = rpcalc("chain", "U-238", "--svg", "chain.svg")
    assert result.status == 0, result.err
    root = ElementTree.parse(tmp_path / "chain.svg").getroot()
    assert root.tag == SVG + "svg"
    rows, members = walk(lib, (92, 238, 0))
    boxes = root.findall(f".//{SVG}g[@class='nuclide']")
    # The members and a box for the fission products of each that fissions.
    fissioning = {member for member, _, _, daughter in rows if daughter == "fission"}
    assert len(fissioning) == 3  # U-238, U-234, Th-230
    assert sorted(box.find(f"{SVG}text").text for box in boxes) == sorted(
        [lib.member_name(code(m)) for m in members] + ["fission"] * len(fissioning))
    arrows = root.findall(f".//{SVG}g[@class='branch']")
    assert len(arrows) == len(rows)
    labels = [arrow.find(f"{SVG}text").text for arrow in arrows]
    assert "\u03b1" in labels  # U-238's alpha decay, 100 %: the mode alone
    assert any(label.startswith("\u03b2\u2212 99.98") for label in labels)  # Bi-214
    # Arrows point down: every daughter's box lies below its parent's, and a
    # fission arrow reaches only the next row.
    tops = {box.find(f"{SVG}text").text: float(box.find(f"{SVG}rect").get("y"))
            for box in boxes if box.find(f"{SVG}text").text != "fission"}
    row = tops["Th-234"] - tops["U-238"]
    for member, _, _, daughter in rows:
        if daughter != "fission":
            assert tops[daughter] > tops[member]
    for arrow in arrows:
        line = arrow.find(f"{SVG}line")
        y1, y2 = float(line.get("y1")), float(line.get("y2"))
        assert y2 > y1
        if arrow.find(f"{SVG}title").text.split(":")[0].endswith(" to fission"):
            assert y2 - y1 < row


def test_refusals(rpcalc, tmp_path):
    for words, message in [(["U-238", "--svg", "chain.png"], "writes SVG only"),
                           ([], "chain takes one nuclide"),
                           (["Xx-12"], "Xx-12")]:
        result = rpcalc("chain", *words)
        assert result.status == 2 and message in result.err, result.err
    assert list(tmp_path.iterdir()) == []
