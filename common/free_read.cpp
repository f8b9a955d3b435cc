#include "common/free_read.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string>
#include <system_error>

namespace common {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool parse_int(std::string_view s, long long& v) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) return false;
    // Accumulate as a negative number so that LLONG_MIN itself is accepted.
    long long acc = 0;
    for (; i < s.size(); ++i) {
        if (!is_digit(s[i])) return false;
        int d = s[i] - '0';
        if (acc < (LLONG_MIN + d) / 10) return false;
        acc = acc * 10 - d;
    }
    if (!negative) {
        if (acc == LLONG_MIN) return false;
        acc = -acc;
    }
    v = acc;
    return true;
}

bool parse_real(std::string_view s, double& v) {
    // Check the form by hand: std::from_chars alone would also take "inf",
    // "nan" and a bare "1e", and knows neither D nor Q.
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t mantissa_begin = i;
    int int_digits = 0, digits = 0;
    int first_nonzero = -1;  // index of the first non-zero digit among all mantissa digits
    bool point = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (is_digit(c)) {
            if (first_nonzero < 0 && c != '0') first_nonzero = digits;
            ++digits;
            if (!point) ++int_digits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    std::size_t exp_letter = std::string_view::npos;
    long exponent = 0;
    if (i < s.size()) {
        char c = s[i];
        if (c != 'E' && c != 'e' && c != 'D' && c != 'd' && c != 'Q' && c != 'q') return false;
        exp_letter = i++;
        bool exp_negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) exp_negative = s[i++] == '-';
        if (i == s.size()) return false;
        for (; i < s.size(); ++i) {
            if (!is_digit(s[i])) return false;
            if (exponent < 1000000) exponent = exponent * 10 + (s[i] - '0');  // saturates; only its side matters then
        }
        if (exp_negative) exponent = -exponent;
    }

    // from_chars takes no leading '+' and only E as exponent letter: convert a
    // copy with the letter mapped when the text uses D or Q.
    std::string_view body = s.substr(negative ? mantissa_begin - 1 : mantissa_begin);
    std::string mapped;
    if (exp_letter != std::string_view::npos && s[exp_letter] != 'E' && s[exp_letter] != 'e') {
        mapped.assign(body);
        mapped[exp_letter - (s.size() - body.size())] = 'E';
        body = mapped;
    }
    double x = 0.0;
    auto r = std::from_chars(body.data(), body.data() + body.size(), x, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars leaves x unset: decide from the decimal exponent of the
        // first significant digit whether the value is too large (refused) or
        // too small (it rounds to a zero of its sign).
        long lead = static_cast<long>(int_digits) - 1 - first_nonzero + exponent;
        if (lead > 0) return false;
        v = negative ? -0.0 : 0.0;
        return true;
    }
    if (r.ec != std::errc() || r.ptr != body.data() + body.size()) return false;
    v = x;
    return true;
}

bool split_repeat(std::string_view token, long long& count, std::string_view& value) {
    auto star = token.find('*');
    if (star == std::string_view::npos) {
        count = 1;
        value = token;
        return true;
    }
    std::string_view r = token.substr(0, star);
    if (r.empty() || !is_digit(r[0])) return false;  // no count, or a signed one
    long long c = 0;
    if (!parse_int(r, c) || c <= 0) return false;
    count = c;
    value = token.substr(star + 1);
    return true;
}

namespace {

// The list reader for both kinds of item; parse turns one value text into an
// item and fails on a text that is not a number of the item's kind.
//
// An empty value arises from a comma that follows a comma (blanks and record
// ends between them do not count) or that comes before the first value of the
// list; a comma after a value only separates. "r*" is a value (r empty ones),
// so the comma after it separates as after any value.
template <class T, class Parse>
FreeStatus read_free_list(LineReader& in, T* items, int n, Parse parse, FreeFault* fault) {
    if (n <= 0) return FreeStatus::ok;
    int k = 0;                 // items done
    bool after_comma = true;   // the start of the list counts as just after a comma
    std::string line;
    for (;;) {
        if (!in.next_line(line)) return FreeStatus::end_of_file;
        std::size_t i = 0;
        while (i < line.size()) {
            char c = line[i];
            if (is_blank(c)) { ++i; continue; }
            if (c == '/') {
                if (fault) *fault = {k, 0, "/", line.substr(i + 1), true};
                return FreeStatus::ok;
            }
            if (c == ',') {
                if (after_comma && ++k == n) return FreeStatus::ok;
                after_comma = true;
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < line.size() && !is_blank(line[j]) && line[j] != ',' && line[j] != '/') ++j;
            std::string_view token(line.data() + i, j - i);
            long long count = 0;
            std::string_view text;
            // The value at a fault, and the record after it and its separator.
            auto bad = [&](long long stood_for) {
                if (fault) {
                    std::size_t r = j;
                    while (r < line.size() && is_blank(line[r])) ++r;
                    if (r < line.size() && line[r] == ',') ++r;
                    *fault = {k, static_cast<int>(stood_for), std::string(token), line.substr(r), false};
                }
                return FreeStatus::bad_value;
            };
            if (!split_repeat(token, count, text)) return bad(1);
            long long take = std::min<long long>(count, n - k);
            if (text.empty()) {
                k += static_cast<int>(take);
            } else {
                T x{};
                if (!parse(text, x)) return bad(take);
                for (long long m = 0; m < take; ++m) items[k++] = x;
            }
            if (k == n) return FreeStatus::ok;
            after_comma = false;
            i = j;
        }
        // The record end separates like a blank.
    }
}

}  // namespace

FreeStatus read_free_ints(LineReader& in, int* items, int n, FreeFault* fault) {
    return read_free_list(
        in, items, n,
        [](std::string_view s, int& x) {
            long long v = 0;
            if (!parse_int(s, v) || v < INT_MIN || v > INT_MAX) return false;
            x = static_cast<int>(v);
            return true;
        },
        fault);
}

FreeStatus read_free_reals(LineReader& in, double* items, int n, FreeFault* fault) {
    return read_free_list(in, items, n, [](std::string_view s, double& x) { return parse_real(s, x); }, fault);
}

}  // namespace common
