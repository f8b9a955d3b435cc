// End to end: every refusal of a key, a value or a length that ZEVRO applies,
// at its bound, just inside and just outside (both sides where there are
// two). Each table is one input file (ITER 3) in which every case stands
// between two good series; a case outside its bound is refused with its
// reason on the console and in its listing, a case inside it is modelled,
// and every good series is modelled.
//
// The bounds are those of the key tables and the series rules: MQ 1..24,
// START PERIOD 1..MQ, START YEAR 0..9999, D -4..3, BD, BP, BQ 0..2, P, Q
// 0..12, AGGR 0..MQ, IFILT 1..4, IMEAN and ICONCE 0..1, NPRED 0..689, NBACK
// within half the series (48 values: -24..24), M and IQM 0..150, IREG
// -64..64, ITRAD -7..7, IDUR 0..25, INTD1 1..689, INTD2 -1..689, INT1 1..NZ,
// INT2 -NZ..NZ, the fixed flags 0..1, ARMA coefficients within 1000 in
// magnitude, observations 0 or 1e-70..1e70 in magnitude, at most 625
// observations, series length plus NPRED at most 689, more than half of the
// values in [-1e-9, 1e-8] refused (48 values: 24 is half, 25 just over), and
// a trading-day interval holding at least as many present observations as
// regressors. The values in the reasons (the counts, the observation number,
// the range) are worked out by hand from each case.
//
// Series: the first 48 values (1949-1952) of R's datasets AirPassengers
// (tests/data/t01/airpassengers.txt), with a fixed airline model in logs
// (no automatic procedure, no outlier search) so that the runs are short.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/zevro/t01_series.hpp"

namespace {

using test_support::lines_of;

using zevro_t01::first;

// The 48 values with the first k replaced by x.
std::vector<std::string> leading(int k, const std::string& x) {
    std::vector<std::string> v = first(48);
    std::fill(v.begin(), v.begin() + k, x);
    return v;
}

// The 48 values with observation t (from 1) replaced by x.
std::vector<std::string> with_value(int t, const std::string& x) {
    std::vector<std::string> v = first(48);
    v[static_cast<std::size_t>(t - 1)] = x;
    return v;
}

constexpr const char* kFixedAirline =
    "ITER=3, LAM=0, P=0, D=1, Q=1, BP=0, BD=1, BQ=1, IMEAN=0, INIC=0, IDIF=0, IATIP=0";

struct Case {
    const char* name;                    // the title (and listing name)
    std::string keys;                    // added to the fixed airline model
    const char* refusal;                 // the reason, nullptr when the case is modelled
    std::vector<std::string> values = first(48);
    int year = 1949;
    int period = 1;
};


std::string series_record(const std::string& title, const std::vector<std::string>& v, int year, int period,
                          const std::string& keys) {
    const std::string s = title + "\n" + std::to_string(v.size()) + " " + std::to_string(year) + " " +
                          std::to_string(period) + "\n" + zevro_t01::value_lines(v);
    return s + " $INPUT " + kFixedAirline + (keys.empty() ? "" : ", " + keys) + " $\n";
}

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

bool has_line(const std::vector<std::string>& lines, const std::string& l) {
    return std::find(lines.begin(), lines.end(), l) != lines.end();
}

bool modelled(const std::vector<std::string>& lst) {
    return !has_line(lst, " THE SERIES IS NOT TREATED.") &&
           std::any_of(lst.begin(), lst.end(),
                       [](const std::string& l) { return l.rfind("  NUMBER OF WHITE NOISE RESIDUALS", 0) == 0; });
}

// Runs the cases of one table, each between two good series, in one input file.
void check_table(const std::vector<Case>& cases) {
    test_support::TempFolder dir;
    dir.create_zevro_folders();
    std::string input = series_record("GOOD0", first(48), 1949, 1, "");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        input += series_record(c.name, c.values, c.year, c.period, c.keys);
        input += series_record("GOOD" + std::to_string(i + 1), first(48), 1949, 1, "");
    }
    dir.write("SERIE", input);
    const auto r = test_support::run_program(ZEVRO_EXE);
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::string> out = lines_of(r.output);
    for (std::string& l : out) l = rtrim(l);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), "PROCESSING COMPLETED");

    for (std::size_t i = 0; i <= cases.size(); ++i) {
        const std::string good = "GOOD" + std::to_string(i);
        EXPECT_FALSE(has_line(out, "      THE SERIES IS NOT TREATED : " + good)) << good << "\n" << r.output;
        EXPECT_TRUE(modelled(lines_of(dir.read("OUTPUT/" + good + ".ZVR")))) << good;
    }
    for (const Case& c : cases) {
        const std::string refused = "      THE SERIES IS NOT TREATED : " + std::string(c.name);
        const std::vector<std::string> lst = lines_of(dir.read("OUTPUT/" + std::string(c.name) + ".ZVR"));
        if (c.refusal == nullptr) {
            EXPECT_FALSE(has_line(out, refused)) << c.name << "\n" << r.output;
            EXPECT_TRUE(modelled(lst)) << c.name;
            continue;
        }
        const auto at = std::find(out.begin(), out.end(), refused);
        ASSERT_NE(at, out.end()) << c.name << "\n" << r.output;
        ASSERT_NE(at, out.begin());
        EXPECT_EQ(*(at - 1), "      " + std::string(c.refusal)) << c.name;
        // The listing ends with the same reason.
        std::vector<std::string> tail = lst;
        while (!tail.empty() && rtrim(tail.back()).empty()) tail.pop_back();
        ASSERT_GE(tail.size(), 2u) << c.name;
        EXPECT_EQ(tail[tail.size() - 2], " " + std::string(c.refusal)) << c.name;
        EXPECT_EQ(tail.back(), " THE SERIES IS NOT TREATED.") << c.name;
    }
}

