# Reference of tests/nerfa/decomposition/small_ar_root_split_test.cpp, of the
# small-AR-root tests of tests/nerfa/nerfa_n18_numerics_test.cpp and of the
# ARNEAR0 case of tests/nerfa/nerfa_bad_input_test.cpp: the canonical decomposition of
# ARIMA models with a small AR root, in 60-digit arithmetic (mpmath), nothing
# of the program.
# Run: /usr/bin/python3 tests/data/nerfa/small_ar_root_reference.py
#
# The model phi_T(B) phi_S(B) phi_C(B) x = theta(B) a, var(a) = 1, its AR
# factors assigned to the trend-cycle (T: roots 1 and positive real roots of
# modulus >= RMOD = 0.5), the seasonal (S: the roots of 1 + B + ... + B^11 and
# of a seasonal AR) and the transitory (C: real roots of modulus below RMOD).
# With x = cos w every |p(e^-iw)|^2 is a polynomial in x; the pseudo-spectrum
#   N(x) / (T(x) S(x) C(x)) = Q(x) + A(x)/T + B(x)/S + Cn(x)/C
# (Q the polynomial part, deg A < deg T, ...; the partial fractions solved as
# one linear system in 60 digits). The component spectra A/T, B/S and
# Cn/C + Q (the polynomial part to the transitory); the minimum of each over
# the whole band [0, pi] (a 4000-point grid, then golden section); the
# irregular variance is the sum of the minima. A component's innovation
# variance V: its canonical numerator W = numerator - minimum * denominator
# is V |theta_c(e^-iw)|^2 with theta_c(0) = 1 and its roots outside or on the
# unit circle; as a polynomial in z, z^n W((z + 1/z)/2) has leading
# coefficient V prod(-1/r_i) over those n roots r_i.
from mpmath import mp, mpf, pi, cos, matrix, lu_solve, polyroots, binomial, fabs

mp.dps = 60


def pmul(a, b):
    c = [mpf(0)] * (len(a) + len(b) - 1)
    for i, x in enumerate(a):
        for j, y in enumerate(b):
            c[i + j] += x * y
    return c


def padd(a, b, f=1):
    n = max(len(a), len(b))
    return [(a[i] if i < len(a) else 0) + f * (b[i] if i < len(b) else 0) for i in range(n)]


def pdivmod(a, b):
    a = list(a)
    q = [mpf(0)] * max(len(a) - len(b) + 1, 1)
    for k in range(len(a) - len(b), -1, -1):
        t = a[k + len(b) - 1] / b[-1]
        q[k] = t
        for i, y in enumerate(b):
            a[k + i] -= t * y
    return q, a[: len(b) - 1]


def peval(p, x):
    s = mpf(0)
    for c in reversed(p):
        s = s * x + c
    return s


def cheb(k):
    t0, t1 = [mpf(1)], [mpf(0), mpf(1)]
    if k == 0:
        return t0
    for _ in range(k - 1):
        t0, t1 = t1, padd([mpf(0)] + [2 * c for c in t1], t0, -1)
    return t1


def spec(p):
    # |p(e^-iw)|^2 = g0 + 2 sum gk cos(kw) as a polynomial in x = cos w.
    p = [mpf(c) for c in p]
    out = [mpf(0)]
    for k in range(len(p)):
        g = sum(p[j] * p[j + k] for j in range(len(p) - k))
        out = padd(out, cheb(k), g if k == 0 else 2 * g)
    return out


def bpoly(*factors):
    r = [mpf(1)]
    for f in factors:
        r = pmul(r, [mpf(c) for c in f])
    return r


