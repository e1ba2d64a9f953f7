#!/usr/bin/env python3
# scripts/check-balance on the results of small runs of the runner (its path
# in KORVA_RUNNER, as ctest gives it). A state loaded only along its piles
# is measured against what those loads put on them, read from the results
# file's tables along the piles where it prints them at every node, else
# from the run's second report file; where neither gives them the state is
# said not checked, with the print switch or output level it needs, and
# counts neither as a pass nor as a miss.
#
# Expected scales by hand statics: 5 lb/in across a pile over its 40 ft
# (480 in) puts 5 x 480 = 2400 lb on it, 4800 lb on a 2D row that stands for
# two piles, 2.4 kips where forces are printed in kips; a moment of
# 120,000 lb-in alone on one 24 in pile at the origin is measured over the
# group's size, the pile's width: 120,000 / 24 = 5000 lb.
import importlib.machinery
import importlib.util
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = os.path.join(TOP, 'tests', 'data')
CHECK = os.path.join(TOP, 'scripts', 'check-balance')
RUNNER = os.environ.get('KORVA_RUNNER') or os.path.join(TOP, 'build', 'release', 'korva')
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(TOP, 'scripts'))
import korvafiles as kf  # noqa: E402

_loader = importlib.machinery.SourceFileLoader('run_family', os.path.join(TOP, 'scripts', 'run-family'))
_spec = importlib.util.spec_from_loader('run_family', _loader)
run_family = importlib.util.module_from_spec(_spec)
_loader.exec_module(run_family)

ALONG_3D = 'balance-loads-along-piles-3d.inp'
ALONG_2D = 'balance-loads-along-piles-2d.inp'
MOVES_3D = 'no-cap-load-soil-movement-profile.inp'
MOVES_2D = 'no-cap-load-soil-movement-profile-2d.inp'
DIST_SWITCHES = (22, 23)
SOIL_SWITCHES = (15, 16, 17)
EVERY_SWITCH = tuple(range(1, 26))


def run(folder, fixture, level=None, off=(), step=None, kips=False, keep_second=True):
    """Runs a variant of a fixture in folder (every case at the output
    level, with the print switches `off` at 0 and the node step given) and
    returns its results file; keep_second False removes the second report
    file the run wrote."""
    inp = kf.InputFile(os.path.join(DATA, fixture))
    for c in range(1, inp.ncase + 1):
        if level is not None:
            inp.set(f'case {c} rec 5', 0, level)
        if step is not None:
            inp.set(f'case {c} rec 5', 1, step)
        for q in off:
            inp.set(f'case {c} switches', q - 1, 0)
    if kips:
        inp.set('control', 19, 1)
    inp.write(os.path.join(folder, 'x.inp'))
    p = subprocess.run([RUNNER, 'x.inp'], cwd=folder, capture_output=True, text=True, errors='replace')
    if p.returncode != 0:
        raise AssertionError(f'{fixture}: the runner ended with {p.returncode}: {p.stdout}{p.stderr}')
    if not keep_second:
        os.remove(os.path.join(folder, 'x.rep2'))
    return os.path.join(folder, 'x.out')


def check(out, *args):
    """check-balance's exit status and its line for each state."""
    p = subprocess.run([sys.executable, CHECK, *args, out], capture_output=True, text=True)
    states = {}
    for line in p.stdout.splitlines():
        m = re.match(r'((?:case|combination) \d+)\b', line)
        if m:
            states[m.group(1)] = line
    return p.returncode, states, p.stdout


def scale_of(line):
    return float(re.search(r'out of balance \S+ of (\S+)', line).group(1))


def rounding_of(line):
    return float(re.search(r'rounding up to (\S+)\)', line).group(1))


class Folder(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix='check-balance-')

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def fresh(self, name):
        d = os.path.join(self.folder, name)
        os.makedirs(d)
        return d


