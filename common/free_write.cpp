// Free-layout output (see free_write.hpp for the form of each item).
#include "common/free_write.hpp"

#include "common/digits.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <variant>

namespace common {

namespace {

// Writes the real v at p in the free-layout form; returns the length (at
// most 25 characters: sign, 17 digits, point, "E-324").
int put_free_real(char* p, double v) {
    if (std::isnan(v)) { std::memcpy(p, "NaN", 3); return 3; }
    char* q = p;
    if (std::signbit(v)) *q++ = '-';
    double a = std::fabs(v);
    if (std::isinf(a)) { std::memcpy(q, "Infinity", 8); return static_cast<int>(q - p) + 8; }
    // 17 significant digits, 0.d1...d17 * 10^k; the fixed form is laid out
    // from the same digits, so both forms round alike.
    char digits[17];
    const int k = significant_digits(a, 17, digits);
    const int x = a == 0.0 ? 0 : k - 1;  // the exponent of d1.d2...d17
    if (x == -1) {
        std::memcpy(q, "0.", 2);
        std::memcpy(q + 2, digits, 17);
        q += 19;
    } else if (x >= 0 && x <= 14) {
        std::memcpy(q, digits, static_cast<std::size_t>(x + 1));
        q += x + 1;
        *q++ = '.';
        std::memcpy(q, digits + x + 1, static_cast<std::size_t>(16 - x));
        q += 16 - x;
    } else {
        *q++ = digits[0];
        *q++ = '.';
        std::memcpy(q, digits + 1, 16);
        q += 16;
        *q++ = 'E';
        *q++ = x < 0 ? '-' : '+';
        const int ax = x < 0 ? -x : x;
        if (ax >= 100) *q++ = static_cast<char>('0' + ax / 100);
        *q++ = static_cast<char>('0' + ax / 10 % 10);
        *q++ = static_cast<char>('0' + ax % 10);
    }
    return static_cast<int>(q - p);
}

// Appends the record for the items to s (empty on entry).
void append_list(std::string& s, std::initializer_list<FmtArg> items) {
    s.reserve(1 + 26 * items.size());
    // One blank begins the record and separates a number from its
    // neighbours; texts that follow one another are joined as they stand.
    bool after_text = false;
    for (const FmtArg& a : items) {
        const auto& v = a.value();
        const bool text = std::holds_alternative<std::string_view>(v);
        if (s.empty() || !(text && after_text)) s += ' ';
        after_text = text;
        char buf[32];
        if (const auto* i = std::get_if<long long>(&v)) {
            auto r = std::to_chars(buf, buf + sizeof buf, *i);
            s.append(buf, r.ptr);
        } else if (const auto* x = std::get_if<double>(&v)) {
            s.append(buf, static_cast<std::size_t>(put_free_real(buf, *x)));
        } else {
            s += std::get<std::string_view>(v);
        }
    }
}

}  // namespace

std::string list_directed(std::initializer_list<FmtArg> items) {
    std::string s;
    append_list(s, items);
    return s;
}

void write_list(LineWriter& out, std::initializer_list<FmtArg> items) {
    // Records are written one at a time, so one buffer, kept with its
    // storage, serves them all; a writer that writes a list of its own while
    // receiving one gets a string of its own.
    static std::string shared;
    static int depth = 0;
    if (depth > 0) {
        out.write_line(list_directed(items));
        return;
    }
    struct Busy {
        Busy() { ++depth; }
        ~Busy() { --depth; }
    } busy;
    shared.clear();
    append_list(shared, items);
    out.write_line(shared);
}

}  // namespace common
