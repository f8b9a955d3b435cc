# An independent re-computation, in R, of the identification decisions for
# the thirteen series of bench/data/SERIES (run: Rscript
# tests/data/bench_series_models.R from the project's root; output in
# bench_series_models.txt).
#
# It approximates the rules with R's own estimators and without the calendar
# regressors and outliers of the automatic procedure, on the transformation
# that the log/level test chooses (logs for all but USACCDEATHS, NOTTEM and
# FRONT):
#   differencing: a first fit (2,0,0)(1,0,0) by R's arima (CSS-ML) counts the
#     inverse roots at or above 0.97; then (1,D,1)(1,BD,1) fits by exact ML,
#     judged by the regular rule (|u + 1| <= 0.136, the bound of a model not
#     searched, -u <= 1.02, no cancellation |u - m| <= 0.098) and the seasonal
#     rule (|v + 1| <= 0.19, -v <= 1.02, BD 0, |v - s| > 0.098), two
#     differences at once reduced to the one of the larger |coefficient|,
#     and, while D and BD are 0, the last rule (|u + 1| <= 0.15 or
#     |v + 1| <= 0.25: the difference of the larger of -u and -v, ending the
#     passes); the passes go on while a difference is added (u, v, m, s in
#     the sign 1 + c B; the rules on the first fit's remaining roots are
#     left out);
#   ARMA orders: the Bayesian criterion ln(sigma2) + k ln(N)/N of exact-ML fits
#     of (P,D,Q)(BP,BD,BQ), P, Q = 0 .. 3, BP, BQ = 0 .. 1, on the series
#     differenced by the orders found, with a mean where the procedure keeps
#     one.
# A series whose differencing and best grid model (or a model that a
# parsimony rule prefers to it) come out the same here is one whose chosen
# model the end-to-end test pins.
lines <- readLines("bench/data/SERIES")
heads <- grep("MONTHLY|QUARTERLY", lines)
series <- list()
for (h in heads) {
  n <- scan(text = lines[h + 1], quiet = TRUE)[1]
  vals <- c(); i <- h + 2
  while (length(vals) < n) { vals <- c(vals, scan(text = lines[i], quiet = TRUE)); i <- i + 1 }
  series[[sub(" .*", "", lines[h])]] <- vals
}
levels <- c("USACCDEATHS", "NOTTEM", "FRONT")
quarterly <- c("UKGAS", "JOHNSONJOHNSON", "AUSTRES")
with_mean <- c("USACCDEATHS", "MDEATHS", "FDEATHS", "CO2")

differencing <- function(y, mq) {
  f1 <- try(arima(y, order = c(2, 0, 0), seasonal = list(order = c(1, 0, 0), period = mq), method = "CSS-ML"),
            silent = TRUE)
  if (inherits(f1, "try-error"))
    f1 <- arima(y, order = c(2, 0, 0), seasonal = list(order = c(1, 0, 0), period = mq), method = "CSS")
  a <- coef(f1)
  r <- 1 / polyroot(c(1, -a[1], -a[2]))
  D <- sum(Mod(r) >= 0.97 & abs(Im(r)) <= 0.05)
  BD <- as.integer(abs(a[3]) >= 0.97)
  trace <- sprintf("first fit: inverse roots %s, seasonal %.3f -> (%d,%d)",
                   paste(sprintf("%.3f", Mod(r)), collapse = " "), a[3], D, BD)
  repeat {
    f <- try(arima(y, order = c(1, D, 1), seasonal = list(order = c(1, BD, 1), period = mq), method = "ML"),
             silent = TRUE)
    if (inherits(f, "try-error")) { trace <- paste(trace, "| fit failed"); break }
    cf <- coef(f)
    u <- -cf[1]; m <- cf[2]; v <- -cf[3]; s <- cf[4]
    trace <- paste(trace, sprintf("| (1,%d,1)(1,%d,1): u %.3f m %.3f v %.3f s %.3f", D, BD, u, m, v, s))
    dD <- as.integer(abs(u + 1) <= 0.136 && -u <= 1.02 && abs(u - m) > 0.098)
    dB <- as.integer(abs(v + 1) <= 0.19 && -v <= 1.02 && BD == 0 && abs(v - s) > 0.098)
    if (dD + dB == 2) { if (abs(u) > abs(v)) dB <- 0 else dD <- 0 }
    if (dD + dB == 0 && D == 0 && BD == 0 && (abs(u + 1) <= 0.15 || abs(v + 1) <= 0.25)) {
      if (-u > -v) D <- 1 else BD <- 1
      break
    }
    if (dD + dB == 0 || D + dD > 2) break
    D <- D + dD; BD <- BD + dB
  }
  list(D = D, BD = BD, trace = trace)
}

for (nm in names(series)) {
  y <- series[[nm]]
  if (!(nm %in% levels)) y <- log(y)
  mq <- if (nm %in% quarterly) 4 else 12
  d <- differencing(y, mq)
  z <- y
  if (d$BD > 0) z <- diff(z, lag = mq)
  if (d$D > 0) z <- diff(z, differences = d$D)
  grid <- NULL
  for (p in 0:3) for (q in 0:3) for (bp in 0:1) for (bq in 0:1) {
    f <- try(arima(z, order = c(p, 0, q), seasonal = list(order = c(bp, 0, bq), period = mq),
                   include.mean = nm %in% with_mean, method = "ML"), silent = TRUE)
    if (inherits(f, "try-error")) next
    N <- length(z)
    grid <- rbind(grid, data.frame(p = p, q = q, bp = bp, bq = bq, bic = log(f$sigma2) + (p + q + bp + bq) * log(N) / N))
  }
  grid <- grid[order(grid$bic), ]
  cat(nm, "\n  ", d$trace, "\n   differencing (", d$D, ",", d$BD, "); best of the grid:",
      paste(sprintf("(%d,%d,%d)(%d,%d,%d) %.4f", grid$p[1:5], d$D, grid$q[1:5], grid$bp[1:5], d$BD, grid$bq[1:5],
                    grid$bic[1:5]), collapse = "; "), "\n")
}
