#!/usr/bin/python3
"""Reference values of the level-bias tests (tests/nerfa/analysis/level_bias_test.cpp,
forecast_correction_test.cpp), computed with numpy from the written rules:

- the centred one-year average of the correction factors (pre-sample of ones,
  shrinking end windows), by convolution;
- the annual-bias measure of the worked quarterly example;
- the calendar-year correction of a log decomposition, written with whole-array
  operations, for synthetic decompositions given by closed forms (the C++ test
  builds the same inputs from the same formulas).

levels_airpassengers.txt is R's AirPassengers (Rscript -e 'cat(AirPassengers, sep="\\n")').
Run: /usr/bin/python3 tests/data/nerfa/levels_reference.py > tests/data/nerfa/levels_reference.txt
"""
import numpy as np


def smooth(x, s):
    n = len(x)
    h = (s - 1) // 2 if s % 2 else s // 2
    w = np.concatenate([np.ones(h), x])          # w[h + i - 1] = W(i)
    W = lambda i: w[h + i - 1]
    y = np.array(x, float)
    if s % 2:
        for i in range(1, n + 1):
            k = min(h, n - i)                      # window shrinks at the end
            y[i - 1] = np.mean([W(j) for j in range(i - k, i + k + 1)])
    else:
        for i in range(1, n + 1):
            k = min(h, n - i)
            if k == 0:
                y[i - 1] = W(i)
                continue
            wts = np.ones(2 * k + 1); wts[0] = wts[-1] = 0.5
            y[i - 1] = np.dot(wts, [W(j) for j in range(i - k, i + k + 1)]) / (2 * k)
    return y


def profile_year(d, g, s, linear, prev=None):
    k = np.arange(1, s + 1)
    if linear:
        return d + g / 2 - k * g / (s + 1)
    q = g / (s / 2 + 1)
    h = s // 2
    r = np.empty(s)
    for i in range(s):
        if i == h:
            r[i] = r[i - 1] if i > 0 else prev
        elif i == 0:
            r[i] = d - g / 2 + q
        elif i < h:
            r[i] = r[i - 1] + q
        else:
            r[i] = r[i - 1] - q
    return r


def same(a, b):
    return (a == 0 and b == 0) or (a > 0 and b > 0) or (a < 0 and b < 0)


def biascorr(x, T, A, P, xf, Sf, Tf, N, s, f, p):
    """x, T, A, P: logs at t = 1..N+f; xf, Sf, Tf: logs at leads 1..59."""
    X = np.exp(x); T = np.exp(T); A = np.exp(A); P = 100 * np.exp(P)
    xf = np.exp(xf); Tf = np.exp(Tf); Sf = xf / np.exp(Sf)
    L = 0 if p == 1 else s - p + 1
    C = (N - L) // s
    R = N - L - C * s
    Y = C + f // s + 3
    while Y > 1 and L + Y * s - N > 59:
        Y -= 1
    E = (Y - 1) * s
    ext = lambda a, af: np.concatenate([a[:N], af])      # observation t at index t-1
    Xe, Ae, Te = ext(X, xf), ext(A, Sf), ext(T, Tf)
    yr = lambda v: v[L:L + Y * s].reshape(Y, s).mean(axis=1)
    d = {'A': yr(Xe) - yr(Ae), 'T': yr(Xe) - yr(Te)}
    out = {}
    for c, ve in (('A', Ae), ('T', Te)):
        dd = d[c]
        gg = dd[:-1] - dd[1:]
        lam = (Xe[:L].mean() - ve[:L].mean()) if L else 0.0
        e = lam - dd[0] if L else 0.0
        r = []
        for y in range(Y - 1):
            lin = (L == 0 or same(e, gg[0])) if y == 0 else same(gg[y - 1], gg[y])
            r.extend(profile_year(dd[y], gg[y], s, lin, r[-1] if r else None))
        r = np.array(r)
        cv = np.empty(E)
        t = np.arange(1, L + 1)
        if L == 1:
            cv[0] = ve[0]
        elif L >= 2 and L % 2 == 0:
            h = L // 2
            cv[:L] = ve[:L] + lam - e / (2 * L) + (h - t + 1) * e / (2 * h)
        elif L >= 3:
            h = (L - 1) // 2
            cv[:L] = ve[:L] + lam + (h - t + 1) * e / (2 * h)
        cv[L:E] = ve[L:E] + r[:E - L]
        out[c] = cv
    cT = out['T']
    w = cT.copy()
    m = 5 if s == 12 else 3
    w[1:E - 1] = np.convolve(cT, np.ones(3) / 3, 'valid')
    if m == 5:
        w[2:E - 2] = np.convolve(cT, np.ones(5) / 5, 'valid')
    n = N + f
    T2, A2 = T.copy(), A.copy()
    T2[:min(n, E - 2)] = w[:min(n, E - 2)]
    A2[:min(n, E)] = out['A'][:min(n, E)]
    Tf2, Sf2 = Tf.copy(), Sf.copy()
    Tf2[:E - N] = w[N:E]
    Sf2[:E - N] = out['A'][N:E]
    S = 100 * X / A2
    I = 100 * A2 / (T2 * P / 100)
    return dict(T=T2, A=A2, S=S, I=I, Tf=Tf2, Sf=Sf2, xf=xf, E=E, L=L)


