#include "nerfa/control/given_model.hpp"

#include <cmath>
#include <span>
#include <string_view>

#include "nerfa/blocks/model.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/files/run_stop.hpp"

namespace nerfa {

namespace {

// Inverse roots within this distance of the unit circle count as on it. An
// AR block may have them (a coefficient of exactly 1, or a product of
// factors that are, puts its unit roots in the trend-cycle or seasonal
// component); an MA block may not.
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

std::string unsound_given_block() {
    const ModelSpec& m = MODELSPEC;
    const double R = 1.0 + kCircleTol;
    if (!inverse_roots_within(m.PHI, m.P, R)) return "PHI";
    if (!inverse_roots_within(m.BPHI, m.BP, R)) return "BPHI";
    // An MA root on the unit circle leaves the model without an inverse: the
    // residuals, the forecasts and the component estimators all need one.
    const double r = 1.0 - kCircleTol;
    if (!inverse_roots_within(m.TH, m.Q, r)) return "TH";
    if (!inverse_roots_within(m.BTH, m.BQ, r)) return "BTH";
    return {};
}

void check_given_model() {
    const ModelSpec& m = MODELSPEC;
    if (m.INIT != 2 || m.P > 3 || m.Q > 3 || m.BP > 2 || m.BQ > 2) return;
    const std::string block = unsound_given_block();
    if (block.empty()) return;
    const bool ar = block == "PHI" || block == "BPHI";
    const Coef3& c = block == "PHI" ? m.PHI : block == "BPHI" ? m.BPHI : block == "TH" ? m.TH : m.BTH;
    const int n = block == "PHI" ? m.P : block == "BPHI" ? m.BP : block == "TH" ? m.Q : m.BQ;
    // The record goes to the listing of the series, also when a trial had
    // already taken the listing.
    end_trial_diversions();
    const std::string why = ar ? "EXPLOSIVE" : "NOT INVERTIBLE";
    write_listing("(/,2X,A,A,A,/,2X,A)",
                  {"THE GIVEN MODEL IS ", why, (ar ? ": THE AR" : ": THE MA") + std::string(" POLYNOMIAL OF ") + block,
                   ar ? "HAS A ROOT INSIDE THE UNIT CIRCLE (INIT=2). NO DECOMPOSITION IS PERFORMED"
                      : "HAS A ROOT ON OR INSIDE THE UNIT CIRCLE (INIT=2). NO DECOMPOSITION IS PERFORMED"});
    common::FmtArg values[2 + kMaxCoef] = {std::string_view(block), " =", 0.0, 0.0, 0.0};
    for (int i = 1; i <= n; ++i) values[1 + i] = -c(i);
    write_listing("(2X,A,A,3F10.4)", std::span<const common::FmtArg>(values, 2 + n));
    give_up_series("THE GIVEN MODEL IS " + why + ": " + block);
}

}  // namespace nerfa
