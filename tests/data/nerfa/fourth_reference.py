# Reference numbers of the error-model, standard-error, cross-correlation and
# pseudo-innovation tests, from the definitions with numpy/scipy and nothing
# of the program.
#
# 1. Airline models (1 - B)(1 - B^s) x(t) = (1 - 0.5 B)(1 - 0.7 B^s) a(t),
#    s = 12 and 4, unit innovation variance. The canonical component models
#    are built as in extraction_reference.py (least-squares partial fractions
#    on a grid, minima by dense grid and refinement, MA factors from roots).
#    - Final estimation errors by quadrature over 2^16 frequencies of their
#      spectra: trend-cycle Vt |tht|^2 (Vs |ths|^2 + Vu |U|^2) / |theta|^2,
#      seasonal (= SA series) Vs |ths|^2 (Vt |tht|^2 + Vu |1-B|^4) / |theta|^2;
#      variance and autocorrelations of lags 1..s.
#    - Estimator weights xi(j), lags -550..550, as the product of the power
#      series d ths/phis (B) and ths phin/theta (F) (6000 terms): revision sums
#      sum_{k=1..550} xi(-k)^2 of the trend-cycle and seasonal estimators.
#    - Stationary estimators (AR of the component set to its stationary
#      factor, 1 here): their variances sum xi^2 and the lag-0 and lag +-1
#      cross-correlations sum_j X(j) Y(j-k) / sqrt(VX VY).
# 2. A hand-made quarterly model with a transitory component that is a pure
#    MA of two coefficients (the polynomial part of the spectrum): the
#    trend-cycle and transitory final-error variances with the complete
#    complement spectra, by quadrature.
# 3. Pseudo-innovations of a small case, by a triangular solve of
#    theta(F) y = VX w(F) r with zeros after the last period.
#
# Run: /usr/bin/python3 tests/data/nerfa/fourth_reference.py
# It prints the numbers and writes fourth_airline.txt, fourth_transitory.txt
# and fourth_pinnov.txt next to itself, one record per quantity: its name,
# then its values.
import os
import numpy as np
from scipy.linalg import solve_triangular
from scipy.optimize import minimize_scalar

HERE = os.path.dirname(os.path.abspath(__file__))
NPTS = 2 ** 16
W = 2 * np.pi * np.arange(NPTS) / NPTS


def cos_series(p):
    p = np.asarray(p, float)
    return np.array([np.dot(p, p)] + [2 * np.dot(p[:-k], p[k:]) for k in range(1, len(p))])


def ev(c, w):
    return sum(ck * np.cos(k * w) for k, ck in enumerate(c))


def ma_from(c):
    n = len(c)
    h = np.concatenate([c[:0:-1] / 2, [c[0]], c[1:] / 2])
    r = np.roots(h[::-1])
    inside = sorted(r, key=lambda z: abs(z))[: n - 1]
    th = np.real(np.poly(inside))
    th = th / th[0]
    return th, c[0] / np.dot(th, th)


def minimum(num, den, a, b):
    g = np.linspace(a, b, 200001)
    d = ev(den, g)
    keep = np.abs(d) > 1e-6
    g, f = g[keep], ev(num, g[keep]) / d[keep]
    i = int(np.argmin(f))
    lo, hi = g[max(i - 1, 0)], g[min(i + 1, len(g) - 1)]
    res = minimize_scalar(lambda w: ev(num, w) / ev(den, w), bounds=(lo, hi), method='bounded',
                          options={'xatol': 1e-12})
    return res.fun if res.fun < f[i] else f[i]


def lstsq(cols, rhs):
    return np.linalg.lstsq(np.array(cols).T, rhs, rcond=None)[0]


