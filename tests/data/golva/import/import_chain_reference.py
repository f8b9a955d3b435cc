# Reference values of GOLVA's method 2 on the model and series that it
# imports from the ZEVRO run of zevro_auto (the airline passengers): the
# linearised series of SERIES/XLIN.T (seven header records) in logarithms,
# the model (0,1,1)(0,1,1) with MA1 -0.11817 and MA2 -0.48308 as the listing
# AIRLINE.ZVR prints them, and the tangent Butterworth filter of order 4 and
# cut-off 0.1 pi. The series is extended by 300 best linear forecasts and
# backcasts, then H(B)H(F) is applied (the method of
# ../wiener_kolmogorov_reference.py, whose routines this script uses).
#   python3 import_chain_reference.py
import os, sys
import numpy as np, scipy.signal as ss
here = os.path.dirname(os.path.abspath(__file__))
sys.argv = [sys.argv[0]]
src = open(os.path.join(here, '..', 'wiener_kolmogorov_reference.py')).read()
ns = {}
exec(src.split("b, a = ss.butter")[0], ns)

with open(os.path.join(here, 'zevro_auto', 'SERIES', 'XLIN.T')) as f:
    lines = f.read().split('\n')[7:]
y = np.log(np.array([float(v) for v in lines if v.strip()][:144]))
b, a = ss.butter(4, 0.1)
delta = np.convolve([1, -1], ns['seasonal'](-1, 12))
theta = np.convolve([1, -0.11817], ns['seasonal'](-0.48308, 12))
s = ns['symmetric'](b, a, ns['extend'](y, delta, theta))
L = ns['L']
print('logs  ', ', '.join('%.15g' % s[L + i - 1] for i in (1, 2, 3, 72, 142, 143, 144)))
print('levels', ', '.join('%.15g' % np.exp(s[L + i - 1]) for i in (1, 2, 3, 72, 142, 143, 144)))
