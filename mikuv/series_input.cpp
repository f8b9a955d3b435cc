#include "mikuv/series_input.hpp"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "common/free_read.hpp"
#include "common/record.hpp"
#include "common/text.hpp"
#include "common/units.hpp"
#include "common/value_limits.hpp"
#include "mikuv/blocks/dating_state.hpp"
#include "mikuv/calendar.hpp"
#include "mikuv/first_trend.hpp"
#include "mikuv/result_files.hpp"
#include "mikuv/run_files.hpp"
#include "mikuv/smoothing_step.hpp"
#include "mikuv/tables.hpp"

namespace mikuv {

namespace {

constexpr int kMaxPairs = 34;

// Input turning points as read: period and two-digit year of each pair.
common::Vec<int, kMaxPairs> pair_period;
common::Vec<int, kMaxPairs> pair_year;

// Number of the first record of the current block with a numeric field that
// is not a number; 0 while every field read so far was one.
int unreadable_record = 0;

// The next record of the current block; false when SERIE.KUV ends or when
// the next record is an option card, which is left to open the next series
// (a block with fewer records than its option card counts).
bool block_record(std::string& line) {
    if (!read_serie_record(line)) return false;
    if (is_option_card(line)) {
        give_back_serie_record(std::move(line));
        return false;
    }
    return true;
}

// Reads past the rest of a broken or refused block: every record up to the
// next option card (left unread) or the end of SERIE.KUV. Returns the number
// of records read past.
int read_past_block() {
    std::string line;
    int n = 0;
    while (block_record(line)) ++n;
    return n;
}

// Columns col .. col+width-1 of a record; a short record reads as blanks.
std::string_view field(const std::string& line, int col, int width) {
    if (col > static_cast<int>(line.size())) return std::string_view("");  // never a null view
    return std::string_view(line).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(width));
}

// A numeric field of the current record; a field that is not a number reads
// as 0 and marks the record as unreadable.
int int_field(const std::string& line, int col, int width) {
    int v = 0;
    if (!read_int_field(field(line, col, width), v) && unreadable_record == 0) unreadable_record = serie_records_read();
    return v;
}

std::string read_error_text() { return " READ ERROR IN SERIE.KUV, RECORD " + std::to_string(unreadable_record); }

// A block that cannot be read to its end, or whose option card is refused:
// the series is skipped and its records up to the next option card are read
// past, so that one bad block costs only itself. The records are found by
// the option card that follows them, not counted from the options: with a
// period or turn code that the check refuses, the count of records is not
// known. (An option card where the title should stand opens the next
// series: a refused card alone must not cost the block after it.)
bool skip_broken_block(std::string_view reason) {
    skip_series(reason);
    read_past_block();
    return false;
}

std::string without_blanks(std::string_view s) {
    std::string t;
    for (char c : s)
        if (c != ' ') t.push_back(c);
    return t;
}

// A file word made from the series name that stays inside its folder.
std::string file_word(std::string_view name) {
    std::string w(name);
    for (char& c : w)
        if (c == '\\' || c == '/') c = '_';
    for (auto k = w.find(".."); k != std::string::npos; k = w.find("..", k)) w.replace(k, 2, "__");
    return w;
}

void open_series_files() {
    const int n = ISTRLEN(DATINGSTATE.SERNAME.view(), DATINGSTATE.SERNAME.length());
    const std::string word = file_word(DATINGSTATE.SERNAME.view().substr(0, static_cast<std::size_t>(n)));
    open_output(kListingUnit, "OUTKUV\\" + word + ".TXT");
    open_output(kDatUnit, "OUTKUV\\" + word + ".DAT");
    open_output(kFekUnit, "FDESC\\" + word + ".FEK");
    open_output(kCicUnit, "FDESC\\" + word + ".CIC");
    open_output(kTasUnit, "FDESC\\" + word + ".TAS");
}

// The text of the first failing option check (with the offending value in a
// one-character field), or an empty text when the options are accepted.
std::string option_refusal() {
    const DatingState& st = DATINGSTATE;
    auto refusal = [](const char* text, int value) { return std::string(text) + common::fmt_I(1, value); };
    if (st.PERIOD != 1 && st.PERIOD != 2) return refusal(" Invalid period value ", st.PERIOD);
    if (st.DEVIATION != 0 && st.DEVIATION != 1) return refusal(" Invalid deviation from trend value ", st.DEVIATION);
    if (st.TPINPUT != 0 && st.TPINPUT != 1) return refusal(" Invalid turning point input value ", st.TPINPUT);
    if (st.DETRENDING != 0 && st.DETRENDING != 1) return refusal(" Invalid detrending value ", st.DETRENDING);
    if (st.TPINPUT == 0 && st.DETRENDING == 1)
        return " If turning points input manually then detrending value must be 0 ";
    if (st.PRINTOPT < 0 || st.PRINTOPT > 3) return refusal(" Invalid print option ", st.PRINTOPT);
    if (st.NYEARS <= 1) return " Insufficient data ";
    return std::string();
}

// The input turning-point record and its continuation; false, after the
// series is given up, when they are missing or unreadable.
bool read_input_turns() {
    DatingState& st = DATINGSTATE;
    std::string line;
    if (!block_record(line)) {
        skip_series(" NO INPUT TURNING-POINT RECORD");
        return false;
    }
    st.TPLABEL = field(line, 1, 4);
    for (int k = 1; k <= 17; ++k) {
        pair_period(k) = int_field(line, 5 + 4 * (k - 1), 2);
        pair_year(k) = int_field(line, 7 + 4 * (k - 1), 2);
    }
    if (unreadable_record != 0) return skip_broken_block(read_error_text());
    const bool more = field(line, 74, 1) == "&";
    for (int k = 18; k <= kMaxPairs; ++k) pair_period(k) = pair_year(k) = 0;
    if (more) {
        if (!block_record(line)) {
            skip_series(" NO CONTINUATION RECORD OF THE INPUT TURNING POINTS");
            return false;
        }
        for (int k = 18; k <= kMaxPairs; ++k) {
            pair_period(k) = int_field(line, 2 + 4 * (k - 18), 2);
            pair_year(k) = int_field(line, 4 + 4 * (k - 18), 2);
        }
        if (unreadable_record != 0) return skip_broken_block(read_error_text());
    }
    // The list ends after its last pair with a period; a period of 0 before
    // it is a date that does not exist (refused with the other impossible
    // dates once the series is read), not the end of the list.
    st.NTPIN = kMaxPairs;
    while (st.NTPIN > 0 && pair_period(st.NTPIN) == 0) --st.NTPIN;
    return true;
}

void list_option_card() {
    const DatingState& st = DATINGSTATE;
    common::Record r;
    r.A(st.SERNAME.view()).X(1).I(1, st.PERIOD).X(1).I(1, st.DEVIATION).X(1).I(1, st.TPINPUT).X(1)
        .I(1, st.DETRENDING).X(1).I(1, st.PRINTOPT).X(1).I(2, st.NYEARS);
    put(r);
    put(st.TITLE.view());
    if (st.TPINPUT == 0 && st.DETRENDING == 0) {
        empty_lines(1);
        r.clear();
        r.X(1).A(st.TPLABEL.view());
        for (int k = 1; k <= st.NTPIN; ++k) {
            if (k == 18) {
                put(r);
                r.clear();
                r.X(2);
            }
            r.I(2, pair_period(k)).I(2, pair_year(k));
        }
        put(r);
    }
}

// Records where an option card should stand but does not: read past up to
// the next option card and named on the console by their record numbers
// (there is no series name to give).
void pass_over_stray_records() {
    const int first = serie_records_read();
    const int last = first + read_past_block();
    std::string text = " RECORD " + std::to_string(first) + " OF SERIE.KUV IS NOT AN OPTION CARD : ";
    text += first == last ? "RECORD " + std::to_string(first) + " SKIPPED"
                          : "RECORDS " + std::to_string(first) + " TO " + std::to_string(last) + " SKIPPED";
    report_on_console(text);
}

// The input turning point k as it was written: its number and its pair.
std::string turn_pair_text(int k) {
    return " INPUT TURNING POINT " + std::to_string(k) + " (" + std::to_string(pair_period(k)) + " " +
           std::to_string(pair_year(k)) + ")";
}

// The reason for refusing the input turning points when one has a period
// that no year has (month 13 would otherwise be read as January of the next
// year, a month 0 before the last pair would cut the list there); empty when
// every period lies within 1 .. 12 (1 .. 4 quarterly).
std::string impossible_turn_period() {
    const DatingState& st = DATINGSTATE;
    const int p = st.PERIOD == 2 ? 4 : 12;
    for (int k = 1; k <= st.NTPIN; ++k) {
        if (pair_period(k) < 1 || pair_period(k) > p)
            return turn_pair_text(k) + (st.PERIOD == 2 ? ": QUARTER " : ": MONTH ") +
                   std::to_string(pair_period(k)) + " OUTSIDE 1 TO " + std::to_string(p);
    }
    return std::string();
}

// Observation indices (on the monthly grid) of the input turning points;
// false, after its listing line, when they are out of time order.
bool convert_input_turns() {
    DatingState& st = DATINGSTATE;
    const int p = st.PERIOD == 2 ? 4 : 12;
    const int s = st.PERIOD == 2 ? 3 : 1;
    for (int k = 1; k <= st.NTPIN; ++k)
        st.TPIDX(k) = ((pair_year(k) - st.FYEAR + 1900) * p + pair_period(k)) * s;
    for (int k = 2; k <= st.NTPIN; ++k) {
        if (st.TPIDX(k) <= st.TPIDX(k - 1)) {
            empty_lines(1);
            put("********* ERROR INPUT TURNING POINTS NOT IN             CHRONOLOGICAL ORDER ********");
            return false;
        }
    }
    return true;
}

// Input turning points must fall on observations of the series: the dating
// reads the series at them. The reason names the first one outside; empty
// when all are inside.
std::string input_turn_outside() {
    const DatingState& st = DATINGSTATE;
    const int last = st.PERIOD == 2 ? 3 * st.NOBS : st.NOBS;
    for (int k = 1; k <= st.NTPIN; ++k) {
        if (st.TPIDX(k) < 1 || st.TPIDX(k) > last) {
            empty_lines(1);
            put("********* ERROR INPUT TURNING POINTS OUTSIDE THE SERIES. THE SERIES IS SKIPPED ********");
            return turn_pair_text(k) + " OUTSIDE THE SERIES";
        }
    }
    return std::string();
}

// The front of TP1 for one series: true when the series goes on to the
// smoothing step, false when it is skipped (every skip is named in the
// listing and on the console by skip_series).
bool read_next_series() {
    DatingState& st = DATINGSTATE;
    // Every series chooses its own span of the short moving average.
    st.SPAN = 0;

    std::string line;
    if (!read_serie_record(line)) end_run();
    // Empty records between blocks (or after the last) hold nothing to lose.
    if (common::last_nonblank(line, static_cast<int>(line.size())) == 0) return false;
    if (!is_option_card(line)) {
        pass_over_stray_records();
        return false;
    }
    unreadable_record = 0;
    st.SERNAME = field(line, 1, 13);
    st.PERIOD = int_field(line, 15, 1);
    st.DEVIATION = int_field(line, 17, 1);
    st.TPINPUT = int_field(line, 19, 1);
    st.DETRENDING = int_field(line, 21, 1);
    st.PRINTOPT = int_field(line, 23, 1);
    st.NYEARS = int_field(line, 25, 2);

    open_series_files();
    if (unreadable_record != 0) return skip_broken_block(read_error_text());
    if (const std::string why = option_refusal(); !why.empty()) return skip_broken_block(why);

    if (!read_serie_record(line)) {
        skip_series(" NO TITLE RECORD");
        return false;
    }
    st.TITLE = field(line, 1, 78);
    st.NTPIN = 0;
    if (st.TPINPUT == 0 && st.DETRENDING != 1 && !read_input_turns()) return false;
    list_option_card();

    int status = 0;
    FETCH(st.XDATA, status, st.NYEARS);
    write_run_list_lines();
    if (status == 1) return false;

    if (st.TPINPUT == 0) {
        if (const std::string why = impossible_turn_period(); !why.empty()) {
            skip_series(why);
            return false;
        }
    }
    if (st.TPINPUT == 0 && !convert_input_turns()) {
        skip_series(" INPUT TURNING POINTS NOT IN CHRONOLOGICAL ORDER");
        return false;
    }
    if (st.NOBS == 0 || st.FYEAR == 0) {
        common::Record r;
        put(r.A("X ERROR(S) IN THE OPTION CARD. SERIES: ").A(st.SERNAME.view()).A(" EXIT."));
        skip_series(" NO YEAR IN THE FIRST YEAR RECORD");
        return false;
    }
    // The turning-point file gives the year of a turn in four places.
    if (const int last = st.FYEAR + (st.NOBS - 1) / (st.PERIOD == 2 ? 4 : 12); last > 9999) {
        skip_series(" LAST YEAR " + std::to_string(last) + " PAST 9999, THE LAST YEAR THE FILES HOLD");
        return false;
    }
    if (st.TPINPUT == 0) {
        if (const std::string why = input_turn_outside(); !why.empty()) {
            skip_series(why);
            return false;
        }
    }

    st.NSTART = 1;
    if (st.MALEN == 0) st.MALEN = 75;
    if (st.MINCYC == 0) st.MINCYC = 15;
    if (st.SIGBAND == 0.0f) st.SIGBAND = 3.5f;

    NEWSUB(status);
    if (status == 2) {
        skip_series(" TOO FEW OBSERVATIONS FOR THE FIRST TREND");
        return false;
    }
    if (status == 3) {
        skip_series(" NO POSITIVE FIRST TREND (VALUES TOO FAR APART FOR SINGLE PRECISION)");
        return false;
    }
    return true;
}

// The text of a series whose magnitude the scaling cannot bring into range:
// the quantity that the scaling works on, as FETCH forms it, in double
// precision so that it shows even where it overflows single precision.
std::string magnitude_refusal_text(float xmin, float xmax) {
    const bool shifted = xmin <= 0.0f;
    const double m = shifted ? double(xmax) - 2.0 * double(xmin) + 1.0 : double(xmax);
    return common::magnitude_refusal(shifted ? " LARGEST VALUE - 2 X SMALLEST + 1" : " LARGEST VALUE", m,
                                     kLeastScalable, kMostScalable);
}

}  // namespace

