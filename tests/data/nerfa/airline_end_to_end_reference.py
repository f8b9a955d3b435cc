# Reference numbers of the end-to-end airline test
# (tests/nerfa/nerfa_airline_end_to_end_test.cpp), computed from the
# definitions with numpy/scipy and nothing of the program.
#
# Series: log AirPassengers (R datasets, tests/data/nerfa/numeric_airline.txt).
# Model: (1 - B)(1 - B^12) log x(t) = (1 + TH B)(1 + BTH B^12) a(t), without
# mean, with R's exact maximum-likelihood values
#     arima(log(AirPassengers), c(0,1,1), list(order=c(0,1,1), period=12),
#           method="ML")  ->  ma1 -0.401826782408, sma1 -0.556946638277
# rounded to 8 decimals: TH = -0.40182678, BTH = -0.55694664.
#
# Method, every spectrum written as a polynomial in c = cos(w):
#  1. Pseudo-spectrum of the model: |theta|^2 / (|1-B|^4 |U|^2) with
#     U = 1 + B + ... + B^11, |1 + aB^k|^2 = 1 + a^2 + 2a T_k(c) (T_k the
#     Chebyshev polynomial), |1-B|^2 = 2 - 2c, |U|^2 = (1 - T_12(c)) / (1 - c).
#  2. Partial fractions: |theta|^2 = q D + RT |U|^2 + RS (2-2c)^2, D the full
#     denominator, q a constant, RT of degree 1, RS of degree 10: one square
#     linear system in the 14 coefficients of c^0 .. c^13 (exact identity).
#  3. Canonical minima: the minimum over [0, pi] of RT/(2-2c)^2 and of
#     RS/|U|^2, from the real roots in [-1, 1] of the derivative's numerator
#     P'Q - PQ' (a polynomial) and the end points where the spectrum is
#     finite. The irregular variance is q + both minima.
#  4. Spectral factorisation of each canonical numerator W(c): the zero of
#     W at the minimising frequency is divided out exactly ((c + 1) at pi,
#     (c - c*)^2 = |1 - 2c* B + B^2|^2 / 4 inside); every other root r of W
#     in c gives the factor c - r = -(1 + rho^2 - 2 rho c) / (2 rho), i.e.
#     -(1 - rho B)(1 - rho F) / (2 rho), with |rho| < 1. The MA polynomial
#     is the product of the (1 - rho B) and the variance the product of the
#     constants. The SA model factorises VT |thetaT|^2 + VI |1-B|^4 the same
#     way.
#  5. Wiener-Kolmogorov filters as ratios of spectra: nu = g_component / g_x,
#     e.g. nuT = VT |thetaT|^2 |U|^2 / |theta|^2, their weights by inverse
#     FFT over 2^16 frequencies (the weights fall off as 0.952^|k|, so the
#     aliasing is far below rounding), and their squared gains on the grid
#     pi j / 120, j = 1..120.
#  6. Psi-weights of the estimators (the effect of a(t - j) on the estimate
#     at t): nu(B, F) applied to the model's psi-weights theta(B)/phi(B):
#     xi_j = sum_k nu_k psi_(j - k), lags -24 .. 24.
#  7. Finite-sample estimates: the differenced series w (131 values) is an
#     MA(13); its forecasts E[w(m+h) | w] are the Gaussian projections on
#     the Toeplitz autocovariance matrix (0 beyond 13 steps), integrated to
#     forecasts of log x, 1200 of them; the backcasts are the forecasts of
#     the reversed series (same model). The two-sided filters (lags
#     -1000 .. 1000) are applied to this extended series for t = 1..144.
#  8. Back to levels with the overall-level bias correction (key BIAS 1,
#     the default, whose annual-bias measure stays below MAXBIAS here):
#     F1 = mean of exp(seasonal) over the 144 observations, F2 = mean of
#     exp(irregular); seasonal factors 100 exp(s) / F1, SA series
#     x / (exp(s) / F1), trend-cycle exp(t) F1 F2, irregular factors
#     100 SA / trend-cycle.
#
# Run: /usr/bin/python3 tests/data/nerfa/airline_end_to_end_reference.py
# It prints a summary and writes airline_end_to_end_reference.txt next to
# itself: one record per quantity, its name followed by its values (%.17g).
import os
import numpy as np
from numpy.polynomial import chebyshev as C

HERE = os.path.dirname(os.path.abspath(__file__))
TH, BTH, S = -0.40182678, -0.55694664, 12


def cheb_t(k):
    """T_k(c) = cos(k w) as a Chebyshev series."""
    return np.r_[np.zeros(k), 1.0]


def sq_ma(a, k):
    """|1 + a B^k|^2 = 1 + a^2 + 2a cos(k w)."""
    return C.chebadd([1 + a * a], 2 * a * cheb_t(k))


def ev(p, c):
    return C.chebval(c, p)


