# Reference numbers of the signal-extraction tests, from the definitions with
# numpy/scipy and nothing of the program.
#
# Model (1 - B)(1 - B^s) x(t) = (1 - 0.5 B)(1 - 0.7 B^s) a(t), s = 12 and 4.
# The canonical component models come from the same construction as
# decomposition_reference.py (least-squares partial fractions on a grid,
# minima by dense grid and refinement, MA factors from the roots).
#
# Estimator weights: xi(B,F) = d ths(B) ths(F) phin(F) / (phis(B) theta(F)) as
# the product of the two power series ths/phis and ths phin/theta (6000 terms).
#
# Finite sample: the series is extended by exact forecasts and backcasts (the
# Gaussian conditional expectation of the differenced MA(s+1) given the
# observed differences), 3000 each side, and the two-sided filter
# nu = N(B,F) / (theta(B) theta(F)) (N the filter numerator of the component,
# nu by FFT on 2^16 points, +-2500 lags) is applied to it.
#
# Run: /usr/bin/python3 tests/data/nerfa/extraction_reference.py
# It prints the weights and the estimates, and writes them with the inputs to
# extraction_monthly.txt and extraction_quarterly.txt, one record per array:
# x with 40 exact forecasts, y the reversed series with 40 backcasts, o the
# forecasts 1..59, the model and component polynomials, the filter
# numerators, the weights at lags -24..24, the model psi weights 0..24, the
# periods t and the trend-cycle and seasonal estimates there.
import os
import numpy as np
from scipy.optimize import minimize_scalar

np.set_printoptions(precision=10, linewidth=150)
HERE = os.path.dirname(os.path.abspath(__file__))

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
    back = d * series(ths, phis, n)                      # d ths(B) / phis(B)
    fwd = series(np.convolve(ths, phin), theta, n)        # ths(F) phin(F) / theta(F)
    out = []
    for j in lags:   # coefficient of B^j in back(B) fwd(F): sum_k back_(j+k) fwd_k
        k0 = max(0, -j)
        k = np.arange(k0, n - max(j, 0))
        out.append(np.dot(back[j + k], fwd[k]))
    return np.array(out)

def laurent(c):      # symmetric cosine series -> h_j (lag 0, then halved lags)
    return np.r_[c[0], c[1:] / 2]

