# Reference values of GOLVA's band-pass filter (FILTER 3) on the log of R's
# AirPassengers, computed independently of the program from the
# definitions:
#
# - the filter: its squared gain is
#       sin(w)^(2N) / (sin(w)^(2N) + lambda (cos(w) - alpha)^(2N)),
#   alpha = cos((w1 + w2)/2) / cos((w2 - w1)/2) for the band [w1, w2] in
#   radians, lambda = 1 / tan(wc/2)^(2N); the order N and the prototype
#   cut-off wc come from the tolerances (log-odds S of the two tolerances,
#   tp = tan of half the band width, ts = tan of half the distance from the
#   lower band edge to the stop-band edge: N = round(S / (2 ln(tp/ts))),
#   wc = 2 atan(tp / exp(logodds(d1) / 2N))). H(B) = K (1-B^2)^N / THETA(B),
#   THETA the minimum-phase factor of 4^N (sin^2N + lambda (cos - alpha)^2N)
#   found from the roots of that Laurent polynomial (numpy.roots), K such
#   that the gain is 1 at cos(w) = alpha;
# - with the series model (METHOD 2): the series extended by L forecasts
#   and backcasts of the model (best linear predictors given the series,
#   its first d values fixed; the differenced series' dense Toeplitz
#   covariance), then K THE/THETA applied forward and backward
#   (scipy.signal.lfilter); L = 1500 and 3000 agree to 1e-12;
# - without a model (METHODS 3 and 4): the minimiser of
#       |y - s|^2 + lambda (D s)' Sigma^-1 (D s),
#   D the differences by (1 - 2 alpha B + B^2)^N, Sigma the covariance of
#   the moving average (1 - B^2)^N with unit variance, as
#   y - D' (Sigma/lambda + D D')^-1 D y in 40-digit arithmetic (mpmath).
#
# Output: band_pass_reference.txt, one record per case: its name and the
# 144 filtered values in logs.
#   /usr/bin/python3 band_pass_reference.py
import numpy as np, scipy.signal as ss, mpmath as mp, os

air = [112,118,132,129,121,135,148,148,136,119,104,118,115,126,141,135,125,149,170,170,158,133,114,140,
       145,150,178,163,172,178,199,199,184,162,146,166,171,180,193,181,183,218,230,242,209,191,172,194,
       196,196,236,235,229,243,264,272,237,211,180,201,204,188,235,227,234,264,302,293,259,229,203,229,
       242,233,267,269,270,315,364,347,312,274,237,278,284,277,317,313,318,374,413,405,355,306,271,306,
       315,301,356,348,355,422,465,467,404,347,305,336,340,318,362,348,363,435,491,505,404,359,310,337,
       360,342,406,396,420,472,548,559,463,407,362,405,417,391,419,461,472,535,622,606,508,461,390,432]
y = np.log(np.array(air, float))
n = len(y)
pi = np.pi


def logodds(d):
    return np.log(d) - np.log(1 - d)


def tolerance_design(d1, d2, xp, xp2, xs):
    """Order N, cut-off wc (radians) and band edges (radians) of the tolerances (edges as fractions of pi)."""
    tp, ts = np.tan((xp2 - xp) * pi / 2), np.tan((xs - xp) * pi / 2)
    r = (logodds(d1) + logodds(d2)) / (2 * (np.log(tp) - np.log(ts)))
    N = int(np.floor(abs(r) + 0.5) * np.sign(r))
    wc = 2 * np.arctan(tp / np.exp(logodds(d1) / (2 * N)))
    return N, wc, xp * pi, xp2 * pi


def band_pass(N, lam, w1, w2):
    """(b, a, alpha): H(B) = b(B)/a(B) in ascending powers of B."""
    alpha = np.cos((w1 + w2) / 2) / np.cos((w2 - w1) / 2)
    # Zeros of the spectrum: sin(w) = rho (cos(w) - alpha) with rho^2N = -lambda,
    # that is, in z = e^{iw}, (1 - i rho) z^2 + 2 i rho alpha z - (1 + i rho) = 0
    # for each of the 2N values of rho; the 2N zeros outside the unit circle
    # are those of THETA(B) = prod (1 - B/r).
    roots = []
    for k in range(2 * N):
        rho = lam ** (1 / (2 * N)) * np.exp(1j * pi * (2 * k + 1) / (2 * N))
        roots += list(np.roots([1 - 1j * rho, 2j * rho * alpha, -(1 + 1j * rho)]))
    roots = np.array(roots)
    outside = roots[np.abs(roots) > 1]
    assert len(outside) == 2 * N
    # the coefficients of prod (x - 1/r) in descending powers are those of
    # prod (1 - B/r) in ascending powers of B
    a = np.real(np.poly(1 / outside))
    num = np.array([1.0])
    for _ in range(N):
        num = np.convolve(num, [1, 0, -1])
    w0 = np.arccos(alpha)
    zc = np.exp(-1j * w0 * np.arange(2 * N + 1))
    K = abs(np.dot(a, zc)) / abs(np.dot(num, zc))
    # the gain formula holds at a few frequencies (to rounding)
    for w in (0.3, 0.7, 1.9):
        z = np.exp(-1j * w * np.arange(2 * N + 1))
        g = abs(K * np.dot(num, z) / np.dot(a, z)) ** 2
        f = np.sin(w) ** (2 * N) / (np.sin(w) ** (2 * N) + lam * (np.cos(w) - alpha) ** (2 * N))
        assert abs(g - f) < 1e-9 * max(f, 1e-3), (g, f)
    return K * num, a, alpha


