// The log airline series of the model tests: w = (1-B)(1-B^12) log x of the
// 144 monthly values of R's AirPassengers (tests/data/nerfa/numeric_airline.txt),
// NW = 131, not mean-corrected; and the set-up of MODELSPEC and SERIESINFO for
// a model of given orders.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "nerfa/blocks/model.hpp"
#include "nerfa/blocks/reset_blocks.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"

namespace nerfa_test {

inline std::vector<double> airline_series() {
    const char* dir = std::getenv("TEST_DATA_DIR");
    std::ifstream f(std::string(dir ? dir : "tests/data") + "/nerfa/numeric_airline.txt");
    std::vector<double> x;
    std::string line;
    while (std::getline(f, line))
        if (!line.empty() && line[0] != '#') x.push_back(std::stod(line));
    return x;
}

// w(t) = log x(t+13) - log x(t+12) - log x(t+1) + log x(t), t = 0..130.
inline std::vector<double> airline_w() {
    const std::vector<double> x = airline_series();
    std::vector<double> w;
    for (std::size_t t = 13; t < x.size(); ++t)
        w.push_back(std::log(x[t]) - std::log(x[t - 1]) - std::log(x[t - 12]) + std::log(x[t - 13]));
    return w;
}

// Orders of a model; MODELSPEC, SERIESINFO and DIFFSERIES set for it, the
// working series loaded, every block reset first.
inline void set_model(int P, int BP, int Q, int BQ, int MQ = 12, const std::vector<double>& w = airline_w()) {
    nerfa::reset_blocks();
    nerfa::ModelSpec& m = nerfa::MODELSPEC;
    m.P = P;
    m.BP = BP;
    m.Q = Q;
    m.BQ = BQ;
    m.D = 1;
    m.BD = 1;
    m.NARP = P + BP;
    m.NARMAP = P + BP + Q;
    m.NPAR = P + BP + Q + BQ;
    m.NW = static_cast<int>(w.size());
    m.INIT = 0;
    m.FACT = 1.0;
    nerfa::SERIESINFO.MQ = MQ;
    nerfa::SERIESINFO.ARDEG = P + BP * MQ;
    nerfa::SERIESINFO.MADEG = Q + BQ * MQ;
    nerfa::RUNKEYS.OUT = 1;
    nerfa::DIFFSERIES.XL = 0.9900000095367432;
    for (std::size_t t = 0; t < w.size(); ++t) nerfa::DIFFSERIES.W(static_cast<int>(t) + 1) = w[t];
    nerfa::OUTCTL.LISTUNIT = 16;
}

}  // namespace nerfa_test
