// Evaluation of a trend method in enough precision, with a measured bound
// on the error of what it returns.
//
// A first-order rounding error is proportional to the unit roundoff, so two
// runs of one computation in precisions of b1 < b2 bits differ by about the
// error of the first, and the second is about 2^(b2 - b1) times closer.
// The method runs in double and in float: where the two agree to
// kFloatAgreement of the largest filtered value (so that the double result
// is off by about 2^-29 of that, 2e-13) the double result stands. Otherwise
// it runs in long double (64 bits): where double and long double agree to
// kDoubleAgreement the double result stands; where they agree to
// kLongDoubleAgreement the long double one does (off by about 1e-9 of the
// largest value at most). Otherwise it runs in 113-bit arithmetic, measured
// by the long double run while their gap is of first order (at most
// kWideAgreement), else by a run rounded to 96 bits after every operation
// (error about 2^-17 of the gap, at most about 8e-9 of the largest value). A
// larger gap, or a failure of the measuring run where the 113-bit one
// succeeded, means that the result cannot be trusted to the digits the files
// print: status kBeyondPrecision. Ordinary settings stop at the first step,
// with the double result as before; only the hard ones (high orders, low
// cut-offs) go further.
#pragma once

#include <algorithm>
#include <limits>

#include "common/fixed.hpp"
#include "golva/numerics/wide_real.hpp"

namespace golva {

inline constexpr int kBeyondPrecision = 9;
inline constexpr double kFloatAgreement = 1e-4;
inline constexpr double kDoubleAgreement = 1e-10;
inline constexpr double kLongDoubleAgreement = 2e-6;
inline constexpr double kWideAgreement = 1e-3;

namespace detail {

inline constexpr double kNoAgreement = std::numeric_limits<double>::infinity();

// The capacity of a series in the method's own real type.
inline constexpr int kWideSeries = 700;

template <class T>
inline common::Vec<T, kWideSeries> wide_series;

// max |a - b| / max |b| over 1..n; infinite where a value is not finite.
template <class A, class B>
double relative_gap(common::VecRef<const A> a, common::VecRef<const B> b, int n) {
    quad gap = 0, top = 0;
    for (int t = 1; t <= n; ++t) {
        const quad x = to_quad(a(t)), y = to_quad(b(t));
        if (!finite_real(x) || !finite_real(y)) return kNoAgreement;
        gap = std::max(gap, abs_of(x - y));
        top = std::max(top, abs_of(y));
    }
    if (top == 0) return gap == 0 ? 0.0 : detail::kNoAgreement;
    return to_double(gap / top);
}

}  // namespace detail

// run(VecRef<T> x) -> status: the method in the real type T on x, which
// holds the series X(1..n_in) on entry; 0 when x(1..n_out) holds its result.
// On return X(1..n_out) holds the result when the status is 0 and is
// unchanged otherwise; the status is the method's own or kBeyondPrecision.
// gap_out receives the measured gap of the result that stands (or of the
// refused one).
template <class Run>
int evaluate_precisely(Run&& run, common::VecRef<double> X, int n_in, int n_out, int n_check, double& gap_out) {
    using detail::wide_series;
    auto load = [&](auto& w) {
        for (int t = 1; t <= n_in; ++t) w(t) = X(t);
        return w.ref();
    };
    auto& xd = wide_series<double>;
    const int sd = run(load(xd));
    if (sd == 0) {
        auto& xf = wide_series<float>;
        if (run(load(xf)) == 0) {
            gap_out = detail::relative_gap<float, double>(xf.ref(), xd.ref(), n_check);
            if (gap_out <= kFloatAgreement) {
                for (int t = 1; t <= n_out; ++t) X(t) = xd(t);
                return 0;
            }
        }
    }
    auto& xl = wide_series<long double>;
    const int sl = run(load(xl));
    gap_out = detail::kNoAgreement;
    if (sd == 0 && sl == 0) {
        gap_out = detail::relative_gap<double, long double>(xd.ref(), xl.ref(), n_check);
        if (gap_out <= kDoubleAgreement) {
            for (int t = 1; t <= n_out; ++t) X(t) = xd(t);
            return 0;
        }
        if (gap_out <= kLongDoubleAgreement) {
            for (int t = 1; t <= n_out; ++t) X(t) = static_cast<double>(xl(t));
            return 0;
        }
    }
    auto& xq = wide_series<quad>;
    const int sq = run(load(xq));
    if (sq != 0) return sq;
    // The long double result measures the 113-bit one where their gap is
    // still of first order (2^49 times the error of the 113-bit result);
    // beyond it, or where long double failed, the 96-bit run does.
    double gap = sl == 0 ? detail::relative_gap<long double, quad>(xl.ref(), xq.ref(), n_check) : detail::kNoAgreement;
    if (!(gap <= kWideAgreement)) {
        auto& xr = wide_series<Real96>;
        const int sr = run(load(xr));
        gap = sr == 0 ? detail::relative_gap<Real96, quad>(xr.ref(), xq.ref(), n_check) : detail::kNoAgreement;
    }
    gap_out = gap;
    if (!(gap <= kWideAgreement)) return kBeyondPrecision;
    for (int t = 1; t <= n_out; ++t) X(t) = to_double(xq(t));
    return 0;
}

}  // namespace golva
