# Reference numbers of the NERFA diagnostics tests (one-sided filters, second
# moments of components, estimators and estimates, decomposition of variance),
# computed from the definitions with numpy/scipy and nothing of the program.
# Run with /usr/bin/python3; it writes analysis_airline.txt next to itself.
#
# 1. The canonical decomposition of the airline model
#      (1 - B)(1 - B^12) x(t) = (1 - 0.4 B)(1 - 0.6 B^12) a(t):
#    exact partial fractions of the spectrum (a consistent linear system in the
#    cosine coefficients, solved by least squares on a grid), the minima of the
#    trend-cycle and seasonal spectra (dense grid, then bounded refinement),
#    and the MA factors from the roots of the lowered numerators.
# 2. Every second moment as the inverse FFT of a spectrum on 65536 frequencies:
#    the symmetric Wiener-Kolmogorov filter nu_X = V_X |theta_X kappa_X|^2 / |theta|^2,
#    the component V_X |theta_X|^2 / |alpha_X|^2 and the estimator
#    V_X^2 |theta_X|^4 |kappa_X|^2 / (|alpha_X|^2 |theta|^2).
# 3. Sample moments of a stationary transformation (divisor n at every lag)
#    and the decomposition-of-variance tables on seeded random series.
# Printed lines are formatted here with printf-style fields; values that lie
# within 1e-6 of a rounding boundary are reported on stderr.
import os
import sys

import numpy as np
from scipy.optimize import minimize_scalar

NFFT = 65536
OUT = []


def put(key, values):
    OUT.append(key + ' ' + ' '.join(repr(float(v)) for v in values))


def line(key, text):
    OUT.append('LINE ' + key + '|' + text)


def boundary(v, d):
    f = abs(v) * 10 ** d
    if abs(f - np.floor(f) - 0.5) < 1e-6 * max(1.0, 10 ** d * 1e-6):
        print('near a rounding boundary:', v, d, file=sys.stderr)


def F(w, d, v):
    boundary(v, d)
    if v != 0 and abs(v) < 1e-9:
        print('sign of a tiny value printed:', v, file=sys.stderr)
    s = '%*.*f' % (w, d, v)
    return s if len(s) <= w else '*' * w


def cos_series(p):
    p = np.asarray(p, float)
    return np.array([p @ p] + [2 * p[:-k] @ p[k:] for k in range(1, len(p))])


def ev(c, w):
    return sum(ck * np.cos(k * w) for k, ck in enumerate(c))


def ma_factor(c):
    # c: cosine series of V |th(e^iw)|^2; th with its roots outside the unit circle.
    n = len(c)
    lau = np.concatenate([c[:0:-1] / 2, [c[0]], c[1:] / 2])
    r = np.roots(lau[::-1])
    inside = np.array(sorted(r, key=abs)[: n - 1])  # roots of th(1/z) ...
    # A canonical numerator has double roots on the unit circle, which the
    # root finder splits by about 1e-8 off the circle: put them back on it.
    near = np.abs(np.abs(inside) - 1) < 1e-5
    inside[near] /= np.abs(inside[near])
    th = np.real(np.poly(inside))                  # ... so th(B) has them as inverse roots
    th = th / th[0]
    return th, c[0] / (th @ th)


def minimum(num, den, a, b):
    g = np.linspace(a, b, 400001)
    d = ev(den, g)
    keep = np.abs(d) > 1e-6
    g, f = g[keep], ev(num, g[keep]) / d[keep]
    i = int(np.argmin(f))
    lo, hi = g[max(i - 1, 0)], g[min(i + 1, len(g) - 1)]
    res = minimize_scalar(lambda w: ev(num, w) / ev(den, w), bounds=(lo, hi), method='bounded',
                          options={'xatol': 1e-13})
    return min(res.fun, f[i])


