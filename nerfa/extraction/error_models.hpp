// Models of the final estimation errors of the components: the error of the
// Wiener-Kolmogorov estimator on a long series, as an ARMA process in the
// model's MA polynomial.
#pragma once

namespace nerfa {

// Fills ERRT, ERRS and ERRC of SIGEXERRORS from the component models of
// COMPMODELS, the innovation variances of SIGEXRESULTS and the irregular
// variance of ESTSPECTRA: place 1 the variance of the final estimation error,
// places 2 .. MQ + 1 its autocorrelations of lags 1 .. MQ; all 0 for a
// component that is absent.
// The error of component x, with y the sum of the other components, follows
//   theta(B) e(t) = thx(B) thy(B) b(t),  Var b = Vx Vy,
// where thy, Vy come from the spectral factorisation of the numerator of y's
// spectrum over the AR of y:
//   trend-cycle  Vs |ths phic|^2 + Vc |thc phis|^2 + Vu |phis phic|^2
//   transitory   Vs |ths phip|^2 + Vp |thp phis|^2 + Vu |phip phis|^2
// (thy = 1 and Vy = Vu when y is the irregular alone), and the seasonal's
// complement is the SA series (thy = THSA, Vy = VARSA), so that ERRS also
// serves as the error model of the SA series. The numerator keeps every lag
// its terms have, also those of a transitory MA that holds the polynomial
// part of the spectrum and so is longer than its AR.
void final_error_models(int MQ);

}  // namespace nerfa
