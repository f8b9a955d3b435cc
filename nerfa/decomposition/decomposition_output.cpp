/*
 * Turns the decomposition's polynomials into plot files and listing records. The plot functions
 * first set KSPEC in the shared COMPSPECTRA block, and for the SA series and the filters also load
 * GNUM and GDEN there. They then stop if no file is wanted, and otherwise sample
 * grid_spectrum_ratio into the shared buffer g_plot and write it out. That ratio takes only a grid
 * size and an index, so the block has to be loaded before it is called. The list functions write
 * to the listing and leave the block as it is.
 */
#include "nerfa/decomposition/decomposition_output.hpp"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "common/free_write.hpp"
#include "nerfa/blocks/components.hpp"
#include "nerfa/decomposition/plot_files.hpp"
#include "nerfa/decomposition/minima_and_partial_fractions.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/numeric/polynomial_algebra.hpp"

namespace nerfa {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Scratch shared by the plot functions and indexed from 1. Spectra fill 300 points and gains only
// the first 120, so later entries may be left from an earlier plot.
common::Vec<double, 300> g_plot;

bool differenced(const PlotSettings& s) { return s.D != 0 || s.BD != 0; }

// The plotted values serve the files alone, so they are evaluated only for a
// file that is written: spectra with PG 0, gains besides only with the full
// listing.
bool spectra_written(const PlotSettings& s) { return s.PG == 0; }
bool gains_written(const PlotSettings& s) { return s.PG == 0 && s.OUT.full(); }

// True for grid point j of 300 within band * K of a multiple of 1/K, K the
// number of seasonal frequencies: frequency 0 and the seasonal frequencies.
bool near_seasonal(int j, int K, double band) {
    // Dividing the test by K shows the band as a distance in j / 300: 0.008 reaches 2.4 grid
    // steps, 0.0008 less than one quarter. With K = 6 and band 0.008, j = 52 gives x = 1.04,
    // within 0.048 of 1, while j = 53 gives 1.06 and fails. With K = 0 the strict comparison is
    // false for every j.
    const double x = K * j / 300.0;
    const double n = std::floor(x + 0.5);
    return std::abs(x - n) < band * K;
}

}  // namespace

void plot_model_spectrum(const PlotSettings& s) {
    // Set ahead of the early return, so the block ends in the same state whether or not a file is
    // written.
    COMPSPECTRA.KSPEC = 4;
    if (!spectra_written(s)) return;
    const int K = s.MQ / 2;
    for (int j = 1; j <= 300; ++j) {
        double v = grid_spectrum_ratio(300, j) + 0.01;
        if (s.BD == 1 && near_seasonal(j, K, 0.008))
            v = 1000.0;  // the poles of the spectrum
        else if (v < -0.01)
            v = 1000.1;
        // The scaling also applies to the substitutes for poles: 1000 is stored as about 159.15.
        g_plot(j) = v / kTwoPi;
    }
    // For even MQ, 600 / MQ is the number of grid points between neighbouring seasonal
    // frequencies, 50 when MQ is 12.
    write_spectrum_file("SPECT.T3", "SPECTRUM SERIES", g_plot, 300, 600 / s.MQ, s.HS);
}

void plot_component_spectrum(const PlotSettings& s, int kspec, double fmin) {
    COMPSPECTRA.KSPEC = kspec;
    if (!spectra_written(s)) return;
    const int K = s.MQ / 2;
    // Counts include the leading 1, so a count of 1 is a constant with no roots and hence no poles
    // to mask.
    const bool seasonal_poles = COMPMODELS.NPHISNS > 1;
    for (int j = 1; j <= 300; ++j) {
        double v = grid_spectrum_ratio(300, j) - fmin + 0.01;
        // The narrow band masks only grid points lying on a seasonal frequency, 50, 100 and so on
        // to 300 for K = 6. Other seasonal values pass through even when negative, whereas the
        // other components have values at or below zero replaced.
        if (kspec == 1) {
            if (seasonal_poles && near_seasonal(j, K, 0.0008)) v = 1000.0;
        } else if (v <= 0.0) {
            v = 1000.0;
        }
        g_plot(j) = v / kTwoPi;
    }
    // Done after the loop so that HS goes in undivided by 2 pi, in place of the value beside the
    // pole at frequency 0.
    if (kspec == 2 && differenced(s)) g_plot(1) = s.HS;
    switch (kspec) {
        case 2:
            write_spectrum_file("SPECTT.T3", "SPECTRUM TREND-CYCLE", g_plot, 300, 600 / s.MQ,
                                COMPMODELS.NPHITNS == 1 ? -10.0 : s.HS);
            break;
        case 3:
            write_spectrum_file("SPECTC.T3", "SPECTRUM TRANSITORY", g_plot, 300, 600 / s.MQ, s.HS);
            break;
        default:
            write_spectrum_file("SPECTS.T3", "SPECTRUM SEASONAL", g_plot, 300, 600 / s.MQ,
                                COMPMODELS.NPHISNS == 1 ? -10.0 : s.HS);
            break;
    }
}