def decompose(th, s):
    phit = np.array([1.0, -2.0, 1.0])
    xnum, tden, sden = cos_series(th), cos_series(phit), cos_series(np.ones(s))
    w = np.linspace(0.001, np.pi, 4000)
    xden_w = ev(tden, w) * ev(sden, w)
    nxden = len(tden) + len(sden) - 1
    nq = max(len(xnum) - nxden + 1, 1)
    sol = lstsq([np.cos(k * w) * xden_w for k in range(nq)] + [np.cos(k * w) for k in range(nxden - 1)], ev(xnum, w))
    q, r = sol[:nq], sol[nq:]
    sol = lstsq([np.cos(k * w) * ev(sden, w) for k in range(2)] + [np.cos(k * w) * ev(tden, w) for k in range(s - 1)],
                ev(r, w))
    tnum, snum = sol[:2], sol[2:]
    fmint = minimum(tnum, tden, 0.05, np.pi)
    fmins = minimum(snum, sden, 0.0, np.pi)
    virr = q[0] + fmint + fmins
    tht, vart = ma_from(np.r_[tnum, 0] - fmint * tden)
    ths, vars_ = ma_from(np.r_[snum, 0] - fmins * sden)
    return dict(tht=tht, vart=vart, ths=ths, vars=vars_, virr=virr, phit=phit, phis=np.ones(s))


def series(num, den, n):
    """Power series of num(B)/den(B), n terms."""
    out = np.zeros(n)
    numv = np.zeros(n)
    numv[:len(num)] = num
    for k in range(n):
        out[k] = numv[k] - sum(den[i] * out[k - i] for i in range(1, min(k, len(den) - 1) + 1))
    return out


def weights(d, ths, phis, phin, theta, lags, n=6000):
    back = d * series(ths, phis, n)                  # d ths(B) / phis(B)
    fwd = series(np.convolve(ths, phin), theta, n)    # ths(F) phin(F) / theta(F)
    out = []
    for j in lags:   # coefficient of B^j in back(B) fwd(F)
        k0 = max(0, -j)
        k = np.arange(k0, n - max(j, 0))
        out.append(np.dot(back[j + k], fwd[k]))
    return np.array(out)


def sq(p):
    """|p(e^-iw)|^2 on the grid."""
    return np.abs(np.polyval(np.asarray(p, float)[::-1], np.exp(-1j * W))) ** 2


def moments(f, nlag):
    """Variance (mean of the spectrum over the grid) and autocorrelations 1..nlag."""
    v = f.mean()
    return v, np.array([(f * np.cos(k * W)).mean() / v for k in range(1, nlag + 1)])


def ccf(x, y, k):
    """sum_j X(j) Y(j-k) of two weight arrays of equal length (place j-1 for element j)."""
    n = len(x)
    if k >= 0:
        return np.dot(x[k:], y[:n - k])
    return np.dot(x[:n + k], y[-k:])


def write_fixture(name, items):
    with open(os.path.join(HERE, name), 'w') as f:
        for key, v in items:
            f.write(key + ''.join(' %.17g' % e for e in np.atleast_1d(v)) + '\n')


# 1. Airline models.
items = []
for s, label in [(12, 'monthly'), (4, 'quarterly')]:
    theta = np.convolve([1, -0.5], np.r_[1, np.zeros(s - 1), -0.7])
    m = decompose(theta, s)
    U, phit = m['phis'], m['phit']
    lags = np.arange(-550, 551)
    psiep = weights(m['vart'], m['tht'], phit, U, theta, lags)
    psies = weights(m['vars'], m['ths'], U, phit, theta, lags)
    st_t = weights(m['vart'], m['tht'], [1.0], U, theta, lags)
    st_s = weights(m['vars'], m['ths'], [1.0], phit, theta, lags)
    st_u = weights(m['virr'], [1.0], [1.0], np.convolve(phit, U), theta, lags)
    ft = m['vart'] * sq(m['tht']) * (m['vars'] * sq(m['ths']) + m['virr'] * sq(U)) / sq(theta)
    fs = m['vars'] * sq(m['ths']) * (m['vart'] * sq(m['tht']) + m['virr'] * sq(phit)) / sq(theta)
    vt, rt = moments(ft, s)
    vs, rs = moments(fs, s)
    revt = np.sum(psiep[:550] ** 2)    # lags -550 .. -1
    revs = np.sum(psies[:550] ** 2)
    var = {k: np.dot(w, w) for k, w in [('t', st_t), ('s', st_s), ('u', st_u)]}
    pairs = {'ts': (st_t, st_s, 't', 's'), 'su': (st_s, st_u, 's', 'u'), 'tu': (st_t, st_u, 't', 'u')}
    print(label, 'error variance trend %.10f seasonal %.10f' % (vt, vs))
    print(label, 'revision sums trend %.10f seasonal %.10f' % (revt, revs))
    print(label, 'estimator variances', {k: round(v, 7) for k, v in var.items()})
    for key, (x, y, a, b) in pairs.items():
        r = np.sqrt(var[a] * var[b])
        vals = [ccf(x, y, k) / r for k in (-1, 0, 1)]
        print(label, 'ccf', key, 'lags -1 0 1', np.round(vals, 7))
        items.append(('%s_ccf_%s' % (label, key), vals))
    items += [('%s_errt' % label, np.r_[vt, rt]), ('%s_errs' % label, np.r_[vs, rs]),
              ('%s_revt' % label, revt), ('%s_revs' % label, revs),
              ('%s_var' % label, [var['t'], var['s'], var['u']])]
