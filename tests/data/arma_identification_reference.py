# Reference for the identification of the ARMA orders of a series with one
# observation per year (MQ 1, no differencing, no regression; run with
# /usr/bin/python3, output in arma_identification_reference.txt).
#
# Written from the rules, independently of the program: for each grid model
# (P, Q = 0 .. R) the initial estimates by the Hannan-Rissanen regressions
# (long autoregression of order max(trunc((ln n)^2), p, 2q) by Durbin-Levinson
# on the mean squares about zero, first regression, correcting regression on
# the filtered lags; for a mixed model the MA part again on the series
# filtered by the AR estimates); a model with a root of either polynomial on
# or inside the unit circle is dropped; the first g = max(P, Q) residuals are
# the exact standardised innovations (Cholesky factor of the covariance of g
# consecutive values, autocovariances from 20000 psi-weights), the rest follow
# from the conditional recursion; SS is the sum of squares of all N residuals
#     BIC = ln(SS/N) + NPAR ln(N) / N,    AIC = ln(SS/N) + 2 NPAR / N
# from the same SS and N. The five-best list takes a model at the first place
# whose criterion is strictly larger; the choice is entry 1 unless that is
# white noise, then entry 2.
import numpy as np, math

def autocov(a, nlag, n):
    # mean square about zero and lagged products over n
    c0 = (a[:n] @ a[:n]) / n
    c = np.array([a[k:n] @ a[:n - k] / n for k in range(1, nlag + 1)])
    return c0, c

def durbin_levinson(c0, c, L):
    phi = np.zeros(L + 1)
    phi[1] = c[0] / c0
    v = c0 * (1 - phi[1] ** 2)
    for k in range(2, L + 1):
        s = sum(phi[j] * c[k - j - 1] for j in range(1, k))
        pkk = (c[k - 1] - s) / v
        v *= 1 - pkk ** 2
        new = phi.copy()
        for j in range(1, k):
            new[j] = phi[j] - pkk * phi[k - j]
        new[k] = pkk
        phi = new
    return phi[1:]

def lagcount(n, lo):
    L = max(int(math.log(n) ** 2), lo)
    if L >= n:
        L = n - n // 4
    return min(L, 150)

def hanris(L, c0, c, y, P, Q, qfull):
    N = len(y)
    lags = list(range(1, P + 1)) + list(range(1, Q + 1))
    KA, K = P, P + Q
    d0 = max(P, Q)
    e = np.zeros(N)
    if qfull > 0:
        phiL = durbin_levinson(c0, c, L)
        for t in range(N):
            e[t] = y[t] - sum(phiL[j - 1] * y[t - j] for j in range(1, min(L, t) + 1))
    rows = []
    rhs = []
    for t in range(d0, N):
        rows.append([-y[t - l] for l in lags[:KA]] + [e[t - l] for l in lags[KA:]])
        rhs.append(y[t])
    beta = np.linalg.lstsq(np.array(rows), np.array(rhs), rcond=None)[0]
    if qfull == 0:
        return beta
    eps = np.zeros(N); zeta = np.zeros(N); eta = np.zeros(N)
    W = np.zeros((N, K))
    for t in range(N):
        ep = y[t]; ze = 0.0; et = 0.0
        for k in range(K):
            s = t - lags[k]
            if s < 0:
                continue
            if k < KA:
                ep += beta[k] * y[s]; ze -= beta[k] * zeta[s]; W[t, k] = -zeta[s]
            else:
                ep -= beta[k] * eps[s]; et -= beta[k] * eta[s]; W[t, k] = eta[s]
        eps[t] = ep; zeta[t] = ep + ze; eta[t] = ep + et
    delta = np.linalg.lstsq(W, eps, rcond=None)[0]
    return beta + delta