std::string range(const char* key, long v, long lo, long hi) {
    return std::string(key) + " = " + std::to_string(v) + " OUTSIDE THE ALLOWED RANGE " + std::to_string(lo) +
           " TO " + std::to_string(hi);
}

// The refusal texts below are built once and kept alive for the table.
const char* keep(const std::string& s) {
    static std::deque<std::string> store;
    store.push_back(s);
    return store.back().c_str();
}

const char* out_of(const char* key, long v, long lo, long hi) { return keep(range(key, v, lo, hi)); }

// Keys with a range: the value below, at and above each bound. The key is
// given by itself in the block (no other key changed), so that only its
// own check can refuse the series.
TEST(ZevroRefusalBounds, KeyRanges) {
    std::vector<Case> t;
    struct Range {
        const char* key;
        long lo, hi;
        const char* extra;  // keys that a value needs to be modelled
    };
    const Range ranges[] = {
        {"MQ", 1, 24, ""},      {"D", -4, 3, ""},        {"BD", 0, 2, ""},        {"P", 0, 12, ""},
        {"Q", 0, 12, ""},       {"BP", 0, 2, ""},        {"BQ", 0, 2, ""},        {"IFILT", 1, 4, ""},
        {"IMEAN", 0, 1, ""},    {"ICONCE", 0, 1, ""},    {"AGGR", 0, 12, "ICONCE=1"},
        {"NBACK", -24, 24, ""}, {"M", 0, 150, ""},       {"IQM", 0, 150, ""},     {"ITRAD", -7, 7, ""},
        {"IDUR", 0, 25, "IEAST=1"}, {"INTD1", 1, 689, ""}, {"INTD2", -1, 689, ""}, {"INT1", 1, 48, ""},
        {"INT2", -48, 48, ""},  {"NPRED", 0, 689, ""},
    };
    static std::deque<std::string> names;
    for (const Range& r : ranges) {
        const long values[4] = {r.lo - 1, r.lo, r.hi, r.hi + 1};
        for (int j = 0; j < 4; ++j) {
            const long v = values[j];
            // NPRED 689 with 48 values breaks the length rule (its own table).
            if (std::string(r.key) == "NPRED" && j == 2) continue;
            names.push_back(std::string(r.key).substr(0, 5) + "_" + std::to_string(j));
            std::string keys = std::string(r.key) + "=" + std::to_string(v);
            if (*r.extra) keys += std::string(", ") + r.extra;
            t.push_back({keep(names.back()), keys, j == 0 || j == 3 ? out_of(r.key, v, r.lo, r.hi) : nullptr});
        }
    }
    // IREG: the values just outside (a value inside announces REG blocks).
    t.push_back({"IREG_0", "IREG=-65", out_of("IREG", -65, -64, 64)});
    t.push_back({"IREG_3", "IREG=65", out_of("IREG", 65, -64, 64)});
    // AGGR of an annual series: 0..1.
    t.push_back({"AGGRA_2", "MQ=1, AGGR=1", nullptr});
    t.push_back({"AGGRA_3", "MQ=1, AGGR=2", out_of("AGGR", 2, 0, 1)});
    // An extended series (AGGR above 1) needs its regression concentrated out.
    t.push_back({"AGC0_1", "AGGR=1, ICONCE=0", nullptr});
    t.push_back({"AGC0_2", "AGGR=2, ICONCE=0", "ICONCE = 0 WITH AGGR = 2: AN EXTENDED SERIES NEEDS ICONCE = 1"});
    // The fixed flags of the coefficients.
    t.push_back({"JPR_0", "P=1, JPR=-1", out_of("JPR(1)", -1, 0, 1)});
    t.push_back({"JPR_1", "P=1, JPR=0", nullptr});
    t.push_back({"JPR_2", "P=1, PHI=-0.3, JPR=1", nullptr});
    t.push_back({"JPR_3", "P=1, JPR=2", out_of("JPR(1)", 2, 0, 1)});
    t.push_back({"JPS_3", "BP=1, JPS=2", out_of("JPS(1)", 2, 0, 1)});
    t.push_back({"JQR_3", "JQR=2", out_of("JQR(1)", 2, 0, 1)});
    t.push_back({"JQS_2", "JQS=1", nullptr});
    t.push_back({"JQS_3", "JQS=2", out_of("JQS(1)", 2, 0, 1)});
    // The identification keys.
    t.push_back({"IDIF_1", "IDIF=3, INIC=1", "IF IDIF>0, INIC SHOULD BE GREATER THAN ONE"});
    t.push_back({"IDIF_2", "IDIF=3, INIC=2", nullptr});
    t.push_back({"INIC_1", "IDIF=0, INIC=1", nullptr});
    t.push_back({"INIC_2", "IDIF=0, INIC=2", "IF IDIF=0, INIC SHOULD NOT BE GREATER THAN ONE"});
    t.push_back({"INIT_0", "INIT=2, INIC=0, TH=-0.4, BTH=-0.6", "IF INIT = 2, INIC SHOULD BE ONE"});
    check_table(t);
}

