# Readers shared by scripts/check-balance and scripts/run-family: the input
# data file as records (docs/input.md, "How the file is read"), kept with the
# place of every value so that a value can be changed and the file written
# back with everything else as it stood; and the states of a results file
# (TABLE L and TABLE M of a rigid cap, the plate's FFF lines in fort.9) and
# of the second report file (the same tables' numbers to 8 digits).
import math
import re


class InputError(Exception):
    pass


# ---- the input data file ----

class Value:
    """One value of a record: its text, and where it stands (line, span);
    `rep` > 1 for a value of a repeat `n*v` (all share the span)."""

    def __init__(self, text, line, start, end, rep=1):
        self.text, self.line, self.start, self.end, self.rep = text, line, start, end, rep


class Record:
    def __init__(self, label, first, last, values=None, text=None):
        self.label, self.first, self.last = label, first, last
        self.values = values or []  # Value, or None where the record ended early ('/')
        self.text = text  # a line read whole (titles, headers, names of cases)


def _tokens(line):
    """The values of a line: (text, start, end), '/' as its own token; two
    commas in a row give a null value (text None)."""
    out, k, n = [], 0, len(line)
    comma = True  # a comma before the first value stands for a null value
    while k < n:
        c = line[k]
        if c in ' \t':
            k += 1
        elif c == ',':
            if comma:
                out.append((None, k, k))
            comma = True
            k += 1
        elif c == '/':
            out.append(('/', k, k + 1))
            k += 1
        elif c in '\'"':
            e = line.find(c, k + 1)
            e = n if e < 0 else e + 1
            out.append((line[k:e], k, e))
            comma = False
            k = e
        else:
            e = k
            while e < n and line[e] not in ' \t,/':
                e += 1
            out.append((line[k:e], k, e))
            comma = False
            k = e
    return out


