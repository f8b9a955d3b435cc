#!/usr/bin/python3
"""Reference of the growth-cycle dating, written from the description of the
method alone, in single precision: the span ratios and the span, the
tentative turns on the 12-term average and their moves to nearby extremes,
the minimum-cycle and minimum-phase rules, the end rules, and the final trend
from phase and triplet averages, run as the program runs a series (a first
pass against the 75-term first trend, a final pass against the final trend).

Run from this folder: writes dating_reference.txt (the expected values that
tests/mikuv/dating_reference_test.cpp reads) and the series files
usunemp.kuv, ukdriver_input_turns.kuv and cycles.kuv.

Layout of dating_reference.txt: records of blank-separated words;
"case <rule> <name>" opens a case and "end" closes it; between them one
record per item, its key first. Rules and keys:
  test   n v(1..n) first turns | expect_first expect status      (minimum cycle)
  phase  turns first | expect                                    (minimum phase)
  wtp    n v(1..n) | status expect_first expect                  (tentative turns)
  mdp    n span L v(1..n) first turns | expect                   (moves to extremes)
  tp4    n span xwork(1..n) xdev(1..n) first turns | stage expect_first expect
  span   ratios r(1..8) | span                                   (span rule)
  triple n period xdata(1..n) turns [end_length] | xdev(1..n)    (final trend;
         end_length: months of the last segment of a monthly case)
  series file name | span ratios(1..8) | turn kind year period k value ... |
         trend (the final-trend values of the result file, 2 decimals)
Observation lists are 1-based; kinds are 1 peak, 2 trough.
"""
import os
import sys

import numpy as np

f = np.float32
HERE = os.path.dirname(os.path.abspath(__file__))
CAP = 700


def arr():
    return np.zeros(CAP, dtype=f)


# Logarithm, exponential and square root of a single-precision value,
# correctly rounded: computed in double precision and rounded once.
def flog(x):
    return f(np.log(np.float64(x)))


def fexp(x):
    return f(np.exp(np.float64(x)))


def fsqrt(x):
    return f(np.sqrt(np.float64(x)))


class State:
    """The options and series of the series being dated."""

    def __init__(self):
        self.period = 1
        self.deviation = 0
        self.tpinput = 1
        self.detrending = 0
        self.n = 0
        self.fyear = 1970
        self.span = 0
        self.descale = f(1)
        self.shift = f(0)
        self.xdata = arr()
        self.xread = arr()
        self.xdev = arr()
        self.xsmooth = arr()
        self.xspenb = arr()
        self.xwork = arr()
        self.turns = []       # observation indices
        self.first = 1        # kind of the first turn
        self.input_turns = []
        self.input_first = 1
        self.ratios = None
        self.trend_file = None
        self.final = None


# ---------------------------------------------------------------- calendar

def convr(st, i):
    q = i // 12 if i >= 0 else -((-i) // 12)   # whole division towards zero
    m = i - 12 * q
    year, per = q + st.fyear, m
    if m == 0:
        year, per = year - 1, 12
    if st.period == 2:
        per = int(f(per) / f(3.3) + f(1))
    return year, per


# ---------------------------------------------------------------- smoothers

def movav(N, X, b, e):
    """Centred average of N terms (window t-h .. t-h+N-1) cut to b..e;
    running sums: start windows grow one value at a time, end ones shrink."""
    Y = arr()
    h = N // 2
    lo, hi = b, min(e, b - h + N - 1)
    s = f(0)
    for i in range(lo, hi + 1):
        s = f(s + X[i])
    Y[b] = s / f(hi - lo + 1)
    for t in range(b + 1, e + 1):
        if t - h + N - 1 <= e:
            hi += 1
            s = f(s + X[hi])
        if t - h > b:
            s = f(s - X[lo])
            lo += 1
        Y[t] = s / f(hi - lo + 1)
    return Y


def mov3(N, X, b, e):
    """Centred average of N terms whose end window sums continue the mean
    growth ratio of the first (last) three full windows geometrically."""
    S = arr()
    h = N // 2
    K, E = b + h, e - (N - h) + 1
    s = f(0)
    for i in range(K - h, K - h + N):
        s = f(s + X[i])
    S[K] = s
    for t in range(K + 1, E + 1):
        s = f(s + X[t - h + N - 1])
        s = f(s - X[t - h - 1])
        S[t] = s
    g = (S[K + 1] / S[K] + S[K + 2] / S[K + 1]) / f(2)
    for j in range(1, h + 1):
        S[K - j] = S[K - j + 1] / g
    g2 = (S[E] / S[E - 1] + S[E - 1] / S[E - 2]) / f(2)
    for j in range(1, e - E + 1):
        S[E + j] = S[E + j - 1] * g2
    Y = arr()
    for t in range(1, e + 1):
        Y[t] = S[t] / f(N)
    return Y


SPENCER = [-3, -6, -5, 3, 21, 46, 67, 74, 67, 46, 21, 3, -5, -6, -3]


def specv(X, n):
    W = arr()
    head = f(f(f(X[1] + X[2]) + X[3]) + X[4]) / f(4)
    tail = f(f(f(X[n - 3] + X[n - 2]) + X[n - 1]) + X[n]) / f(4)
    for i in range(1, 8):
        W[i] = head
    for i in range(1, n + 1):
        W[i + 7] = X[i]
    for i in range(n + 8, n + 15):
        W[i] = tail
    Y = arr()
    for i in range(1, n + 1):
        s = f(0)
        for k, w in enumerate(SPENCER):
            s = f(s + f(w) * W[i + k])
        Y[i] = s / f(320)
    return Y


