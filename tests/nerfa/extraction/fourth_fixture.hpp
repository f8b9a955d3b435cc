// Fixtures of the error-stage and fourth-part tests: the reference files
// written by tests/data/nerfa/fourth_reference.py (numpy from the
// definitions; see the script) and a call of SIGEX on the airline models of
// tests/data/nerfa/extraction_reference.py with stand-ins of AUTOCOMP and
// SECOND that record what they receive.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/decomposition/listing_word.hpp"
#include "nerfa/extraction/analysis_services.hpp"
#include "nerfa/extraction/sigex.hpp"
#include "tests/nerfa/extraction/extraction_reference.hpp"

namespace nerfa_test {

// The records "name v1 v2 ..." of tests/data/nerfa/fourth_<label>.txt.
inline Arrays fourth_reference(const std::string& label) {
    Arrays a = reference_arrays("fourth_" + label + ".txt");
    // The expectation doesn't stop the caller, so after a missing file an empty map is returned
    // and the first at() on it throws std::out_of_range.
    EXPECT_FALSE(a.empty()) << "missing fixture " << label;
    return a;
}

// What the stand-in of SECOND received.
struct SecondCall {
    // LAM, NOSERIE, OUT and ONELIST start at -1 so that a recorded 0 can be told from a call that
    // never came.
    int calls = 0, MQ = 0, NLAG = 0, NZ = 0, NFC = 0, LAM = -1, NOSERIE = -1, OUT = -1, ONELIST = -1;
    double SIGMA = 0;
    std::vector<double> psisum, errt, errs, errc, x, fw;
};
// One object is shared by all translation units that include this header; the AirlineSigex
// constructor resets it, so read it before building the next fixture.
inline SecondCall second_seen;
// Estimator variances that the stand-in of AUTOCOMP leaves in COMPMODELS
// (trend-cycle, seasonal, irregular), as AUTOCOMP would.
inline std::vector<double> estimator_variances;

// Turns the 1-based v(1 .. n) into a 0-based vector, so v(k) is found at index k - 1. The caller
// must keep n within the array; n below 1 gives an empty vector.
inline std::vector<double> copy(nerfa::VecRef<const double> v, int n) {
    std::vector<double> out;
    for (int i = 1; i <= n; ++i) out.push_back(v(i));
    return out;
}

inline void autocomp_variances(nerfa::VecRef<const double>, nerfa::VecRef<const double>, nerfa::VecRef<const double>,
                               nerfa::VecRef<double>, nerfa::VecRef<const double>, nerfa::VecRef<const double>,
                               nerfa::VecRef<double>, nerfa::VecRef<const double>, nerfa::VecRef<double>,
                               nerfa::VecRef<const double>, double, double, double, double, double,
                               nerfa::VecRef<const double>, int, nerfa::VecRef<const double>, int,
                               nerfa::VecRef<const double>, nerfa::VecRef<const double>, nerfa::VecRef<const double>,
                               nerfa::VecRef<const double>, int, double, int, int, int, const nerfa::Title80&, int,
                               double, int, int) {
    // With fewer than three values COMPMODELS stays as it was. The fixture constructor clears the
    // vector, so a test has to fill it after construction and before run().
    if (estimator_variances.size() < 3) return;
    nerfa::COMPMODELS.ACF(1, 2) = estimator_variances[0];
    nerfa::COMPMODELS.ACF(1, 8) = estimator_variances[1];
    nerfa::COMPMODELS.ACF(1, 14) = estimator_variances[2];
}

inline void second_spy(int MQ, nerfa::VecRef<const double>, nerfa::VecRef<const double>, nerfa::VecRef<const double>,
                       nerfa::VecRef<const double> ERRT, nerfa::VecRef<const double> ERRS,
                       nerfa::VecRef<const double> ERRC, nerfa::VecRef<const double>,
                       nerfa::VecRef<const double> PSISUM, nerfa::VecRef<double> X, nerfa::VecRef<double>,
                       nerfa::VecRef<double>, nerfa::VecRef<double>, nerfa::VecRef<double>, int NLAG, double SIGMA,
                       int NZ, int NFC, int LAM, const nerfa::Title80&, int, int, int, int NOSERIE,
                       nerfa::VecRef<double>, nerfa::VecRef<const double>, int, int, int OUT, int, int, int,
                       nerfa::VecRef<double> FW, nerfa::VecRef<double>, nerfa::VecRef<double>, int,
                       nerfa::VecRef<const double>, int, double, int, int, int, int, int ONELIST) {
    // Only calls accumulates; the other fields are overwritten, so after several calls they
    // describe the last one.
    SecondCall& s = second_seen;
    ++s.calls;
    s.MQ = MQ;
    s.NLAG = NLAG;
    s.SIGMA = SIGMA;
    s.NZ = NZ;
    s.NFC = NFC;
    s.LAM = LAM;
    s.NOSERIE = NOSERIE;
    s.OUT = OUT;
    s.ONELIST = ONELIST;
    s.psisum = copy(PSISUM, 1101);
    // These vectors depend on the period: MQ + 1 entries are 13 for monthly and 5 for quarterly
    // data.
    s.errt = copy(ERRT, MQ + 1);
    s.errs = copy(ERRS, MQ + 1);
    s.errc = copy(ERRC, MQ + 1);
    s.x = copy(X, NZ + 8);
    s.fw = copy(FW, 59);
}

// SIGEX on the airline model (1 - 0.5B)(1 - 0.7B^s) and the reference series
// of period s (s = 12 "monthly", 4 "quarterly"), plot files off.
struct AirlineSigex {
    using Vec = common::Vec<double, 700>;
    Vec x, y, xorig, res;
    common::Vec<double, 60> fw;
    // The orders describe (0,1,1)(0,1,1) to match the polynomials set in the constructor. The 12
    // is replaced by s through the initialiser list.
    int lam = 1, P = 0, D = 1, Q = 1, BP = 0, BD = 1, BQ = 1, MQ = 12;
    common::Vec<double, 40> phip, bphip, thetap, bthetap;
    common::Vec<double, 64> im, re, mod, arg;
    int fh = 8, noserie = 0, init = 2, imean = 0, smtr = 0;
    common::Vec<double, 3> th, bth;
    char state = 'A';