class InputFile:
    """The records of an input data file in their order, read as the engine
    reads them (the counts of each record follow the section readers)."""

    def __init__(self, path):
        self.path = path
        with open(path, encoding='latin-1') as f:
            self.lines = f.read().split('\n')
        self.records = []
        self.by_label = {}
        self._line = 0
        self._edits = {}  # (line, start, end) -> list of new texts (a repeat: one per value)
        self._read()

    # -- reading --
    def _text(self, label):
        if self._line >= len(self.lines):
            raise InputError(f'{self.path}: the file ends before {label}')
        r = Record(label, self._line, self._line, text=self.lines[self._line])
        self._line += 1
        return self._add(r)

    def _rec(self, label, n):
        """A record of n values, over as many lines as it takes."""
        first = self._line
        values = []
        if n <= 0:  # a read of no values skips one line
            self._line += 1
            return self._add(Record(label, first, first))
        while len(values) < n:
            if self._line >= len(self.lines):
                raise InputError(f'{self.path}: the file ends in {label}')
            ended = False
            for text, s, e in _tokens(self.lines[self._line]):
                if text == '/':
                    ended = True
                    break
                m = re.fullmatch(r'(\d+)\*(.*)', text or '')
                if m:
                    count = int(m.group(1))
                    for _ in range(count):
                        values.append(Value(m.group(2) or None, self._line, s, e, count))
                else:
                    values.append(Value(text, self._line, s, e))
                if len(values) >= n:
                    break
            self._line += 1
            if ended:
                break
        values = values[:n] + [None] * (n - len(values))
        return self._add(Record(label, first, self._line - 1, values))

    def _add(self, r):
        self.records.append(r)
        self.by_label[r.label] = r
        return r

    def int(self, label, k=0):
        return int(float(self.num(label, k)))

    def num(self, label, k=0):
        """Value k of a record as it stands now: a value changed by set()
        reads back as changed, so that changes made in turn build on each
        other."""
        v = self.by_label[label].values[k]
        text = None if v is None else self._current(label, v)
        if text is None:
            return 0.0
        try:
            return float(text.replace('D', 'E').replace('d', 'e'))
        except ValueError:
            raise InputError(f'{self.path}, line {v.line + 1}: {label}, value {k + 1}: '
                             f'expected a number, found {text!r}') from None

    def _same_span(self, label, v):
        """The values of a record that share v's span (a repeat n*v: all n)."""
        key = (v.line, v.start, v.end)
        return [w for w in self.by_label[label].values if w is not None and (w.line, w.start, w.end) == key]

    def _current(self, label, v):
        """The text of value v: its changed text where set() changed it."""
        texts = self._edits.get((v.line, v.start, v.end))
        if texts is None:
            return v.text
        return texts[0] if v.rep == 1 else texts[self._same_span(label, v).index(v)]

    def _read(self):
        self._text('title 1')
        self._text('title 2')
        self._text('header 1')
        self._rec('control', 24)
        c = [self.int('control', k) for k in range(24)]
        self.units, self.dims, self.capop, self.flexcap = c[0], c[1], c[2], c[3]
        self.usrpy, self.usrax, self.usrtr, self.grprf = c[4], c[5], c[6], c[7]
        self.insym, self.pyprt, self.item19, self.kips = c[9], c[11], c[18], c[19]
        self.deprf, self.profile, self.crv28 = c[20], c[21], c[22]
        if self.grprf in (3, 4):
            self._rec('group direction', 2)
        self._text('header 2')
        self._rec('cap', 6)
        if self.int('cap', 5) == 1:
            n = self.int(self._rec('legacy count', 1).label)
            for b in range(1, n + 1):
                m = self.int(self._rec(f'legacy {b} count', 1).label)
                for k in range(1, m + 1):
                    self._rec(f'legacy {b} value {k}', 1)
        if self.capop == 2:
            self._rec('passive', 2)
        elif self.capop > 2:
            self._rec('passive', 6)
        if self.flexcap > 0:
            self._rec('plate', 6)
        self._read_cases()
        self._read_combinations()
        for section, name in ((5, 'dist set'), (6, 'move set')):
            self._text(f'header {section}')
            for s in range(1, self.int(self._rec(f'{name}s', 1).label) + 1):
                for p in range(1, self.int(self._rec(f'{name} {s} count', 1).label) + 1):
                    self._rec(f'{name} {s} point {p}', 2)
        self._read_piles()
        self._read_sections_8_to_22()

    def _read_cases(self):
        self._text('header 3')
        self._rec('cases', 5)
        self.ncase = self.int('cases')
        if self.int('cases', 1) > 0:
            self._rec('case envelope switches', 25)
        for c in range(1, self.ncase + 1):
            w = f'case {c}'
            self._rec(f'{w} rec 1', 7)
            self._rec(f'{w} rec 2', 4)
            self._text(f'{w} name')
            self._rec(f'{w} rec 4', 8)
            self._rec(f'{w} rec 5', 11)
            self._rec(f'{w} rec 6', 1)
            self._rec(f'{w} switches', 25)
            for k in range(1, self.int(self._rec(f'{w} loads', 1).label) + 1):
                self._rec(f'{w} load {k}', 9)
            for k in range(1, self.int(self._rec(f'{w} dists', 1).label) + 1):
                self._rec(f'{w} dist {k}', 9)
            for k in range(1, self.int(self._rec(f'{w} points', 1).label) + 1):
                self._rec(f'{w} point {k}', 1)
            if self.int(f'{w} rec 4', 7) == 1:
                self._rec(f'{w} prescribed flags', 6)
                self._rec(f'{w} prescribed a', 6)
                self._rec(f'{w} prescribed b', 6)
                self._rec(f'{w} prescribed point', 3)
            npush = self.int(self._rec(f'{w} pushovers', 1).label)
            for k in range(1, npush + 1):
                self._rec(f'{w} pushover {k}', 1)
            if npush > 0:
                self._rec(f'{w} keep flags', 8)
            for k in range(1, self.int(self._rec(f'{w} moves', 1).label) + 1):
                self._rec(f'{w} move {k}', 9)

    def _read_combinations(self):
        self._text('header 4')
        self._rec('combinations', 5)
        self.ncomb = self.int('combinations')
        if self.int('combinations', 1) > 0:
            self._rec('combination envelope switches', 25)
        for b in range(1, self.ncomb + 1):
            w = f'comb {b}'
            self._rec(f'{w} rec 1', 7)
            self._rec(f'{w} rec 2', 4)
            self._text(f'{w} name')
            self._rec(f'{w} rec 4', 3)
            self._rec(f'{w} rec 5', 8)
            self._rec(f'{w} rec 6', 1)
            self._rec(f'{w} switches', 25)
            for k in range(1, self.int(self._rec(f'{w} members', 1).label) + 1):
                self._rec(f'{w} member {k}', 2)

    def _read_piles(self):
        self._text('header 7')
        self.npile = 0
        if self.dims not in (2, 3):
            return
        self.npile = self.int(self._rec('piles', 1).label)
        sizes = (7, 5, 4) if self.dims == 2 else (10, 7, 7)
        for p in range(1, self.npile + 1):
            for k, n in enumerate(sizes, 1):
                self._rec(f'pile {p} rec {k}', n)

    def _read_sections_8_to_22(self):
        self._text('header 8')
        for p in range(1, self.int(self._rec('properties', 1).label) + 1):
            nsec = self.int(self._rec(f'property {p} rec 1', 2).label, 1)
            self._rec(f'property {p} rec 2', 3)
            for j in range(1, nsec + 1):
                self._rec(f'property {p} section {j}', 3)
        self._text('header 9')
        self.nxsec = self.int(self._rec('cross sections', 1).label)
        for s in range(1, self.nxsec + 1):
            self._read_cross_section(s)
        self._text('header 10')
        for lay in range(1, self.int(self._rec('layers', 1).label) + 1):
            self._rec(f'layer {lay} rec 1', 2)
            self._rec(f'layer {lay} rec 2', 2)
            r = self._rec(f'layer {lay} rec 3', 2).label
            for j in range(1, self.int(r) + 1):
                self._rec(f'layer {lay} point {j}', max(0, self.int(r, 1)))
        if self.pyprt == 1:
            self._text('header 11')
            for r in range(1, self.int(self._rec('print requests', 1).label) + 1):
                self._rec(f'print request {r}', 2)
                n = self.int(self._rec(f'print request {r} count', 1).label)
                if n > 0:
                    self._rec(f'print request {r} deflections', n)
        if self.usrpy == 1:
            self._text('header 12')
            for s in range(1, self.int(self._rec('py sets', 1).label) + 1):
                for c in range(1, self.int(self._rec(f'py set {s} rec 1', 2).label, 1) + 1):
                    self._rec(f'py set {s} curve {c} x', 1)
                    for k in range(1, self.int(self._rec(f'py set {s} curve {c} count', 1).label) + 1):
                        self._rec(f'py set {s} curve {c} point {k}', 2)
        self._pile_list(13, 'generated axial')
        if self.dims == 3:
            self._pile_list(14, 'generated torque')
        for section, flag, name in ((15, self.usrax, 'axial curve'), (16, self.usrtr, 'torque curve')):
            if flag == 1:
                self._text(f'header {section}')
                for c in range(1, self.int(self._rec(f'{name}s', 1).label) + 1):
                    for k in range(1, self.int(self._rec(f'{name} {c} rec 1', 2).label, 1) + 1):
                        self._rec(f'{name} {c} point {k}', 2)
        self._text('header 17')
        for s in range(1, self.int(self._rec('mphi sets', 1).label) + 1):
            for m in range(1, self.int(self._rec(f'mphi {s} rec 1', 2).label, 1) + 1):
                self._rec(f'mphi {s} curve {m} axial', 1)
                for k in range(1, self.int(self._rec(f'mphi {s} curve {m} count', 2).label, 1) + 1):
                    self._rec(f'mphi {s} curve {m} point {k}', 2)
        if self.nxsec > 0:
            for family in (1, 2):
                self._text(f'header {17 + family}')
                for i in range(1, self.int(self._rec(f'family {family}', 1).label) + 1):
                    for a in (1, 2) if self.dims == 3 else (1,):
                        self._curve_set_axis(family, i, a)
        if self.deprf == 1:
            self._text('header 20')
            for s in range(1, self.int(self._rec('depth sets', 1).label) + 1):
                for k in range(1, self.int(self._rec(f'depth set {s} rec 1', 2).label, 1) + 1):
                    self._rec(f'depth set {s} point {k}', 3)
        if self.profile == 1:
            self._text('header 21')
            for k in range(1, self.int(self._rec('profile points', 1).label) + 1):
                self._rec(f'profile point {k}', 3)
        # Section 22 and what follows stay as they stand.

    def _pile_list(self, section, name):
        self._text(f'header {section}')
        for k in range(1, self.int(self._rec(f'{name} piles', 1).label) + 1):
            self._rec(f'{name} pile {k}', 1)

    def _curve_set_axis(self, family, i, a):
        w = f'family {family} entry {i} axis {a}'
        for c in range(1, self.int(self._rec(f'{w} rec 1', 2).label, 1) + 1):
            heads = 2 + self.insym if family == 1 else 3 + 2 * self.insym
            for h in range(heads):
                self._rec(f'{w} curve {c} head {h}', 1)
            for k in range(1, self.int(self._rec(f'{w} curve {c} count', 2).label, 1) + 1):
                self._rec(f'{w} curve {c} point {k}', 2)

    def _read_cross_section(self, s):
        w = f'section {s}'
        kind = self.int(self._rec(f'{w} rec 1', 4).label, 3)
        self._rec(f'{w} name', 1)
        if kind == 0:
            self._rec(f'{w} top 1', 8)
            if self.int(self._rec(f'{w} top 2', 15).label, 14) > 0:
                self._rec(f'{w} bottom 1', 8)
                self._rec(f'{w} bottom 2', 13)
            self._rec(f'{w} shape', 6)
            self._rec(f'{w} shape name', 1)
            return
        self._rec(f'{w} dimensions', 11)
        self._rec(f'{w} materials', 10)
        self._rec(f'{w} shape name', 1)
        bars = self.int(self._rec(f'{w} longitudinal', 11).label, 4)
        self._rec(f'{w} transverse', 10)
        for j in range(1, bars + 1):
            self._rec(f'{w} rebar {j}', 5)
        strands = self.int(self._rec(f'{w} strands', 10).label, 4)
        for j in range(1, strands + 1):
            self._rec(f'{w} strand {j}', 5)
        for j in range(1, self.int(self._rec(f'{w} list', 5).label) + 1):
            self._rec(f'{w} list {j}', 1)
        self._rec(f'{w} switches', 16)

    # -- what the model holds --
    def has(self, label):
        return label in self.by_label

    def labels(self, prefix):
        """The labels that begin with prefix followed by a number, in file order."""
        return [r.label for r in self.records if re.fullmatch(re.escape(prefix) + r' \d+', r.label)]

    def head(self, p):
        """Pile p's head (X, Y, Z) in the input's length unit, and the piles it stands for."""
        r = f'pile {p} rec 3'
        if self.dims == 2:
            return (self.num(r, 0), self.num(r, 1), 0.0), self.int(f'pile {p} rec 1', 1)
        return (self.num(r, 0), self.num(r, 1), self.num(r, 2)), 1

    def widest_pile(self):
        """The widest section of the piles, in the input's section unit (in, mm)."""
        width = 0.0
        for s in range(1, self.nxsec + 1):
            w = f'section {s}'
            if self.int(f'{w} rec 1', 3) == 0:
                vals = [self.num(f'{w} top 1', k) for k in (0, 2, 3)]
            else:
                vals = [self.num(f'{w} dimensions', k) for k in (1, 2, 3, 9)]
            width = max([width] + vals)
        return width

    def cap_tolerance(self, kind, n):
        return self.num(f'{kind} {n} rec 2', 0)

    # -- changing it --
    def set(self, label, k, value):
        """Value k of a record to `value` (a number, or a text)."""
        v = self.by_label[label].values[k]
        if v is None:
            raise InputError(f'{self.path}: {label}, value {k + 1} is not written out ("/"): cannot change it')
        text = value if isinstance(value, str) else fmt(value)
        key = (v.line, v.start, v.end)
        if v.rep == 1:
            self._edits[key] = [text]
            return
        # A repeat: written out value by value, this one changed.
        same = self._same_span(label, v)
        texts = self._edits.get(key) or [w.text or '0' for w in same]
        texts[same.index(v)] = text
        self._edits[key] = texts

    def text(self):
        lines = list(self.lines)
        by_line = {}
        for (line, s, e), texts in self._edits.items():
            by_line.setdefault(line, []).append((s, e, ' '.join(texts)))
        for line, edits in by_line.items():
            t = lines[line]
            for s, e, new in sorted(edits, reverse=True):
                pad = ' ' if s > 0 and t[s - 1] not in ' \t,' else ''
                t = t[:s] + pad + new + (' ' if e < len(t) and t[e] not in ' \t,/' else '') + t[e:]
            lines[line] = t
        return lines

    def write(self, path, pile_order=None):
        """Writes the file with its changes; pile_order lists the old pile
        numbers in their new order (their three records move together)."""
        lines = self.text()
        if pile_order:
            blocks = [lines[self.by_label[f'pile {p} rec 1'].first:self.by_label[f'pile {p} rec 3'].last + 1]
                      for p in range(1, self.npile + 1)]
            start = self.by_label['pile 1 rec 1'].first
            end = self.by_label[f'pile {self.npile} rec 3'].last + 1
            lines = lines[:start] + [l for p in pile_order for l in blocks[p - 1]] + lines[end:]
        with open(path, 'w', encoding='latin-1') as f:
            f.write('\n'.join(lines))