def qtr(X, n):
    for g in range(1, (n + 2) // 3 + 1):
        m = f(f(X[3 * g - 2] + X[3 * g - 1]) + X[3 * g]) / f(3)
        X[3 * g - 2] = X[3 * g - 1] = X[3 * g] = m


def mean(X, i, j):
    s = f(0)
    for k in range(i, j + 1):
        s = f(s + X[k])
    return s / f(j - i + 1)


# ---------------------------------------------------------------- input

def fetch(st, values):
    """Scaling of the values as read into [1e4, 1e5] times their maximum,
    with the shift of a series that has values of 0 or below."""
    n = len(values)
    x = np.array(values, dtype=f)
    st.xread = arr()
    st.xread[1:n + 1] = x
    st.n = n
    lo, hi = x.min(), x.max()
    maxp = f(f(hi - f(2) * lo) + f(1)) if lo <= 0 else hi
    scale = maxp
    for _ in range(16):
        if scale > f(100000):
            scale = scale / f(10)
        if scale < f(10000):
            scale = scale * f(10)
    st.xdata = arr()
    for k in range(1, n + 1):
        st.xdata[k] = f(scale * x[k - 1]) / maxp
    st.descale = maxp / scale
    st.shift = f(0)
    if lo <= 0:
        c = f(f(f(1) - f(2) * lo) * scale) / maxp
        for k in range(1, n + 1):
            st.xdata[k] = f(st.xdata[k] + c)
        st.shift = c


def first_trend(st):
    """Deviation from the 75-term centred average, ends extended by the
    growth rates of the first and last windows 24 months apart."""
    if st.period == 2:
        q = st.n
        for k in range(q, 0, -1):
            st.xdata[3 * k - 2] = st.xdata[3 * k - 1] = st.xdata[3 * k] = st.xdata[k]
        st.n = 3 * q
        qtr(st.xdata, st.n)
    n = st.n
    X = st.xdata
    if st.detrending == 1:
        st.xdev = X.copy()
        return True
    L = 75
    h = (L + 1) // 2 - 1
    if L + 24 > n:
        return False
    A, B = mean(X, 1, L), mean(X, 25, L + 24)
    Z, Y = mean(X, n - L + 1, n), mean(X, n - L - 23, n - 24)
    gB = (flog(B) - flog(A)) / f(24)
    gE = (flog(Z) - flog(Y)) / f(24)
    T = arr()
    e = f(A - A * gB)
    for k in range(1, h + 1):
        T[h + 1 - k] = e
        e = f(e - gB * e)
    g = f(Z + Z * gE)
    for i in range(1, h + 1):
        T[n - h + i] = g
        g = f(g + gE * g)
    ma = movav(L, X, 1, n)
    for k in range(h + 1, n - h + 1):
        T[k] = ma[k]
    D = arr()
    for i in range(1, n + 1):
        D[i] = f(f(100) * X[i]) / T[i] if st.deviation == 0 else f(X[i] - T[i])
    if st.period == 2:
        qtr(D, n)
    st.xdev = D
    return True


# ---------------------------------------------------------------- span, extremes

def span_ratios(xdev, xsmooth, n):
    R = arr()
    for i in range(1, n + 1):
        R[i] = f(xdev[i] / xsmooth[i]) * f(100)
    r = []
    for k in range(1, 9):
        a = f(0)
        b = f(0)
        for j in range(1, n - k + 1):
            if R[j] != 0:
                a = f(a + f(abs(f(R[j + k] / R[j]) - f(1))) * f(100))
            b = f(b + f(abs(f(xsmooth[j + k] / xsmooth[j]) - f(1))) * f(100))
        r.append(a / b)
    return r


def span_rule(r):
    """6 when r(8) exceeds 1; otherwise the k of 1..5 with the largest ratio
    not above 1 or, when all five exceed 1, the k with the smallest ratio;
    the first k on ties. (Read literally, the adjusted ratio r - 51 of a
    ratio above 1 would rank the largest such ratio first; the rule's own
    summary and its worked case for five ratios above 1 both take the
    smallest, the span nearest to the one where the cycle dominates, and so
    does this reference.)"""
    if r[7] > f(1):
        return 6
    below = [k for k in range(1, 6) if r[k - 1] <= f(1)]
    if below:
        return max(below, key=lambda k: (r[k - 1], -k))
    return min(range(1, 6), key=lambda k: (r[k - 1], k))


def smoothing(st):
    n = st.n
    sm = specv(st.xdev, n)
    if st.span == 0:
        st.ratios = span_ratios(st.xdev, sm, n)
        st.span = span_rule(st.ratios)
    if st.period == 2:
        qtr(sm, n)
    if st.span < 3:
        st.span = 3
    d = arr()
    for i in range(1, n + 1):
        d[i] = f(st.xdev[i] / sm[i]) * f(100)
        if st.deviation != 0 or st.detrending != 0:
            d[i] = d[i] / f(100)
    s = f(0)
    s2 = f(0)
    for i in range(1, n + 1):
        s = f(s + d[i])
        s2 = f(s2 + d[i] * d[i])
    mu = s / f(n)
    var = f(s2 / f(n)) - mu * mu
    sd = fsqrt(var) if var > 0 else f(0)
    low, high = f(mu - f(3.5) * sd), f(mu + f(3.5) * sd)
    corr = arr()
    corr[1], corr[n] = st.xdev[1], st.xdev[n]
    extreme = False
    for i in range(2, n):
        if d[i] < low or d[i] > high:
            corr[i] = sm[i]
            extreme = True
        else:
            corr[i] = st.xdev[i]
    if extreme:
        st.xsmooth = movav(12, corr, 1, n)
        st.xspenb = specv(corr, n)
    else:
        st.xspenb = sm.copy()
        st.xsmooth = movav(12, st.xdev, 1, n)
    if st.period == 2:
        qtr(st.xsmooth, n)


# ---------------------------------------------------------------- tentative turns

def find(v, n, peak):
    """Opening-window and regular extremes of v; None when a 49th is found."""
    beyond = (lambda a, b: a > b) if peak else (lambda a, b: a < b)
    found = []
    s = 1
    J = s
    for i in range(s, s + 7):
        if not beyond(v[J], v[i]):   # the later of equal values
            J = i
    if J > s and all(beyond(v[J], v[J + k]) for k in range(1, 7)):
        found.append(J)
    for i in range(s + 6, n):
        if not beyond(v[i], v[i + 1]):
            continue
        if all(not beyond(v[j], v[i]) for j in range(i - 6, min(i + 6, n) + 1)):
            found.append(i)
        if len(found) >= 49:
            return None
    return found


def wtp(v, n):
    """Tentative turns: (status, first kind, merged alternating list)."""
    peaks = find(v, n, True)
    if peaks is None:
        return 9, 1, []
    troughs = find(v, n, False)
    if troughs is None or not troughs or not peaks:
        return 9, 1, []
    if len(peaks) + len(troughs) >= 50:
        return 9, 1, []
    events = sorted([(t, 0, 1) for t in peaks] + [(t, 1, 2) for t in troughs])
    out = []
    for obs, _, kind in events:
        if out and out[-1][1] == kind:
            prev = out[-1][0]
            later = v[obs] >= v[prev] if kind == 1 else v[obs] <= v[prev]
            if later:
                out[-1] = (obs, kind)
            continue
        out.append((obs, kind))
    first = out[0][1]
    turns = [o for o, _ in out]
    return (9 if len(turns) <= 2 else 0), first, turns


def kinds(first, count):
    return [first if k % 2 == 0 else 3 - first for k in range(count)]


def mdp(v, n, span, L, first, turns):
    R = max(span, 4) if span == L else 6
    h = R // 2
    out = []
    for t, kind in zip(turns, kinds(first, len(turns))):
        lo = h if t - R <= h else t - R
        hi = min(t + R, n - h)
        pos = t
        for q in range(lo, hi + 1):
            if (v[q] >= v[pos]) if kind == 1 else (v[q] <= v[pos]):
                pos = q
        out.append(pos)
        if len(out) >= 2 and out[-1] <= out[-2]:
            del out[-2:]
    return out


# ---------------------------------------------------------------- minimum cycle

class TurnList:
    def __init__(self, first, turns):
        self.items = [[t, k] for t, k in zip(turns, kinds(first, len(turns)))]

    def pos(self, t):
        for i, it in enumerate(self.items):
            if it[0] == t:
                return i
        return None

    def nxt(self, t, kind):
        """The first turn of the kind after t (None when there is none)."""
        if t is None:
            return None
        for it in self.items[self.pos(t) + 1:]:
            if it[1] == kind:
                return it[0]
        return None

    def prev(self, t, kind):
        for it in reversed(self.items[:self.pos(t)]):
            if it[1] == kind:
                return it[0]
        return None

    def remove(self, t):
        del self.items[self.pos(t)]

    def last(self):
        return self.items[-1][0]

    def first_kind(self):
        return self.items[0][1]


def min_cycle(v, first, turns, M=15):
    """The minimum-cycle rule; returns (status, first kind, list)."""
    L = TurnList(first, turns)
    removed = [0]

    def delete(t):
        L.remove(t)
        removed[0] += 1

    def double_peaks(Q, R):
        """Of the peaks Q and R (R may not exist) the higher stays, the later
        on equal heights; returns the one that stays."""
        if R is None:
            return Q
        if v[Q] <= v[R]:
            delete(Q)
            return R
        delete(R)
        return Q

    # Opening troughs closer than M.
    if L.items and L.items[0][1] == 2:
        A = L.items[0][0]
        X = L.nxt(A, 1)
        B = L.nxt(X, 2)
        while B is not None and B < A + M:
            if v[A] >= v[B]:
                delete(A)
                break
            Y = L.nxt(B, 1)
            delete(B)
            if Y is None:
                break
            if v[X] <= v[Y]:
                delete(X)
                X = Y
            else:
                delete(Y)
            B = L.nxt(X, 2)

    P = None
    for it in L.items:
        if it[1] == 1:
            P = it[0]
            break

    while P is not None:                              # step 4
        Q = L.nxt(P, 1)
        if Q is None:
            break
        T1 = L.nxt(P, 2)
        if Q < P + M:                                 # step 5
            T2 = L.nxt(Q, 2)
            if v[P] > v[Q]:
                q_last = L.last() == Q
                delete(Q)
                if q_last:
                    L.remove(T1)                          # without a line
                    break
                if v[T1] >= v[T2]:
                    delete(T1)
                else:
                    delete(T2)
                continue
            T0 = L.prev(P, 2)
            if T0 is None:                            # 5.2: P opens the list
                delete(P)
                cur = Q
                if T2 is not None and T2 < T1 + M:
                    if v[T1] >= v[T2]:
                        delete(T1)
                    else:
                        R = L.nxt(T2, 1)
                        delete(T2)
                        cur = double_peaks(Q, R)
                P = cur
                continue
            delete(P)                                 # 5.3
            if T2 is not None and T2 < T1 + M and v[T1] < v[T2]:
                R = L.nxt(T2, 1)
                delete(T2)
                cur = double_peaks(Q, R)
                if v[T0] < v[T1]:
                    delete(T1)
                else:
                    delete(T0)
                P = cur
            elif T2 is not None and T2 < T1 + M:
                delete(T1)
                P = Q
            else:
                if v[T0] >= v[T1]:
                    delete(T0)
                else:
                    delete(T1)
                P = Q
            continue
        # step 6: the troughs after P and after Q
        back = False
        while True:
            Q = L.nxt(P, 1)
            T1 = L.nxt(P, 2)
            T2 = L.nxt(Q, 2) if Q is not None else None
            if Q is None or T2 is None:
                P = None
                break
            if T2 >= T1 + M:
                P = Q
                back = True
                break
            if v[T1] < v[T2]:
                t2_last = L.last() == T2
                R = L.nxt(T2, 1)
                delete(T2)
                if t2_last:
                    P = None
                    break
                if v[Q] > v[R]:
                    delete(R)
                else:
                    delete(Q)
                continue
            delete(T1)
            R = L.nxt(T2, 1)
            if R is None or R >= Q + M:
                if v[P] > v[Q]:
                    delete(Q)
                else:
                    delete(P)
                    P = Q
                continue
            if v[Q] > v[R]:
                T3 = L.nxt(R, 2)
                delete(R)
                if v[P] > v[Q]:
                    delete(Q)
                else:
                    delete(P)
                    P = Q
                if T3 is not None:
                    if v[T2] < v[T3]:
                        delete(T3)
                    else:
                        delete(T2)
                back = True
                break
            delete(Q)
        if not back:
            break

    if removed[0] == 0 and len(L.items) == len(turns):
        return 99, first, list(turns)
    new = [it[0] for it in L.items]
    return 1, (L.first_kind() if L.items else first), new


def min_phase(first, turns):
    t = list(turns)
    n = len(t)
    while n >= 2:
        k = next((k for k in range(1, n) if t[k] - t[k - 1] < 5), None)
        if k is None:
            break
        if k == n - 1:
            t.pop()
            n -= 1
            break
        del t[k - 1:k + 1]
        n -= 2
        if n <= 2:
            break
    return t


# ---------------------------------------------------------------- end rules

def end_rules(xdev, n, first, turns):
    """Returns (first kind, list); an empty list abandons the series."""
    t = list(turns)
    if not t:
        return first, t
    Lt = t[-1]
    last_peak = kinds(first, len(t))[-1] == 1
    for j in range(Lt + 1, n + 1):
        if (xdev[j] >= xdev[Lt]) if last_peak else (xdev[j] <= xdev[Lt]):
            t.pop()
            break
    if not t:
        return first, t
    if t[-1] >= n - 5:
        t.pop()
    if not t:
        return first, t
    F = t[0]
    first_peak = first == 1
    for j in range(1, F):
        if (xdev[j] > xdev[F]) if first_peak else (xdev[j] < xdev[F]):
            t.pop(0)
            first = 3 - first
            break
    if not t:
        return first, t
    if t[0] < 6:
        t.pop(0)
        first = 3 - first
    return first, t


def tp4(st):
    st.turns = mdp(st.xwork, st.n, st.span, 5, st.first, st.turns)
    st.turns = mdp(st.xdev, st.n, st.span, st.span, st.first, st.turns)
    st.first, st.turns = end_rules(st.xdev, st.n, st.first, st.turns)
    return bool(st.turns)


# ---------------------------------------------------------------- final trend

def ndate(y, m):
    return 12 * (y - 1900) + m


def triple(st, turns):
    n = st.n
    quarterly = st.period == 2
    YR, MO = [], []
    for t in turns:
        y, m = convr(st, t)
        YR.append(y)
        MO.append(3 * m - 1 if quarterly else m)
    D0 = ndate(st.fyear, 1)
    N1 = ndate(YR[0], MO[0])
    dates = [ndate(y, m) for y, m in zip(YR, MO)]
    if N1 - D0 > 6:
        dates = [0, D0] + dates
        J = 2
    else:
        J = 1
    NT = len(dates)
    date = [None] + dates                      # 1-based
    X = arr()
    for i in range(1, n + 1):
        X[i] = flog(st.xdata[i])
    PH, W, MID = {}, {}, {}
    LP = NT - 1
    for k in range(J, NT):
        e = date[k + 1]
        if e < 0:
            raise ValueError("turn before 1900")
        if e == 0:
            LP = k - 1
            break
        a, b = date[k] - (D0 - 1), e - (D0 - 1)
        c = b - a
        s = f(f(0.5) * X[a])
        for i in range(a + 1, b):
            s = f(s + X[i])
        s = f(s + f(0.5) * X[b])
        PH[k] = s / f(c)
        W[k] = f(f(2) * f(c) * f(c)) / f(f(2) * f(c) - f(1))
        MID[k] = f(a + b) / f(2)
    TA, TM = {}, {}
    for m in range(J + 1, LP):
        TA[m] = f(f(PH[m - 1] + PH[m]) + PH[m + 1]) / f(3)
        TM[m] = f(f(MID[m - 1] + MID[m]) + MID[m + 1]) / f(3)
    P = arr()
    P[1] = X[1]
    fpos, r, s = 2, 1, 1
    Sprev = None
    for m in range(J + 1, LP):
        if m == LP - 1:
            break
        Sm = f(TA[m + 1] - TA[m]) / f(TM[m + 1] - TM[m])
        E = int(TM[m + 1])
        for i in range(fpos, E + 1):
            P[i] = f(P[i - 1] + Sm)
        sx = sum(float(X[i]) for i in range(r, E + 1))
        sp = sum(float(P[i]) for i in range(r, E + 1))
        adj = f((sx - sp) / (E - r + 1))
        for i in range(r, E + 1):
            P[i] = f(P[i] + adj)
        r, s, fpos = s, E + 1, E + 1
        Sprev = Sm
    C = n - fpos + 1
    SX = sum(float(X[i]) for i in range(fpos, n + 1))
    # Only the sum is in double precision: C times the single-precision
    # P(f-1) is a single-precision product, the difference and the quotient
    # are taken in double and the slope rounded to single precision.
    bslope = f((SX - float(f(f(C) * P[fpos - 1]))) / (C * (C + 1) // 2))
    if C <= 12:
        bslope = Sprev
    for i in range(fpos, n + 1):
        P[i] = f(P[i - 1] + bslope)
    if quarterly:
        qtr(P, n)
    FT = mov3(12, P, 1, n)
    if quarterly:
        qtr(FT, n)
    for i in range(1, n + 1):
        X[i] = fexp(X[i])
        FT[i] = fexp(FT[i])
    st.xdata = X
    dev = arr() + f(100)
    for i in range(1, n + 1):
        dev[i] = f(X[i] - FT[i]) if st.deviation == 1 else f(f(100) * X[i]) / FT[i]
    st.xdev = dev
    if quarterly:
        u1 = f(f(2) * FT[n] - FT[n - 3])
        u2 = f(f(2) * u1 - FT[n])
        FT[n + 1:n + 4] = u1
        FT[n + 4:n + 7] = u2
    else:
        for i in range(n + 1, n + 7):
            FT[i] = f(f(2) * FT[i - 1] - FT[i - 2])
    st.trend_file = [f(f(FT[i] - st.shift) * st.descale) for i in range(1, n + 7)]


def final_turns(st):
    """Kind of each final turn from the deviation at the turns, and its line."""
    t = st.turns
    Y = st.xdev
    peak = [None] * len(t)
    start = 0
    if st.first == 1 or len(t) == 1:
        peak[0] = st.first == 1
        start = 1
    for j in range(start, len(t) - 1):
        peak[j] = not (Y[t[j + 1]] > Y[t[j]])
    if len(t) >= 2 and start < len(t):
        peak[-1] = Y[t[-1]] > Y[t[-2]]
    p = 4 if st.period == 2 else 12
    out = []
    for obs, pk in zip(t, peak):
        y, per = convr(st, obs)
        k = (y - st.fyear) * p + per
        out.append(("P" if pk else "T", y, per, k, st.xread[k]))
    return out


# ---------------------------------------------------------------- the passes

def dating_cycle(st):
    """Stages 1 (smoothing) to 4 and the second visit of stage 3; False
    when the series ends without a turn list."""
    smoothing(st)
    # short moving average of SPAN terms for stage 4
    S, n = st.span, st.n
    h = S // 2
    xw = arr()
    s = f(0)
    for i in range(1, S + 1):
        s = f(s + st.xdev[i])
    for m in range(1 + h, n - h + 1):
        if m > 1 + h:
            s = f(s - st.xdev[m - h - 1])
            s = f(s + st.xdev[m - h + S - 1])
        xw[m] = s / f(S)
    for i in range(1, h + 1):
        xw[i] = xw[1 + h]
    for i in range(n - h + 1, n + 1):
        xw[i] = xw[n - h]
    if st.period == 2:
        qtr(xw, n)
    st.xwork = xw
    status, st.first, st.turns = wtp(st.xsmooth, n)
    if status == 0:
        st.turns = mdp(st.xspenb, n, st.span, 6, st.first, st.turns)
    elif st.turns:
        st.turns = mdp(st.xdev, n, st.span, 6, st.first, st.turns)
    if len(st.turns) >= 4:
        _, st.first, st.turns = min_cycle(st.xspenb, st.first, st.turns)
    if not tp4(st):
        return False
    if len(st.turns) >= 4:
        _, st.first, st.turns = min_cycle(st.xdev, st.first, st.turns)
    st.turns = min_phase(st.first, st.turns)
    return True


def date_series(st):
    if not first_trend(st):
        return
    if not dating_cycle(st):
        return
    if st.detrending == 1:
        st.final = final_turns(st)
        return
    turns, first = st.turns, st.first
    if st.tpinput != 1:
        turns, first = st.input_turns, st.input_first
    if len(turns) < 4:
        return
    st.first = first
    triple(st, turns)
    if not dating_cycle(st):
        return
    st.final = final_turns(st)


# ---------------------------------------------------------------- series files

def read_kuv(path):
    """The series of a SERIE.KUV file: options, first year, values, input turns."""
    lines = open(path).read().split("\n")
    i = 0
    out = []
    while i < len(lines) and lines[i].strip():
        card = lines[i]
        name = card[:13].strip()
        period, dev, tpin, detr = int(card[14]), int(card[16]), int(card[18]), int(card[20])
        nyears = int(card[24:26])
        i += 2
        label, pairs = None, []
        if tpin == 0 and detr != 1:
            rec = lines[i]
            label = rec[:4]
            for k in range(17):
                per, yr = rec[4 + 4 * k:6 + 4 * k].strip(), rec[6 + 4 * k:8 + 4 * k].strip()
                pairs.append((int(per or 0), int(yr or 0)))
            i += 1
        p = 4 if period == 2 else 12
        values, fyear = [], None
        for j in range(nyears):
            rec = lines[i + j]
            if fyear is None:
                fyear = int(rec[1:5])
            for v in range(p):
                field = rec[6 + 15 * v:21 + 15 * v].strip()
                values.append(float(field) if field else 0.0)
        i += nyears
        while values and values[-1] == 0.0:
            values.pop()
        out.append(dict(name=name, period=period, deviation=dev, tpinput=tpin, detrending=detr, fyear=fyear,
                        values=values, label=label, pairs=pairs))
    return out


def run_kuv_series(d):
    st = State()
    st.period, st.deviation, st.tpinput, st.detrending = d["period"], d["deviation"], d["tpinput"], d["detrending"]
    st.fyear = d["fyear"]
    fetch(st, d["values"])
    if d["label"] is not None:
        p, s = (4, 3) if st.period == 2 else (12, 1)
        st.input_turns = [((yr - st.fyear + 1900) * p + per) * s for per, yr in d["pairs"] if per != 0]
        st.input_first = 2 if d["label"] == "T   " else 1
    date_series(st)
    return st


# ---------------------------------------------------------------- constructed cases

def fmt(x):
    return repr(float(x))


class Writer:
    def __init__(self):
        self.lines = []

    def case(self, rule, name, items):
        self.lines.append("case %s %s" % (rule, name))
        for key, vals in items:
            self.lines.append(" ".join([key] + [str(v) for v in vals]))
        self.lines.append("end")


def curve(n, base=100.0):
    v = arr()
    v[1:n + 1] = f(base)
    return v


def with_points(n, pts, base=100.0):
    v = curve(n, base)
    for t, x in pts.items():
        v[t] = f(x)
    return v


def vals(v, n):
    return [fmt(v[i]) for i in range(1, n + 1)]


def test_cases(w):
    n = 120
    # Peaks d months apart, the later lower: d < 15 removes it, d >= 15 keeps it.
    for d in (14, 15, 16):
        tl = [20, 40, 40 + d // 2, 40 + d, 40 + d + 20]
        # T20 P40 T(40+d/2) P(40+d) T(60+d)
        vv = {20: 90, 40: 110, 40 + d // 2: 95, 40 + d: 108, 60 + d: 92}
        v = with_points(n, vv)
        status, first, out = min_cycle(v, 2, tl)
        w.case("test", "peaks_%d_apart" % d, [("n", [n]), ("v", vals(v, n)), ("first", [2]), ("turns", tl),
                                             ("expect_first", [first]), ("expect", out), ("status", [status])])
        # troughs d apart after the first peak
        tl = [20, 40, 40 + d // 2, 40 + d, 60 + d]
        vv = {20: 110, 40: 90, 40 + d // 2: 105, 40 + d: 93, 60 + d: 112}
        v = with_points(n, vv)
        status, first, out = min_cycle(v, 1, tl)
        w.case("test", "troughs_%d_apart" % d, [("n", [n]), ("v", vals(v, n)), ("first", [1]), ("turns", tl),
                                               ("expect_first", [first]), ("expect", out), ("status", [status])])
        # opening troughs d apart
        tl = [10, 10 + d // 2, 10 + d, 30 + d, 50 + d]
        vv = {10: 92, 10 + d // 2: 104, 10 + d: 90, 30 + d: 111, 50 + d: 91}
        v = with_points(n, vv)
        status, first, out = min_cycle(v, 2, tl)
        w.case("test", "opening_troughs_%d_apart" % d,
               [("n", [n]), ("v", vals(v, n)), ("first", [2]), ("turns", tl),
                ("expect_first", [first]), ("expect", out), ("status", [status])])
    # Equal values: the later stays.
    cases = {
        "equal_peaks_close": (1, [20, 26, 32, 50, 70], {20: 110, 26: 95, 32: 110, 50: 90, 70: 108}),
        "equal_troughs_close": (1, [20, 35, 42, 50, 70], {20: 110, 35: 90, 42: 105, 50: 90, 70: 108}),
        "earlier_peak_higher_last": (2, [10, 30, 38, 42], {10: 90, 30: 112, 38: 95, 42: 108}),
        "later_peak_higher_first": (1, [10, 18, 22, 45, 70], {10: 105, 18: 92, 22: 110, 45: 91, 70: 109}),
        "later_peak_higher_mid": (2, [10, 30, 36, 40, 60, 80], {10: 90, 30: 105, 36: 97, 40: 111, 60: 92, 80: 109}),
        "later_peak_higher_troughs_close": (2, [10, 30, 36, 40, 46, 70, 90],
                                            {10: 90, 30: 105, 36: 93, 40: 111, 46: 95, 70: 107, 90: 94}),
        "no_distance_short": (1, [15, 35, 55, 75, 95], {15: 110, 35: 90, 55: 110, 75: 90, 95: 110}),
        "opening_troughs_equal": (2, [10, 16, 22, 45, 70], {10: 90, 16: 104, 22: 90, 45: 111, 70: 92}),
        "peaks_close_equal_troughs": (2, [10, 30, 36, 42, 60, 80],
                                      {10: 90, 30: 110, 36: 94, 42: 106, 60: 94, 80: 108}),
        "peaks_close_troughs_close_equal": (2, [10, 30, 36, 42, 50, 75],
                                            {10: 95, 30: 106, 36: 94, 42: 110, 50: 94, 75: 108}),
        "three_peaks_close": (2, [10, 30, 35, 40, 45, 50, 80, 100],
                              {10: 90, 30: 108, 35: 96, 40: 110, 45: 95, 50: 109, 80: 91, 100: 107}),
    }
    for name, (first0, tl, vv) in cases.items():
        v = with_points(n, vv)
        status, first, out = min_cycle(v, first0, tl)
        w.case("test", name, [("n", [n]), ("v", vals(v, n)), ("first", [first0]), ("turns", tl),
                              ("expect_first", [first]), ("expect", out), ("status", [status])])


def phase_cases(w):
    for name, tl in {
        "phase_4_inside": [10, 30, 34, 60, 80, 100],
        "phase_5_inside": [10, 30, 35, 60, 80, 100],
        "phase_6_inside": [10, 30, 36, 60, 80, 100],
        "phase_4_last": [10, 30, 50, 70, 74],
        "phase_5_last": [10, 30, 50, 70, 75],
        "phase_4_first": [10, 14, 40, 60, 80],
        "phases_3_10_4": [10, 13, 23, 27],
        "two_short_phases": [10, 12, 30, 33, 60, 80],
    }.items():
        w.case("phase", name, [("turns", tl), ("first", [1]), ("expect", min_phase(1, tl))])


def bump(v, n, centre, height, width):
    """A smooth bump (height at the centre, cosine over the width) on v."""
    for t in range(max(1, centre - width), min(n, centre + width) + 1):
        v[t] = f(float(v[t]) + height * 0.5 * (1 + np.cos(np.pi * (t - centre) / width)))


def wtp_cases(w):
    n = 120
    # Peaks and troughs of a smooth cycle, with plateaus and ties.
    base = np.array([0.0] + [100.0 + 8.0 * np.sin(2 * np.pi * t / 40.0) for t in range(1, n + 1)])
    cases = {}
    v = arr()
    v[:n + 1] = base.astype(f)
    cases["sine_40"] = v.copy()
    # a plateau of equal maxima at the first peak (t = 10 .. 13)
    p = v.copy()
    for t in range(10, 14):
        p[t] = f(108.5)
    cases["plateau_peak"] = p
    # a flat stretch at a trough: t = 29 .. 32 equal
    q = v.copy()
    for t in range(29, 33):
        q[t] = f(91.0)
    cases["flat_trough"] = q
    # the largest of the first seven at the first point, then at the second
    a = v.copy()
    a[1] = f(120)
    cases["opening_max_first"] = a
    b = v.copy()
    b[2] = f(120)
    cases["opening_max_second"] = b
    c = v.copy()
    c[7] = f(120)
    cases["opening_max_seventh"] = c
    # two peaks without a trough between them on the tentative search
    d = v.copy()
    bump(d, n, 20, 12.0, 3)
    cases["double_peak"] = d
    # equal double peak
    e = v.copy()
    e[50] = e[51] = f(108.2)
    e[52] = f(104.0)
    e[53] = f(108.2)
    cases["equal_double_peak"] = e
    # monotone: no trough
    m = arr()
    for t in range(1, n + 1):
        m[t] = f(100 + t)
    cases["monotone"] = m
    # a turn near each end
    g = v.copy()
    bump(g, n, 117, -20.0, 3)
    cases["trough_near_end"] = g
    # a rival maximum d observations after a local maximum (and a rival
    # minimum d before a local minimum) on a flat curve
    for dd in (5, 6, 7):
        r = with_points(n, {20: 104, 40: 96, 60: 105, 60 + dd: 106, 90: 95 - 0, 90 - dd: 94, 110: 103})
        cases["rival_%d_away" % dd] = r
    for name, cv in cases.items():
        status, first, out = wtp(cv, n)
        w.case("wtp", name, [("n", [n]), ("v", vals(cv, n)), ("status", [status]), ("expect_first", [first]),
                             ("expect", out)])


def mdp_cases(w):
    n = 120
    # a rival extreme 5, 6 and 7 observations from a tentative turn
    for d in (5, 6, 7):
        for span, L in ((3, 6), (5, 5), (4, 4), (5, 3), (6, 6)):
            v = with_points(n, {40: 110, 40 + d: 111, 70: 90, 70 - d: 89})
            tl = [40, 70]
            w.case("mdp", "rival_%d_span%d_L%d" % (d, span, L),
                   [("n", [n]), ("span", [span]), ("L", [L]), ("v", vals(v, n)), ("first", [1]), ("turns", tl),
                    ("expect", mdp(v, n, span, L, 1, tl))])
    for d in (3, 4, 5):
        v = with_points(n, {40: 110, 40 + d: 111, 70: 90, 70 - d: 89})
        w.case("mdp", "rival_%d_span3_L3" % d,
               [("n", [n]), ("span", [3]), ("L", [3]), ("v", vals(v, n)), ("first", [1]), ("turns", [40, 70]),
                ("expect", mdp(v, n, 3, 3, 1, [40, 70]))])
    # equal rival: moves to the later
    v = with_points(n, {40: 110, 44: 110, 36: 110})
    w.case("mdp", "equal_rivals", [("n", [n]), ("span", [3]), ("L", [6]), ("v", vals(v, n)), ("first", [1]),
                                   ("turns", [40]), ("expect", mdp(v, n, 3, 6, 1, [40]))])
    # near the start and the end
    v = with_points(n, {2: 90, 1: 80, 5: 85, 115: 110, 118: 120, 119: 125})
    w.case("mdp", "near_ends", [("n", [n]), ("span", [3]), ("L", [6]), ("v", vals(v, n)), ("first", [2]),
                                ("turns", [2, 115]), ("expect", mdp(v, n, 3, 6, 2, [2, 115]))])
    # crossing turns
    v = with_points(n, {40: 105, 45: 95, 38: 94, 47: 106, 70: 108})
    w.case("mdp", "cross_over", [("n", [n]), ("span", [3]), ("L", [6]), ("v", vals(v, n)), ("first", [1]),
                                 ("turns", [40, 45, 70]), ("expect", mdp(v, n, 3, 6, 1, [40, 45, 70]))])


def tp4_cases(w):
    n = 60
    cases = {
        "last_peak_equal_later": (2, [10, 25, 35, 45], {10: 90, 25: 110, 35: 92, 45: 108, 55: 108}),
        "last_peak_all_lower": (2, [10, 25, 35, 45], {10: 90, 25: 110, 35: 92, 45: 108, 55: 107.99}),
        "last_trough_equal_later": (2, [10, 25, 40], {10: 90, 25: 110, 40: 92, 52: 92}),
        "last_trough_all_higher": (2, [10, 25, 40], {10: 90, 25: 110, 40: 92, 52: 92.01}),
        "last_turn_n_minus_5": (2, [10, 25, 35, 55], {10: 90, 25: 110, 35: 92, 55: 112}),
        "last_turn_n_minus_6": (2, [10, 25, 35, 54], {10: 90, 25: 110, 35: 92, 54: 112}),
        "first_turn_at_5": (2, [5, 20, 35, 45], {5: 90, 20: 110, 35: 92, 45: 108}),
        "first_turn_at_6": (2, [6, 20, 35, 45], {6: 90, 20: 110, 35: 92, 45: 108}),
        "first_trough_equal_earlier": (2, [12, 25, 35, 45], {3: 90, 12: 90, 25: 110, 35: 92, 45: 108}),
        "first_trough_lower_earlier": (2, [12, 25, 35, 45], {3: 89.99, 12: 90, 25: 110, 35: 92, 45: 108}),
        "first_peak_higher_earlier": (1, [12, 25, 35, 45], {2: 111, 12: 110, 25: 90, 35: 108, 45: 92}),
        "both_removed": (1, [20, 40], {20: 110, 40: 90, 10: 111, 50: 89}),
    }
    # the first move looks 6 observations around a turn on the short average
    # (the rival at 30 is 5 after the peak); the second only max(SPAN, 4) on
    # the series itself
    xw = with_points(n, {10: 90, 25: 110, 30: 111, 35: 92, 45: 108})
    xd = with_points(n, {10: 90, 25: 110, 29: 109, 35: 92, 45: 108})
    st = State()
    st.n, st.span, st.first, st.turns = n, 3, 2, [10, 25, 35, 45]
    st.xdev, st.xwork = xd, xw
    ok = tp4(st)
    w.case("tp4", "first_move_radius_6", [("n", [n]), ("span", [3]), ("xwork", vals(xw, n)), ("xdev", vals(xd, n)),
                                          ("first", [2]), ("turns", [10, 25, 35, 45]), ("stage", [3 if ok else 1]),
                                          ("expect_first", [st.first]), ("expect", st.turns)])
    for name, (first, tl, vv) in cases.items():
        v = with_points(n, vv)
        st = State()
        st.n, st.span, st.first, st.turns = n, 3, first, list(tl)
        st.xdev = v
        st.xwork = v.copy()
        ok = tp4(st)
        w.case("tp4", name, [("n", [n]), ("span", [3]), ("xwork", vals(v, n)), ("xdev", vals(v, n)),
                             ("first", [first]), ("turns", tl), ("stage", [3 if ok else 1]),
                             ("expect_first", [st.first]), ("expect", st.turns)])


def end_length(n, turns, D0=1):
    """Length of the end segment of the preliminary trend for turns given as
    observations of a monthly series (the date list as the final trend
    builds it)."""
    dates = list(turns)
    J = 1
    if dates[0] - D0 > 6:
        dates = [0, D0] + dates
        J = 2
    NT = len(dates)
    date = [None] + dates
    MID = {k: f(date[k] + date[k + 1]) / f(2) for k in range(J, NT)}
    LP = NT - 1
    TM = f(f(MID[LP - 2] + MID[LP - 1]) + MID[LP]) / f(3)
    return n - int(TM)


def triple_cases(w):
    n = 120
    t = np.arange(1, n + 1)
    x = 10000.0 * np.exp(0.004 * t - 0.00003 * t * t) * (1.0 + 0.03 * np.sin(2 * np.pi * t / 40.0))
    lists = {
        "first_turn_6_months_in": [7, 30, 50, 70, 90, 108],
        "first_turn_7_months_in": [8, 30, 50, 70, 90, 108],
    }
    # end segments of 12 and 13 months: the last turn placed by search
    for want in (12, 13):
        found = None
        for a in range(95, 112):
            for b in range(a + 3, 117):
                for c in range(b + 3, 120):
                    if found is None and end_length(n, [10, 30, 50, 70, 90, a, b, c]) == want:
                        found = [10, 30, 50, 70, 90, a, b, c]
        lists["end_segment_%d" % want] = found
    for name, tl in lists.items():
        for period in (1, 2):
            st = State()
            st.n, st.period, st.fyear, st.deviation = n, period, 1970, 0
            st.xdata = arr()
            if period == 2:
                xq = x.reshape(-1, 3).mean(axis=1)
                for k in range(1, n // 3 + 1):
                    st.xdata[3 * k - 2:3 * k + 1] = f(xq[k - 1])
                turns = [3 * ((o + 2) // 3) for o in tl]  # last month of the quarter
            else:
                st.xdata[1:n + 1] = x.astype(f)
                turns = tl
            xin = st.xdata.copy()
            triple(st, turns)
            w.case("triple", "%s_%s" % (name, "quarterly" if period == 2 else "monthly"),
                   [("n", [n]), ("period", [period]), ("xdata", vals(xin, n)), ("turns", turns)]
                   + ([("end_length", [end_length(n, tl)])] if period == 1 else [])
                   + [("xdev", vals(st.xdev, n))])


def span_cases(w):
    for name, r in {
        "example_of_the_rule": [1.8, 1.2, 0.9, 0.7, 0.6, 0.5, 0.5, 0.5],
        "eighth_above_one": [1.8, 1.2, 0.9, 0.7, 0.6, 0.5, 0.5, 1.01],
        "eighth_exactly_one": [1.8, 1.2, 0.9, 0.7, 0.6, 0.5, 0.5, 1.0],
        "all_five_above_one": [1.9, 1.5, 1.2, 1.1, 1.3, 0.5, 0.5, 0.5],
        "one_exactly": [0.2, 0.4, 0.6, 0.8, 1.0, 0.5, 0.5, 0.5],
        "ties_first_wins": [0.5, 0.5, 0.3, 0.2, 0.1, 0.5, 0.5, 0.5],
        "large_but_below_one_at_two": [0.3, 0.99, 1.5, 2.0, 2.5, 0.5, 0.5, 0.5],
    }.items():
        rr = [f(x) for x in r]
        w.case("span", name, [("ratios", r), ("span", [span_rule(rr)])])


# ---------------------------------------------------------------- real series

def us_unemployment():
    """US civilian unemployment rate, quarterly 1960 Q1 .. 2002 Q4 (the
    macroeconomic data that statsmodels ships)."""
    import statsmodels.api as sm
    d = sm.datasets.macrodata.load_pandas().data
    sel = d[(d.year >= 1960) & (d.year <= 2002)]
    return [float(x) for x in sel.unemp.values], 1960


def write_kuv(path, name, title, period, codes, fyear, values, turn_record=None):
    sys.path.insert(0, HERE)
    from make_kuv import block
    lines = block(name, title, period, codes, fyear, values)
    if turn_record is not None:
        lines.insert(2, turn_record)
    with open(path, "w") as fh:
        fh.write("\n".join(lines) + "\n")


def series_cases(w):
    examples = os.path.join(HERE, "..", "..", "..", "examples", "MIKUV.KUV")
    files = [("examples/MIKUV.KUV", d) for d in read_kuv(examples)]
    u, y0 = us_unemployment()
    write_kuv(os.path.join(HERE, "usunemp.kuv"), "USUNEMP", "US UNEMPLOYMENT RATE, QUARTERLY", 2, (0, 1, 0, 1),
              y0, u)
    files += [("tests/data/mikuv/usunemp.kuv", d) for d in read_kuv(os.path.join(HERE, "usunemp.kuv"))]
    # The drivers series of the example with turning points given: troughs
    # and peaks read off its seasonally adjusted values by hand.
    ex = [d for d in read_kuv(examples) if d["name"] == "UKDRIVER"][0]
    pairs = [(2, 71), (12, 72), (10, 74), (12, 76), (1, 78), (9, 79), (6, 81)]
    rec = "T   " + "".join("%2d%2d" % p for p in pairs) + " " * (4 * (17 - len(pairs))) + "  "
    write_kuv(os.path.join(HERE, "ukdriver_input_turns.kuv"), "UKDRIVIN",
              "UK DRIVERS, TURNING POINTS GIVEN", 1, (0, 0, 0, 1), ex["fyear"], ex["values"], rec)
    files += [("tests/data/mikuv/ukdriver_input_turns.kuv", d)
              for d in read_kuv(os.path.join(HERE, "ukdriver_input_turns.kuv"))]
    # Detrended cycles whose peaks (and troughs) lie 14, 15 and 16 months
    # apart (monthly), and 12, 15 and 18 months apart (quarterly), with a
    # small fixed irregular that breaks ties.
    lines = []
    for per, months, count in ((1, 14, 240), (1, 15, 240), (1, 16, 240), (2, 12, 80), (2, 15, 80), (2, 18, 80)):
        t = np.arange(1, count + 1)
        step = 1 if per == 1 else 3
        rng = np.random.default_rng(5)
        v = 100 + 10 * np.sin(2 * np.pi * (t * step) / months) + 0.05 * rng.standard_normal(count)
        sys.path.insert(0, HERE)
        from make_kuv import block
        lines += block("CYC%02d%s" % (months, "M" if per == 1 else "Q"), "CYCLE OF %d MONTHS" % months, per,
                       (1, 1, 1, 1), 1970, v)
    with open(os.path.join(HERE, "cycles.kuv"), "w") as fh:
        fh.write("\n".join(lines) + "\n")
    files += [("tests/data/mikuv/cycles.kuv", d) for d in read_kuv(os.path.join(HERE, "cycles.kuv"))]
    for path, d in files:
        st = run_kuv_series(d)
        items = [("file", [path]), ("name", [d["name"]]), ("span", [st.span])]
        if st.ratios is not None:
            items.append(("ratios", [fmt(x) for x in st.ratios]))
        for kind, y, per, k, x in (st.final or []):
            items.append(("turn", [kind, y, per, k, "%.2f" % x]))
        if st.trend_file is not None:
            items.append(("trend", ["%.2f" % x for x in st.trend_file]))
        w.case("series", d["name"], items)


def main():
    w = Writer()
    test_cases(w)
    phase_cases(w)
    wtp_cases(w)
    mdp_cases(w)
    tp4_cases(w)
    span_cases(w)
    triple_cases(w)
    series_cases(w)
    with open(os.path.join(HERE, "dating_reference.txt"), "w") as fh:
        fh.write("# Written by dating_reference.py; do not edit.\n")
        fh.write("\n".join(w.lines) + "\n")


if __name__ == "__main__":
    main()
