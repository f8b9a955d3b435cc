# Reference of the trading-day coefficient of AirPassengers' last 20 values
# (May 1959 - December 1960, short-calendar-pretests.SERIE, series AIRP20) in
# the model the program chooses, (0,1,1)(0,1,0)_12 in logs without mean, at
# its MA estimate 0.14750 (printed sign: theta(B) = 1 + 0.14750 B): exact
# generalised least squares on the differenced series (7 values) with the
# regressor (Mondays to Fridays) - 2.5 x (Saturdays and Sundays) of each
# month, s2 = SSQ / (7 - 1 - 1). The coefficient is determined by the data.
import calendar
import numpy as np
y = [420, 472, 548, 559, 463, 407, 362, 405, 417, 391, 419, 461, 472, 535, 622, 606, 508, 461, 390, 432]
months = [(1959 + (4 + k) // 12, (4 + k) % 12 + 1) for k in range(20)]
def td(year, month):
    days = [calendar.weekday(year, month, d) for d in range(1, calendar.monthrange(year, month)[1] + 1)]
    work = sum(1 for w in days if w < 5)
    return work - 2.5 * (len(days) - work)
x = np.array([td(*m) for m in months])
def diff(a):  # (1-B)(1-B^12)
    a = a[1:] - a[:-1]
    return a[12:] - a[:-12]
w = diff(np.log(np.array(y, dtype=float)))
X = diff(x).reshape(-1, 1)
th = 0.14750
m = len(w)
S = np.eye(m) * (1 + th * th) + (np.eye(m, k=1) + np.eye(m, k=-1)) * th
L = np.linalg.cholesky(S)
Wt = np.linalg.solve(L, w)
Xt = np.linalg.solve(L, X)
b = np.linalg.lstsq(Xt, Wt, rcond=None)[0]
r = Wt - Xt @ b
s2 = (r @ r) / (m - 1 - 1)
se = np.sqrt(s2 / (Xt[:, 0] @ Xt[:, 0]))
print("TRAD", b[0], se, b[0] / se)
