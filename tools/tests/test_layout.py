"""Layout of the tables: rows, index entries, pooled runs, and the checks that stop
generation when an invariant is broken."""

import unittest

from rpcalc_tables import decay_rules, layout
from rpcalc_tables.decay_model import Line, LineBlock, TableNuclide
from rpcalc_tables.output import DataError

Branch = decay_rules.Branch


def table_nuclide(Z, A, state=0, branches=None, mean_life=0.0, modes=(), energies=None,
                  gamma=None, xray=None):
    return TableNuclide(name=f"Z{Z}-{A}-{state}", Z=Z, A=A, state=state, source_file="f",
                        atomic_mass_u=float(A), mean_life_s=mean_life,
                        branches=branches or [decay_rules.ZERO_BRANCH], modes=list(modes),
                        energies_ev=energies, gamma=gamma, xray=xray)


def small_world():
    return [
        table_nuclide(0, 1, branches=[Branch(0, 1, 0, 100.0)], mean_life=900.0,
                      modes=[(7, 100.0)], energies=(1.0, 0.0, 0.0, 1.0)),
        table_nuclide(1, 1, energies=(0.0, 0.0, 0.0, 0.0)),
        table_nuclide(27, 60, branches=[Branch(0, 1, 0, 100.0)], mean_life=2.4e8,
                      modes=[(7, 100.0)], energies=(1.0, 2.0, 0.0, 3.0),
                      gamma=LineBlock(2.5e6, [Line(1.17e6, 0.99), Line(1.33e6, 1.0)]),
                      xray=LineBlock(0.8, [])),
        table_nuclide(28, 60, energies=(0.0, 0.0, 0.0, 0.0)),
        table_nuclide(98, 252, branches=[Branch(-4, -2, 0, 97.0), Branch(0, 1000, 0, 3.0)],
                      mean_life=1.2e8, modes=[(2, 97.0), (1, 3.0)],
                      gamma=LineBlock(10.0, [Line(4.3e4, 0.01)])),
        table_nuclide(96, 248, energies=(0.0, 0.0, 5.0, 5.0)),
    ]


def sorted_world(nuclides):
    return sorted(nuclides, key=lambda t: (t.A, t.Z, t.state))


class LayoutTest(unittest.TestCase):
    def setUp(self):
        self.t = layout.lay_out(sorted_world(small_world()))

    def entry(self, Z, A, state=0):
        return self.t.index[layout.index_position(Z, A, state)]

    def test_rows_and_index_entries(self):
        t = self.t
        # rows: 0 zero, neutron 1, H-1 2, Co-60 3, Ni-60 4, Cm-248 5, Cf-252 6-7, sink 8
        self.assertEqual(t.rows[0], layout.ZERO_ROW)
        self.assertEqual(self.entry(0, 1), 11)
        self.assertEqual(self.entry(1, 1), 21)
        self.assertEqual(self.entry(27, 60), 31)
        self.assertEqual(self.entry(96, 248), 51)
        self.assertEqual(self.entry(98, 252), 62)
        self.assertEqual(t.fission_sink_row, 8)
        self.assertEqual(t.row_table_size, 9)
        self.assertEqual(self.entry(110, 270), 81)
        self.assertEqual(t.rows[8], (270, 110, 0) + layout.ZERO_ROW[3:])
        self.assertEqual(self.entry(27, 60, 1), -1)
        self.assertEqual(sum(1 for e in t.index if e != -1), 7)

    def test_row_values(self):
        self.assertEqual(self.t.rows[3], (60, 27, 0, 60.0, 2.4e8, 1 / 2.4e8, 0.0, 0, 1, 0, 100.0))
        self.assertEqual(self.t.rows[6][7:], (-4, -2, 0, 97.0))
        self.assertEqual(self.t.rows[7][7:], (0, 1000, 0, 3.0))
        self.assertEqual(self.t.rows[6][:7], self.t.rows[7][:7])

    def test_mode_runs_start_at_one(self):
        t = self.t
        self.assertEqual(t.modes[0], (0, 0.0))
        self.assertEqual(t.mode_runs[1], (1, 1))
        self.assertEqual(t.mode_runs[3], (2, 1))
        self.assertEqual(t.mode_runs[6], (3, 2))
        self.assertEqual(t.mode_runs[7], (0, 0))  # only head rows have modes
        self.assertEqual(t.modes[3:], [(2, 97.0), (1, 3.0)])
        self.assertEqual(t.mode_runs[2], (0, 0))

    def test_energy_blocks(self):
        t = self.t
        self.assertEqual(t.energy[0], 0.0)
        self.assertEqual([t.energy_start[r] for r in range(9)], [0, 1, 5, 9, 13, 17, 0, 0, 0])
        self.assertEqual(t.energy[9:13], [1.0, 2.0, 0.0, 3.0])

    def test_line_blocks(self):
        g, x = self.t.gamma, self.t.xray
        # Co-60 block: header at 0, lines at 1, 2; Cf-252: header 3, line 4
        self.assertEqual(g.runs[3], (1, 3))
        self.assertEqual(g.runs[6], (4, 2))
        self.assertEqual(g.energy, [2.5e6, 1.17e6, 1.33e6, 10.0, 4.3e4])
        self.assertEqual(g.intensity, [0.0, 0.99, 1.0, 0.0, 0.01])
        self.assertEqual(x.runs[3], (1, 1))  # header only: count 1
        self.assertEqual(x.energy, [0.8])
        self.assertEqual((g.blocks, g.lines, x.blocks, x.lines), (2, 3, 1, 0))
        self.assertEqual(g.runs[8], (0, 0))


class InvariantTest(unittest.TestCase):
    def test_branch_to_a_missing_daughter_stops(self):
        world = small_world()
        world[3] = table_nuclide(28, 61)  # Ni-60 gone: Co-60's daughter is missing
        with self.assertRaisesRegex(DataError, "leads to no nuclide"):
            layout.lay_out(sorted_world(world))

    def test_missing_daughter_of_a_nuclide_that_does_not_decay_is_allowed(self):
        world = small_world()
        world[2].mean_life_s = 0.0
        world[3] = table_nuclide(28, 61)
        layout.lay_out(sorted_world(world))

    def test_too_many_rows_stop(self):
        world = small_world()
        world[1].branches = [decay_rules.ZERO_BRANCH] * 10
        with self.assertRaisesRegex(DataError, "rows"):
            layout.lay_out(sorted_world(world))

    def test_order_is_checked(self):
        with self.assertRaises(DataError):
            layout.lay_out(small_world()[::-1])

    def test_energy_total_must_be_the_sum(self):
        world = small_world()
        world[1].energies_ev = (0.1, 0.2, 0.0, 0.3)  # 0.1 + 0.2 is not 0.3 in doubles
        with self.assertRaisesRegex(DataError, "sum"):
            layout.lay_out(sorted_world(world))

    def test_lines_must_ascend(self):
        world = small_world()
        world[2].gamma = LineBlock(1.0, [Line(2.0, 1.0), Line(1.0, 1.0)])
        with self.assertRaisesRegex(DataError, "ascending"):
            layout.lay_out(sorted_world(world))

    def test_fission_sink_key_is_reserved(self):
        world = small_world() + [table_nuclide(110, 270)]
        with self.assertRaises(DataError):
            layout.lay_out(sorted_world(world))

    def test_values_must_be_finite(self):
        world = small_world()
        world[2].gamma = LineBlock(float("nan"), [])
        with self.assertRaises(DataError):
            layout.lay_out(sorted_world(world))


if __name__ == "__main__":
    unittest.main()
