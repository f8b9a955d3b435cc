# Reference values of GOLVA's finite Wiener-Kolmogorov filters (methods 1
# and 2), computed independently of the program: the series is extended by
# L = 300 forecasts and backcasts of an ARIMA model, then H(B)H(F) is
# applied to the extended series (scipy.signal.lfilter forward with
# K*THE/THETA, then backward again).
#
# The forecasts are the best linear predictors given the series with its
# first d values as fixed starting values: the differenced series
# w = delta(B) y is a stationary moving average, its forecasts come from the
# dense Toeplitz covariance (numpy), and y follows by integration; backcasts
# are forecasts of the reversed series. (statsmodels' SARIMAX with diffuse
# initialisation gives the same forecasts for regular models but differs by
# about 1e-6 with a seasonal moving average; the dense predictor is the
# plain definition, so it is the reference.)
#   python3 wiener_kolmogorov_reference.py
import numpy as np, scipy.signal as ss

air = [112,118,132,129,121,135,148,148,136,119,104,118,115,126,141,135,125,149,170,170,158,133,114,140,
       145,150,178,163,172,178,199,199,184,162,146,166,171,180,193,181,183,218,230,242,209,191,172,194,
       196,196,236,235,229,243,264,272,237,211,180,201,204,188,235,227,234,264,302,293,259,229,203,229,
       242,233,267,269,270,315,364,347,312,274,237,278,284,277,317,313,318,374,413,405,355,306,271,306,
       315,301,356,348,355,422,465,467,404,347,305,336,340,318,362,348,363,435,491,505,404,359,310,337,
       360,342,406,396,420,472,548,559,463,407,362,405,417,391,419,461,472,535,622,606,508,461,390,432]
y = np.log(np.array(air, float))
L = 300

def forecasts(y, delta, theta, H):
    n, d, q = len(y), len(delta) - 1, len(theta) - 1
    w = np.array([sum(delta[k] * y[t - k] for k in range(d + 1)) for t in range(d, n)])
    g = [sum(theta[i] * theta[i + k] for i in range(q + 1 - k)) for k in range(q + 1)]
    cov = lambda a, b: g[abs(a - b)] if abs(a - b) <= q else 0.0
    m = len(w)
    alpha = np.linalg.solve(np.array([[cov(i, j) for j in range(m)] for i in range(m)]), w)
    out = list(y)
    for h in range(1, H + 1):
        wf = np.array([cov(m - 1 + h, j) for j in range(m)]) @ alpha
        out.append(wf - sum(delta[k] * out[n + h - 1 - k] for k in range(1, d + 1)))
    return np.array(out[n:])

def extend(y, delta, theta):
    return np.r_[forecasts(y[::-1], delta, theta, L)[::-1], y, forecasts(y, delta, theta, L)]

def symmetric(b, a, x):
    f = ss.lfilter(b, a, x)
    return ss.lfilter(b, a, f[::-1])[::-1]

def show(name, s):
    print(name, ', '.join('%.15g' % s[L + i - 1] for i in (1, 2, 3, 72, 142, 143, 144)))

def seasonal(c, s):
    p = np.zeros(s + 1); p[0] = 1; p[s] = c
    return p

b, a = ss.butter(4, 0.1)
# Method 2: the airline model of the series (R's arima estimates of log AirPassengers).
airline_delta = np.convolve([1, -1], seasonal(-1, 12))
airline_theta = np.convolve([1, -0.4018268], seasonal(-0.5569466, 12))
show('airline-tangent', symmetric(b, a, extend(y, airline_delta, airline_theta)))
# Method 1: the model the tangent filter implies, (1-B)^4 x = THETA(B) a.
show('implied-tangent', symmetric(b, a, extend(y, np.array([1, -4, 6, -4, 1.0]), a)))
