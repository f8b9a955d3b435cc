// Every refusal of a key, a value, a date or a length that NERFA applies, at
// its bound, just inside and just outside (both sides where there are two).
// Each case stands between two good series of the same file (one file per
// table, ITER=3): a case outside its bound is given up with its reason on the
// console, a case inside is decomposed (or, where the model cannot be
// decomposed for another reason, at least not given up by the check under
// test), and every good series around the cases is decomposed.
//
// The bounds are the documented key ranges and the program's capacities:
// NOSERIE and LAM 0 .. 1, INIT 0 .. 2, TYPE and IMEAN 0 or 1, MQ 1 .. 99 (and
// 1 .. 600 before the block is set up), the start year 0 .. 9999, the start
// period 1 .. MQ, XL in (0, 1], the orders P, Q at most 3 and BP, BQ at most
// 2, none negative, the full polynomials of at most 27 lags, an AR side with
// its differences of at most 53 lags and MQ at most 22, at most 600 values,
// M not below MQ, and the magnitudes 1e-70 .. 1e70 (or 0) of values and real
// keys. The minimal lengths are hand calculations, given at each case.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/nerfa/support/nerfa_run.hpp"
#include "tests/nerfa/support/series_text.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using nerfa_test::SeriesText;
using test_support::lines_of;

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

enum class Expect {
    decomposed,  // not given up, the listing reaches the third part
    given_up,    // given up with exactly this reason
    passes,      // not given up with this reason (another check may end it later)
};

struct Case {
    SeriesText series;
    Expect expect;
    std::string reason;  // the console's reason (given_up), or the text that must not be it (passes)
};

Case decomposed(SeriesText s) { return {std::move(s), Expect::decomposed, ""}; }
Case given_up(SeriesText s, std::string reason) { return {std::move(s), Expect::given_up, std::move(reason)}; }
Case passes(SeriesText s, std::string not_reason) { return {std::move(s), Expect::passes, std::move(not_reason)}; }

// The console's give-up line of a title, or an empty text.
std::string give_up_line(const std::vector<std::string>& console, const std::string& title) {
    const std::string tail = " - SERIES GIVEN UP : " + title;
    for (const std::string& l : console) {
        const std::string t = rtrim(l);
        if (t.size() >= tail.size() && t.compare(t.size() - tail.size(), tail.size(), tail) == 0) return t;
    }
    return {};
}

bool reaches_third_part(const test_support::TempFolder& dir, const std::string& title) {
    const std::vector<std::string> l = lines_of(dir.read("OUTPUT/" + title + ".NRF"));
    return std::find(l.begin(), l.end(), " THIRD PART:") != l.end();
}

// Runs one file with a good series (the same text under its own title)
// before every case and after the last, and checks every case and every good
// series.
void run_table(const std::vector<Case>& cases, const SeriesText& good) {
    std::string file;
    std::vector<std::string> goods;
    for (std::size_t i = 0; i <= cases.size(); ++i) {
        SeriesText g = good;
        g.title = "G" + std::to_string(100 + i).substr(1);
        goods.push_back(g.title);
        file += nerfa_test::series_text(g);
        if (i < cases.size()) file += nerfa_test::series_text(cases[i].series);
    }
    test_support::TempFolder dir;
    nerfa_test::create_nerfa_folders(dir);
    dir.write("serie", file);
    const auto r = nerfa_test::run_nerfa({});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
    const std::vector<std::string> console = lines_of(r.output);
    EXPECT_EQ(rtrim(console.back()), "PROCESSING COMPLETED");
    for (const std::string& g : goods) {
        EXPECT_EQ(give_up_line(console, g), "") << g;
        EXPECT_TRUE(reaches_third_part(dir, g)) << g;
    }
    for (const Case& c : cases) {
        const std::string& t = c.series.title;
        SCOPED_TRACE(t);
        const std::string line = give_up_line(console, t);
        switch (c.expect) {
        case Expect::decomposed:
            EXPECT_EQ(line, "") << r.output;
            EXPECT_TRUE(reaches_third_part(dir, t));
            break;
        case Expect::given_up:
            EXPECT_EQ(line, "      " + c.reason + " - SERIES GIVEN UP : " + t);
            break;
        case Expect::passes:
            EXPECT_EQ(line.find(c.reason), std::string::npos) << line;
            break;
        }
    }
}

// The 24 values of AirPassengers 1949-1950 under (0,1,1), in the default
// transformation: keys outside and inside their ranges.
SeriesText short_series(const std::string& title, const std::string& keys = "") {
    return {title, nerfa_test::airline_24(), "ITER=3, MQ=12, D=1, BD=0, BQ=0" + (keys.empty() ? "" : ", " + keys)};
}