def fmt(x):
    if isinstance(x, int):
        return str(x)
    if x == 0:
        return '0.0'
    t = '%.12g' % x
    return t if any(c in t for c in '.eEn') else t + '.0'


# ---- units of the reports ----

def units(inp):
    """The reports' moment arm per unit of the input's coordinates and per
    unit of its section sizes: English moments are force-inches (coordinates
    in feet, sections in inches), SI kN-m (metres, millimetres)."""
    if inp.units == 2:
        return 1.0, 1.0e-3
    return 12.0, 1.0


def cross(r, f):
    return [r[1] * f[2] - r[2] * f[1], r[2] * f[0] - r[0] * f[2], r[0] * f[1] - r[1] * f[0]]


class Group:
    """The pile heads (in the reports' moment arm unit), the piles each row
    stands for, the group's centre and size."""

    def __init__(self, inp):
        arm, section = units(inp)
        self.inp, self.two_d = inp, inp.dims == 2
        self.heads, self.count = {}, {}
        for p in range(1, inp.npile + 1):
            h, n = inp.head(p)
            self.heads[p], self.count[p] = [x * arm for x in h], n
        total = sum(self.count.values()) or 1
        self.centre = [sum(self.count[p] * self.heads[p][i] for p in self.heads) / total for i in range(3)]
        far = max([math.dist(h, self.centre) for h in self.heads.values()] + [0.0])
        self.size = max(far, inp.widest_pile() * section) or 1.0

    def about_centre(self, force, moment, at=(0.0, 0.0, 0.0)):
        """A moment (3D: 3 values; 2D: 1) of a force acting at `at` about the centre."""
        r = [at[i] - self.centre[i] for i in range(3)]
        if self.two_d:
            return [moment[0] + r[0] * force[1] - r[1] * force[0]]
        return [m + c for m, c in zip(moment, cross(r, force))]


