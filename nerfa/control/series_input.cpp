#include "nerfa/control/series_input.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "common/free_read.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/files/run_stop.hpp"

namespace nerfa {

namespace {

// The records of the input file as the readers of the series take them: the
// last record given can be given once more, so that a record which ends a
// list of values early (the INPUT block of a series whose count line
// promises more values) is read again by the block reader.
class InputRecords : public common::LineReader {
public:
    bool next_line(std::string& line) override {
        if (again_) {
            again_ = false;
            line = last_;
            return true;
        }
        if (!common::units().unit(unit::input).next_line(line)) return false;
        last_ = line;
        return true;
    }
    void give_again() { again_ = true; }
    void forget() { again_ = false; }
    const std::string& last() const { return last_; }

private:
    std::string last_;
    bool again_ = false;
};

InputRecords records;

InputRecords& input() { return records; }

// Whether the last record read opens a parameter block ($INPUT or &INPUT),
// where a list of values ended early.
bool last_record_opens_block() { return records.last().find_first_of("$&") != std::string::npos; }

// A number of the input file that cannot be read ends the run.
[[noreturn]] void read_error(std::string_view what, const common::Text<kTitleLen>& title) {
    write_console("(/,/,6X,A)", {what});
    write_console("(6X,'FOR THE SERIES : ',A,/,/)", {title});
    stop_run("PROGRAM ABORTED", 1);
}

// Work storage of the effect reads: N rows of up to 6 values, one read each.
double row_buffer[kMaxRows * kNumRegCols];

// Work storage of the records that are passed over.
double skipped[kMaxSkipped];

// One free-layout read of n values into the work storage: 0, 1 at the end of
// the file or at a value that cannot be read, 2 for more values than it holds.
int skip_reals(long long n) {
    if (n > kMaxSkipped) return 2;
    if (n < 1) return 0;
    return common::read_free_reals(input(), skipped, static_cast<int>(n)) == common::FreeStatus::ok ? 0 : 1;
}

}  // namespace

common::LineReader& input_records() { return records; }

void GETSERIENAME(common::Text<kTitleLen>& title, int& NZ, int& year0, int& per0, int&, int& status) {
    status = 0;
    records.forget();
    std::string line;
    if (!input().next_line(line)) {
        status = 1;
        return;
    }
    title = line;
    int counts[3] = {NZ, year0, per0};
    switch (common::read_free_ints(input(), counts, 3)) {
    case common::FreeStatus::ok:
        break;
    case common::FreeStatus::end_of_file:
        status = 1;
        return;
    case common::FreeStatus::bad_value:
        read_error("READ ERROR IN THE NUMBER OF OBSERVATIONS OR THE STARTING DATE", title);
    }
    NZ = counts[0];
    year0 = counts[1];
    per0 = counts[2];
}

void GETSERIE(common::VecRef<double> x, int NZ, int& status) {
    status = 0;
    if (NZ < 1) return;
    // A value that the list does not give stays NaN (no number read is NaN).
    for (int i = 1; i <= std::min(NZ, x.size()); ++i) x(i) = std::numeric_limits<double>::quiet_NaN();
    if (NZ > x.size()) {
        status = 1;
        return;
    }
    const common::FreeStatus st = common::read_free_reals(input(), x.data(), NZ);
    if (st == common::FreeStatus::ok) return;
    status = 1;
    // A record that opens a parameter block where a value was expected: the
    // values ended before the count, and the block is read from this record.
    if (st == common::FreeStatus::bad_value && last_record_opens_block()) {
        records.give_again();
        status = 2;
    }
}

void skip_series_values(long long n, int& status) {
    status = skip_reals(n);
    if (status == 1 && last_record_opens_block()) {
        records.give_again();
        status = 3;
    }
}

void skip_zevro_effects(int NPAREG, long long N, int& status) {
    status = skip_reals(5 * N);
    if (status != 0 || NPAREG != 1) return;
    int f[kNumRegCols] = {};
    if (common::read_free_ints(input(), f, kNumRegCols) != common::FreeStatus::ok) {
        status = 1;
        return;
    }
    status = skip_reals(kNumRegCols * N);
}

void TAKEDETZEVRO(common::VecRef<double> uncorr, common::VecRef<double> ls, common::VecRef<double> to,
                  common::VecRef<double> east, common::VecRef<double> td, std::array<int, kNumRegCols>& flags,
                  common::MatRef<double> reg, int NPAREG, int N, int LAM, int& status) {
    status = 0;
    if (N > uncorr.size() || N > reg.rows()) {
        status = 1;
        return;
    }
    // One read of n values into the row buffer: 1 at the end of the file.
    auto read_rows = [&](int n) {
        switch (common::read_free_reals(input(), row_buffer, n)) {
        case common::FreeStatus::ok: return 0;
        case common::FreeStatus::end_of_file: return 1;
        case common::FreeStatus::bad_value: read_error("READ ERROR IN THE EFFECTS OF ZEVRO", RUNKEYS.TITLE);
        }
        return 1;
    };

    // A value that the list does not give (a '/' that ends it early, an
    // empty value) is left NaN rather than a value of an earlier series.
    std::fill(row_buffer, row_buffer + 5 * N, std::numeric_limits<double>::quiet_NaN());
    if (N > 0 && read_rows(5 * N) != 0) {
        status = 1;
        return;
    }
    for (int i = 1; i <= N; ++i) {
        const double* r = row_buffer + 5 * (i - 1);
        uncorr(i) = r[0];
        ls(i) = r[1];
        to(i) = r[2];
        east(i) = r[3];
        td(i) = r[4];
    }

    if (NPAREG == 1) {
        int f[kNumRegCols] = {flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]};
        switch (common::read_free_ints(input(), f, kNumRegCols)) {
        case common::FreeStatus::ok: break;
        case common::FreeStatus::end_of_file: status = 1; return;
        case common::FreeStatus::bad_value: read_error("READ ERROR IN THE EFFECTS OF ZEVRO", RUNKEYS.TITLE);
        }
        for (int k = 0; k < kNumRegCols; ++k) flags[k] = f[k];
        std::fill(row_buffer, row_buffer + kNumRegCols * N, std::numeric_limits<double>::quiet_NaN());
        if (N > 0 && read_rows(kNumRegCols * N) != 0) {
            status = 1;
            return;
        }
        for (int i = 1; i <= N; ++i)
            for (int k = 1; k <= kNumRegCols; ++k) reg(i, k) = row_buffer[kNumRegCols * (i - 1) + (k - 1)];
    } else {
        flags.fill(0);
        const double absent = LAM == 0 ? 1.0 : 0.0;
        for (int k = 1; k <= kNumRegCols; ++k)
            for (int i = 1; i <= N; ++i) reg(i, k) = absent;
    }
}

}  // namespace nerfa
