# Reference numbers of the NERFA error-analysis tests, computed with numpy
# from the definitions and nothing of the program. Run with /usr/bin/python3;
# it writes errors_reference.txt next to itself: lines "KEY v1 v2 ..." at
# full precision.
#
# 1. Synthetic cases: seeded random estimator weights with a short future
#    part, small final-error models, and every quantity of the error analysis
#    transcribed formula by formula (revision and total errors, revision decay,
#    seasonal one-year-ahead revision, the standard errors of the periods
#    around the end of the series, growth measures).
# 2. The airline model (1 - B)(1 - B^12) x = (1 - 0.4 B)(1 - 0.6 B^12) a with
#    its canonical components (the models of analysis_airline.txt): the WK
#    filters nu_X = V_X |theta_X phi_rest|^2 / |theta|^2 and the final-error
#    spectra by inverse FFT on 65536 frequencies, the weights of the
#    innovations by the convolution xi(l) = sum_{m >= -l} nu(m) psi(l + m)
#    with the model's psi-weights, truncated where nu has died out.
import os

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = []
N = 550
CAP = 1200


def put(key, values):
    OUT.append(key + ' ' + ' '.join(repr(float(v)) for v in np.atleast_1d(values)))


def r(x):
    return np.sqrt(x) if x >= 0 else 0.0


class W:
    """An estimator's weights by innovation lag: psi(j) weight of a(t-j)."""

    def __init__(self, arr, n):
        self.a = np.asarray(arr, float)  # element k (1-based) at a[k-1]
        self.n = n

    def el(self, k):
        return self.a[k - 1]

    def psi(self, j):
        return self.el(self.n + 1 + j)