// The start of the series: the period within 1..MQ (the last period of the
// year included), the year within 0..9999.
TEST(ZevroRefusalBounds, StartOfTheSeries) {
    std::vector<Case> t;
    auto start = [&](const char* name, const char* keys, int year, int period, const char* refusal) {
        Case c{name, keys, refusal};
        c.year = year;
        c.period = period;
        t.push_back(c);
    };
    start("PER_0", "", 1949, 0, out_of("START PERIOD", 0, 1, 12));
    start("PER_1", "", 1949, 1, nullptr);
    start("PER_12", "", 1949, 12, nullptr);
    start("PER_13", "", 1949, 13, out_of("START PERIOD", 13, 1, 12));
    start("PERQ_4", "MQ=4", 1960, 4, nullptr);
    start("PERQ_5", "MQ=4", 1960, 5, out_of("START PERIOD", 5, 1, 4));
    start("PERA_1", "MQ=1", 1949, 1, nullptr);
    start("PERA_2", "MQ=1", 1949, 2, out_of("START PERIOD", 2, 1, 1));
    start("YEAR_0", "", -1, 1, out_of("START YEAR", -1, 0, 9999));
    start("YEAR_1", "", 0, 1, nullptr);
    start("YEAR_2", "", 9999, 1, nullptr);
    start("YEAR_3", "", 10000, 1, out_of("START YEAR", 10000, 0, 9999));
    check_table(t);
}

