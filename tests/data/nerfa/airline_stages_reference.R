# Reference numbers of NERFA's stage tests (tests/nerfa/nerfa_stages_run_test.cpp).
# Run: Rscript airline_stages_reference.R   (R's AirPassengers, datasets package).
# The residuals of the given airline model are the dense-algebra innovations
# ahat = M' Omega^-1 w of w = M a (13 pre-sample innovations), written to ahat.txt.
x <- as.numeric(AirPassengers); z <- log(x); n <- length(z)
w <- diff(diff(z, lag=12)); NW <- length(w)
th <- -0.4018268; bth <- -0.5569466   # input form: 1 + th B, 1 + bth B^12
ma <- c(1, th, rep(0,10), bth, th*bth)   # coefficients of B^0..B^13
q <- 13; N <- NW + q
M <- matrix(0, NW, N)   # w_t = sum_j ma[j+1] a_{t+q-j}
for (t in 1:NW) for (j in 0:q) M[t, t+q-j] <- ma[j+1]
Om <- M %*% t(M)
ahat <- t(M) %*% solve(Om, w)
ssq <- sum(ahat^2); resdf <- NW - 0 - 2 - 0
va <- ssq/resdf
cat(sprintf("NW %d ssq %.12f RSE %.13f\n", NW, ssq, sqrt(va)))
cat(sprintf("a1..3 %.11f %.11f %.11f a144 %.11f\n", ahat[1],ahat[2],ahat[3],ahat[N]))
rm <- mean(ahat); rv <- mean(ahat^2)-rm^2
sk <- sum((ahat-rm)^3)/(N*rv^1.5); ku <- sum((ahat-rm)^4)/(N*rv^2)
nt <- sk^2/(6/N) + (ku-3)^2/(24/N)
dw <- sum(diff(ahat)^2)/ssq
cat(sprintf("RMEAN %.8e SDMEAN %.8e SKEW %.7f KURT %.7f NORMT %.7f DW %.7f\n", rm, sqrt(rv/N), sk, ku, nt, dw))
# Forecasts: w_{NW+k} = sum_j ma[j+1] ahat_{NW+k+q-j}, future innovations 0
ae <- c(ahat, rep(0,12)); we <- c(w, rep(0,12))
for (k in 1:12) { t <- NW+k; s <- 0; for (j in 0:q) s <- s + ma[j+1]*ae[t+q-j]; we[t] <- s }
ze <- c(z, rep(0,12))
for (k in 1:12) { t <- n+k; ze[t] <- we[NW+k] + ze[t-1] + ze[t-12] - ze[t-13] }
fc <- ze[(n+1):(n+12)]
# psi weights of ma(B)/((1-B)(1-B^12))
psi <- numeric(12); phid <- c(1, rep(0,10), 1, -1)  # z_t = z_{t-1} + z_{t-12} - z_{t-13}
for (k in 1:12) { s <- if (k<=q+1) ma[k] else 0; for (j in 1:13) if (k-j>=1) s <- s + phid[j]*psi[k-j]; psi[k] <- s }
se <- sqrt(va*cumsum(psi^2)); c196 <- 1.9600000381469727
cat("fc", sprintf("%.6f", fc), "\n"); cat("se", sprintf("%.7f", se), "\n")
cat("lo", sprintf("%.6f", fc - c196*se), "\n"); cat("hi", sprintf("%.6f", fc + c196*se), "\n")
cat("lev", sprintf("%.6f", exp(fc)), "\n"); cat("levlo", sprintf("%.6f", exp(fc - c196*se)), "\n"); cat("levhi", sprintf("%.6f", exp(fc + c196*se)), "\n")
r <- acf(ahat, lag.max=36, plot=FALSE, demean=TRUE)$acf[-1]
qlb <- NW*(NW+2)*sum(r[1:24]^2/(NW-(1:24))); qs <- NW*(NW+2)*(r[12]^2/(NW-12)+r[24]^2/(NW-24))
cat(sprintf("r1 %.7f r12 %.7f QLB %.5f QS %.5f\n", r[1], r[12], qlb, qs))
write(sprintf("%.15e", ahat), "ahat.txt", ncolumns=1)
# ML and CSS fits
f1 <- arima(z, order=c(0,1,1), seasonal=list(order=c(0,1,1), period=12), method="ML")
f2 <- arima(z, order=c(0,1,1), seasonal=list(order=c(0,1,1), period=12), method="CSS")
print(coef(f1)); print(coef(f2))
wc <- w - mean(w)
f3 <- arima(wc, order=c(0,0,1), seasonal=list(order=c(0,0,1), period=12), include.mean=FALSE, method="ML")
f4 <- arima(wc, order=c(0,0,1), seasonal=list(order=c(0,0,1), period=12), include.mean=FALSE, method="CSS")
print(coef(f3)); print(coef(f4)); cat(sprintf("mean w %.15f VARZ %.11f\n", mean(w), mean((z-mean(z))^2)))
# Squared residuals of the given model: Ljung-Box on 24 lags (NQ = NW) and Pierce QS
r2 <- acf(ahat^2, lag.max=36, plot=FALSE, demean=TRUE)$acf[-1]
cat(sprintf("sq QLB %.5f QS %.5f\n", NW*(NW+2)*sum(r2[1:24]^2/(NW-(1:24))), NW*(NW+2)*(r2[12]^2/(NW-12)+r2[24]^2/(NW-24))))
# Smoother trend-cycle: residuals of the model with TH -0.2, forecasts with TH -0.4
th2 <- -0.2; ma2 <- c(1, th2, rep(0,10), bth, th2*bth)
M2 <- matrix(0, NW, N); for (t in 1:NW) for (j in 0:q) M2[t, t+q-j] <- ma2[j+1]
a2 <- t(M2) %*% solve(M2 %*% t(M2), w)
mas <- c(1, -0.4, rep(0,10), bth, -0.4*bth)
ae <- c(a2, rep(0,12)); we <- c(w, rep(0,12))
for (k in 1:12) { t <- NW+k; s <- 0; for (j in 0:q) s <- s + mas[j+1]*ae[t+q-j]; we[t] <- s }
ze <- c(z, rep(0,12)); for (k in 1:12) { t <- n+k; ze[t] <- we[NW+k] + ze[t-1] + ze[t-12] - ze[t-13] }
cat("smooth fc", sprintf("%.6f", ze[(n+1):(n+12)]), "\n")
# Seasonal trial: innovation variances of (0,1,1) and (0,1,1)(0,1,1), exact ML
print(arima(z, order=c(0,1,1), method="ML")$sigma2); print(f1$sigma2)