write_fixture('fourth_airline.txt', items)

# 2. Quarterly model with a pure-MA transitory (the polynomial part).
phit, U, phic = np.array([1.0, -2.0, 1.0]), np.ones(4), np.array([1.0])
tht, vt = np.array([1.0, 0.2, -0.8]), 0.05
ths, vs = np.array([1.0, 0.9, 0.5, -0.2]), 0.03
thc, vc = np.array([1.0, 0.6]), 0.1
vu = 0.3
def pad(c, n):
    return np.r_[c, np.zeros(n - len(c))]


total = (pad(vt * cos_series(np.convolve(tht, U)), 7) + pad(vs * cos_series(np.convolve(ths, phit)), 7)
         + vc * cos_series(np.convolve(thc, np.convolve(phit, U))) + pad(vu * cos_series(np.convolve(phit, U)), 7))
theta, va = ma_from(total)
# The model's innovation variance va becomes the unit of the component variances.
vt, vs, vc, vu = vt / va, vs / va, vc / va, vu / va
ft = vt * sq(tht) * (vs * sq(ths) + vc * sq(np.convolve(thc, U)) + vu * sq(U)) / sq(theta)
fc = vc * sq(thc) * (vs * sq(np.convolve(ths, phit)) + vt * sq(np.convolve(tht, U)) + vu * sq(np.convolve(phit, U))) / sq(theta)
et, rt = moments(ft, 4)
ec, rc = moments(fc, 4)
print('transitory model theta', np.round(theta, 10), 'variances', vt, vs, vc, vu)
print('transitory model: trend error %.10f transitory error %.10f' % (et, ec))
write_fixture('fourth_transitory.txt', [('theta', theta), ('tht', tht), ('ths', ths), ('thc', thc),
                                        ('var', [vt, vs, vc, vu]), ('errt', np.r_[et, rt]),
                                        ('errc', np.r_[ec, rc])])

# 3. Pseudo-innovations: A = (1, 0.4), B = (1, -0.3, 0.2), T = (1, -0.6, 0.25),
# VX = 0.7, NZ = 20, residuals numbered so that the last belongs to period NZ.
rng = np.random.default_rng(7)
A, B, T, vx, nz = np.array([1.0, 0.4]), np.array([1.0, -0.3, 0.2]), np.array([1.0, -0.6, 0.25]), 0.7, 20
w = vx * np.convolve(A, B)
out = [('A', A), ('B', B), ('T', T), ('vx', vx), ('nz', nz)]
for nres in (17, 23):
    res = np.round(rng.normal(size=nres), 6)
    r = np.zeros(nz)
    for t in range(1, nz + 1):
        i = t - nz + nres        # residual number of period t
        if i >= 1:
            r[t - 1] = res[i - 1]
    x = np.array([sum(w[j] * r[t + j] for j in range(len(w)) if t + j < nz) for t in range(nz)])
    M = np.zeros((nz, nz))
    for t in range(nz):
        for j in range(len(T)):
            if t + j < nz:
                M[t, t + j] = T[j]
    y = solve_triangular(M, x)
    print('pseudo-innovations, NRES', nres, np.round(y[:4], 8), '...', np.round(y[-3:], 8))
    out += [('res%d' % nres, res), ('y%d' % nres, y)]
write_fixture('fourth_pinnov.txt', out)
