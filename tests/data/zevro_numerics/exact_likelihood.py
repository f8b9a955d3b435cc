# Independent exact Gaussian likelihood of the observed values of a
# regression model with ARIMA noise (numpy, scipy, statsmodels' ARMA
# autocovariances), for the end-to-end test tests/zevro/zevro_numerics_batch_test.cpp.
# Writes the two fixture files of the test beside this script and prints the
# references (output in exact_likelihood.txt):
#   - missing-values-with-mean.SERIE: Nile (1,0,1) with a mean, observations
#     50 and 51 missing; log AirPassengers, airline model with a mean,
#     observations 30, 31 and 77 missing; each once with the missing values
#     as regressors (INTERP 2) and once skipped (INTERP 1, IFILT 3). The
#     reference is the maximum of the exact likelihood of the observed values
#     (Nelder-Mead on the concentrated objective) and its objective;
#   - sqrt-filter-small-ma.SERIE: log AirPassengers under fixed coefficients
#     (INIT 2) with small regular moving averages beside a seasonal one, each
#     under IFILT 1, 2 and 3. The reference is the sum of squares
#     z' V^-1 z of the standardised innovations;
#   - the two USAccDeaths series of trace-and-missing-values.SERIE (24
#     quarterly sums in logs, the second with 8 values missing, one of them
#     among the first d): the objective at the estimates the program lists.
# The model: delta(B) y(t) = w(t), phi(B) Phi(B^s) (w(t) - mu) =
# theta(B) Theta(B^s) a(t), polynomials 1 + c1 B + ... with the coefficients
# as the program lists them, a(t) of variance 1 (the scale is concentrated).
# The later observed values given the first d are y_later = G y_init + C w
# (a missing one among the first d is a parameter, estimated with the mean),
# C the inverse of the unit lower-triangular differencing matrix; their covariance V = C_obs Sigma_w C_obs' is factored
# by Cholesky, mu comes by generalised least squares, and the objective is
# SSQ |V|^(1/n), n the observed values less d. The same value is computed
# the other way (missing values as indicator regressors on the differenced
# series, times |X_m' Sigma^-1 X_m|) as a check of the formula.
# Data: R's datasets Nile, AirPassengers.
# Run with /usr/bin/python3 (Debian's numpy/scipy/statsmodels).
import os
import numpy as np
from statsmodels.tsa.arima_process import arma_acovf
from scipy.optimize import minimize

NILE=[ 1120,1160,963,1210,1160,1160,813,1230,1370,1140,995,935,1110,994,1020,960,1180,799,958,1140,1100,1210,1150,1250,1260,1220,1030,1100,774,840,874,694,940,833,701,916,692,1020,1050,969,831,726,456,824,702,1120,1100,832,764,821,768,845,864,862,698,845,744,796,1040,759,781,865,845,944,984,897,822,1010,771,676,649,846,812,742,801,1040,860,874,848,890,744,749,838,1050,918,986,797,923,975,815,1020,906,901,1170,912,746,919,718,714,740 ]
AIRPASSENGERS=[ 112,118,132,129,121,135,148,148,136,119,104,118,115,126,141,135,125,149,170,170,158,133,114,140,145,150,178,163,172,178,199,199,184,162,146,166,171,180,193,181,183,218,230,242,209,191,172,194,196,196,236,235,229,243,264,272,237,211,180,201,204,188,235,227,234,264,302,293,259,229,203,229,242,233,267,269,270,315,364,347,312,274,237,278,284,277,317,313,318,374,413,405,355,306,271,306,315,301,356,348,355,422,465,467,404,347,305,336,340,318,362,348,363,435,491,505,404,359,310,337,360,342,406,396,420,472,548,559,463,407,362,405,417,391,419,461,472,535,622,606,508,461,390,432 ]
def polymul(a, b):
    return np.convolve(a, b)

def seasonal(c, s, k):
    out = np.zeros(s * k + 1); out[0] = 1.0
    for i, v in enumerate(c):
        out[s * (i + 1)] = v
    return out

def model_polys(par, p, bp, q, bq, s):
    i = 0
    ar = np.r_[1.0, par[i:i + p]]; i += p
    sar = seasonal(par[i:i + bp], s, bp); i += bp
    ma = np.r_[1.0, par[i:i + q]]; i += q
    sma = seasonal(par[i:i + bq], s, bq); i += bq
    return polymul(ar, sar), polymul(ma, sma)

def diff_poly(d, bd, s):
    c = np.array([1.0])
    for _ in range(d): c = polymul(c, [1.0, -1.0])
    for _ in range(bd): c = polymul(c, np.r_[1.0, np.zeros(s - 1), -1.0])
    return c