# 1. The pseudo-spectrum.
one_minus_b = np.array([2.0, -2.0])                      # |1 - B|^2
u2, rem = C.chebdiv(C.chebsub([1.0], cheb_t(S)), [1.0, -1.0])   # |U|^2
assert np.max(np.abs(rem)) < 1e-12
dt = C.chebmul(one_minus_b, one_minus_b)                 # |1 - B|^4
dtot = C.chebmul(dt, u2)
num = C.chebmul(sq_ma(TH, 1), sq_ma(BTH, S))
nd = len(dtot)                                           # 14 coefficients

# 2. Partial fractions: num = q dtot + RT u2 + RS dt.
def pad(p, n):
    return np.r_[p, np.zeros(n - len(p))]


cols = [pad(dtot, nd)]
cols += [pad(C.chebmul(np.eye(2)[i], u2), nd) for i in range(2)]
cols += [pad(C.chebmul(np.eye(S - 1)[i], dt), nd) for i in range(S - 1)]
sol = np.linalg.solve(np.array(cols).T, pad(num, nd))
q, rt, rs = sol[0], sol[1:3], sol[3:]


# 3. Minima of a ratio p/d over c in [-1, 1].
def minimum(p, d):
    crit = C.chebsub(C.chebmul(C.chebder(p), d), C.chebmul(p, C.chebder(d)))
    cand = [r.real for r in C.chebroots(crit) if abs(r.imag) < 1e-9 and -1 <= r.real <= 1]
    cand = [c for c in cand + [-1.0, 1.0] if abs(ev(d, c)) > 1e-9]
    vals = [ev(p, c) / ev(d, c) for c in cand]
    i = int(np.argmin(vals))
    return vals[i], cand[i]


fmint, ct = minimum(rt, dt)
fmins, cs = minimum(rs, u2)
virr = q + fmint + fmins


# 4. Spectral factorisation.
def factor(w, zeros):
    """MA polynomial (1, th1, ...) and variance of W(c) >= 0; `zeros` lists
    the points in [-1, 1] where W vanishes (the minimising frequencies)."""
    ma, var = np.array([1.0]), 1.0
    for c0 in zeros:
        if abs(c0 + 1) < 1e-12:               # simple zero at pi: 2 + 2c = |1 + B|^2
            w, r = C.chebdiv(w, [1.0, 1.0])
            ma, var = np.convolve(ma, [1.0, 1.0]), var / 2
        else:                                 # double zero inside (0, pi)
            w, r = C.chebdiv(w, C.chebmul([-c0, 1.0], [-c0, 1.0]))
            ma, var = np.convolve(ma, [1.0, -2 * c0, 1.0]), var / 4
        assert np.max(np.abs(r)) < 1e-10 * np.max(np.abs(w)), r
    var *= w[-1] * 2.0 ** (len(w) - 2) if len(w) > 1 else w[0]   # leading coefficient in powers of c
    for r in C.chebroots(w):
        rho = r - np.sqrt(complex(r) ** 2 - 1)
        if abs(rho) > 1:
            rho = 1 / rho
        assert abs(rho) < 1 - 1e-6, r
        ma = np.convolve(ma, [1.0, -rho])
        var *= -1 / (2 * rho)
    assert abs(np.imag(var)) < 1e-12 and np.max(np.abs(np.imag(ma))) < 1e-12
    return np.real(ma), np.real(var)


wt = C.chebsub(rt, fmint * dt)
ws = C.chebsub(rs, fmins * u2)
tht, vart = factor(wt, [ct])
ths, vars_ = factor(ws, [cs])
wsa = C.chebadd(wt, virr * dt)              # VT |thetaT|^2 + VI |1 - B|^4
thsa, varsa = factor(wsa, [])


def sq_poly(ma):
    """|ma(e^-iw)|^2 as a cosine series, from the autocovariances of ma."""
    return np.array([np.dot(ma, ma)] + [2 * np.dot(ma[:-k], ma[k:]) for k in range(1, len(ma))])


# The factorisations give back their numerators.
for ma, v, w in [(tht, vart, wt), (ths, vars_, ws), (thsa, varsa, wsa)]:
    back = v * sq_poly(ma)
    m = max(len(back), len(w))
    assert np.max(np.abs(pad(back, m) - pad(w, m))) < 1e-12 * np.max(np.abs(w))

# 5. The filters as ratios of spectra on a fine grid.
NF = 2 ** 16
wgrid = 2 * np.pi * np.arange(NF) / NF
cgrid = np.cos(wgrid)
gx_num = ev(num, cgrid)
nu = {
    't': vart * ev(sq_poly(tht), cgrid) * ev(u2, cgrid) / gx_num,
    's': vars_ * ev(sq_poly(ths), cgrid) * ev(dt, cgrid) / gx_num,
    'u': virr * ev(dtot, cgrid) / gx_num,
}
nu['sa'] = 1 - nu['s']
K = 1000
nuw = {}
for key, g in nu.items():
    wts = np.real(np.fft.ifft(g))
    nuw[key] = np.r_[wts[-K:], wts[:K + 1]]     # lags -K .. K, lag 0 at index K