void plot_sa_spectrum(const PlotSettings& s, VecRef<const double> THSA, int NTHSA, VecRef<const double> PHISA,
                      int NPHISA, double VARSA) {
    CompSpectra& c = COMPSPECTRA;
    // CONJ of a polynomial with itself gives the cosine series of its squared modulus. The ratio
    // therefore assumes unit innovation variance, and VARSA is multiplied in later.
    CONJ(THSA, NTHSA, THSA, NTHSA, c.GNUM, c.NGNUM);
    CONJ(PHISA, NPHISA, PHISA, NPHISA, c.GDEN, c.NGDEN);
    c.KSPEC = 5;
    if (!spectra_written(s)) return;
    for (int j = 1; j <= 300; ++j) g_plot(j) = grid_spectrum_ratio(300, j) * VARSA / kTwoPi;
    if (differenced(s)) g_plot(1) = s.HS;
    write_spectrum_file("SPECTSA.T3", "SPECTRUM SA SERIES", g_plot, 300, 600 / s.MQ, s.HS);
}

void plot_gain(const PlotSettings& s, GainFile g, VecRef<const double> num, int nnum, double scale) {
    CompSpectra& c = COMPSPECTRA;
    for (int k = 1; k <= nnum; ++k) c.GNUM(k) = num(k);
    c.NGNUM = nnum;
    // The numerator of the model spectrum becomes the denominator of the filter. This overwrites
    // whatever GNUM and GDEN held, including the SA spectrum.
    for (int k = 1; k <= c.NXNUM; ++k) c.GDEN(k) = c.XNUM(k);
    c.NGDEN = c.NXNUM;
    c.KSPEC = 5;
    if (!gains_written(s)) return;
    for (int j = 1; j <= 120; ++j) {
        const double v = scale * grid_spectrum_ratio(120, j);
        // Squaring comes after scaling, so the scale is squared too: scale 0.5 and ratio 1.2 give
        // 0.6, stored as 0.36.
        g_plot(j) = s.SQG == 1 ? v * v : v;
    }
    // These filters pass frequency 0 whole when the model is differenced; 1 is right for both the
    // plain and the squared gain.
    if ((g == GainFile::trend || g == GainFile::sa) && differenced(s)) g_plot(1) = 1.0;
    const bool sq = s.SQG == 1;
    const char* name = "";
    const char* title = "";
    switch (g) {
        case GainFile::trend:
            name = "FILTFT.T4F", title = sq ? "SQUARED GAIN OF TREND-CYCLE FILTER" : "FILTER for TREND-CYCLE (F.D.)";
            break;
        case GainFile::irregular:
            name = "FILTFI.T4F", title = sq ? "SQUARED GAIN OF IRREGULAR FILTER" : "FILTER for IRREGULAR (F.D.)";
            break;
        case GainFile::seasonal:
            name = "FILTFS.T4F", title = sq ? "SQUARED GAIN OF SEASONAL FILTER" : "FILTER for SEASONAL (F.D.)";
            break;
        case GainFile::transitory:
            name = "FILTFC.T4F", title = sq ? "SQUARED GAIN OF TRANSITORY FILTER" : "FILTER for TRANSITORY (F.D.)";
            break;
        case GainFile::sa:
            name = "FILTFADJ.T4F", title = sq ? "SQUARED GAIN OF SA SERIES FILTER" : "FILTER for SA SERIES (F.D.)";
            break;
    }
    write_gain_file(name, title, g_plot, 120, 240 / s.MQ, 0.0);
}

void list_values(std::string_view fmt, VecRef<const double> v, int n) {
    std::vector<common::FmtArg> items;
    // n must not be negative, since the cast would turn it into an enormous size.
    items.reserve(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) items.emplace_back(v(k));
    common::write_format(listing(), fmt, items);
}

void list_free(VecRef<const double> v, int n) {
    std::string rec;
    for (int k = 1; k <= n; ++k) rec += common::list_directed({v(k)});
    listing().write_line(rec);
}