def objective(y, par, p, bp, q, bq, s, d, bd, mean, details=False):
    y = np.asarray(y, dtype=float)      # NaN marks a missing value
    n = len(y)
    delta = diff_poly(d, bd, s)
    dd = len(delta) - 1
    m = n - dd
    # w = D y, D the m x n differencing matrix; y_t (t > dd) = -sum delta_k y_(t-k) + w_t
    Dm = np.zeros((m, n))
    for i in range(m):
        for k in range(dd + 1):
            Dm[i, i + dd - k] = delta[k]
    Dl = Dm[:, dd:]                     # unit lower triangular
    C = np.linalg.inv(Dl)
    G = -C @ Dm[:, :dd]
    ar, ma = model_polys(par, p, bp, q, bq, s)
    g = arma_acovf(ar, ma, nobs=m)
    Sw = np.array([[g[abs(i - j)] for j in range(m)] for i in range(m)])
    obs = ~np.isnan(y[dd:])
    init_obs = ~np.isnan(y[:dd])
    Co = C[obs]
    z = y[dd:][obs] - G[obs][:, init_obs] @ y[:dd][init_obs]
    V = Co @ Sw @ Co.T
    L = np.linalg.cholesky(V)
    zt = np.linalg.solve(L, z)
    # Regressors: the mean of w, and a missing value among the first d,
    # which enters the later values through G as a parameter.
    X = [Co @ np.ones(m)] if mean else []
    X += [G[obs][:, i] for i in np.where(~init_obs)[0]]
    beta = None
    r = zt
    if X:
        Xt = np.linalg.solve(L, np.array(X).T)
        beta, *_ = np.linalg.lstsq(Xt, zt, rcond=None)
        r = zt - Xt @ beta
        beta = beta[0]
    ssq = r @ r
    nn = int(obs.sum())
    logdet = 2.0 * np.sum(np.log(np.diag(L)))
    F = ssq * np.exp(logdet / nn)
    if details:
        return F, ssq, logdet, nn, beta
    return F

def regressor_objective(y, par, p, bp, q, bq, s, d, bd, mean):
    # The same likelihood the other way: missing values filled with 0, an
    # indicator regressor for each, everything differenced, GLS on w with
    # the determinant correction |X_m' Sigma^-1 X_m| of the indicator columns.
    y = np.asarray(y, dtype=float)
    n = len(y)
    delta = diff_poly(d, bd, s)
    dd = len(delta) - 1
    miss = np.where(np.isnan(y))[0]
    yf = np.where(np.isnan(y), 0.0, y)
    dif = lambda a: np.array([sum(delta[k] * a[t - k] for k in range(dd + 1)) for t in range(dd, n)])
    w = dif(yf); m = len(w)
    Xm = np.array([dif(np.eye(n)[i]) for i in miss]).T.reshape(m, len(miss))
    X = np.column_stack([np.ones(m), Xm]) if mean else Xm
    ar, ma = model_polys(par, p, bp, q, bq, s)
    g = arma_acovf(ar, ma, nobs=m)
    Sw = np.array([[g[abs(i - j)] for j in range(m)] for i in range(m)])
    L = np.linalg.cholesky(Sw)
    wt = np.linalg.solve(L, w); Xt = np.linalg.solve(L, X)
    beta, *_ = np.linalg.lstsq(Xt, wt, rcond=None)
    r = wt - Xt @ beta
    Xmt = np.linalg.solve(L, Xm)
    logdet = 2.0 * np.sum(np.log(np.diag(L))) + np.linalg.slogdet(Xmt.T @ Xmt)[1]
    nn = m - len(miss)
    return (r @ r) * np.exp(logdet / nn)

def estimate(y, start, *model):
    f = lambda x: np.log(objective(y, x, *model))
    res = minimize(f, start, method="Nelder-Mead", options={"xatol": 1e-9, "fatol": 1e-13, "maxiter": 20000})
    return res.x, objective(y, res.x, *model)

def with_missing(x, idx, log=False):
    y = np.log(np.array(x, float)) if log else np.array(x, float)
    for i in idx: y[i - 1] = np.nan
    return y

def block(title, year, vals, missing, keys):
    v = [(-99999.0 if (i + 1) in missing else x) for i, x in enumerate(vals)]
    out = ["%-8s" % title, "%5d%5d%2d" % (len(v), year, 1)]
    for i in range(0, len(v), 10):
        out.append(" ".join("%.6f" % x for x in v[i:i + 10]))
    out.append(" $INPUT " + keys + " $")
    return out