bool is_option_card(std::string_view record) {
    auto at = [&](int col) { return col <= static_cast<int>(record.size()) ? record[static_cast<std::size_t>(col - 1)] : ' '; };
    for (int col = 14; col <= 24; col += 2)
        if (at(col) != ' ') return false;
    for (int col = 15; col <= 23; col += 2)
        if (at(col) < '0' || at(col) > '9') return false;
    return at(26) != ' ';
}

bool read_int_field(std::string_view f, int& v) {
    const std::string t = without_blanks(f);
    if (t.empty()) {
        v = 0;
        return true;
    }
    long long x = 0;
    if (!common::parse_int(t, x) || x < -1000000000LL || x > 1000000000LL) return false;
    v = static_cast<int>(x);
    return true;
}

bool read_real_field(std::string_view f, float& v) {
    std::string t = without_blanks(f);
    if (t.empty()) {
        v = 0.0f;
        return true;
    }
    double check = 0.0;
    if (!common::parse_real(t, check)) return false;
    for (char& c : t)
        if (c == 'd' || c == 'D' || c == 'q' || c == 'Q') c = 'e';
    // Converted once from the decimal, so that the value is the float nearest
    // to what was written.
    const float x = std::strtof(t.c_str(), nullptr);
    if (!std::isfinite(x)) return false;
    v = x;
    return true;
}