# ---------------------------------------------------------------- 1. decomposition
s = 12
theta = np.convolve([1, -0.4], np.r_[1, np.zeros(s - 1), -0.6])
phit = np.array([1.0, -2.0, 1.0])
phis = np.ones(s)
phi = np.convolve(phit, phis)
w = np.linspace(0.001, np.pi - 0.001, 6000)
tden, sden = cos_series(phit), cos_series(phis)
# |theta|^2 = Q |phit|^2 |phis|^2 + RT |phis|^2 + RS |phit|^2, RT of lags 0..1, RS of 0..10
cols = [ev(tden, w) * ev(sden, w)] + [np.cos(k * w) * ev(sden, w) for k in range(2)] + \
       [np.cos(k * w) * ev(tden, w) for k in range(s - 1)]
sol = np.linalg.lstsq(np.array(cols).T, ev(cos_series(theta), w), rcond=None)[0]
q, rt, rs = sol[0], sol[1:3], sol[3:]
mt = minimum(rt, tden, 0.05, np.pi)
ms = minimum(rs, sden, 0.0, np.pi)
vu = q + mt + ms
tht, vt = ma_factor(np.r_[rt, 0.0] - mt * tden)
ths, vs = ma_factor(np.r_[rs, 0.0] - ms * sden)
# The factor of a canonical numerator carries its double roots on the unit
# circle with an error near 1e-9; the model MA is therefore taken back from the
# sum of the component spectra (roots well inside, factored to rounding), and
# the variances are scaled so that its innovation variance is exactly 1: the
# components then decompose the model handed to the routine to rounding.
def laurent(p):
    return np.convolve(p, np.asarray(p, float)[::-1])


total = vt * laurent(np.convolve(tht, phis)) + vs * laurent(np.convolve(ths, phit)) + vu * laurent(phi)
n = len(theta)
theta, v1 = ma_factor(np.r_[total[n - 1], 2 * total[n:]])
vt, vs, vu = vt / v1, vs / v1, vu / v1
tha, va = ma_factor(vu * tden + vt * cos_series(tht))
put('THETA', theta)
put('PHI', phi)
put('THT', tht)
put('VART', [vt])
put('THS', ths)
put('VARS', [vs])
put('THSA', tha)
put('VARSA', [va])
put('VARU', [vu])

# ---------------------------------------------------------------- 2. FFT moments
z = np.exp(1j * 2 * np.pi * np.arange(NFFT) / NFFT)


def sq(p):
    return np.abs(np.polyval(np.asarray(p, float)[::-1], z)) ** 2


def acov(spec):
    return np.real(np.fft.ifft(spec))


th2 = sq(theta)
models = {  # name: (V, theta_X, alpha_X, kappa_X)
    'T': (vt, tht, [1.0], phis),
    'A': (va, tha, [1.0], phis),
    'S': (vs, ths, [1.0], phit),
    'U': (vu, [1.0], [1.0], phi),
}
filters = {}
for name, (v, thx, ax, kx) in models.items():
    nu = acov(v * sq(thx) * sq(kx) / th2)
    filters[name] = nu
    put('FILT_' + name, nu[:60])
    line('HEAD_' + name, '')
    for r in range(5):
        line('FILT_' + name, ''.join('  ' + F(7, 4, x) for x in nu[12 * r:12 * r + 12]))
    if name == 'U':
        comp = np.r_[v, np.zeros(24)]
    else:
        g = acov(v * sq(thx) / sq(ax))
        comp = np.r_[g[0], g[1:25] / g[0]]
        # A moving average of order q has autocorrelations exactly 0 beyond
        # lag q; the FFT leaves rounding of either sign there.
        comp[np.abs(comp) < 1e-12] = 0.0
    g = acov(v * v * sq(thx) ** 2 * sq(kx) / (sq(ax) * th2))
    est = np.r_[g[0], g[1:25] / g[0]]
    put('COMP_' + name, comp)
    put('EST_' + name, est)
    models[name] = (v, thx, ax, kx, comp, est)

