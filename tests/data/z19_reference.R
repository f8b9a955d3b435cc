# Reference values of tests/zevro/zevro_fixed_skipping_run_test.cpp: the two
# series of z19_airpassengers_missing.txt and z19_usaccdeaths_missing.txt with
# their ARIMA models held at the given coefficients. Run: Rscript z19_reference.R
#
# For each series:
#  - KalmanSmooth on a fresh makeARIMA(phi, theta, Delta, kappa = 1e9): every
#    missing value Z'a(t|n) with its variance Z'P(t|n)Z (units of sigma2);
#  - arima(..., fixed = the coefficients, method = "ML", kappa = 1e9): sigma2,
#    the residual sum of squares over the residuals of the diffuse likelihood;
#    the standard error of a missing value is sqrt(sigma2 Z'P(t|n)Z);
#  - predict(fit): the forecasts and their standard errors;
#  - KalmanForecast after KalmanRun on the series whose missing values within
#    the first d observations are replaced by their smoothed values: the
#    standard errors of forecasts that take those values as known;
#  - the exact generalised least squares of the differenced series
#    w = Delta(B) y, t = d + 1 .. n (stationary ARMA, covariance from the
#    psi-weights), the missing values entering w linearly: their estimates and
#    standard errors without the diffuse approximation of kappa.
ref <- function(y, phi, theta, Delta, order, fixed, h) {
  mod <- makeARIMA(phi, theta, Delta, kappa = 1e9)
  miss <- which(is.na(y)); d <- length(Delta)
  sm <- KalmanSmooth(y, mod, nit = 0L)
  val <- sapply(miss, function(t) sum(mod$Z * sm$smooth[t, ]))
  vr <- sapply(miss, function(t) drop(t(mod$Z) %*% sm$var[t, , ] %*% mod$Z))
  fit <- arima(y, order = order, seasonal = list(order = c(0, 1, 1), period = 12), fixed = fixed,
               transform.pars = FALSE, include.mean = FALSE, method = "ML", kappa = 1e9)
  p <- predict(fit, n.ahead = h)
  z <- y; for (t in miss[miss <= d]) z[t] <- val[match(t, miss)]
  run <- KalmanRun(z, makeARIMA(phi, theta, Delta, kappa = 1e9), update = TRUE)
  known <- KalmanForecast(h, attr(run, "mod"))
  # Exact GLS on the differenced series.
  dp <- c(1, -Delta); n <- length(y); tt <- (d + 1):n; m <- length(tt)
  w <- numeric(m); A <- matrix(0, m, length(miss))
  for (i in seq_len(m)) for (j in 0:d) {
    s <- tt[i] - j
    if (s %in% miss) A[i, match(s, miss)] <- A[i, match(s, miss)] + dp[j + 1] else w[i] <- w[i] + dp[j + 1] * y[s]
  }
  psi <- c(1, ARMAtoMA(phi, theta, 3000))
  g <- sapply(0:(m - 1), function(k) sum(psi[1:(length(psi) - k)] * psi[(1 + k):length(psi)]))
  L <- t(chol(toeplitz(g)))
  wt <- forwardsolve(L, w); At <- forwardsolve(L, A)
  b <- -qr.coef(qr(At), wt); r <- wt + At %*% b
  s2 <- sum(r^2) / (m - length(miss))
  cat("sigma2", format(fit$sigma2, digits = 15), " residuals", fit$nobs, " GLS sigma2", format(s2, digits = 15), "\n")
  print(data.frame(t = miss, value = val, se = sqrt(fit$sigma2 * vr), gls = b,
                   gls_se = sqrt(s2 * diag(solve(crossprod(At))))), digits = 13)
  print(data.frame(forecast = p$pred, se = p$se, se_known = sqrt(fit$sigma2 * known$var)), digits = 13)
}
y <- ts(log(as.numeric(AirPassengers)), frequency = 12); y[c(1, 73)] <- NA
ref(y, numeric(0), c(-0.4, rep(0, 10), -0.6, 0.24), c(1, rep(0, 10), 1, -1), c(0, 1, 1), c(-0.4, -0.6), 16)
u <- ts(as.numeric(USAccDeaths), frequency = 12); u[c(1, 3, 4, 30, 31, 50)] <- NA
ref(u, 0.3, c(-0.5, rep(0, 10), -0.6, 0.3), c(1, rep(0, 10), 1, -1), c(1, 1, 1), c(0.3, -0.5, -0.6), 25)