// The lengths: the number of observations, the series with its forecasts,
// the series that AGGR lengthens, and the fewest observations a model takes.
TEST(ZevroRefusalBounds, Lengths) {
    std::vector<Case> t;
    auto values = [&](const char* name, const char* keys, std::vector<std::string> v, const char* refusal) {
        Case c{name, keys, refusal};
        c.values = std::move(v);
        t.push_back(c);
    };
    values("NZ_0", "", {}, out_of("NUMBER OF OBSERVATIONS", 0, 1, 625));
    values("NZ_625", "", first(625), nullptr);
    values("NZ_626", "", first(626), "SERIES LENGTH 626 SHOULD NOT BE GREATER THAN 625");
    // The running sum of AGGR 1 has one value more.
    values("AGG_624", "AGGR=1", first(624), nullptr);
    values("AGG_625", "AGGR=1", first(625), "SERIES LENGTH 626 SHOULD NOT BE GREATER THAN 625");
    // AGGR 2 appends two missing values.
    values("AGX_623", "AGGR=2, ICONCE=1", first(623), nullptr);
    values("AGX_624", "AGGR=2, ICONCE=1", first(624), "SERIES LENGTH 626 SHOULD NOT BE GREATER THAN 625");
    // 48 values and 641 forecasts fill the 689 rows.
    values("NPR_641", "NPRED=641", first(48), nullptr);
    values("NPR_642", "NPRED=642", first(48), "SERIES LENGTH 48 PLUS NPRED 642 SHOULD NOT BE GREATER THAN 689");
    // The airline model simplified as far as it goes (one MA term at
    // frequency 6, then nothing but the regular difference) takes 3 values.
    values("FEW_2", "", first(2), "TOO FEW OBSERVATIONS FOR ZEVRO: 2 OBSERVATIONS");
    values("FEW_3", "", first(3), nullptr);
    check_table(t);
}

// The values: magnitudes 0 or 1e-70..1e70, and the mostly-zero rule.
TEST(ZevroRefusalBounds, Values) {
    std::vector<Case> t;
    auto values = [&](const char* name, const char* keys, std::vector<std::string> v, const char* refusal) {
        Case c{name, keys, refusal};
        c.values = std::move(v);
        t.push_back(c);
    };
    const char* big = "OUTSIDE THE ALLOWED MAGNITUDES 1E-70 TO 1E+70 (OR 0)";
    values("MAG_1", "", with_value(6, "1E70"), nullptr);
    values("MAG_2", "", with_value(6, "1.1E70"), keep(std::string("OBSERVATION 6 = 1.1E+70 ") + big));
    values("MAG_3", "", with_value(6, "-1.1E70"), keep(std::string("OBSERVATION 6 = -1.1E+70 ") + big));
    values("MAG_4", "LAM=1", with_value(6, "1E-70"), nullptr);
    values("MAG_5", "LAM=1", with_value(6, "9E-71"), keep(std::string("OBSERVATION 6 = 9E-71 ") + big));
    values("MAG_6", "LAM=1", with_value(6, "-1E-70"), nullptr);
    values("MAG_7", "LAM=1", with_value(6, "-9E-71"), keep(std::string("OBSERVATION 6 = -9E-71 ") + big));
    values("MAG_8", "LAM=1", with_value(6, "0"), nullptr);
    // Half of the 48 values near zero is modelled, one more is refused; the
    // ends of the interval count, values just beyond them do not.
    const char* over = "25 OF THE 48 VALUES LIE BETWEEN -1E-9 AND 1E-8: MORE THAN HALF OF THE SERIES IS ZERO";
    values("ZERO_24", "LAM=1", leading(24, "0"), nullptr);
    values("ZERO_25", "LAM=1", leading(25, "0"), over);
    values("ZLO_1", "LAM=1", leading(25, "-1E-9"), over);
    values("ZLO_2", "LAM=1", leading(25, "-1.1E-9"), nullptr);
    values("ZHI_1", "LAM=1", leading(25, "1E-8"), over);
    values("ZHI_2", "LAM=1", leading(25, "1.1E-8"), nullptr);
    // ARMA coefficients within 1000 in magnitude.
    values("PHI_1", "P=1, PHI=1000", first(48), nullptr);
    values("PHI_2", "P=1, PHI=1000.5", first(48), "PHI(1) = 1000.5 OUTSIDE THE ALLOWED RANGE -1000 TO 1000");
    values("PHI_3", "P=1, PHI=-1000", first(48), nullptr);
    values("PHI_4", "P=1, PHI=-1000.5", first(48), "PHI(1) = -1000.5 OUTSIDE THE ALLOWED RANGE -1000 TO 1000");
    values("TH_1", "TH=1000", first(48), nullptr);
    values("TH_2", "TH=1000.5", first(48), "TH(1) = 1000.5 OUTSIDE THE ALLOWED RANGE -1000 TO 1000");
    values("BTH_1", "BTH=-1000", first(48), nullptr);
    values("BTH_2", "BTH=-1000.5", first(48), "BTH(1) = -1000.5 OUTSIDE THE ALLOWED RANGE -1000 TO 1000");
    values("BPHI_1", "BP=1, BPHI=1000", first(48), nullptr);
    values("BPHI_2", "BP=1, BPHI=1000.5", first(48), "BPHI(1) = 1000.5 OUTSIDE THE ALLOWED RANGE -1000 TO 1000");
    // A model taken as given: its AR polynomial stationary (root of 1 - phi B
    // beyond the unit circle for |phi| < 1).
    const char* given = "INIT=2, INIC=1, TH=-0.4, BTH=-0.6, ";
    values("STAT_1", keep(std::string(given) + "P=1, PHI=-0.99"), first(48), nullptr);
    values("STAT_2", keep(std::string(given) + "P=1, PHI=-1.0"), first(48), "INIT = 2 WITH A NON-STATIONARY AR POLYNOMIAL IN PHI");
    values("STAT_3", keep(std::string(given) + "P=1, PHI=0.99"), first(48), nullptr);
    values("STAT_4", keep(std::string(given) + "P=1, PHI=1.0"), first(48), "INIT = 2 WITH A NON-STATIONARY AR POLYNOMIAL IN PHI");
    values("STAT_5", keep(std::string(given) + "BP=1, BPHI=-0.99"), first(48), nullptr);
    values("STAT_6", keep(std::string(given) + "BP=1, BPHI=-1.0"), first(48), "INIT = 2 WITH A NON-STATIONARY AR POLYNOMIAL IN BPHI");
    check_table(t);
}