def filter_numerators(m, theta):
    # trend: vart |tht|^2 |phis|^2; seasonal: vars |ths|^2 |phit|^2 (cosine series)
    def prod(a, b):
        la = np.r_[a[:0:-1] / 2, a[0], a[1:] / 2]
        lb = np.r_[b[:0:-1] / 2, b[0], b[1:] / 2]
        l = np.convolve(la, lb)
        return l[len(l) // 2:]                       # h_j
    ht = prod(m['vart'] * cos_series(m['tht']), cos_series(m['phis']))
    hs = prod(m['vars'] * cos_series(m['ths']), cos_series(m['phit']))
    return ht, hs

def nu_weights(h, theta, lags=2500, npts=2 ** 16):
    w = 2 * np.pi * np.arange(npts) / npts
    num = h[0] + 2 * sum(h[j] * np.cos(j * w) for j in range(1, len(h)))
    den = np.abs(np.polyval(theta[::-1], np.exp(-1j * w))) ** 2
    c = np.real(np.fft.ifft(num / den))
    return np.r_[c[npts - lags:], c[:lags + 1]]       # lags -L..L

def exact_forecasts(x, s, theta, nf):
    """E[x(n+k) | x(1..n)] for the model (1-B)(1-B^s) x = theta(B) a."""
    n = len(x)
    w = np.array([x[t] - x[t - 1] - x[t - s] + x[t - s - 1] for t in range(s + 1, n)])
    q = len(theta) - 1
    g = np.array([np.dot(theta[:len(theta) - k], theta[k:]) for k in range(q + 1)])
    acv = lambda k: g[abs(k)] if abs(k) <= q else 0.0
    nw = len(w)
    S = np.array([[acv(i - j) for j in range(nw)] for i in range(nw)])
    coef = np.linalg.solve(S, w)
    wf = np.array([sum(acv(nw + h - j) * coef[j] for j in range(nw)) for h in range(q)])
    xe = list(x)
    for h in range(nf):
        wt = wf[h] if h < q else 0.0
        t = n + h
        xe.append(wt + xe[t - 1] + xe[t - s] - xe[t - s - 1])
    return np.array(xe[n:])

def estimates(x, s, theta, h, ts, nf=3000):
    fc = exact_forecasts(x, s, theta, nf)
    bc = exact_forecasts(x[::-1], s, theta, nf)           # the differenced process is time-reversible
    ext = np.r_[bc[::-1], x, fc]                           # ext[nf + t - 1] = x_t
    nu = nu_weights(h, theta)
    L = (len(nu) - 1) // 2
    out = []
    for t in ts:
        c = nf + t - 1
        out.append(np.dot(nu, ext[c - L:c + L + 1][::-1]))  # sum_k nu_k x_(t-k)
    return np.array(out), fc, bc

def write_fixture(name, items):
    # One record per array: its name, then its values.
    with open(os.path.join(HERE, name), 'w') as f:
        for key, v in items:
            f.write(key + ''.join(' %.17g' % e for e in np.atleast_1d(v)) + '\n')

for s, n, make, ts, label in [
        (12, 60, lambda t: 5 + 0.01 * t + 0.1 * np.sin(np.pi * t / 6) + 0.05 * np.cos(2.1 * t), [1, 2, 30, 31, 59, 60, 61, 62],
         'monthly'),
        (4, 40, lambda t: 3 + 0.02 * t + 0.2 * np.cos(np.pi * t / 2) + 0.05 * np.sin(1.3 * t), [1, 20, 40, 41], 'quarterly')]:
    theta = np.convolve([1, -0.5], np.r_[1, np.zeros(s - 1), -0.7])
    m = decompose(theta, s)
    phi = np.convolve(m['phit'], m['phis'])
    lags = list(range(-24, 25))
    np.set_printoptions(precision=17)
    print(label, 'THT', repr(m['tht']), 'THS', repr(m['ths']))
    print(label, 'VART', repr(m['vart']), 'VARS', repr(m['vars']), 'VIRR', repr(m['virr']))
    print(label, 'PSIEP', repr(weights(m['vart'], m['tht'], m['phit'], m['phis'], theta, lags)))
    print(label, 'PSIES', repr(weights(m['vars'], m['ths'], m['phis'], m['phit'], theta, lags)))
    print(label, 'PSIUE', repr(weights(m['virr'], [1.0], [1.0], phi, theta, lags)))
    print(label, 'MODEL PSI', repr(series(theta, phi, 25)))
    x = np.array([make(t) for t in range(1, n + 1)])
    ht, hs = filter_numerators(m, theta)
    print(label, 'HT', repr(ht), 'HS', repr(hs))
    np.set_printoptions(precision=10)
    et, fc, bc = estimates(x, s, theta, ht, ts)
    es, _, _ = estimates(x, s, theta, hs, ts)
    print(label, 'forecasts', repr(fc[:3]), 'backcasts', repr(bc[:3]))
    print(label, 'trend', repr(et))
    print(label, 'seasonal', repr(es))
    write_fixture('extraction_%s.txt' % label, [
        ('x', np.r_[x, fc[:40]]), ('y', np.r_[x[::-1], bc[:40]]), ('o', fc[:59]),
        ('theta', theta), ('phi', phi), ('tht', m['tht']), ('ths', m['ths']), ('vart', m['vart']),
        ('vars', m['vars']), ('virr', m['virr']), ('ht', ht), ('hs', hs),
        ('psiep', weights(m['vart'], m['tht'], m['phit'], m['phis'], theta, lags)),
        ('psies', weights(m['vars'], m['ths'], m['phis'], m['phit'], theta, lags)),
        ('psiue', weights(m['virr'], [1.0], [1.0], phi, theta, lags)),
        ('psi', series(theta, phi, 25)), ('t', ts), ('trend', et), ('seasonal', es)])