# ---- the states of a results file ----

NUMBER = r'[-+]?(?:\d+\.?\d*|\.\d+)(?:[EeDd][-+]?\d+)?'


class Printed(float):
    """A number as a report prints it, with half a unit of its last printed
    digit (`half`): what its rounding may hide."""

    def __new__(cls, value, half=0.0):
        x = super().__new__(cls, value)
        x.half = half
        return x


def printed(text):
    m = re.fullmatch(r'[-+]?(\d*)\.?(\d*)(?:[EeDd]([-+]?\d+))?', text)
    decimals = len(m.group(2)) if m and '.' in text else 0
    exponent = int(m.group(3)) if m and m.group(3) else 0
    return Printed(float(text.replace('D', 'E').replace('d', 'e')), 0.5 * 10.0 ** (exponent - decimals))


def numbers(line):
    return [printed(x) for x in re.findall(NUMBER, line)]


def _number(text):
    """A field that is one number, as printed; None otherwise (a field
    that overflowed into asterisks)."""
    return printed(text) if re.fullmatch(NUMBER, text) else None


class State:
    """One analysis state of a results file: what it is, its load at the
    origin (3 or 6 values, None where the report prints none), the share
    of its load it states (1 for a whole load) and the pile-head forces in
    structure axes (the cap's load on each pile, 3 or 6 values)."""

    def __init__(self, name):
        self.name, self.load, self.share, self.piles = name, None, 1.0, {}
        self.disp = None  # the cap's displacement at the origin
        self.heads = {}  # pile -> its head displacements in structure axes (3 or 6 values)
        self.tables = {}  # pile -> Along: what its table along the pile gives, where printed
        self.local = {}  # piles printed only in pile axes
        self.plate = False
        self.passive = None


