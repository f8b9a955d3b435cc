/*
 * Turns the weights of the component estimators and the autocorrelations of their final errors
 * into measures of uncertainty: revision and total error variances, standard errors by period,
 * confidence intervals and standard errors of growth. SECOND drives the steps in order; those up
 * to the standard errors by period need no series, and the rest are skipped when NOSERIE is 1.
 * Results pass between steps through one static work area and through COMPSE, so the standard
 * errors must be computed before the recent estimates and the seasonal intervals read them. What
 * is listed depends on the listing mode, while many values go to USRENTRY whatever the mode. The
 * steps on the transformed scale come before return_to_levels, which rewrites series in place.
 */
#include "nerfa/analysis/error_analysis.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/record.hpp"
#include "nerfa/analysis/component_forecasts.hpp"
#include "nerfa/analysis/level_bias.hpp"
#include "nerfa/blocks/error_analysis.hpp"
#include "nerfa/decomposition/listing_word.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/files/result_hook.hpp"
#include "nerfa/model/sample_statistics.hpp"
#include "nerfa/numeric/zero_based.hpp"

namespace nerfa {

namespace {

constexpr int kLags = kLagTable;
// Further years followed in the revision tables. Row c of V holds kYears + 1 values, the
// concurrent variance at 0 and then one value per year, so the work area has to match a change
// here.
constexpr int kYears = 5;
// A variance not above this is never used as a divisor.
constexpr double kTiny = 1e-13;

// The single work area, zeroed once at its first use and then kept for the whole run. Values that
// a call of SECOND does not compute stay as an earlier call left them, so a reader has to know
// which steps ran.
ErrorAnalysisWork& work() {
    static ErrorAnalysisWork w{};
    return w;
}

// A row of lags 0 .. 12 of the work area.
struct Lags {
    // Borrowed pointer to kLags + 1 values, normally a row of the work area; a copy of Lags refers
    // to the same numbers.
    double* p;
    // Const only for the view: the element itself can be written, which is how revision_and_total
    // fills R and G. The range check is on k + 1, so lag 0 counts as position 1 and lag 12 as the
    // last.
    double& operator()(int k) const {
        FIXED_RANGE("lag", k + 1, kLags + 1);
        return p[k];
    }
};

// The weights of one estimator, read by the lag j of the innovation:
// psi(j) is the weight of a(t-j), psi(-j) that of the future a(t+j).
struct Weights {
    VecRef<const double> w;
    int n;  // number of future weights (element n+1 is psi(0))
    // With n = 3 the elements 1, 2, 3 are psi(-3), psi(-2), psi(-1), element 4 is psi(0) and
    // element 6 is psi(2). The most distant future therefore comes first, and a sum of at(j) over
    // 1 .. n covers exactly the future weights.
    double operator()(int j) const { return w(n + 1 + j); }
    // The element of the array itself.
    double at(int k) const { return w(k); }
};

// The three error processes of one component's estimators: final (F, given),
// revision in the concurrent estimator (R) and total concurrent error (G);
// element 0 the variance in units of Var(a), 1 .. L the autocorrelations.
struct ErrorModels {
    // F is a view of the caller's array and is not written here, while R and G point into storage
    // that revision_and_total fills.
    Vec0Ref<const double> F;
    Lags R, G;
};

// The listing mode and the layout of one series, read once.
struct Gates {
    ListingWord mode;
    bool transitory;  // tables with the transitory columns
    bool seasonal;    // seasonal component present
    bool full() const { return mode.full(); }
    bool reduced() const { return mode.reduced(); }
    bool scratch() const { return mode.word() == 3; }
    bool silent() const { return mode.no_banners(); }
};

// The three forms differ in the first index they announce. The row forms send elements 0 .. last,
// which is last + 1 values with the variance in front; hook1 sends a single value as element 1,
// from the address of its own parameter, which exists only during the call.
void hook(const Lags& a, int last, int code) { USRENTRY(VecRef<const double>(a.p, last + 1), 0, last, code); }
void hook(Vec0Ref<const double> a, int last, int code) { USRENTRY(a.base(), 0, last, code); }
void hook1(double v, int code) { USRENTRY(VecRef<const double>(&v, 1), 1, 1, code); }

// Step 1 for one component: Rc from the future weights w(1 .. N), Gc from
// Rc and the final error (the two are uncorrelated, so autocovariances add).
void revision_and_total(const Weights& w, ErrorModels& e, int L) {
    // Autocovariances of the revision. An estimate and the one k periods later share future
    // innovations, whose weights lie k elements apart. With n = 3 and k = 1 the sum is at(2)at(1)
    // + at(3)at(2). The weight psi(0) in element n + 1 stays out, because that innovation is
    // already known to the concurrent estimator.
    for (int k = 0; k <= L; ++k) {
        double s = 0.0;
        for (int j = k + 1; j <= w.n; ++j) s += w.at(j) * w.at(j - k);
        e.R(k) = s;
    }
    // Element 0 stays a variance and only lags 1 .. L become autocorrelations. When the variance
    // is practically zero the division is skipped; the values left are autocovariances, no larger
    // in size than that variance, so they add next to nothing to G.
    if (e.R(0) > kTiny)
        for (int k = 1; k <= L; ++k) e.R(k) /= e.R(0);
    // Autocorrelations cannot be added, so each is first multiplied by its own variance and the
    // sum is divided by the total variance. With R(0) = 0.2, R(1) = 0.5, F(0) = 0.3 and F(1) =
    // -0.1, G(0) is 0.5 and G(1) is (0.10 - 0.03) / 0.5 = 0.14. This must follow the scaling of R,
    // since it reads R(k) as an autocorrelation.
    e.G(0) = e.R(0) + e.F(0);
    for (int k = 1; k <= L; ++k) e.G(k) = e.R(0) * e.R(k) + e.F(k) * e.F(0);
    if (e.G(0) > kTiny)
        for (int k = 1; k <= L; ++k) e.G(k) /= e.G(0);
}

void print_error_tables(const Gates& g, const ErrorModels& t, const ErrorModels& a, const ErrorModels& p, int L) {
    if (g.full()) write_listing("(/,' THIRD PART:',/,' ERROR ANALYSIS')", {});
    // The reduced listing shows just the three variances, element 0 of F, R and G, and returns
    // before the tables by lag.
    if (g.reduced()) {
        if (!g.transitory) {
            write_listing("(/,/,30X,'ESTIMATION ERROR VARIANCE',/,30X,'  (In units of Var(a))',/,/,34X,"
                          "'TREND-CYCLE',2X,'ADJUSTED',/,/,2X,'FINAL ESTIMATION',15X,F6.3,10X,F6.3,/,2X,'ERROR',"
                          "/,/,2X,'REVISION IN CON-',15X,F6.3,10X,F6.3,/,2X,'CURRENT ERROR',/,/,2X,"
                          "'TOTAL ESTIMATION',15X,F6.3,10X,F6.3,/,2X,'ERROR (CONCURRENT',/,2X,'ESTIMATOR)')",
                          {t.F(0), a.F(0), t.R(0), a.R(0), t.G(0), a.G(0)});
        } else {
            write_listing("(/,/,30X,'ESTIMATION ERROR VARIANCE',/,30X,'  (In units of Var(a))',/,/,34X,"
                          "'TREND-CYCLE',2X,'ADJUSTED',8X,'TRANS.',/,/,2X,'FINAL ESTIMATION',15X,F6.3,10X,F6.3,"
                          "7X,F6.3,/,2X,'ERROR',/,/,2X,'REVISION IN CON-',15X,F6.3,10X,F6.3,7X,F6.3,/,2X,"
                          "'CURRENT ERROR',/,/,2X,'TOTAL ESTIMATION',15X,F6.3,10X,F6.3,7X,F6.3,/,2X,"
                          "'ERROR (CONCURRENT',/,2X,'ESTIMATOR)')",
                          {t.F(0), a.F(0), p.F(0), t.R(0), a.R(0), p.R(0), t.G(0), a.G(0), p.G(0)});
        }
        return;
    }
    if (!g.full()) return;
    // The tables by lag print lags 1 .. L first and element 0 last, on the VAR. line, because
    // element 0 is a variance and not an autocorrelation.
    if (!g.transitory) {
        write_listing("(/,/,' ',25X,'FINAL ESTIMATION ERROR',21X,'REVISION IN',' CONCURRENT ESTIMATOR',/,/,"
                      "' ACF (LAG)',12X,' TREND-CYCLE  ',5X,'ADJUSTED',15X,' TREND-CYCLE  ',4X,'ADJUSTED',/)",
                      {});
        for (int k = 1; k <= L; ++k)
            write_listing("(1X,I7,2X,12X,F8.3,10X,F8.3,17X,F8.3,8X,F8.3)", {k, t.F(k), a.F(k), t.R(k), a.R(k)});
        write_listing("(/,' ','VAR.(*)',2X,12X,F8.3,10X,F8.3,17X,F8.3,8X,F8.3)", {t.F(0), a.F(0), t.R(0), a.R(0)});
        write_listing("(/,/,/,/,6X,'TOTAL ESTIMATION ERROR (CONCURRENT ESTIMATOR)',/,6X,'----------------------',"
                      "/,/,8X,'ACF (LAG)',5X,' TREND-CYCLE  ',4X,'ADJUSTED',/)",
                      {});
        for (int k = 1; k <= L; ++k) write_listing("(2X,I10,11X,F8.3,8X,F8.3)", {k, t.G(k), a.G(k)});
        write_listing("(/,' ',6X,'VAR.(*)',9X,F8.3,8X,F8.3)", {t.G(0), a.G(0)});
        write_listing("(/,/,' ',' (*) IN UNITS OF VAR(A)')", {});
    } else {
        write_listing("(/,/,' ',25X,'FINAL ESTIMATION ERROR',35X,'REVISION IN',' CONCURRENT ESTIMATOR',/,/,"
                      "' ACF (LAG)',12X,' TREND-CYCLE  ',5X,'ADJUSTED',10X,' TRANS.  ',14X,' TREND-CYCLE  ',4X,"
                      "'ADJUSTED',10X,' TRANS.  ',/)",
                      {});
        for (int k = 1; k <= L; ++k)
            write_listing("(1X,I7,4X,12X,F8.3,7X,F8.3,11X,F8.3,17X,F8.3,8X,F8.3,10X,F8.3)",
                          {k, t.F(k), a.F(k), p.F(k), t.R(k), a.R(k), p.R(k)});
        write_listing("(/,' ','VAR.(*)',2X,14X,F8.3,7X,F8.3,11X,F8.3,17X,F8.3,8X,F8.3,10X,F8.3)",
                      {t.F(0), a.F(0), p.F(0), t.R(0), a.R(0), p.R(0)});
        write_listing("(/,/,/,/,20X,'TOTAL ESTIMATION ERROR (CONCURRENT ESTIMATOR)',/,20X,"
                      "'----------------------',/,/,8X,'ACF (LAG)',5X,' TREND-CYCLE  ',4X,'ADJUSTED',10X,"
                      "' TRANS.  ',/)",
                      {});
        for (int k = 1; k <= L; ++k)
            write_listing("(2X,I10,8X,F8.3,10X,F8.3,10X,F8.3)", {k, t.G(k), a.G(k), p.G(k)});
        write_listing("(/,' ',6X,'VAR.(*)',6X,F8.3,10X,F8.3,10X,F8.3)", {t.G(0), a.G(0), p.G(0)});
    }
}

// Step 2: revision variances after p further years, the reduction of their
// standard error, and the seasonal revision one year ahead.
void revision_decay(const Gates& g, int MQ, int L, const Weights* w, const ErrorModels* e, const Weights& ws,
                    ErrorAnalysisWork& r) {
    // Start from the concurrent revision variance and take away the squared weights of the
    // innovations that have arrived since. With n = 10 and MQ = 4, year 1 removes elements 10 ..
    // 7, year 2 elements 6 .. 3 and year 3 elements 2 and 1.
    for (int c = 0; c < 3; ++c) {
        r.V[c][0] = e[c].R(0);
        // The weights of one more year of innovations leave the revision.
        for (int p = 1; p <= kYears; ++p) {
            double v = r.V[c][p - 1];
            for (int k = 1; k <= MQ; ++k) {
                const int j = w[c].n - (p - 1) * MQ + 1 - k;
                // Beyond the first element no weights remain, so later years keep the variance
                // reached. Without the test a short weight array would be read before its start.
                if (j >= 1) v -= w[c].at(j) * w[c].at(j);
            }
            r.V[c][p] = v;
        }
    }
    const auto& VT = r.V[0];
    const auto& VA = r.V[1];
    const auto& VP = r.V[2];
    if (g.full() || g.scratch()) {
        if (!g.transitory) {
            write_listing("(/,/,/,' ','VARIANCE OF THE REVISION ERROR (*)',/,' ','------------------------------',/,"
                          "/,' ADDITIONAL',12X,'  TREND-CYCLE ',4X,'  ADJUSTED',/,'  PERIODS',/,/)",
                          {});
            for (int p = 0; p <= kYears; ++p) write_listing("(2X,I5,10X,2(7X,G11.4))", {p * MQ, VT[p], VA[p]});
            // The address of element 1 leaves out the concurrent variance, so elements 1 .. 5 of
            // the hook are the variances after 1 .. 5 further years.
            USRENTRY(VecRef<const double>(&VT[1], kYears), 1, kYears, 1515);
            USRENTRY(VecRef<const double>(&VA[1], kYears), 1, kYears, 1516);
        } else {
            write_listing("(/,/,/,' ','VARIANCE OF THE REVISION ERROR (*)',/,' ','------------------------------',/,"
                          "/,' ADDITIONAL',12X,'  TREND-CYCLE ',4X,'  ADJUSTED',9X,'TRANS.',/,'  PERIODS',/,/)",
                          {});
            for (int p = 0; p <= kYears; ++p)
                write_listing("(2X,I5,10X,3(7X,G11.4))", {p * MQ, VT[p], VA[p], VP[p]});
        }
    }
    if (!g.silent())
        write_listing("(/,/,/,' ',' PERCENTAGE REDUCTION IN THE STANDARD ERROR',' OF THE REVISION AFTER ADDITIONAL "
                      "YEARS',/,' (COMPARISON WITH CONCURRENT ESTIMATORS)',/,/,/)",
                      {});
    for (int y = 1; y <= kYears; ++y) {
        double P[3];
        for (int c = 0; c < 3; ++c) {
            // A fall of the variance from 0.04 to 0.01 halves the standard error and gives (1 -
            // sqrt(0.25)) * 100 = 50 per cent. When the concurrent variance is not above kTiny
            // there is nothing to divide by, and that tiny variance itself is passed on as the
            // figure.
            P[c] = r.V[c][0];
            if (r.V[c][0] > kTiny) P[c] = (1.0 - RAIZ(r.V[c][y] / r.V[c][0])) * 100.0;
        }
        // Stored ahead of the test for silence, because the hooks after the loop send these rows
        // in every listing mode.
        r.PRT(y) = P[0];
        r.PRA(y) = P[1];
        if (g.silent()) continue;
        if (!g.transitory)
            write_listing("(3X,'AFTER',I2,' YEAR',7X,G11.4,7X,G11.4)", {y, P[0], P[1]});
        else
            write_listing("(3X,'AFTER',I2,' YEAR',7X,G11.4,2(7X,G11.4))", {y, P[0], P[1], P[2]});
    }
    USRENTRY(r.PRT.ref(), 1, kYears, 1517);
    USRENTRY(r.PRA.ref(), 1, kYears, 1518);

    // The row belongs to the static work area, so it is cleared first; a series without a seasonal
    // component would otherwise keep the figures of the one before it.
    const Lags U{r.U};
    std::fill(r.U, r.U + kLags + 1, 0.0);
    r.D = 0.0;
    if (g.seasonal) {
        double u = 0.0;
        // U(0) is the revision variance of the concurrent seasonal. Each lead k adds the square of
        // element n + k, which is psi(k - 1), the weight of one more innovation unknown at the
        // time of the forecast. U(1) is thus U(0) + psi(0)^2, and the row never falls as k grows.
        // The weights must reach at least element n + L.
        for (int j = 1; j <= ws.n; ++j) u += ws.at(j) * ws.at(j);
        U(0) = u;
        for (int k = 1; k <= L; ++k) U(k) = U(k - 1) + ws.at(ws.n + k) * ws.at(ws.n + k);
        if (g.full()) {
            write_listing("(/,/,/,' ','VARIANCE OF THE REVISION ERROR FOR THE ','SEASONAL COMPONENT (ONE YEAR AHEAD "
                          "ADJUSTMENT)',/,' ','---------------------------------------',"
                          "'----------------------------------------------',/,/,' PERIODS AHEAD',10X,"
                          "'VARIANCE (*)',/)",
                          {});
            for (int k = 0; k <= L; ++k) write_listing("(2X,I8,15X,G11.4)", {k, U(k)});
        }
        hook(U, L, 1519);
        // Mean revision variance over the year of one-year-ahead adjustment,
        // leads 0 .. MQ-1; without any seasonal revision there is nothing to
        // reduce and D is 0.
        double m = 0.0;
        for (int k = 0; k < L; ++k) m += U(k);
        // As the row does not fall, the mean is at least U(0) and D lies between 0 and 100. With
        // U(0) = 0.09 and a mean of 0.16, D is (1 - 0.75) * 100 = 25. The divisor is L, so with MQ
        // above 12 the mean covers 12 leads and not the full year.
        m /= L;
        r.D = m > 0.0 ? (1.0 - std::sqrt(U(0) / m)) * 100.0 : 0.0;
        if (!g.silent())
            write_listing("(/,/,/,' ','AVERAGE PERCENTAGE REDUCTION IN RMSE FROM','  CONCURRENT ADJUSTMENT',G11.4)",
                          {r.D});
        hook1(r.D, 1520);
    }
    if (g.full()) write_listing("(/,/,' ',' (*) IN UNITS OF VAR(A)')", {});
}

// Step 3: COMPSE for the periods -H .. H.
void component_standard_errors(int H, double sigma, const Weights& wt, const Weights& wa, const Weights& ws,
                               const Weights& wp, double FT0, double FA0, double FP0, const Weights& psi) {
    // One row per component: its weights, the final error variance f in units of Var(a), and
    // references to the COMPSE arrays that receive the total (se) and the revision (r) standard
    // errors. Writing through the references changes COMPSE directly.
    struct Target {
        const Weights& w;
        double f;
        PeriodSe& se;
        PeriodSe& r;
    };
    // The seasonal takes the final error variance of the SA series, FA0. The two add up to the
    // series, so an error in one is the opposite error in the other and the variances agree.
    Target targets[] = {{wt, FT0, COMPSE.seT, COMPSE.rT},
                        {wa, FA0, COMPSE.seA, COMPSE.rA},
                        {ws, FA0, COMPSE.seS, COMPSE.rS},
                        {wp, FP0, COMPSE.seP, COMPSE.rP}};
    for (auto& c : targets) {
        // q is the revision variance of period i, the sum of squared elements 1 .. n + i, built up
        // by one element per period. With H = 2 and n = 10 it starts with elements 1 .. 8 for
        // period -2, reaches element 10 at period 0 and takes in psi(0) and psi(1) for the
        // forecasts 1 and 2. The loop has to run upwards, and it needs n at least H and weights up
        // to element n + H.
        double q = 0.0;
        for (int j = 1; j <= c.w.n - H; ++j) q += c.w.at(j) * c.w.at(j);
        for (int i = -H; i <= H; ++i) {
            if (i > -H) q += c.w.at(c.w.n + i) * c.w.at(c.w.n + i);
            // The final error variance may come out a hair below 0.
            c.se(i) = RAIZ(c.f + q) * sigma;
            c.r(i) = std::sqrt(q) * sigma;
        }
    }
    // Forecast error of the series itself. The sum starts at 1 for psi(0), and sx(h) is stored
    // before psi(h) is added, so it holds the weights 0 .. h - 1. With psi(1) = 0.5, sx(1) is
    // sigma and sx(2) is sqrt(1.25) * sigma, about 1.118 sigma.
    double s = 1.0;
    for (int h = 1; h <= H; ++h) {
        COMPSE.sx(h) = std::sqrt(s) * sigma;
        s += psi(h) * psi(h);
    }
}

// Step 5: recent estimates with their standard errors.
void recent_estimates(const Gates& g, int H, int NZ, double sigma, VecRef<const double> X, VecRef<const double> T,
                      VecRef<const double> A, VecRef<const double> S, VecRef<const double> P, double FT0,
                      double FA0, double FP0, bool transitory_hooks) {
    // The series run by observation number and the standard errors by distance from the last
    // observation, so index NZ - H in T corresponds to -H in seT; each call sends H + 1 values. NZ
    // - H must be at least 1, which the bound of NZ - 1 on H in SECOND ensures for a series that
    // is not empty.
    USRENTRY(T.from(NZ - H), NZ - H, NZ, 1121);
    USRENTRY(COMPSE.seT.from(-H), -H, 0, 1122);
    USRENTRY(COMPSE.rT.from(-H), -H, 0, 1123);
    USRENTRY(A.from(NZ - H), NZ - H, NZ, 1124);
    USRENTRY(COMPSE.seA.from(-H), -H, 0, 1125);
    USRENTRY(COMPSE.rA.from(-H), -H, 0, 1126);
    USRENTRY(S.from(NZ - H), NZ - H, NZ, 1127);
    USRENTRY(COMPSE.seS.from(-H), -H, 0, 1128);
    USRENTRY(COMPSE.rS.from(-H), -H, 0, 1129);
    if (transitory_hooks) {
        USRENTRY(P.from(NZ - H), NZ - H, NZ, 1144);
        USRENTRY(COMPSE.seP.from(-H), -H, 0, 1145);
        USRENTRY(COMPSE.rP.from(-H), -H, 0, 1146);
    }
    if (g.full()) {
        write_listing("(/,/,' ',12X,'DECOMPOSITION OF THE SERIES: RECENT ESTIMATES',/,' ',12X,"
                      "'---------------------------------------------',/,/,1X,'PERIOD',5X,'SERIES  ',22X,"
                      "' TREND-CYCLE',37X,'ADJUSTED',/,/,30X,'ESTIMATE',10X,'STANDARD ERROR',20X,'ESTIMATE',10X,"
                      "'STANDARD ERROR',/,46X,'TOTAL',6X,'   OF  REVISION',27X,'TOTAL',6X,'   OF  REVISION',/)",
                      {});
        for (int i = -H; i <= 0; ++i)
            write_listing("(2X,I4,2X,G11.4,7X,G11.4,4X,G11.4,4X,G11.4,12X,G11.4,4X,G11.4,4X,G11.4)",
                          {i, X(NZ + i), T(NZ + i), COMPSE.seT(i), COMPSE.rT(i), A(NZ + i), COMPSE.seA(i),
                           COMPSE.rA(i)});
    }
    // The final error does not depend on the period, so one standard error per component is
    // enough. FT0, FA0 and FP0 are in units of Var(a), and multiplying the root by sigma brings it
    // to the scale of the transformed series.
    const double fT = RAIZ(FT0) * sigma, fA = RAIZ(FA0) * sigma, fP = RAIZ(FP0) * sigma;
    // Set ahead of the return for other listing modes, because seasonal_intervals_and_means reads
    // fS in every mode.
    COMPSE.fS = fA;
    hook1(fT, 1130);
    hook1(fA, 1131);
    hook1(COMPSE.fS, 1132);
    if (transitory_hooks) hook1(fP, 1147);
    if (!g.full()) return;
    write_listing("(/,/,' STANDARD ERROR OF',23X,G11.4,42X,G11.4,/,' FINAL ESTIMATOR')", {fT, fA});
    if (!g.transitory) {
        write_listing("(/,/,1X,'PERIOD',20X,'SEASONAL',/,/,18X,'ESTIMATE',10X,'STANDARD ERROR',/,33X,'TOTAL',6X,"
                      "'   OF  REVISION',/)",
                      {});
        for (int i = -H; i <= 0; ++i)
            write_listing("(2X,I4,7X,G11.4,4X,G11.4,4X,G11.4)", {i, S(NZ + i), COMPSE.seS(i), COMPSE.rS(i)});
        write_listing("(/,/,' STANDARD ERROR OF',15X,G11.4,/,' FINAL ESTIMATOR')", {COMPSE.fS});
    } else {
        write_listing("(/,/,1X,'PERIOD',20X,'SEASONAL',45X,'  TRANS.  ',/,/,18X,'ESTIMATE',10X,'STANDARD ERROR',"
                      "20X,'ESTIMATE',10X,'STANDARD ERROR',/,33X,'TOTAL',6X,'   OF  REVISION',27X,'TOTAL',6X,"
                      "'   OF  REVISION',/)",
                      {});
        for (int i = -H; i <= 0; ++i)
            write_listing("(2X,I4,7X,G11.4,4X,G11.4,4X,G11.4,12X,G11.4,4X,G11.4,4X,G11.4)",
                          {i, S(NZ + i), COMPSE.seS(i), COMPSE.rS(i), P(NZ + i), COMPSE.seP(i), COMPSE.rP(i)});
        write_listing("(/,/,' STANDARD ERROR OF',10X,G11.4,42X,G11.4,/,' FINAL ESTIMATOR')", {COMPSE.fS, fP});
    }
}

// Step 7: confidence intervals of the seasonal component and sample means.
// A factor interval is the exponential of the symmetric interval of the log
// seasonal, so it is wider above 100 than below.
void seasonal_intervals_and_means(const Gates& g, int LAM, int MQ, int NZ, VecRef<const double> X,
                                  VecRef<const double> T, VecRef<const double> A, VecRef<const double> S) {
    // Two-sided normal limits: 1.96 standard errors on each side hold 95 per cent of the
    // distribution and 1.037 hold about 70 per cent.
    constexpr double z95 = 1.96, z70 = 1.037;
    // The final standard error comes from recent_estimates and the concurrent one, period 0, from
    // component_standard_errors; both have to run before this point.
    const double sF = COMPSE.fS, sC = COMPSE.seS(0);
    double b[8];  // L95F, U95F, L95C, U95C, L70F, U70F, L70C, U70C
    const double se[4][2] = {{z95, sF}, {z95, sC}, {z70, sF}, {z70, sC}};
    for (int k = 0; k < 4; ++k) {
        // Pair k fills b[2k] and b[2k + 1] with the lower and upper limit. For a log seasonal with
        // standard error 0.02, zs is 1.96 * 0.02 = 0.0392 and the limits are about 96.16 and
        // 104.00; without logs they are -0.0392 and 0.0392.
        const double zs = se[k][0] * se[k][1];
        b[2 * k] = LAM == 0 ? 100.0 * std::exp(-zs) : -zs;
        b[2 * k + 1] = LAM == 0 ? 100.0 * std::exp(zs) : zs;
    }
    // Eight consecutive codes in the order of b: 1507 .. 1514 for factors, 1107 .. 1114 for
    // additive seasonals. Reordering b would send limits under the wrong codes.
    for (int k = 0; k < 8; ++k) hook1(b[k], (LAM == 0 ? 1507 : 1107) + k);
    if (g.full()) {
        // One write: the "95%" record follows the column heads directly.
        const std::string heading =
            LAM == 0 ? "(/,/,/,' CONFIDENCE INTERVAL AROUND A SEASONAL FACTOR OF 100',/,"
                       "' ---------------------------------------------------',/,/,28X,'FINAL ESTIMATOR',24X,"
                       "'CONCURRENT ESTIMATOR',/,"
                     : "(/,/,/,' CONFIDENCE INTERVAL AROUND A SEASONAL COMPONENT OF 0',/,"
                       "' ----------------------------------------------------',/,/,20X,'FINAL ESTIMATOR',20X,"
                       "'CONCURRENT ESTIMATOR',/,";
        // The heading opens the parenthesis of the format and ends in a comma; this string
        // continues the list and closes it. Neither part is a complete format alone, and the eight
        // G11.4 fields take b in its stored order.
        write_listing(heading +
                          "'    95%',/,' CONFIDENCE',12X,2G11.4,20X,2G11.4,/,' INTERVAL',/,/,'    70%',/,"
                          "' CONFIDENCE',12X,2G11.4,20X,2G11.4,/,' INTERVAL',/)",
                      {b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]});
    }