# Identities of the decomposition at lags 0..59, as the FFT gives them.
delta0 = np.r_[1.0, np.zeros(59)]
print('identity T+S+U:', np.max(np.abs(filters['T'][:60] + filters['S'][:60] + filters['U'][:60] - delta0)),
      ' A+S:', np.max(np.abs(filters['A'][:60] + filters['S'][:60] - delta0)), file=sys.stderr)


def row(k, a, b):
    cells = ''.join('  ' + F(11, 3, x) for x in a) + '    ' + ''.join('  ' + F(11, 3, x) for x in b)
    return cells


zero3 = [0.0, 0.0, 0.0]
# Full tables of a run without a series: the estimate columns are 0.
for k in range(1, 13):
    t, a = models['T'], models['A']
    line('FULL_TA', '%4d    ' % k + row(k, [t[4][k], t[5][k], 0.0], [a[4][k], a[5][k], 0.0]))
    u, ss = models['U'], models['S']
    line('FULL_US', '%4d    ' % k + row(k, [u[4][k], u[5][k], 0.0], [ss[4][k], ss[5][k], 0.0]))
t, a, u, ss = models['T'], models['A'], models['U'], models['S']
line('VAR_TA', ' VAR.(*)' + row(0, [t[4][0], t[5][0], 0.0], [a[4][0], a[5][0], 0.0]))
line('VAR_US', ' VAR.(*)' + row(0, [u[4][0], u[5][0], 0.0], [ss[4][0], ss[5][0], 0.0]))

# ---------------------------------------------------------------- 3a. estimate moments
rng = np.random.default_rng(20261226)
nz = 71
est_series = {
    'T': np.cumsum(np.cumsum(rng.normal(size=nz))),   # differenced twice by (1 - B)^2
    'A': np.cumsum(rng.normal(size=nz)) * 0.5 + 3.0,   # by (1 - B)(1 - 0.5B) = 1 - 1.5B + 0.5B^2
    'S': rng.normal(size=nz),                          # by 1 + B + B^2 + B^3
    'C': rng.normal(size=nz) * 0.3,                    # unchanged
    'U': rng.normal(size=nz) * 0.2,                    # unchanged
}
deltas = {'T': [1.0, -2.0, 1.0], 'A': [1.0, -1.5, 0.5], 'S': [1.0, 1.0, 1.0, 1.0], 'C': [1.0], 'U': [1.0]}
sigma = 0.8
for name in 'TASCU':
    x, h = est_series[name], np.asarray(deltas[name])
    qd = len(h) - 1
    wv = np.array([sum(h[j] * x[i + qd - j] for j in range(qd + 1)) for i in range(nz - qd)])
    n = len(wv)
    m = wv.mean()
    c = np.array([np.sum((wv[:n - k] - m) * (wv[k:] - m)) / n for k in range(9)])
    put('SERIES_' + name, x)
    put('STAT_' + name, wv)
    put('OBS_' + name, np.r_[c[0] / sigma ** 2, c[1:] / c[0]])

# ---------------------------------------------------------------- 3b. decomposition of variance
def dvar(x):
    x = np.asarray(x, float)
    return np.mean(x * x) - np.mean(x) ** 2


def thvar(ar, ma, v):
    # variance of ar(B) z = ma(B) e by the psi weights (they decay geometrically)
    psi = np.zeros(4000)
    psi[:len(ma)] = ma
    for k in range(1, 4000):
        psi[k] -= sum(ar[j] * psi[k - j] for j in range(1, min(k, len(ar) - 1) + 1))
    return v * psi @ psi


put('GTV_AR2', [thvar([1.0, -0.5, -0.3], [1.0], 1.0)])
put('GTV_ARMA', [thvar([1.0, -0.7], [1.0, 0.4, -0.2], 2.5)])

