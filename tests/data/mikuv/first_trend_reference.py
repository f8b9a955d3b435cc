#!/usr/bin/python3
"""Reference values of the first trend (75-term centred average, ends
extended geometrically from the growth rates of the first and last windows
24 months apart) and of the ratio to it, in single precision, for the series
x_t = 1000 + 50 sin(2 pi t / 40) + 2 t, t = 1..120."""
import numpy as np

f = np.float32
n, L, h = 120, 75, 37
t = np.arange(1, n + 1)
x = (1000.0 + 50.0 * np.sin(2 * np.pi * t / 40.0) + 2.0 * t).astype(f)

A = f(np.mean(x[0:L], dtype=np.float64))
B = f(np.mean(x[24:L + 24], dtype=np.float64))
Z = f(np.mean(x[n - L:n], dtype=np.float64))
Y = f(np.mean(x[n - L - 24:n - 24], dtype=np.float64))
gB = (np.log(B) - np.log(A)) / f(24)
gE = (np.log(Z) - np.log(Y)) / f(24)
trend = np.zeros(n, dtype=f)
e = A - A * gB
for k in range(1, h + 1):
    trend[h + 1 - k - 1] = e
    e = e - gB * e
g = Z + Z * gE
for i in range(1, h + 1):
    trend[n - h + i - 1] = g
    g = g + gE * g
ma = np.convolve(x.astype(np.float64), np.ones(L) / L, mode="valid")  # centres h+1 .. n-h
trend[h:n - h] = ma.astype(f)
ratio = f(100) * x / trend
print("A B Y Z", A, B, Y, Z, "gB gE", gB, gE)
for i in (1, 10, 37, 38, 39, 60, 82, 83, 84, 120):
    print(i, repr(float(trend[i - 1])), repr(float(ratio[i - 1])))
