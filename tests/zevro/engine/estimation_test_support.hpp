// Support for the tests of the estimation: two public data sets, the set-up
// of a model of given orders (as a modelling path prepares it before a
// search, for the fast recursion on the differenced series and for the
// filters in levels), and the listing records.
//
// Data: the monthly airline passenger totals 1949-1960 (as in examples/SERIE
// and R's AirPassengers) and R's lh (48 luteinizing hormone values).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "tests/zevro/engine/model_orders_support.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differenced_regression.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/mean_regressor.hpp"
#include "zevro/engine/starting_values.hpp"

namespace estimation_test {

inline const std::vector<double> kAirline = {
    112, 118, 132, 129, 121, 135, 148, 148, 136, 119, 104, 118, 115, 126, 141, 135, 125, 149, 170, 170,
    158, 133, 114, 140, 145, 150, 178, 163, 172, 178, 199, 199, 184, 162, 146, 166, 171, 180, 193, 181,
    183, 218, 230, 242, 209, 191, 172, 194, 196, 196, 236, 235, 229, 243, 264, 272, 237, 211, 180, 201,
    204, 188, 235, 227, 234, 264, 302, 293, 259, 229, 203, 229, 242, 233, 267, 269, 270, 315, 364, 347,
    312, 274, 237, 278, 284, 277, 317, 313, 318, 374, 413, 405, 355, 306, 271, 306, 315, 301, 356, 348,
    355, 422, 465, 467, 404, 347, 305, 336, 340, 318, 362, 348, 363, 435, 491, 505, 404, 359, 310, 337,
    360, 342, 406, 396, 420, 472, 548, 559, 463, 407, 362, 405, 417, 391, 419, 461, 472, 535, 622, 606,
    508, 461, 390, 432};

inline const std::vector<double> kLh = {2.4, 2.4, 2.4, 2.2, 2.1, 1.5, 2.3, 2.3, 2.5, 2.0, 1.9, 1.7,
                                        2.2, 1.8, 3.2, 3.2, 2.7, 2.2, 2.2, 1.9, 1.9, 1.8, 2.7, 3.0,
                                        2.3, 2.0, 2.0, 2.9, 2.9, 2.7, 2.7, 2.3, 2.6, 2.4, 1.8, 1.7,
                                        1.5, 1.4, 2.1, 3.3, 3.5, 3.5, 3.1, 2.6, 2.1, 3.4, 3.0, 2.9};

struct Orders {
    int mq, P, BP, Q, BQ, D, BD;
};

// Sets the orders and counts of MODELDIMS, DIFFSPEC and ESTSWITCH for the
// model (no regression unless `mean`), the state dimension NSTATE = NXSTATE +
// NRDIM before FIUNI, fills REGMAT column 1 and the working series with y,
// builds the mean column when asked, and differences with DIFRES (mode 2, no
// estimates), leaving NZEFF = NZ - degree, which is also the count of the
// filters in levels (they start after the first d observations). With `mean`
// the mean is concentrated out (ICONCE 1); for the filters in levels (IFILT 1
// and 3) GENREG then builds the column with its initial-span part removed,
// which they read. NPARM = NARMA.
// The filters in levels also need their starting state, which VALIN builds
// on the first evaluation of a search (count 0) and, with no regression column
// in the search and no initial missing observation, on that one only: a
// search must start with its evaluation count at 0.
inline void prepare(const Orders& o, const std::vector<double>& y, int ifilt, int incon, bool mean = false) {
    using namespace zevro;
    ModelDims& md = MODELDIMS;
    orders_support::set_arma_orders(o.mq, o.P, o.BP, o.Q, o.BQ);
    md.NZ = md.NZEFF = static_cast<int>(y.size());
    md.IMEAN = mean ? 1 : 0;
    md.NREGCOL = md.IMEAN;
    md.ICONCE = md.IMEAN;
    md.IDENSC = 1;
    md.IROOT = 1;
    md.IOUT = 1;
    OUTLIERS.IMEANOUT = md.IMEAN;
    orders_support::set_differencing(o.D, o.BD);
    md.NSTATE = md.NXSTATE + md.NRDIM;
    FIUNI();
    ESTSWITCH.IFILT = ifilt;
    ESTSWITCH.INCON = incon;
    ESTSWITCH.NPARM = md.NPBP + md.NQBQ;
    for (int t = 1; t <= md.NZ; ++t) REGMAT(t, 1) = SERIESBLK.XWORK(t) = y[t - 1];
    if (mean) GENMED();
    common::Vec<double, 64> scratch;
    double xmean = 0.0;
    int rows = 0, mode = 2;
    DIFRES(scratch, xmean, rows, mode);
    if ((ifilt == 1 || ifilt == 3) && md.ICONCE > 0) GENREG();
}

inline std::vector<double> logs(const std::vector<double>& y) {
    std::vector<double> out;
    for (double v : y) out.push_back(std::log(v));
    return out;
}

inline std::vector<double> shifted(const std::vector<double>& y, double by) {
    std::vector<double> out;
    for (double v : y) out.push_back(v + by);
    return out;
}

// Index of the first record that begins with `prefix`, or -1.
inline int find_record(const std::vector<std::string>& lines, const std::string& prefix, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].compare(0, prefix.size(), prefix) == 0) return i;
    return -1;
}

inline int count_records(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    for (const std::string& l : lines)
        if (l.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
}

// Columns first .. last (1-based) of a record, as a number.
inline double field(const std::string& line, int first, int last) {
    return std::stod(line.substr(first - 1, last - first + 1));
}

}  // namespace estimation_test
