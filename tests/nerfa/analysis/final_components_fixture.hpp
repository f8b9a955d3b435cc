// Inputs of DETCOMP for the tests of the final components: a quarterly series
// of 22 observations with every kind of deterministic effect, read from the
// numpy reference (tests/data/nerfa/final_components_reference.py),
// which also
// holds the expected final components and windows.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "nerfa/analysis/final_components.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"

namespace nerfa_test {

struct RefArray {
    int first = 1;
    std::vector<double> v;
    double operator()(int i) const { return v.at(static_cast<std::size_t>(i - first)); }
    int last() const { return first + static_cast<int>(v.size()) - 1; }
};
using RefCase = std::map<std::string, RefArray>;

inline std::map<std::string, RefCase> load_final_reference() {
    std::map<std::string, RefCase> cases;
    std::ifstream in(std::string(NERFA_DATA_DIR) + "/final_components.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string name, key;
        RefArray a;
        s >> name >> key >> a.first;
        double v;
        while (s >> v) a.v.push_back(v);
        cases[name][key] = a;
    }
    return cases;
}

// The arrays that DETCOMP takes, filled from one reference case.
struct FinalInputs {
    static constexpr int n = 22, MQ = 4, h = 8;
    common::Vec<double, nerfa::kMaxObs> xorig;
    common::Vec<double, nerfa::kMaxRows> xext, x;
    common::Vec<double, nerfa::kEstimateCap> T, A, S, I, C, P;
    int LAM = 0, FH = 8, FORTR = 1, APPROX = 0, ORIGIN = 0;

    explicit FinalInputs(const RefCase& r) {
        const RefArray& k = r.at("keys");
        LAM = static_cast<int>(k(1));
        FH = static_cast<int>(k(2));
        FORTR = static_cast<int>(k(3));
        APPROX = static_cast<int>(k(4));
        ORIGIN = static_cast<int>(k(5));
        nerfa::ZevroEffects& z = nerfa::ZEVROEFFECTS;
        for (int t = 1; t <= n + h; ++t) {
            x(t) = r.at("in_x")(t);
            T(t) = r.at("in_T")(t);
            A(t) = r.at("in_A")(t);
            S(t) = r.at("in_S")(t);
            I(t) = r.at("in_I")(t);
            C(t) = r.at("in_C")(t);
            P(t) = 100.0 + t;
            z.UNCORR(t) = r.at("in_U")(t);
            z.LSEFF(t) = r.at("in_L")(t);
            z.TOEFF(t) = r.at("in_O")(t);
            z.EASTEFF(t) = r.at("in_E")(t);
            z.TDEFF(t) = r.at("in_D")(t);
            for (int c = 1; c <= 6; ++c) z.REGEFF(t, c) = r.at("in_R" + std::to_string(c))(t);
        }
        // The series as read: the uncorrected series less or over a known
        // pre-adjustment, so that the CMPFILE column can be checked.
        for (int t = 1; t <= n; ++t) xorig(t) = LAM == 0 ? z.UNCORR(t) / 1.25 : z.UNCORR(t) - 7.0;
        for (int i = 1; i <= h; ++i) nerfa::FCSTCORR(i) = r.at("in_CF")(i);
        z.REGFLAG = {1, 1, 1, 1, 1, 1};
        nerfa::SeriesInfo& si = nerfa::SERIESINFO;
        si.NZ = n;
        si.MQ = MQ;
        si.YEAR0 = 2001;
        si.PER0 = 3;
        si.NPERROW = 4;
        si.SHORTTITLE = "FINTEST";
        si.NOUTR = si.NOUIR = si.NEAST = si.NPATD = si.NPAREG = 1;
        si.ZEVRO = 1;
        nerfa::OUTCTL.APPROXFLAG = APPROX;
    }

    // DETCOMP with a trend-cycle, a seasonal and a transitory (quotient)
    // component; the listing word, plot switch and run layout as given.
    void run(int OUT, int PG, int ITER, int ONELIST, int TABLEFLAG, const char* title = "FINTEST") {
        nerfa::DETCOMP(xorig, xext, x, T, A, S, I, C, P, 1, 1, OUT, PG, 3, n, MQ, LAM,
                       common::Text<nerfa::kTitleLen>(title), 3, 3, ITER, ONELIST, FORTR, FH, ORIGIN, TABLEFLAG);
    }
};

}  // namespace nerfa_test
