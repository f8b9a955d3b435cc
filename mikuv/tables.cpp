/*
 * Writes the number tables and summary measures of the listing from the state shared in
 * DATINGSTATE. TABWR chooses a title by table kind, prints the column heading and leaves the rows
 * to write_year_rows. BAR prints a heading and calls CBAR for each component, deriving the Spencer
 * curve and the irregular series between those calls. TITPR sets TITLE10, which several titles
 * print, so it must run before the tables that show it. BAR overwrites XSMOOTH, XSPENB and XWORK,
 * so a caller must be done with their contents first.
 */
#include "mikuv/tables.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "common/record.hpp"
#include "mikuv/blocks/dating_state.hpp"
#include "mikuv/result_files.hpp"
#include "mikuv/run_files.hpp"

namespace mikuv {

namespace {

constexpr const char* kMonthHeader =
    " YEAR         JAN      FEB      MAR      APR      MAY     JUNE     JULY      AUG     SEPT      OCT      NOV      DEC";

}  // namespace

// The printed length k of x decides. With w = 9 and d = 2, 12345.67 has 8 characters and keeps
// width 9; 123456.78 has 9, which would leave no blank before it, and gets width 10.
int value_width(int w, int d, double x) {
    // The widest Fw.d of a float has fewer than 50 characters; a double
    // beyond the floats (a mean formed in double precision) is measured by
    // its digits.
    const std::string full = common::fmt_F(50, d, x);
    int k = static_cast<int>(full.size() - full.find_first_not_of(' '));
    // A field of asterisks means that even 50 characters were too few. snprintf with a null buffer
    // writes nothing and returns the length the number needs.
    if (full.front() == '*') k = std::snprintf(nullptr, 0, "%.*f", d, x);
    return k < w ? w : k + 1;
}

std::string fixed_field(int w, int d, double x) { return common::fmt_F(value_width(w, d, x), d, x); }

void write_year_rows(common::LineWriter& out, SeriesIn X, int n, bool quarterly, int dm, int dq) {
    const DatingState& st = DATINGSTATE;
    // Rounded up, so a last incomplete year still gets a row: n = 25 gives 3 rows, the third with
    // a single value.
    const int rows = (n + 11) / 12;
    common::Record r;
    for (int row = 1; row <= rows; ++row) {
        r.clear();
        r.X(1).I(5, st.FYEAR + row - 1);
        const int first = 12 * (row - 1) + 1;
        if (quarterly) {
            r.X(8);
            // The step of 3 reads observations 1, 4, 7 and 10 of each year. The bound on n ends
            // the last row early when the series stops within a year.
            for (int i = first; i <= n && i < first + 12; i += 3) r.A(fixed_field(12, dq, X(i))).X(9);
        } else {
            r.X(3);
            for (int i = first; i <= n && i < first + 12; ++i) r.A(fixed_field(9, dm, X(i)));
        }
        out.write_line(r.str());
    }
}

// The kind selects only the title, the number of values and the decimals. A kind without a case,
// such as 10, prints the table under the series title alone.
void TABWR(SeriesIn X, int kind) {
    const DatingState& st = DATINGSTATE;
    common::Record r;
    if (kind != 1) put(st.TITLE.view());
    switch (kind) {
    case 1:
        empty_lines(2);
        put(r.X(30).A("MIKUV GROWTH CYCLE DATING PROGRAM"));
        r.clear();
        put(r.X(40).A("TIME SERIES DATA"));
        break;
    case 2:
        put(r.X(22).A("SPENCER CURVE (NO SUBSTITUTIONS) ").A(st.TITLE10.view()).X(17).A(st.SERNAME.view()));
        break;
    case 3:
        put(r.X(35).A("PERCENT CHANGE IN FINAL TREND, ANNUAL RATE").X(35).A(st.SERNAME.view()));
        break;
    case 4:
        put(r.X(23).A("LOG. OF THE ").A("COMPUTED FINAL TREND BEFORE 12 MONTH MOVING AVERAGE ").X(25).A(st.SERNAME.view()));
        break;
    case 5:
        put(r.X(22).I(2, st.SPAN).A(" MONTH MOVING AVERAGE ").A(st.TITLE10.view()).X(22).A(st.SERNAME.view()));
        break;
    case 6:
        put(r.X(26).A("12 MONTH MOVING AVERAGE ").A(st.TITLE10.view()).X(22).A(st.SERNAME.view()));
        break;
    case 7:
        put(r.X(24).A("LOG. OF THE COMPUTED FINAL TREND  AFTER 12 MONTH MOVING AVERAGE").X(25).A(st.SERNAME.view()));
        break;
    case 8:
        put(r.X(45).A("COMPUTED FINAL TREND").X(47).A(st.SERNAME.view()));
        break;
    case 9:
        put(r.X(30).A("TIME SERIES DATA ").A(st.TITLE10.view()).X(25).A(st.SERNAME.view()));
        break;
    case 11:
        put(r.X(39).I(2, st.MALEN).A(" MONTH MOVING AVERAGE (FIRST TREND)").X(36).A(st.SERNAME.view()));
        break;
    case 12:
        put(r.X(34).A("RATIO TO ").I(2, st.MALEN).A(" MONTH MOVING AVERAGE (FIRST TREND)").X(12).X(20).A(st.SERNAME.view()));
        break;
    case 13:
        put(r.X(29).A("     DIFFERENCE FROM ").I(2, st.MALEN).A(" MONTH MOVING AVERAGE (FIRST TREND)").X(12).X(13)
                .A(st.SERNAME.view()));
        break;
    case 14:
        put(r.X(34).A("ABSOLUTE CHANGE IN FINAL TREND, ANNUAL BASIS").X(27).A(st.SERNAME.view()));
        break;
    default:
        break;
    }

    // Kind 5 is the SPAN-term average, whose last SPAN div 2 places TP2 fills with copies of the
    // last computed mean. They are left out: NOBS = 100 and SPAN = 5 give 98 values.
    const int n = (kind == 5) ? st.NOBS - st.SPAN / 2 : st.NOBS;
    empty_lines(1);
    if (st.PERIOD == 2) {
        r.clear();
        put(r.X(2).A("YEAR").X(8).A("FIRST QUARTER").X(8).A("SECOND QUARTER").X(8).A("THIRD QUARTER").X(9)
                .A("FOURTH QUARTER"));
    } else {
        put(std::string(" ") + kMonthHeader);
    }
    write_year_rows(listing(), X, n, st.PERIOD == 2, kind == 3 ? 1 : 2, kind == 3 ? 3 : 2);

    if (kind == 8) FINALTREND(st.PERIOD == 2 ? 3 : 2, X);
}

// Kind 2 edits the text that kind 1 left in TITLE10, so kind 1 must come first: OF THE RATIO TO
// FIRST TREND becomes OF THE RATIO TO FINAL TREND. With DETRENDING 1 the kind plays no part.
void TITPR(int kind) {
    DatingState& st = DATINGSTATE;
    if (st.DETRENDING == 1) {
        st.TITLE10 = "OF THE RAW DATA";
        return;
    }
    if (kind == 1) {
        st.TITLE10 = st.DEVIATION == 1 ? "OF THE DIFF. WITH FIRST TREND" : "OF THE RATIO TO FIRST TREND";
        return;
    }
    std::string t = st.TITLE10.str();
    const auto k = t.find("FIRST");
    if (k != std::string::npos) t.replace(k, 5, "FINAL");
    st.TITLE10 = t;
}

void put_fixed(common::Record& r, int w, int d, double x) {
    // Infinity has no digits to measure, so it is caught before value_width and keeps exactly w
    // characters, which holds the columns in line.
    if (std::isinf(x))
        r.A(std::string(static_cast<std::size_t>(w), '*'));
    else
        r.A(fixed_field(w, d, x));
}

void CBAR(SeriesIn S, int line, bool mark) {
    // The three tables are indexed by line - 1, so line must be 1 to 5 and their entries must stay
    // in the same order.
    static constexpr const char* kOverbar[5] = {"___", " __", "  _", "  _", "  _"};
    static constexpr const char* kLabel[5] = {"TCI", " CI", "  T", "  C", "  I"};
    static constexpr bool kMarked[5] = {true, true, false, true, false};
    const DatingState& st = DATINGSTATE;
    const bool quarterly = st.PERIOD == 2;
    const int np = quarterly ? 3 : 11;
    const int m = quarterly ? st.NOBS / 3 : st.NOBS;

    common::Record r;
    r.X(1).A(kOverbar[line - 1]).X(1).A(mark && kMarked[line - 1] ? "*" : " ");
    put(r);
    r.clear();
    r.X(1).A(kLabel[line - 1]).X(1);
    for (int k = 1; k <= np; ++k) {
        // Mean absolute percent change over k periods, pairs from a zero left out.
        float sum = 0.0f;
        int left_out = 0;
        const int pairs = m - k;
        for (int p = 1; p <= pairs; ++p) {
            // Quarterly pairs run from the last month of quarter p to the first month of quarter p
            // + k. For p = 1 and k = 2, j is 3 and d is 4, so S(7), the start of quarter 3, is
            // compared with S(3).
            const int j = quarterly ? 3 * p : p;
            const int d = quarterly ? 3 * (k - 1) + 1 : k;
            if (S(j) == 0.0f) {
                ++left_out;
                continue;
            }
            sum += std::fabs((S(j + d) - S(j)) / S(j)) * 100.0f;
        }
        // A series shorter than k periods, or one with only zero bases, gives a count of 0 or
        // less; its mean is then printed as 0 instead of being divided.
        const int count = pairs - left_out;
        double mean = count > 0 ? sum / static_cast<float>(count) : 0.0f;
        if (!std::isfinite(mean)) {
            // A value far below the others (the scaled series keeps values
            // down to the least positive float) makes a percent change, or
            // their sum, overflow single precision: the mean is formed again
            // in double precision.
            double dsum = 0.0;
            for (int p = 1; p <= pairs; ++p) {
                const int j = quarterly ? 3 * p : p;
                const int d = quarterly ? 3 * (k - 1) + 1 : k;
                if (S(j) != 0.0f) dsum += std::fabs((double(S(j + d)) - S(j)) / S(j)) * 100.0;
            }
            // No test for 0 is needed: a count of 0 or less gave the finite mean 0 and never gets
            // here.
            mean = dsum / count;
        }
        put_fixed(r, 10, 2, mean);
    }
    put(r);
}

void BAR(SeriesIn T, int kind) {
    DatingState& st = DATINGSTATE;
    const bool detrended = st.DETRENDING == 1;
    const int np = st.PERIOD == 2 ? 3 : 11;
    const char* qualifier = detrended ? "" : (kind == 1 ? "(T = FIRST TREND)" : "(T = FINAL TREND)");

    put(st.TITLE.view());
    empty_lines(1);
    common::Record r;
    put(r.X(1)
            .A("SUMMARY MEASURES OF THE SERIES. AVERAGE OF THE ABS.    PERCENT CHANGE OVER X PERIODS FOR : ")
            .A(common::Text<17>(qualifier).view())
            .X(6)
            .A(st.SERNAME.view()));
    empty_lines(1);
    r.clear();
    r.X(2).A("X");
    for (int k = 1; k <= np; ++k) r.X(8).I(2, k);
    put(r);

    const bool mark = !detrended;
    // On a detrended series the rows for the raw series and the trend are dropped, and the
    // remaining three carry no mark.
    if (!detrended) CBAR(st.XDATA, 1, mark);
    CBAR(st.XDEV, 2, mark);
    if (!detrended) CBAR(T, 3, mark);

    // C: the Spencer curve of the deviation (XSMOOTH as work area).
    SPECV(st.XDEV, st.XSPENB, st.XSMOOTH);
    if (st.PERIOD == 2) QTR(st.XSPENB);
    CBAR(st.XSPENB, 4, mark);

    // I: the deviation relative to C.
    for (int i = st.NSTART; i <= st.NOBS; ++i) {
        // The irregular follows the way the deviation was formed: a difference for DEVIATION 1,
        // otherwise a ratio. The ratio is set to 0 where the curve is 0, and CBAR then skips such
        // a point as a base.
        if (st.DEVIATION == 1)
            st.XWORK(i) = st.XDEV(i) - st.XSPENB(i);
        else
            st.XWORK(i) = st.XSPENB(i) != 0.0f ? st.XDEV(i) / st.XSPENB(i) : 0.0f;
    }
    CBAR(st.XWORK, 5, mark);

    if (!detrended) {
        empty_lines(2);
        put(" * C IS TREND-ADJUSTED.");
    }
    // The clearing runs 14 places past NOBS, so both arrays need room for NOBS + 14 values.
    for (int i = 1; i <= st.NOBS + 14; ++i) {
        st.XSPENB(i) = 0.0f;
        st.XWORK(i) = 0.0f;
    }
}

}  // namespace mikuv