def forecasts(y, delta, theta, H):
    m0, d, q = len(y), len(delta) - 1, len(theta) - 1
    w = np.array([np.dot(delta, y[t - np.arange(d + 1)]) for t in range(d, m0)])
    g = [sum(theta[i] * theta[i + k] for i in range(q + 1 - k)) for k in range(q + 1)]
    m = len(w)
    cov = lambda a, b: g[abs(a - b)] if abs(a - b) <= q else 0.0
    alpha = np.linalg.solve(np.array([[cov(i, j) for j in range(m)] for i in range(m)]), w)
    out = list(y)
    for h in range(1, H + 1):
        wf = np.array([cov(m - 1 + h, j) for j in range(m)]) @ alpha
        out.append(wf - sum(delta[k] * out[m0 + h - 1 - k] for k in range(1, d + 1)))
    return np.array(out[m0:])


def with_model(b, a, delta, theta, L):
    x = np.r_[forecasts(y[::-1], delta, theta, L)[::-1], y, forecasts(y, delta, theta, L)]
    f = ss.lfilter(b, a, x)
    f = ss.lfilter(b, a, f[::-1])[::-1]
    return f[L:L + n]


def penalised(N, lam, alpha):
    """The minimiser in 40-digit arithmetic (mpmath): DD' is close to singular
    for a narrow band, and double precision loses about 1e-6."""
    mp.mp.dps = 40
    def conv(a, b):
        r = [mp.mpf(0)] * (len(a) + len(b) - 1)
        for i, u in enumerate(a):
            for j, v in enumerate(b):
                r[i + j] += u * v
        return r
    al, L = mp.mpf(alpha), mp.mpf(lam)
    aux, the = [mp.mpf(1)], [mp.mpf(1)]
    for _ in range(N):
        aux = conv(aux, [1, -2 * al, 1])
        the = conv(the, [1, 0, -1])
    d = 2 * N
    D = mp.zeros(n - d, n)
    for r in range(n - d):
        for k in range(d + 1):
            D[r, r + k] = aux[d - k]
    g = [sum(the[i] * the[i + k] for i in range(len(the) - k)) for k in range(len(the))]
    A = D * D.T
    for i in range(n - d):
        for j in range(n - d):
            if abs(i - j) < len(g):
                A[i, j] += g[abs(i - j)] / L
    yv = mp.matrix([mp.mpf(v) for v in y])
    # (I + lambda D' Sigma^-1 D)^-1 y = y - D' (Sigma/lambda + D D')^-1 D y:
    # Sigma itself is close to singular ((1 - B^2)^N has its zeros on the
    # unit circle) and is not inverted.
    s = yv - D.T * mp.lu_solve(A, D * yv)
    return np.array([float(v) for v in s])


def seasonal(c, s):
    p = np.zeros(s + 1)
    p[0] = 1
    p[s] = c
    return p


models = {
    # R's arima estimates of the airline model of log AirPassengers
    'airline': (np.convolve([1, -1], seasonal(-1, 12)), np.convolve([1, -0.4018268], seasonal(-0.5569466, 12))),
    # (0,1,1)(0,0,1)12: no seasonal differences
    'regular': (np.array([1.0, -1]), np.convolve([1, -0.4], seasonal(-0.5, 12))),
    # (0,0,1)(0,1,1)12 and (0,2,1)(0,1,1)12: seasonal differences without or with two regular ones
    'seasonal': (seasonal(-1, 12), np.convolve([1, -0.4], seasonal(-0.6, 12))),
    'double': (np.convolve([1, -2, 1], seasonal(-1, 12)), np.convolve([1, -0.4], seasonal(-0.6, 12))),
}
bands = {
    'edge': (0.1, 0.1, 0.1, 0.3, 0.45),      # N = 3
    'business': (0.1, 0.1, 0.02, 0.1, 0.3),  # N = 2
}

out = []
for bname, tol in bands.items():
    N, wc, w1, w2 = tolerance_design(*tol)
    lam = 1 / np.tan(wc / 2) ** (2 * N)
    b, a, alpha = band_pass(N, lam, w1, w2)
    for mname, (delta, theta) in models.items():
        s = with_model(b, a, delta, theta, 1500)
        s2 = with_model(b, a, delta, theta, 3000)
        assert np.max(np.abs(s - s2)) < 1e-12, np.max(np.abs(s - s2))
        out.append(('method2-%s-%s' % (mname, bname), s))
    out.append(('penalised-%s' % bname, penalised(N, lam, alpha)))

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, 'band_pass_reference.txt'), 'w') as f:
    for name, s in out:
        f.write(name + ' ' + ' '.join('%.17g' % v for v in s) + '\n')
for name, s in out:
    print(name, ' '.join('%.6f' % v for v in s[[0, 1, 71, 141, 142, 143]]))
