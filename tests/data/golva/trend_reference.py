# Reference solutions of GOLVA's trend methods 1, 3 and 4 for the Butterworth
# designs, computed independently of the program in 80-digit arithmetic
# (mpmath). The three methods all give the s that minimises
#   |y - s|^2 + lambda (D s)' Sigma^-1 (D s),
# D the differences (1 - B)^N over the sample, Sigma the covariance of the
# moving average of the design's numerator over the n - N differences (the
# identity for the sine design, (1 + B)^N with unit innovations for the
# tangent design), lambda = (2 sin(wc/2))^(-2N) (sine) or tan(wc/2)^(-2N)
# (tangent), wc = XC pi. With u = lambda Sigma^-1 D s the conditions of the
# minimum are s = y - D'u and (Sigma/lambda + D D') u = D y, a banded
# positive definite system of half-width N, solved here by a banded Cholesky
# factorisation. 80 and 140 digits agree to far more than the 17 digits
# written (checked for the cases of the file).
#
#   /usr/bin/python3 trend_reference.py > trend_reference.txt
# writes, for each case of CASES, a line "design XC DI n maxabs" and then the
# n values of s, six to a line. The series is R's AirPassengers in levels
# (the first n values).
import mpmath as mp

mp.mp.dps = 80

AIR = [112, 118, 132, 129, 121, 135, 148, 148, 136, 119, 104, 118, 115, 126, 141, 135, 125, 149, 170, 170, 158, 133,
       114, 140, 145, 150, 178, 163, 172, 178, 199, 199, 184, 162, 146, 166, 171, 180, 193, 181, 183, 218, 230, 242,
       209, 191, 172, 194, 196, 196, 236, 235, 229, 243, 264, 272, 237, 211, 180, 201, 204, 188, 235, 227, 234, 264,
       302, 293, 259, 229, 203, 229, 242, 233, 267, 269, 270, 315, 364, 347, 312, 274, 237, 278, 284, 277, 317, 313,
       318, 374, 413, 405, 355, 306, 271, 306, 315, 301, 356, 348, 355, 422, 465, 467, 404, 347, 305, 336, 340, 318,
       362, 348, 363, 435, 491, 505, 404, 359, 310, 337, 360, 342, 406, 396, 420, 472, 548, 559, 463, 407, 362, 405,
       417, 391, 419, 461, 472, 535, 622, 606, 508, 461, 390, 432]


def lam(design, xc, N):
    w = mp.mpf(xc) * mp.pi
    base = 2 * mp.sin(w / 2) if design == 'sine' else mp.tan(w / 2)
    return base ** (-2 * N)


def trend(y, design, xc, N):
    """The penalised least-squares s of the series y (a list of numbers)."""
    n = len(y)
    M = n - N
    L = lam(design, xc, N)
    d = [(-1) ** k * mp.binomial(N, k) for k in range(N + 1)]  # (1 - B)^N, ascending powers
    # D D' and Sigma are banded Toeplitz: their lag-k elements.
    ddt = [sum(d[i] * d[i + k] for i in range(N + 1 - k)) for k in range(N + 1)]
    sig = [mp.binomial(2 * N, N + k) if design == 'tangent' else (1 if k == 0 else 0) for k in range(N + 1)]
    a = [[ddt[k] + sig[k] / L for k in range(N + 1)] for _ in range(M)]  # a[r][k]: element (r, r-k)
    # (D y)(r) = sum_k d[k] y(r + N - k), r = 0..M-1 (0-based).
    b = [sum(d[k] * y[r + N - k] for k in range(N + 1)) for r in range(M)]
    # Banded Cholesky: l[r][k] = element (r, r-k) of the factor.
    l = [[mp.mpf(0)] * (N + 1) for _ in range(M)]
    for r in range(M):
        for k in range(min(N, r), -1, -1):
            c = r - k
            s = a[r][k]
            for j in range(1, N + 1 - k):
                if c - j < 0:
                    break
                s -= l[r][k + j] * l[c][j]
            l[r][k] = mp.sqrt(s) if k == 0 else s / l[c][0]
    z = [mp.mpf(0)] * M
    for r in range(M):
        s = b[r]
        for k in range(1, min(N, r) + 1):
            s -= l[r][k] * z[r - k]
        z[r] = s / l[r][0]
    u = [mp.mpf(0)] * M
    for r in range(M - 1, -1, -1):
        s = z[r]
        for k in range(1, N + 1):
            if r + k < M:
                s -= l[r + k][k] * u[r + k]
        u[r] = s / l[r][0]
    # s = y - D'u: (D'u)(t) = sum_r d[k] u(r) over t = r + N - k.
    s = [mp.mpf(v) for v in y]
    for r in range(M):
        for k in range(N + 1):
            s[r + N - k] -= d[k] * u[r]
    return s


# The cases of the test table: the hard cases of the sweep and the
# examples' ordinary setting.
CASES = [('sine', 0.1, 4, 144), ('sine', 0.02, 5, 144), ('sine', 0.02, 6, 144), ('sine', 0.1, 8, 144),
         ('sine', 0.3, 10, 144), ('tangent', 0.02, 5, 144), ('tangent', 0.1, 6, 144), ('tangent', 0.1, 7, 144),
         ('tangent', 0.1, 7, 108), ('sine', 0.05, 8, 60), ('sine', 0.02, 8, 144)]

if __name__ == '__main__':
    for design, xc, N, n in CASES:
        s = trend(AIR[:n], design, xc, N)
        print(design, xc, N, n, mp.nstr(max(abs(v) for v in s), 17))
        for i in range(0, n, 6):
            print(' '.join(mp.nstr(v, 17, min_fixed=-30, max_fixed=30) for v in s[i:i + 6]))
