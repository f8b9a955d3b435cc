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

// Work of semidefinite_factor: the matrix and its Schur complements, the
// rows of the pivoted factor, the permutation.
common::Mat<double, kCholesCapacity, kCholesCapacity> schur;
common::Mat<double, kCholesCapacity, kCholesCapacity> rows_of_factor;
common::Vec<int, kCholesCapacity> pivot_of;

bool too_large(int n) {
    if (n <= kCholesCapacity) return false;
    auto& u = common::units();
    u.write_line(unit::listing, common::list_directed({"CHECK MEMORY CONSTRAINTS "}));
    u.write_line(unit::listing, common::list_directed({"N IN CHOLES=", n, " GT ", kCholesCapacity}));
    return true;
}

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
    if (too_large(n)) return kCholesTooLarge;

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

int semidefinite_factor(int n) {
    auto& P = ARMAPOLY.COV;
    if (too_large(n)) return kCholesTooLarge;
    auto& A = schur;
    auto& R = rows_of_factor;
    auto& perm = pivot_of;
    double scale = 0.0;
    for (int j = 1; j <= n; ++j) {
        perm(j) = j;
        for (int i = 1; i <= j; ++i) A(i, j) = A(j, i) = P(i, j);
        scale = std::max(scale, std::fabs(P(j, j)));
    }
    const double eps = std::numeric_limits<double>::epsilon();
    const double stop = n * eps * scale;
    // What a semidefinite matrix can leave after the stop: its rounding, or
    // the -1e-10 of unit scale that CHOLES lets pass.
    const double allowed = std::max(64.0 * stop, 1e-10 * scale);

    // Pivoted outer-product Cholesky: row k of R from the pivot column of
    // the k-th Schur complement, which then loses that column.
    int rank = 0;
    for (int k = 1; k <= n; ++k) {
        int best = k;
        for (int j = k + 1; j <= n; ++j)
            if (A(j, j) > A(best, best)) best = j;
        if (!(A(best, best) > stop)) break;
        if (best != k) {
            std::swap(perm(k), perm(best));
            for (int i = 1; i <= n; ++i) std::swap(A(i, k), A(i, best));
            for (int j = 1; j <= n; ++j) std::swap(A(k, j), A(best, j));
            for (int i = 1; i < k; ++i) std::swap(R(i, k), R(i, best));
        }
        const double d = std::sqrt(A(k, k));
        R(k, k) = d;
        for (int j = k + 1; j <= n; ++j) R(k, j) = A(k, j) / d;
        for (int j = k + 1; j <= n; ++j)
            for (int i = k + 1; i <= n; ++i) A(i, j) -= R(k, i) * R(k, j);
        rank = k;
    }
    for (int j = rank + 1; j <= n; ++j)
        for (int i = rank + 1; i <= n; ++i)
            if (!(std::fabs(A(i, j)) <= allowed)) {
                auto& u = common::units();
                u.write_line(unit::listing, common::list_directed({"MATRIX U IS NOT POSITIVE DEFINITE"}));
                u.write_line(unit::listing, common::list_directed({"PROBLEMS IN CHOLES"}));
                return kCholesFailed;
            }

    // M = R Pi' (rank x n, columns in the order of the states), then
    // Householder reflections from the left: Q'M = U, upper trapezoidal.
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) P(i, j) = 0.0;
    for (int k = 1; k <= n; ++k)
        for (int i = 1; i <= std::min(k, rank); ++i) P(i, perm(k)) = R(i, k);
    for (int k = 1; k <= std::min(rank, n); ++k) {
        double norm = 0.0;
        for (int i = k; i <= rank; ++i) norm = std::hypot(norm, P(i, k));
        if (norm == 0.0) continue;
        const double alpha = P(k, k) > 0.0 ? -norm : norm;
        // v = x - alpha e1, H = I - 2 v v' / v'v; v'v = 2 norm (norm + |x1|).
        const double v1 = P(k, k) - alpha;
        const double vv = 2.0 * norm * (norm + std::fabs(P(k, k)));
        for (int j = k + 1; j <= n; ++j) {
            double s = v1 * P(k, j);
            for (int i = k + 1; i <= rank; ++i) s += P(i, k) * P(i, j);
            const double c = 2.0 * s / vv;
            P(k, j) -= c * v1;
            for (int i = k + 1; i <= rank; ++i) P(i, j) -= c * P(i, k);
        }
        P(k, k) = alpha;
        for (int i = k + 1; i <= rank; ++i) P(i, k) = 0.0;
    }
    // A non-negative diagonal (a row's sign does not change U'U), and U' in
    // the strict lower triangle.
    for (int i = 1; i <= rank; ++i)
        if (P(i, i) < 0.0)
            for (int j = i; j <= n; ++j) P(i, j) = -P(i, j);
    for (int j = 1; j <= n; ++j)
        for (int i = j + 1; i <= n; ++i) P(i, j) = P(j, i);
    return rank == n ? kCholesOk : kCholesSingular;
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