def synthetic(N, s, f):
    """The closed-form decomposition that the C++ test builds as well."""
    t = np.arange(1, N + f + 60)
    Tl = np.log(100 + 2 * t)
    Sl = 0.1 * np.sin(2 * np.pi * t / s) + 0.03 * np.cos(4 * np.pi * t / s)
    Pl = 0.01 * np.cos(t)
    Il = 0.004 * np.sin(1.7 * t)
    xl = Tl + Sl + Pl + Il
    n = N + f
    return xl[:n], Tl[:n], (xl - Sl)[:n], Pl[:n], xl[N:N + 59], Sl[N:N + 59], Tl[N:N + 59]


def fmt(v):
    return ", ".join("%.17g" % a for a in v)


if __name__ == "__main__":
    X = 1 + 0.01 * np.arange(1, 9)
    print("SMRFACT S12 N8:", fmt(smooth(X, 12)))
    print("SMRFACT S4 N8:", fmt(smooth(X, 4)))
    print("SMRFACT S3 N8:", fmt(smooth(X, 3)))
    print("SMRFACT S12 N4:", fmt(smooth(X[:4], 12)))
    print("SMRFACT S5 N3:", fmt(smooth(X[:3] ** 2, 5)))

    # The worked quarterly example of the annual-bias measure.
    z = np.array([100, 120, 90, 110, 104, 126, 93, 115.])
    zf = np.array([108, 130, 96, 119, 112, 135, 99, 123.])
    fac = np.tile([0.98, 1.10, 0.85, 1.07], 4)
    a = np.concatenate([z, zf]) / fac
    mz = np.concatenate([z, zf]).reshape(4, 4).mean(axis=1)
    ma = a.reshape(4, 4).mean(axis=1)
    print("ABIASC mz:", fmt(mz), " ma:", fmt(ma), " B:", "%.17g" % (100 * np.mean(np.abs(mz - ma)) / np.mean(ma)))

    for (N, s, f, p) in ((22, 4, 4, 3), (21, 4, 8, 2), (23, 4, 4, 4), (20, 4, 4, 1), (139, 12, 8, 2),
                         (48, 12, 24, 1)):
        x, T, A, P, xf, Sf, Tf = synthetic(N, s, f)
        r = biascorr(x, T, A, P, xf, Sf, Tf, N, s, f, p)
        print("BIASCORR N=%d s=%d f=%d p=%d L=%d E=%d" % (N, s, f, p, r['L'], r['E']))
        for key in ('T', 'A', 'S', 'I'):
            print("  %s:" % key, fmt(r[key]))
        for key in ('Tf', 'Sf'):
            print("  %s:" % key, fmt(r[key][:12]))