def read_results(path):
    """The states of the rigid cap's TABLE L blocks (envelopes left out) and
    of the plate's cases, in their order."""
    with open(path, encoding='latin-1') as f:
        lines = f.read().split('\n')
    states, heading, state, pile, envelope, axes = [], None, None, None, False, 'global'
    k = 0
    while k < len(lines):
        l = lines[k]
        s = l.strip()
        m = re.match(r'(LOAD CASE|LOAD COMB\.)\s*(ENV)?\s*:\s*(\d+)', s)
        if m:
            envelope = m.group(2) is not None
            heading = ('case ' if m.group(1) == 'LOAD CASE' else 'combination ') + m.group(3)
            state = None
        elif envelope:
            pass
        elif s.startswith('* TABLE L *'):
            state = State(heading)
            states.append(state)
        elif s.startswith('FORCES OF THE PILES ON THE CAP IN'):
            state = State(heading)
            state.plate = True
            states.append(state)
        elif state is None:
            pass
        elif s == '* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *' and state.load is None:
            state.load = _numbers_below(lines, k, 6 if 'Z' in ' '.join(lines[k + 1:k + 4]) else 3)
        elif 'RESULTS ARE FOR' in s and 'OF THE TOTAL LOAD' in s:
            state.share = float(re.search(NUMBER, s.split('FOR', 1)[1]).group()) / 100.0
        elif s.startswith('* PILE GROUP *'):
            pile = int(s.split('*')[-1])
        elif s.startswith('THE GLOBAL STRUCTURAL') or s.startswith('THE PILE COORDINATE'):
            axes = 'global' if 'GLOBAL' in s else 'local'
        elif s.startswith('* PASSIVE RESISTANCE'):
            # Its loads along Y (and Z) and the position of their line, in
            # the arm unit of the moments (feet printed are turned to inches).
            head = next((x for x in lines[k + 1:k + 4] if 'POSITION' in x), '')
            n = 3 if 'Z' in head else 2
            state.passive = _numbers_below(lines, k, n + 1)[:n]
            if re.search(r'POSITION,\s*FT', head):
                state.passive[-1] *= 12.0
        elif s.startswith('* DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *') and state.disp is None:
            state.disp = _numbers_below(lines, k, len(state.load or [0] * 6))
        elif s.startswith('* EFFECTS FOR LATERALLY LOADED PILE *') and pile is not None:
            state.tables[pile] = _table_along(lines, k, len(state.load or []) == 3)
        elif pile is not None and re.match(r'(FOR\. ?X|AXIAL,|DISP\.[Xx].*(FOR\.X|AXIAL))', s):
            row = _next_numbers(lines, k)
            if s.startswith('DISP'):
                if axes == 'global':
                    state.heads[pile] = row[:3]
                row = row[3:6]  # 2D: displacements, slope, then the forces and moment
            (state.piles if axes == 'global' else state.local)[pile] = row[:6]
        elif pile is not None and axes == 'global' and re.match(r'DISP\. X,', s):
            state.heads[pile] = _next_numbers(lines, k)[:6]  # 3D: the forces follow on a line of their own
        k += 1
    return states