class MeasuredAgainstTheLoadsAlongThePiles(Folder):
    def test_the_scale_is_what_the_loads_put_on_the_piles_wherever_it_is_read(self):
        # (what, fixture, run options, whole scale of case 1, read from the second report file)
        cases = [
            ('3D, printed at level 2', ALONG_3D, {}, 2400.0, False),
            ('3D, distributed-load columns off', ALONG_3D, {'off': DIST_SWITCHES}, 2400.0, True),
            ('3D, level 0: no pile printed', ALONG_3D, {'level': 0}, 2400.0, True),
            ('3D, every 5th node printed', ALONG_3D, {'step': 5}, 2400.0, True),
            ('3D in kips, distributed-load columns off', ALONG_3D, {'off': DIST_SWITCHES, 'kips': True}, 2.4, True),
            ('2D, printed at level 1', ALONG_2D, {'level': 1}, 4800.0, False),
            ('2D, distributed-load column off', ALONG_2D, {'off': DIST_SWITCHES}, 4800.0, True),
            ('2D, level 0: no pile printed', ALONG_2D, {'level': 0}, 4800.0, True),
        ]
        for k, (what, fixture, options, scale, second) in enumerate(cases):
            with self.subTest(what):
                rc, states, text = check(run(self.fresh(str(k)), fixture, **options))
                self.assertEqual(rc, 0, text)
                line = states['case 1']
                self.assertIn('within the bound', line)
                self.assertAlmostEqual(scale_of(line) / scale, 1.0, places=5, msg=line)
                self.assertEqual('(values of x.rep2)' in line, second, line)
                # The moment alone: measured over the pile's width, to the
                # rounding of its printed moments.
                line = states['case 2']
                self.assertAlmostEqual(scale_of(line) / (5000.0 if not options.get('kips') else 5.0), 1.0,
                                       places=5, msg=line)
                self.assertLess(rounding_of(line), 1.0e-4, line)
                self.assertIn('2 states checked, 0 miss the bound, 0 not checked', text)

    def test_a_moving_soil_is_measured_against_the_soil_reactions_in_either_report(self):
        for fixture in (MOVES_3D, MOVES_2D):
            with self.subTest(fixture):
                printed = run(self.fresh(fixture + '-printed'), fixture)
                _, states, _ = check(printed)
                _, second, text = check(run(self.fresh(fixture + '-off'), fixture, off=SOIL_SWITCHES))
                for name, line in states.items():
                    self.assertIn('within the bound', line)
                    self.assertIn('(values of x.rep2)', second[name])
                    # Two prints of the soil reactions along the pile: the
                    # same scale to the 5 digits of the results file.
                    self.assertAlmostEqual(scale_of(second[name]) / scale_of(line), 1.0, places=4, msg=text)
                # With no load on the cap the pile's head forces vanish at
                # the solution: a scale of them alone would measure nothing.
                heads = max(abs(x) for s in kf.read_results(printed) for v in s.piles.values() for x in v)
                for line in states.values():
                    self.assertGreater(scale_of(line), 1.0e6 * heads, line)

    def test_a_pile_head_force_out_of_balance_still_misses(self):
        # Case 2's pile printed with 110,000 lb-in about Z against the load's
        # 120,000: out of balance by 10,000 / 24 in over the scale of 5000 lb.
        out = run(self.fresh('miss'), ALONG_3D)
        with open(out, encoding='latin-1') as f:
            lines = f.read().split('\n')
        at = [k for k, l in enumerate(lines) if 'MOM Z,' in l and 'FOR. X,' in l]
        self.assertEqual(len(at), 2)  # each case's pile in structure axes
        row = lines[at[1] + 1]
        self.assertIn('1.2000E+05', row)
        lines[at[1] + 1] = row.replace('1.2000E+05', '1.1000E+05')
        with open(out, 'w', encoding='latin-1') as f:
            f.write('\n'.join(lines))
        rc, states, text = check(out)
        self.assertEqual(rc, 1, text)
        self.assertIn('MISSES THE BOUND', states['case 2'])
        self.assertAlmostEqual(float(re.search(r'out of balance (\S+)', states['case 2']).group(1)),
                               10000.0 / 24.0 / 5000.0, places=4)
        self.assertIn('within the bound', states['case 1'])


