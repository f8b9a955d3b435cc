# Reference t-values of the quiet regression pass on designs that are not of
# full column rank (tests/zevro/modelling/concentrated_regression_test.cpp).
# The triangle R stands for the design; its columns in the span of the
# others are left out, and the estimable coefficients keep the estimates and
# t-values of the least-squares fit on the remaining columns:
# b = lstsq(A, y), C = s2 (A'A)^-1, s2 = 12.5 / 120, t = b / sqrt(diag C).
import numpy as np
y = np.array([3.0, -1.2, 0.9, 2.4])
s2 = 12.5 / 120
cases = {
    # column 4 vanishes (a leap-year column on a span without a 29 February)
    "zero_column": (np.array([[2.0, 0.5, -0.3, 0.0], [0, 1.5, 0.2, 0.0], [0, 0, 0.8, 0.0], [0, 0, 0, 0.0]]), [0, 1, 2]),
    # column 3 = 2 x column 1 (an outlier that coincides with the mean)
    "collinear": (np.array([[2.0, 0.5, 4.0, 0.1], [0, 1.5, 0.0, -0.4], [0, 0, 0.0, 0.25], [0, 0, 0, 1.2]]), [0, 1, 3]),
}
for name, (R, keep) in cases.items():
    A = R[:, keep]
    b = np.linalg.lstsq(A, y, rcond=None)[0]
    C = s2 * np.linalg.inv(A.T @ A)
    t = b / np.sqrt(np.diag(C))
    print(name, "columns", [k + 1 for k in keep], "b", repr(list(b)), "t", repr(list(t)))
