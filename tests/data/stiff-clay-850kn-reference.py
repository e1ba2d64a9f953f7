#!/usr/bin/env python3
"""Independent solution of stiff-clay-850kn.inp (standard library only).

One free-head steel pipe, 0.61 m x 12.7 mm, 20 m long in 80 increments of
0.25 m, E = 2.0E8 kPa, in stiff clay without free water (c = 100 kPa, unit
weight 19 kN/m3, e50 = 0.005, static loading), 850 kN of shear at the head.

The pile is a finite-difference beam, EI y'''' + Es y = 0 at every node,
with zero moment and the shear at the head, zero moment and shear at the
tip (two fictitious nodes at each end), on the secant springs Es = p / y of
p = 0.5 pu (y / y50)^0.25 up to 16 y50 and pu beyond, where
pu = min((gamma D + 0.5 c) z + 3 D c, 9 D c) and y50 = 2.5 e50 D; the node
at the ground line (z = 0) has no spring. Secant iterations run until no
deflection changes by more than 1E-10 m. Prints the head deflection (m) and
the largest bending moment (kN m).
"""
import math

D, T, L, E = 0.61, 0.0127, 20.0, 2.0e8
EI = E * math.pi / 64 * (D**4 - (D - 2 * T) ** 4)
C, GAMMA, E50 = 100.0, 19.0, 0.005
Y50 = 2.5 * E50 * D
H = 850.0
N = 80
h = L / N


def p_of(y, z):
    if z < 1.0e-6:
        return 0.0
    pu = min((GAMMA * D + 0.5 * C) * z + 3 * D * C, 9 * D * C)
    y = abs(y)
    return pu if y >= 16 * Y50 else 0.5 * pu * (y / Y50) ** 0.25


def gauss(A, b):
    n = len(b)
    for k in range(n):
        p = max(range(k, n), key=lambda i: abs(A[i][k]))
        A[k], A[p] = A[p], A[k]
        b[k], b[p] = b[p], b[k]
        for i in range(k + 1, n):
            f = A[i][k] / A[k][k]
            if f:
                for j in range(k, n):
                    A[i][j] -= f * A[k][j]
                b[i] -= f * b[k]
    x = [0.0] * n
    for i in range(n - 1, -1, -1):
        x[i] = (b[i] - sum(A[i][j] * x[j] for j in range(i + 1, n))) / A[i][i]
    return x


def solve():
    es = [p_of(1.0e-3, i * h) / 1.0e-3 for i in range(N + 1)]
    o = 2  # node i is unknown i + o; two fictitious nodes at each end
    y = None
    for _ in range(500):
        n = N + 5
        A = [[0.0] * n for _ in range(n)]
        b = [0.0] * n
        r = 0
        for i in range(N + 1):
            for d, cf in zip((-2, -1, 0, 1, 2), (1, -4, 6, -4, 1)):
                A[r][i + d + o] += EI / h**4 * cf
            A[r][i + o] += es[i]
            r += 1
        for i, shear in ((0, H), (N, 0.0)):
            for d, cf in zip((-1, 0, 1), (1, -2, 1)):  # zero moment
                A[r][i + d + o] += cf
            r += 1
            for d, cf in zip((2, 1, -1, -2), (1, -2, 2, -1)):  # the shear
                A[r][i + d + o] += EI * cf / (2 * h**3)
            b[r] = shear
            r += 1
        x = gauss(A, b)
        new = [x[i + o] for i in range(N + 1)]
        change = max(abs(u - v) for u, v in zip(new, y)) if y else 1.0
        y = new
        es = [p_of(max(abs(v), 1.0e-14), i * h) / max(abs(v), 1.0e-14) for i, v in enumerate(y)]
        if change < 1.0e-10:
            break
    m = max(abs(EI * (y[i - 1] - 2 * y[i] + y[i + 1]) / h**2) for i in range(1, N))
    return y[0], m


if __name__ == "__main__":
    y0, m = solve()
    print(f"head deflection {y0:.5f} m, largest moment {m:.1f} kN m")
