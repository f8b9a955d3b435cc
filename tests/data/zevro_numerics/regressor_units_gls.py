# Reference of the regression in regressor-units.SERIE (series UNIT000): log
# AirPassengers in the airline model with a mean of the differenced series
# and the user regressor of reg_values.txt, at the MA estimates the listing
# gives (printed sign: theta(B) = 1 - 0.39952 B, Theta(B^12) = 1 - 0.55471
# B^12): exact generalised least squares on the differenced series (131
# values), the covariance of the MA process from its weights, s2 = SSQ /
# (131 - 2 - 2) (two ARMA and two regression parameters). In units u the
# coefficient is b / u, its standard error se / u, the t-value the same.
import os
import numpy as np
here = os.path.dirname(os.path.abspath(__file__))
lines = open(os.path.join(here, "regressor-units.SERIE")).read().split("\n")
ap = np.array(" ".join(lines[2:14]).split(), dtype=float)
reg = np.loadtxt(os.path.join(here, "reg_values.txt"))[:144]
def diff(a):  # (1-B)(1-B^12)
    a = a[1:] - a[:-1]
    return a[12:] - a[:-12]
w = diff(np.log(ap))
X = np.column_stack([np.ones(len(w)), diff(reg)])
th, bth = -0.39952, -0.55471
m = len(w)
psi = np.zeros(14)
psi[0], psi[1], psi[12], psi[13] = 1.0, th, bth, th * bth
S = np.zeros((m, m))
for k in range(14):
    g = psi[: 14 - k] @ psi[k:]
    S += g * np.eye(m, k=k) + (g * np.eye(m, k=-k) if k else 0)
L = np.linalg.cholesky(S)
Wt, Xt = np.linalg.solve(L, w), np.linalg.solve(L, X)
b = np.linalg.lstsq(Xt, Wt, rcond=None)[0]
r = Wt - Xt @ b
s2 = (r @ r) / (m - 2 - 2)
se = np.sqrt(s2 * np.diag(np.linalg.inv(Xt.T @ Xt)))
print("MU ", repr(b[0]), repr(se[0]), repr(b[0] / se[0]))
print("REG", repr(b[1]), repr(se[1]), repr(b[1] / se[1]))