SeriesText started(const std::string& title, const std::string& start) {
    SeriesText s = short_series(title);
    s.start = start;
    return s;
}

SeriesText cut(const std::string& title, int n) {
    SeriesText s = short_series(title);
    s.values.resize(n);
    return s;
}

TEST(NerfaRefusalBounds, KeysDatesOrdersAndLengthsAtTheirBounds) {
    const std::string range = " OUTSIDE THE ALLOWED RANGE ";
    const std::vector<Case> cases = {
        given_up(short_series("NOSNEG", "NOSERIE=-1"), "NOSERIE = -1" + range + "0 TO 1"),
        given_up(short_series("NOSTWO", "NOSERIE=2"), "NOSERIE = 2" + range + "0 TO 1"),
        given_up(short_series("LAMNEG", "LAM=-1"), "LAM = -1" + range + "0 TO 1"),
        decomposed(short_series("LAMZERO", "LAM=0")),
        decomposed(short_series("LAMONE", "LAM=1")),
        given_up(short_series("LAMTWO", "LAM=2"), "LAM = 2" + range + "0 TO 1"),
        given_up(short_series("INITNEG", "INIT=-1"), "INIT = -1" + range + "0 TO 2"),
        decomposed(short_series("INITZERO", "INIT=0")),
        decomposed(short_series("INITTWO", "INIT=2, TH=-0.4")),
        given_up(short_series("INITTHR", "INIT=3"), "INIT = 3" + range + "0 TO 2"),
        given_up(short_series("TYPENEG", "TYPE=-1"), "TYPE SHOULD BE EITHER 0 OR 1"),
        decomposed(short_series("TYPEZERO", "TYPE=0")),
        decomposed(short_series("TYPEONE", "TYPE=1")),
        given_up(short_series("TYPETWO", "TYPE=2"), "TYPE SHOULD BE EITHER 0 OR 1"),
        given_up(short_series("IMEANNEG", "IMEAN=-1"), "IMEAN SHOULD BE 0 OR 1"),
        decomposed(short_series("IMEANZER", "IMEAN=0")),
        decomposed(short_series("IMEANONE", "IMEAN=1")),
        given_up(short_series("IMEANTWO", "IMEAN=2"), "IMEAN SHOULD BE 0 OR 1"),
        // XL: the upper bound 1 is taken, just above it is refused; 0 is
        // refused, and so is a negative XL (its search bounds -XL, XL are
        // in the wrong order); the smallest magnitude 1e-70 is taken.
        given_up(short_series("XLABOVE", "XL=1.001"), "XL = 1.001 SHOULD BE AT MOST 1"),
        decomposed(short_series("XLONE", "XL=1")),
        decomposed(short_series("XLMIN", "XL=1E-70")),
        given_up(short_series("XLZERO", "XL=0"), "XL = 0 SHOULD BE ABOVE 0"),
        given_up(short_series("XLNEG", "XL=-0.5"), "STARTING VALUES OUT OF RANGE OR BOUNDS IN THE WRONG ORDER"),
        // Orders: 0 .. 3 for P and Q; none negative.
        decomposed(short_series("PZERO", "P=0")),
        given_up(short_series("PNEG", "P=-1"), "NEGATIVE ORDER IN THE MODEL"),
        decomposed(short_series("PTHREE", "P=3")),
        given_up(short_series("PFOUR", "P=4"), "P GREATER THAN  3"),
        decomposed(short_series("QTHREE", "Q=3")),
        given_up(short_series("QFOUR", "Q=4"), "Q GREATER THAN  3"),
        given_up(short_series("QNEG", "Q=-1"), "NEGATIVE ORDER IN THE MODEL"),
        given_up(short_series("DNEG", "D=-1"), "NEGATIVE ORDER IN THE MODEL"),
        given_up(short_series("BPNEG", "BP=-1"), "NEGATIVE ORDER IN THE MODEL"),
        given_up(short_series("BDNEG", "BD=-1"), "NEGATIVE ORDER IN THE MODEL"),
        given_up(short_series("BQNEG", "BQ=-1"), "NEGATIVE ORDER IN THE MODEL"),
        // M against MQ: 12 autocorrelations of a monthly series are enough.
        decomposed(short_series("MTWELVE", "M=12")),
        given_up(short_series("MELEVEN", "M=11"),
                 "NOT ENOUGHT OBSERVATIONS: M=11 IS SMALLER THAN MQ=12: TOO FEW AUTOCORRELATIONS"),
        // M = MQ in a series too short for its model (the AR side of BP=2
        // with D=1 spans 1 + 2 x 12 = 25 lags, one more than the 24 values,
        // by hand): the length is the reason, not M.
        given_up(short_series("MTWELVBP", "M=12, BP=2"), "NOT ENOUGHT OBSERVATIONS"),
        // Start year 0 .. 9999, start period 1 .. MQ.
        given_up(started("YEARNEG", "-1 1"), "THE STARTING YEAR IS NOT BETWEEN 0 AND 9999"),
        decomposed(started("YEARZERO", "0 1")),
        decomposed(started("YEARMAX", "9999 1")),
        given_up(started("YEARBIG", "10000 1"), "THE STARTING YEAR IS NOT BETWEEN 0 AND 9999"),
        given_up(started("PERZERO", "1990 0"), "THE STARTING PERIOD IS NOT BETWEEN 1 AND MQ"),
        decomposed(started("PERONE", "1990 1")),
        decomposed(started("PERLAST", "1990 12")),
        given_up(started("PERBIG", "1990 13"), "THE STARTING PERIOD IS NOT BETWEEN 1 AND MQ"),
        // The shortest series of (0,1,1) with MQ 12 (hand calculation): 13
        // values leave 12 differences, so 12 autocorrelations (M is cut to
        // the number of differences), as many as MQ; 12 values leave 11.
        decomposed(cut("LEN13", 13)),
        given_up(cut("LEN12", 12), "NOT ENOUGHT OBSERVATIONS"),
        // MQ: 1 .. 600 sizes the arrays, 1 .. 99 is the key's range, and the
        // model's arrays hold MQ up to 22.
        given_up(short_series("MQNEG", "MQ=-1"), "MQ OUT OF RANGE"),
        given_up(short_series("MQZERO", "MQ=0"), "MQ OUT OF RANGE"),
        decomposed(short_series("MQONE", "MQ=1")),
        decomposed(short_series("MQ22", "MQ=22")),
        given_up(short_series("MQ23", "MQ=23"), "MODEL TOO LARGE FOR MQ= 23"),
        given_up(short_series("MQ99", "MQ=99"), "MODEL TOO LARGE FOR MQ= 99"),
        given_up(short_series("MQ100", "MQ=100"), "MQ = 100" + range + "1 TO 99"),
        given_up(short_series("MQ600", "MQ=600"), "MQ = 600" + range + "1 TO 99"),
        given_up(short_series("MQ601", "MQ=601"), "MQ OUT OF RANGE"),
        // The AR side with its differences: P + BP MQ + D + BD MQ = 3 + 22 +
        // 6 + 22 = 53 lags is held (the 24 values are then too few: 24 - 6 -
        // 22 < 0 differences), 54 is not.
        given_up(short_series("D6MQ22", "MQ=22, P=3, BP=1, BD=1, D=6"), "NOT ENOUGHT OBSERVATIONS"),
        given_up(short_series("D7MQ22", "MQ=22, P=3, BP=1, BD=1, D=7"), "MODEL TOO LARGE FOR MQ= 22"),
    };
    run_table(cases, short_series(""));
}