nv = 48
comp = {k: rng.normal(size=nv) * sc for k, sc in [('T', 1.0), ('A', 1.2), ('S', 0.5), ('P', 0.3), ('I', 0.2)]}
comp['T'] = np.cumsum(comp['T']) * 0.1 + 4.0
comp['A'] = comp['T'] + comp['I'] + comp['P']
y1 = comp['A'] + comp['S'] + rng.normal(size=nv) * 0.05
y2 = comp['A'] + comp['S']
for k, v in comp.items():
    put('VC_' + k, v)
put('VC_Y1', y1)
put('VC_Y2', y2)
eff = {k: rng.normal(size=nv) * 0.1 for k in ['O', 'LS', 'TO', 'EE', 'TD', 'RX', 'RT', 'RS', 'RI', 'RP']}
eff['O'] = y1 + rng.normal(size=nv) * 0.3
for k, v in eff.items():
    put('VE_' + k, v)
# Weights of the estimators (short arrays; the table only sums squared products).
wts = {k: rng.normal(size=7) * 0.2 for k in ['T', 'S', 'P', 'I']}
for k, v in wts.items():
    put('VW_' + k, v)
# Component models: airline trend-cycle and seasonal factors, a stationary
# transitory AR(1) 1 - 0.5B with MA 1 + 0.3B.
deltaT, deltaS = phit, phis
delta = np.convolve(deltaT, deltaS)
phiT = [1.0]
phiS = [1.0]
phiP1 = [1.0, -0.5]
phiP = [1.0, -0.5]
thP = [1.0, 0.3]
vart_, vars_, varp_, vari_ = vt, vs, 0.07, vu
put('VM_THP', thP)


def dstat(x):
    nd = len(delta)
    d = [sum(delta[k] * x[j + nd - 1 - k] for k in range(nd)) for j in range(len(x) - nd + 1)]
    return dvar(d)


def table_b(with_transitory, zevro_one):
    # Without a transitory AR (count 1) its row is left out, but its MA and
    # variance still enter the TOTAL and SA SERIES rows.
    out = []
    p1, p = (phiP1, phiP) if with_transitory else ([1.0], [1.0])
    vw = thvar(np.convolve(np.convolve(phiT, phiS), p1), theta, 1.0)
    VT = thvar(phiT, np.convolve(deltaS, tht), vart_)
    VS = thvar(phiS, np.convolve(deltaT, ths), vars_)
    VI = thvar([1.0], delta, vari_)
    VP = thvar(p, np.convolve(delta, thP), varp_)
    ET = np.sum(np.convolve(wts['T'], deltaS) ** 2)
    ES = np.sum(np.convolve(wts['S'], deltaT) ** 2)
    EI = np.sum(np.convolve(wts['I'], delta) ** 2)
    EP = np.sum(np.convolve(wts['P'], delta) ** 2)
    DT, DS, DI, DP, DA, DY = (dstat(comp['T']), dstat(comp['S']), dstat(comp['I']), dstat(comp['P']),
                              dstat(comp['A']), dstat(y2))
    if not zevro_one:
        out += ['', '', '  DECOMPOSITION OF VARIANCE (IN %)', '  --------------------------------']
    out += ['', '      B) VARIANCE OF THE STATIONARY SERIES', '',
            ' ' * 22 + 'THEORETICAL' + ' ' * 12 + 'MMSE' + ' ' * 12 + 'ESTIMATED',
            ' ' * 22 + 'COMPONENT' + ' ' * 11 + 'ESTIMATOR' + ' ' * 10 + 'COMPONENT', '']

    def r(label, a, b, c):
        return '    ' + label + F(12, 4, a) + ' ' * 8 + F(12, 4, b) + ' ' * 7 + F(12, 4, c)
    out += [r('SEASONAL      ', 100 * VS / vw, ES / vw, 100 * DS / DY), '    COMPON.', '']
    out += [r('TREND-CYCLE   ', 100 * VT / vw, ET / vw, 100 * DT / DY), '']
    out += [r('IRREGULAR     ', 100 * VI / vw, EI / vw, 100 * DI / DY), '    COMPON.', '']
    if with_transitory:
        out += [r('TRANSITORY    ', 100 * VP / vw, EP / vw, 100 * DP / DY), '    COMPON.', '']
    out += [r('TOTAL         ', 100 * (VT + VS + VP + VI) / vw, (ES + ET + EI + EP) / vw,
              100 * (DS + DT + DI + DP) / DY), '']
    out += [r('SA SERIES     ', 100 * (VT + VI + VP) / vw, (ET + EI + EP) / vw, 100 * DA / DY), '', '']
    return out, vw


