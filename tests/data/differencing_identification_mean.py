# Reference for the mean decision that ends the identification of the
# differencing orders (run with /usr/bin/python3; output in
# differencing_identification_mean.txt).
#
# Part 1, the cases of the rule table on the log airline series (NZ = 144,
# MQ = 12): for the differencing orders (D, BD) and the coefficients X of the
# last trial model (1,D,1)(1,BD,1), ZEVRO's sign convention
#     (1 + u B)(1 + v B^12) z_t = (1 + m B)(1 + s B^12) a_t,
# the innovations of the differenced series z(1 .. n) are the exact
# standardised ones over the first r = 13 values (L^-1 z, L the Cholesky factor
# of the covariance of 13 consecutive values of the model with unit innovation
# variance, autocovariances from 20000 psi-weights) and the conditional
# recursion after them; t = mean / sqrt((q/n - mean^2) / n) with q the sum of
# squares, significant unless |t| < 1.98 (NZ 81 .. 155). With D = BD = 0 the
# mean of the series itself is tested: t = sqrt(n) mean / s, s = sqrt(SSD/n),
# significant unless |t| < 2.0 (NZ 81 .. 200).
#
# Part 2, the constructed series of the threshold cases: z_t = e_t - mean(e) + c
# with e_t = sin(1.7 t) + 0.5 sin(0.37 t + 1) (t = 1 .. n) and
# c = t0 sqrt(var(e) / n) (population variance), so that the innovation mean
# of the white-noise model has t = t0 exactly; y_1 = 0, y_(t+1) = y_t + z_t.
import numpy as np

AIRLINE = [
    112, 118, 132, 129, 121, 135, 148, 148, 136, 119, 104, 118, 115, 126, 141, 135, 125, 149, 170, 170,
    158, 133, 114, 140, 145, 150, 178, 163, 172, 178, 199, 199, 184, 162, 146, 166, 171, 180, 193, 181,
    183, 218, 230, 242, 209, 191, 172, 194, 196, 196, 236, 235, 229, 243, 264, 272, 237, 211, 180, 201,
    204, 188, 235, 227, 234, 264, 302, 293, 259, 229, 203, 229, 242, 233, 267, 269, 270, 315, 364, 347,
    312, 274, 237, 278, 284, 277, 317, 313, 318, 374, 413, 405, 355, 306, 271, 306, 315, 301, 356, 348,
    355, 422, 465, 467, 404, 347, 305, 336, 340, 318, 362, 348, 363, 435, 491, 505, 404, 359, 310, 337,
    360, 342, 406, 396, 420, 472, 548, 559, 463, 407, 362, 405, 417, 391, 419, 461, 472, 535, 622, 606,
    508, 461, 390, 432]
MQ = 12


def difference(y, D, BD):
    c = np.array(y, float)
    for _ in range(BD):
        c = c[MQ:] - c[:-MQ]
    for _ in range(D):
        c = c[1:] - c[:-1]
    return c


def poly(c1, cs):
    p = np.zeros(MQ + 2)
    p[0], p[1], p[MQ], p[MQ + 1] = 1.0, c1, cs, c1 * cs
    return p


def innovations(z, X):
    u, v, m, s = X
    phi, theta = poly(u, v), poly(m, s)
    terms = 20000
    psi = np.zeros(terms + 20)
    for k in range(len(psi)):
        acc = theta[k] if k < len(theta) else 0.0
        for j in range(1, min(k, len(phi) - 1) + 1):
            acc -= phi[j] * psi[k - j]
        psi[k] = acc
    r = 13
    g = np.array([psi[:terms] @ psi[h:terms + h] for h in range(r)])
    C = np.array([[g[abs(i - j)] for j in range(r)] for i in range(r)])
    a = np.zeros(len(z))
    a[:r] = np.linalg.solve(np.linalg.cholesky(C), z[:r])
    for t in range(r, len(z)):
        acc = z[t] + u * z[t - 1] + v * (z[t - MQ] + u * z[t - MQ - 1])
        acc -= m * a[t - 1] + s * (a[t - MQ] + m * a[t - MQ - 1])
        a[t] = acc
    return a