    const double Mx = DMEAN(NZ, X), MT = DMEAN(NZ, T), MA = DMEAN(NZ, A), MS = DMEAN(NZ, S);
    // The recent window: the last 12 observations of an annual series, else
    // the last three years; a shorter series gives the mean of what it has.
    const int want = MQ == 1 ? 12 : 3 * MQ;
    // With MQ = 4 the window is 12 observations, so NZ = 50 gives first = 39 and n = 12. With NZ =
    // 10 the start is held at 1 and n is 10, which keeps the divisor equal to the number of terms
    // added.
    const int first = std::max(1, NZ - want + 1);
    const int n = NZ - first + 1;
    double Rx = 0.0, RT = 0.0, RA = 0.0, RS = 0.0;
    for (int t = first; t <= NZ; ++t) {
        // An annual series divides every term and the others divide the finished sum. The results
        // are equal in exact arithmetic but can round differently in the last digits, so merging
        // the branches could alter listed figures.
        if (MQ == 1) {
            Rx += X(t) / n;
            RT += T(t) / n;
            RA += A(t) / n;
            RS += S(t) / n;
        } else {
            Rx += X(t);
            RT += T(t);
            RA += A(t);
            RS += S(t);
        }
    }
    if (MQ != 1) {
        Rx /= n;
        RT /= n;
        RA /= n;
        RS /= n;
    }
    if (!g.full()) return;
    write_listing("(/,/,' ','SAMPLE MEANS',/,' ','------------',/)", {});
    write_listing(MQ == 1 ? "(15X,'COMPLETE PERIOD',4X,'LAST 12 OBSERVATIONS',/,' SERIES  ',6X,G11.4,6X,G11.4,/,"
                            "' TREND-CYCLE',3X,G11.4,6X,G11.4,/,' ADJUSTED',6X,G11.4,6X,G11.4,/,' SEASONAL',6X,"
                            "G11.4,6X,G11.4)"
                          : "(15X,'COMPLETE PERIOD',4X,'LAST THREE YEARS',/,' SERIES  ',6X,G11.4,6X,G11.4,/,"
                            "' TREND-CYCLE',3X,G11.4,6X,G11.4,/,' ADJUSTED',6X,G11.4,6X,G11.4,/,' SEASONAL',6X,"
                            "G11.4,6X,G11.4)",
                  {Mx, Rx, MT, RT, MA, RA, MS, RS});
}

// Step 9: standard errors of growth measures of the trend-cycle (c = 0) and
// the SA series (c = 1).
void growth_errors(int MQ, int NANNUA, double sigma, const Weights* w, const ErrorModels* e,
                   const Weights& psix, ErrorAnalysisWork& out) {
    // Errors are expressed in per cent per period, or per year when NANNUA is not 0: the factor is
    // 1200 for a monthly series and 400 for a quarterly one.
    const double scale = NANNUA != 0 ? 100.0 * MQ : 100.0;
    // Number of later periods for which revised growth errors are kept: 8 for a quarterly series
    // and 12 for a monthly one. The cap at kLags keeps the index within the rows of the work area.
    out.NP = std::min(MQ >= 6 ? MQ : 2 * MQ, kLags);
    const int NP = out.NP;
    for (int c = 0; c < 2; ++c) {
        const Weights& psi = w[c];
        const auto& F = e[c].F;
        const auto& R = e[c].R;
        const auto& G = e[c].G;
        // Revision variances of the estimators of periods t-m, and of the
        // one-step forecast (m = -1).
        double V[kLags + 4];
        // V[m + 1] is the revision variance left in the estimate m periods back, the sum of
        // psi(-j)^2 for j above m, so V[1] equals R(0). Index m runs from -1 to NP + 2, at most
        // 14, which uses all 16 places of V.
        for (int m = 0; m <= NP + 2; ++m) {
            double s = 0.0;
            for (int j = m + 1; j <= psi.n; ++j) s += psi(-j) * psi(-j);
            V[m + 1] = s;
        }
        // A forecast one step ahead also lacks the innovation of its own period, which adds
        // psi(0)^2 to the concurrent revision variance.
        V[0] = R(0) + psi(0) * psi(0);
        auto Vm = [&](int m) { return V[m + 1]; };

        const double K1 = scale * sigma;
        // Growth from t-1 to t, both estimated at t. The first term is the variance of the
        // difference of two concurrent errors, but the estimate of t-1 has already absorbed the
        // innovation of t, so psi(-1)^2 is taken off. With G(0) = 0.5, G(1) = 0.4 and psi(-1) =
        // 0.3 the variance is 0.60 - 0.09 = 0.51 before scaling.
        out.E1[c][0] = RAIZ(2.0 * G(0) * (1.0 - G(1)) - psi(-1) * psi(-1)) * K1;
        for (int n = 1; n <= NP; ++n) {
            // The innovation of t+n enters the error of t with psi(-n) and that of t-1 with
            // psi(-n-1), so once it is known the square of their difference leaves the variance.
            // Each step squares the stored error of the step before, which is why element 0 comes
            // first, n rises and K1 is squared too.
            const double d = psi(-n - 1) - psi(-n);
            out.E1[c][n] = RAIZ(out.E1[c][n - 1] * out.E1[c][n - 1] - K1 * K1 * d * d);
        }
        out.E1F[c] = RAIZ(2.0 * F(0) * (1.0 - F(1))) * K1;

        if (MQ >= 6) {
            // Two successive centred 3-term averages differ by a third of the change over three
            // periods, from t-2 to t+1. Hence lag 3 below and, for annualized monthly growth, a
            // factor of 1200 / 3 = 400.
            const double K3 = NANNUA != 0 ? scale / 3.0 * sigma : 100.0 * sigma;
            const double D3 = 2.0 * F(0) * (1.0 - F(3));
            // Covariance between the revisions of the forecast for t+1 and of the estimate for
            // t-2. Their common innovations begin with that of t+1, weighted psi(0) and psi(-3);
            // the later ones sum to R(0) R(3), the autocovariance at lag 3.
            double C = R(0) * R(3) + psi(0) * psi(-3);
            out.E3[c][0] = RAIZ(D3 + Vm(-1) + Vm(2) - 2.0 * C) * K3;
            for (int n = 1; n <= NP; ++n) {
                // After n more periods the innovation of t+n is known, so its product of weights
                // leaves the covariance, while the two variances move on to Vm(n - 1) and Vm(n +
                // 2). For n = 1 this removes exactly the psi(0) psi(-3) added at the start.
                C -= psi(1 - n) * psi(-2 - n);
                out.E3[c][n] = RAIZ(D3 + Vm(n - 1) + Vm(n + 2) - 2.0 * C) * K3;
            }
            out.E3F[c] = RAIZ(D3) * K3;
        }
        if (MQ == 4 || MQ == 12) {
            // Growth over the last n periods. The estimate of t-n has already absorbed n
            // innovations that its concurrent version lacked, so the squares of psi(-1) .. psi(-n)
            // are dropped from the variance. Kn turns growth over n periods into a yearly rate
            // whatever NANNUA says: with MQ = 12 and n = 3 it is 400.
            double drop = 0.0;
            for (int n = 1; n <= MQ; ++n) {
                const double Kn = 100.0 * MQ / n;
                drop += psi(-n) * psi(-n);
                out.EA[c][n] = RAIZ(sigma * sigma * (2.0 * G(0) * (1.0 - G(n)) - drop)) * Kn;
                out.EF[c][n] = RAIZ(sigma * sigma * 2.0 * F(0) * (1.0 - F(n))) * Kn;
            }
        }
    }
    // The centred annual growth needs lag MQ of the error models.
    out.annual = MQ >= 2 && MQ <= kLags;
    // Ex, ET and ETF are not touched in this case and may still hold the figures of an earlier
    // series, so print_growth tests annual before it uses them.
    if (!out.annual) return;
    // The sums below describe a change over MQ periods between a point half + 1 periods after the
    // last observation and one HB periods before it. For MQ = 12 that is 7 ahead and 5 back, for
    // MQ = 4 it is 3 ahead and 1 back.
    const int half = MQ / 2, HB = MQ - (half + 1);
    double Sx = 1.0;
    for (int i = 1; i <= half; ++i) Sx += psix(i) * psix(i);
    out.Ex = RAIZ(Sx * sigma * sigma) * 100.0;
    for (int c = 0; c < 2; ++c) {
        const Weights& psi = w[c];
        // DF and DR are the variances of the change as if both ends had final, or both concurrent,
        // errors. They read lag MQ of F and R, which is why annual requires MQ not above kLags.
        const double DF = 2.0 * e[c].F(0) * (1.0 - e[c].F(MQ));
        const double DR = 2.0 * e[c].R(0) * (1.0 - e[c].R(MQ));
        double P = 0.0, Q = 0.0, X = 0.0;
        // Correct DR for the time at which both ends are estimated. P adds the innovations not yet
        // seen by the forecast end, Q takes off those the earlier end has already absorbed, and X
        // is the covariance from the unseen innovations that both ends share.
        for (int i = 0; i <= half; ++i) {
            P += psi(i) * psi(i);
            X += psi(i) * psi(i - MQ);
        }
        for (int i = -HB; i <= -1; ++i) Q += psi(i) * psi(i);
        out.ET[c] = RAIZ((DF + (DR + P - Q - 2.0 * X)) * sigma * sigma) * 100.0;
        out.ETF[c] = RAIZ(DF * sigma * sigma) * 100.0;
    }
}

void print_growth(const Gates& g, int MQ, int LAM, int NANNUA, const ErrorAnalysisWork& r) {
    // growth_errors scales by 100 for per cent, which suits logarithms. For a series in its own
    // units the factor 0.01 takes the 100 out again, so an annualized monthly error keeps a factor
    // of 12.
    const double PF = LAM == 0 ? 1.0 : 0.01;
    const int NP = r.NP;
    // The standard errors of growth in their fields Fw.d, or, when a value is
    // too wide for its field, with fewer decimals in the same places or the
    // places it needs (fitting_fixed): a model next to a unit root gives
    // standard errors of 1e7 per cent, which would otherwise be asterisks.
    // Two standard errors in F12.3 fields after the lead, 6X apart.
    auto pair = [](const std::string& lead, double a, double b, const char* tail) {
        return lead + common::fitting_fixed(a, 12, 3) + ",6X," + common::fitting_fixed(b, 12, 3) + tail;
    };
    // Lists a pair of columns, E[0] for the trend-cycle and E[1] for the SA series: first the
    // concurrent error, then the error after n = 1 .. NP further periods, then the final one. The
    // format is built anew for each line because the field widths follow the values, so the values
    // given to pair and to write_listing must be the same.
    auto rows = [&](const double (*E)[kLags + 1], const double* EF) {
        write_listing(pair("(2X,'CONCURRENT ESTIMATOR ',", PF * E[0][0], PF * E[1][0], ",/)"),
                      {PF * E[0][0], PF * E[1][0]});
        for (int n = 1; n <= NP; ++n)
            write_listing(pair("(2X,I2,' - PERIOD REVISION ',", PF * E[0][n], PF * E[1][n], ")"),
                          {n, PF * E[0][n], PF * E[1][n]});
        write_listing(pair("(/,2X,'FINAL ESTIMATOR ',5X,", PF * EF[0], PF * EF[1], ",/)"), {PF * EF[0], PF * EF[1]});
    };
    if (g.full()) {
        const char* heading = nullptr;
        if (LAM == 0 && NANNUA == 1)
            heading = "(/,/,10X,'STANDARD ERROR OF THE RATES OF GROWTH ESTIMATES',/,10X,"
                      "'-----------------------------------------------',/,10X,"
                      "'(IN POINTS OF ANNUALIZED PERCENT GROWTH)',/,13X,'(LINEAR APPROXIMATION)',/,/,/,1X,"
                      "'1. PERIOD TO PERIOD RATE OF GROWTH OF THESERIES  (T11)',/,28X,'TREND-CYCLE',3X,"
                      "'SEASONALLY ADJ. SERIES',/)";
        else if (LAM == 0 && NANNUA == 0)
            heading = "(/,/,10X,'STANDARD ERROR OF THE RATES OF GROWTH ESTIMATES',/,10X,"
                      "'-----------------------------------------------',/,10X,"
                      "'(IN POINTS OF NONANNUALIZED PERCENT GROWTH)',/,13X,'(LINEAR APPROXIMATION)',/,/,/,1X,"
                      "'1. PERIOD TO PERIOD RATE OF GROWTH OF THESERIES (T11)',/,28X,'TREND-CYCLE',3X,"
                      "'SEASONALLY ADJ. SERIES',/)";
        else if (LAM == 1 && NANNUA == 1)
            heading = "(/,/,10X,'STANDARD ERROR OF ALTERNATIVE MEASURES OF GROWTH',/,22X,'(ANNUALIZED GROWTH)',/,"
                      "/,/,1X,'1.   PERIOD TO PERIOD GROWTH OF THE SERIES ',/,28X,'TREND-CYCLE',3X,"
                      "'SEASONALLY ADJ. SERIES',/)";
        else if (LAM == 1 && NANNUA == 0)
            heading = "(/,/,10X,'STANDARD ERROR OF ALTERNATIVE MEASURES OF GROWTH',/,20X,'(NONANNUALIZED GROWTH)',"
                      "/,/,/,1X,'1.   PERIOD TO PERIOD GROWTH OF THE SERIES ',/,28X,'TREND-CYCLE',3X,"
                      "'SEASONALLY ADJ. SERIES',/)";
        // For values of LAM and NANNUA other than 0 and 1 no heading is chosen, and the rows are
        // listed without one.
        if (heading) write_listing(heading, {});
        rows(r.E1, r.E1F);
    }
    if (g.full() || g.scratch()) {
        // The same condition under which growth_errors fills E3 and E3F; the two must change
        // together, or old values of the work area would be listed.
        if (MQ >= 6) {
            if (LAM == 0)
                write_listing("(1X,'2.    RATE OF GROWTH OF A 3 - PERIOD ','(CENTERED) MOVING AVERAGE (T31)',/,28X,"
                              "'TREND-CYCLE',3X,'SEASONALLY ADJ. SERIES',/)",
                              {});
            else if (LAM == 1)
                write_listing("(1X,'2.    GROWTH OF A 3 - PERIOD (CENTERED) ','MOVING AVERAGE',/,28X,"
                              "'TREND-CYCLE',3X,'SEASONALLY ADJ. SERIES',/)",
                              {});
            rows(r.E3, r.E3F);
        }
        if (MQ == 4 || MQ == 12) {
            static constexpr const char* kColumns4 =
                "/,25X,'CONCURRENT ESTIMATOR ',16X,'FINAL ESTIMATOR',/,17X,'TREND-CYCLE',3X,"
                "'SEASONALLY ADJ. SERIES',5X,'TREND-CYCLE',2X,'SEASONALLY ADJ. SERIES',/)";
            static constexpr const char* kColumns12 =
                "/,25X,'CONCURRENT ESTIMATOR ',16X,'FINAL ESTIMATOR',/,17X,'TREND-CYCLE',2X,"
                "'SEASONALLY ADJ. SERIES',5X,'TREND-CYCLE',2X,'SEASONALLY ADJ. SERIES',/)";
            std::string h;
            if (LAM == 0 && MQ == 4)
                h = std::string("(1X,'3.    ACCUMULATED RATE OVER THE LAST QUARTER OF PREVIOUS YEAR',") + kColumns4;
            else if (LAM == 0)
                h = std::string("(1X,'3.    ACCUMULATED RATE OVER THE LAST DECEMBER',' (ANNUAL GROWTH)',") +
                    kColumns12;
            else if (LAM == 1 && MQ == 4)
                h = std::string("(1X,'3.    ACCUMULATED GROWTH OVER THE LAST QUARTER OF PREVIOUS YEAR',") +
                    kColumns12;
            else if (LAM == 1)
                h = std::string("(1X,'3.    ACCUMULATED GROWTH OVER THE LAST DECEMBER',") + kColumns12;
            if (!h.empty()) write_listing(h, {});
            static constexpr const char* kMonths[12] = {"JANUARY  ", "FEBRUARY ", "MARCH    ", "APRIL    ",
                                                        "MAY      ", "JUNE     ", "JULY     ", "AUGUST   ",
                                                        "SEPTEMBER", "OCTOBER  ", "NOVEMBER ", "DECEMBER "};
            for (int n = 1; n <= MQ; ++n) {
                const double v[4] = {PF * r.EA[0][n], PF * r.EA[1][n], PF * r.EF[0][n], PF * r.EF[1][n]};
                // Two calls of pair make one format: the first ends in a gap and a comma, and the
                // second has no lead and closes the parenthesis. The callers below put the opening
                // and the quarter or month field in front, so the label comes first in the
                // argument list, before the four values.
                const std::string fields = pair("1X,", v[0], v[1], ",10X,") + pair("", v[2], v[3], ")");
                if (MQ == 4)
                    write_listing("(1X,' QUARTER',I3," + fields, {n, v[0], v[1], v[2], v[3]});
                else
                    write_listing("(1X,A9," + fields, {kMonths[n - 1], v[0], v[1], v[2], v[3]});
            }
        }
    }
    if (g.full() && r.annual) {
        if (LAM == 0)
            write_listing("(/,/,/,10X,'(CENTERED) ESTIMATOR OF THE PRESENT',/,10X,'RATE OF ANNUAL GROWTH, T(1',I3,"
                          "')',/,10X,'(LINEAR APPROXIMATION)')",
                          {MQ});
        else
            write_listing("(/,/,/,10X,'(CENTERED) ESTIMATOR OF THE PRESENT',/,10X,'ANNUAL GROWTH')", {});
        write_listing("(/,8X,'STANDARD',6X,'TREND-CYCLE',2X,'SEAS. ADJ.',5X,'ORIGINAL',/,10X,'ERROR',20X,"
                      "'SERIES',9X,'SERIES',/)",
                      {});
        auto three = [](const std::string& lead, double a, double b, double c, const char* tail) {
            return lead + common::fitting_fixed(a, 10, 3) + ",3X," + common::fitting_fixed(b, 10, 3) + ",5X," + common::fitting_fixed(c, 10, 3) + tail;
        };
        write_listing(three("(6X,'CONCURRENT',3X,", PF * r.ET[0], PF * r.ET[1], PF * r.Ex, ",/,6X,'ESTIMATOR',/)"),
                      {PF * r.ET[0], PF * r.ET[1], PF * r.Ex});
        // The final error of the original series is a plain 0: its concurrent error comes from
        // forecasting alone and vanishes once the observations are in.
        write_listing(three("(6X,'FINAL ESTI-',2X,", PF * r.ETF[0], PF * r.ETF[1], 0.0, ",/,6X,'MATOR')"),
                      {PF * r.ETF[0], PF * r.ETF[1], 0.0});
    }
    // The reduced listing takes just the concurrent figures, element 0 of the rows, and the
    // centred annual growth. Its G11.3 fields switch to an exponent for large values, so the
    // formats can stay fixed.
    if (g.reduced() && (LAM == 0 || LAM == 1)) {
        write_listing(LAM == 0 ? "(/,/,6X,'STANDARD ERROR OF THE CONCURRENT RATES OF ','GROWTH ESTIMATORS',/,4X,"
                                 "'(In points of annualized percent ','growth. Linear approximations)',/,/,33X,"
                                 "'TREND-CYCLE',2X,'SA SERIES',8X,'ORIGINAL SERIES',/,/)"
                               : "(/,/,6X,'STANDARD ERROR OF THE CONCURRENT RATES OF ','ESTIMATORS',/,4X,"
                                 "'(In points of annualized percent ','growth. Linear approximations)',/,/,33X,"
                                 "'TREND-CYCLE',2X,'SA SERIES',8X,'ORIGINAL SERIES',/,/)",
                      {});
        write_listing(LAM == 0 ? "(2X,'PERIOD TO PERIOD RATE ',5X,G11.3,5X,G11.3,/,2X,'OF GROWTH OF THE',/,2X,"
                                 "'SERIES (T11)',/,/)"
                               : "(2X,'PERIOD TO PERIOD GROWTH',4X,G11.3,5X,G11.3,/,2X,'OF THE SERIES (T11)',/,/)",
                      {PF * r.E1[0][0], PF * r.E1[1][0]});
        if (MQ >= 6)
            write_listing(LAM == 0 ? "(2X,'RATE OF GROWTH OF ',9X,G11.3,5X,G11.3,/,2X,'A 3-PERIOD CENTERED',/,2X,"
                                     "'MOVING AVERAGE (T31)',/,/)"
                                   : "(2X,'PERIOD  GROWTH OF ',9X,G11.3,5X,G11.3,/,2X,'A 3-PERIOD OF THE',/,2X,"
                                     "'CENTERED SERIES (T31)',/,/)",
                          {PF * r.E3[0][0], PF * r.E3[1][0]});
        // An annual series has no centred annual growth: its row is left out.
        if (r.annual)
            write_listing(LAM == 0 ? "(2X,'(CENTERED) ESTIMATOR',7X,G11.3,6X,G11.3,10X,G11.3,/,2X,"
                                     "'OF THE ANNUAL GROWTH',/,2X,'(T 1',I3,')')"
                                   : "(2X,'(CENTERED) ESTIMATOR',7X,G11.3,5X,G11.3,10X,G11.3,/,2X,"
                                     "'OF THE ANNUAL GROWTH',/,2X,'(T 1',I3,')')",
                          {PF * r.ET[0], PF * r.ET[1], PF * r.Ex, MQ});
    }
}

}  // namespace

