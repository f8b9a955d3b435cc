# Reference numbers of the end-to-end test of models with an autoregressive
# factor (tests/nerfa/nerfa_ar_factor_end_to_end_test.cpp), computed from the
# definitions with numpy and nothing of the program.
#
# Series: log AirPassengers (R datasets, tests/data/nerfa/numeric_airline.txt).
# MA polynomial theta(B) = (1 - 0.4B)(1 - 0.6B^12) in both models, no mean,
# coefficients given and kept fixed:
#   "ar"   (1 + 0.3B)(1 - B)(1 - B^12) x(t) = theta(B) a(t); the factor
#          (1 + 0.3B) (a root at frequency pi, modulus 0.3) is a transitory
#          component;
#   "sar"  (1 - 0.3B^12)(1 - B)(1 - B^12) x(t) = theta(B) a(t); the factor
#          (1 - 0.3B^12) = (1 - rB) P(B) with r = 0.3^(1/12) and
#          P(B) = 1 + rB + ... + r^11 B^11: (1 - rB) joins the trend-cycle,
#          P(B) the seasonal component.
#
# Method, every spectrum written as a polynomial in c = cos(w) (a Chebyshev
# series: |sum a_k B^k|^2 = g_0 + 2 sum g_k cos(kw), g the autocovariances of
# the coefficients):
#  1. Component denominators D_i = |AR_i|^2: trend-cycle (1 - B)^2 (times
#     (1 - rB) in "sar"), seasonal U(B) = 1 + B + ... + B^11 (times P(B) in
#     "sar"), transitory (1 + 0.3B) in "ar".
#  2. Partial fractions |theta|^2 = q D + sum_i R_i prod_(j != i) D_j with
#     deg R_i < deg D_i (q = 0: the numerator has the lower degree here): one
#     linear system in the coefficients of c^0 .. c^(deg D - 1).
#  3. Canonical minima m_i of R_i / D_i over [0, pi] from the real roots of the
#     derivative's numerator and the end points; the component numerators are
#     W_i = R_i - m_i D_i, the irregular variance sum_i m_i.
#  4. Wiener-Kolmogorov filters nu_i = W_i prod_(j != i) D_j / |theta|^2 and
#     nu_irregular = V_I D / |theta|^2, their weights by inverse FFT over 2^16
#     frequencies, lags -1000 .. 1000 (the weights there are below 1e-14).
#  5. The differenced series w = (1 - B)(1 - B^12) log x (131 values) extended
#     by 1200 forecasts, integrated to forecasts of log x; the backcasts are
#     the forecasts of the reversed series (the model is the same in reversed
#     time). Two kinds:
#     - "cond": the forecasts of the estimation's residuals, in which the
#       first p values of w (p the degree of the stationary AR factor, 1 or
#       12) are taken as given: u(t) = AR(B) w(t), t = p+1 .. 131, is the
#       MA(13) theta(B) a(t); its forecasts are the Gaussian projections on
#       its Toeplitz autocovariance matrix (0 beyond 13 steps), and the
#       forecasts of w follow from AR(B) w = u;
#     - "exact": the Gaussian projections E[w(131 + h) | w(1..131)] on the
#       Toeplitz autocovariance matrix of the stationary ARMA process w (the
#       autocovariances from 5,000 psi-weights), which use what the first p
#       values of w tell about the innovations before the sample.
#  6. Estimates: the two-sided filters applied to the extended series for
#     t = 1..144, and for t = 145..168 (the forecasts of the components, first
#     kind only).
#
# The two kinds differ because the residuals are conditional on the first p
# differenced values; the largest differences of the estimates are printed
# (ar: 9.4e-6, seasonal at t = 12; sar: 8.4e-5, trend-cycle at t = 144 and
# seasonal at t = 3).
#
# Run: /usr/bin/python3 tests/data/nerfa/ar_factor_end_to_end_reference.py
# It writes ar_factor_end_to_end_reference.txt next to itself: one record per
# quantity, its name (<kind>_<model>_<component>) followed by its values (%.17g).
import os
import mpmath as mp
import numpy as np
from numpy.polynomial import chebyshev as C