    // The blocks are reset first because everything assigned to SERIESINFO and RUNKEYS further
    // down would otherwise be lost.
    AirlineSigex(const char* label, int s, int out_key) : MQ(s) {
        nerfa::reset_blocks();
        second_seen = SecondCall{};
        estimator_variances.clear();
        nerfa::set_analysis_services({autocomp_variances, second_spy, nullptr, nullptr, nullptr});
        const Arrays r = extraction_reference(label);
        load(x, r.at("x"));
        load(y, r.at("y"));
        load(fw, r.at("o"));
        // The x record is 40 values longer than the observed series, so the length of the series
        // is what remains after taking them off.
        const int nz = static_cast<int>(r.at("x").size()) - 40;
        for (int t = 1; t <= nz; ++t) {
            xorig(t) = std::exp(x(t));
            // A repeatable residual pattern of period 11 between -0.05 and 0.05: t = 1 gives 37 %
            // 11 = 4, then 4 - 5 = -1 and so -0.01.
            res(t) = 0.01 * ((t * 37) % 11 - 5);
        }
        // The polynomials carry their leading 1 at index 1, so the coefficient of B^k sits at k +
        // 1; for s = 12 the -0.7 goes to index 13.
        phip(1) = bphip(1) = thetap(1) = bthetap(1) = 1.0;
        thetap(2) = -0.5;
        bthetap(s + 1) = -0.7;
        // These hold the same moving-average parameters without the leading 1 and with the sign
        // turned: 1 - 0.5B is stored as 0.5. Change them together with thetap and bthetap.
        th(1) = 0.5;
        bth(1) = 0.7;
        nerfa::SERIESINFO.NZ = nz;
        nerfa::SERIESINFO.MQ = s;
        nerfa::SERIESINFO.NPERROW = std::max(s, 4);
        nerfa::SERIESINFO.YEAR0 = 1990;
        nerfa::SERIESINFO.PER0 = 1;
        nerfa::RUNKEYS.OUT = nerfa::ListingWord::from_key(out_key).word();
        nerfa::RUNKEYS.PG = 1;
        nerfa::RUNKEYS.EPSPHI = 2.0;
        nerfa::RUNKEYS.RMOD = 0.5;
        nerfa::RUNKEYS.SQG = 1;
        nerfa::RUNKEYS.NOADMISS = 1;
        nerfa::RUNKEYS.RSE = 0.05;
        // Differencing by (1 - B)(1 - B^s) uses up s + 1 observations, 13 for monthly and 5 for
        // quarterly data.
        nerfa::RUNKEYS.NRES = nz - s - 1;
        nerfa::RUNKEYS.NDEC = 4;
    }
    // The services are global, so they are cleared here to keep the spies from reaching a later
    // test.
    ~AirlineSigex() { nerfa::set_analysis_services({}); }
    // A copy would have its own destructor, which would clear the services while the first object
    // still needs them.
    AirlineSigex(const AirlineSigex&) = delete;
    AirlineSigex& operator=(const AirlineSigex&) = delete;

    int run() {
        return nerfa::SIGEX(x, y, xorig, res, fw, lam, P, D, Q, BP, BD, BQ, MQ, phip, bphip, thetap, bthetap, 0.0, 0.0,
                            1.5, im, re, mod, arg, fh, noserie, init, imean, th, bth, smtr, state);
    }
};

}  // namespace nerfa_test
