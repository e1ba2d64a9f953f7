#!/usr/bin/env python3
# The variants scripts/run-family writes, against the same transforms done by
# hand: every ordered pair of transforms joined with '+', with and without a
# scale of the loads. Each transform's effect on the fixture's pile heads,
# pile axes and load is written out below as a geometer would state it, not
# through the script's plan matrices, so that a transform that reads the
# input's original values instead of its predecessor's result, or a scale
# that undoes a mirror, shows as a wrong number.
import importlib.machinery
import importlib.util
import itertools
import os
import sys
import tempfile
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FIXTURE = os.path.join(TOP, 'tests', 'data', 'run-family-transforms.inp')
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(TOP, 'scripts'))
import korvafiles as kf  # noqa: E402

_loader = importlib.machinery.SourceFileLoader('run_family', os.path.join(TOP, 'scripts', 'run-family'))
_spec = importlib.util.spec_from_loader('run_family', _loader)
run_family = importlib.util.module_from_spec(_spec)
_loader.exec_module(run_family)

# The fixture as written: three piles (head Y, Z in ft; ALPHA, THETA in
# degrees) and one load (FY, FZ in lb; MX, MY, MZ in lb-in; its point's Y, Z).
PILES = [dict(y=0.75, z=1.5, alpha=0.0, theta=20.0),
         dict(y=-2.5, z=1.0, alpha=10.0, theta=30.0),
         dict(y=2.5, z=-1.0, alpha=200.0, theta=0.0)]
LOAD = dict(fx=5.0, fy=10.0, fz=20.0, mx=2.0, my=3.0, mz=7.0, y=0.5, z=0.25)


# What each transform does to the model, by hand. X is vertical; a mirror
# reverses the sense of rotation, so moments (axial vectors) take the
# mirror with the opposite sign, and a pile's twist THETA changes sign.
def mirror_y(m):
    return dict(piles=[dict(y=-p['y'], z=p['z'], alpha=180.0 - p['alpha'], theta=-p['theta']) for p in m['piles']],
                load=dict(m['load'], fy=-m['load']['fy'], mx=-m['load']['mx'], my=m['load']['my'],
                          mz=-m['load']['mz'], y=-m['load']['y']), order=m['order'])


def mirror_z(m):
    return dict(piles=[dict(y=p['y'], z=-p['z'], alpha=-p['alpha'], theta=-p['theta']) for p in m['piles']],
                load=dict(m['load'], fz=-m['load']['fz'], mx=-m['load']['mx'], my=-m['load']['my'],
                          mz=m['load']['mz'], z=-m['load']['z']), order=m['order'])


def turn(quarters):
    """A turn by a quarter, a half or three quarters about X, from +Y to +Z."""
    def one(m):
        l = m['load']
        return dict(piles=[dict(y=-p['z'], z=p['y'], alpha=p['alpha'] + 90.0, theta=p['theta']) for p in m['piles']],
                    load=dict(l, fy=-l['fz'], fz=l['fy'], my=-l['mz'], mz=l['my'], y=-l['z'], z=l['y']),
                    order=m['order'])

    def apply(m):
        for _ in range(quarters):
            m = one(m)
        return m
    return apply


def move(dy, dz):
    def apply(m):
        return dict(piles=[dict(p, y=p['y'] + dy, z=p['z'] + dz) for p in m['piles']],
                    load=dict(m['load'], y=m['load']['y'] + dy, z=m['load']['z'] + dz), order=m['order'])
    return apply


def reverse(m):
    return dict(piles=m['piles'][::-1], load=m['load'], order=m['order'][::-1])


def scale(f):
    def apply(m):
        return dict(m, load=dict(m['load'], **{k: f * m['load'][k] for k in ('fx', 'fy', 'fz', 'mx', 'my', 'mz')}))
    return apply


BY_HAND = {'mirror-y': mirror_y, 'mirror-z': mirror_z, 'turn90': turn(1), 'turn180': turn(2),
           'turn270': turn(3), 'reverse': reverse, 'move:1000.37:-3.3': move(1000.37, -3.3)}


def written(path):
    """The piles (in the order the file lists them) and the load of a written variant."""
    inp = kf.InputFile(path)
    piles = []
    for p in range(1, inp.npile + 1):
        r = f'pile {p} rec 3'
        piles.append(dict(y=inp.num(r, 1), z=inp.num(r, 2), alpha=inp.num(r, 3), theta=inp.num(r, 5)))
    v = [inp.num('case 1 load 1', k) for k in range(9)]
    load = dict(fx=v[0], fy=v[1], mz=v[2], fz=v[3], my=v[4], mx=v[5], y=v[7], z=v[8])
    # Which of the fixture's piles each record is: its inclination BETA,
    # 90, 60 and 75 degrees in the fixture, goes with it wherever it moves.
    order = [{90.0: 1, 60.0: 2, 75.0: 3}[inp.num(f'pile {p} rec 3', 4)] for p in range(1, inp.npile + 1)]
    return dict(piles=piles, load=load, order=order)


def same_angle(a, b):
    d = (a - b) % 360.0
    return min(d, 360.0 - d) < 1e-9


class JoinedTransforms(unittest.TestCase):
    def check(self, geom, factor):
        want = {'piles': PILES, 'load': LOAD, 'order': [1, 2, 3]}
        for g in geom.split('+'):
            want = BY_HAND[g](want)
        options = {'geom': geom}
        if factor is not None:
            options['scale'] = str(factor)
            want = scale(factor)(want)
        with tempfile.TemporaryDirectory() as d:
            out = os.path.join(d, 'variant.inp')
            run_family.make_variant(FIXTURE, options, out)
            got = written(out)
        what = f'{geom}' + (f' at scale {factor}' if factor is not None else '')
        self.assertEqual(got['order'], want['order'], f'{what}: the order of the piles')
        for k, (g, w) in enumerate(zip(got['piles'], want['piles']), 1):
            for key in ('y', 'z', 'theta'):
                self.assertAlmostEqual(g[key], w[key], places=9, msg=f'{what}: pile record {k}, {key}')
            self.assertTrue(same_angle(g['alpha'], w['alpha']),
                            f'{what}: pile record {k}, ALPHA {g["alpha"]}, by hand {w["alpha"] % 360.0}')
        for key, w in want['load'].items():
            self.assertAlmostEqual(got['load'][key], w, places=9, msg=f'{what}: the load\'s {key}')

    def test_every_pair_in_turn_with_and_without_a_scale(self):
        for a, b in itertools.product(BY_HAND, repeat=2):
            for factor in (None, 1.0, -2.5):
                with self.subTest(geom=f'{a}+{b}', scale=factor):
                    self.check(f'{a}+{b}', factor)

    def test_each_transform_alone(self):
        for a in BY_HAND:
            for factor in (None, 0.5):
                with self.subTest(geom=a, scale=factor):
                    self.check(a, factor)


if __name__ == '__main__':
    unittest.main()