HERE = os.path.dirname(os.path.abspath(__file__))
S = 12
K = 1000          # filter lags -K .. K
H = K + 200       # forecasts and backcasts


def sq_poly(a):
    """|a(e^-iw)|^2 as a cosine (Chebyshev) series."""
    a = np.asarray(a, float)
    return np.array([np.dot(a, a)] + [2 * np.dot(a[:-k], a[k:]) for k in range(1, len(a))])


def ev(p, c):
    return C.chebval(c, p)


def pad(p, n):
    return np.r_[p, np.zeros(n - len(p))]


def minimum(p, d):
    crit = C.chebsub(C.chebmul(C.chebder(p), d), C.chebmul(p, C.chebder(d)))
    cand = [r.real for r in C.chebroots(crit) if abs(r.imag) < 1e-9 and -1 <= r.real <= 1]
    cand = [c for c in cand + [-1.0, 1.0] if abs(ev(d, c)) > 1e-9]
    vals = [ev(p, c) / ev(d, c) for c in cand]
    i = int(np.argmin(vals))
    return vals[i]


def mp_cos_mul(a, b):
    """Product of two cosine series, in mpmath (cos i w cos j w = (cos (i+j) w + cos (i-j) w) / 2)."""
    out = [mp.mpf(0)] * (len(a) + len(b) - 1)
    for i, u in enumerate(a):
        for j, v in enumerate(b):
            t = u * v if (i == 0 or j == 0) else u * v / 2
            out[i + j] += t
            if i and j:
                out[abs(i - j)] += t
    return out


def mp_sq_poly(a):
    return [sum(a[i] * a[i + k] for i in range(len(a) - k)) * (1 if k == 0 else 2) for k in range(len(a))]


def filters(theta, comps):
    """Weights (lags -K..K, lag 0 at index K) of the canonical components'
    filters and of the irregular's. The partial fractions are solved in
    50-digit arithmetic (the system's condition number reaches 4e7); the
    spectra on the grid are products of |polynomial|^2 evaluated factor by
    factor, so that the filters add up to 1 to rounding."""
    mp.mp.dps = 50
    num = mp_sq_poly([mp.mpf(v) for v in theta])
    dens = [mp_sq_poly([mp.mpf(v) for v in a]) for a in comps.values()]
    nd = sum(len(d) - 1 for d in dens)         # unknowns = deg D
    assert len(num) <= nd
    cols = []
    for i, d in enumerate(dens):
        o = [mp.mpf(1)]
        for j, e in enumerate(dens):
            if j != i:
                o = mp_cos_mul(o, e)
        for k in range(len(d) - 1):
            col = mp_cos_mul([mp.mpf(0)] * k + [mp.mpf(1)], o)
            cols.append(col[:nd] + [mp.mpf(0)] * (nd - len(col)))
            assert all(abs(v) < mp.mpf(10) ** -40 for v in col[nd:])
    a = mp.matrix(nd, nd)
    for j, col in enumerate(cols):
        for i in range(nd):
            a[i, j] = col[i]
    sol = mp.lu_solve(a, mp.matrix(num + [mp.mpf(0)] * (nd - len(num))))
    grid_w = 2 * np.pi * np.arange(2 ** 16) / 2 ** 16
    grid = np.cos(grid_w)
    zb = np.exp(-1j * grid_w)

    def sq(p):
        return np.abs(np.polyval(np.asarray(p, float)[::-1], zb)) ** 2

    gx = sq(theta)
    dv = {key: sq(p) for key, p in comps.items()}
    nu, pos, virr = {}, 0, 0.0
    for (key, _), d in zip(comps.items(), dens):
        r = np.array([float(sol[pos + k]) for k in range(len(d) - 1)])
        pos += len(d) - 1
        dd = np.array([float(v) for v in d])
        m = minimum(r, dd)
        virr += m
        o = np.prod([dv[k2] for k2 in comps if k2 != key], axis=0)
        nu[key] = (ev(r, grid) - m * dv[key]) * o / gx
    nu['u'] = virr * np.prod(list(dv.values()), axis=0) / gx
    out = {}
    for key, g in nu.items():
        w = np.real(np.fft.ifft(g))
        out[key] = np.r_[w[-K:], w[:K + 1]]
        assert abs(out[key][0]) < 1e-14 and abs(out[key][-1]) < 1e-14
    return out


