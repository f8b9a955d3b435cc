# Reference of tests/nerfa/decomposition/canonical_decomposition_test.cpp
# (SmallTransitoryArRootsAreDividedToThePrintedPrecision) and of
# tests/nerfa/nerfa_n18_numerics_test.cpp: numpy only, nothing of the program.
# Run: /usr/bin/python3 tests/data/nerfa/n18_numerics/division_reference.py
# Canonical irregular variance of (1 + aB)(1 - B) x = (1 - 0.4B)(1 - 0.6B^12) a
# on a fine frequency grid: pseudo-spectrum g = |theta|^2 / (|1 - B|^2 |1 + aB|^2);
# trend-cycle part RT / |1 - B|^2 with RT = theta(1)^2 / (1 + a)^2 (the pole at
# frequency 0), minimum RT/4 at pi; transitory part g - RT/|1-B|^2, its minimum
# over the grid; the irregular takes both minima.
import numpy as np, sys
def virr(a, n=2_000_000):
    w = np.linspace(0, np.pi, n+1)[1:]
    z = np.exp(-1j*w)
    th = (1-0.4*z)*(1-0.6*z**12)
    d1 = 4*np.sin(w/2)**2                # |1 - e^{-iw}|^2 without cancellation
    g = np.abs(th)**2/(d1*np.abs(1+a*z)**2)
    th1 = (1-0.4)*(1-0.6)
    RT = th1**2/(1+a)**2
    trans = g - RT/d1
    return RT/4 + trans.min(), trans.min(), RT/4
if __name__ == "__main__":
    for a in [0.5,0.3,0.2,0.15,0.12,0.1,0.08,0.05,0.03,0.0102]:
        print(a, "%.7f %.7f %.7f" % virr(a))