class NotCheckedWhereNoReportGivesTheScale(Folder):
    def test_the_state_says_what_it_needs_and_counts_neither_way(self):
        # Every column along the piles switched off (the shear too) and no
        # second report file: only the vanishing head forces are printed.
        # (what, fixture, run options, what case 1's line names, case 2 checked)
        cases = [
            ('3D, every column off', ALONG_3D, {'off': EVERY_SWITCH},
             'print switches 22 and 23 (distributed load)', True),
            ('2D, every column off', ALONG_2D, {'off': EVERY_SWITCH},
             'print switch 22 (distributed load)', True),
            ('3D moving soil, every column off', MOVES_3D, {'off': EVERY_SWITCH},
             'print switch 17, or 15 and 16 (soil reaction)', None),
            ('2D moving soil, every column off', MOVES_2D, {'off': EVERY_SWITCH},
             'print switch 15 (soil reaction)', None),
            ('3D, level 0', ALONG_3D, {'level': 0}, 'output level 1 or 2', False),
        ]
        for k, (what, fixture, options, needs, second_checked) in enumerate(cases):
            with self.subTest(what):
                rc, states, text = check(run(self.fresh(str(k)), fixture, keep_second=False, **options))
                self.assertEqual(rc, 0, text)
                line = states['case 1']
                self.assertIn('case 1: not checked: ', line)
                self.assertIn(needs, line)
                self.assertIn('and the second report file x.rep2 is not there', line)
                self.assertNotIn('out of balance', line)  # nothing a reader of verdicts takes for one
                verdicts = run_family.balance_verdicts(text)
                self.assertEqual(verdicts['misses'], [])
                self.assertTrue(verdicts['unchecked'][0].startswith('case 1: '), verdicts)
                if second_checked is not None:
                    checked = 1 if second_checked else 0
                    self.assertIn(f'{checked} states checked, 0 miss the bound, {2 - checked} not checked', text)
                    self.assertEqual(verdicts['checked'], checked)
                    self.assertEqual('within the bound' in states['case 2'], second_checked, states['case 2'])

    def test_a_second_report_file_of_another_run_is_not_read(self):
        folder = self.fresh('other')
        out = run(folder, ALONG_3D, off=EVERY_SWITCH)
        second = os.path.join(folder, 'x.rep2')
        with open(second, encoding='latin-1') as f:
            text = f.read()
        with open(second, 'w', encoding='latin-1') as f:
            f.write(re.sub(r'(Time:\s+)\d\d', r'\g<1>99', text, count=1))
        rc, states, text = check(out)
        self.assertEqual(rc, 0, text)
        self.assertIn('not checked', states['case 1'])
        self.assertIn('x.rep2 is not of the run that wrote the results file', states['case 1'])

    def test_a_pass_against_the_largest_shear_alone_stands(self):
        # No second report file, and the distributed loads not printed, or
        # printed at every 5th node only: no sum along the pile, only its
        # largest shear, which can only fall short of the whole scale; the
        # state balances well within the bound even against that.
        for what, options, needs in (('columns off', {'off': DIST_SWITCHES}, 'print switches 22 and 23'),
                                     ('every 5th node', {'step': 5}, 'node step 1')):
            with self.subTest(what):
                rc, states, text = check(run(self.fresh(what), ALONG_3D, keep_second=False, **options))
                self.assertEqual(rc, 0, text)
                line = states['case 1']
                self.assertIn('within the bound (against a scale without all that the loads along its piles', line)
                self.assertIn(needs, line)
                self.assertLess(scale_of(line), 2400.0)
                self.assertEqual(run_family.balance_verdicts(text)['checked'], 2)


if __name__ == '__main__':
    unittest.main()
