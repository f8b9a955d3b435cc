# Reference for the Gauss-Marquardt step sequence on a bilinear least-squares
# problem (run with /usr/bin/python3; output in gauss_marquardt_steps.txt).
#
# Model: conditional least squares of (1 + f B)(1 + F B^4) y_t = a_t, so that
# the residuals
#     r_t = y_t + f y_(t-1) + F y_(t-4) + f F y_(t-5),   t = 6 .. n,
# are linear in each parameter separately; the Jacobian in closed form is
#     dr_t/df = y_(t-1) + F y_(t-5),   dr_t/dF = y_(t-4) + f y_(t-5),
# and a forward difference in one parameter gives it exactly (up to rounding).
#
# The search written from the rules of the method: lambda starts at 0 with the
# lambda-zero flag set; the step d solves [J; sqrt(lambda) I] d = [-r; 0] (J
# alone while the flag is set); Spred = -g'd + lambda d'd with g = J'r; stop
# when |F - Fold| / (|Fold| + 1) <= TOL or max |d_i| / (|x_i| + 1) <= sqrt(TOL);
# gain = (Fold - F) / Spred; gain < 0.25 raises lambda (to 0.001 clearing the
# flag, else times 4), gain > 0.75 halves it, 0.25 .. 0.75 keeps it; the step
# is accepted when gain > 0, else the point stays.
import numpy as np

MQ = 4


def resid(x, y):
    f, F = x
    return np.array([y[t] + f * y[t - 1] + F * y[t - MQ] + f * F * y[t - MQ - 1] for t in range(MQ + 1, len(y))])


def jac(x, y):
    f, F = x
    return np.array([[y[t - 1] + F * y[t - MQ - 1], y[t - MQ] + f * y[t - MQ - 1]] for t in range(MQ + 1, len(y))])


def search(y, x0, tol):
    x = np.array(x0, float)
    r = resid(x, y)
    F = r @ r
    J = jac(x, y)
    lam, flag = 0.0, True
    for k in range(1, 52):
        Fold = F
        A = J if flag else np.vstack([J, np.sqrt(lam) * np.eye(2)])
        b = -r if flag else np.concatenate([-r, np.zeros(2)])
        d = np.linalg.lstsq(A, b, rcond=None)[0]
        g = J.T @ r
        spred = -(g @ d) + lam * (d @ d)
        xt = x + d
        rt = resid(xt, y)
        Ft = rt @ rt
        rel = abs(Ft - Fold) / (abs(Fold) + 1)
        step = max(abs(d) / (abs(x) + 1))
        if rel <= tol or step <= np.sqrt(tol):
            print(f"iteration {k} lambda {lam!r} stops: relative change {rel:.3e} largest step {step:.3e}")
            print(f"  estimates {xt[0]!r} {xt[1]!r} F {Ft!r}")
            return
        gain = (Fold - Ft) / spred
        print(f"iteration {k} lambda {lam!r} F0 {Fold!r} FP {Ft!r} Spred {spred!r} gain {gain!r}")
        if gain < 0.25:
            if flag:
                lam, flag = 0.001, False
            else:
                lam *= 4
        elif gain > 0.75:
            lam *= 0.5
        if gain > 0:
            x, r, F, J = xt, rt, Ft, jac(xt, y)


CASES = [
    ("first step rejected", [-0.048, 0.007, 0.01, 0.096, 0.05, 0.061, 0.021, -0.007, -0.034], [-0.7, 0.1]),
    ("first step taken", [0.048, -0.015, 0.015, 0.046, 0.012, 0.023, -0.091, 0.006], [-0.7, -0.5]),
    ("lambda halved twice", [-0.003, -0.082, -0.065, 0.063, -0.033, 0.042, 0.057, 0.002, 0.043], [0.3, -0.8]),
    ("Gauss-Newton throughout", [0.026, 0.058, 0.056, -0.001, -0.074, 0.034, 0.009, 0.036], [-0.6, -0.6]),
]
for name, y, x0 in CASES:
    print(name)
    search(np.array(y), x0, 1e-8)
