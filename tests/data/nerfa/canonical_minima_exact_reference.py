# Reference of NerfaModelSpectrum.CanonicalMinimaAreExactToRounding
# (tests/nerfa/decomposition/canonical_decomposition_test.cpp): the
# irregular variance of a canonical decomposition, the sum of the minima of
# the component spectra over the whole band [0, pi], in 50-digit arithmetic
# (mpmath), nothing of the program. The coefficients are taken as the
# doubles nearest to the decimals, as the program holds them.
# Run: /usr/bin/python3 tests/data/nerfa/canonical_minima_exact_reference.py
#
# Models with the transitory as the only component: phi_C(B) x = theta(B) a,
# var(a) = 1. The irregular is the minimum of the pseudo-spectrum
# |theta(e^-iw)|^2 / |phi_C(e^-iw)|^2 (the polynomial part of the division
# and the transitory's partial fraction together make up the spectrum).
# Where the minimum lies at 0 or pi it has a closed form, printed beside the
# numeric minimum. Models with a trend-cycle or seasonal component: the
# canonical decomposition of small_ar_root_reference.py (same folder).
import os
import sys

from mpmath import mp, mpf, mpc, exp, pi, sqrt

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from small_ar_root_reference import decompose  # noqa: E402

mp.dps = 50


def poly(*factors):
    r = [mpf(1)]
    for f in factors:
        f = [mpf(c) for c in f]
        r = [sum(r[i] * f[k - i] for i in range(len(r)) if 0 <= k - i < len(f)) for k in range(len(r) + len(f) - 1)]
    return r


def ratio(num, den, w):
    z = exp(mpc(0, -1) * w)
    ev = lambda p: sum(c * z**k for k, c in enumerate(p))
    return abs(ev(num)) ** 2 / abs(ev(den)) ** 2


def band_minimum(num, den, n=6000):
    """Minimum over [0, pi]: a grid of n + 1 frequencies, then golden sections
    within a grid step on either side of the lowest grid point."""
    h = pi / n
    vals = [ratio(num, den, h * j) for j in range(n + 1)]
    jb = min(range(n + 1), key=lambda j: vals[j])
    a, b = h * max(jb - 1, 0), h * min(jb + 1, n)
    g = (sqrt(5) - 1) / 2
    c, d = b - g * (b - a), a + g * (b - a)
    fc, fd = ratio(num, den, c), ratio(num, den, d)
    for _ in range(200):
        if fc < fd:
            b, d, fd = d, c, fc
            c = b - g * (b - a)
            fc = ratio(num, den, c)
        else:
            a, c, fc = c, d, fd
            d = a + g * (b - a)
            fd = ratio(num, den, d)
    w = c if fc < fd else d
    v = min(fc, fd, vals[jb], ratio(num, den, a), ratio(num, den, b))
    return w, v


S12 = lambda c: (1,) + (0,) * 11 + (c,)
TRANSITORY = [
    # label, MA factors, AR factor (1 + a B), closed form or None
    ("at 0: (1+0.3B) x = (1-0.4B) a", [(1, -0.4)], (1, 0.3), mpf(0.6) ** 2 / mpf(1.3) ** 2),
    ("at 0: (1+0.15B) x = (1-0.4B)(1-0.6B^12) a", [(1, -0.4), S12(-0.6)], (1, 0.15),
     (mpf(0.4) * mpf(0.6)) ** 2 / mpf(1.15) ** 2),
    ("at pi: (1+0.15B) x = (1+0.4B)(1-0.6B^12) a", [(1, 0.4), S12(-0.6)], (1, 0.15),
     (mpf(0.6) * mpf(0.4)) ** 2 / mpf(0.85) ** 2),
    ("inside: (1+0.15B) x = (1+0.7B)(1+0.6B^12) a", [(1, 0.7), S12(0.6)], (1, 0.15), None),
    ("inside: (1-0.2B) x = (1-0.4B)(1+0.6B^12) a", [(1, -0.4), S12(0.6)], (1, -0.2), None),
]

if __name__ == "__main__":
    for label, ma, ar, closed in TRANSITORY:
        # the coefficients as doubles
        ma = [tuple(mpf(float(c)) for c in f) for f in ma]
        ar = tuple(mpf(float(c)) for c in ar)
        w, v = band_minimum(poly(*ma), poly(ar))
        print("%-48s w %s min %s closed %s" % (label, mp.nstr(w, 10), mp.nstr(v, 20),
                                              "-" if closed is None else mp.nstr(closed, 20)))
    # A trend-cycle (1 - B), minimum at pi, and a transitory (1 + 0.15B),
    # minimum inside the band next to 0: (1 + 0.15B)(1 - B) x = (1 - 0.4B)(1 - 0.6B^12) a.
    r = decompose([(1, -0.4), S12(-0.6)], [(1, -1)], [], [(1, 0.15)])
    print("%-48s irregular %s" % ("(1+0.15B)(1-B) x = (1-0.4B)(1-0.6B^12) a", mp.nstr(r["irregular"], 20)))
    # The airline model: trend-cycle (1 - B)^2, seasonal 1 + B + ... + B^11,
    # the seasonal minimum inside the band.
    r = decompose([(1, -0.4), S12(-0.3)], [(1, -1), (1, -1)], [(1,) * 12], [])
    print("%-48s irregular %s" % ("(1-B)(1-B^12) x = (1-0.4B)(1-0.3B^12) a", mp.nstr(r["irregular"], 20)))
    # NerfaModelSpectrum.ATrendMinimumAtPiLeavesTheRootAtPiExact: the
    # airline model (1 - B)(1 - B^12) x = (1 + t B)(1 + s B^12) a that ZEVRO
    # estimated for log USAccDeaths. Its trend-cycle numerator
    # W = A - m T (m the minimum, at pi) is 2 V (1 + x)(1 + r^2 - 2 r x) in
    # x = cos w: the MA (1 + B)(1 - r B) = 1 + (1 - r) B - r B^2.
    from small_ar_root_reference import spec as cspec, bpoly as cbpoly, pmul as cpmul, pdivmod as cpdivmod
    from small_ar_root_reference import padd as cpadd, minimum as cminimum, matrix, lu_solve
    t, s = mpf(-0.4710972971598531), mpf(-0.59787843440560484)
    N = cspec(cbpoly((1, t), S12(s)))
    T, S = cspec(cbpoly((1, -1), (1, -1))), cspec(cbpoly((1,) * 12))
    Q, R = cpdivmod(N, cpmul(T, S))
    cols = [cpmul([mpf(0)] * j + [mpf(1)], S) for j in range(len(T) - 1)]
    cols += [cpmul([mpf(0)] * j + [mpf(1)], T) for j in range(len(S) - 1)]
    M = matrix(len(cols), len(cols))
    for j, col in enumerate(cols):
        for i in range(len(cols)):
            M[i, j] = col[i] if i < len(col) else 0
    x = lu_solve(M, matrix([R[i] if i < len(R) else 0 for i in range(len(cols))]))
    A = [x[i] for i in range(len(T) - 1)]
    q, _ = cpdivmod(cpadd(A, T, -cminimum(A, T)), [mpf(1), mpf(1)])
    x0 = -q[0] / q[1]
    r = x0 - sqrt(x0**2 - 1)
    print("trend-cycle MA at pi: theta1 %s theta2 %s" % (mp.nstr(1 - r, 17), mp.nstr(-r, 17)))