here = os.path.dirname(os.path.abspath(__file__))

# Missing values with a mean: both ways, estimated.
nile = "ITER=3, LAM=1, IMEAN=1, D=0, BD=0, P=1, BP=0, Q=1, BQ=0, MQ=1"
air = "ITER=3, LAM=0, IMEAN=1, D=1, BD=1, P=0, BP=0, Q=1, BQ=1, MQ=12"
lines = []
lines += block("NILEREG", 1871, NILE, {50, 51}, nile)
lines += block("NILESKIP", 1871, NILE, {50, 51}, nile + ", INTERP=1, IFILT=3")
lines += block("AIRREG", 1949, AIRPASSENGERS, {30, 31, 77}, air)
lines += block("AIRSKIP", 1949, AIRPASSENGERS, {30, 31, 77}, air + ", INTERP=1, IFILT=3")
open(os.path.join(here, "missing-values-with-mean.SERIE"), "w").write("\n".join(lines) + "\n")
cases = [
    ("NILE", with_missing(NILE, [50, 51]), (1, 0, 1, 0, 1, 0, 0, True), [-0.85, -0.5]),
    ("AIRPASSENGERS", with_missing(AIRPASSENGERS, [30, 31, 77], True), (0, 0, 1, 1, 12, 1, 1, True), [-0.4, -0.6]),
]
for name, y, model, start in cases:
    a = objective(y, start, *model); b = regressor_objective(y, start, *model)
    assert abs(b - a) < 1e-12 * a
    x, F = estimate(y, start, *model)
    print("%s maximum likelihood estimates %.6f %.6f objective %.10g" % (name, x[0], x[1], F))

# Small moving averages under fixed coefficients: the sum of squares.
base = "ITER=3, LAM=0, IMEAN=0, D=1, BD=1, MQ=12, OUT=0, INIT=2, "
fixed = [("A", "P=0, BP=0, Q=1, BQ=1, TH=-0.02, BTH=-0.3", [-0.02, -0.3], (0, 0, 1, 1)),
         ("B", "P=0, BP=0, Q=1, BQ=1, TH=0.02, BTH=0.3", [0.02, 0.3], (0, 0, 1, 1)),
         ("C", "P=0, BP=0, Q=1, BQ=1, TH=0.01, BTH=-0.6", [0.01, -0.6], (0, 0, 1, 1)),
         ("D", "P=3, BP=1, Q=3, BQ=1, PHI=-0.3, 0.1, 0.05, BPHI=-0.2, TH=0.02, 0.01, 0.005, BTH=-0.4",
          [-0.3, 0.1, 0.05, -0.2, 0.02, 0.01, 0.005, -0.4], (3, 1, 3, 1))]
lines = []
y = np.log(np.array(AIRPASSENGERS, float))
for name, keys, par, (p, bp, q, bq) in fixed:
    for ifilt in (1, 2, 3):
        lines += block("SQ%s%d" % (name, ifilt), 1949, AIRPASSENGERS, set(), base + keys + ", IFILT=%d" % ifilt)
    F, ssq, logdet, n, _ = objective(y, par, p, bp, q, bq, 12, 1, 1, False, details=True)
    print("SQ%s sum of squares %.10g" % (name, ssq))
open(os.path.join(here, "sqrt-filter-small-ma.SERIE"), "w").write("\n".join(lines) + "\n")

# trace-and-missing-values.SERIE: the objective at the listed estimates.
usq = [26041, 29980, 31774, 28026, 22769, 26648, 28686, 26519, 23592, 26813, 27998, 24660,
       22945, 25493, 27294, 25009, 22475, 26295, 28241, 25911, 22519, 26741, 29421, 26943]
y = np.log(np.array(usq, float))
print("USACCQ objective at -1.0654 0.088205 -0.21912: %.10g" % objective(y, [-1.0654, 0.088205, -0.21912], 0, 0, 2, 1, 4, 2, 1, True))
usm = [26301.95, None, 31829.44, 27891.54, 22844.17, 26673.9, None, 26485.18, None, 26764.14, None, 24583.8,
       22903.75, 25464.78, None, None, 22632.12, 26182.57, 28256.53, 25655.25, 22689.23, None, 29486.98, None]
y = np.array([np.nan if a is None else np.log(a) for a in usm])
print("USACCDEA objective at -0.83946 -0.95143: %.10g" % objective(y, [-0.83946, -0.95143], 0, 0, 1, 1, 4, 1, 1, True))
