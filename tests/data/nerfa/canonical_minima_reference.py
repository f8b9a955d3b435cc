# Reference numbers of two canonical-decomposition tests, from the
# definitions with numpy/scipy and nothing of the program. Spectra as cosine
# series c0 + c1 cos w + ...; the partial fractions by least squares on a
# frequency grid (the identities are exact in cos kw); minima by a dense grid
# that leaves out the points next to a root of the denominator on the unit
# circle, and bounded refinement.
#
# NerfaModelSpectrum.SeasonalMinimumInANarrowDip: the model ZEVRO handed
# over for a noisy monthly batch series (its coefficients as the listing
# prints them):
#   (1 - 1.7409 B + B^2)(1 - 0.111 B^12) x(t) = (1 - 1.3315 B + 0.1611 B^2 + 0.4496 B^3) a(t)
# The real AR root r = 0.111^(1/12) goes to the trend-cycle (1 - r B); the
# rest of the AR, (1 - 1.7409 B + B^2)(1 + r B + ... + r^11 B^11), with its
# roots on the unit circle at 0.515 rad, to the seasonal component; no
# transitory AR, no polynomial part (the MA has fewer terms than the AR).
#
# NerfaModelSpectrum.TrendUnitRootAtFrequencyZero: another batch series,
#   (1 - 0.285113 B - 0.231770 B^2)(1 - B^12) x(t) = (1 - 0.559526 B^12) a(t)
# with the AR roots r1 = 0.6446 (trend-cycle, beside the unit root 1 - B)
# and -0.3595 (transitory), the seasonal 1 + B + ... + B^11.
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
    keep = np.abs(d) > 1e-9
    g, f = g[keep], ev(num, g[keep]) / d[keep]
    i = int(np.argmin(f))
    lo, hi = g[max(i - 1, 0)], g[min(i + 1, len(g) - 1)]
    res = minimize_scalar(lambda w: ev(num, w) / ev(den, w), bounds=(lo, hi), method='bounded',
                          options={'xatol': 1e-13})
    return (res.fun, res.x) if res.fun < f[i] else (f[i], g[i])

def split(xnum, dens):
    """XNUM / prod(dens) = sum NUM_i / dens_i, NUM_i of len(dens_i) - 1 lags."""
    w = np.linspace(0.001, np.pi - 0.001, 6000)
    vals = [ev(d, w) for d in dens]
    cols = []
    for i, d in enumerate(dens):
        other = np.prod([vals[j] for j in range(len(dens)) if j != i], axis=0)
        cols += [np.cos(k * w) * other for k in range(len(d) - 1)]
    sol = np.linalg.lstsq(np.array(cols).T, ev(xnum, w), rcond=None)[0]
    out, at = [], 0
    for d in dens:
        out.append(sol[at:at + len(d) - 1])
        at += len(d) - 1
    return out

r = 0.111 ** (1.0 / 12.0)
phis = np.convolve([1.0, -1.7409, 1.0], r ** np.arange(12))
tden, sden = cos_series([1.0, -r]), cos_series(phis)
tnum, snum = split(cos_series([1.0, -1.3315, 0.1611, 0.4496]), [tden, sden])
fmint, _ = minimum(tnum, tden, 0.0, np.pi)
fmins, wmins = minimum(snum, sden, 0.0, np.pi)
print('narrow dip: r', repr(r))
print('  PHIS', repr(list(phis)))
print('  FMINT', repr(fmint), 'FMINS', repr(fmins), 'at', repr(wmins), 'VIRR', repr(fmint + fmins))

d = np.sqrt(0.285113 ** 2 + 4 * 0.231770)
r1, r2 = (0.285113 + d) / 2, (0.285113 - d) / 2
phit = np.convolve([1.0, -1.0], [1.0, -r1])
th = np.zeros(13); th[0], th[12] = 1.0, -0.559526
tden, cden, sden = cos_series(phit), cos_series([1.0, -r2]), cos_series(np.ones(12))
tnum, cnum, snum = split(cos_series(th), [tden, cden, sden])
fmint, _ = minimum(tnum, tden, 0.0, np.pi)
fminc, _ = minimum(cnum, cden, 0.0, np.pi)
fmins, _ = minimum(snum, sden, 0.0, np.pi)
print('unit root at 0: r1', repr(r1), 'r2', repr(r2))
print('  FMINT', repr(fmint), 'FMINC', repr(fminc), 'FMINS', repr(fmins), 'VIRR', repr(fmint + fminc + fmins))