gain_grid = np.cos(np.pi * np.arange(1, 121) / 120)
gx = ev(num, gain_grid)
gain2 = {
    't': (vart * ev(sq_poly(tht), gain_grid) * ev(u2, gain_grid) / gx) ** 2,
    's': (vars_ * ev(sq_poly(ths), gain_grid) * ev(dt, gain_grid) / gx) ** 2,
    'u': (virr * ev(dtot, gain_grid) / gx) ** 2,
    'sa': (1 - vars_ * ev(sq_poly(ths), gain_grid) * ev(dt, gain_grid) / gx) ** 2,
}

# 6. Psi-weights of the estimators: nu applied to psi = theta / phi.
theta = np.convolve([1.0, TH], np.r_[1.0, np.zeros(S - 1), BTH])
phi = np.convolve([1.0, -1.0], np.r_[1.0, np.zeros(S - 1), -1.0])
NPSI = 2 * K + 30
psi = np.zeros(NPSI)
for k in range(NPSI):
    psi[k] = (theta[k] if k < len(theta) else 0.0) - sum(phi[i] * psi[k - i] for i in range(1, min(k, len(phi) - 1) + 1))


def psi_weights(w):
    out = []
    for j in range(-24, 25):
        # sum over filter lags k with j - k >= 0
        ks = np.arange(-K, min(j, K) + 1)
        out.append(np.dot(w[ks + K], psi[j - ks]))
    return np.array(out)


xi = {key: psi_weights(nuw[key]) for key in ('t', 's', 'u')}
xi['sa'] = xi['t'] + xi['u']

# 7. Finite-sample estimates on the series extended by exact forecasts and backcasts.
x = np.loadtxt(os.path.join(HERE, 'numeric_airline.txt'), comments='#')
z = np.log(x)
n = len(z)
gam = np.array([np.dot(theta[:len(theta) - k], theta[k:]) for k in range(len(theta))])


def forecasts(series, h):
    w = series[S + 1:] - series[S:-1] - series[1:-S] + series[:-S - 1]
    m = len(w)
    G = np.zeros((m, m))
    for k in range(len(gam)):
        G += np.diag(np.full(m - k, gam[k]), k) + (np.diag(np.full(m - k, gam[k]), -k) if k else 0)
    coef = np.linalg.solve(G, w)
    wf = np.zeros(h)
    for j in range(1, len(gam)):           # E[w(m+j) | w] = g_j' G^-1 w
        g = np.zeros(m)
        for k in range(j, len(gam)):
            g[m - 1 - (k - j)] = gam[k]
        if j <= h:
            wf[j - 1] = np.dot(g, coef)
    ext = list(series)
    for i in range(h):
        ext.append(ext[-1] + ext[-S] - ext[-S - 1] + wf[i])
    return np.array(ext[len(series):])


H = K + 200
fore = forecasts(z, H)
back = forecasts(z[::-1], H)[::-1]
zext = np.r_[back, z, fore]          # z(t) at index H + t - 1
est = {}
for key in ('t', 's', 'u'):
    w = nuw[key]
    est[key] = np.array([np.dot(w[::-1], zext[H + t - K: H + t + K + 1]) for t in range(n)])
est['sa'] = z - est['s']

# 8. Levels.
f1, f2 = np.mean(np.exp(est['s'])), np.mean(np.exp(est['u']))
lev = {'s': 100 * np.exp(est['s']) / f1, 'sa': x / (np.exp(est['s']) / f1), 't': np.exp(est['t']) * f1 * f2}
lev['u'] = 100 * lev['sa'] / lev['t']

print('quotient', q, 'RT', rt)
print('FMINT', fmint, 'at c', ct, 'FMINS', fmins, 'at w', np.arccos(cs))
print('THT', tht, 'VART', vart)
print('THS', ths, 'VARS', vars_)
print('VIRR', virr)
print('THSA', thsa, 'VARSA', varsa)
print('psi-weights lag 0: trend %.10f seasonal %.10f irregular %.10f' % (xi['t'][24], xi['s'][24], xi['u'][24]))
print('sum of components - series: %.3g' % np.max(np.abs(est['t'] + est['s'] + est['u'] - z)))
print('first forecasts', fore[:3], 'first backcasts', back[-3:])

items = [('theta', theta), ('tht', tht), ('vart', vart), ('ths', ths), ('vars', vars_), ('virr', virr),
         ('thsa', thsa), ('varsa', varsa), ('fmint', fmint), ('fmins', fmins), ('quotient', q),
         ('forecasts', fore[:26]), ('backcasts', back[::-1][:26])]
items += [('xi_' + k, v) for k, v in xi.items()]
items += [('gain2_' + k, v) for k, v in gain2.items()]
items += [('nu_' + k, nuw[k][K:K + 60]) for k in ('t', 'sa', 's', 'u')]
items += [('est_' + k, v) for k, v in est.items()]
items += [('level_' + k, v) for k, v in lev.items()]
with open(os.path.join(HERE, 'airline_end_to_end_reference.txt'), 'w') as f:
    for key, v in items:
        f.write(key + ''.join(' %.17g' % e for e in np.atleast_1d(v)) + '\n')
