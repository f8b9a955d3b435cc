#include "nerfa/decomposition/canonical_decomposition.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>

#include "nerfa/decomposition/estimator_densities.hpp"
#include "nerfa/decomposition/ma_factorisation.hpp"
#include "nerfa/decomposition/minima_and_partial_fractions.hpp"
#include "nerfa/decomposition/decomposition_output.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/numeric/polynomial_algebra.hpp"

namespace nerfa {

namespace {

constexpr double kPi = std::numbers::pi;
using Series = common::Vec<double, 80>;

// v(k), or 0 beyond the count n.
double at(VecRef<const double> v, int n, int k) { return k <= n ? v(k) : 0.0; }

// v(n+1 .. to) = 0 and n = to, when n < to.
void pad(VecRef<double> v, int& n, int to) {
    for (int k = n + 1; k <= to; ++k) v(k) = 0.0;
    n = std::max(n, to);
}

void copy(VecRef<const double> a, int na, VecRef<double> c, int& nc) {
    for (int k = 1; k <= na; ++k) c(k) = a(k);
    nc = na;
}

// c := c + f a, the shorter series extended by zeros.
void add_scaled(VecRef<double> c, int& nc, double f, VecRef<const double> a, int na) {
    pad(c, nc, na);
    for (int k = 1; k <= na; ++k) c(k) += f * a(k);
}

// Filter numerator: lag 0, then the other lags halved (the filter's two-sided
// weights), the rest of the 32 places 0.
void filter_from(VecRef<const double> p, int np, VecRef<double> filt) {
    filt(1) = p(1);
    for (int k = 2; k <= np; ++k) filt(k) = p(k) / 2.0;
}

// The models of the components fit the fixed storage of the decomposition.
bool fits(int NTHTOT, int NPHIT, int NPHIC, int NPHIS, int NPHISA, int NPHTOT, int MQ, bool seasonal) {
    return MQ >= 1 && NTHTOT >= 1 && NTHTOT <= kMaxSpectrumTerms && NPHIT >= 1 && NPHIT <= 8 && NPHIC >= 1 &&
           NPHIC <= kMaxSpectrumTerms && NPHIS >= 1 && NPHIS <= 27 && NPHISA >= 1 && NPHISA <= kMaxSpectrumTerms &&
           NPHTOT >= 1 && NPHTOT <= kMaxSpectrumTerms && NPHIT + NPHIC + NPHIS - 2 <= kMaxSpectrumTerms &&
           (!seasonal || MQ / 2 <= kMaxSeasonalStarts);
}

// The split of the spectrum is accepted when its parts, multiplied back,
// give XNUM to within 1e-5 of XNUM's largest lag. A quotient by XDEN where the
// highest lag of XDEN is small (an AR root of the model near 0: for
// (1 - B)(1 + 0.0102 B) it is -0.0204) grows far beyond the spectrum (1e21 for
// a seasonal MA of twelve lags) and cancels, and the partial fractions and
// minima that follow are rounding noise; where such a root lies in the
// transitory, the split below avoids that quotient, and the test guards what
// is left.
// The bound comes from measurements on (1 + aB)(1 - B) x = (1 - 0.4B)
// (1 - 0.6B^12) e divided by XDEN, against the canonical irregular variance
// computed on 2e6 frequencies (numpy), which the listing prints with five
// decimals:
//   a                0.2      0.15     0.12     0.1      0.09     0.08
//   division error   1.5e-9   1.1e-7   6.5e-6   1.5e-5   6.9e-5   3.3e-4
//   variance error   7.6e-8   2.4e-7   5.4e-7   5.0e-6   6.8e-5   5.3e-4
// Up to 1e-5 the variance stays well within half a unit of its last printed
// decimal; beyond, it soon is not.
constexpr double kDivisionTolerance = 1e-5;

// |sum of the products a_i b_i - XNUM| <= kDivisionTolerance max |XNUM|, the
// products formed by MULT (an empty factor, n = 0, adds nothing).
struct Product {
    VecRef<const double> a;
    int na;
    VecRef<const double> b;
    int nb;
};
bool split_holds(VecRef<const double> xnum, int nxnum, std::initializer_list<Product> parts) {
    static Series back, p;
    int nback = 0;
    for (const Product& t : parts) {
        if (t.na <= 0 || t.nb <= 0) continue;
        int np;
        MULT(t.a, t.na, t.b, t.nb, p, np);
        add_scaled(back, nback, 1.0, p, np);
    }
    double big = 0.0, err = 0.0;
    for (int k = 1; k <= nxnum; ++k) big = std::max(big, std::abs(xnum(k)));
    for (int k = 1; k <= std::max(nback, nxnum); ++k)
        err = std::max(err, std::abs(at(back, nback, k) - at(xnum, nxnum, k)));
    return err <= kDivisionTolerance * big;
}

// C / (A B) = X1 / A + X2 / B, shown on the harmonic listing under `picture`.
void split_pair(const char* picture, bool harmonic, VecRef<const double> C, int NC, VecRef<const double> A, int NA,
                VecRef<const double> B, int NB, VecRef<double> X1, int& NX1, VecRef<double> X2, int& NX2) {
    PARFRA(C, NC, A, NA, B, NB, X1, NX1, X2, NX2);
    if (harmonic) list_split(picture, C, A, NA, B, NB, X1, NX1, X2, NX2);
}

// The split of XNUM / (TDEN SDEN CDEN) for a model with an AR in the
// transitory whose MA is longer than its AR (the polynomial part goes to the
// transitory): TNUM / TDEN + SNUM / SDEN + CNUM / CDEN, CNUM holding the
// polynomial part times CDEN. The roots of TDEN and SDEN (as polynomials in
// cos w) lie at or near [-1, 1], those of CDEN may lie far outside: a root
// 1 + aB of the transitory gives 1 + a^2 + 2a cos w, zero at
// cos w = -(1 + a^2)/(2a). No quotient by CDEN is therefore formed:
//   XNUM = P O + R                 O = TDEN SDEN, a division by O
//   R / (O CDEN) = U / O + V / CDEN  partial fractions
//   U / O = TNUM / TDEN + SNUM / SDEN
//   CNUM = P + V,  so that XNUM = U CDEN + CNUM O.
// In exact arithmetic this is the division by XDEN and its partial fractions;
// the two differ by the rounding of each. Returns whether the split holds.
bool split_around_transitory(bool trend, bool seasonal, bool harmonic) {
    CompSpectra& c = COMPSPECTRA;
    static Series o, p, r, u, v;
    int no, np, nr, nu, nv;
    MULT(c.TDEN, c.NTDEN, c.SDEN, c.NSDEN, o, no);
    if (no == 1) {
        // The transitory is the only component: its spectrum is the model's.
        copy(c.XNUM, c.NXNUM, c.CNUM, c.NCNUM);
        return true;
    }
    DIV(c.XNUM, c.NXNUM, o, no, p, np, r, nr);
    if (harmonic) list_division(p, np, r, nr);
    pad(r, nr, no + c.NCDEN - 2);
    split_pair("R/(O C) = U/O + V/C, O = T S", harmonic, r, nr, o, no, c.CDEN, c.NCDEN, u, nu, v, nv);
    copy(p, np, c.CNUM, c.NCNUM);
    add_scaled(c.CNUM, c.NCNUM, 1.0, v, nv);
    if (trend && seasonal) {
        split_pair("U/(T S) = TNUM/T + SNUM/S", harmonic, u, nu, c.TDEN, c.NTDEN, c.SDEN, c.NSDEN,
                   c.TNUM, c.NTNUM, c.SNUM, c.NSNUM);
    } else if (trend) {
        copy(u, nu, c.TNUM, c.NTNUM);
    } else {
        copy(u, nu, c.SNUM, c.NSNUM);
    }
    return split_holds(c.XNUM, c.NXNUM, {{u, nu, c.CDEN, c.NCDEN}, {c.CNUM, c.NCNUM, o, no}});
}

// The cosine series 1.
VecRef<const double> one() {
    static const Series unit = [] {
        Series s;
        s.fill(0.0);
        s(1) = 1.0;
        return s;
    }();
    return unit.ref();
}

// Partial fractions of the remainder R of XNUM / XDEN over the components
// present (NDEN = TDEN CDEN).
void split_remainder(VecRef<double> r, int nr, VecRef<const double> nden, int nnd, bool trend, bool trans_ar,
                     bool seasonal, bool harmonic) {
    CompSpectra& c = COMPSPECTRA;
    static Series u;
    int nu;
    if (trend && trans_ar && seasonal) {
        split_pair("R/(N S) = U/N + SNUM/S", harmonic, r, nr, nden, nnd, c.SDEN, c.NSDEN, u, nu, c.SNUM, c.NSNUM);
        pad(u, nu, c.NTDEN + c.NCDEN - 1);
        split_pair("U/(C T) = CNUM/C + TNUM/T", harmonic, u, nu, c.CDEN, c.NCDEN, c.TDEN, c.NTDEN,
                   c.CNUM, c.NCNUM, c.TNUM, c.NTNUM);
    } else if (trend && trans_ar) {
        split_pair("R/(T C) = TNUM/T + CNUM/C", harmonic, r, nr, c.TDEN, c.NTDEN, c.CDEN, c.NCDEN,
                   c.TNUM, c.NTNUM, c.CNUM, c.NCNUM);
    } else if (trend && seasonal) {
        split_pair("R/(T S) = TNUM/T + SNUM/S", harmonic, r, nr, c.TDEN, c.NTDEN, c.SDEN, c.NSDEN,
                   c.TNUM, c.NTNUM, c.SNUM, c.NSNUM);
    } else if (trans_ar && seasonal) {
        split_pair("R/(C S) = CNUM/C + SNUM/S", harmonic, r, nr, c.CDEN, c.NCDEN, c.SDEN, c.NSDEN,
                   c.CNUM, c.NCNUM, c.SNUM, c.NSNUM);
    } else if (trend) {
        copy(r, nr, c.TNUM, c.NTNUM);
    } else if (trans_ar) {
        copy(r, nr, c.CNUM, c.NCNUM);
    } else if (seasonal) {
        copy(r, nr, c.SNUM, c.NSNUM);
    }
}

// The minimum of the spectrum KSPEC that local searches found (fmin, at
// wbest), checked against the spectrum on the grid of 301 frequencies over
// [0, pi]. A spectrum can have a lower minimum that no search reaches: a
// transitory spectrum that dips below its value at pi behind the peak of its
// AR factor, a seasonal spectrum with a narrow dip next to an AR root on the
// unit circle at a frequency near a seasonal one (an MA root of modulus 0.99
// beside it). Subtracting a minimum that is not the lowest value leaves a
// component spectrum that is negative at some frequencies, which no MA model
// has: its factorisation fits poorly or gives a negative innovation variance.
// Where a grid value lies below fmin, away from wbest, a further search
// starts there. Grid points next to a unit root of the denominator (within
// rounding of 0) are passed over.
//
// The searches stop once a step is below WTOL (5e-4 rad), and their first
// brackets may stand beside an end of the band that they approach only by
// halving: the value they return can lie above the minimum by the curvature
// times a squared step, 1e-5 of it where a seasonal MA makes the spectrum
// steep. The lowest point found is therefore refined by golden sections
// within a grid step on either side (the minimum lies there, as the grid
// around it is higher), and the ends of that interval (0 or pi where it
// reaches them) are evaluated themselves, so that the minimum is exact to
// rounding wherever it lies. Every value taken is the spectrum at a
// frequency of the band: the refined minimum is never above the one found
// before, nor below the true one by more than a rounding error.
double checked_minimum(double fmin, double wbest) {
    static common::Vec<double, 301> den;  // den(j + 1) at the grid point j
    double scale = 0.0;
    for (int j = 0; j <= 300; ++j) {
        den(j + 1) = std::abs(spectrum_denominator(kPi * j / 300.0));
        scale = std::max(scale, den(j + 1));
    }
    int jlow = -1;
    double glow = 0.0;
    for (int j = 0; j <= 300; ++j) {
        if (!(den(j + 1) > 1e-10 * scale)) continue;
        const double g = j == 0 ? spectrum_ratio(0.0) : grid_spectrum_ratio(300, j);
        if (jlow < 0 || g < glow) {
            glow = g;
            jlow = j;
        }
    }
    const double wlow = kPi * jlow / 300.0;
    double wmin = wbest;
    auto take = [&](double f, double w) {
        if (f < fmin) {
            fmin = f;
            wmin = w;
        }
    };
    if (jlow >= 0 && glow < fmin && std::abs(wlow - wbest) > 5.0 * COMPSPECTRA.WSTEP) {
        MinimumRun third;
        COMPSPECTRA.WSTART = wlow;
        MINIM(third.f, third.w, third.fail);
        take(third.f, third.w);
    }
    if (jlow >= 0) take(glow, wlow);

    // The spectrum at w, or nothing next to a unit root of its denominator,
    // where the ratio is one of rounding errors.
    auto value = [&](double w, double& f) {
        if (!(std::abs(spectrum_denominator(w)) > 1e-10 * scale)) return false;
        f = spectrum_ratio(w);
        return true;
    };
    constexpr double kBig = std::numeric_limits<double>::max();
    auto at = [&](double w) {
        double f;
        return value(w, f) ? f : kBig;
    };
    const double h = kPi / 300.0;
    double a = std::max(0.0, wmin - h), b = std::min(kPi, wmin + h);
    take(at(a), a);
    take(at(b), b);
    const double r = (std::sqrt(5.0) - 1.0) / 2.0;
    double c = b - r * (b - a), d = a + r * (b - a);
    double fc = at(c), fd = at(d);
    while (b - a > 1e-10) {
        if (fc < fd) {
            b = d, d = c, fd = fc;
            c = b - r * (b - a);
            fc = at(c);
        } else {
            a = c, c = d, fc = fd;
            d = a + r * (b - a);
            fd = at(d);
        }
    }
    // A minimum at 0 or pi, where the bracket has closed on the end of the
    // band (to within 1e-6 rad), is the value there. The spectrum is flat at
    // its minimum, and a point beside the end can come out lower by a
    // rounding error; taken as the minimum, it would leave the canonical
    // numerator, whose double zero lies at the end, positive there, and move
    // the MA root of the component that belongs on the unit circle by the
    // square root of that error.
    if (a < 1e-6 || b > kPi - 1e-6) {
        const double end = a < 1e-6 ? 0.0 : kPi;
        double fe;
        if (value(end, fe) && fe <= std::min({fmin, fc, fd}) + 1e-12 * std::abs(fe)) return fe;
    }
    // The value at the point the sections closed on, evaluated once: the
    // lowest of all the values near a flat minimum lies below it by a
    // rounding error, which would leave the canonical numerator positive
    // where its double zero belongs, as above.
    const double wc = (a + b) / 2.0;
    take(at(wc), wc);
    return fmin;
}

// Two searches for the minimum of the spectrum KSPEC, from pi and pi/2: the
// smaller value, checked on the grid.
double simple_minimum(int kspec, MinimumRun r[2]) {
    COMPSPECTRA.KSPEC = kspec;
    const double starts[2] = {kPi, kPi / 2.0};
    for (int i = 0; i < 2; ++i) {
        COMPSPECTRA.WSTART = starts[i];
        MINIM(r[i].f, r[i].w, r[i].fail);
    }
    const MinimumRun& best = r[0].f <= r[1].f ? r[0] : r[1];
    return checked_minimum(best.f, best.w);
}

// W ~ V |theta|^2: the length of theta's series and its squared error; a poor
// fit marks DMSG.
void check_factor(VecRef<const double> W, int nw, VecRef<const double> theta, int ntheta, double V,
                  common::Text<80>& DMSG, ListingWord out) {
    static Series z;
    int nz;
    CONJ(theta, ntheta, theta, ntheta, z, nz);
    if (nz != nw) write_listing("(/1X,A)", {"THE LENGTH OF THE MA DOESN'T MATCH WITH THE ACF"});
    double e = 0.0;
    for (int k = 1; k <= nz; ++k) {
        const double d = V * z(k) - at(W, nw, k);
        e += d * d;
    }
    // The listing's warning: the component models fit the series' model poorly.
    if (e > 0.01) DMSG = "THE SPECIFICATION OF SOME OF THE MODELS MAY BE UNRELIABLE";
    if (out.full()) write_listing("(/1X,A,D15.7)", {"TOTAL SQUARED ERROR=", e});
}

// The MA model of one component from its canonical numerator, with the
// heading of its root table on the full listing.
void factorise(const char* heading, const char* rule, VecRef<const double> W, int nw, VecRef<double> theta,
               int& ntheta, double& var, common::Text<80>& DMSG, ListingWord out) {
    if (out.full()) write_listing("(//A/A)", {heading, rule});
    MAK1(W, nw, theta, ntheta, var, out.full() ? 0 : 1);
    check_factor(W, nw, theta, ntheta, var, DMSG, out);
}

// The box of the listing that announces the approximation of the model.
void list_approximated_box() {
    write_listing("(10X,A/12X,A/10X,A/)",
                  {"*****************************", "THE MODEL IS APPROXIMATED", "*****************************"});
}

// The split failed its test: the model is treated as one without admissible
// decomposition, approximated where NOADMISS allows it (result 0, NOADMISS
// 3), else refused (result 2).
int refuse_inaccurate_division(int& NOADMISS, ListingWord OUT, EstSpectra& EST) {
    EST.VIRR = 0.0;
    write_listing("(/A)", {" THE SPECTRUM OF THE MODEL CANNOT BE DIVIDED ACCURATELY: AN AR ROOT OF THE MODEL IS NEAR 0"});
    if (NOADMISS == 1 || NOADMISS == 2) {
        NOADMISS = 3;
        if (!OUT.no_banners()) list_approximated_box();
        return 0;
    }
    return 2;
}

void list_block(const char* num_head, VecRef<const double> th, int nth, const char* den_head,
                VecRef<const double> phi, int nphi, double var) {
    write_listing("(//)", {});
    write_listing("(A)", {num_head});
    list_free(th, nth);
    write_listing("(A)", {den_head});
    list_values("(12F11.4)", phi, nphi);
    write_listing("(A,F12.5)", {" INNOV. VAR. (*)", var});
}

}  // namespace

int SPECTRUM(int& NOADMISS, VecRef<const double> THTOT, int NTHTOT, VecRef<const double> PHIT, int NPHIT,
             VecRef<const double> PHIC, int NPHIC, VecRef<const double> PHIS, int NPHIS,
             VecRef<const double> PHISA, int NPHISA, int NPHTOT, int MQ, const common::Text<80>& TITLE, double HS,
             int BD, int D, VecRef<double> FILTT, VecRef<double> FILTS, VecRef<double> FILTC, EstSpectra& EST,
             int SQG, int PG, ListingWord OUT, double /*UNUSED*/, int& IQUOT, VecRef<double> THT, int& NTHT,
             VecRef<double> THS, int& NTHS, VecRef<double> THC, int& NTHC, VecRef<double> THSA, int& NTHSA,
             double& VART, double& VARS, double& VARC, double& VARSA, common::Text<80>& DMSG, int SMTR, int HAR) {
    CompSpectra& c = COMPSPECTRA;
    static Series nden, q, r, wt, ws, wc, t1, pt, ps, pc, psa, sa_den, tmp, tmp2;
    int nnd, nq, nr, npt, nps, npc, npsa, nsad, ntmp, ntmp2;
    static MinimumRun seas_runs[kMaxSeasonalStarts], trans_runs[2], trend_runs[2];
    const PlotSettings plots{PG, OUT, SQG, MQ, D, BD, HS};
    const bool harmonic = OUT.word() == (HAR == 1 ? 1 : 999);

    // 1. Start.
    IQUOT = 0;
    c.NCNUM = c.NTNUM = c.NSNUM = 0;
    double FMINT = 0.0, FMINS = 0.0, FMINC = 0.0;
    const bool trend = NPHIT > 1;
    const bool noseas = NPHIS == 1 || MQ == 1;
    const bool seasonal = !noseas;

    if (!fits(NTHTOT, NPHIT, NPHIC, NPHIS, NPHISA, NPHTOT, MQ, seasonal)) {
        EST.VIRR = 0.0;
        write_listing("(/A)", {" THE MODEL IS TOO LARGE FOR THE DECOMPOSITION: CHECK MEMORY CONSTRAINTS"});
        return 1;
    }

    // 2. Cosine series of the polynomials; XDEN = TDEN CDEN SDEN.
    CONJ(THTOT, NTHTOT, THTOT, NTHTOT, c.XNUM, c.NXNUM);
    CONJ(PHIT, NPHIT, PHIT, NPHIT, c.TDEN, c.NTDEN);
    CONJ(PHIC, NPHIC, PHIC, NPHIC, c.CDEN, c.NCDEN);
    CONJ(PHIS, NPHIS, PHIS, NPHIS, c.SDEN, c.NSDEN);
    MULT(c.TDEN, c.NTDEN, c.CDEN, c.NCDEN, nden, nnd);
    MULT(nden, nnd, c.SDEN, c.NSDEN, c.XDEN, c.NXDEN);
    c.WSTEP = 0.01;
    c.WTOL = 0.0005;

    // 3. The listing of these series and the spectrum of the series.
    if (harmonic) list_harmonic_series();
    plot_model_spectrum(plots);

    // 4 - 6. Polynomial part Q and remainder R of XNUM / XDEN, the partial
    // fractions of R over the components present; a polynomial part of more
    // than a constant goes to the transitory. With an AR in the transitory
    // and such a polynomial part, the split avoids the quotient by XDEN.
    const bool trans_ar = NPHIC > 1;
    q(1) = 0.0;
    nq = 1;
    if (trans_ar && NTHTOT > NPHTOT) {
        if (!split_around_transitory(trend, seasonal, harmonic)) return refuse_inaccurate_division(NOADMISS, OUT, EST);
        IQUOT = 1;
    } else {
        if (NTHTOT >= NPHTOT) {
            DIV(c.XNUM, c.NXNUM, c.XDEN, c.NXDEN, q, nq, r, nr);
        } else {
            copy(c.XNUM, c.NXNUM, r, nr);
            pad(r, nr, NPHTOT);
        }
        if (harmonic) list_division(q, nq, r, nr);
        if (NTHTOT >= NPHTOT && !split_holds(c.XNUM, c.NXNUM, {{q, nq, c.XDEN, c.NXDEN}, {r, nr, one(), 1}}))
            return refuse_inaccurate_division(NOADMISS, OUT, EST);
        split_remainder(r, nr, nden, nnd, trend, trans_ar, seasonal, harmonic);
        if (NTHTOT > NPHTOT) {
            MULT(q, nq, c.CDEN, c.NCDEN, tmp, ntmp);
            add_scaled(c.CNUM, c.NCNUM, 1.0, tmp, ntmp);
            IQUOT = 1;
        }
    }
    const bool transitory = trans_ar || IQUOT == 1;

    // 7. The canonical minima.
    int nseas = 0;
    if (trend) {
        FMINT = simple_minimum(2, trend_runs);
        plot_component_spectrum(plots, 2, FMINT);
    }
    if (transitory) {
        FMINC = simple_minimum(3, trans_runs);
        plot_component_spectrum(plots, 3, FMINC);
    }
    if (seasonal) {
        // From frequency 0 and from the midpoints between the seasonal frequencies.
        c.KSPEC = 1;
        const int K = MQ / 2;
        FMINS = 10.0;
        double wmins = 0.0;
        for (int j = 1; j <= K; ++j) {
            c.WSTART = j == 1 ? 0.0 : (j - 0.5) * kPi / K;
            MinimumRun& m = seas_runs[nseas++];
            MINIM(m.f, m.w, m.fail);
            if (m.f < FMINS) {
                FMINS = m.f;
                wmins = m.w;
            }
        }
        FMINS = checked_minimum(FMINS, wmins);
        plot_component_spectrum(plots, 1, FMINS);
    }
    if (harmonic) list_minima(seasonal, seas_runs, nseas, FMINS, transitory, trans_runs, trend, trend_runs);

    // 8. The irregular takes the removed minima and a constant polynomial part.
    EST.VIRR = FMINT + FMINS + FMINC + (NTHTOT <= NPHTOT ? q(1) : 0.0);

    // 9. A negative irregular variance: no admissible decomposition.
    if (EST.VIRR < 0.0) {
        if (NOADMISS == 1 || NOADMISS == 2) {
            NOADMISS = 3;
            if (!OUT.no_banners()) {
                write_listing("(////A/)", {" DECOMPOSITION INVALID,IRREGULAR SPECTRUM NEGATIVE"});
                list_approximated_box();
            }
            return 0;
        }
        write_listing("(////A)", {" DECOMPOSITION INVALID,IRREGULAR SPECTRUM NEGATIVE"});
        write_listing("(A,A)", {" TRY ANOTHER MODEL OR, FOR AN APPROXIMATION,", " SET NOADMISS=1."});
        return 1;
    }

    // 10 - 13. Canonical numerators and the numerators of the filters.
    for (int k = 1; k <= 32; ++k) FILTT(k) = FILTS(k) = FILTC(k) = 0.0;
    if (trend) {
        pad(c.TNUM, c.NTNUM, c.NTDEN);
        c.TNUM(c.NTDEN) = 0.0;
        c.NTNUM = c.NTDEN;
        for (int k = 1; k <= c.NTDEN; ++k) wt(k) = c.TNUM(k) - FMINT * c.TDEN(k);
        MULT(wt, c.NTDEN, c.CDEN, c.NCDEN, t1, ntmp);
        MULT(t1, ntmp, c.SDEN, c.NSDEN, pt, npt);
        plot_gain(plots, GainFile::trend, pt, npt, 1.0);
        plot_gain(plots, GainFile::irregular, c.XDEN, c.NXDEN, EST.VIRR);
        filter_from(pt, npt, FILTT);
    }
    if (NPHIS > 1) {
        pad(c.SNUM, c.NSNUM, c.NSDEN);
        c.SNUM(c.NSDEN) = 0.0;
        for (int k = 1; k <= c.NSDEN; ++k) ws(k) = c.SNUM(k) - FMINS * c.SDEN(k);
        MULT(ws, c.NSDEN, c.CDEN, c.NCDEN, t1, ntmp);
        MULT(t1, ntmp, c.TDEN, c.NTDEN, ps, nps);
        plot_gain(plots, GainFile::seasonal, ps, nps, 1.0);
        filter_from(ps, nps, FILTS);
    }
    if (transitory) {
        if (IQUOT == 0) {
            pad(c.CNUM, c.NCNUM, c.NCDEN);
            c.CNUM(c.NCDEN) = 0.0;
            c.NCNUM = c.NCDEN;
        } else {
            pad(c.CDEN, c.NCDEN, c.NCNUM);
        }
        for (int k = 1; k <= c.NCNUM; ++k) wc(k) = c.CNUM(k) - FMINC * c.CDEN(k);
        MULT(wc, c.NCNUM, c.SDEN, c.NSDEN, t1, ntmp);
        MULT(t1, ntmp, c.TDEN, c.NTDEN, pc, npc);
        plot_gain(plots, GainFile::transitory, pc, npc, 1.0);
        filter_from(pc, npc, FILTC);
    }

    // 14 - 16. The MA models of the components.
    THT(1) = THS(1) = THC(1) = THSA(1) = 1.0;
    NTHT = NTHS = NTHC = NTHSA = 1;
    VART = VARS = VARC = VARSA = 0.0;
    if (PG == 0) SPCEST(c.XDEN, c.NXDEN, c.XDEN, 0, c.XDEN, 0, c.XDEN, 0, c.XNUM, c.NXNUM, 0, MQ, TITLE, HS, D, BD);
    if (trend) {
        factorise(" MA ROOTS OF TREND-CYCLE", " -----------------", wt, c.NTDEN, THT, NTHT, VART, DMSG, OUT);
        if (PG == 0)
            SPCEST(wt, c.NTDEN, c.SDEN, c.NSDEN, c.CDEN, c.NCDEN, c.TDEN, c.NTDEN, c.XNUM, c.NXNUM, 1, MQ, TITLE,
                   HS, D, BD);
    }
    if (NPHIS > 1) {
        factorise(" MA ROOTS OF SEAS.", " -----------------", ws, c.NSDEN, THS, NTHS, VARS, DMSG, OUT);
        if (PG == 0)
            SPCEST(ws, c.NSDEN, c.TDEN, c.NTDEN, c.CDEN, c.NCDEN, c.SDEN, c.NSDEN, c.XNUM, c.NXNUM, 2, MQ, TITLE,
                   HS, D, BD);
    }
    if (transitory) {
        factorise(" MA ROOTS OF TRANSITORY", " ----------------------", wc, c.NCNUM, THC, NTHC, VARC, DMSG, OUT);
        if (PG == 0)
            SPCEST(wc, c.NCNUM, c.SDEN, c.NSDEN, c.TDEN, c.NTDEN, c.CDEN, c.NCDEN, c.XNUM, c.NXNUM, 4, MQ, TITLE,
                   HS, D, BD);
    }

    // 17. The seasonally adjusted series.
    if (NPHISA > 1 || IQUOT == 1) {
        if (NPHIS == 1) {
            // Without seasonal AR the SA series follows the model itself.
            for (int k = 1; k <= NTHTOT; ++k) THSA(k) = THTOT(k);
            NTHSA = NTHTOT;
            pad(THSA, NTHSA, NPHISA);
            VARSA = 1.0;
        } else {
            CONJ(PHISA, NPHISA, PHISA, NPHISA, psa, npsa);
            for (int k = 1; k <= npsa; ++k) psa(k) *= EST.VIRR;
            if (trend) {
                CONV(THT, NTHT, PHIC, NPHIC, tmp, ntmp);
                CONJ(tmp, ntmp, tmp, ntmp, tmp2, ntmp2);
                add_scaled(psa, npsa, VART, tmp2, ntmp2);
            }
            if (transitory) {
                CONV(THC, NTHC, PHIT, NPHIT, tmp, ntmp);
                CONJ(tmp, ntmp, tmp, ntmp, tmp2, ntmp2);
                add_scaled(psa, npsa, VARC, tmp2, ntmp2);
            }
            factorise(" MA ROOTS OF SEASONALLY ADJUSTED SERIES", " --------------------------------------", psa,
                      npsa, THSA, NTHSA, VARSA, DMSG, OUT);
            MULT(c.TDEN, c.NTDEN, c.CDEN, c.NCDEN, sa_den, nsad);
            if (PG == 0)
                SPCEST(psa, npsa, c.SDEN, c.NSDEN, c.CDEN, c.NCDEN, sa_den, nsad, c.XNUM, c.NXNUM, 3, MQ, TITLE, HS,
                       D, BD);
            plot_sa_spectrum(plots, THSA, NTHSA, PHISA, NPHISA, VARSA);
            MULT(psa, npsa, c.SDEN, c.NSDEN, tmp, ntmp);
            plot_gain(plots, GainFile::sa, tmp, ntmp, 1.0);
        }
    }

    // 18. The component models on the listing.
    if (OUT.no_banners()) return 0;
    if (OUT.reduced()) {
        if (DMSG(8) == ' ') {
            write_listing("(/6X,A,2X,A)", {"DERIVATION OF THE COMPONENT MODELS :", DMSG.view()});
        } else {
            write_listing("(/6X,A)", {"DERIVATION OF THE COMPONENT MODELS :"});
            write_listing("(10X,A,A,A)", {"\"", DMSG.view(), "\""});
        }
    }
    write_listing("(////1X,20X,A/21X,A///)", {"MODELS FOR THE COMPONENTS", "-------------------------"});
    if (trend) list_block(" TREND-CYCLE NUMERATOR", THT, NTHT, " TREND-CYCLE DENOMINATOR", PHIT, NPHIT, VART);
    if (NPHIS > 1) list_block(" SEAS. NUMERATOR", THS, NTHS, " SEAS. DENOMINATOR", PHIS, NPHIS, VARS);
    if (transitory) list_block(" TRANSITORY NUMERATOR", THC, NTHC, " TRANSITORY DENOMINATOR", PHIC, NPHIC, VARC);
    if (SMTR != 1) {
        write_listing("(//)", {});
        write_listing("(A/A,F12.5)", {" IRREGULAR", " VAR.", EST.VIRR});
    }
    write_listing("(//)", {});
    write_listing("(A)", {" SEASONALLY ADJUSTED NUMERATOR"});
    list_values("(12F11.4)", THSA, NTHSA);
    write_listing("(/A)", {" SEASONALLY ADJUSTED DENOMINATOR"});
    list_values("(12F11.4)", PHISA, NPHISA);
    write_listing("(A,F12.5)", {" INNOV. VAR. (*)", VARSA});
    write_listing("(/2X,A)", {"(*)   IN UNITS OF VAR(A)"});
    return 0;
}

}  // namespace nerfa
