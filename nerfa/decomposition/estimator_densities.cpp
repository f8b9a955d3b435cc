/*
 * Builds the spectrum of one component estimator as a ratio of two cosine series, samples it on a
 * frequency grid and hands the samples to the plot writer. SPCEST leaves the ratio in ESTSPECTRA,
 * overwriting the previous one, so estimator_spectrum_ratio answers for whichever pair was stored
 * last. VIRR must be set before the irregular is requested.
 */
#include "nerfa/decomposition/estimator_densities.hpp"

#include <numbers>

#include "nerfa/blocks/components.hpp"
#include "nerfa/decomposition/plot_files.hpp"
#include "nerfa/decomposition/minima_and_partial_fractions.hpp"
#include "nerfa/numeric/polynomial_algebra.hpp"

namespace nerfa {

double estimator_spectrum_ratio(double W) {
    const EstSpectra& e = ESTSPECTRA;
    return cosine_ratio(e.ESNUM, e.NESNUM, e.ESDEN, e.NESDEN, W);
}

void SPCEST(VecRef<const double> N, int NN, VecRef<const double> O1, int NO1, VecRef<const double> O2, int NO2,
            VecRef<const double> OWN, int NOWN, VecRef<const double> XNUM, int NX, int CODE, int MQ,
            const common::Text<80>& /*TITLE*/, double HS, int D, int BD) {
    constexpr double pi = std::numbers::pi;
    static common::Vec<double, 80> square;
    static common::Vec<double, 180> t;
    static common::Vec<double, 720> plot;
    EstSpectra& e = ESTSPECTRA;

    if (CODE == 0) {
        for (int k = 1; k <= NN; ++k) e.ESNUM(k) = N(k);
        e.NESNUM = NN;
        for (int k = 1; k <= NX; ++k) e.ESDEN(k) = XNUM(k);
        e.NESDEN = NX;
        // The factor goes into the plotted values only; the stored pair stays XDEN/XNUM, so
        // estimator_spectrum_ratio returns the irregular's ratio without VIRR squared.
        const double v2 = e.VIRR * e.VIRR;
        for (int j = 1; j <= 720; ++j)
            plot(j) = v2 * grid_cosine_ratio(e.ESNUM, e.NESNUM, e.ESDEN, e.NESDEN, 720, j) / (2.0 * pi);
        write_spectrum_file("SPECTEI.T3", "SPECTRUM: IRREGULAR ESTIMATOR", plot, 720, 1440 / MQ, -10.0);
        return;
    }

    // g_k^2 / g_X = n^2 (product of the other denominators) / (d XNUM).
    MULT(OWN, NOWN, XNUM, NX, e.ESDEN, e.NESDEN);
    int nsq, nt;
    MULT(N, NN, N, NN, square, nsq);
    MULT(square, nsq, O1, NO1, t, nt);
    // The SA series has one other denominator, already multiplied in, so the product is copied as
    // it stands.
    if (CODE == 3) {
        for (int k = 1; k <= nt; ++k) e.ESNUM(k) = t(k);
        e.NESNUM = nt;
    } else {
        MULT(t, nt, O2, NO2, e.ESNUM, e.NESNUM);
    }
    for (int j = 1; j <= 300; ++j) {
        double v = grid_cosine_ratio(e.ESNUM, e.NESNUM, e.ESDEN, e.NESDEN, 300, j);
        // Values from -0.01 up to 0 pass unchanged; a replaced one is plotted as 1000 / (2 pi),
        // about 159.
        if (v < -0.01) v = 1000.0;  // rounding at a zero of the spectrum
        plot(j) = v / (2.0 * pi);
    }
    // Point 1 is the frequency pi/300, and HS is stored without the division by 2 pi.
    if ((CODE == 1 || CODE == 3) && (D != 0 || BD != 0)) plot(1) = HS;

    const CompModels& c = COMPMODELS;
    const char* name = "";
    const char* title = "";
    int nonstat = 1;
    switch (CODE) {
        case 1: name = "SPECTET.T3", title = "SPECTRUM: TREND-CYCLE ESTIMATOR", nonstat = c.NPHITNS; break;
        case 2: name = "SPECTES.T3", title = "SPECTRUM: SEASONAL ESTIMATOR", nonstat = c.NPHISNS; break;
        case 3: name = "SPECTESA.T3", title = "SPECTRUM: SA SERIES ESTIMATOR", nonstat = c.NPHISANS; break;
        default: name = "SPECTEC.T3", title = "SPECTRUM: TRANSITORY ESTIMATOR", nonstat = c.NPHICNS; break;
    }
    // 600 / MQ is the grid index of the frequency 2 pi / MQ: with MQ 12 it is 50, and 50 pi / 300
    // = pi / 6.
    write_spectrum_file(name, title, plot, 300, 600 / MQ, nonstat == 1 ? -10.0 : HS);
}

}  // namespace nerfa
