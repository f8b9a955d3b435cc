#include "zevro/engine/cholesky.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/fixed.hpp"
#include "common/free_write.hpp"
#include "common/units.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/files/file_units.hpp"

namespace zevro {

namespace {
constexpr int kCholesCapacity = 64;

common::Vec<double, kCholesCapacity> inv_diag;

// Whether the entries i+1..n of column i of the matrix still to be factored
// are at most tol in magnitude once the columns 1..i-1 of the factor are
// taken out.
bool negligible_column(int i, int n, double tol) {
    const auto& S = ARMAPOLY.COV;
    for (int j = i + 1; j <= n; ++j) {
        double t = S(i, j);
        for (int k = i - 1; k >= 1; --k) t -= S(j, k) * S(i, k);
        if (std::fabs(t) > tol) return false;
    }
    return true;
}
}  // namespace

int CHOLES(int n) {
    auto& S = ARMAPOLY.COV;
    auto& u = common::units();
    if (n > kCholesCapacity) {
        u.write_line(unit::listing, common::list_directed({"CHECK MEMORY CONSTRAINTS "}));
        u.write_line(unit::listing, common::list_directed({"N IN CHOLES=", n, " GT ", kCholesCapacity}));
        return kCholesTooLarge;
    }

    // The state covariance of an ARMA part that fills fewer positions than
    // the differencing adds is only semidefinite: rows beyond the ARMA part's
    // own are zero (moving average) or combinations of the others, zero to
    // rounding (autoregression). A pivot and a rest of its column within
    // rounding of zero make a zero column of the factor, so that U'U is still
    // the matrix; the messages and the failure are kept for a matrix that is
    // not semidefinite.
    double scale = 0.0;
    for (int i = 1; i <= n; ++i) scale = std::max(scale, std::fabs(S(i, i)));
    const double tol = 64.0 * std::numeric_limits<double>::epsilon() * scale;

    int result = kCholesOk;
    for (int i = 1; i <= n; ++i) {
        for (int j = i; j <= n; ++j) {
            double t = S(i, j);
            for (int k = i - 1; k >= 1; --k) t -= S(j, k) * S(i, k);
            if (j > i) {
                S(j, i) = t * inv_diag(i);
                continue;
            }
            // The diagonal still holds the matrix's own element here; the last
            // pivot of a matrix without a zero row follows the rules below.
            if ((i < n || S(i, i) == 0.0) && std::fabs(t) <= tol && negligible_column(i, n, tol)) {
                for (int k = i; k <= n; ++k) S(k, i) = 0.0;
                inv_diag(i) = 0.0;
                result = kCholesSingular;
                break;
            }
            if (t <= 0.0) {
                u.write_line(unit::listing, common::list_directed({"MATRIX U IS NOT POSITIVE DEFINITE"}));
                if (t == 0.0 && i == n) {
                    // Positive semidefinite with a zero last pivot: L(n,n) = 0
                    // still gives P = L L' exactly.
                    S(n, n) = 0.0;
                    result = kCholesSingular;
                    break;
                }
                if (t < -1e-10 || t > -1e-20) {
                    u.write_line(unit::listing, common::list_directed({"PROBLEMS IN CHOLES"}));
                    return kCholesFailed;
                }
                t = std::fabs(t);  // a rounding error of a semidefinite matrix
            }
            const double d = std::sqrt(t);
            inv_diag(i) = 1.0 / d;
            S(i, i) = d;
        }
    }
    for (int i = 1; i <= n - 1; ++i)
        for (int j = i + 1; j <= n; ++j) S(i, j) = S(j, i);
    return result;
}

bool UPDATE(double& D, double& E, double F) {
    double m = D * F;
    if (m == 0.0 || !std::isfinite(m)) return false;
    double e = E;
    while (std::fabs(m) >= 1.0) {
        m *= 0.0625;
        e += 4.0;
    }
    while (std::fabs(m) < 0.0625) {
        m *= 16.0;
        e -= 4.0;
    }
    D = m;
    E = e;
    return true;
}

double HTSIGH() {
    const auto& S = ARMAPOLY.COV;
    const int h = MODELDIMS.NXSTATE + 1;
    double sum = 0.0;
    for (int i = 1; i <= h; ++i)
        for (int j = 1; j <= h; ++j) sum += S(i, j);
    return sum;
}

}  // namespace zevro