def innovation_threshold(nz):
    return 1.96 if nz <= 80 else 1.98 if nz <= 155 else 2.1 if nz <= 230 else 2.3 if nz <= 350 else 2.5


def decision(y, D, BD, X):
    nz = len(y)
    if D == 0 and BD == 0:
        n = nz
        mean = np.mean(y)
        s = np.sqrt(np.sum((y - mean) ** 2) / n)
        t = np.sqrt(n) * mean / s
        thr = 1.96 if nz <= 80 else 2.0 if nz <= 200 else 2.55
    else:
        a = innovations(difference(y, D, BD), X)
        n = len(a)
        mean = a.sum() / n
        t = mean / np.sqrt(((a @ a) / n - mean ** 2) / n)
        thr = innovation_threshold(nz)
    return t, thr, not abs(t) < thr


# name, D, BD, X of the last trial model (the rule table of the test)
CASES = [
    ("regular root at UB1", 1, 0, (0, 0, 0, 0)),
    ("seasonal root at UB1", 0, 1, (0, 0, 0, 0)),
    ("no differencing", 0, 0, (0, 0, 0, 0)),
    ("two regular roots and a seasonal one, capped", 2, 1, (-0.95, 0.3, 0, 0)),
    ("regular by R5", 1, 0, (-0.87, 0, 0, 0)),
    ("regular by R5 after a cancelling MA", 1, 0, (-0.95, 0, -0.853, 0)),
    ("regular by R5, u -0.86, v 0.3", 1, 0, (-0.86, 0.3, 0, 0)),
    ("regular by R5, u -0.855, v 0.3", 1, 0, (-0.855, 0.3, 0, 0)),
    ("seasonal by R5, v -0.805", 0, 1, (0.3, -0.805, 0, 0)),
    ("seasonal by R5, v -0.76", 0, 1, (0.3, -0.76, 0, 0)),
    ("seasonal by R5 after a cancelling MA", 0, 1, (0.3, -0.9, 0, -0.803)),
    ("seasonal by R5, v -0.835 cancelling", 0, 1, (0.3, -0.835, 0, -0.835)),
    ("seasonal by R5, v -0.825 cancelling", 0, 1, (0.3, -0.825, 0, -0.825)),
    ("caller's (1,1)", 1, 1, (-0.3, -0.95, 0, 0)),
    ("caller's (1,0), R2 adds", 1, 1, (0, 0, 0, 0)),
]
ly = np.log(np.array(AIRLINE, float))
print("log airline, NZ 144")
for name, D, BD, X in CASES:
    t, thr, sig = decision(ly, D, BD, X)
    print(f"  {name:48s} ({D},{BD}) t {t: .6f} threshold {thr} {'significant' if sig else 'not significant'}")

print("constructed series, white-noise model")
for nz, D, t0 in [(80, 1, 1.955), (80, 1, 1.965), (81, 1, 1.975), (155, 1, 1.985), (156, 1, 2.095), (230, 1, 2.105),
                  (231, 1, 2.295), (350, 1, 2.305), (351, 1, 2.495), (351, 1, 2.505), (144, 0, 1.99)]:
    n = nz - D
    tt = np.arange(1, n + 1)
    e = np.sin(1.7 * tt) + 0.5 * np.sin(0.37 * tt + 1.0)
    ec = e - e.mean()
    z = ec + t0 * np.sqrt(np.mean(ec ** 2) / n)
    y = z if D == 0 else np.concatenate([[0.0], np.cumsum(z)])
    t, thr, sig = decision(y, D, 0, (0, 0, 0, 0))
    print(f"  NZ {nz} D {D} t0 {t0}: t {t:.12f} threshold {thr} {'significant' if sig else 'not significant'}")