void FETCH(SeriesOut XDATA, int& status, int NYEARS) {
    DatingState& st = DATINGSTATE;
    static common::Vec<int, 99> year_table;
    static common::Vec<char, kSeriesCap> code;
    static Series print_table;

    status = 0;
    const int p = st.PERIOD == 2 ? 4 : 12;
    // Slots that no year record fills hold no data.
    code.fill('Z');
    st.FYEAR = 0;
    st.NOBS = 0;

    // A block that ends before its last year record, or a record that cannot
    // be read: the series is skipped and the run goes on after the block.
    std::string line;
    unreadable_record = 0;
    auto broken = [&](int j) {
        status = 1;
        if (j > 1) st.FYEAR = year_table(1);
        if (unreadable_record != 0) {
            skip_broken_block(read_error_text());
        } else {
            skip_series(" ONLY " + std::to_string(j - 1) + " OF ITS " + std::to_string(NYEARS) + " YEAR RECORDS");
        }
    };
    if (p * NYEARS > kReadCap) {
        // More years than the series tables hold: the records are passed over.
        for (int j = 1; j <= NYEARS; ++j) {
            if (!block_record(line)) return broken(j);
            year_table(j) = int_field(line, 2, 4);
            if (unreadable_record != 0) return broken(j);
        }
        st.FYEAR = year_table(1);
        empty_lines(2);
        put("   THIS SERIES HAS MORE YEARS THAN THE SERIES TABLES HOLD (49 MONTHLY OR 147 QUARTERLY). IT IS SKIPPED");
        skip_series(" MORE YEARS THAN THE SERIES TABLES HOLD");
        status = 1;
        return;
    }

    for (int j = 1; j <= NYEARS; ++j) {
        if (!block_record(line)) return broken(j);
        year_table(j) = int_field(line, 2, 4);
        for (int v = 1; v <= p; ++v) {
            float x = 0.0f;
            if (!read_real_field(field(line, 7 + 15 * (v - 1), 15), x) && unreadable_record == 0)
                unreadable_record = serie_records_read();
            XDATA(15 + p * (j - 1) + v) = x;
            code(12 + p * (j - 1) + v) = ' ';
        }
        if (unreadable_record != 0) return broken(j);
    }
    // Zeros of the last year have no data; nor has the slot after it.
    for (int v = 1; v <= p; ++v) {
        const int slot = 12 + p * (NYEARS - 1) + v;
        if (XDATA(slot + 3) == 0.0f) code(slot) = 'Z';
    }
    code(13 + p * NYEARS) = 'Z';

    for (int i = 1; i <= kReadCap; ++i) st.XREAD(i) = XDATA(i + 15);
    st.FYEAR = year_table(1);

    int first = 1;
    while (first < kSeriesCap && code(first) == 'Z') ++first;
    int last = st.PERIOD == 2 ? 184 : 552;
    while (last > 1 && code(last) != ' ') --last;
    st.NOBS = last - first + 1;

    bool zero_inside = false;
    for (int i = first; i <= last; ++i) {
        if (code(i) == 'Z') {
            empty_lines(2);
            put("   THIS SERIES HAS A CONTROL CODE Z");
            zero_inside = true;
            status = 1;
            break;
        }
    }

    float xmin = XDATA(16), xmax = XDATA(16);
    for (int i = 16; i <= st.NOBS + 15; ++i) {
        if (XDATA(i) < xmin) xmin = XDATA(i);
        if (XDATA(i) > xmax) xmax = XDATA(i);
    }
    const float maxp = xmin <= 0.0f ? xmax - 2.0f * xmin + 1.0f : xmax;

    // SCALE = maxp times the power of ten that brings it into [1e4, 1e5]; the
    // steps of ten are repeated until it gets there, however far maxp lies
    // from that range, so that the working series has the same magnitude for
    // every series (the dating does not depend on the scale). Only where
    // single precision cannot carry the series is it refused: above
    // kMostScalable SCALE times the largest value overflows, below
    // kLeastScalable DESCALE, which turns the final trend back into the
    // units as read, falls below the normal floats.
    if (!(maxp >= kLeastScalable && maxp <= kMostScalable)) {
        status = 1;
        skip_series(zero_inside ? std::string(" A ZERO INSIDE THE LAST YEAR (CONTROL CODE Z)")
                                : magnitude_refusal_text(xmin, xmax));
        return;
    }
    float scale = maxp;
    for (int k = 1; !(scale >= 10000.0f && scale <= 100000.0f) && k <= kScalingSteps; ++k) {
        if (scale > 100000.0f) scale = scale / 10.0f;
        if (scale < 10000.0f) scale = scale * 10.0f;
    }
    for (int k = 1; k <= st.NOBS; ++k) XDATA(k) = scale * XDATA(k + 15) / maxp;
    st.DESCALE = maxp / scale;
    st.SHIFT = 0.0f;

    if (xmin <= 0.0f) {
        // Values of 0 or below: the scaled series is listed, then shifted.
        const int nobs = st.NOBS;
        if (st.PERIOD == 2) {
            for (int k = nobs; k >= 1; --k)
                for (int i = 3 * k - 2; i <= 3 * k; ++i) print_table(i) = XDATA(k);
            st.NOBS = 3 * nobs;
            TABWR(print_table, 1);
            st.NOBS = nobs;
        } else {
            TABWR(XDATA, 1);
        }
        // 1 - 2 MIN reaches twice MAX' when every value is negative, so near
        // the upper bound its product with SCALE can pass the largest float
        // though c itself is at most 2 SCALE: the product is then formed in
        // double precision.
        float c = (1.0f - 2.0f * xmin) * scale / maxp;
        if (!std::isfinite(c)) c = static_cast<float>(double(1.0f - 2.0f * xmin) * double(scale) / double(maxp));
        put(" THIS SERIES HAS NEGATIVE NUMBERS ");
        common::Record r;
        put(r.A(" ALL OBSERVATIONS HAVE BEEN INCREASED BY 2 X LARGEST ").A(" NEGATIVE NUMBER +1 ").X(5).F(20, 2, c));
        for (int k = 1; k <= st.NOBS; ++k) XDATA(k) = XDATA(k) + c;
        st.SHIFT = c;
    }
    if (zero_inside) skip_series(" A ZERO INSIDE THE LAST YEAR (CONTROL CODE Z)");
}

void TP1(int& STAGEWORD) {
    if (DATINGSTATE.FINALPASS != 1) {
        while (!read_next_series()) {
        }
    }
    smoothing_step(STAGEWORD);
}

}  // namespace mikuv