void list_harmonic_series() {
    const CompSpectra& c = COMPSPECTRA;
    static common::Vec<double, 40> nd;
    int nn;
    // The product T(X) C(X) is formed only for this listing; its count, NTDEN + NCDEN - 1, must
    // fit the 40 places of nd.
    MULT(c.TDEN, c.NTDEN, c.CDEN, c.NCDEN, nd, nn);
    write_listing("(/A)", {" HARMONIC FUNCTIONS"});
    write_listing("(/A/A/)", {"    F(X)        F(X)", "    ----  =  ----------------     H(X) = T(X) C(X) S(X)"});
    write_listing("(A)", {"    H(X)     T(X) C(X) S(X)"});
    const char* caption[] = {" F(X)", " T(X)", " C(X)", " S(X)", " N(X) = T(X) C(X)", " H(X)"};
    // Captions, series and counts are matched by position, so the three arrays must be reordered
    // or extended together.
    VecRef<const double> series[] = {c.XNUM, c.TDEN, c.CDEN, c.SDEN, nd, c.XDEN};
    const int count[] = {c.NXNUM, c.NTDEN, c.NCDEN, c.NSDEN, nn, c.NXDEN};
    for (int i = 0; i < 6; ++i) {
        write_listing("(/A)", {caption[i]});
        list_values("(12F11.4)", series[i], count[i]);
    }
}

void list_division(VecRef<const double> Q, int NQ, VecRef<const double> R, int NR) {
    write_listing("(/A/A/A/)", {"    F(X)            RT(X)", "    ----  = QT(X) + -----", "    H(X)            H(X)"});
    write_listing("(A)", {" QT(X) QUOTIENT"});
    list_values("(' ',8(F11.4,2X))", Q, NQ);
    write_listing("(A)", {" RT(X)  REMAINDER"});
    list_values("(' ',8(F11.4,2X))", R, NR);
}

void list_split(std::string_view picture, VecRef<const double> C, VecRef<const double> A, int NA,
                VecRef<const double> B, int NB, VecRef<const double> X1, int NX1, VecRef<const double> X2, int NX2) {
    static common::Vec<double, 80> p1, p2, res;
    write_listing("(/A,A)", {" PARTIAL FRACTIONS: ", picture});
    write_listing("(A)", {" FIRST NUMERATOR"});
    if (NX1 > 0) list_values("(12F11.4)", X1, NX1);
    write_listing("(A)", {" SECOND NUMERATOR"});
    if (NX2 > 0) list_values("(12F11.4)", X2, NX2);
    // C - X1 B - X2 A over the lags the split determines.
    const int n = NA + NB - 2;
    int n1 = 0, n2 = 0;
    // The buffers are static and keep the previous call's products. Clearing them makes a skipped
    // product, or one shorter than n, count as zero in the residual.
    p1.fill(0.0);
    p2.fill(0.0);
    if (NX1 > 0) MULT(X1, NX1, B, NB, p1, n1);
    if (NX2 > 0) MULT(X2, NX2, A, NA, p2, n2);
    for (int k = 1; k <= n; ++k) res(k) = C(k) - p1(k) - p2(k);
    write_listing("(A)", {" DIVIDEND MINUS THE NUMERATORS TIMES THE DENOMINATORS, THIS SHOULD BE ZERO"});
    if (n > 0) list_values("(1X,7E14.5)", res, n);
}

// The seasonal array holds nseas runs, but trans and tr must each point to two runs when their
// flag is set. A pointer whose flag is false is not read.
void list_minima(bool seasonal, const MinimumRun* seas, int nseas, double FMINS, bool transitory,
                 const MinimumRun* trans, bool trend, const MinimumRun* tr) {
    write_listing("(/A/A//)", {" LOCAL       FREQUENCY      CONVERGENCE", " MINIMA      (RADIANS)         TEST"});
    const char* row = "(' ',F9.6,4X,F7.4,11X,I2)";
    if (seasonal) {
        write_listing("(A/)", {" SEASONAL SPECTRUM.LOCAL MINIMA"});
        for (int i = 0; i < nseas; ++i) write_listing(row, {seas[i].f, seas[i].w, seas[i].fail});
        write_listing("(/A/)", {" MINIMUM MINIMORUM"});
        write_listing("(F11.6)", {FMINS});
    }
    auto simple = [&](const char* head, const MinimumRun* r) {
        write_listing("(//A/)", {head});
        write_listing(row, {r[0].f, r[0].w, r[0].fail});
        // The second run is listed only when it ended at a different frequency; 0.50000 and
        // 0.50005 radians count as the same minimum and give one row.
        if (std::abs(r[0].w - r[1].w) >= 1e-4) write_listing(row, {r[1].f, r[1].w, r[1].fail});
    };
    if (transitory) simple(" TRANSITORY SPECTRUM. SIMPLE MINIMUM", trans);
    if (trend) simple(" TREND-CYCLE SPECTRUM. SIMPLE MINIMUM", tr);
}

}  // namespace nerfa
