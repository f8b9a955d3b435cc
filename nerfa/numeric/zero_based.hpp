// A view of an array indexed from 0, for the polynomial routines whose arrays
// hold the coefficient of z^0 at index 0: c(0) ... c(d) of a polynomial of
// degree d. It is a 1-based view shifted by one, so the index checks of the
// test build cover it too.
#pragma once

#include <type_traits>

#include "common/fixed.hpp"

namespace nerfa {

template <class T>
class Vec0Ref {
public:
    Vec0Ref() = default;
    Vec0Ref(common::VecRef<T> v) : v_(v) {}  // NOLINT: element 1 of v is element 0 here
    template <int N>
    Vec0Ref(common::Vec<std::remove_const_t<T>, N>& v) : v_(v.ref()) {}  // NOLINT
    template <int N>
        requires std::is_const_v<T>
    Vec0Ref(const common::Vec<std::remove_const_t<T>, N>& v) : v_(v.ref()) {}  // NOLINT
    template <class U>
        requires(std::is_const_v<T> && std::is_same_v<U, std::remove_const_t<T>>)
    Vec0Ref(const Vec0Ref<U>& v) : v_(v.base()) {}  // NOLINT

    T& operator()(int i) const { return v_(i + 1); }
    // Highest index the view holds.
    int last() const { return v_.size() - 1; }
    common::VecRef<T> base() const { return v_; }

private:
    common::VecRef<T> v_;
};

// A 0-based array of fixed capacity, indices 0 ... N-1.
template <class T, int N>
struct Vec0 {
    common::Vec<T, N> v;
    T& operator()(int i) { return v(i + 1); }
    const T& operator()(int i) const { return v(i + 1); }
    operator Vec0Ref<T>() { return Vec0Ref<T>(v.ref()); }              // NOLINT
    operator Vec0Ref<const T>() const { return Vec0Ref<const T>(v.ref()); }  // NOLINT
    void fill(const T& x) { v.fill(x); }
};

}  // namespace nerfa
