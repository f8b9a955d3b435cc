// Fixed-width records, written the way Fortran's formatted output writes them.
//
// Three levels, all giving the same characters for the same field:
//   - fmt_I, fmt_F, ...: one field as a string of exactly w characters;
//   - Record: a record built field by field (I, F, E, D, G, A, X);
//   - format_records / write_format: a FORMAT text such as
//     "(1X,I4,3X,2F10.3/' TEXT',A)" applied to a list of items.
//
// Field rules (checked against gfortran, real*8, default rounding mode):
//   - A number that does not fit its field is w asterisks.
//   - Iw.m writes at least m digits (zeros in front); Iw is Iw.1; Iw.0 of 0 is
//     all blanks. A minus sign takes one position.
//   - Fw.d rounds the exact binary value to d decimals, ties to even (0.125 in
//     F5.2 is " 0.12", 0.375 is " 0.38"). The zero before the decimal point is
//     dropped only when the field is otherwise too narrow, and never when d is 0.
//   - Ew.d is [-][0].d1...ddE+ee: d significant digits after "0.", the
//     exponent with its sign in two digits, or in three digits without the
//     letter when it needs three (0.100+101). Ew.dEe writes the letter and e
//     exponent digits, asterisks when the exponent needs more. The leading
//     zero is dropped only when the field is otherwise too narrow. Dw.d is Ew.d
//     with the letter D. Zero has the exponent +00.
//   - Gw.d writes a value whose magnitude, rounded to d significant digits,
//     is 0.ddd*10^k with 0 <= k <= d (between 0.1 and 10^d) as F(w-4).(d-k)
//     followed by four blanks, and any other as Ew.d. The bounds between the
//     ranges of k are computed in double precision as gfortran computes them,
//     which decides a few values next to a bound differently from exact
//     rounding (see g_exponent in record.cpp). Zero is written as
//     F(w-4).(d-1) and four blanks. When the F part does not fit, the whole
//     field is asterisks.
//   - A negative value, negative zero and a negative value that rounds to zero
//     keep their minus sign ("-0.00" in F5.2).
//   - Infinity and NaN: "Infinity" (w >= 8, "-Infinity" w >= 9), else "Inf"
//     (w >= 3, "-Inf" w >= 4), "NaN" (w >= 3), right-justified; asterisks when
//     even the short form does not fit.
//   - Aw: a longer text gives its leftmost w characters, a shorter one is
//     right-justified with leading blanks. A writes the text as it stands.
//   - nX moves the position n places to the right. Blanks are written only when
//     something follows in the same record: X at the end of a record adds
//     nothing to it.
//
// Malformed formats, out-of-range widths (w < 1 or above kMaxFieldWidth,
// d < 1 for E, D and G) and an item of the wrong kind for its descriptor are
// programming errors: they abort with a message on stderr.
#pragma once

#include <concepts>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/lines.hpp"
#include "common/text.hpp"

namespace common {

// Widest field (and largest d) the writers accept.
inline constexpr int kMaxFieldWidth = 255;

// One item of an output list: an integer, a real or a text. Integers of any
// integral type, float and double, and texts (std::string, std::string_view,
// const char*, Text<N>) convert implicitly, so call sites read like a Fortran
// output list: write_format(out, "(1X,A,I4,F10.3)", {name, n, x}).
// A text item refers to the caller's characters; an FmtArg must not outlive
// the text it was made from (the lists here live for one call).
// bool and char are rejected at compile time: neither is an integer item.
class FmtArg {
public:
    using Value = std::variant<long long, double, std::string_view>;

    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    constexpr FmtArg(T v) : v_(static_cast<long long>(v)) {}  // NOLINT: implicit on purpose
    template <std::floating_point T>
    constexpr FmtArg(T v) : v_(static_cast<double>(v)) {}  // NOLINT
    constexpr FmtArg(std::string_view s) : v_(s) {}        // NOLINT
    constexpr FmtArg(const char* s) : v_(std::string_view(s)) {}  // NOLINT
    FmtArg(const std::string& s) : v_(std::string_view(s)) {}     // NOLINT
    template <int N>
    FmtArg(const Text<N>& t) : v_(t.view()) {}  // NOLINT
    FmtArg(bool) = delete;
    FmtArg(char) = delete;

    const Value& value() const { return v_; }

private:
    Value v_;
};

// Single fields. Each returns exactly w characters (A without a width: the
// text itself). Fields of up to 15 characters are built without allocating.
std::string fmt_I(int w, long long v);             // Iw
std::string fmt_I(int w, int m, long long v);      // Iw.m
std::string fmt_F(int w, int d, double v);         // Fw.d
std::string fmt_E(int w, int d, double v);         // Ew.d
std::string fmt_E(int w, int d, int e, double v);  // Ew.dEe
std::string fmt_D(int w, int d, double v);         // Dw.d
std::string fmt_G(int w, int d, double v);         // Gw.d
std::string fmt_A(std::string_view s);             // A
std::string fmt_A(int w, std::string_view s);      // Aw

// The descriptor with which a listing writes a finite value that its layout
// gives as Fw.d, so that a value too large for the column stays readable
// instead of becoming w asterisks: "Fw.d" when the value fits, else Fw.k with
// the most decimals k < d that fit, else F<n>.0 with the n places the value
// needs, and for a value beyond 1e20 in magnitude E<n>.6 in the places it
// needs. NaN and Infinity keep Fw.d.
std::string fitting_fixed(double v, int w, int d);

// A record built field by field, left to right. X(n) is held back until the
// next field, so trailing X adds no blanks (as in a FORMAT). clear() empties
// the record and keeps its storage for the next one.
class Record {
public:
    Record& I(int w, long long v);
    Record& I(int w, int m, long long v);
    Record& F(int w, int d, double v);
    Record& E(int w, int d, double v);
    Record& E(int w, int d, int e, double v);
    Record& D(int w, int d, double v);
    Record& G(int w, int d, double v);
    Record& A(std::string_view s);
    Record& A(int w, std::string_view s);
    Record& X(int n);

    const std::string& str() const { return s_; }
    void clear() { s_.clear(); pending_ = 0; }

private:
    // Writes the held-back blanks and makes room for w more characters;
    // returns where they start.
    char* field(int w);

    std::string s_;
    int pending_ = 0;
};

// Applies a FORMAT to a list of items and returns the records it writes.
// Supported: Iw, Iw.m, Fw.d, Ew.d, Ew.dEe, Dw.d, Gw.d, A, Aw, nX, quoted
// literals ('..' or "..", a doubled quote standing for one), '/' and r/,
// ':', repeat counts before descriptors and before parenthesised groups
// (nested). Letters may be upper or lower case; blanks outside literals are
// ignored. Items are separated by commas, which may be left out only before
// and after '/' and ':'.
//
// Control follows Fortran: output stops at the first data descriptor, ':' or
// the final right parenthesis met when the items are exhausted (literals and
// X before it are still written, and the record in progress is written even
// when empty, so "(I4/)" gives two records). When items remain at the final
// right parenthesis, the record ends and the format is taken up again at the
// group closed by the last right parenthesis before the final one (with its
// repeat count), or from the start when there is no such group.
std::vector<std::string> format_records(std::string_view fmt, std::span<const FmtArg> items);
std::vector<std::string> format_records(std::string_view fmt, std::initializer_list<FmtArg> items);

// Writes each record of format_records(fmt, items) to out.
void write_format(LineWriter& out, std::string_view fmt, std::initializer_list<FmtArg> items);
void write_format(LineWriter& out, std::string_view fmt, std::span<const FmtArg> items);

}  // namespace common