def run_stamp(path):
    """The banner of a report down to its date and time of analysis: the
    names of the run's files and the moment it ran, the same on every
    report of one run; None where the file holds no such line."""
    head = []
    with open(path, encoding='latin-1') as f:
        for line in f:
            head.append(line.rstrip('\n'))
            if line.strip().startswith('Date:'):
                return head
            if len(head) > 60:
                break
    return None


def read_second_report(path):
    """The states of the second report file, which holds the numbers of
    TABLE L and TABLE M in internal units (lb, in; kN, m) to 8 digits
    whatever the output level and print switches, in the order of the
    results file's states (envelopes left out): each its load at the
    origin, the pile-head forces in structure axes, the passive resistance
    of an embedded cap and each pile's Along from its values along it."""
    with open(path, encoding='latin-1') as f:
        lines = f.read().split('\n')
    states, heading, state, pile, envelope = [], None, None, None, False
    for k, line in enumerate(lines):
        s = line.strip()
        m = re.match(r'(LOAD CASE|LOAD COMB\.)\s*(ENV)?\s*:\s*(\d+)', s)
        if m:
            envelope = m.group(2) is not None
            heading = ('case ' if m.group(1) == 'LOAD CASE' else 'combination ') + m.group(3)
            state = None
        elif envelope:
            pass
        elif re.match(r'-?\d+\s+N:\s*\d+\s+FACTOR', s):
            state = None  # a pushover step or a stiffness point begins: not the state before it
        elif s.startswith('* TABLE L *'):
            state, pile = State(heading), None
            states.append(state)
        elif state is None or k + 1 >= len(lines):
            pass
        elif s == '* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *' and state.load is None:
            state.load = numbers(lines[k + 1])
        elif s == '* PASSIVE RESISTANCE IN PILE CAP *':
            state.passive = numbers(lines[k + 1])  # along Y (and Z), then the position (in, m)
        elif s.startswith('* PILE GROUP *'):
            pile = int(s.split('*')[-1])
        elif s.startswith('* PILE TOP DISP. AND REACT. GLOBAL') and pile is not None and state.load:
            row = numbers(lines[k + 1])  # the displacements, the forces and moments, the stress
            state.piles[pile] = row[3:6] if len(state.load) == 3 else row[6:12]
        elif s.startswith('* EFFECTS FOR LATERALLY LOADED PILE *') and pile is not None and state.load:
            state.tables[pile] = _values_along(lines, k, len(state.load) == 3)
    return states