def error_analysis(key, mq, n, w, F, ws, psix, sigma, H, lam, nannua):
    """w: dict T, A, P of W; F: dict of final-error arrays (13); ws: seasonal W."""
    L = min(mq, 12)
    R, G = {}, {}
    for c in 'TAP':
        fut = np.array([w[c].el(j) for j in range(1, n + 1)])
        rc = np.zeros(13)
        for k in range(L + 1):
            rc[k] = fut[k:] @ fut[:n - k]
        if rc[0] > 1e-13:
            rc[1:L + 1] /= rc[0]
        f = F[c]
        g = np.zeros(13)
        g[0] = rc[0] + f[0]
        for k in range(1, L + 1):
            g[k] = rc[0] * rc[k] + f[k] * f[0]
        if g[0] > 1e-13:
            g[1:L + 1] /= g[0]
        R[c], G[c] = rc, g
        put(key + '_R' + c, rc[:L + 1])
        put(key + '_G' + c, g[:L + 1])
    # Revision variance after p further years: the future weights that remain.
    for c in 'TAP':
        V = [sum(w[c].el(j) ** 2 for j in range(1, n - p * mq + 1)) for p in range(6)]
        put(key + '_V' + c, V)
        pr = [V[0] if V[0] <= 1e-13 else (1 - r(V[y] / V[0])) * 100 for y in range(1, 6)]
        put(key + '_PR' + c, pr)
    U = np.zeros(L + 1)
    U[0] = sum(ws.el(j) ** 2 for j in range(1, n + 1))
    for k in range(1, L + 1):
        U[k] = U[k - 1] + ws.psi(k - 1) ** 2
    put(key + '_U', U)
    M = U[:L].mean()
    put(key + '_D', [(1 - np.sqrt(U[0] / M)) * 100 if M > 0 else 0.0])
    # Standard errors of periods -H .. H: revision = future weights after NZ.
    for c, f0 in (('T', F['T'][0]), ('A', F['A'][0]), ('S', F['A'][0]), ('P', F['P'][0])):
        ww = w[c] if c != 'S' else ws
        Q = np.array([sum(ww.el(j) ** 2 for j in range(1, n + i + 1)) for i in range(-H, H + 1)])
        put(key + '_SE' + c, [r(f0 + q) * sigma for q in Q])
        put(key + '_REV' + c, np.sqrt(Q) * sigma)
    put(key + '_SX', [sigma * np.sqrt(1 + sum(psix.psi(i) ** 2 for i in range(1, h))) for h in range(1, H + 1)])
    put(key + '_FS', [np.sqrt(F['A'][0]) * sigma])
    # Growth measures.
    scale = 100.0 * mq if nannua != 0 else 100.0
    NP = min(mq if mq >= 6 else 2 * mq, 12)
    for c in 'TA':
        p, f, g, rc = w[c].psi, F[c], G[c], R[c]
        K1 = scale * sigma
        e1 = [r(2 * g[0] * (1 - g[1]) - p(-1) ** 2) * K1]
        for m in range(1, NP + 1):
            e1.append(r(e1[-1] ** 2 - K1 ** 2 * (p(-m - 1) - p(-m)) ** 2))
        put(key + '_E1' + c, e1)
        put(key + '_E1F' + c, [r(2 * f[0] * (1 - f[1])) * K1])
        if mq >= 6:
            K3 = scale / 3 * sigma if nannua != 0 else 100 * sigma
            V = {m: sum(p(-j) ** 2 for j in range(m + 1, n + 1)) for m in range(0, NP + 3)}
            V[-1] = rc[0] + p(0) ** 2
            D3 = 2 * f[0] * (1 - f[3])
            C = rc[0] * rc[3] + p(0) * p(-3)
            e3 = [r(D3 + V[-1] + V[2] - 2 * C) * K3]
            for m in range(1, NP + 1):
                C -= p(1 - m) * p(-2 - m)
                e3.append(r(D3 + V[m - 1] + V[m + 2] - 2 * C) * K3)
            put(key + '_E3' + c, e3)
            put(key + '_E3F' + c, [r(D3) * K3])
        if mq in (4, 12):
            ea = [r(sigma ** 2 * (2 * g[0] * (1 - g[m]) - sum(p(-j) ** 2 for j in range(1, m + 1)))) * 100 * mq / m
                  for m in range(1, mq + 1)]
            ef = [r(sigma ** 2 * 2 * f[0] * (1 - f[m])) * 100 * mq / m for m in range(1, mq + 1)]
            put(key + '_EA' + c, ea)
            put(key + '_EF' + c, ef)
        if 2 <= mq <= 12:
            hb = mq - (mq // 2 + 1)
            DF = 2 * f[0] * (1 - f[mq])
            DR = 2 * rc[0] * (1 - rc[mq])
            P = sum(p(i) ** 2 for i in range(0, mq // 2 + 1))
            Qs = sum(p(i) ** 2 for i in range(-hb, 0))
            X = sum(p(i) * p(i - mq) for i in range(0, mq // 2 + 1))
            put(key + '_ET' + c, [r((DF + DR + P - Qs - 2 * X) * sigma ** 2) * 100])
            put(key + '_ETF' + c, [r(DF * sigma ** 2) * 100])
    if 2 <= mq <= 12:
        Sx = 1 + sum(psix.psi(i) ** 2 for i in range(1, mq // 2 + 1))
        put(key + '_EX', [r(Sx * sigma ** 2) * 100])


# ---------------------------------------------------------------- 1. synthetic
rng = np.random.default_rng(33)


def synthetic_weights(n, decay):
    a = np.zeros(CAP)
    j = np.arange(1, CAP + 1)
    a[:] = rng.normal(size=CAP) * decay ** np.abs(j - (n + 1))
    a[n + 1 + 60:] = 0.0
    return a


def final_model():
    f = np.zeros(13)
    f[0] = rng.uniform(0.05, 0.3)
    f[1:] = rng.uniform(-0.6, 0.8, size=12)
    return f


SYN_N = 40
cases = [  # key, MQ, H, sigma, LAM, NANNUA
    ('M12', 12, 8, 0.7, 0, 0),
    ('Q4', 4, 5, 1.3, 1, 1),
    ('M6', 6, 0, 1.0, 0, 2),
]
for key, mq, H, sigma, lam, nannua in cases:
    arrays = {c: synthetic_weights(SYN_N, 0.8) for c in 'TAPSX'}
    arrays['X'][SYN_N] = 1.0
    arrays['X'][:SYN_N] = 0.0
    F = {c: final_model() for c in 'TAP'}
    for c in 'TAPSX':
        put(key + '_IN_W' + c, arrays[c][:SYN_N + 1 + 70])
    for c in 'TAP':
        put(key + '_IN_F' + c, F[c])
    w = {c: W(arrays[c], SYN_N) for c in 'TAP'}
    error_analysis(key, mq, SYN_N, w, F, W(arrays['S'], SYN_N), W(arrays['X'], SYN_N), sigma, H, lam, nannua)

# No revision at all: every future weight 0.
arrays = {c: synthetic_weights(SYN_N, 0.8) for c in 'TAPSX'}
for c in 'TAPS':
    arrays[c][:SYN_N] = 0.0
F = {c: final_model() for c in 'TAP'}
for c in 'TAPSX':
    put('Z12_IN_W' + c, arrays[c][:SYN_N + 1 + 70])
for c in 'TAP':
    put('Z12_IN_F' + c, F[c])
error_analysis('Z12', 12, SYN_N, {c: W(arrays[c], SYN_N) for c in 'TAP'}, F, W(arrays['S'], SYN_N),
               W(arrays['X'], SYN_N), 1.0, 3, 0, 0)

# ---------------------------------------------------------------- 2. airline
models = {}
with open(os.path.join(HERE, 'analysis_airline.txt')) as f:
    for line in f:
        if line.startswith(('THT ', 'VART ', 'THS ', 'VARS ', 'THSA ', 'VARSA ', 'VARU ')):
            k, *v = line.split()
            models[k] = np.array([float(x) for x in v])
theta = np.convolve([1, -0.4], np.r_[1, np.zeros(11), -0.6])
phit = np.array([1.0, -2.0, 1.0])
phis = np.ones(12)
NFFT = 65536
z = np.exp(1j * 2 * np.pi * np.arange(NFFT) / NFFT)


def sq(p):
    return np.abs(np.polyval(np.asarray(p, float)[::-1], z)) ** 2


def acov(spec):
    return np.real(np.fft.ifft(spec))


vt, vs, vu, va = models['VART'][0], models['VARS'][0], models['VARU'][0], models['VARSA'][0]
th2 = sq(theta)
gT = vt * sq(models['THT'])              # |phi_T|^2 g_T
gS = vs * sq(models['THS'])              # |phi_S|^2 g_S
nu = {'T': acov(gT * sq(phis) / th2), 'S': acov(gS * sq(phit) / th2),
      'A': acov(va * sq(models['THSA']) * sq(phis) / th2)}
# psi-weights of the model: theta / ((1 - B)(1 - B^12)).
M = 4000
psi = np.zeros(M + 2 * CAP)
den = np.convolve([1.0, -1.0], np.r_[1, np.zeros(11), -1])
for k in range(len(psi)):
    s = theta[k] if k < len(theta) else 0.0
    for i in range(1, min(k, len(den) - 1) + 1):
        s -= den[i] * psi[k - i]
    psi[k] = s


def innovation_weights(nuc):
    a = np.zeros(CAP)
    for k in range(1, CAP + 1):
        l = k - (N + 1)
        m = np.arange(max(-l, -M), M + 1)
        a[k - 1] = nuc[np.abs(m)] @ psi[l + m]
    return a


for c in 'TAS':
    put('AIR_IN_W' + c, innovation_weights(nu[c])[:N + 1 + 40])
xw = np.zeros(N + 1 + 40)
xw[N:] = psi[:41]
put('AIR_IN_WX', xw)
errs = {'T': acov(vt * sq(models['THT']) * (gS + vu * sq(phis)) / th2),
        'A': acov(va * sq(models['THSA']) * gS / th2)}
for c in 'TA':
    e = errs[c]
    put('AIR_IN_F' + c, np.r_[e[0], e[1:13] / e[0]])

with open(os.path.join(HERE, 'errors_reference.txt'), 'w') as f:
    f.write('# written by errors_reference.py\n')
    f.write('\n'.join(OUT) + '\n')
