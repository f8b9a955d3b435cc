// Wider real types for the trend methods, and the few functions of them (and
// of float, the narrow run that measures a double result) the numerics take.
//
// The trend methods cancel heavily at high orders and low cut-offs: the
// filters' coefficients grow like 2^N while the series' trend passes through
// them almost unchanged, so that a recursion in double loses about
// (2/wc)^N of its digits. The methods therefore run, where double precision
// does not carry them, in 113-bit arithmetic (`quad`), and check that result
// against the same computation rounded to 96 bits after every operation
// (`Real96`): for a first-order error the two differ by about 2^17 times the
// error of the 113-bit result.
#pragma once

#include <cmath>

namespace golva {

using quad = __float128;

// A 113-bit value rounded to 96 significant bits after every operation.
class Real96 {
public:
    Real96() = default;
    Real96(double x) : v_(x) {}  // NOLINT: converts like a built-in real
    Real96(int x) : v_(x) {}     // NOLINT
    explicit Real96(quad x) : v_(round(x)) {}
    explicit operator double() const { return static_cast<double>(v_); }
    quad value() const { return v_; }

    Real96& operator+=(Real96 b) { v_ = round(v_ + b.v_); return *this; }
    Real96& operator-=(Real96 b) { v_ = round(v_ - b.v_); return *this; }
    Real96& operator*=(Real96 b) { v_ = round(v_ * b.v_); return *this; }
    Real96& operator/=(Real96 b) { v_ = round(v_ / b.v_); return *this; }
    friend Real96 operator+(Real96 a, Real96 b) { return a += b; }
    friend Real96 operator-(Real96 a, Real96 b) { return a -= b; }
    friend Real96 operator*(Real96 a, Real96 b) { return a *= b; }
    friend Real96 operator/(Real96 a, Real96 b) { return a /= b; }
    friend Real96 operator-(Real96 a) { Real96 r; r.v_ = -a.v_; return r; }
    friend bool operator<(Real96 a, Real96 b) { return a.v_ < b.v_; }
    friend bool operator>(Real96 a, Real96 b) { return a.v_ > b.v_; }
    friend bool operator<=(Real96 a, Real96 b) { return a.v_ <= b.v_; }
    friend bool operator>=(Real96 a, Real96 b) { return a.v_ >= b.v_; }
    friend bool operator==(Real96 a, Real96 b) { return a.v_ == b.v_; }

private:
    // Veltkamp's split: x rounded to nearest with 113 - 17 = 96 bits.
    static quad round(quad x) {
        const quad c = x * static_cast<quad>(131073.0);  // 2^17 + 1
        return c + (x - c);
    }
    quad v_ = 0;
};

inline float abs_of(float x) { return std::fabs(x); }
inline double abs_of(double x) { return std::fabs(x); }
inline long double abs_of(long double x) { return std::fabs(x); }
inline quad abs_of(quad x) { return x < 0 ? -x : x; }
inline Real96 abs_of(Real96 x) { return x < Real96(0) ? -x : x; }

inline float sqrt_of(float x) { return std::sqrt(x); }
inline double sqrt_of(double x) { return std::sqrt(x); }
inline long double sqrt_of(long double x) { return std::sqrt(x); }
// Newton's iteration from the double root: each step doubles the 53 bits.
inline quad sqrt_of(quad x) {
    if (!(x > 0)) return x == 0 ? x : static_cast<quad>(std::sqrt(-1.0));
    quad y = std::sqrt(static_cast<double>(x));
    if (!(y > 0) || !std::isfinite(static_cast<double>(y))) return y;
    y = (y + x / y) / 2;
    y = (y + x / y) / 2;
    return y;
}
inline Real96 sqrt_of(Real96 x) { return Real96(sqrt_of(x.value())); }

inline bool finite_real(float x) { return std::isfinite(x); }
inline bool finite_real(double x) { return std::isfinite(x); }
inline bool finite_real(long double x) { return std::isfinite(x); }
inline bool finite_real(quad x) { return x - x == 0; }
inline bool finite_real(Real96 x) { return finite_real(x.value()); }

inline double to_double(float x) { return x; }
inline double to_double(double x) { return x; }
inline double to_double(long double x) { return static_cast<double>(x); }
inline double to_double(quad x) { return static_cast<double>(x); }
inline double to_double(Real96 x) { return static_cast<double>(x); }

inline quad to_quad(float x) { return x; }
inline quad to_quad(double x) { return x; }
inline quad to_quad(long double x) { return static_cast<quad>(x); }
inline quad to_quad(quad x) { return x; }
inline quad to_quad(Real96 x) { return x.value(); }

}  // namespace golva
