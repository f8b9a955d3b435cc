# Reference numbers of NerfaModelSpectrum.SeasonalMinimumInANarrowDip, from
# the definitions with numpy/scipy and nothing of the program. The model is
# the one ZEVRO handed over for a noisy monthly series of a batch (its
# coefficients as the listing prints them):
#   (1 - 1.7409 B + B^2)(1 - 0.111 B^12) x(t) = (1 - 1.3315 B + 0.1611 B^2 + 0.4496 B^3) a(t)
# The real AR root r = 0.111^(1/12) goes to the trend-cycle (1 - r B); the
# rest of the AR, (1 - 1.7409 B + B^2)(1 + r B + ... + r^11 B^11), with its
# roots on the unit circle at 0.515 rad, to the seasonal component; no
# transitory AR, no polynomial part (the MA has fewer terms than the AR).
# Spectra as cosine series c0 + c1 cos w + ...; the partial fractions by
# least squares on a frequency grid; minima by a dense grid and bounded
# refinement.
import numpy as np
from scipy.optimize import minimize_scalar

def cos_series(p):
    p = np.asarray(p, float)
    return np.array([np.dot(p, p)] + [2 * np.dot(p[:-k], p[k:]) for k in range(1, len(p))])

def ev(c, w):
    return sum(ck * np.cos(k * w) for k, ck in enumerate(c))

def minimum(num, den, a, b):
    g = np.linspace(a, b, 400001)
    d = ev(den, g)
    keep = np.abs(d) > 1e-9          # away from the roots of the denominator on the circle
    g, f = g[keep], ev(num, g[keep]) / d[keep]
    i = int(np.argmin(f))
    lo, hi = g[max(i - 1, 0)], g[min(i + 1, len(g) - 1)]
    res = minimize_scalar(lambda w: ev(num, w) / ev(den, w), bounds=(lo, hi), method='bounded',
                          options={'xatol': 1e-13})
    return (res.fun, res.x) if res.fun < f[i] else (f[i], g[i])

r = 0.111 ** (1.0 / 12.0)
th = np.array([1.0, -1.3315, 0.1611, 0.4496])
phit = np.array([1.0, -r])
phis = np.convolve([1.0, -1.7409, 1.0], r ** np.arange(12))
xnum, tden, sden = cos_series(th), cos_series(phit), cos_series(phis)
w = np.linspace(0.001, np.pi - 0.001, 6000)
# XNUM = TNUM SDEN + SNUM TDEN, TNUM of one lag, SNUM of len(sden) - 1 lags
cols = [np.cos(k * w) * ev(sden, w) for k in range(1)] + [np.cos(k * w) * ev(tden, w) for k in range(len(sden) - 1)]
sol = np.linalg.lstsq(np.array(cols).T, ev(xnum, w), rcond=None)[0]
tnum, snum = sol[:1], sol[1:]
fmint, _ = minimum(tnum, tden, 0.0, np.pi)
fmins, wmins = minimum(snum, sden, 0.0, np.pi)
print('r', repr(r))
print('PHIS', repr(list(phis)))
print('FMINT', repr(fmint), 'FMINS', repr(fmins), 'at', repr(wmins), 'VIRR', repr(fmint + fmins))
