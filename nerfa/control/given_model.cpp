#include "nerfa/control/given_model.hpp"

#include <cmath>
#include <complex>
#include <span>
#include <string_view>

#include "nerfa/blocks/model.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/files/run_stop.hpp"

namespace nerfa {

namespace {

// Inverse roots up to this modulus count as on the unit circle: a coefficient
// of exactly 1, or a product of factors that are, stays a model that the
// decomposition treats (its unit roots go to the trend-cycle or seasonal
// component, or the decomposition finds it not admissible).
constexpr double kCircleTol = 1e-6;

}  // namespace

bool inverse_roots_within(common::VecRef<const double> c, int n, double R) {
    // x^n + a1 x^(n-1) + ... + an with a_i = -c_i, scaled to y = x / R:
    // y^n + (a1 / R) y^(n-1) + ... + (an / R^n).
    double a[4] = {1.0, 0.0, 0.0, 0.0};
    double scale = 1.0;
    for (int i = 1; i <= n; ++i) {
        scale *= R;
        a[i] = -c(i) / scale;
    }
    // Step-down: with k = a_m, every root lies inside the unit circle exactly
    // when |k| < 1 and the polynomial of degree m - 1 with
    // a'_i = (a_i - k a_(m-i)) / (1 - k^2) has all its roots inside.
    for (int m = n; m >= 1; --m) {
        const double k = a[m];
        if (!(std::fabs(k) < 1.0)) return false;
        double b[4] = {1.0, 0.0, 0.0, 0.0};
        for (int i = 1; i < m; ++i) b[i] = (a[i] - k * a[m - i]) / (1.0 - k * k);
        for (int i = 1; i < m; ++i) a[i] = b[i];
    }
    return true;
}

bool ma_cancels_difference(common::VecRef<const double> c, int n, int span, int D, int BD, int MQ) {
    if (n == 0 || (D == 0 && BD == 0)) return false;
    const double pi = std::acos(-1.0);
    // The unit roots of (1 - B)^D (1 - B^MQ)^BD: 1, and with BD the MQ-th roots of 1.
    const int count = BD > 0 ? MQ : 1;
    for (int k = 0; k < count; ++k) {
        const std::complex<double> z = std::polar(1.0, 2.0 * pi * k / count);
        std::complex<double> v = 1.0;
        for (int i = 1; i <= n; ++i) v -= c(i) * std::pow(z, i * span);
        if (std::abs(v) < kCircleTol) return true;
    }
    return false;
}

std::string unsound_given_block() {
    const ModelSpec& m = MODELSPEC;
    const double R = 1.0 + kCircleTol;
    if (!inverse_roots_within(m.PHI, m.P, R)) return "PHI";
    if (!inverse_roots_within(m.BPHI, m.BP, R)) return "BPHI";
    if (!inverse_roots_within(m.TH, m.Q, R)) return "TH";
    if (!inverse_roots_within(m.BTH, m.BQ, R)) return "BTH";
    return {};
}

std::string cancelling_given_block() {
    const ModelSpec& m = MODELSPEC;
    const int MQ = SERIESINFO.MQ;
    if (ma_cancels_difference(m.TH, m.Q, 1, m.D, m.BD, MQ)) return "TH";
    if (ma_cancels_difference(m.BTH, m.BQ, MQ, m.D, m.BD, MQ)) return "BTH";
    return {};
}

void check_given_model() {
    const ModelSpec& m = MODELSPEC;
    if (m.INIT != 2 || m.P > 3 || m.Q > 3 || m.BP > 2 || m.BQ > 2) return;
    std::string block = unsound_given_block();
    const bool cancels = block.empty();
    if (cancels) block = cancelling_given_block();
    if (block.empty()) return;
    const bool ar = block == "PHI" || block == "BPHI";
    const Coef3& c = block == "PHI" ? m.PHI : block == "BPHI" ? m.BPHI : block == "TH" ? m.TH : m.BTH;
    const int n = block == "PHI" ? m.P : block == "BPHI" ? m.BP : block == "TH" ? m.Q : m.BQ;
    // The record goes to the listing of the series, also when a trial had
    // already taken the listing.
    end_trial_diversions();
    const std::string why = cancels ? "DEGENERATE" : ar ? "EXPLOSIVE" : "NOT INVERTIBLE";
    write_listing("(/,2X,A,A,A,/,2X,A)",
                  {"THE GIVEN MODEL IS ", why, (ar ? ": THE AR" : ": THE MA") + std::string(" POLYNOMIAL OF ") + block,
                   cancels ? "HAS A UNIT ROOT THAT CANCELS A DIFFERENCE (INIT=2). NO DECOMPOSITION IS PERFORMED"
                           : "HAS A ROOT INSIDE THE UNIT CIRCLE (INIT=2). NO DECOMPOSITION IS PERFORMED"});
    common::FmtArg values[2 + kMaxCoef] = {std::string_view(block), " =", 0.0, 0.0, 0.0};
    for (int i = 1; i <= n; ++i) values[1 + i] = -c(i);
    write_listing("(2X,A,A,3F10.4)", std::span<const common::FmtArg>(values, 2 + n));
    give_up_series("THE GIVEN MODEL IS " + why + ": " + block);
}

}  // namespace nerfa
