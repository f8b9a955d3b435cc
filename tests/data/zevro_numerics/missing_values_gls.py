# Reference values of the quarterly USAccDeaths sums with 8 missing values
# (trace-and-missing-values.SERIE, series USACCDEA), airline model in logs
# with a mean at the MA estimates the program lists (-0.83946, -0.95143):
# generalised least squares on the differenced series with the missing
# observations as additive-outlier regressors, the MA(5) covariance exact.
# Prints the mean and each interpolation with its standard error and level.
import numpy as np
v = [26301.95,None,31829.44,27891.54,22844.17,26673.9,None,26485.18,None,26764.14,None,24583.8,22903.75,25464.78,None,None,22632.12,26182.57,28256.53,25655.25,22689.23,None,29486.98,None]
n = len(v); miss = [i for i,a in enumerate(v) if a is None]
y = np.array([0.0 if a is None else np.log(a) for a in v])
def diff(a):  # (1-B)(1-B^4)
    a = a[1:] - a[:-1]
    return a[4:] - a[:-4]
w = diff(y)
X = [np.ones(len(w))]
for i in miss:
    e = np.zeros(n); e[i] = 1.0; X.append(diff(e))
X = np.array(X).T
th, Th = -0.83946, -0.95143
ma = np.zeros(6); ma[0]=1; ma[1]=th; ma[4]=Th; ma[5]=th*Th
m = len(w)
g = [sum(ma[k]*ma[k+h] for k in range(6-h)) for h in range(6)]
S = np.zeros((m,m))
for i in range(m):
    for j in range(m):
        h = abs(i-j)
        if h < 6: S[i,j] = g[h]
L = np.linalg.cholesky(S)
Wt = np.linalg.solve(L, w); Xt = np.linalg.solve(L, X)
beta, *_ = np.linalg.lstsq(Xt, Wt, rcond=None)
res = Wt - Xt@beta; ssq = res@res
s2 = ssq/(m - 2 - X.shape[1])
C = s2*np.linalg.inv(Xt.T@Xt)
se = np.sqrt(np.diag(C))
print("mu", beta[0], se[0])
for k,i in enumerate(miss):
    print("INT", i+1, -beta[k+1], se[k+1], np.exp(-beta[k+1]))