def estin(w, P, Q):
    # MQ 1, no regression: initial estimates (phi_1..P, theta_1..Q)
    n = len(w)
    p, q = P, Q
    L = lagcount(n, max(p, 2 * q))
    # AUTCOR differenced-series mode: L changes only when L >= n
    if L >= n:
        L = min(max(p + q + 1, L), n - n // 4)
    c0, c = autocov(w, L, n)
    b = hanris(L, c0, c, w, P, Q, q)
    x = np.zeros(P + Q)
    x[:P] = b[:P]; x[P:] = b[P:P + Q]
    if p == 0 or q == 0:
        return x
    u = np.array([w[t + p] + sum(x[i - 1] * w[t + p - i] for i in range(1, P + 1)) for t in range(n - p)])
    m = n - p
    Lm = lagcount(m, 2 * q)
    # residual mode: NLAG = max(MX, trunc((ln m)^2)), MX = max(p+q+1, NLAG)
    Lm = max(p + q + 1, Lm, int(math.log(m) ** 2))
    if Lm >= m:
        Lm = min(max(p + q + 1, Lm), m - m // 4)
    if Lm >= m:
        Lm = m - 2
    c0, c = autocov(u, Lm, m)
    bm = hanris(Lm, c0, c, u, 0, Q, q)
    x[P:] = bm[:Q]
    return x

def admissible(coef):
    if len(coef) == 0:
        return True
    r = np.roots(np.concatenate([coef[::-1], [1.0]]))
    return np.min(np.abs(r)) > 1.0

def exact_start(w, phi, theta, g):
    # standardised innovations of w[:g] under the ARMA model (unit variance)
    terms = 20000
    ph = np.concatenate([[1.0], phi]); th = np.concatenate([[1.0], theta])
    psi = np.zeros(terms + g + 1)
    for k in range(len(psi)):
        s = th[k] if k < len(th) else 0.0
        for j in range(1, min(k, len(ph) - 1) + 1):
            s -= ph[j] * psi[k - j]
        psi[k] = s
    gam = np.array([psi[:terms] @ psi[h:terms + h] for h in range(g)])
    C = np.array([[gam[abs(i - j)] for j in range(g)] for i in range(g)])
    return np.linalg.solve(np.linalg.cholesky(C), w[:g])

def score(w, P, Q, crit):
    N = len(w)
    npar = P + Q
    g = 0
    A = np.zeros(N)
    phi = theta = np.zeros(0)
    if npar >= 1:
        x = estin(w, P, Q)
        phi, theta = x[:P], x[P:]
        if not (admissible(phi) and admissible(theta)):
            return None
        g = max(P, Q)
        A[:g] = exact_start(w, phi, theta, g)
    for t in range(g, N):
        a = w[t] + sum(phi[i - 1] * w[t - i] for i in range(1, P + 1))
        a -= sum(theta[j - 1] * A[t - j] for j in range(1, Q + 1))
        A[t] = a
    ss = A[g:] @ A[g:] + A[:g] @ A[:g]
    pen = math.log(N) if crit == 'BIC' else 2.0
    return math.log(ss / N) + npar * pen / N, ss

def identify(w, R, crit):
    scores = {}
    best = [(9999999.0, 0, 0)] * 5
    for P in range(R + 1):
        for Q in range(R + 1):
            s = score(w, P, Q, crit)
            scores[(P, Q)] = s
            if s is None:
                continue
            k = next((i for i in range(5) if s[0] < best[i][0]), None)
            if k is None:
                continue
            best = best[:k] + [(s[0], P, Q)] + best[k:4]
            for i in range(4):
                if best[i][0] == best[i + 1][0]:
                    best = best[:i] + best[i + 1:] + [best[4]]
    sel = best[1] if best[0][1] == 0 and best[0][2] == 0 else best[0]
    return scores, best, sel


def lcg_noise():
    s, y = 12345, []
    for _ in range(100):
        s = (1103515245 * s + 12345) % 2147483648
        y.append(s / 2147483648.0 - 0.5)
    return np.array(y)


# ARMA(2,1) y_t = 0.6 y_(t-1) - 0.25 y_(t-2) + e_t + 0.3 e_(t-1), numpy
# default_rng(21) normal innovations, 50 values of burn-in, rounded to 2 decimals.
ARMA = [
    -0.25, 1.11, 2.55, 0.47, 0.45, -1.22, -2.09, -1.35, -0.23, -0.81, -1.47, -0.82, -0.79, -1.12, -0.00, 1.41,
    1.07, 0.29, -0.11, -0.60, -0.98, -1.63, -0.40, 0.28, 0.10, 0.15, 0.66, 1.94, 1.15, -0.28, -0.37, -0.94,
    0.55, 1.87, 1.96, 0.80, 0.69, 1.49, 1.53, 0.42, -1.90, -0.80, -0.08, -0.79, 0.18, 0.91, -0.82, -1.24,
    -0.84, 0.72, -0.96, -1.71, -1.04, 1.18, 0.31, -3.37, -4.37, -1.93, 0.82, 2.95, 2.49, 0.07, 0.07, 0.28,
    -0.06, -0.14, 1.21, 0.24, -1.45, -1.30, -0.51, -0.81, -1.48, -0.57, 1.48, 2.14, 1.82, 2.00, -0.87, -3.13]

for name, w in [("uniform noise (LCG), N 100, R 2", lcg_noise()), ("ARMA(2,1), N 80, R 2", np.array(ARMA))]:
    print(name)
    for crit in ("BIC", "AIC"):
        scores, best, sel = identify(w, 2, crit)
        print(f"  {crit} of each model (P, Q): criterion, SS")
        for k, v in scores.items():
            print(f"    {k}: {'dropped (not admissible)' if v is None else f'{v[0]!r} {v[1]!r}'}")
        print(f"  {crit} five best: " + "; ".join(f"({b[1]},{b[2]}) {b[0]!r}" for b in best))
        print(f"  {crit} choice: ({sel[1]},{sel[2]})")