// The trading-day interval INTD1..INTD2 (-1: to the end) holds at least as
// many present observations as there are trading-day regressors.
TEST(ZevroRefusalBounds, TradingDayInterval) {
    std::vector<Case> t;
    auto values = [&](const char* name, const char* keys, std::vector<std::string> v, const char* refusal) {
        Case c{name, keys, refusal};
        c.values = std::move(v);
        t.push_back(c);
    };
    auto interval = [](int a, int b, int held, int ntd) {
        return keep("THE TRADING-DAY INTERVAL (INTD1, INTD2) FROM OBSERVATION " + std::to_string(a) + " TO " +
                    std::to_string(b) + " LEAVES " + std::to_string(held) + " OBSERVATIONS PRESENT FOR THE " +
                    std::to_string(ntd) + " TRADING-DAY REGRESSORS: AT LEAST " + std::to_string(ntd) +
                    " ARE NEEDED");
    };
    values("TD1_1", "ITRAD=1, INTD1=48, INTD2=48", first(48), nullptr);
    values("TD1_0", "ITRAD=1, INTD1=48, INTD2=48", with_value(48, "-99999"), interval(48, 48, 0, 1));
    values("TD1_E", "ITRAD=1, INTD1=48", first(48), nullptr);
    values("TD1_F", "ITRAD=1, INTD1=49", first(48), interval(49, 48, 0, 1));
    values("TD1_T", "ITRAD=-1, INTD1=48", with_value(48, "-99999"), interval(48, 48, 0, 1));
    values("TD1_S", "ITRAD=1, INTD1=1, INTD2=1", first(48), nullptr);
    // Seven regressors: six observations present, by the interval and by a
    // missing value in it.
    values("TD7_6", "ITRAD=7, INTD1=43, INTD2=48", first(48), interval(43, 48, 6, 7));
    values("TD7_M", "ITRAD=7, INTD1=42, INTD2=48", with_value(45, "-99999"), interval(42, 48, 6, 7));
    // Two regressors (working days and leap year): two observations, one of
    // them February 1952 (observation 38), determine both; one does not count.
    values("TD2_2", "ITRAD=2, INTD1=37, INTD2=38", first(48), nullptr);
    values("TD2_1", "ITRAD=2, INTD1=48", first(48), interval(48, 48, 1, 2));
    check_table(t);
}

}  // namespace
