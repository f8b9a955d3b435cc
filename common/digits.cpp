// Decimal digits of doubles (see digits.hpp).
//
// A finite double is m * 2^e with an integer m < 2^53. For 0 <= p <= 22 the
// product m * 10^p is below 2^53 * 10^22 < 2^127 and fits an unsigned 128-bit
// integer exactly; a * 10^p is that product shifted by e binary places, and
// the bits shifted out decide the rounding (above half: up; exactly half: to
// the even neighbour). Every step is exact, so the digits are those of the
// exactly rounded value, the same as std::to_chars gives.
#include "common/digits.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace common {

namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

constexpr int kMaxScale = 22;

constexpr u128 pow10_128(int p) {
    u128 r = 1;
    for (int i = 0; i < p; ++i) r *= 10;
    return r;
}

constexpr u64 kPow10[20] = {1ULL,
                            10ULL,
                            100ULL,
                            1000ULL,
                            10000ULL,
                            100000ULL,
                            1000000ULL,
                            10000000ULL,
                            100000000ULL,
                            1000000000ULL,
                            10000000000ULL,
                            100000000000ULL,
                            1000000000000ULL,
                            10000000000000ULL,
                            100000000000000ULL,
                            1000000000000000ULL,
                            10000000000000000ULL,
                            100000000000000000ULL,
                            1000000000000000000ULL,
                            10000000000000000000ULL};

// round(|a| * 10^p) for finite a and 0 <= p <= kMaxScale, ties to even, into
// n; false when the result does not fit 64 bits.
bool round_scaled(double a, int p, u64& n) {
    u64 bits;
    std::memcpy(&bits, &a, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    u64 m = bits & ((1ULL << 52) - 1);
    int e;
    if (biased == 0) {
        e = -1074;  // subnormal (or zero)
    } else {
        m |= 1ULL << 52;
        e = biased - 1075;
    }
    if (m == 0) { n = 0; return true; }
    static constexpr u128 scale[kMaxScale + 1] = {
        pow10_128(0),  pow10_128(1),  pow10_128(2),  pow10_128(3),  pow10_128(4),  pow10_128(5),
        pow10_128(6),  pow10_128(7),  pow10_128(8),  pow10_128(9),  pow10_128(10), pow10_128(11),
        pow10_128(12), pow10_128(13), pow10_128(14), pow10_128(15), pow10_128(16), pow10_128(17),
        pow10_128(18), pow10_128(19), pow10_128(20), pow10_128(21), pow10_128(22)};
    const u128 x = static_cast<u128>(m) * scale[p];
    if (e >= 0) {
        // An integer: exact when it stays below 2^64.
        if (e >= 64 || (x >> (64 - e)) != 0) return false;
        n = static_cast<u64>(x << e);
        return true;
    }
    const int s = -e;
    if (s >= 128) { n = 0; return true; }  // x / 2^s < 2^127 / 2^128: below one half
    u128 q = x >> s;
    const u128 rest = x - (q << s);
    const u128 half = static_cast<u128>(1) << (s - 1);
    if (rest > half || (rest == half && (q & 1) != 0)) ++q;
    if ((q >> 64) != 0) return false;
    n = static_cast<u64>(q);
    return true;
}

// The decimal digits of n, written backwards ending at end; returns where they start.
char* digits_before(char* end, u64 n) {
    static constexpr char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char* p = end;
    while (n >= 100) {
        const unsigned r = static_cast<unsigned>(n % 100);
        n /= 100;
        p -= 2;
        std::memcpy(p, pairs + 2 * r, 2);
    }
    if (n >= 10) {
        p -= 2;
        std::memcpy(p, pairs + 2 * n, 2);
    } else {
        *--p = static_cast<char>('0' + n);
    }
    return p;
}

}  // namespace

int fixed_digits(double a, int d, char* buf, char* end) {
    a = std::fabs(a);
    u64 n;
    if (d <= kMaxScale && round_scaled(a, d, n)) {
        // The digits of n with zeros in front up to d+1 digits ("0.dd" of a
        // value below 1), then the point before the last d.
        char tmp[48];
        char* const tail = tmp + sizeof tmp;
        char* first = digits_before(tail, n);
        while (tail - first < d + 1) *--first = '0';
        const int total = static_cast<int>(tail - first);
        const int ilen = total - d;
        std::memcpy(buf, first, static_cast<std::size_t>(ilen));
        if (d == 0) return ilen;
        buf[ilen] = '.';
        std::memcpy(buf + ilen + 1, first + ilen, static_cast<std::size_t>(d));
        return total + 1;
    }
    auto r = std::to_chars(buf, end, a, std::chars_format::fixed, d);
    return static_cast<int>(r.ptr - buf);
}

int significant_digits(double a, int d, char* digits) {
    a = std::fabs(a);
    if (a == 0.0) {
        std::memset(digits, '0', static_cast<std::size_t>(d));
        return 0;
    }
    if (d <= 19) {
        // a = f * 2^e2 with f in [0.5, 1), so log10(a) lies in
        // [(e2-1) log10(2), e2 log10(2)): k0 is the exponent or one below it.
        int e2 = 0;
        std::frexp(a, &e2);
        int k = static_cast<int>(std::floor((e2 - 1) * 0.30102999566398120)) + 1;
        for (int tries = 0; tries < 3; ++tries) {
            const int p = d - k;
            u64 n;
            if (p < 0 || p > kMaxScale || !round_scaled(a, p, n)) break;
            if (n >= kPow10[d]) { ++k; continue; }  // one place more (or rounded up to 10^d)
            if (n < kPow10[d - 1]) break;           // cannot happen; the general route decides
            digits_before(digits + d, n);  // exactly d digits
            return k;
        }
    }
    // "D.DDDe+XX", or "De+XX" when d is 1.
    char buf[255 + 16];
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, d - 1);
    const char* q = buf;
    int n = 0;
    while (*q != 'e') { if (*q != '.') digits[n++] = *q; ++q; }
    int x = 0;
    std::from_chars(q + (q[1] == '+' ? 2 : 1), r.ptr, x);
    return x + 1;
}

}  // namespace common
