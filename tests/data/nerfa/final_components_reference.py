#!/usr/bin/python3
"""Reference values of the final components with ZEVRO's effects.

Builds four small series (quarterly, n = 22, so that the seasonal mean of a
decomposition in logs runs over the 20 observations of whole years), with
every kind of deterministic effect, and computes with numpy, straight from
the definitions, the final components over the observed periods, the
normalising means and the forecast windows. In logs the seasonal and the
irregular factors are normalised by their means and the trend-cycle takes up
both, so that the final components multiply back to the uncorrected series;
the irregular of the forecast windows is normalised in every slot alike.
Writes final_components.txt: one line per array,
"case key first v(first) v(first+1) ...".

Run: /usr/bin/python3 tests/data/nerfa/final_components_reference.py
"""
import os
import numpy as np

N, MQ = 22, 4
H = max(2 * MQ, 8)
MISSING = -99999.0


def series(levels, fh, seed):
    """Inputs indexed from 1 (element 0 unused); rows beyond n + fh of the
    stochastic components are 0: nothing may read them."""
    t = np.arange(0, N + H + 1, dtype=float)
    s = {}
    rows = N + H
    seas = np.sin(2 * np.pi * t / MQ + seed)
    if levels:
        s['T'] = 200 + 0.8 * t
        s['S'] = 6 * seas
        s['C'] = 1.5 * np.cos(0.7 * t)
        s['I'] = 0.9 * np.sin(1.3 * t + seed)
        s['x'] = s['T'] + s['S'] + s['C'] + s['I']
        s['A'] = s['x'] - s['S']
        s['L'] = np.where(t >= 9, 4.0, 0.0)
        s['O'] = np.where(t == 5, -3.0, 0.0) + np.where(t >= 14, 1.2 * 0.7 ** (t - 14), 0.0)
        s['E'] = np.where(t % 4 == 1, 0.6, 0.0)
        s['D'] = 0.3 * np.cos(1.1 * t)
        s['R'] = [0.2 * (k + 1) * np.sin(0.5 * t * (k + 1)) for k in range(6)]
        add = sum(s['R'])
        s['U'] = s['x'] + s['L'] + s['O'] + s['E'] + s['D'] + add
    else:
        s['T'] = 100 * np.exp(0.01 * t)
        s['S'] = 100 * np.exp(0.05 * seas)
        s['C'] = 100 * np.exp(0.01 * np.cos(0.7 * t))
        s['I'] = 100 * np.exp(0.008 * np.sin(1.3 * t + seed))
        s['x'] = np.log(s['T'] * s['S'] * s['C'] * s['I'] / 1e6)
        s['A'] = np.exp(s['x']) / (s['S'] / 100)
        s['L'] = np.where(t >= 9, 1.04, 1.0)
        s['O'] = np.where(t == 5, 0.97, 1.0) * np.where(t >= 14, np.exp(0.012 * 0.7 ** (t - 14)), 1.0)
        s['E'] = np.where(t % 4 == 1, 1.006, 1.0)
        s['D'] = np.exp(0.003 * np.cos(1.1 * t))
        s['R'] = [np.exp(0.002 * (k + 1) * np.sin(0.5 * t * (k + 1))) for k in range(6)]
        s['U'] = np.exp(s['x']) * s['L'] * s['O'] * s['E'] * s['D'] * np.prod(s['R'], axis=0)
    for k in ('T', 'S', 'C', 'I', 'A'):
        s[k] = s[k].copy()
        s[k][N + fh + 1:] = 0.0
    s['CF'] = 1.0 + 0.01 * np.arange(0, H + 1)
    s['CF'][0] = 0.0
    return s


