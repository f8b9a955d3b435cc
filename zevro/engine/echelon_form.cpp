#include "zevro/engine/echelon_form.hpp"

#include <cmath>
#include <string>

#include "common/fixed.hpp"
#include "common/free_write.hpp"
#include "common/units.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/files/file_units.hpp"

namespace zevro {

namespace {
constexpr double kFreeColumn = 1e-25;

common::Vec<int, 64> element_row;
}  // namespace

void ESCAL(int m, int n, int& rank, int print) {
    auto& W = WORKMAT;
    auto& diag = OUTLWORK.WORK;
    auto& u = common::units();
    if (n < 1 || n > 64) common::fixed_index_fault("ESCAL columns", n, 64);
    const bool printing = print == 1 && MODELDIMS.IOUT == 1;

    int p = 0;
    for (int c = 1; c <= n; ++c) {
        // The rank test is on the sum of squares of the rows not yet pivots.
        double sigma2 = 0.0;
        for (int i = p + 1; i <= m; ++i) sigma2 += W(i, c) * W(i, c);
        if (sigma2 <= kFreeColumn) {
            if (c == n && p >= 1) {
                element_row(c) = p;
                diag(c) = W(p, n);
            } else {
                element_row(c) = p + 1;
                diag(c) = 0.0;
            }
            if (printing)
                u.write_line(unit::listing, common::list_directed({"REGRESSION VARIABLE NUMBER ", c, " IS A FREE PARAMETER "}));
            continue;
        }
        const double a = W(p + 1, c);
        const double s = (a >= 0.0) ? -std::sqrt(sigma2) : std::sqrt(sigma2);
        const double beta = 1.0 / (s * a - sigma2);
        W(p + 1, c) = a - s;
        diag(c) = s;
        for (int c2 = c + 1; c2 <= n; ++c2) {
            double g = 0.0;
            for (int i = p + 1; i <= m; ++i) g += W(i, c) * W(i, c2);
            g *= beta;
            for (int i = p + 1; i <= m; ++i) W(i, c2) += g * W(i, c);
        }
        element_row(c) = ++p;
    }
    rank = p;

    // Each column's reduced element into its element row, zeros below it. A
    // free column met after every row became a pivot row has its element row
    // below the matrix: there is nothing to write for it.
    for (int k = 1; k <= n; ++k) {
        const int q = element_row(k);
        if (q > m) continue;
        W(q, k) = diag(k);
        for (int i = q + 1; i <= m; ++i) W(i, k) = 0.0;
    }

    if (printing) {
        u.write_line(unit::listing, common::list_directed({"MATRIX IN ECHELON FORM IS "}));
        std::string row;
        for (int i = 1; i <= rank; ++i) {
            row.clear();
            for (int j = 1; j <= n; ++j) row += common::list_directed({W(i, j)});
            u.write_line(unit::console, row);
            u.write_line(unit::listing, row);
        }
    }
}

}  // namespace zevro