def minimum(num, den):
    f = lambda w: peval(num, cos(w)) / peval(den, cos(w))
    n = 4000
    best, jb = None, None
    for j in range(n + 1):
        w = pi * j / n
        d = peval(den, cos(w))
        if fabs(d) < mpf(10) ** -40:
            continue
        v = peval(num, cos(w)) / d
        if best is None or v < best:
            best, jb = v, j
    lo, hi = pi * max(jb - 1, 0) / n, pi * min(jb + 1, n) / n
    if jb == 0 or fabs(peval(den, cos(lo))) < mpf(10) ** -40:
        lo = pi * jb / n
    if jb == n or fabs(peval(den, cos(hi))) < mpf(10) ** -40:
        hi = pi * jb / n
    g = (mp.sqrt(5) - 1) / 2
    a, b = lo, hi
    c1, c2 = b - g * (b - a), a + g * (b - a)
    f1, f2 = f(c1), f(c2)
    for _ in range(240):
        if f1 < f2:
            b, c2, f2 = c2, c1, f1
            c1 = b - g * (b - a)
            f1 = f(c1)
        else:
            a, c1, f1 = c1, c2, f2
            c2 = a + g * (b - a)
            f2 = f(c2)
    return min(f1, f2, best, f(lo), f(hi))


def innovation_variance(w):
    while len(w) > 1 and w[-1] == 0:
        w = w[:-1]
    n = len(w) - 1
    if n == 0:
        return w[0]
    z = [mpf(0)] * (2 * n + 1)
    for k, c in enumerate(w):
        for i in range(k + 1):
            z[2 * i - k + n] += c * binomial(k, i) / mpf(2) ** k
    roots = polyroots(list(reversed(z)), maxsteps=2000, extraprec=400)
    roots = sorted(roots, key=lambda r: -abs(r))[:n]
    v = z[-1]
    for r in roots:
        v *= -r
    return v.real


def decompose(theta, phit=(), phis=(), phic=()):
    """Irregular, trend-cycle, seasonal and transitory variances (None when
    the component is absent)."""
    N = spec(bpoly(*theta))
    T, S, C = spec(bpoly(*phit)), spec(bpoly(*phis)), spec(bpoly(*phic))
    D = pmul(pmul(T, S), C)
    Q, R = pdivmod(N, D) if len(N) >= len(D) else ([mpf(0)], N)
    dt, ds, dc = len(T) - 1, len(S) - 1, len(C) - 1
    cols = []
    for d, other in ((dt, pmul(S, C)), (ds, pmul(T, C)), (dc, pmul(T, S))):
        for j in range(d):
            cols.append(pmul([mpf(0)] * j + [mpf(1)], other))
    n = dt + ds + dc
    res = {"irregular": mpf(0), "trend": None, "seasonal": None, "transitory": None}
    if n:
        M = matrix(n, n)
        for j, col in enumerate(cols):
            for i in range(n):
                M[i, j] = col[i] if i < len(col) else 0
        x = lu_solve(M, matrix([R[i] if i < len(R) else 0 for i in range(n)]))
        x = [x[i] for i in range(n)]
    else:
        x = []
    A, B, Cn = x[:dt], x[dt : dt + ds], x[dt + ds :]
    parts = []
    if dt:
        parts.append(("trend", A, T))
    if ds:
        parts.append(("seasonal", B, S))
    qdeg = len(N) - len(D)
    if dc or qdeg > 0:
        parts.append(("transitory", padd(Cn, pmul(Q, C)) if qdeg > 0 else Cn, C))
    if qdeg == 0:
        res["irregular"] += Q[0]
    for name, num, den in parts:
        m = minimum(num, den)
        res["irregular"] += m
        res[name] = innovation_variance(padd(num, den, -m))
    return res