def compute(s, levels, fh, fortr, approx, origin):
    K = min(fh, H)
    U = s['U'].copy()
    I = s['I'].copy()
    T, S, C, A, x = s['T'], s['S'], s['C'], s['A'], s['x']
    L, O, E, D, R = s['L'], s['O'], s['E'], s['D'], s['R']
    r = range(N + 1, N + K + 1)
    if approx:
        for t in r:
            I[t] = A[t] - (T[t] + C[t]) if levels else A[t] / (T[t] * (C[t] / 100))
    for t in range(N + 1, N + H + 1):
        if origin == 1 or U[t] == MISSING:
            if levels:
                U[t] = x[t] + L[t] + O[t] + E[t] + D[t] + sum(R[k][t] for k in range(6))
            else:
                U[t] = np.exp(x[t]) * L[t] * O[t] * E[t] * D[t] * np.prod([R[k][t] for k in range(6)])
    o = slice(1, N + 1)
    out = {'U': (1, U[1:N + H + 1]), 'Iout': (N + 1, I[N + 1:N + K + 1])}
    if levels:
        SA = U[o] - (S[o] + E[o] + D[o] + R[2][o] + R[0][o])
        TR = T[o] + L[o] + R[1][o]
        SF = S[o] + E[o] + D[o] + R[2][o]
        IR = I[o] + O[o] + R[3][o]
        CY = C[o] + R[5][o]
        ms = mi = 0.0
    else:
        w = MQ * (N // MQ)
        sf = (S / 100) * E * D * R[2]
        ms = np.mean(sf[1:w + 1])
        mi = np.mean(((I / 100) * O * R[3])[o])
        SF = sf[o] * 100 / ms
        SA = U[o] / ((sf[o] / ms) * R[0][o])
        TR = T[o] * L[o] * R[1][o] * ms * mi
        IR = I[o] * O[o] * R[3][o] / mi
        CY = C[o] * R[5][o]
    out.update(SAFIN=(1, SA), TRFIN=(1, TR), SFIN=(1, SF), IRFIN=(1, IR), CYFIN=(1, CY),
               MS=(1, np.array([ms])), MI=(1, np.array([mi])))
    CF = s['CF']
    W = {k: np.zeros(2 * K + 1) for k in ('WT', 'WI', 'WS', 'WC', 'WA', 'WR', 'WU')}
    for j, i in enumerate(range(-K, K + 1)):
        t = N + i
        if levels:
            tr = T[t] * CF[i] if approx and i > 0 else T[t]
            W['WT'][j] = tr + L[t] + R[1][t]
            W['WI'][j] = O[t] + I[t] + R[3][t]
            W['WS'][j] = S[t] + E[t] + D[t] + R[2][t]
            W['WC'][j] = C[t] + R[5][t]
            W['WA'][j] = U[t] - (S[t] + E[t] + D[t] + R[2][t] + R[0][t])
            if fortr == 1 and i > 0:
                W['WT'][j] = (W['WA'][j] - W['WI'][j] - W['WC'][j]) * (CF[i] if approx else 1.0)
            W['WR'][j] = R[0][t]
        else:
            tr = np.exp(CF[i] * np.log(T[t])) if approx and i > 0 else T[t]
            W['WT'][j] = tr * L[t] * R[1][t] * ms * mi
            W['WI'][j] = O[t] * R[3][t] * (I[t] if (i <= 0 or approx) else 1.0) / mi
            W['WC'][j] = C[t] * R[5][t]
            W['WA'][j] = U[t] / (((S[t] / 100) * E[t] * D[t] * R[2][t] / ms) * R[0][t])
            if fortr == 1 and i > 0:
                W['WT'][j] = (W['WA'][j] / W['WI'][j]) / (W['WC'][j] / 100)
            W['WS'][j] = S[t] * E[t] * D[t] * R[2][t] / ms
            W['WR'][j] = 100 * R[0][t] if approx else R[0][t]
        W['WU'][j] = U[t]
    if not levels:
        W['WI'][K + 1:] *= 100
    for k, v in W.items():
        out[k] = (-K, v)
    return out


# name: levels, FH, FORTR, approximation, model origin, a missing forecast row
CASES = {
    'logs': (False, 8, 1, 0, 0, 3),
    'levels': (True, 6, 1, 0, 1, 0),
    'logs_approx': (False, 5, 0, 1, 1, 0),
    'levels_approx': (True, 8, 1, 1, -1, 2),
}

lines = []
for name, (levels, fh, fortr, approx, origin, missing) in CASES.items():
    s = series(levels, fh, seed=len(name))
    if missing:
        s['U'][N + missing] = MISSING
    inputs = {'keys': (1, np.array([1 if levels else 0, fh, fortr, approx, origin], dtype=float))}
    for k in ('x', 'T', 'A', 'S', 'I', 'C', 'U', 'L', 'O', 'E', 'D'):
        inputs['in_' + k] = (1, s[k][1:N + H + 1])
    for k in range(6):
        inputs['in_R%d' % (k + 1)] = (1, s['R'][k][1:N + H + 1])
    inputs['in_CF'] = (1, s['CF'][1:H + 1])
    out = compute(s, levels, fh, fortr, approx, origin)
    for k, (first, v) in list(inputs.items()) + list(out.items()):
        lines.append('%s %s %d %s' % (name, k, first, ' '.join(repr(float(a)) for a in v)))

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, 'final_components.txt'), 'w') as f:
    f.write('\n'.join(lines) + '\n')
