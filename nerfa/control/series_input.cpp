#include "nerfa/control/series_input.hpp"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include "common/free_read.hpp"
#include "common/paramblock.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/files/run_stop.hpp"

namespace nerfa {

namespace {

// The records of the input file as the readers of the series take them: the
// last record given can be given once more, so that a record which ends a
// list of values early (the INPUT block of a series whose count line
// promises more values) is read again by the block reader, and a read that
// goes on after a value that is not a number can be given the rest of the
// record where that value stood. The records of the file are counted, so
// that a message can say where a value stands.
common::RecordsGivenAgain records;

common::RecordsGivenAgain& input() { return records; }

// Whether the last record read opens the INPUT block, in either notation
// ($INPUT ... $END, &INPUT ... /), as the block reader will find it.
bool last_record_opens_block() { return common::record_opens_block(records.last(), "INPUT"); }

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

// Whether a value of the record can be read as a number: a record without
// one is no row of values (the title of a series, say).
bool holds_a_number(const std::string& record) {
    std::size_t i = 0;
    while (i < record.size()) {
        const std::size_t b = record.find_first_not_of(" \t,", i);
        if (b == std::string::npos) break;
        std::size_t e = record.find_first_of(" \t,/", b);
        if (e == std::string::npos) e = record.size();
        if (e == b) break;  // a slash
        long long count = 0;
        std::string_view text;
        double v = 0.0;
        if (common::split_repeat(std::string_view(record).substr(b, e - b), count, text) &&
            common::parse_real(text, v))
            return true;
        i = e;
    }
    return false;
}

// Whether a value text spells a value that is not finite (NaN, Inf,
// Infinity in any case, signed or repeated): the message says so in words,
// so that no listing shows such a text where a value belongs.
bool spells_non_finite(std::string_view token) {
    if (const auto star = token.find('*'); star != std::string_view::npos) token.remove_prefix(star + 1);
    if (!token.empty() && (token[0] == '+' || token[0] == '-')) token.remove_prefix(1);
    std::string t;
    for (char c : token) t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t == "NAN" || t == "INF" || t == "INFINITY";
}

// A value text as a message shows it: its first 20 characters, and "..."
// where it is longer (a damaged record may hold one value of thousands).
std::string shown(const std::string& token) {
    constexpr std::size_t kShown = 20;
    return token.size() <= kShown ? token : token.substr(0, kShown) + "...";
}

enum class ListEnd {
    read,         // n items, left as they were where the value is not a number
    end_of_file,  // the records ended before the n-th item
    block,        // a record that opens the INPUT block stood where a value was expected
    no_row,       // a record in which no value is a number stood where a value was expected
};

// One free-layout read of items[0 .. n-1] that goes on past values that are
// not numbers: their items keep what they held, and the first of them is
// described in fault, as "<name(i)> IS NOT A NUMBER: <token> (RECORD r OF THE
// INPUT FILE)" with i the item counted from 1, or "<name(i)> IS NOT A FINITE
// NUMBER (RECORD r ...)" for NaN and Inf (fault is left alone when
// every value is a number). A record that opens the INPUT block is given
// again to the block reader (block); with rows_only (the effect rows, whose
// count is fixed) a record that holds no number (the records of the series
// after the rows) ends the read as well, and with slash_is_value a slash
// does not end the list but stands for one value not given.
template <class T, class Name>
ListEnd read_past_non_numbers(T* items, int n, Name name, bool rows_only, bool slash_is_value,
                              std::string& fault) {
    int k = 0;
    for (;;) {
        common::FreeFault f;
        const common::FreeStatus st = [&] {
            if constexpr (std::is_same_v<T, int>) return common::read_free_ints(input(), items + k, n - k, &f);
            else return common::read_free_reals(input(), items + k, n - k, &f);
        }();
        // Rows of a fixed count go on after a slash, which stands for one
        // value that is not given (its cell is kept), as a value that is not
        // a number does: the rows after it are read past.
        if (st == common::FreeStatus::ok && slash_is_value && f.slash) {
            k += f.item + 1;
            if (k >= n) return ListEnd::read;
            records.give_again_from(std::move(f.rest));
            continue;
        }
        if (st == common::FreeStatus::ok) return ListEnd::read;
        if (st == common::FreeStatus::end_of_file) return ListEnd::end_of_file;
        if (last_record_opens_block()) {
            records.give_again();
            return ListEnd::block;
        }
        if (rows_only && !holds_a_number(records.last())) return ListEnd::no_row;
        if (fault.empty())
            fault = name(k + f.item + 1) + (spells_non_finite(f.token) ? " IS NOT A FINITE NUMBER"
                                                                        : " IS NOT A NUMBER: " + shown(f.token)) +
                    " (RECORD " + std::to_string(records.number()) + " OF THE INPUT FILE)";
        k += f.item + f.items;
        if (k >= n) return ListEnd::read;
        records.give_again_from(std::move(f.rest));
    }
}

// The first value of the last series read that is not a number, and the
// first of its effect rows.
std::string value_fault;
std::string row_fault;

}  // namespace

void restart_input_records() { records.restart(common::units().unit(unit::input)); }

const std::string& series_value_fault() { return value_fault; }

const std::string& effect_row_fault() { return row_fault; }

common::LineReader& input_records() { return records; }

void GETSERIENAME(common::Text<kTitleLen>& title, int& NZ, int& year0, int& per0, int&, int& status) {
    status = 0;
    records.forget();
    value_fault.clear();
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
    value_fault.clear();
    if (NZ < 1) return;
    // A value that the list does not give stays NaN (no number read is NaN).
    for (int i = 1; i <= std::min(NZ, x.size()); ++i) x(i) = std::numeric_limits<double>::quiet_NaN();
    if (NZ > x.size()) {
        status = 1;
        return;
    }
    const auto name = [](int i) { return "OBSERVATION " + std::to_string(i); };
    switch (read_past_non_numbers(x.data(), NZ, name, false, false, value_fault)) {
    case ListEnd::read: break;
    case ListEnd::end_of_file: status = 1; return;
    // The values ended before the count, and the block is read from this record.
    case ListEnd::block: status = 2; return;
    case ListEnd::no_row: status = 1; return;  // not asked for
    }
    if (value_fault.empty()) return;
    // Read to the count past a value that is not a number: the series can be
    // given up alone where its block follows, which shows that the count
    // held; otherwise the next record is not known.
    std::string next;
    if (input().next_line(next)) records.give_again();
    status = !next.empty() && last_record_opens_block() ? 3 : 1;
}

void skip_series_values(long long n, int& status) {
    status = skip_reals(n);
    if (status == 1 && last_record_opens_block()) {
        records.give_again();
        status = 3;
    }
}

void skip_zevro_effects(int NPAREG, long long N, int& status) {
    // The rows are passed over as TAKEDETZEVRO reads them: past values that
    // are not numbers and slashes, which the count of the rows allows.
    std::string ignored;
    const auto unnamed = [](int) { return std::string(); };
    auto rows = [&](long long n) {
        if (n > kMaxSkipped) return 2;
        if (n < 1) return 0;
        return read_past_non_numbers(skipped, static_cast<int>(n), unnamed, true, true, ignored) == ListEnd::read ? 0
                                                                                                              : 1;
    };
    status = rows(5 * N);
    if (status != 0 || NPAREG != 1) return;
    int f[kNumRegCols] = {};
    if (read_past_non_numbers(f, kNumRegCols, unnamed, true, false, ignored) != ListEnd::read) {
        status = 1;
        return;
    }
    status = rows(kNumRegCols * N);
}

void TAKEDETZEVRO(common::VecRef<double> uncorr, common::VecRef<double> ls, common::VecRef<double> to,
                  common::VecRef<double> east, common::VecRef<double> td, std::array<int, kNumRegCols>& flags,
                  common::MatRef<double> reg, int NPAREG, int N, int LAM, int& status) {
    status = 0;
    if (N > uncorr.size() || N > reg.rows()) {
        status = 1;
        return;
    }
    row_fault.clear();
    // One read of n values into the row buffer, past values that are not
    // numbers: 1 at the end of the file. Rows that end early (a record of
    // the next series, or its block, where a value was expected) cannot be
    // read past: the run ends.
    auto read_rows = [&](int n, int per_row, const char* what) {
        const auto name = [&](int i) {
            return std::string(what) + " ROW " + std::to_string((i - 1) / per_row + 1) + " VALUE " +
                   std::to_string((i - 1) % per_row + 1);
        };
        switch (read_past_non_numbers(row_buffer, n, name, true, true, row_fault)) {
        case ListEnd::read: return 0;
        case ListEnd::end_of_file: return 1;
        case ListEnd::block:
        case ListEnd::no_row: read_error("READ ERROR IN THE EFFECTS OF ZEVRO", RUNKEYS.TITLE);
        }
        return 1;
    };

    // A value that the list does not give (a '/' that ends it early, an
    // empty value) is left NaN rather than a value of an earlier series.
    std::fill(row_buffer, row_buffer + 5 * N, std::numeric_limits<double>::quiet_NaN());
    if (N > 0 && read_rows(5 * N, 5, "EFFECT") != 0) {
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
        const auto name = [](int i) { return "REGRESSION FLAG " + std::to_string(i - 1); };
        switch (read_past_non_numbers(f, kNumRegCols, name, true, false, row_fault)) {
        case ListEnd::read: break;
        case ListEnd::end_of_file: status = 1; return;
        case ListEnd::block:
        case ListEnd::no_row: read_error("READ ERROR IN THE EFFECTS OF ZEVRO", RUNKEYS.TITLE);
        }
        for (int k = 0; k < kNumRegCols; ++k) flags[k] = f[k];
        std::fill(row_buffer, row_buffer + kNumRegCols * N, std::numeric_limits<double>::quiet_NaN());
        if (N > 0 && read_rows(kNumRegCols * N, kNumRegCols, "REGRESSION EFFECT") != 0) {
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
