/*
 * Adjusts the model orders when estimated parameters lie at their bounds, and evaluates a stored
 * polynomial for the seasonal MA coefficient. CHMODEL tries two seasonal rules that return at
 * once, then scans the AR blocks. Its index arithmetic relies on the search vector holding the P,
 * BP, Q and BQ positions in that order. POLYVAL shares no state with it.
 */
#include "nerfa/model/model_change.hpp"

#include <cmath>

#include "nerfa/files/file_units.hpp"
#include "nerfa/model/parameter_blocks.hpp"

namespace nerfa {

namespace {

void changed_to(const char* what, int order) { write_listing("(4X,A,I1)", {what, order}); }
void re_estimated() { write_listing("(4X,A)", {"THE MODEL IS CHANGED AND RE-ESTIMATED"}); }

// The stored polynomials, highest power first.
constexpr double A4[36] = {
    -15056886.1051561, -4078642.71885349, 125495713.468045, 37289348.8076512, -479316449.488926,
    -155227766.622531, 1111992606.04581,  389926250.516196, -1751058624.43012, -660203090.340804,
    1980874435.51278,  796938928.504665,  -1661466070.23159, -707321965.792925, 1051006102.9552,
    469148293.26734,   -504888372.223982, -233997977.625452, 183900005.449306,  87604349.1537447,
    -50281884.4050958, -24386669.522512,  10115460.7380367,  4959204.21687316,  -1447199.24386675,
    -716551.068193267, 138950.643779603,  70587.0266796903,  -7978.45888823479, -4457.2794695701,
    183.67293330126,   161.704844615717,  6.28102914263037,  -1.85013363024192, -0.467101412373999,
    -0.314388900223822};
// Degree 36: the first entry multiplies X^36 and the last is the constant term. A4 has one entry
// fewer and degree 35.
constexpr double A12[37] = {
    19534756.3065735,  14086940.7022632,  -182924843.962725, -124837916.382162, 784012309.810082,
    506656270.824311,  -2038249235.61787, -1247232362.43656, 3590838832.74152,  2078915691.93133,
    -4535854733.70324, -2480155366.19207, 4239184467.5641,   2182489856.62395,  -2981785735.85705,
    -1438531031.1621,  1590184460.79529,  713771251.305322,  -642824470.23853,  -265666810.599684,
    195564418.343889,  73301434.4799244,  -44131652.5032554, -14679738.1353294, 7217478.45147075,
    2065102.68195992,  -825912.908016856, -194312.700336529, 62692.1279186573,  11348.7961429655,
    -2901.28263818433, -364.564339836437, 70.7021116258866,  5.00986705245536,  -0.806732206713255,
    -0.129571848439844, -0.150316939442371};

// x^n by squaring, as an integer power.
double ipow(double x, int n) {
    double r = 1.0, b = x;
    while (n > 0) {
        // Each set bit of n multiplies in the current square: n = 5 takes x and then x^4. With n =
        // 0 the result is 1 even for x = 0, which keeps the constant term.
        if (n & 1) r *= b;
        b *= b;
        n >>= 1;
    }
    return r;
}

}  // namespace

int CHMODEL(common::VecRef<double> X, int& P, int& Q, int& BP, int& BQ, int& D, int& BD, int /*MQ*/, double UR,
            double XL, int SEAS, int& IMEAN, common::VecRef<double> PHI) {
    const int NX = P + BP + Q + BQ;
    // A seasonal MA root on the bound cancels a seasonal difference.
    if (SEAS == 0 && BD > 0 && BQ == 1 && std::abs(X(NX) - XL) < 1e-12) {
        // The dropped seasonal MA is the last entry of X, so the remaining positions need no
        // shift.
        --BD;
        BQ = 0;
        IMEAN = 1;
        changed_to("BD CHANGED TO ", BD);
        changed_to("BQ CHANGED TO ", BQ);
        re_estimated();
        return 1;
    }
    // A seasonal AR unit root without seasonal differencing.
    if (SEAS == 0 && BD == 0 && BP == 1 && BQ == 1 && std::abs(X(P + BP) - UR) < 1e-12) {
        BP = 0;
        BQ = 0;
        IMEAN = 1;
        changed_to("BP CHANGED TO ", BP);
        changed_to("BQ CHANGED TO ", BQ);
        re_estimated();
        return 1;
    }
    // With SEAS 0 the scan needs a seasonal AR parameter more than 1e-8 away from UR; X(P + BP) is
    // that parameter because BP is 1.
    const bool rule_c = SEAS == 1 || (SEAS == 0 && BD == 0 && BP == 1 && std::abs(X(P + BP) - UR) > 1e-8);
    if (!rule_c) return 0;

    const int p0 = P, bp0 = BP;
    int n = NX;
    // Regular AR unit roots become regular differences; a removed position is
    // closed up and the one after it is not examined again.
    for (int k = 1; k <= P; ++k) {
        if (D < 2 && std::abs(X(k) - UR) < 1e-12) {
            --P;
            ++D;
            changed_to("P CHANGED TO ", P);
            changed_to("D CHANGED TO ", D);
            re_estimated();
            // The shift also moves the later blocks, so the seasonal AR still starts at P + 1:
            // with P = 2 and BP = 1, removing k = 1 brings X(3) to X(2) while P becomes 1.
            for (int i = k; i < n; ++i) X(i) = X(i + 1);
            --n;
        }
    }
    // Seasonal AR unit roots become seasonal differences.
    for (int k = P + 1; k <= P + bp0; ++k) {
        if (BD == 0 && X(k) == UR) {
            --BP;
            ++BD;
            changed_to("BP CHANGED TO ", BP);
            changed_to("BD CHANGED TO ", BD);
        }
    }
    if (P == p0 && BP == bp0) return 0;
    if (P > 0) {
        int nr = 0;
        common::Vec<double, 3> r;
        // PHI is rebuilt from the shortened X; the root count and roots returned here are
        // discarded.
        TRANSC(X, 0, P, PHI, nr, r);
    }
    return 1;
}

double POLYVAL(double X, int MQ, int /*MODE*/) {
    double s = 0.0;
    if (MQ == 4)
        for (int i = 1; i <= 36; ++i) s += A4[i - 1] * ipow(X, 36 - i);
    else if (MQ == 12)
        for (int i = 1; i <= 37; ++i) s += A12[i - 1] * ipow(X, 37 - i);
    // The two added constants raise s by 0.02 before rounding: MQ = 12 and X = 0 give s = -0.1503,
    // then -13.03, and the result -0.13.
    return std::round(100.0 * (s + 0.01) + 1.0) / 100.0;
}

}  // namespace nerfa