def psi(ar, ma, n):
    """psi-weights of ma(B) / ar(B), ordinary coefficients."""
    p = np.zeros(n)
    for k in range(n):
        p[k] = (ma[k] if k < len(ma) else 0.0) - sum(ar[i] * p[k - i] for i in range(1, min(k, len(ar) - 1) + 1))
    return p


def acov(ar, ma, n):
    p = psi(ar, ma, n + 5000)
    return np.array([np.dot(p[:len(p) - k], p[k:]) for k in range(n)])


def projections(w, gam, h):
    """E[w(m + j) | w(1..m)], j = 1..h, for autocovariances gam."""
    m = len(w)
    coef = np.linalg.solve(gam[np.abs(np.subtract.outer(np.arange(m), np.arange(m)))], w)
    return np.array([np.dot(gam[m + j - 1 - np.arange(m)], coef) for j in range(1, h + 1)])


def difference(z):
    return z[S + 1:] - z[S:-1] - z[1:-S] + z[:-S - 1]


def integrate(z, wf):
    ext = list(z)
    for v in wf:
        ext.append(ext[-1] + ext[-S] - ext[-S - 1] + v)
    return np.array(ext[len(z):])


def forecasts_exact(z, ar, theta):
    w = difference(z)
    return integrate(z, projections(w, acov(ar, theta, len(w) + H + 1), H))


def forecasts_cond(z, ar, theta):
    w = difference(z)
    p = len(ar) - 1
    u = np.convolve(w, ar)[p:len(w)]           # u(t) = AR(B) w(t), t = p+1 .. m
    uf = projections(u, acov([1.0], theta, len(u) + H + 1), H)
    ext = list(w)
    for v in uf:
        ext.append(v - sum(ar[k] * ext[-k] for k in range(1, p + 1)))
    return integrate(z, np.array(ext[len(w):]))


x = np.loadtxt(os.path.join(HERE, 'numeric_airline.txt'), comments='#')
z = np.log(x)
n = len(z)
theta = np.convolve([1.0, -0.4], np.r_[1.0, np.zeros(S - 1), -0.6])
r = 0.3 ** (1.0 / S)
models = {
    'ar': (np.array([1.0, 0.3]),
           {'t': [1.0, -2.0, 1.0], 's': np.ones(S), 'c': [1.0, 0.3]}),
    'sar': (np.r_[1.0, np.zeros(S - 1), -0.3],
            {'t': np.convolve([1.0, -2.0, 1.0], [1.0, -r]), 's': np.convolve(np.ones(S), r ** np.arange(S))}),
}
items = []
for name, (ar, comps) in models.items():
    nu = filters(theta, comps)
    for kind, fc in (('cond', forecasts_cond), ('exact', forecasts_exact)):
        zext = np.r_[fc(z[::-1], ar, theta)[::-1], z, fc(z, ar, theta)]   # z(t) at index H + t - 1
        for key, w in nu.items():
            span = n + S * 2 if kind == 'cond' else n
            est = np.array([np.dot(w[::-1], zext[H + t - K:H + t + K + 1]) for t in range(span)])
            items.append(('%s_%s_%s' % (kind, name, key), est))
    got = dict(items)
    for key in nu:
        gap = np.abs(got['cond_%s_%s' % (name, key)][:n] - got['exact_%s_%s' % (name, key)])
        print('%s %s: largest gap between the two kinds %.3g at t = %d' % (name, key, gap.max(), gap.argmax() + 1))
    tot = sum(got['cond_%s_%s' % (name, key)][:n] for key in nu)
    print('%s: sum of components - series %.3g' % (name, np.max(np.abs(tot - z))))

with open(os.path.join(HERE, 'ar_factor_end_to_end_reference.txt'), 'w') as f:
    for key, v in items:
        f.write(key + ''.join(' %.17g' % e for e in v) + '\n')
