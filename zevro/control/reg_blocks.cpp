// REG blocks, their data and the user outlier columns.
#include "zevro/control/reg_blocks.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/free_read.hpp"
#include "common/paramblock.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/run_state.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/control/holidays.hpp"
#include "zevro/control/key_checks.hpp"
#include "zevro/control/series_input.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/model_setup.hpp"
#include "zevro/engine/polynomial_algebra.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/run_stop.hpp"
#include "zevro/files/series_fault.hpp"

namespace zevro {

namespace {

// The share of its own magnitude below which a differenced variable counts
// as zero: 32 units of rounding, room for the sums of up to 27 terms of the
// differencing operators and the rounding of the decimal input.
constexpr double kDifferencedZero = 32.0 * std::numeric_limits<double>::epsilon();

void listing(std::string_view text) { common::units().write_line(unit::listing, text); }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The values of one free-layout list whose items are numbers or texts: blanks,
// commas and record ends separate; a comma after a comma (or first in the
// list) is an empty value; r*v and r* repeat; a slash ends the list; a text
// may be quoted with ' or " (a doubled quote standing for one). The rest of the
// record of the last item is passed over.
class FreeValues {
public:
    explicit FreeValues(common::LineReader& in) : in_(in) {}

    enum class Kind { value, empty, end_of_list, end_of_file, bad };

