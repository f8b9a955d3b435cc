# Irregular variances of the canonical decomposition of the quarterly
# airline models of the example examples/NERFA_APPROXIMATION, from the
# definitions with numpy and nothing of the program (the method of
# airline_end_to_end_reference.py, steps 1 to 3):
#   (1 - B)(1 - B^4) x(t) = (1 + TH B)(1 + BTH B^4) a(t), unit innovation
#   variance; spectra as Chebyshev series in c = cos w; partial fractions
#   |theta|^2 = q D + RT |U|^2 + RS |1-B|^4 by an exact linear identity;
#   minima from the real roots in [-1, 1] of the derivative's numerator;
#   irregular variance q + both minima (negative: no admissible
#   decomposition).
# The models: the estimate that the example's listing reports (TH -0.99 at
# the bound of the search, BTH 0.183560) and the same model with the
# seasonal MA parameter fixed at 0.
#
# Run: /usr/bin/python3 tests/data/nerfa/examples_reference.py
import numpy as np
from numpy.polynomial import chebyshev as C


def irregular_variance(th, bth, s):
    t = lambda k: np.r_[np.zeros(k), 1.0]
    sq_ma = lambda a, k: C.chebadd([1 + a * a], 2 * a * t(k))
    u2, _ = C.chebdiv(C.chebsub([1.0], t(s)), [1.0, -1.0])
    dt = C.chebmul([2.0, -2.0], [2.0, -2.0])
    dtot = C.chebmul(dt, u2)
    num = C.chebmul(sq_ma(th, 1), sq_ma(bth, s))
    n = len(dtot)
    pad = lambda p: np.r_[p, np.zeros(n - len(p))]
    cols = [pad(dtot)] + [pad(C.chebmul(np.eye(2)[i], u2)) for i in range(2)]
    cols += [pad(C.chebmul(np.eye(s - 1)[i], dt)) for i in range(s - 1)]
    sol = np.linalg.solve(np.array(cols).T, pad(num))
    q, rt, rs = sol[0], sol[1:3], sol[3:]

    def minimum(p, d):
        crit = C.chebsub(C.chebmul(C.chebder(p), d), C.chebmul(p, C.chebder(d)))
        cand = [r.real for r in C.chebroots(crit) if abs(r.imag) < 1e-9 and -1 <= r.real <= 1] + [-1.0, 1.0]
        return min(C.chebval(c, p) / C.chebval(c, d) for c in cand if abs(C.chebval(c, d)) > 1e-9)

    return q + minimum(rt, dt) + minimum(rs, u2)


for label, th, bth in [('estimated', -0.99, 0.18356), ('fixed', -0.99, 0.0)]:
    print(label, 'TH', th, 'BTH', bth, 'irregular variance %.10f' % irregular_variance(th, bth, 4))