// The full AirPassengers under the airline model: the seasonal orders and
// the 27 lags of a full polynomial, where a short series would end at the
// length check first.
TEST(NerfaRefusalBounds, SeasonalOrdersAndPolynomialLengthsAtTheirBounds) {
    auto airline = [](const std::string& title, const std::string& keys) {
        return SeriesText{title, nerfa_test::airline_values(), "ITER=3" + (keys.empty() ? "" : ", " + keys)};
    };
    const std::vector<Case> cases = {
        // BP: 2 is refused by the decomposition, 3 by the order check.
        given_up(airline("BPTWO", "BP=2"), "BP= 2,TOO LARGE NO DECOMPOSITION IS PERFORMED"),
        given_up(airline("BPTHREE", "BP=3"), "BP GREATER THAN 2"),
        decomposed(airline("BQTWO", "BQ=2")),
        given_up(airline("BQTHREE", "BQ=3"), "BQ GREATER THAN 2"),
        // P + BP MQ and Q + BQ MQ up to 27 lags: 1 + 2 x 13 is held, 2 + 2 x
        // 13 is not (hand calculation).
        passes(airline("PBP27", "MQ=13, P=1, BP=2"), "MODEL TOO LARGE FOR MQ="),
        given_up(airline("PBP28", "MQ=13, P=2, BP=2"), "MODEL TOO LARGE FOR MQ= 13"),
        passes(airline("QBQ27", "MQ=13, Q=1, BQ=2"), "MODEL TOO LARGE FOR MQ="),
        given_up(airline("QBQ28", "MQ=13, Q=2, BQ=2"), "MODEL TOO LARGE FOR MQ= 13"),
        // A model without series (NOSERIE at its upper bound 1).
        decomposed(airline("NOSONE", "NOSERIE=1, INIT=2, TH=-0.4, BTH=-0.6")),
        // 600 values are held, 601 are not (AirPassengers repeated).
        decomposed(SeriesText{"LEN600", {}, "ITER=3, MQ=12, D=1, BD=0, BQ=0"}),
        given_up(SeriesText{"LEN601", {}, "ITER=3, MQ=12, D=1, BD=0, BQ=0"}, "THE VARIABLE HAS TOO MANY OBSERVATIONS"),
    };
    std::vector<Case> all = cases;
    const std::vector<double> a = nerfa_test::airline_values();
    for (Case& c : all)
        if (c.series.values.empty())
            for (int i = 0; i < (c.series.title == "LEN600" ? 600 : 601); ++i) c.series.values.push_back(a[i % 144]);
    run_table(all, airline("", ""));
}