def _values_along(lines, k, two_d):
    """The Along of one pile's values along it in the second report file:
    below line k a record of the count 29 and the 29 flags of the
    quantities given, then per node its distance from the head and the
    flagged quantities in their order (12 to 14 the shear along y, z and
    their resultant, 15 to 17 the soil reaction, 22 and 23 the
    distributed load)."""
    flags = [int(x) for x in lines[k + 1].split()[1:30]] if k + 1 < len(lines) else []
    if len(flags) != 29:
        return Along()
    index = {}
    for q, on in enumerate(flags, 1):
        if on:
            index[q] = len(index) + 1  # after the distance from the head
    axes = lambda qs: {a: index[q] for a, q in zip(('y', 'z', 'y-z'), qs) if q in index}
    kinds = {'shear': axes((12, 13, 14)), 'soil': axes((15, 16, 17)), 'dist': axes((22, 23))}
    sums = {kind: _Summer() for kind in kinds}
    for line in lines[k + 2:]:
        if not line.strip() or re.search(r'[A-DF-Za-df-z]', line):
            break
        row = line.split()
        values = [_number(x) for x in row] if len(row) == len(index) + 1 else []
        depth = values[0] if values else None
        for kind, at in kinds.items():
            sums[kind].add(depth, _magnitude(values, at, two_d) if depth is not None else None)
    out = Along()
    for kind in kinds:
        s = sums[kind]
        if kinds[kind] and s.valid and s.last is not None:
            setattr(out, kind, s.largest if kind == 'shear' else s.total)
    return out


def _numbers_below(lines, k, n):
    """The first n numbers on the lines below line k that hold only numbers."""
    vals, j = [], k + 1
    while len(vals) < n and j < len(lines):
        if re.search(r'[A-DF-Za-df-z]', lines[j]) is None:
            vals += numbers(lines[j])
        j += 1
    return vals[:n]


LENGTHS = {'IN': 0.0254, 'FT': 0.3048, 'MM': 0.001, 'CM': 0.01, 'M': 1.0}


class Along:
    """What the values along one pile give: its largest shear (3D: the
    resultant across the pile), and the soil reactions and the distributed
    loads along it (the forces per unit length; 3D: their resultant across
    the pile) each summed over its length as magnitudes by the trapezoid
    rule over the nodes given: the forces that the soil and the loads along
    the pile put on it. Each is None where its values are not given (a
    column switched off, or printed as asterisks)."""

    def __init__(self, shear=None, soil=None, dist=None):
        self.shear, self.soil, self.dist = shear, soil, dist


class _Summer:
    """Sums one quantity along a pile: the largest magnitude, and the
    trapezoid integral of the magnitudes over the distance from the head."""

    def __init__(self):
        self.largest, self.total, self.last, self.valid = 0.0, 0.0, None, True

    def add(self, depth, q):
        if q is None or not self.valid:
            self.valid = False
            return
        self.largest = max(self.largest, q)
        if self.last is not None:
            self.total += 0.5 * (q + self.last[1]) * abs(depth - self.last[0])
        self.last = (depth, q)


def _magnitude(values, at, two_d):
    """The magnitude of a quantity across the pile from its columns `at`
    (axis -> index): the resultant column where given, its y column in
    2D, the root of the squares of its y and z columns in 3D; None where
    those are not all given or not numbers."""
    def value(k):
        return values[k] if k < len(values) else None
    if 'y-z' in at:
        v = value(at['y-z'])
        return None if v is None else abs(v)
    if two_d and 'y' in at:
        v = value(at['y'])
        return None if v is None else abs(v)
    if 'y' in at and 'z' in at:
        vy, vz = value(at['y']), value(at['z'])
        return None if vy is None or vz is None else math.hypot(vy, vz)
    return None