# (label, theta factors, trend, seasonal, transitory AR factors as 1 + c1 B + ...)
S12 = [1] * 12
MA_AIR = [(1, -0.4), (1,) + (0,) * 11 + (-0.6,)]
MA_AIR4 = [(1, -0.4), (1,) + (0,) * 11 + (-0.4,)]
MA_SEAS = [(1,) + (0,) * 11 + (-0.6,)]
MA_Q2 = [(1, -0.4, 0.04), (1,) + (0,) * 11 + (-0.6,)]
D1 = [(1, -1)]
CASES = [
    # The table of log AirPassengers (the parameters fixed, the model's own).
    ("(1,1,1)(0,0,1) a=0.09", MA_AIR, D1, [], [(1, 0.09)]),
    ("(1,1,1)(0,0,1) a=0.06", MA_AIR, D1, [], [(1, 0.06)]),
    ("(1,1,1)(0,0,1) a=-0.10", MA_AIR, D1, [], [(1, -0.10)]),
    ("(1,1,1)(0,0,1) a=0.05 BTH=-0.4", MA_AIR4, D1, [], [(1, 0.05)]),
    ("(1,1,0)(0,0,1) a=0.05", MA_SEAS, D1, [], [(1, 0.05)]),
    ("(1,0,1)(0,0,1) a=0.05", MA_AIR, [], [], [(1, 0.05)]),
    ("(2,1,1)(0,0,1) phi=0,-0.0025", MA_AIR, D1, [], [(1, 0.05), (1, -0.05)]),
    ("(1,1,1)(0,0,1) a=0.15", MA_AIR, D1, [], [(1, 0.15)]),
    # Cases of the unit tests: the structures with a small AR root.
    ("(1,0,0)(0,0,1) a=0.02", MA_SEAS, [], [], [(1, 0.02)]),
    ("(1,0,2)(0,0,1) a=-0.03", MA_Q2, [], [], [(1, -0.03)]),
    ("(1,1,0)(0,0,1) a=0.0102 BTH=+0.609", [(1,) + (0,) * 11 + (0.609,)], D1, [], [(1, 0.0102)]),
    ("(1,1,1)(0,0,1) a=0.01", MA_AIR, D1, [], [(1, 0.01)]),
    ("(1,1,1)(0,0,1) a=0.1", MA_AIR, D1, [], [(1, 0.1)]),
    ("(1,1,2)(0,0,1) a=0.04", MA_Q2, D1, [], [(1, 0.04)]),
    ("(2,0,1)(0,0,1) roots 0.06,-0.03", MA_AIR, [], [], [(1, -0.06), (1, 0.03)]),
    ("(2,1,2)(0,0,1) roots 0.08,0.02", MA_Q2, D1, [], [(1, -0.08), (1, -0.02)]),
    # A seasonal difference: trend (1 - B)^2, seasonal 1 + B + ... + B^11.
    ("(1,1,1)(0,1,1) a=0.03", MA_AIR, [(1, -1), (1, -1)], [S12], [(1, 0.03)]),
    # A seasonal AR (1 - 0.5 B^12): its root 0.5^(1/12) at 0 to the trend, the
    # other eleven to the seasonal.
    ("(1,1,1)(1,0,1) a=0.03 BPHI=-0.5 BTH=-0.2", [(1, -0.4), (1,) + (0,) * 11 + (-0.2,)],
     [(1, -1), (1, -mpf(0.5) ** (mpf(1) / 12))], [None], [(1, 0.03)]),
    # Models without admissible decomposition: the estimated model of the
    # last 96 values of AirPassengers (parameters as the listing prints them)
    # and the changed model of the bad-input series ARNEAR0.
    ("(1,1,1)(0,0,1) 96 values", [(1, 0.0877), (1,) + (0,) * 11 + (0.99,)], D1, [], [(1, -0.0814)]),
    ("(1,1,0)(0,0,1) ARNEAR0", [(1,) + (0,) * 11 + (0.609,)], D1, [], [(1, 0.010170448657592684)]),
    ("(1,1,1)(1,0,1) a=0.03 BPHI=-0.5", MA_AIR, [(1, -1), (1, -mpf(0.5) ** (mpf(1) / 12))],
     [None], [(1, 0.03)]),
]


def seasonal_ar_rest():
    # (1 - 0.5 B^12) / (1 - r B), r = 0.5^(1/12): 1 + r B + ... + r^11 B^11.
    r = mpf(0.5) ** (mpf(1) / 12)
    return tuple(r ** k for k in range(12))


if __name__ == "__main__":
    for label, th, t, s, c in CASES:
        s = [seasonal_ar_rest() if f is None else f for f in s]
        r = decompose(th, t, s, c)
        out = " ".join("%s %s" % (k[:5], "-" if v is None else mp.nstr(v, 12)) for k, v in r.items())
        print("%-40s %s" % (label, out))
