#!/usr/bin/python3
"""Irregular variance of the canonical decomposition of a few ARIMA models.

Reference for tests/nerfa/extraction/admissibility_test.cpp. Independent of
the program's algebra: the spectrum |theta(z)|^2 / (|phiT|^2 |phiC|^2 |phiS|^2)
(z = exp(iw)) is split by least squares on 800 frequencies into
    Q(w) + XT(w)/|phiT|^2 + XC(w)/|phiC|^2 + XS(w)/|phiS|^2,
each X a cosine polynomial of one degree less than its denominator, Q a
cosine polynomial of degree max(NTHTOT - NPHTOT, 0). The minimum of each
component's spectrum is taken on a grid of 200001 frequencies in [0, pi];
a Q of positive degree belongs to the transitory component, a constant Q
goes to the irregular. VIRR = the minima plus a constant Q.

The component AR polynomials are written out by hand for each case (signs:
a model block c stands for 1 - c1 B - ...; polynomials below are in powers of
B, constant first).

Run: /usr/bin/python3 tests/data/nerfa/admiss_reference.py
"""
import numpy as np


def mul(*ps):
    out = np.array([1.0])
    for p in ps:
        out = np.convolve(out, p)
    return out


def gain2(p, w):
    """|p(exp(-iw))|^2 on the frequencies w."""
    z = np.exp(-1j * np.outer(w, np.arange(len(p))))
    return np.abs(z @ p) ** 2


def virr(theta, phit, phic, phis, nphtot):
    w = np.linspace(0.002, np.pi - 0.002, 800)
    num = gain2(theta, w)
    dens = [gain2(p, w) for p in (phit, phic, phis)]
    full = dens[0] * dens[1] * dens[2]
    nq = max(len(theta) - nphtot, 0) + 1
    cols, owners = [], []
    for k in range(nq):
        cols.append(np.cos(k * w) * full)
        owners.append(("Q", k))
    for i, p in enumerate((phit, phic, phis)):
        for k in range(len(p) - 1):
            cols.append(np.cos(k * w) * full / dens[i])
            owners.append((i, k))
    A = np.column_stack(cols)
    coef, *_ = np.linalg.lstsq(A, num, rcond=None)
    resid = np.max(np.abs(A @ coef - num))
    g = np.linspace(0.0, np.pi, 200001)
    parts = {}
    for i, p in enumerate((phit, phic, phis)):
        c = [coef[j] for j, o in enumerate(owners) if o[0] == i]
        if not c:
            continue
        x = sum(ck * np.cos(k * g) for k, ck in enumerate(c))
        with np.errstate(divide="ignore", invalid="ignore"):
            parts[i] = x / gain2(p, g)
    q = [coef[j] for j, o in enumerate(owners) if o[0] == "Q"]
    qg = sum(qk * np.cos(k * g) for k, qk in enumerate(q))
    total = 0.0
    mins = {}
    if nq > 1:  # the polynomial part joins the transitory
        parts[1] = parts.get(1, 0.0) + qg
    else:
        total += q[0]
    for i, v in parts.items():
        mins[i] = np.nanmin(np.where(np.isfinite(v), v, np.nan))
        total += mins[i]
    return total, mins, q, resid


def airline(th, bth, mq=12, th2=0.0):
    theta = mul([1, -th, -th2], np.r_[1, np.zeros(mq - 1), -bth])
    if th2 == 0.0:
        theta = mul([1, -th], np.r_[1, np.zeros(mq - 1), -bth])
    return theta


U12 = np.ones(12)
U4 = np.ones(4)
D2 = mul([1, -1], [1, -1])

cases = []
for th, bth in [(0.4, 0.6), (0.4, 0.0), (0.4, -0.1), (0.4, -0.2), (0.4, -0.3), (-0.9, 0.2),
                (0.40182678, 0.55694664)]:
    cases.append((f"airline12 th={th} bth={bth}", airline(th, bth), D2, [1.0], U12, 14))
# (0,1,2)(0,1,1)12, TH = (0.4, 0.3), BTH 0.6: the quotient has degree 1.
cases.append(("(0,1,2)(0,1,1)12 th=0.4,0.3 bth=0.6", airline(0.4, 0.6, 12, 0.3), D2, [1.0], U12, 14))
# (0,1,1)(0,1,1)4, TH 0.4, BTH 0.6.
cases.append(("airline4 th=0.4 bth=0.6", airline(0.4, 0.6, 4), D2, [1.0], U4, 6))
# (0,1,1)(0,2,2)4, TH 0.5, BTH (0.3, 0.2): U twice in the seasonal AR.
theta = mul([1, -0.5], [1, 0, 0, 0, -0.3, 0, 0, 0, -0.2])
cases.append(("(0,1,1)(0,2,2)4", theta, mul([1, -1], [1, -1], [1, -1]), [1.0], mul(U4, U4), 10))
# (0,0,2)(0,0,0)1, TH (0.5, 0.3): no AR at all, the quotient is the transitory.
cases.append(("(0,0,2) pure MA", np.array([1, -0.5, -0.3]), [1.0], [1.0], [1.0], 1))
# (1,1,1)(0,1,1)12, PHI 0.3 (root 0.3 below RMOD: transitory stationary).
cases.append(("(1,1,1)(0,1,1)12 phi=0.3", airline(0.4, 0.6), D2, [1, -0.3], U12, 15))
# (0,1,1)(1,1,1)4, BPHI 0.5: r = 0.5^(1/4) splits into 1 - rB (trend-cycle
# stationary) and 1 + rB + r^2 B^2 + r^3 B^3 (seasonal stationary).
r = 0.5 ** 0.25
cases.append(("(0,1,1)(1,1,1)4 bphi=0.5", airline(0.4, 0.6, 4), mul(D2, [1, -r]), [1.0],
              mul(U4, [1, r, r * r, r ** 3]), 10))

for name, theta, phit, phic, phis, nphtot in cases:
    total, mins, q, resid = virr(np.asarray(theta, float), np.asarray(phit, float), np.asarray(phic, float),
                                 np.asarray(phis, float), nphtot)
    print(f"{name:40s} VIRR={total:.10f} Q={np.round(q, 10)} mins={ {k: round(v, 10) for k, v in mins.items()} } "
          f"resid={resid:.1e}")