def _table_along(lines, k, two_d):
    """The Along of the table along a pile whose heading is line k of a
    results file, its columns told by their headings (the name, the axis
    and the unit over each run of asterisks); the per-length columns are
    summed in the force unit of the table (a depth printed in feet with
    soil reactions in LBS/IN counts 12 inches to the foot)."""
    j = k + 1
    while j < min(k + 8, len(lines)) and not re.match(r'\s*\*{10}', lines[j]):
        j += 1
    if j >= min(k + 8, len(lines)) or j < 3:
        return Along()

    def cell(line, a, b):
        return line[max(a - 1, 0):b + 1]
    columns = []
    for m in re.finditer(r'\*+', lines[j]):
        a, b = m.start(), m.end()
        name = ' '.join(cell(lines[j - 3], a, b).split())
        axis = cell(lines[j - 2], a, b).strip()
        unit = cell(lines[j - 1], a, b).replace(' ', '')
        columns.append((name, axis[:-4] if axis.endswith('-DIR') else 'y', unit))
    if not columns:
        return Along()
    depth_unit = columns[0][2]
    kinds = {'shear': {}, 'soil': {}, 'dist': {}}
    per = {}
    for c, (name, axis, unit) in enumerate(columns[1:], 1):
        kind = ('shear' if name.startswith('SHEAR') else 'soil' if name.startswith('SOIL')
                else 'dist' if name.startswith('DIST') else None)
        if kind is None:
            continue
        kinds[kind][axis] = c
        if kind != 'shear':
            m = re.fullmatch(r'[A-Z]+/([A-Z]+)', unit)
            per[kind] = (LENGTHS[depth_unit] / LENGTHS[m.group(1)]
                         if m and m.group(1) in LENGTHS and depth_unit in LENGTHS else None)
    sums = {kind: _Summer() for kind in kinds}
    for line in lines[j + 1:]:
        if not line.strip() or re.search(r'[A-DF-Za-df-z]', line):
            break
        row = line.split()
        values = [_number(x) for x in row] if len(row) == len(columns) else []
        depth = values[0] if values else None
        for kind, at in kinds.items():
            sums[kind].add(depth, _magnitude(values, at, two_d) if depth is not None else None)
    out = Along()
    if kinds['shear'] and sums['shear'].valid and sums['shear'].last is not None:
        out.shear = sums['shear'].largest
    for kind in ('soil', 'dist'):
        s = sums[kind]
        if kinds[kind] and s.valid and s.last is not None and per.get(kind):
            setattr(out, kind, s.total * per[kind])
    return out


def _next_numbers(lines, k):
    for j in range(k + 1, min(k + 4, len(lines))):
        if lines[j].strip():
            return numbers(lines[j])
    return []


def read_plate_forces(path):
    """The FFF lines of fort.9 after each heading of the piles at the final
    plate displacement: one dict per heading, pile -> force of the pile on
    the cap (6 values, structure axes)."""
    blocks, block, pile = [], None, None
    with open(path, encoding='latin-1') as f:
        for l in f:
            s = l.strip()
            if s.startswith('PILES AT THE FINAL PLATE DISPLACEMENT'):
                block = {}
                blocks.append(block)
            elif block is not None and re.fullmatch(r'\d+', s):
                pile = int(s)
            elif block is not None and s.startswith('FFF') and pile is not None:
                block[pile] = numbers(s[3:])
    return blocks


def pile_axes_to_structure(inp, p, local):
    """Pile-head forces printed in pile p's axes turned to structure axes:
    in 2D by the batter (degrees from the vertical, towards +Y), in 3D by
    the direction cosines of ALPHA, BETA and THETA."""
    r = f'pile {p} rec 3'
    if inp.dims == 2:
        b = math.radians(inp.num(r, 2))
        a, lat, m = local[:3]
        half = abs(math.cos(b)) * a.half + abs(math.sin(b)) * lat.half
        return [Printed(a * math.cos(b) - lat * math.sin(b), half), Printed(a * math.sin(b) + lat * math.cos(b), half), m]
    al, be, th = (math.radians(inp.num(r, k)) for k in (3, 4, 5))
    ca, sa, cb, sb, ct, st = math.cos(al), math.sin(al), math.cos(be), math.sin(be), math.cos(th), math.sin(th)
    q = [[sb, -cb * ct, cb * st],
         [ca * cb, ca * sb * ct - sa * st, -(ca * sb * st + sa * ct)],
         [sa * cb, sa * sb * ct + ca * st, ca * ct - sa * sb * st]]
    turn = lambda v: [Printed(sum(q[i][j] * v[j] for j in range(3)),
                              sum(abs(q[i][j]) * getattr(v[j], 'half', 0.0) for j in range(3))) for i in range(3)]
    return turn(local[:3]) + turn(local[3:6])