// Read access to the same storage that SECOND fills, so the contents change with its next call.
// The growth figures are renewed only when a series was given and the listing was not silent.
const ErrorAnalysisWork& error_analysis_work() { return work(); }

// Runs the error analysis of one series. PSIEP, PSIEA, PSIEC and PSIES are the estimator weights
// of trend-cycle, SA series, transitory and seasonal, and PSIX those of the series; ERRT, ERRA and
// ERRC hold the final errors, variance first. The series arguments are not const because
// return_to_levels rewrites values in place near the end, so a caller gets them back changed
// unless NOSERIE is 1.
void SECOND(int MQ, VecRef<const double> PSIEP, VecRef<const double> PSIEA, VecRef<const double> PSIEC,
            VecRef<const double> ERRT, VecRef<const double> ERRA, VecRef<const double> ERRC,
            VecRef<const double> PSIES, VecRef<const double> PSIX, VecRef<double> X, VecRef<double> TREND,
            VecRef<double> SA, VecRef<double> TRANS, VecRef<double> SEAS, int NLAG, double SIGMA, int NZ, int /*NFC*/,
            int LAM, const common::Text<kTitleLen>& TITLE, int NPHIC, int NPHIS, int FH, int NOSERIE,
            VecRef<double> IRREG, VecRef<const double> XLEV, int NANNUA, int PG, int OUT, int ITER,
            int /*NOADMISS*/, int BIAS, VecRef<double> FW, VecRef<double> SEASFC, VecRef<double> TRENDFC,
            int ZEVRO, VecRef<const double> /*UNCORR*/, int /*SILENT*/, double MAXBIAS, int SMTR, int IQUOT,
            int /*YEAR0*/, int /*PER0*/, int ONELIST) {
    // An AR polynomial with one coefficient is just its constant. The seasonal counts as present
    // when NPHIS is not 1, and the transitory columns appear when NPHIC is not 1 or when IQUOT is
    // set.
    const Gates g{ListingWord::internal(OUT), IQUOT != 0 || NPHIC != 1, NPHIS != 1};
    // The lag tables end at lag 12; a series with more periods per year is
    // treated up to that lag.
    const int L = std::min(MQ, kLags);
    if (MQ > kLags && !g.silent())
        write_listing("(/,' MQ ABOVE 12: THE ERROR ANALYSIS SHOWS LAGS UP TO 12 ONLY.')", {});
    // The recent periods -H .. 0 lie within the series, also when it is not
    // longer than the forecast horizon.
    const int H = std::clamp(FH, 0, std::max(0, std::min(kSePeriods, NZ - 1)));

    // All five arrays share one layout, with NLAG future weights in front and psi(0) in element
    // NLAG + 1. PSIX has to follow it too, since the series forecasts read it by the same index.
    const Weights wt{PSIEP, NLAG}, wa{PSIEA, NLAG}, wp{PSIEC, NLAG}, ws{PSIES, NLAG}, psix{PSIX, NLAG};
    ErrorAnalysisWork& wk = work();
    // The order trend-cycle, SA series, transitory is shared by e, w and the rows of the work
    // area, and the steps address components by that number; growth_errors uses only the first
    // two. R and G are placed in the work area so that they outlast the call.
    ErrorModels e[3] = {{Vec0Ref<const double>(ERRT), {wk.R[0]}, {wk.G[0]}},
                        {Vec0Ref<const double>(ERRA), {wk.R[1]}, {wk.G[1]}},
                        {Vec0Ref<const double>(ERRC), {wk.R[2]}, {wk.G[2]}}};
    const Weights w[3] = {wt, wa, wp};

    // Step 1.
    for (int c = 0; c < 3; ++c) revision_and_total(w[c], e[c], L);
    hook(e[0].F, L, 1102);
    hook(e[0].R, L, 1103);
    hook(e[0].G, L, 1104);
    hook(e[1].F, L, 1105);
    hook(e[1].R, L, 1106);
    hook(e[1].G, L, 1107);
    print_error_tables(g, e[0], e[1], e[2], L);

    // Step 2.
    revision_decay(g, MQ, L, w, e, ws, wk);

    // Step 3. The caller's horizon word (NFC) is not read after the call, so
    // nothing is handed back through it.
    component_standard_errors(H, SIGMA, wt, wa, ws, wp, e[0].F(0), e[1].F(0), e[2].F(0), psix);

    // Step 4.
    if (NOSERIE == 1) return;

    // Step 5.
    recent_estimates(g, H, NZ, SIGMA, X, TREND, SA, SEAS, TRANS, e[0].F(0), e[1].F(0), e[2].F(0),
                     IQUOT > 0 && NPHIC > 1);

    // Step 6: the tables with a full listing only; the correction factors of
    // an approximated model in every mode, since later stages apply them.
    const ComponentErrors se = compse_errors();
    component_forecasts(se, X, TREND, SA, SEAS, TRANS, NZ, H, MQ, SIGMA, NPHIS, NPHIC, IQUOT, SMTR, OUT);

    // Step 7.
    seasonal_intervals_and_means(g, LAM, MQ, NZ, X, TREND, SA, SEAS);

    // Step 8.
    const ForecastFileKeys files{NZ, H, LAM, PG, OUT, ITER, ONELIST, ZEVRO, IQUOT != 0 || NPHIC != 1, TITLE};
    // This group of files is written while the series are still on the transformed scale, the
    // scale of the standard errors; it cannot move below return_to_levels.
    forecast_files_first(se, files, X, TREND, SEAS, TRANS);

    // Step 9.
    if (!g.silent()) {
        // Growth errors are computed as well as listed only when the mode is not silent. The call
        // belongs before the listing, which reads NP, annual and the error rows from the work
        // area.
        growth_errors(MQ, NANNUA, SIGMA, w, e, psix, wk);
        print_growth(g, MQ, LAM, NANNUA, wk);
    }

    // Steps 10 and 11. A switch of BIAS to -1 reaches the later stages
    // through RUNKEYS. The return to levels turns the series forecasts into
    // levels in place, as the stages after this one read them (the annual
    // averages of the fourth part).
    return_to_levels(LAM, BIAS, MAXBIAS, OUT, XLEV, X, TREND, SA, SEAS, TRANS, IRREG, FW, SEASFC, TRENDFC, MQ, H);
    // Called with the same arrays as the first group but after return_to_levels, so it sees the
    // values as that step left them.
    forecast_files_second(se, files, TREND, SEAS, TRANS);
}

}  // namespace nerfa
