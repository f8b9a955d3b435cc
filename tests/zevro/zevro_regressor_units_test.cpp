// End to end: a user regressor in units far from those of the series. Log
// AirPassengers with one regressor in units 1e-20 ... 1e14
// (tests/data/zevro_numerics/regressor-units.SERIE, written by
// regressor_units.py beside it): the least-squares estimate rescales with its
// column and nothing else changes, so every series is modelled with the
// same ARMA estimates, the same t-values and coefficient x unit the same,
// and the automatic procedure chooses the same model in every unit. In units
// 1e-20 the differenced regressor sums to some 1e-21 in absolute value: it
// is not taken for a variable that differencing makes zero.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::lines_of;

std::string read_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

bool holds(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

std::vector<double> numbers_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    return v;
}

// The first listing line that starts with `head`.
std::string row(const std::vector<std::string>& lst, const std::string& head) {
    for (const std::string& r : lst)
        if (r.rfind(head, 0) == 0) return r;
    return "";
}

// The regression as the numpy generalised least-squares computation gives it
// at the listed MA estimates (regressor_units_gls.py, output beside it).
constexpr double kB = -0.0014126625251605982, kSe = 0.0358189746878602, kT = -0.03943894367359932;

class RegressorUnits : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* data = std::getenv("TEST_DATA_DIR");
        ASSERT_NE(data, nullptr);
        const fs::path dir = fs::path(data) / "zevro_numerics";
        folder = new test_support::TempFolder;
        folder->create_zevro_folders();
        const std::string serie = read_file(dir / "regressor-units.SERIE");
        folder->write("SERIE", serie);
        result = new test_support::RunResult(test_support::run_program(ZEVRO_EXE, {"-t"}));
        regressor = numbers_of(read_file(dir / "reg_values.txt"));
        const auto rows = lines_of(serie);
        for (int i = 2; i < 14; ++i)
            for (double x : numbers_of(rows[i])) series.push_back(x);
    }
    static void TearDownTestSuite() {
        delete result;
        delete folder;
    }
    static std::vector<std::string> listing(const std::string& name) {
        return lines_of(read_file(folder->path() / "OUTPUT" / (name + ".ZVR")));
    }
    // The values of a series in the hand-over file: the series corrected for
    // the regression effect, y(t) exp(-b x(t)) in logs.
    static std::vector<double> handed_over(const std::string& name) {
        const auto rows = lines_of(read_file(folder->path() / "NERFA.ITR"));
        for (std::size_t i = 0; i + 146 <= rows.size(); ++i)
            if (rows[i].rfind(name, 0) == 0) {
                std::vector<double> v;
                for (std::size_t k = i + 2; k < i + 146; ++k) v.push_back(std::stod(rows[k]));
                return v;
            }
        return {};
    }
    // b x unit from the hand-over file: -log(corrected / y) / x at every
    // month whose regressor (in units of 1) is beyond 0.5 in magnitude.
    static std::vector<double> coefficient_times_unit(const std::string& name) {
        const std::vector<double> lin = handed_over(name);
        std::vector<double> b;
        if (lin.size() != 144) return b;
        for (int t = 0; t < 144; ++t)
            if (std::fabs(regressor[t]) > 0.5) b.push_back(-std::log(lin[t] / series[t]) / regressor[t]);
        return b;
    }
    static inline test_support::TempFolder* folder = nullptr;
    static inline test_support::RunResult* result = nullptr;
    static inline std::vector<double> regressor, series;
};

// The last field of a table row: the t-value, wherever a wide standard error
// before it has moved it.
std::string last_field(const std::string& row) {
    const std::size_t end = row.find_last_not_of(' ');
    if (end == std::string::npos) return "";
    const std::size_t begin = row.find_last_of(' ', end);
    return row.substr(begin == std::string::npos ? 0 : begin + 1, end - (begin == std::string::npos ? 0 : begin + 1) + 1);
}

struct Unit {
    const char* name;
    int exponent;
};
const Unit kUnits[] = {{"UNITM20", -20}, {"UNITM12", -12}, {"UNITM06", -6}, {"UNIT000", 0},
                       {"UNITP06", 6},   {"UNITP12", 12},   {"UNITP14", 14}};