    // The next value into text (a quoted text without its quotes).
    Kind next(std::string& text) {
        if (repeat_ > 0) {
            --repeat_;
            text = repeat_text_;
            return repeat_empty_ ? Kind::empty : Kind::value;
        }
        for (;;) {
            while (pos_ < line_.size() && is_blank(line_[pos_])) ++pos_;
            if (!have_line_ || pos_ >= line_.size()) {
                if (!in_.next_line(line_)) return Kind::end_of_file;
                have_line_ = true;
                pos_ = 0;
                continue;
            }
            const char c = line_[pos_];
            if (c == '/') return Kind::end_of_list;
            if (c == ',') {
                ++pos_;
                if (after_comma_) return Kind::empty;
                after_comma_ = true;
                continue;
            }
            after_comma_ = false;
            if (c == '\'' || c == '"') return quoted(text);
            std::size_t j = pos_;
            while (j < line_.size() && !is_blank(line_[j]) && line_[j] != ',' && line_[j] != '/') ++j;
            std::string_view token(line_.data() + pos_, j - pos_);
            pos_ = j;
            long long count = 1;
            std::string_view value;
            if (!common::split_repeat(token, count, value)) return Kind::bad;
            if (count > 1 || token.find('*') != std::string_view::npos) {
                repeat_text_.assign(value);
                repeat_empty_ = value.empty();
                repeat_ = count - 1;
                text = repeat_text_;
                return repeat_empty_ ? Kind::empty : Kind::value;
            }
            text.assign(value);
            return Kind::value;
        }
    }

private:
    Kind quoted(std::string& text) {
        const char q = line_[pos_++];
        text.clear();
        while (pos_ < line_.size()) {
            if (line_[pos_] == q) {
                if (pos_ + 1 < line_.size() && line_[pos_ + 1] == q) {
                    text += q;
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return Kind::value;
            }
            text += line_[pos_++];
        }
        return Kind::value;  // an unclosed quote ends with its record
    }

    common::LineReader& in_;
    std::string line_;
    std::size_t pos_ = 0;
    bool have_line_ = false;
    bool after_comma_ = true;
    long long repeat_ = 0;
    std::string repeat_text_;
    bool repeat_empty_ = false;
};

// Rows 1 .. rows of REGMAT columns first .. first+count-1 become 0.
void clear_columns(int first, int count, int rows) {
    for (int c = first; c < first + count; ++c)
        for (int t = 1; t <= rows; ++t) REGMAT(t, c) = 0.0;
}

void lower(int& v, int by) { v = std::max(v - by, 0); }

// The console records of the REG block error without the stop.
void write_reg_block_error(std::string_view reason) {
    auto& u = common::units();
    u.write_line(unit::console, "");
    u.write_line(unit::console, "");
    u.write_line(unit::console, "      ERROR IN THE NAMELIST \"REG\" ");
    u.write_line(unit::console, std::string("      FOR THE SERIES : ") + std::string(SERIESID.STITLE.view()));
    if (!reason.empty()) u.write_line(unit::console, " " + std::string(reason));
    u.write_line(unit::console, "");
    u.write_line(unit::console, "");
}

[[noreturn]] void data_read_error() { reg_block_error("THE DATA AFTER A REG BLOCK CANNOT BE READ"); }

// Differencing test of one variable: true when the variable, differenced as
// the model differences the series, is zero (or, with a mean, constant) over
// rows t0 .. ilong and would make the regression singular. "Zero" is judged
// against the variable's own magnitude: the sum of the absolute differenced
// values may not exceed kDifferencedZero times the sum of the absolute terms
// that enter them, the rounding that differencing leaves of a variable in
// the span of the operator's null space. An absolute bound would call every
// variable in small units zero, and would miss the rounding of one in large
// units. A variable that is 0 over the rows passes as zero. Differencing
// orders that the test does not cover count as a pass (false).
bool zero_after_differencing(int col, int ilong) {
    const int mq = DIFFSPEC.MQ;
    const int deg = DIFFSPEC.D + DIFFSPEC.BD * mq;
    const bool mean = MODELDIMS.IMEAN != 0;
    int regular = 0, seasonal = 0, t0 = 0;  // operator (1 - B)^regular (1 - B^mq)^seasonal from row t0
    if (DRIVER.keys.IDIF == 3) {
        regular = 1, seasonal = 1, t0 = mq + 2;
    } else if (deg == 1) {
        regular = mean ? 2 : 1, t0 = mean ? 3 : 2;
    } else if (deg == mq) {
        regular = mean ? 1 : 0, seasonal = 1, t0 = mean ? mq + 2 : mq + 1;
    } else if (deg >= mq + 1) {
        regular = mean ? 2 : 1, seasonal = 1, t0 = mean ? mq + 3 : deg + 1;
    } else {
        return false;
    }
    // The operator's coefficients, c(j) for B^j.
    std::array<double, 2 * kMaxCols + 8> op{};
    int degree = 0;
    op[0] = 1.0;
    auto times = [&](int lag) {  // op := op (1 - B^lag)
        for (int j = degree; j >= 0; --j) op[j + lag] -= op[j];
        degree += lag;
    };
    if (regular + seasonal * mq > static_cast<int>(op.size()) - 1) return false;
    for (int i = 0; i < regular; ++i) times(1);
    for (int i = 0; i < seasonal; ++i) times(mq);
    double s = 0.0, size = 0.0;
    for (int t = t0; t <= ilong; ++t) {
        double x = 0.0;
        for (int j = 0; j <= degree; ++j) {
            const double term = op[j] * REGMAT(t - j, col);
            x += term;
            size += std::fabs(term);
        }
        s += std::fabs(x);
    }
    return s <= kDifferencedZero * size;
}

// The filters of a kind-0 variable in column c over rows 1 .. n, each only
// when its key asks for it, in this order: 1/(1 - DELTA B), 1/(1 - DELTAS B^MQ),
// then the sum 1/((1 - B)(1 - B^MQ)). Each recursion uses the updated rows.
void filter_range_variable(const RegKeys& k, int c, int n, bool seasonal_filters) {
    const int mq = DIFFSPEC.MQ;
    if (k.DELTA != 0.0)
        for (int t = 2; t <= n; ++t) REGMAT(t, c) += k.DELTA * REGMAT(t - 1, c);
    if (!seasonal_filters) return;
    if (k.DELTAS != 0.0)
        for (int t = mq + 1; t <= n; ++t) REGMAT(t, c) += k.DELTAS * REGMAT(t - mq, c);
    if (k.ID1DS > 0) {
        for (int t = 2; t <= n; ++t) REGMAT(t, c) += REGMAT(t - 1, c);
        for (int t = mq + 1; t <= n; ++t) REGMAT(t, c) += REGMAT(t - mq, c);
    }
}

}  // namespace

std::array<common::KeyEntry, kNumRegKeys> reg_key_table(RegKeys& k) {
    return {{
        common::real64_key("DELTA", k.DELTA),
        common::real64_key("DELTAS", k.DELTAS),
        common::int32_key("ID1DS", k.ID1DS),
        common::int32_key("IUSER", k.IUSER),
        common::int32_key("ISEQ", k.ISEQ),
        common::int32_key("ILONG", k.ILONG),
        common::int32_key("NSER", k.NSER),
        common::int32_key("REGEFF", k.REGEFF),
    }};
}

void INITVALR(RegKeys& k) { k = RegKeys{}; }

namespace {
// Why the last REG block could not be read, as a record for the user.
std::string reg_block_fault;
}  // namespace

namespace {
// The records as the search for a REG block takes them. Under ITER 1 and 3
// (and 0) every INPUT block starts a model or a series of its own and the
// REG blocks of a block follow it before the next, so a record with the mark
// of an INPUT block met before any REG mark shows that the REG block sought
// is missing: the search ends there as at the end of the file, and keeps
// every record it read so that they can be given back.
class RegBlockSearch : public common::LineReader {
public:
    explicit RegBlockSearch(bool stop_at_input) : stop_at_input_(stop_at_input) {}
    bool next_line(std::string& line) override {
        if (met_input || !input_records().next_line(line)) return false;
        read.push_back(line);
        if (stop_at_input_ && !reg_seen_) {
            if (common::record_opens_block(line, "REG")) {
                reg_seen_ = true;
            } else if (common::record_opens_block(line, "INPUT")) {
                met_input = true;
                return false;
            }
        }
        return true;
    }
    std::vector<std::string> read;
    bool met_input = false;

private:
    bool stop_at_input_;
    bool reg_seen_ = false;
};
}  // namespace

void NMLSTR(RegKeys& k, int mode, int& status) {
    status = 0;
    if (mode != 1) return;
    auto table = reg_key_table(k);
    std::string why;
    // Under ITER 2 the later series carry no INPUT block of their own: there
    // an INPUT mark tells nothing and the search goes on as it always has.
    RegBlockSearch search(SERIESID.ITER != 2);
    auto r = common::read_block(search, "REG", table, true, &why);
    if (r == common::BlockResult::read) return;
    status = 1;
    if (search.met_input) {
        // The records up to and with the mark are read again by the next
        // series (or model), as if the search had never passed over them.
        give_back_input(search.read);
        status = 2;
        reg_block_fault = "A REG BLOCK IS MISSING: THE NEXT INPUT BLOCK COMES FIRST";
        return;
    }
    // A block announced by IREG that the file does not hold says so.
    reg_block_fault = why.rfind("END OF FILE BEFORE", 0) == 0 ? "A REG BLOCK IS MISSING: THE INPUT ENDS BEFORE IT" : why;
}

void GETPAIR(common::VecRef<int> first, common::VecRef<int> length, int capacity, int n, int& status) {
    status = 0;
    if (n <= 0) return;
    if (n > capacity) { status = 1; return; }
    int v[2 * kMaxRegPairs] = {};
    for (int i = 1; i <= n; ++i) {
        v[2 * i - 2] = first(i);
        v[2 * i - 1] = length(i);
    }
    auto r = common::read_free_ints(input_records(), v, 2 * n);
    for (int i = 1; i <= n; ++i) {
        first(i) = v[2 * i - 2];
        length(i) = v[2 * i - 1];
    }
    if (r != common::FreeStatus::ok) status = 1;
}

namespace {
// Set while the REG blocks of a refused series are read past: inline data
// longer than the regression matrix is then read and forgotten, so that a
// series refused for its length does not stop the run at its REG blocks.
bool reading_past = false;

void skip_inline_values(int n, int& status) {
    status = 0;
    if (n <= 0) return;
    if (n > kMaxSkippedValues) { status = 1; return; }
    std::vector<double> values(static_cast<std::size_t>(n));
    if (common::read_free_reals(input_records(), values.data(), n) != common::FreeStatus::ok)
        status = 1;
}
}  // namespace

void GETMSER(int column, int n, int& status) {
    status = 0;
    if (n <= 0) return;
    if (n > kMaxRows) { status = 1; return; }
    auto r = common::read_free_reals(input_records(), REGMAT.col(column).data(), n);
    if (r != common::FreeStatus::ok) status = 1;
}

void GETMFILE(int c, int m, int n, int& status, std::string* why) {
    status = 0;
    auto fail = [&](const std::string& text, int code = 2) {
        status = code;
        if (why) *why = text;
    };
    auto& u = common::units();
    if (m > kMaxCols || n > kMaxRows || c < 1 || c + m - 1 > kMaxCols) {
        fail("THE REGRESSION DATA FILE DOES NOT FIT THE REGRESSION MATRIX", 1);
        return;
    }
    std::string line;
    if (!input_records().next_line(line)) {
        fail("THE INPUT FILE ENDS BEFORE THE NAME OF THE REGRESSION DATA FILE", 1);
        return;
    }
    const common::Text<80> name(line);
    const std::string shown(name.trimmed());
    int open_status = 0;
    OPENDEV(name, kRegDataUnit, 1, open_status);
    if (open_status == 2) { fail("THE REGRESSION DATA FILE " + shown + " DOES NOT EXIST"); return; }
    if (open_status != 0) { fail("THE REGRESSION DATA FILE " + shown + " CANNOT BE OPENED"); return; }
    u.rewind(kRegDataUnit);
    double row[kMaxCols];
    for (int t = 1; t <= n; ++t) {
        for (int j = 0; j < m; ++j) row[j] = REGMAT(t, c + j);
        auto r = common::read_free_reals(u.unit(kRegDataUnit), row, m);
        for (int j = 0; j < m; ++j) REGMAT(t, c + j) = row[j];
        if (r != common::FreeStatus::ok) {
            fail("THE REGRESSION DATA FILE " + shown + " CANNOT BE READ AT ROW " + std::to_string(t));
            break;
        }
    }
    CLOSEDEV(kRegDataUnit);
}

void REAMFILE(int& status) {
    status = 0;
    std::string line;
    if (!input_records().next_line(line)) {
        status = 1;
        return;
    }
    listing("");
    listing(std::string(" THE NUMBER OF SERIES IN FILE ") + std::string(common::Text<80>(line).view()));
}

void GETMOUT(common::VecRef<int> obs, common::VecRef<common::Text<2>> type, int typelen, int capacity, int n,
             int& status) {
    status = 0;
    if (n <= 0) return;
    if (n > capacity) { status = 1; return; }
    FreeValues values(input_records());
    std::string text;
    for (int i = 1; i <= n && status == 0; ++i) {
        for (int part = 0; part < 2; ++part) {
            auto kind = values.next(text);
            if (kind == FreeValues::Kind::end_of_list) { i = n + 1; break; }
            if (kind == FreeValues::Kind::end_of_file || kind == FreeValues::Kind::bad) { status = 1; break; }
            if (kind == FreeValues::Kind::empty) continue;
            if (part == 0) {
                long long v = 0;
                if (!common::parse_int(text, v) || v < -2147483647LL || v > 2147483647LL) { status = 1; break; }
                obs(i) = static_cast<int>(v);
            } else {
                type(i) = std::string_view(text).substr(0, static_cast<std::size_t>(typelen));
            }
        }
    }
    for (int i = 1; i <= n; ++i) {
        auto& t = type(i);
        if (t.view() == "ao") t = "AO";
        else if (t.view() == "tc") t = "TC";
        else if (t.view() == "ls") t = "LS";
        else if (t.view() == "io") t = "IO";
    }
}

void reg_block_error(std::string_view reason) {
    write_reg_block_error(reason);
    stop_run("PROGRAM ABORTED", 1);
}

void write_memory_constraint_message() {
    listing("");
    listing("CHECK MEMORY CONSTRAINTS ");
    listing("THE NUMBER OF REGRESSION VARIABLES ");
    listing("CANNOT BE GREATER THAN " + common::fmt_I(3, kMaxRegVariables));
    listing("");
    // The series is dropped: the console says why.
    report_on_console({"CHECK MEMORY CONSTRAINTS ", "THE NUMBER OF REGRESSION VARIABLES ",
                       "CANNOT BE GREATER THAN " + common::fmt_I(3, kMaxRegVariables)});
}

Preparation read_reg_blocks() {
    ModelDims& md = MODELDIMS;
    const int N = series_and_forecast_rows();
    // Missing-observation columns of this series; NMISSR keeps an earlier
    // series' count when this one skips its missing observations.
    const int K = md.IMISSR == 1 ? md.NMISSR : 0;

    OUTLIERS.NOUTL = 0;
    AUTOSET.NOUTUSER = 0;
    OUTLIERS.NIO = 0;
    DRIVER.regeff_count = 0;
    DRIVER.reg_counter = K + 1;
    DRIVER.holiday_nser = 0;
    DRIVER.holiday_col = 0;

    if (md.IMEAN + md.IREG + md.IEAST > kMaxRegVariables) {
        write_memory_constraint_message();
        return Preparation::next_series;
    }
    if (md.IREG - K < 1) return Preparation::ready;
    DRIVER.reg_blocks_read = 1;
    md.NUSERREG = md.IREG;
    OUTLIERS.NREGBEFORE = md.IREG;

    int& counter = DRIVER.reg_counter;
    // The counts of a block are compared with the room left, so that no sum
    // of a count given as 2^31 - 1 overflows.
    auto too_many_columns = [&](int first_col, int count) {
        if (count > kMaxCols - first_col + 1)
            reg_block_error("THE REG BLOCKS DECLARE MORE VARIABLES THAN THE " + std::to_string(kMaxCols) +
                            " COLUMNS OF THE REGRESSION MATRIX");
    };
    // A variable moved down one row by the cumulation takes one row less.
    auto check_rows = [&](int ilong, int shift) {
        if (ilong > kMaxRows - shift)
            reg_block_error("ILONG = " + std::to_string(ilong) + " IS ABOVE " + std::to_string(kMaxRows - shift));
    };
    // A block whose contents this series cannot use refuses the series. The
    // REG blocks after it are still to be read past: `advance` is the count
    // of the faulty block's variables not yet counted, so that what remains
    // announced is what the loop below would still have read.
    auto refuse_in_blocks = [&](const std::string& reason, int advance) {
        counter += std::clamp(advance, 0, kMaxCols);
        DRIVER.reg_announced = std::max(md.IREG - counter + 1, 0);
        DRIVER.reg_blocks_read = 0;
        refuse_series(reason);
    };
    auto ilong_message = [&](int kind, int nser) {
        listing("");
        listing("IF IUSER=" + std::to_string(kind) + ", ILONG SHOULD BE > 0");
        refuse_in_blocks("IF IUSER=" + std::to_string(kind) + ", ILONG SHOULD BE > 0", std::max(nser, 1));
    };
    auto holiday_group_refused = [&](const RegKeys& k) {
        return (k.NSER == 6 && md.ITRAD != 6 && md.ITRAD != 7) || (k.NSER != 1 && k.NSER != 6) ||
               (k.NSER == 1 && md.ITRAD != 1 && md.ITRAD != 2);
    };
    auto nser_itrad_message = [&](int nser) {
        listing(md.ITRAD <= 2 ? " SHOULD BE 1 IF ITRAD=1,2" : " SHOULD BE 6 IF ITRAD=6,7.");
        // A holiday group's columns leave the count of user variables, as a
        // group that is kept does.
        lower(md.IREG, std::max(nser, 0));
        refuse_in_blocks(md.ITRAD <= 2 ? "THE NSER PARAMETER SHOULD BE 1 IF ITRAD=1,2"
                                       : "THE NSER PARAMETER SHOULD BE 6 IF ITRAD=6,7",
                         std::max(nser, 1));
    };

    do {
        const int c = counter + md.IMEAN + 1;
        too_many_columns(c, 1);
        clear_columns(c, 1, N);

        RegKeys k;
        INITVALR(k);
        int status = 0;
        NMLSTR(k, 1, status);
        if (status == 2) {
            // The REG blocks still announced are missing too: none is read past.
            DRIVER.reg_announced = 0;
            DRIVER.reg_blocks_read = 0;
            refuse_series(reg_block_fault);
        }
        if (status != 0) reg_block_error(reg_block_fault);

        int placed = 0;     // user variables of this block, for the component list
        int rows = 0;       // last data row of the group, for the extension with zeros
        bool extend = false;
        bool test = false;  // elimination test of the block's columns
        switch (k.IUSER) {
        case 0: {
            if (k.ISEQ <= 0) break;
            if (k.ISEQ > kMaxRegPairs)
                reg_block_error("ISEQ = " + std::to_string(k.ISEQ) + " IS ABOVE " + std::to_string(kMaxRegPairs));
            common::Vec<int, kMaxRegPairs> first, length;
            first.fill(0);
            length.fill(0);
            GETPAIR(first, length, kMaxRegPairs, k.ISEQ, status);
            if (status != 0) data_read_error();
            for (int i = 1; i <= k.ISEQ; ++i) {
                if (length(i) <= 0) continue;
                if (first(i) < 1 || first(i) > N)
                    refuse_in_blocks("THE OBSERVATION RANGE " + std::to_string(first(i)) + ", " +
                                    std::to_string(length(i)) + " STARTS OUTSIDE THE " + std::to_string(N) +
                                    " PERIODS OF THE SERIES AND ITS FORECASTS", 1);
                // A range that runs past the forecasts ends with them.
                const long long end = static_cast<long long>(first(i)) + length(i) - 1;
                const int last = static_cast<int>(std::min<long long>(end, N));
                for (int t = first(i); t <= last; ++t) REGMAT(t, c) = 1.0;
            }
            filter_range_variable(k, c, N, true);
            ++counter;
            placed = 1;
            break;
        }
        case -1: {
            if (k.ILONG <= 0) ilong_message(-1, k.NSER);
            if (k.NSER <= 0) {
                listing("");
                listing("IF IUSER=-1, NSER SHOULD BE > 0");
                refuse_in_blocks("IF IUSER=-1, NSER SHOULD BE > 0", 1);
            }
            check_rows(k.ILONG, 0);
            too_many_columns(c, k.NSER);
            clear_columns(c, k.NSER, N);
            std::string why;
            GETMFILE(c, k.NSER, k.ILONG, status, &why);
            if (status == 2) refuse_in_blocks(why, k.NSER);  // the data file is the series' own fault
            if (status != 0) reg_block_error(why);
            counter += k.NSER;
            rows = k.ILONG;
            extend = true;
            test = true;
            break;
        }
        case -2:
        case -3: {
            if (k.ILONG <= 0) ilong_message(k.IUSER, k.NSER);
            if (holiday_group_refused(k)) {
                if (k.IUSER == -2) {
                    REAMFILE(status);
                } else {
                    listing("");
                    listing(" THE NSER PARAMETER ");
                }
                nser_itrad_message(k.NSER);
            }
            check_rows(k.ILONG, 0);
            too_many_columns(c, k.NSER);
            clear_columns(c, k.NSER, N);
            if (k.IUSER == -2) {
                std::string why;
                GETMFILE(c, k.NSER, k.ILONG, status, &why);
                if (status == 2) {
                    lower(md.IREG, k.NSER);
                    refuse_in_blocks(why, k.NSER);
                }
                if (status != 0) reg_block_error(why);
                rows = k.ILONG;
                extend = true;
            } else {
                GENHLVAR(SERIESID.NYEAR, SERIESID.NPER, c, k.NSER, k.ILONG, status);
                if (status == 1) reg_block_error("THE HOLIDAY LISTS AFTER A REG BLOCK CANNOT BE READ");
                if (status != 0)
                    reg_block_error("A HOLIDAY LIST HOLDS A COUNT ABOVE 150, A MOVABLE-HOLIDAY CODE OUTSIDE 1 TO 13, "
                                    "A WEEKDAY OUTSIDE 1 TO 6 OR A DATE THAT DOES NOT EXIST");
            }
            lower(md.NUSERREG, k.NSER);
            lower(OUTLIERS.NREGBEFORE, k.NSER);
            counter += k.NSER;
            DRIVER.holiday_nser = k.NSER;
            DRIVER.holiday_col = c;
            break;
        }
        case 2: {
            if (k.NSER < 0 || k.NSER > kMaxOutliers)
                reg_block_error("NSER = " + std::to_string(k.NSER) + " USER OUTLIERS: AT MOST " +
                                std::to_string(kMaxOutliers));
            GETMOUT(OUTLIERS.IOBS, OUTLIERS.ITYPE, 2, kMaxOutliers, k.NSER, status);
            if (status != 0) data_read_error();
            // The outliers leave the count of user variables, as when they are kept.
            auto refuse_outliers = [&](const std::string& reason) {
                lower(md.IREG, k.NSER);
                refuse_in_blocks(reason, 0);
            };
            for (int i = 1; i <= k.NSER; ++i) {
                const auto t = OUTLIERS.ITYPE(i).view();
                if (t != "LS" && t != "TC" && t != "IO" && t != "AO") {
                    listing("");
                    listing("INPUT FOR OUTLIERS IS NOT");
                    listing("WRITTEN CORRECTLY.");
                    refuse_outliers("INPUT FOR OUTLIERS IS NOT WRITTEN CORRECTLY: TYPE \"" +
                                    std::string(OUTLIERS.ITYPE(i).trimmed()) + "\"");
                }
            }
            for (int i = 1; i <= k.NSER; ++i)
                if (OUTLIERS.IOBS(i) < 1 || OUTLIERS.IOBS(i) > md.NZ)
                    refuse_outliers("THE USER OUTLIER AT OBSERVATION " + std::to_string(OUTLIERS.IOBS(i)) +
                                    " LIES OUTSIDE THE " + std::to_string(md.NZ) + " OBSERVATIONS");
            AUTOSET.NOUTUSER = k.NSER;
            OUTLIERS.NOUTL = k.NSER;
            lower(md.IREG, k.NSER);
            lower(md.NUSERREG, k.NSER);
            OUTLIERS.NREGBEFORE = md.NUSERREG;
            break;
        }
        default: {  // inline values: kind 1 and every value not listed
            const int shift = CHECKSET.AGGR == 1 ? 1 : 0;
            const int ilong = std::max(k.ILONG, 0);
            if (reading_past && ilong > kMaxRows - shift) {
                skip_inline_values(ilong, status);
                if (status != 0) data_read_error();
                ++counter;
                continue;
            }
            check_rows(ilong, shift);
            GETMSER(c, ilong, status);
            if (status != 0) data_read_error();
            if (shift == 1) {
                // The cumulated series gained a first observation: the variable moves down one row.
                for (int t = ilong + 1; t >= 2; --t) REGMAT(t, c) = REGMAT(t - 1, c);
                REGMAT(1, c) = 0.0;
            }
            filter_range_variable(k, c, N, false);
            ++counter;
            placed = 1;
            k.NSER = 1;
            if (k.IUSER == 1) {  // the values not listed as kinds take no extension and no test
                rows = ilong + shift;
                extend = true;
                test = true;
            }
            break;
        }
        }

        if (extend && rows < N) {
            if (md.IOUT == 1) {
                listing("");
                listing(" WARNING: ILONG<NZ+NPRED");
                listing(" REGRESSION VARIABLE(S) EXTENDED WITH ZEROS");
            }
            const int ncols = k.IUSER == -1 || k.IUSER == -2 ? k.NSER : 1;
            for (int j = 0; j < ncols; ++j)
                for (int t = rows + 1; t <= N; ++t) REGMAT(t, c + j) = 0.0;
        }

        if (test && md.NXSTATE == 0) {
            // An eliminated column of a file group gives way to the later
            // columns of the group, which move one place left; the column
            // then in its place is tested next.
            const int span = std::min(std::max(N, k.ILONG), kMaxRows);
            int j = 0;
            while (j < k.NSER) {
                const int col = c + j;
                if (!zero_after_differencing(col, k.ILONG)) {
                    ++j;
                    continue;
                }
                std::vector<common::FmtArg> values;
                for (int t = 1; t <= k.ILONG; ++t) values.emplace_back(REGMAT(t, col));
                common::write_format(common::units().unit(unit::listing), "(4F15.2)", values);
                listing("");
                listing(" SOME DIFFERENCING ORDER  OF THE ");
                listing(" PREVIOUS VARIABLE IS ZERO OR CONSTANT.");
                if (PASSONKEYS.RSA <= 0) {
                    if (DRIVER.keys.IDIF == 3) {
                        listing("");
                        listing(" TRY IDIF=2 (D,BD AND IMEAN FIXED");
                        listing(" BY THE USER)");
                    }
                    refuse_in_blocks("SOME DIFFERENCING ORDER OF THE PREVIOUS VARIABLE IS ZERO OR CONSTANT", 0);
                }
                listing(" THE VARIABLE HAS BEEN ELIMINATED");
                listing(" FROM THE SET OF REGRESSION VARIABLES.");
                --counter;
                lower(md.NUSERREG, 1);
                lower(OUTLIERS.NREGBEFORE, 1);
                lower(md.IREG, 1);
                const int last = c + k.NSER - 1;
                for (int cc = col; cc < last; ++cc)
                    for (int t = 1; t <= span; ++t) REGMAT(t, cc) = REGMAT(t, cc + 1);
                clear_columns(last, 1, span);
                lower(k.NSER, 1);
            }
        }
        if (test) placed = k.NSER;  // file columns and the inline variable that remain

        if (SERIESID.NERFA > 0) {
            int code = k.REGEFF;
            if (code < 0 || (code > 5 && code != 999)) {
                listing("  VALUE OF REGEFF OUT OF RANGE");
                listing("  REGEFF SET TO ZERO");
                code = 0;
            }
            if (code == 999) code = k.IUSER == -2 ? 2 : 0;
            for (int i = 0; i < placed && DRIVER.regeff_count < kMaxCols; ++i)
                SERIESID.REGEFF(++DRIVER.regeff_count) = code;
        }
    } while (counter <= md.IREG);
    return Preparation::ready;
}

void innovational_outlier_column(int col, int t0, int N) {
    const ModelDims& md = MODELDIMS;
    auto& x = DRIVER.XPAR;
    int k = 0;
    for (int i = 1; i <= md.P; ++i) x(++k) = DRIVER.PHI0(i);
    for (int i = 1; i <= md.BP; ++i) x(++k) = DRIVER.BPHI0(i);
    for (int i = 1; i <= md.Q; ++i) x(++k) = DRIVER.TH0(i);
    for (int i = 1; i <= md.BQ; ++i) x(++k) = DRIVER.BTH0(i);
    const int n = N - t0 + 1;
    if (n <= 0) return;
    // psi(B) = theta(B) / (phi(B) delta(B)): the model's polynomials, the
    // differencing, their product and its expansion, left in OUTLWORK.
    SETUP(x, kMaxCols);
    FIUNI();
    int nc = 0;
    CONV(ARMAPOLY.PHIFULL, md.NARDEG + 1, DIFFSPEC.COEF, DIFFSPEC.NDEG + 1, OUTLWORK.PHIFULL, nc);
    DESRAC(ARMAPOLY.THFULL, md.NMADEG, OUTLWORK.PHIFULL, nc - 1, OUTLWORK.WA, n - 1);
    for (int t = t0; t <= N; ++t) REGMAT(t, col) = OUTLWORK.WA(t - t0 + 1);
}

void discard_reg_blocks(int announced) {
    if (announced < 1 || DRIVER.reg_blocks_read == 1) return;
    // Read as the series would have read them, then forget what was read.
    const ModelDims md_saved = MODELDIMS;
    const Outliers outl_saved = OUTLIERS;
    const int noutuser = AUTOSET.NOUTUSER;
    const auto regeff = SERIESID.REGEFF;
    const int nyear = SERIESID.NYEAR;
    const DriverState drv_saved = DRIVER;
    ModelDims& md = MODELDIMS;
    md.IREG = announced;
    md.IMISSR = 0;
    md.IMEAN = 0;
    md.IEAST = 0;
    reading_past = true;
    try {
        read_reg_blocks();
    } catch (...) {
        reading_past = false;
        throw;
    }
    reading_past = false;
    MODELDIMS = md_saved;
    OUTLIERS = outl_saved;
    AUTOSET.NOUTUSER = noutuser;
    SERIESID.REGEFF = regeff;
    SERIESID.NYEAR = nyear;
    DRIVER = drv_saved;
    DRIVER.reg_blocks_read = 1;
}

Preparation place_user_outliers() {
    ModelDims& md = MODELDIMS;
    const int count = OUTLIERS.NOUTL;
    if (count <= 0) return Preparation::ready;
    const int N = md.NZ + SERIESBLK.NPRED;
    const int base = md.IMEAN + md.IREG + 1;
    if (base + count > kMaxCols) {
        write_memory_constraint_message();
        return Preparation::next_series;
    }
    md.IREG += count;
    for (int i = 1; i <= count; ++i) {
        const int col = base + i;
        const int t0 = OUTLIERS.IOBS(i);
        clear_columns(col, 1, N);
        const auto type = OUTLIERS.ITYPE(i).view();
        if (type == "AO") {
            REGMAT(t0, col) = 1.0;
        } else if (type == "LS") {
            for (int t = t0; t <= N; ++t) REGMAT(t, col) = 1.0;
        } else if (type == "TC") {
            REGMAT(t0, col) = 1.0;
            double v = 1.0;
            for (int t = t0 + 1; t <= N; ++t) {
                v = 0.7 * std::max(v, 1e-20);
                REGMAT(t, col) = v;
            }
        } else if (type == "IO") {
            if (SERIESID.NERFA > 0) {
                if (md.IOUT == 1) {
                    listing("");
                    listing("ERROR IN INPUT FILE:");
                    listing("INNOVATIONAL OUTLIERS ");
                    listing("CANNOT BE USED IN NERFA");
                }
                refuse_series("INNOVATIONAL OUTLIERS CANNOT BE USED IN NERFA");
            }
            ++OUTLIERS.NIO;
            innovational_outlier_column(col, t0, N);
        }
    }
    return Preparation::ready;
}

}  // namespace zevro
