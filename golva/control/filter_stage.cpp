/*
 * Designs the filter that the keys ask for and applies it to the series in place. design_filter
 * resets the shared stage state, checks the keys, splits a product filter into its two factors and
 * runs one stage function per factor, the Butterworth or band-pass one first. apply_filter hands
 * the design left in that state to the routine of the chosen method, so it must follow a
 * successful design_filter for the same series. A step that gives up lists its reason, keeps it
 * for series_refusal and returns false. The keys are working storage too: FILTER, DI, LAMBDA,
 * METHOD and the model orders can differ afterwards.
 */
#include "golva/control/filter_stage.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/free_write.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "golva/design/airline_comb.hpp"
#include "golva/design/butterworth.hpp"
#include "golva/design/designed_filter.hpp"
#include "golva/design/gain_files.hpp"
#include "golva/files/golva_units.hpp"
#include "golva/methods/kalman_smoother.hpp"
#include "golva/methods/penalised_smoother.hpp"
#include "golva/methods/wide_evaluation.hpp"
#include "golva/methods/wiener_kolmogorov.hpp"
#include "golva/numerics/polynomials.hpp"

namespace golva {

namespace {

constexpr double kPi = 3.141592653589793;

// The second factor that multiplies a Butterworth or band-pass filter: with_airline for FILTER 5
// to 7, with_comb for 9 to 11. FILTER 4 and 8 are single filters and stay at none.
enum Product { none = 0, with_airline = 1, with_comb = 2 };

// The state of the stage for the current series or block.
struct Stage {
    // The filter designed last. In a product the second stage overwrites the first factor here,
    // and under METHOD 2 the product then replaces the second.
    DesignedFilter f;
    // The first factor of a product, saved before the second design overwrites f.
    FirstFilter first;
    // 1 for tolerances (DD), 2 for a cut-off (XC), 3 for LAMBDA, 0 when none of them is given.
    int mode = 0;           // design mode
    // Starts at 0, or at the LAMBDA key in mode 3, and is handed to the Butterworth and band-pass
    // design routines. METHOD 4 uses it as it stands, METHOD 3 its square.
    double lambda = 0;      // work copy of LAMBDA
    int product = none;
    // Remembers that METHOD was 1 before the default model changed it to 2; the key alone no
    // longer shows it.
    bool default_model = false;
    std::string refusal;  // why the series is not filtered, when it is refused
};

// One state for the whole process: designing the next series or block discards the previous
// filter, so two series cannot be in work at once.
Stage st;

void text(std::string_view t) { listing(t); }
void gap_text(std::string_view t) {
    listing("");
    listing(t);
}

// The description block of a designed filter: its numerator with n
// coefficients, the constant k on the "K= " line and k·THE on the numerator
// line, the denominator with m coefficients.
void describe(int n, int m, double k) {
    text("IT HAS THE FORM H(B)H(F), WHERE ");
    text("H(B)=K*THE(B)/THETA(B), ");
    text("THE: ");
    listing_values("", st.f.THE, n);
    listing_list({"K= ", k});
    text("K*THE (FILTER NUMERATOR): ");
    // The scaled numerator is built in a copy because THE must stay unscaled: the methods and the
    // product take the constant separately, through G.
    Poly kthe;
    for (int i = 1; i <= n; ++i) kthe(i) = k * st.f.THE(i);
    listing_values("", kthe, n);
    text("THETA (FILTER DENOMINATOR): ");
    listing_values("", st.f.THETA, m);
}

// A refused design key: the reason on the listing and for the caller, who
// passes the series over.
bool refuse(const std::string& why) {
    // No verdict line is written here, unlike in not_filtered: the driver adds it when
    // design_filter fails.
    listing("");
    listing(" " + why);
    st.refusal = why;
    return false;
}

// Both ends are excluded, and a NaN fails both comparisons.
bool fraction(double v) { return v > 0.0 && v < 1.0; }

// A design whose numerator (n coefficients), denominator (m), constant k or
// differencing polynomial (naux) is not finite, as extreme keys give (CNOT
// 1e300, a cut-off close to 0 with a high order): refused before the
// listing describes it.
bool finite_design(int n, int m, int naux, double k) {
    const DesignedFilter& f = st.f;
    bool ok = std::isfinite(k);
    for (int i = 1; i <= n; ++i) ok = ok && std::isfinite(f.THE(i));
    for (int i = 1; i <= m; ++i) ok = ok && std::isfinite(f.THETA(i));
    for (int i = 1; i <= naux; ++i) ok = ok && std::isfinite(f.AUX(i));
    // refuse runs only when a value failed, and its false becomes the result.
    return ok || refuse("THE DESIGN KEYS GIVE A FILTER WHOSE COEFFICIENTS ARE NOT FINITE.");
}

// The keys that the Butterworth or band-pass design of the mode uses.
bool butterworth_keys_usable(const InputKeys& k, int filter) {
    const int max_order = filter == 3 ? kMaxBandPassOrder : kMaxLowPassOrder;
    // In modes 2 and 3 the order DI is an input and is checked here; in the tolerance design it is
    // a result, checked after the design has run. Mode 0 falls through to the tolerance checks,
    // where its DD values of zero or less are refused.
    if (st.mode == 2 || st.mode == 3) {
        // This test has to come first, because the LAMBDA test below divides by DI.
        if (k.DI < 1 || k.DI > max_order)
            return refuse("DI MUST LIE BETWEEN 1 AND " + std::to_string(max_order) + " FOR THIS FILTER.");
        if (st.mode == 2 && !fraction(k.XC)) return refuse("XC MUST LIE BETWEEN 0 AND 1 (A FRACTION OF PI).");
        // At the cut-off the root equals 1 / (2 sin(half the cut-off angle)), which cannot be
        // below 0.5. The smallest usable LAMBDA is therefore 0.25 for DI 1 and 0.0625 for DI 2;
        // LAMBDA 0.2 with DI 1 gives 0.447 and is refused.
        if (st.mode == 3 && filter == 1 && std::pow(k.LAMBDA, 1.0 / (2.0 * k.DI)) < 0.5)
            return refuse("LAMBDA IS TOO SMALL FOR THE SINE VERSION OF THIS ORDER: NO CUT-OFF EXISTS.");
        // Here the band may touch 0 or 1, which the tolerance design does not allow. Writing the
        // test as a negated conjunction also refuses NaN.
        if (filter == 3 && !(k.XP >= 0.0 && k.XP < k.XP2 && k.XP2 <= 1.0))
            return refuse("THE BAND-PASS FILTER NEEDS 0 <= XP < XP2 <= 1 (FRACTIONS OF PI).");
        return true;
    }
    // The tolerance design (design mode 1, and 0 with nothing given).
    if (!fraction(k.DD(1)) || !fraction(k.DD(2)))
        return refuse("THE TOLERANCE DESIGN NEEDS 0 < DD(1) < 1 AND 0 < DD(2) < 1.");
    if (filter == 3) {
        if (!(k.XP > 0.0 && k.XP < k.XP2 && k.XP2 < k.XS && k.XS < 1.0 && k.XS - k.XP < 1.0))
            return refuse("THE TOLERANCE DESIGN NEEDS 0 < XP < XP2 < XS < 1 (FRACTIONS OF PI).");
    } else if (!(k.XP > 0.0 && k.XP < k.XS && k.XS < 1.0)) {
        return refuse("THE TOLERANCE DESIGN NEEDS 0 < XP < XS < 1 (FRACTIONS OF PI).");
    }
    return true;
}

bool airline_keys_usable(const InputKeys& k) {
    // The design has MS + 2 coefficients, so 48 gives 50, the most that form_product accepts for a
    // product as well.
    if (k.MS < 1 || k.MS > 48) return refuse("MS MUST LIE BETWEEN 1 AND 48 FOR THE AIRLINE FILTER.");
    if (k.T1 == -1.0 || k.TS == -1.0) return refuse("T1 AND TS CANNOT BE -1 FOR THE AIRLINE FILTER.");
    if (k.MS > 1) {
        const double h = airline_h(k.MS, k.T1, k.TS);
        // b is the root of smaller magnitude of h*b*b - 2*(1 - h)*b + h = 0, which has real roots
        // only for h up to 0.5. For h = 0.375 it is (0.625 - 0.5) / 0.375 = 1/3 and for h = 0.5 it
        // is 1, while h = 0 gives 0/0; the tests below run on the computed values and catch the
        // NaN.
        const double b = (1.0 - h - std::sqrt(1.0 - 2.0 * h)) / h;
        if (!std::isfinite(h) || h == 0.0 || h > 0.5 || !std::isfinite(b) || b == -1.0)
            return refuse("T1 AND TS GIVE NO REAL AIRLINE FILTER.");
    }
    return true;
}

bool comb_keys_usable(const InputKeys& k) {
    // The differencing polynomial of the comb has MQ + 2 coefficients, 50 at the limit. CNOT has
    // no range test here; finite_design stops a value that spoils the coefficients.
    if (k.MQ < 1 || k.MQ > 48) return refuse("MQ MUST LIE BETWEEN 1 AND 48 FOR THE COMB FILTER.");
    return true;
}

// The default airline model of a comb filter applied with METHOD 1.
void default_model(InputKeys& k) {
    gap_text("SINCE THE SEASONAL ADJUSTMENT FILTER ");
    text("REQUIRES A MODEL, THE DEFAULT MODEL IS");
    text("USED WITH PARAMETERS TH=-.4 AND BTH=-.6.");
    text("THIS USUALLY PROVIDES GOOD FILTER ");
    text("PROPERTIES AT BOTH ENDS OF THE SERIES.");
    gap_text("IF YOU PREFER ANOTHER MODEL, SET METHOD=2");
    text("AND RERUN THE PROGRAM WITH YOUR SELECTED");
    text("MODEL.");
    // Changed before the stages run, so that comb_stage forms the product and apply_filter takes
    // the branch with a model.
    k.METHOD = 2;
    st.default_model = true;
    // The model becomes (0,1,1)(0,1,1) with period MQ; the orders given in the block are
    // overwritten.
    k.P = 0;
    k.D = 1;
    k.Q = 1;
    k.BP = 0;
    k.BD = 1;
    k.BQ = 1;
    k.TH(1) = -0.4;
    k.BTH(1) = -0.6;
}

// The Butterworth or band-pass stage (FILTER 1, 2, 3 after decoding).
bool butterworth_stage(InputKeys& k) {
    DesignedFilter& f = st.f;
    const int filter = k.FILTER;
    if (filter == 1) {
        DESBFSIN(st.mode, k.DD, k.XP, k.XS, k.XC, k.DI, st.lambda, f.AUX, f.THETA, f.G);
        // DESBFSIN returns no numerator: in the sine version it is a constant, so its single
        // coefficient is set here and its degree is 0.
        f.THE(1) = f.THETA(1);
        f.NTHE = 0;
        f.type = 1;
        // DI is read only after the design call, since the tolerance design determines the order.
        f.DEN = k.DI;
        f.NAUX = k.DI;
    } else if (filter == 2) {
        DESBFTAN(st.mode, k.DD, k.XP, k.XS, k.XC, k.DI, st.lambda, f.THE, f.THETA, f.G, f.AUX);
        f.NTHE = k.DI;
        f.type = 2;
        f.DEN = k.DI;
        f.NAUX = k.DI;
    } else {
        DESBFTBP(st.mode, k.DD, k.XP, k.XP2, k.XS, k.XC, k.DI, st.lambda, f.THE, f.THETA, f.G, f.G2, f.AUX);
        // The band-pass form doubles the degree: DI 3 gives polynomials of degree 6 with seven
        // coefficients.
        f.NTHE = 2 * k.DI;
        f.type = 3;
        f.DEN = 2 * k.DI;
        f.NAUX = 2 * k.DI;
    }
    const int max_order = filter == 3 ? kMaxBandPassOrder : kMaxLowPassOrder;
    // For an order that came from the tolerances this is the first range check. It has to precede
    // finite_design and describe, which index the polynomials by that order.
    if (k.DI < 1 || k.DI > max_order)
        return refuse("THE TOLERANCES GIVE THE ORDER " + std::to_string(k.DI) + ", NOT ONE FROM 1 TO " +
                      std::to_string(max_order) + ".");

    const bool band = filter == 3;
    if (st.product != none) {
        gap_text("THE FILTER IS THE PRODUCT OF TWO FILTERS:");
        gap_text(band ? "ONE FILTER IS A BAND-PASS FILTER BASED ON" : "ONE FILTER IS THE SYMMETRIZED FORM OF");
    } else {
        gap_text(band ? "THE FILTER IS A BAND-PASS FILTER BASED ON" : "THE FILTER IS THE SYMMETRIZED FORM OF");
    }
    text(filter == 1 ? "A BUTTERWORTH FILTER, SINE VERSION. " : "A BUTTERWORTH FILTER, TANGENT VERSION. ");
    // G holds the reciprocal of the constant K of the listing. A G of 0 makes K infinite and is
    // refused here too.
    if (!finite_design(f.NTHE + 1, f.DEN + 1, f.NAUX + 1, 1.0 / f.G)) return false;
    describe(f.NTHE + 1, f.DEN + 1, 1.0 / f.G);

    // METHOD 2 needs the first factor to form the product, METHOD 1 to filter a second time. A
    // band-pass factor is kept for METHOD 2 only, because design_filter refuses it under METHOD 1.
    const bool keep = st.product != none && (band ? k.METHOD == 2 : (k.METHOD == 1 || k.METHOD == 2));
    if (keep) {
        FirstFilter& a = st.first;
        a.G1 = f.G;
        a.k2 = f.DEN + 1;
        for (int i = 1; i <= a.k2; ++i) a.THETA1(i) = f.THETA(i);
        if (filter == 1) {
            a.k1 = 1;
            a.THE1(1) = 1.0;
        } else {
            a.k1 = f.NTHE + 1;
            for (int i = 1; i <= a.k1; ++i) a.THE1(i) = f.THE(i);
        }
        // The differencing polynomial, order and type serve only the second pass of METHOD 1,
        // which takes no band-pass filter.
        if (!band) {
            for (int i = 1; i <= k.DI + 1; ++i) a.AUX1(i) = f.AUX(i);
            a.DI1 = k.DI;
            a.type = f.type;
        }
    }
    if (k.GRAPH == 1) {
        if (filter == 1) {
            GBFSINW(k.DD, k.XP, k.XS, k.DI, k.XC);
            GBFSIND(k.DD, k.XP, k.XS, k.DI, k.XC);
        } else if (filter == 2) {
            GBFTANW(k.DD, k.XP, k.XS, k.DI, k.XC);
            GBFTAND(k.DD, k.XP, k.XS, k.DI, k.XC);
        } else {
            k.LAMBDA = st.lambda * st.lambda;
            GBFTBPW(k.DD, k.XP, k.XP2, k.XS, k.DI, k.XC, k.LAMBDA, f.AUX, f.THETA, f.G, f.G * f.G, f.G2);
            GBFTBPD(k.DD, k.XP, k.XP2, k.XS, k.DI, k.XC, k.LAMBDA, f.AUX, f.THETA, f.G, f.G * f.G, f.G2);
        }
    }
    return true;
}

// The product of the kept first filter and the filter just designed (m
// coefficients in THE and THETA), the numerator padded with zeros to the
// degree of the denominator.
bool form_product(int m) {
    DesignedFilter& f = st.f;
    const FirstFilter& a = st.first;
    // Factors of p and m coefficients give p + m - 1. A tangent filter of order 5 (6 coefficients)
    // with MS 12 (14 coefficients) gives 19.
    if (a.k1 + m - 1 > kMaxCoefs || a.k2 + m - 1 > kMaxCoefs)
        return refuse("THE PRODUCT OF THE TWO FILTERS HAS MORE THAN 50 COEFFICIENTS.");
    // Both constants are stored as reciprocals, so the reciprocal of the product's constant is
    // again a plain product.
    f.G = a.G1 * f.G;
    int n = 0;
    CONV(a.THE1, a.k1, f.THE, m, f.THE, n);
    f.NTHE = n - 1;
    CONV(a.THETA1, a.k2, f.THETA, m, f.THETA, n);
    f.DEN = n - 1;
    // A sine factor adds nothing to the numerator degree. With order 5 and MS 12 the numerator has
    // degree 13 and the denominator 18, so coefficients 15 to 19 are set to zero and NTHE becomes
    // 18.
    if (f.NTHE < f.DEN) {
        for (int i = f.NTHE + 2; i <= f.DEN + 1; ++i) f.THE(i) = 0.0;
        f.NTHE = f.DEN;
    }
    return true;
}

// The airline trend-cycle stage (FILTER 4, or the second factor of 5 to 7).
bool airline_stage(InputKeys& k, int butterworth) {
    DesignedFilter& f = st.f;
    double g = 0.0;
    DESALF(k.MS, k.T1, k.TS, g, f.THE, f.THETA, f.AUX);
    f.NTHE = k.MS + 1;
    // Type 2 as for the tangent version: numerator and denominator have the same degree.
    f.type = 2;
    f.DEN = k.MS + 1;
    f.NAUX = k.MS + 1;
    // DESALF gives the constant itself, whereas G holds its reciprocal; describe below therefore
    // takes g directly.
    f.G = 1.0 / g;
    gap_text(st.product == with_airline ? "THE OTHER FILTER IS A LOW-PASS FILTER" : "THE FILTER IS A LOW-PASS FILTER ");
    text("CORRESPONDING TO AN AIRLINE MODEL. ");
    if (!finite_design(k.MS + 2, k.MS + 2, k.MS + 2, g)) return false;
    describe(k.MS + 2, k.MS + 2, g);
    // The product is formed only after the listing has described the single factor. METHOD 1 needs
    // no product, as it applies the two filters one after the other.
    if (st.product == with_airline && k.METHOD == 2 && !form_product(k.MS + 2)) return false;
    if (k.GRAPH == 1) {
        GALFW(k.MS, k.T1, k.TS);
        GALFD(k.MS, k.T1, k.TS);
        // The parameter butterworth is the decoded number of the first factor (1 sine, 2 tangent,
        // 3 band-pass) and selects the gain routines for the pair.
        if (st.product == with_airline) {
            if (butterworth == 1) {
                GPALSINW(k.MS, k.T1, k.TS, k.DD, k.XP, k.XS, k.DI, k.XC);
                GPALSIND(k.MS, k.T1, k.TS, k.DD, k.XP, k.XS, k.DI, k.XC);
            } else if (butterworth == 2) {
                GPALTANW(k.MS, k.T1, k.TS, k.DD, k.XP, k.XS, k.DI, k.XC);
                GPALTAND(k.MS, k.T1, k.TS, k.DD, k.XP, k.XS, k.DI, k.XC);
            } else {
                GPALTBPW(k.MS, k.T1, k.TS, k.DD, k.XP, k.XP2, k.XS, k.DI, k.XC, k.LAMBDA, f.AUX, f.THETA, f.G,
                         f.G * f.G, st.f.G2);
                GPALTBPD(k.MS, k.T1, k.TS, k.DD, k.XP, k.XP2, k.XS, k.DI, k.XC, k.LAMBDA, f.AUX, f.THETA, f.G,
                         f.G * f.G, st.f.G2);
            }
        }
    }
    // Set last, because the gain routines above still need the order of the first factor in DI.
    // METHOD 1 afterwards takes DI as the order of the airline filter and finds the other order in
    // DI1.
    k.DI = k.MS + 1;
    return true;
}

// The comb stage (FILTER 8, or the second factor of 9 to 11).
bool comb_stage(InputKeys& k, int butterworth) {
    DesignedFilter& f = st.f;
    double g = 0.0;
    DENOTCHF(k.MQ, k.CNOT, g, f.THE, f.THETA, f.AUX);
    // Numerator and denominator have degree MQ - 1, but the differencing polynomial has degree MQ
    // + 1; methods 3 and 4 therefore take NAUX and not DI.
    f.NTHE = k.MQ - 1;
    f.type = 2;
    f.DEN = k.MQ - 1;
    f.NAUX = k.MQ + 1;
    f.G = 1.0 / g;
    gap_text(st.product == with_comb ? "THE OTHER FILTER IS A SEASONAL ADJUSTMENT FILTER"
                                     : "THE FILTER IS A SEASONAL ADJUSTMENT FILTER ");
    text("BASED ON A NOTCH FILTER, WHICH DEPENDS ");
    text("ON ONE PARAMETER ONLY (CNOT).");
    if (!finite_design(k.MQ, k.MQ, k.MQ + 2, g)) return false;
    describe(k.MQ, k.MQ, g);
    // METHOD 1 has already become 2 for a comb filter, so a product left unformed here belongs to
    // a METHOD that design_filter refuses after the stages.
    if (st.product == with_comb && k.METHOD == 2 && !form_product(k.MQ)) return false;
    if (k.GRAPH == 1) {
        GNOTCHFW(k.MQ, k.CNOT);
        GNOTCHFD(k.MQ, k.CNOT);
        if (st.product == with_comb) {
            if (butterworth == 1) {
                GPNTSINW(k.MQ, k.CNOT, k.DD, k.XP, k.XS, k.DI, k.XC);
                GPNTSIND(k.MQ, k.CNOT, k.DD, k.XP, k.XS, k.DI, k.XC);
            } else if (butterworth == 2) {
                GPNTTANW(k.MQ, k.CNOT, k.DD, k.XP, k.XS, k.DI, k.XC);
                GPNTTAND(k.MQ, k.CNOT, k.DD, k.XP, k.XS, k.DI, k.XC);
            } else {
                GPNTTBPW(k.MQ, k.CNOT, k.DD, k.XP, k.XP2, k.XS, k.DI, k.XC, k.LAMBDA, f.AUX, f.THETA, f.G,
                         f.G * f.G, st.f.G2);
                GPNTTBPD(k.MQ, k.CNOT, k.DD, k.XP, k.XP2, k.XS, k.DI, k.XC, k.LAMBDA, f.AUX, f.THETA, f.G,
                         f.G * f.G, st.f.G2);
            }
        }
    }
    // As in airline_stage, DI is replaced only once the gain routines have used the order of the
    // first factor.
    k.DI = k.MQ - 1;
    return true;
}

// A series that the method's work area cannot hold: the listing says so,
// the caller passes the series over.
bool not_filtered(const std::string& why) {
    // This one writes the verdict itself, since the driver adds only console lines after a failed
    // apply_filter.
    listing("");
    listing(" " + why);
    listing(" THE SERIES IS NOT FILTERED.");
    st.refusal = why;
    return false;
}

// A method that failed on the series: the listing says so, the caller
// passes the series over.
bool method_failed(const std::string& why) {
    // The series may already have been changed, for instance by the first of two passes of METHOD
    // 1, so the caller must not use x after this.
    listing("");
    listing(" " + why);
    listing(" THE SERIES IS NOT HANDED ON.");
    st.refusal = why;
    return false;
}

// The reason for a series whose filtered values the method cannot compute
// to the digits the files print, even in its widest arithmetic.
std::string beyond_precision(int method, int order, int NZ) {
    return "METHOD " + std::to_string(method) + " CANNOT FILTER THE SERIES: FOR A FILTER OF ORDER " +
           std::to_string(order) + " OVER " + std::to_string(NZ) +
           " OBSERVATIONS ITS RESULT WOULD NOT BE EXACT IN THE PRINTED DIGITS. A LOWER ORDER OR A HIGHER CUT-OFF "
           "CAN BE USED.";
}

// The orders of the series model that METHOD 2 reads: each within its key's
// 64 coefficients (the listing prints them before the method's own checks).
bool model_keys_usable(const InputKeys& k) {
    const std::pair<const char*, int> orders[] = {{"D", k.D}, {"BD", k.BD}, {"P", k.P},
                                                  {"BP", k.BP}, {"Q", k.Q},   {"BQ", k.BQ}};
    // The first order out of range, in the sequence of the table, is the one named.
    for (const auto& [key, v] : orders)
        if (v < 0 || v > kKeyArraySize)
            return not_filtered(std::string(key) + "=" + std::to_string(v) +
                                ": THE ORDERS OF THE MODEL MUST LIE BETWEEN 0 AND " + std::to_string(kKeyArraySize) +
                                ".");
    if (k.MQ < 1) return not_filtered("MQ=" + std::to_string(k.MQ) + ": THE MODEL NEEDS MQ OF AT LEAST 1.");
    return true;
}

// The check lines: two free-layout records.
// A failed consistency check of FILTER and METHOD: its two lines in the
// listing, and both as one line for the console. Only this series is given
// up: one inconsistent block must not end a batch and lose every series
// after it.
bool fail_check(std::string_view a, std::string_view b) {
    listing_list({a});
    listing_list({b});
    // Some first halves end in a blank. Trimming them leaves exactly one blank where the two
    // halves are joined for the console.
    std::string_view first = a;
    while (!first.empty() && first.back() == ' ') first.remove_suffix(1);
    st.refusal = std::string(first) + " " + std::string(b);
    return false;
}

}  // namespace

bool design_filter(InputKeys& k) {
    // Also clears the refusal, the first factor and the product mark of the previous series, none
    // of which may reach this one.
    st = Stage{};
    if (k.METHOD == 2 && !model_keys_usable(k)) return false;
    // With METHOD 0 or below an unknown number is let through: no stage matches it and nothing is
    // designed.
    if (k.METHOD > 0 && (k.FILTER < 0 || k.FILTER > 11))
        return refuse("FILTER=" + std::to_string(k.FILTER) + ": NO FILTER HAS THIS NUMBER (1 TO 11).");
    // The sequence sets the precedence: DD wins over XC, and XC over LAMBDA. DD(1) = 0.1 with XC =
    // 0.3 is a tolerance design.
    if (k.DD(1) > 0 || k.DD(2) > 0) {
        st.mode = 1;
    } else if (k.XC > 0) {
        st.mode = 2;
    } else if (k.LAMBDA > 0) {
        st.mode = 3;
        st.lambda = k.LAMBDA;
    }

    if (k.FILTER >= 5 && k.FILTER <= 7) {
        // FILTER 6 becomes 2 with the airline factor, and FILTER 10 below becomes 2 with the comb
        // factor. The decoded number stays in the keys, so a second call without reading them
        // again would design the first factor alone.
        k.FILTER -= 4;
        st.product = with_airline;
    } else if (k.FILTER >= 8 && k.FILTER <= 11) {
        // Done before decoding and for FILTER 8 as well: a comb filter under METHOD 1 continues as
        // METHOD 2 with the default model.
        if (k.METHOD == 1) default_model(k);
        if (k.FILTER >= 9) {
            k.FILTER -= 8;
            st.product = with_comb;
        }
    }
    const int filter = k.FILTER;
    const bool butterworth = filter >= 1 && filter <= 3;
    const bool airline = filter == 4 || st.product == with_airline;
    const bool comb = !airline && (filter == 8 || st.product == with_comb);

    // The keys each design needs, before any design runs.
    if (butterworth && !butterworth_keys_usable(k, filter)) return false;
    // With all key checks ahead of the stages, a bad MS or MQ is found before the listing
    // describes the first half of a product.
    if (airline && !airline_keys_usable(k)) return false;
    if (comb && !comb_keys_usable(k)) return false;

    // The Butterworth or band-pass stage must run first: it fills the kept first factor for
    // form_product and leaves its order in DI for the joint gain routines.
    if (butterworth && !butterworth_stage(k)) return false;
    if (airline && !airline_stage(k, filter)) return false;
    if (comb && !comb_stage(k, filter)) return false;

    // The announced sequence is the one of the two WKF calls in apply_filter; a change there has
    // to be matched here.
    if (k.METHOD == 1 && st.product == with_airline) {
        gap_text("THE ORDER IN WHICH THE TWO FILTERS ARE APPLIED");
        text("IS: FIRST, AIRLINE FILTER. THEN, SYMMETRIZED ");
        text("BUTTERWORTH FILTER.");
    }
    if (st.product == with_comb && st.default_model) {
        gap_text("THE ORDER IN WHICH THE TWO FILTERS ARE APPLIED");
        text("IS: FIRST, SEASONAL ADJUSTMENT FILTER. THEN, ");
        text("SYMMETRIZED BUTTERWORTH FILTER.");
    }

    const bool method_1_or_2 = k.METHOD == 1 || k.METHOD == 2;
    // These consistency checks come after the design, so a refused block still has its filter
    // described in the listing.
    if (k.METHOD > 0 && filter == 0) return fail_check("FILTER CANNOT BE ZERO IF METHOD", "IS GREATER THAN ZERO.");
    // FILTER 6 with METHOD 3 stops here, and so does a product asked for with METHOD 0, where
    // nothing would be applied.
    if (st.product == with_airline && !method_1_or_2)
        return fail_check("FILTER CANNOT BE GREATER THAN OR EQUAL TO FOUR",
                          "IF METHOD NONEQUAL ONE AND METHOD NONEQUAL TWO.");
    if (st.product == with_comb && !method_1_or_2)
        return fail_check("FILTER CANNOT BE GREATER THAN OR EQUAL TO EIGHT",
                          "IF METHOD NONEQUAL ONE AND METHOD NONEQUAL TWO.");
    if (k.METHOD == 1 && filter == 3)
        return fail_check("BAND-PASS FILTERS CANNOT BE APPLIED WITHOUT ", "A MODEL FOR THE INPUT SERIES.");
    return true;
}

// Refers to the shared state, so the next design_filter changes what the caller sees through it.
const DesignedFilter& designed_filter() { return st.f; }

// Empty after a successful design and application, because design_filter clears it.
const std::string& series_refusal() { return st.refusal; }

bool apply_filter(InputKeys& k, common::VecRef<double> x, int NZ) {
    DesignedFilter& f = st.f;
    if (k.METHOD == 1 || k.METHOD == 3 || k.METHOD == 4) {
        gap_text("THE FILTER IS APPLIED WITHOUT");
        text("A MODEL FOR THE INPUT SERIES.");
        text("THE METHOD USED TO COMPUTE THE ");
        text("FILTERED SERIES IS: ");
        text(k.METHOD == 1   ? "FINITE VERSION OF THE WIENER-KOLMOGOROV FILTER"
             : k.METHOD == 3 ? "AUGMENTED KALMAN FILTER PLUS SMOOTHING"
                             : "OPTIMAL SMOOTHING (PENALIZED LEAST SQUARES)");
    } else if (k.METHOD == 2) {
        // design_filter made this check only if METHOD was 2 on entry; the default model can set
        // it later.
        if (!model_keys_usable(k)) return false;
        gap_text("THE FILTER IS APPLIED USING");
        text("THE MODEL FOR THE INPUT SERIES:");
        common::Record m;
        m.X(1).A("(").I(2, k.P).A(",").I(2, k.D).A(",").I(2, k.Q).A(")");
        if (k.MQ > 1) m.A("(").I(2, k.BP).A(",").I(2, k.BD).A(",").I(2, k.BQ).A(")");
        text(m.str());
        text("WHERE");
        auto polynomial = [](std::string_view name, common::VecRef<const double> c, int n) {
            if (n == 0) return;
            text(name);
            // The keys leave out the leading coefficient 1, so it is put in front: the default
            // model lists 1 and -0.4 for the regular MA part. A polynomial of order 0 is not
            // listed.
            std::string s = common::list_directed({1.0});
            for (int i = 1; i <= n; ++i) s += common::list_directed({c(i)});
            listing(s);
        };
        polynomial("REGULAR AR POLYNOMIAL:", k.PHI, k.P);
        polynomial("REGULAR MA POLYNOMIAL:", k.TH, k.Q);
        polynomial("SEASONAL AR POLYNOMIAL:", k.BPHI, k.BP);
        polynomial("SEASONAL MA POLYNOMIAL:", k.BTH, k.BQ);
        gap_text("THE METHOD USED TO COMPUTE THE ");
        text("FILTERED SERIES IS: ");
        text("FINITE VERSION OF THE WIENER-KOLMOGOROV FILTER");
    }

    // Methods 3 and 4 take the differencing polynomial with its own degree
    // (for the band-pass and comb filters it is not the order DI).
    if ((k.METHOD == 3 || k.METHOD == 4) && st.lambda == 0.0) {
        listing("");
        listing(" THE SMOOTHING WEIGHT LAMBDA IS 0: THE FILTERED SERIES EQUALS THE INPUT SERIES.");
    }
    switch (k.METHOD) {
    case 1: {
        const FirstFilter& a = st.first;
        const bool second = st.product == with_airline;
        // Both filters are tested before the first pass, because that pass already changes x.
        if (!wkf_fits(k.DI, k.DI, NZ, f.type) || (second && !wkf_fits(a.DI1, a.DI1, NZ, a.type)))
            return not_filtered("THE SERIES AND THE FILTER DO NOT FIT THE WORK AREA OF METHOD 1 (ORDER AT MOST 25, "
                                "NZ + 2*ORDER AT MOST 625).");
        int status = 0;
        WKF(f.AUX, f.THE, f.THETA, k.DI, k.DI, x, NZ, f.G, f.type, status);
        // The second pass filters the output of the first and is skipped when the first failed.
        if (status == 0 && second) WKF(a.AUX1, a.THE1, a.THETA1, a.DI1, a.DI1, x, NZ, a.G1, a.type, status);
        if (status == kBeyondPrecision) return method_failed(beyond_precision(1, k.DI, NZ));
        if (status != 0) return method_failed("METHOD 1 FAILED: A SYSTEM OF END VALUES IS SINGULAR.");
        break;
    }
    case 2: {
        if (!wkfmod_fits(f.NTHE, f.DEN, NZ, f.type, k.D, k.BD, k.P, k.BP, k.Q, k.BQ, k.MQ))
            return not_filtered("THE SERIES, ITS MODEL AND THE FILTER DO NOT FIT THE WORK AREA OF METHOD 2.");
        int flag = 0;
        WKFMOD(f.THE, f.THETA, f.NTHE, f.DEN, x, NZ, f.G, f.type, k.D, k.BD, k.P, k.BP, k.Q, k.BQ, k.MQ, k.TH, k.BTH,
               k.PHI, k.BPHI, flag);
        // Only a warning: the filtered values are kept. In the data file it stands ahead of the
        // series, whose rows the driver writes after this function returns.
        if (flag == 1) {
            auto& u = common::units();
            u.write_line(unit::series_data, " ");
            u.write_line(unit::series_data, "SYSTEM MATRIX IS ILL-CONDITIONED");
            u.write_line(unit::series_data, "RESULTS MAY BE INACCURATE ");
            u.write_line(unit::series_data, " ");
            listing("");
            listing("SYSTEM MATRIX IS ILL-CONDITIONED");
            listing("RESULTS MAY BE INACCURATE ");
        }
        break;
    }
    case 3: {
        // For a comb with MQ 12, NTHE + 1 is 12 and NAUX is 13, so at most 625 - 13 = 612
        // observations fit.
        if (!kfsm_fits(f.NTHE, f.NAUX, NZ))
            return not_filtered("THE SERIES AND THE FILTER DO NOT FIT THE WORK AREA OF METHOD 3 (NZ + " +
                                std::to_string(std::max(f.NTHE + 1, f.NAUX)) + " AT MOST 625).");
        // KFSM takes the square of the weight, so 3 becomes 9 here, while OPSM below takes the
        // weight itself.
        k.LAMBDA = st.lambda * st.lambda;
        int status = 0;
        KFSM(f.AUX, f.THE, f.NTHE, f.NAUX, k.LAMBDA, x, NZ, status);
        if (status == kBeyondPrecision) return method_failed(beyond_precision(3, f.NAUX, NZ));
        if (status != 0) return method_failed("METHOD 3 FAILED: THE STARTING VALUES OF THE SIGNAL CANNOT BE ESTIMATED.");
        break;
    }
    case 4: {
        if (!opsm_fits(f.NTHE, f.NAUX, NZ))
            return not_filtered("THE SERIES AND THE FILTER DO NOT FIT THE WORK AREA OF METHOD 4 (AT MOST 298 "
                                "OBSERVATIONS, FEWER FOR LONG FILTERS).");
        // OPSM works on a copy, which keeps x unchanged when it fails. The copy holds kOpsmCols
        // values, so opsm_fits has to be asked first.
        common::Vec<double, kOpsmCols> y, scratch;
        for (int i = 1; i <= NZ; ++i) y(i) = x(i);
        int status = 0;
        OPSM(f.AUX, f.THE, f.NTHE, f.NAUX, st.lambda, scratch, y, NZ, f.type, status);
        if (status == kBeyondPrecision) return method_failed(beyond_precision(4, f.NAUX, NZ));
        // The special codes are tested before the general one, which would otherwise hide their
        // more precise reasons.
        if (status == 2)
            return method_failed("METHOD 4 CANNOT FILTER THE SERIES: FOR A FILTER OF DEGREE " +
                                 std::to_string(f.NTHE) + " OVER " + std::to_string(NZ) +
                                 " OBSERVATIONS ITS PENALTY SYSTEM CANNOT BE SOLVED IN THE PRECISION OF THE PROGRAM. "
                                 "A LOWER ORDER CAN BE USED.");
        if (status != 0)
            return method_failed("METHOD 4 FAILED: THE PENALISED LEAST-SQUARES SYSTEM CANNOT BE TRIANGULARISED.");
        for (int i = 1; i <= NZ; ++i) x(i) = y(i);
        break;
    }
    default: break;
    }
    // Catches an overflow that a method did not report through its status, before the driver
    // writes the values or takes their exponentials.
    for (int i = 1; i <= NZ; ++i)
        if (!std::isfinite(x(i))) return method_failed("THE FILTERED SERIES HAS VALUES THAT ARE NOT FINITE.");
    return true;
}

}  // namespace golva