def table_a(additive, with_transitory):
    e = eff
    T, A, S, P, I = comp['T'], comp['A'], comp['S'], comp['P'], comp['I']
    if additive:
        FT, FA = T + e['LS'] + e['RT'], e['O'] - (S + e['EE'] + e['TD'] + e['RS'] + e['RX'])
        FS, FI, FP = S + e['EE'] + e['TD'] + e['RS'], I + e['TO'] + e['RI'], P + e['RP']
        sT, sA, sS, sI, sP = T, A, S, I, P
    else:
        f = {k: np.exp(v) for k, v in e.items() if k != 'O'}  # effects as factors near 1
        FT, FA = np.exp(T) * f['LS'] * f['RT'], e['O'] / (np.exp(S) * f['EE'] * f['TD'] * f['RS'] * f['RX'])
        FS, FI, FP = np.exp(S) * f['EE'] * f['TD'] * f['RS'], np.exp(I) * f['TO'] * f['RI'], np.exp(P) * f['RP']
        sT, sA, sS, sI, sP = np.exp(T), np.exp(A), np.exp(S), np.exp(I), np.exp(P)
    VO, VY = dvar(e['O']), dvar(y1)
    out = ['', '', '  DECOMPOSITION OF VARIANCE (IN %)', '  --------------------------------',
           '', '      A) SAMPLE VARIANCE FOR ORIGINAL SERIES', '', ' ' * 22 + 'FINAL' + ' ' * 12 + 'STOCHASTIC', '']

    def r(label, a, b):
        return '    ' + label + F(12, 4, a) + ' ' * 6 + F(12, 4, b)
    out += [r('SEASONAL      ', 100 * dvar(FS) / VO, 100 * dvar(sS) / VY), '    COMPON.', '']
    out += [r('TREND-CYCLE   ', 100 * dvar(FT) / VO, 100 * dvar(sT) / VY), '']
    out += [r('IRREGULAR     ', 100 * dvar(FI) / VO, 100 * dvar(sI) / VY), '    COMPON.', '']
    if with_transitory:
        out += [r('TRANSITORY    ', 100 * dvar(FP) / VO, 100 * dvar(sP) / VY), '    COMPON.', '']
    out += [r('TOTAL         ', 100 * (dvar(FI) + dvar(FP) + dvar(FT) + dvar(FS)) / VO,
              100 * (dvar(sI) + dvar(sP) + dvar(sT) + dvar(sS)) / VY), '']
    out += [r('SA SERIES     ', 100 * dvar(FA) / VO, 100 * dvar(sA) / VY)]
    return out


# Effects of the multiplicative case are stored as factors.
for k in ['LS', 'TO', 'EE', 'TD', 'RX', 'RT', 'RS', 'RI', 'RP']:
    put('VF_' + k, np.exp(eff[k]))
b_full, vw = table_b(True, True)
put('VW_AIRLINE', [vw])
for ln in table_a(True, True) + b_full:
    line('VAR_ADD', ln)
b_not, _ = table_b(True, False)
for ln in b_not:
    line('VAR_B_ONLY', ln)
for ln in table_a(False, True) + b_full:
    line('VAR_MULT', ln)
b_not, _ = table_b(False, False)
for ln in b_not:
    line('VAR_NO_TRANSITORY', ln)

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'analysis_airline.txt'), 'w') as f:
    f.write('# Written by analysis_reference.py (numpy); do not edit.\n')
    f.write('\n'.join(OUT) + '\n')