TEST_F(RegressorUnits, EveryUnitGivesTheSameModelAndTheCoefficientInTheRatioOfTheUnits) {
    EXPECT_EQ(result->status, 0) << result->output;
    EXPECT_FALSE(holds(result->output, "NOT OF FULL COLUMN RANK")) << result->output;
    EXPECT_FALSE(holds(result->output, "NOT TREATED")) << result->output;
    const auto ref = listing("UNIT000");
    const std::string ref_forecasts = read_file(folder->path() / "GRAPH" / "FORECAST" / "UNIT000 .FTX");
    const std::vector<double> ref_fc = numbers_of(ref_forecasts.substr(ref_forecasts.find("FORECASTS") + 9));
    ASSERT_GE(ref_fc.size(), 36u);
    for (const Unit& u : kUnits) {
        SCOPED_TRACE(u.name);
        const auto lst = listing(u.name);
        // The ARMA estimates, the mean and the t-value of the regressor as
        // printed in units of 1.
        for (const char* head : {" MA1  1 ", " MA2  1 ", " MU  "}) {
            ASSERT_FALSE(row(ref, head).empty()) << head;
            EXPECT_EQ(row(lst, head), row(ref, head)) << head;
        }
        const std::string reg = row(lst, " REG      1");
        ASSERT_GE(reg.size(), 56u) << reg;
        EXPECT_EQ(last_field(reg), last_field(row(ref, " REG      1"))) << reg;

        // Coefficient x unit, against units of 1 (1e-6 relative) and against
        // numpy at the printed MA estimates (five digits: 1e-4).
        const std::vector<double> b = coefficient_times_unit(u.name);
        ASSERT_EQ(b.size(), 12u);
        for (double x : b) {
            EXPECT_NEAR(x, kB, 1e-4 * std::fabs(kB));
            EXPECT_NEAR(x, coefficient_times_unit("UNIT000")[0], 1e-6 * std::fabs(kB));
        }
        // The printed coefficient (G11.5) x unit.
        EXPECT_NEAR(std::stod(reg.substr(19, 12)) * std::pow(10.0, u.exponent), kB, 5e-5 * std::fabs(kB)) << reg;

        // Forecasts of the logs, their standard errors and the levels: the
        // same to 1e-6 relative.
        const std::string text = read_file(folder->path() / "GRAPH" / "FORECAST" / (std::string(u.name) + " .FTX"));
        const std::vector<double> fc = numbers_of(text.substr(text.find("FORECASTS") + 9));
        ASSERT_EQ(fc.size(), ref_fc.size());
        for (std::size_t k = 0; k < fc.size(); ++k) EXPECT_NEAR(fc[k], ref_fc[k], 1e-6 * std::fabs(ref_fc[k])) << k;
    }
}

// In small units the standard error is too wide for F12.5 and is written in
// full (17 significant digits) instead of asterisks: x unit it is the same
// in both units to 1e-6 and agrees with numpy; the
// t-value b / se from the hand-over coefficient is numpy's.
TEST_F(RegressorUnits, StandardErrorAndTValueOfTheRegressorDoNotDependOnItsUnits) {
    double se_unit[3] = {0, 0, 0};
    int k = 0;
    for (const Unit& u : {kUnits[0], kUnits[1], kUnits[2]}) {
        SCOPED_TRACE(u.name);
        const std::string reg = row(listing(u.name), " REG      1");
        const auto open = reg.find('('), close = reg.find(')');
        ASSERT_NE(close, std::string::npos) << reg;
        const std::string field = reg.substr(open + 1, close - open - 1);
        EXPECT_FALSE(holds(field, "*")) << reg;
        se_unit[k] = std::stod(field) * std::pow(10.0, u.exponent);
        EXPECT_NEAR(se_unit[k], kSe, 1e-4 * kSe);
        const double b = coefficient_times_unit(u.name)[0];
        EXPECT_NEAR(b / se_unit[k], kT, 1e-4 * std::fabs(kT));
        ++k;
    }
    EXPECT_NEAR(se_unit[0], se_unit[2], 1e-6 * kSe);
    EXPECT_NEAR(se_unit[1], se_unit[2], 1e-6 * kSe);
    // In units of 1 the field holds five decimals.
    const std::string reg1 = row(listing("UNIT000"), " REG      1");
    EXPECT_EQ(reg1.substr(reg1.find('('), 14), "(     0.03582)");
}

// The automatic procedure: the calendar pretests and the model chosen are
// those of units 1 in every unit (in units 1e12 the trading-day pretest used
// to find the effect not significant).
TEST_F(RegressorUnits, TheAutomaticProcedureChoosesTheModelOfUnitsOne) {
    const auto ref = listing("AUTO000");
    auto chosen = [](const std::vector<std::string>& lst) {
        std::string s;
        for (std::size_t i = 0; i < lst.size(); ++i)
            if (lst[i] == " MODEL FINALLY CHOSEN:")
                for (std::size_t k = i; k < std::min(lst.size(), i + 4); ++k) s += lst[k] + "\n";
        return s;
    };
    ASSERT_FALSE(chosen(ref).empty());
    const std::string td = " TRADING DAY CORRECTION IS SIGNIFICANT. ";
    ASSERT_FALSE(row(ref, td).empty());
    for (const Unit& u : {Unit{"AUTOM12", -12}, Unit{"AUTOP14", 14}}) {
        SCOPED_TRACE(u.name);
        const auto lst = listing(u.name);
        EXPECT_EQ(chosen(lst), chosen(ref));
        EXPECT_EQ(row(lst, td), td);
        EXPECT_EQ(row(lst, " TRAD     1"), row(ref, " TRAD     1"));
        for (const char* head : {" MA1  1 ", " MA2  1 ", " REG      1"})
            if (row(ref, head).size() > 48) {
                EXPECT_EQ(last_field(row(lst, head)), last_field(row(ref, head))) << head;
            }
        const double b = std::stod(row(lst, " REG      1").substr(19, 12)) * std::pow(10.0, u.exponent);
        const double b1 = std::stod(row(ref, " REG      1").substr(19, 12));
        EXPECT_NEAR(b, b1, 5e-5 * std::fabs(b1));
    }
}

}  // namespace
