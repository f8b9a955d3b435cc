/*
 * Splits the AR side of a model into trend-cycle, seasonal and transitory polynomials and writes
 * them to the listing. A polynomial is an array from index 1 with a count one above its degree. In
 * derive_component_models the component factors start as 1 and grow by multiplication, and their
 * products are taken last; the results stay in the shared COMPMODELS. components_fit has to be
 * asked first, as the derivation makes no size test of its own. list_decomposition_summary reads
 * the counts left there, so it comes after the derivation.
 */
#include "nerfa/extraction/component_models.hpp"

#include <cmath>
#include <string>

#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/decomposition/root_allocation.hpp"
#include "nerfa/decomposition/decomposition_output.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/numeric/polynomial_algebra.hpp"
#include "common/free_write.hpp"

namespace nerfa {

namespace {

// Sets poly to the polynomial 1.
template <int N>
void set_one(common::Vec<double, N>& poly, int& count) {
    poly.fill(0.0);
    poly(1) = 1.0;
    // The count includes the constant term, so 1 means that the factor is absent; later tests of
    // the form count > 1 rest on this.
    count = 1;
}

// poly := poly * factor, in place (CONV copies its second operand first).
template <int N>
void times(VecRef<const double> factor, int nfactor, common::Vec<double, N>& poly, int& count) {
    // The static buffer limits nfactor to 64 coefficients. Its old entries stay behind nfactor,
    // which is why the count goes along to CONV.
    static common::Vec<double, 64> f;
    for (int k = 1; k <= nfactor; ++k) f(k) = factor(k);
    CONV(f, nfactor, poly, count, poly, count);
}

// c := a * b.
template <int N>
void product(VecRef<const double> a, int na, VecRef<const double> b, int nb, common::Vec<double, N>& c, int& nc) {
    CONV(a, na, b, nb, c, nc);
}

// A null underline leaves that record out; free picks list_free instead of the fixed four
// decimals.
void list_block(const std::string& heading, const char* underline, VecRef<const double> v, int n, bool free) {
    write_listing("(/1X,A)", {heading});
    if (underline) write_listing("(1X,A)", {underline});
    if (free) list_free(v, n);
    else list_values("(12F8.4)", v, n);
}

}  // namespace

void list_model_parameters(const DecomposedModel& m, const common::Text<80>& title) {
    write_listing("(/A)", {" SECOND PART:"});
    write_listing("(A,A)", {" DERIVATION OF THE MODELS", " FOR THE COMPONENTS"});
    write_listing("(/A,A)", {" SERIES TITLE: ", title});
    write_listing("(/A)", {" MODEL PARAMETERS"});
    write_listing("(' (',I1,',',I1,',',I1,')(',I1,',',I1,',',I1,')')", {m.P, m.D, m.Q, m.BP, m.BD, m.BQ});
    write_listing("(/A,A)", {" PARAMETER VALUES PASSED FROM ARIMA", " ESTIMATION (TRUE SIGNS)"});
    const struct {
        const char* heading;
        VecRef<const double> v;
        int n;
    } blocks[] = {{" THETA PARAMETERS", m.THETAP, m.Q + 1},
                  {" BTHETA PARAMETERS", m.BTHETAP, m.BQ * m.MQ + 1},
                  {" PHI PARAMETERS", m.PHIP, m.P + 1},
                  {" BPHI PARAMETERS", m.BPHIP, m.BP * m.MQ + 1}};
    // The counts take in the leading 1 and the zeros between seasonal lags: with BQ = 1 and MQ =
    // 12, BTHETA prints 13 values.
    for (const auto& b : blocks) {
        write_listing("(/A)", {b.heading});
        list_values("(1X,16(F5.2,2X))", b.v, b.n);
    }
}

bool components_fit(const DecomposedModel& m) {
    const CompModels& c = COMPMODELS;
    // The seasonal AR factor is counted under both the non-stationary and the stationary seasonal,
    // because the size test does not look at whether its root is 1. With MQ = 12, BD = 1 and BP =
    // 1 this gives 11 + 11 + 1 = 23 coefficients, and 13 for the stationary factor.
    const int seasonal_ns = m.BD * (m.MQ - 1) + (m.BP != 0 ? m.MQ - 1 : 0) + 1;
    const int seasonal_s = m.BP != 0 ? m.MQ + 1 : 1;
    const int trend_ns = m.D + m.BD + (m.BP != 0 ? 1 : 0) + m.P + 1;
    // The full degree of the AR plus one for the constant: MQ = 12, BP = 0, BD = 1, P = 0, D = 1
    // gives 14.
    const int total = (m.BP + m.BD) * m.MQ + m.P + m.D + 1;
    const bool fits = m.MQ >= 1 && m.Q + m.BQ * m.MQ + 1 <= c.THTOT.size() && seasonal_ns <= c.PHISNS.size() &&
                      seasonal_s <= c.PHISS.size() && trend_ns <= c.PHIT.size() && total <= c.PHTOT.size();
    if (!fits) write_listing("(/A)", {" THE MODEL IS TOO LARGE FOR THE DECOMPOSITION: CHECK MEMORY CONSTRAINTS"});
    return fits;
}

int derive_component_models(const DecomposedModel& m, ListingWord out) {
    CompModels& c = COMPMODELS;
    const int MQ = m.MQ;
    static common::Vec<double, 64> factor;

    // 2. Model MA = THETAP x BTHETAP.
    c.THTOT.fill(0.0);
    product(m.THETAP, m.Q + 1, m.BTHETAP, m.BQ * MQ + 1, c.THTOT, c.NTHTOT);

    // 3. Trend-cycle non-stationary AR (1 - B)^(D + BD).
    set_one(c.PHITNS, c.NPHITNS);
    // Each seasonal difference 1 - B^MQ equals (1 - B) U(B), so BD adds to the power here and U(B)
    // goes to the seasonal in step 6. D = 1 and BD = 1 give 1, -2, 1 with count 3.
    const double diff[] = {1.0, -1.0};
    for (int i = 0; i < m.D + m.BD; ++i) times(VecRef<const double>(diff, 2), 2, c.PHITNS, c.NPHITNS);
    set_one(c.PHITS, c.NPHITS);

    // 5. Seasonal factors start as 1.
    set_one(c.PHISNS, c.NPHISNS);
    set_one(c.PHISS, c.NPHISS);
    set_one(c.PHIS, c.NPHIS);

    // 4, 7. The seasonal AR factor 1 + cB^MQ = (1 - rB) V(B), r = (-c)^(1/MQ),
    // V = 1 + rB + ... + r^(MQ-1) B^(MQ-1): (1 - rB) to the trend-cycle, V to
    // the seasonal, each to its non-stationary factor when r is 1. With c > 0
    // there is no real root: the whole factor is seasonal and stationary.
    // A coefficient c of exactly 0 (a given or fixed BPHI of 0) makes the
    // factor 1: it puts nothing into the components, as a regular AR root 0
    // does (a factor 1 - 0 B and V = 1 + 0 B + ... left zeros at the top of
    // the component ARs, and the spectral division then divided by them: NaN).
    const double cs = m.BP != 0 ? m.BPHIP(MQ + 1) : 0.0;
    const bool seasonal_ar = m.BP != 0 && cs != 0.0;
    const bool real_root = seasonal_ar && cs < 0.0;
    // For c = -0.5 and MQ = 12, r is 0.5^(1/12), about 0.944, and (1 - rB) V(B) multiplies back to
    // 1 - 0.5 B^12.
    const double r = real_root ? std::pow(-cs, 1.0 / MQ) : 0.0;
    // The root is a rounded power, so it is compared with 1 within a tolerance; both halves of the
    // factor follow this one flag and land on the same side, stationary or not.
    const bool unit = real_root && std::abs(1.0 - r) < 1e-13;
    if (real_root) {
        factor(1) = 1.0;
        factor(2) = -r;
        if (unit) times(factor, 2, c.PHITNS, c.NPHITNS);
        else times(factor, 2, c.PHITS, c.NPHITS);
    }

    // 6. Seasonal differences U(B) = 1 + B + ... + B^(MQ-1), once per BD.
    factor.fill(0.0);
    for (int k = 1; k <= MQ; ++k) factor(k) = 1.0;
    for (int i = 0; i < m.BD; ++i) times(factor, MQ, c.PHISNS, c.NPHISNS);
    if (seasonal_ar && m.BD <= 1) {
        if (real_root) {
            // V(B) overwrites the ones of U(B) in the shared buffer; its first coefficient is r^0
            // = 1.
            for (int k = 1; k <= MQ; ++k) factor(k) = std::pow(r, k - 1);
            if (unit) times(factor, MQ, c.PHISNS, c.NPHISNS);
            else times(factor, MQ, c.PHISS, c.NPHISS);
        } else {
            // The buffer still holds the ones of U(B), which must be cleared to leave only the two
            // end terms: MQ = 4 and c = 0.3 give 1, 0, 0, 0, 0.3.
            factor.fill(0.0);
            factor(1) = 1.0;
            factor(MQ + 1) = cs;
            times(factor, MQ + 1, c.PHISS, c.NPHISS);
        }
    }

    // 8, 9. Transitory factors 1; FIRST shares out the regular AR roots.
    set_one(c.PHICS, c.NPHICS);
    set_one(c.PHICNS, c.NPHICNS);
    // The factors and their counts are passed to be changed, so this call has to come before the
    // products of step 10.
    FIRST(m.P, m.IMR, m.RER, m.ARGR, RUNKEYS.EPSPHI, MQ, c.PHICNS, c.NPHICNS, c.PHISNS, c.NPHISNS, c.PHICS,
          c.NPHICS, c.PHITNS, c.NPHITNS, c.PHITS, c.NPHITS, m.MODR, c.PHISS, c.NPHISS, RUNKEYS.RMOD);

    // 10. Products.
    c.PHIT.fill(0.0), c.PHIS.fill(0.0), c.PHIC.fill(0.0), c.PHISA.fill(0.0), c.PHTOT.fill(0.0);
    c.PHISAS.fill(0.0), c.PHISANS.fill(0.0);
    // The order matters: PHISA needs PHIT and PHIC, and PHTOT needs PHIS and PHISA.
    product(c.PHITS, c.NPHITS, c.PHITNS, c.NPHITNS, c.PHIT, c.NPHIT);
    product(c.PHISS, c.NPHISS, c.PHISNS, c.NPHISNS, c.PHIS, c.NPHIS);
    product(c.PHICS, c.NPHICS, c.PHICNS, c.NPHICNS, c.PHIC, c.NPHIC);
    product(c.PHIT, c.NPHIT, c.PHIC, c.NPHIC, c.PHISA, c.NPHISA);
    product(c.PHIS, c.NPHIS, c.PHISA, c.NPHISA, c.PHTOT, c.NPHTOT);
    // The SA series joins trend-cycle and transitory, here with its stationary and non-stationary
    // factors kept apart.
    product(c.PHICS, c.NPHICS, c.PHITS, c.NPHITS, c.PHISAS, c.NPHISAS);
    product(c.PHICNS, c.NPHICNS, c.PHITNS, c.NPHITNS, c.PHISANS, c.NPHISANS);

    // 11. The polynomials on the full listing.
    if (out.full()) {
        list_block("NUMERATOR OF THE MODEL", "----------------------", c.THTOT, c.NTHTOT, false);
        list_block("STATIONARY AUTOREGRESSIVE TREND-CYCLE", nullptr, c.PHITS, c.NPHITS, true);
        list_block("NON-STATIONARY AUTOREGRESSIVE TREND-CYCLE", nullptr, c.PHITNS, c.NPHITNS, false);
        list_block("AUTOREGRESSIVE TREND-CYCLE", "--------------------------", c.PHIT, c.NPHIT, false);
        list_block("STATIONARY AUTOREGRESSIVE TRANSITORY COMP.", nullptr, c.PHICS, c.NPHICS, true);
        list_block("NON-STATIONARY AUTOREGRESSIVE TRANSITORY COMP.", nullptr, c.PHICNS, c.NPHICNS, false);
        list_block("AUTOREGRESSIVE TRANSITORY COMP.", "------------------------------", c.PHIC, c.NPHIC, false);
        list_block("STATIONARY AUTOREGRESSIVE SEASONAL COMPONENT", nullptr, c.PHISS, c.NPHISS, true);
        list_block("NON-STATIONARY AUTOREGRESSIVE SEASONAL COMPONENT", nullptr, c.PHISNS, c.NPHISNS, false);
        list_block("AUTOREGRESSIVE SEASONAL COMPONENT", "---------------------------------", c.PHIS, c.NPHIS,
                   false);
        list_block("STATIONARY AUTOREGRESSIVE SEASONALLY ADJUSTED COMPONENT", nullptr, c.PHISAS, c.NPHISAS, false);
        list_block("NON-STATIONARY AUTOREGRESSIVE SEASONALLY ADJUSTED COMPONENT", nullptr, c.PHISANS, c.NPHISANS,
                   false);
        list_block("AUTOREGRESSIVE SEASONALLY ADJUSTED COMPONENT", "--------------------------------------------",
                   c.PHISA, c.NPHISA, false);
        list_block("TOTAL DENOMINATOR", "-----------------", c.PHTOT, c.NPHTOT, false);
    }

    // 12. Dimension check. A regular AR root 0 (a coefficient fixed at 0 at
    // the top of the block) is the factor 1, which FIRST leaves out.
    int zero_roots = 0;
    for (int i = 1; i <= m.P; ++i)
        if (m.RER(i) == 0.0 && m.IMR(i) == 0.0) ++zero_roots;
    // The length expected from the orders, less the factors that are 1. A mismatch only writes a
    // warning, and the expected n is returned, not NPHTOT.
    const int n = ((seasonal_ar ? m.BP : 0) + m.BD) * MQ + m.P - zero_roots + m.D + 1;
    if (n != c.NPHTOT) listing().write_line(common::list_directed({"WARNING: DIMENSION PROBLEM"}));
    return n;
}

void list_decomposition_summary(const common::Text<80>& status, double virr, int iquot) {
    const CompModels& c = COMPMODELS;
    write_listing("(2X,A)", {"DECOMPOSITION"});
    write_listing("(2X,A)", {"-------------"});
    common::Text<80> a = "AN ADMISSIBLE DECOMPOSITION", b = "";
    if (RUNKEYS.PARFIXED == 1) {
        a = "NO ADMISSIBLE DECOMPOSITION";
        b = "APPROXIMATION IS USED";
    }
    if (b.trimmed().empty()) write_listing("(6X,'THE MODEL HAS ',A)", {a});
    else write_listing("(6X,'THE MODEL HAS ',A,/,15X,A)", {a, b});
    write_listing("(6X,'COMPONENTS',4X,'STATIONARY',4X,'NON-STATIONARY',/,6X,'----------',4X,'----------',4X,"
                  "'--------------')",
                  {});
    // A missing factor leaves its column blank; no row says NO.
    auto row = [](const char* label, bool st, bool ns) {
        write_listing("(6X,A9,7X,A3,14X,A3)", {label, st ? "YES" : "   ", ns ? "YES" : "   "});
    };
    row("TREND-CYCLE", c.NPHITS > 1, c.NPHITNS > 1);
    row("SEASONAL", c.NPHISS > 1, c.NPHISNS > 1);
    // The irregular has no AR polynomial, so its variance decides, and its non-stationary column
    // stays blank.
    row("IRREGULAR", virr > 0.0, false);
    // With iquot above 0 the transitory is listed even without an AR of its own, and then both
    // columns are blank.
    if (iquot > 0 || c.NPHIC > 1) row("TRANSITORY", c.NPHICS > 1, c.NPHICNS > 1);
    // The eighth character tells a short status, printed beside its label, from a longer one,
    // which gets a quoted record of its own.
    if (status.view()[7] == ' ') {
        write_listing("(6X,'DERIVATION OF THE COMPONENT MODELS :',2X,A)", {status});
    } else {
        write_listing("(/6X,A)", {"DERIVATION OF THE COMPONENT MODELS :"});
        write_listing("(10X,A,A,A)", {"\"", status, "\""});
    }
}

}  // namespace nerfa
