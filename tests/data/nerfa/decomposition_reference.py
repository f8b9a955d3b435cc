# Reference numbers of the canonical decomposition tests, computed from the
# definitions with numpy/scipy and nothing of the program:
#   (1 - B)(1 - B^s) x(t) = theta(B) a(t), trend AR (1 - B)^2, seasonal AR
#   1 + B + ... + B^(s-1), no transitory AR;
# spectra as cosine series c0 + c1 cos w + ...; the polynomial part, the
# remainder and the partial fractions by least squares on a frequency grid
# (the identities are exact in cos kw); minima by a dense grid and bounded
# refinement; MA factors from the roots of the Laurent polynomial.
import numpy as np
from scipy.optimize import minimize_scalar

np.set_printoptions(precision=12, linewidth=150)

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
    keep = np.abs(d) > 1e-6          # the denominator vanishes at the seasonal frequencies
    g, f = g[keep], ev(num, g[keep]) / d[keep]
    i = int(np.argmin(f))
    lo, hi = g[max(i - 1, 0)], g[min(i + 1, len(g) - 1)]
    res = minimize_scalar(lambda w: ev(num, w) / ev(den, w), bounds=(lo, hi), method='bounded',
                          options={'xatol': 1e-12})
    return (res.fun, res.x) if res.fun < f[i] else (f[i], g[i])

def lstsq(cols, rhs):
    return np.linalg.lstsq(np.array(cols).T, rhs, rcond=None)[0]

def decompose(th, s, label):
    phit = np.array([1.0, -2.0, 1.0])
    xnum, tden, sden = cos_series(th), cos_series(phit), cos_series(np.ones(s))
    w = np.linspace(0.001, np.pi, 4000)
    xden_w = ev(tden, w) * ev(sden, w)
    nxden = len(tden) + len(sden) - 1
    nq = max(len(xnum) - nxden + 1, 1)
    # XNUM = Q XDEN + R, R of nxden - 1 lags
    sol = lstsq([np.cos(k * w) * xden_w for k in range(nq)] + [np.cos(k * w) for k in range(nxden - 1)],
                ev(xnum, w))
    q, r = sol[:nq], sol[nq:]
    # R = T SDEN + S TDEN
    sol = lstsq([np.cos(k * w) * ev(sden, w) for k in range(2)] + [np.cos(k * w) * ev(tden, w) for k in range(s - 1)],
                ev(r, w))
    tnum, snum = sol[:2], sol[2:]
    fmint, _ = minimum(tnum, tden, 0.05, np.pi)
    fmins, wmins = minimum(snum, sden, 0.0, np.pi)
    if nq > 1:   # the polynomial part is the transitory spectrum
        fminc = min(ev(q, np.linspace(0, np.pi, 200001)))
        virr = fmint + fmins + fminc
    else:
        fminc = 0.0
        virr = q[0] + fmint + fmins
    wt = np.r_[tnum, 0] - fmint * tden
    tht, vart = ma_from(wt)
    ths, vars_ = ma_from(np.r_[snum, 0] - fmins * sden)
    psa = virr * tden + vart * cos_series(tht)
    if nq > 1:
        thc, varc = ma_from(q - fminc * np.r_[1.0, np.zeros(nq - 1)])
        extra = varc * cos_series(np.convolve(thc, phit))
        psa = np.r_[psa, np.zeros(len(extra) - len(psa))] + extra
        print(label, 'THC', repr(thc), 'VARC', repr(varc), 'FMINC', repr(fminc))
    thsa, varsa = ma_from(psa)
    # trend filter numerator WT SDEN as a cosine series: lag 0, then the halved lags
    lw = np.convolve(np.r_[wt[::-1][:-1] / 2, wt[0], wt[1:] / 2], np.r_[sden[::-1][:-1] / 2, sden[0], sden[1:] / 2])
    filtt = lw[len(lw) // 2:]
    for name, v in [('Q', q), ('TNUM', tnum), ('SNUM', snum), ('FMINT', fmint), ('FMINS', (fmins, wmins)),
                    ('VIRR', virr), ('THT', tht), ('VART', vart), ('THS', ths), ('VARS', vars_), ('THSA', thsa),
                    ('VARSA', varsa), ('FILTT', filtt)]:
        print(label, name, repr(v))

seas = lambda s: np.r_[1, np.zeros(s - 1), -0.7]
decompose(np.convolve([1, -0.5], seas(12)), 12, 'monthly')
decompose(np.convolve([1, -0.5], seas(4)), 4, 'quarterly')
decompose(np.convolve([1, -0.5, -0.2], seas(12)), 12, "monthly q=2")
decompose(np.convolve([1, -0.4], np.r_[1, np.zeros(11), 0.3]), 12, 'inadmissible')