// Values and real keys at the magnitudes 1e-70 and 1e70, just inside and
// just outside (a value of 0 is allowed too).
TEST(NerfaRefusalBounds, MagnitudesOfValuesAndRealKeysAtTheirBounds) {
    auto with = [](const std::string& title, std::vector<double> x, const std::string& keys = "") {
        SeriesText s = short_series(title, keys);
        s.values = std::move(x);
        return s;
    };
    auto one = [](int k, double v) {  // value k (1-based) of the 24 set to v
        std::vector<double> x = nerfa_test::airline_24();
        x[k - 1] = v;
        return x;
    };
    auto scaled = [](double f) {
        std::vector<double> x = nerfa_test::airline_24();
        for (double& v : x) v *= f;
        return x;
    };
    const std::string mag = " OUTSIDE THE ALLOWED MAGNITUDES 1E-70 TO 1E+70 (OR 0)";
    const std::vector<Case> cases = {
        // The series scaled to a largest value of 1e70 (170 is its largest)
        // and to a smallest of 1e-70 (104 its smallest); one value at each
        // bound; one just beyond each.
        decomposed(with("OBSSCMAX", scaled(1e70 / 170))),
        decomposed(with("OBSSCMIN", scaled(1e-70 / 104))),
        decomposed(with("OBSMAX", one(19, 1e70))),
        decomposed(with("OBSMIN", one(11, 1e-70), "LAM=1")),
        decomposed(with("OBSZERO", one(11, 0.0), "LAM=1")),
        given_up(with("OBSOVER", one(19, 1.0001e70)), "OBSERVATION 19 = 1.0001E+70" + mag),
        given_up(with("OBSUNDER", one(11, 0.9999e-70)), "OBSERVATION 11 = 9.999E-71" + mag),
        given_up(with("OBSNEG", one(3, -1.0001e70), "LAM=1"), "OBSERVATION 3 = -1.0001E+70" + mag),
        decomposed(short_series("EPSMAX", "EPSIV=1E70")),
        decomposed(short_series("EPSMIN", "EPSIV=1E-70")),
        given_up(short_series("EPSOVER", "EPSIV=1.0001E70"), "EPSIV = 1.0001E+70" + mag),
        given_up(short_series("EPSUNDER", "EPSIV=0.9999E-70"), "EPSIV = 9.999E-71" + mag),
        decomposed(short_series("MBMAX", "MAXBIAS=1E70")),
        given_up(short_series("MBOVER", "MAXBIAS=1.0001E70"), "MAXBIAS = 1.0001E+70" + mag),
        decomposed(short_series("HSMAX", "HS=1E70")),
        given_up(short_series("HSOVER", "HS=-1.0001E70"), "HS = -1.0001E+70" + mag),
        decomposed(short_series("RMODMIN", "RMOD=1E-70")),
        given_up(short_series("RMODUND", "RMOD=1E-71"), "RMOD = 1E-71" + mag),
        decomposed(short_series("SEKMAX", "SEK=1E70")),
        given_up(short_series("SEKOVER", "SEK=1E71"), "SEK = 1E+71" + mag),
        decomposed(short_series("CRMMIN", "CRMEAN=1E-70")),
        given_up(short_series("CRMUND", "CRMEAN=-1E-71"), "CRMEAN = -1E-71" + mag),
        decomposed(short_series("EPSPMAX", "EPSPHI=1E70")),
        given_up(short_series("EPSPOVR", "EPSPHI=1E71"), "EPSPHI = 1E+71" + mag),
        decomposed(short_series("THTRMIN", "THTR=-1E-70")),
        given_up(short_series("THTROVR", "THTR=-1E71"), "THTR = -1E+71" + mag),
        given_up(short_series("XLTINY", "XL=1E-71"), "XL = 1E-71" + mag),
    };
    run_table(cases, short_series(""));
}

}  // namespace
