// Fixed-capacity arrays indexed from 1, as the methods number their elements,
// and non-owning views for routines that take "an array and its leading
// dimension" or work on part of a shared work area.
//
// Nothing here allocates. With FIXED_CHECK defined (the test build) every
// index is range-checked and a bad one aborts with the index and the bound;
// without it the accessors compile to plain pointer arithmetic.
//
// A program may install a fault handler (set_fixed_fault_handler) that turns
// a failed check into something it can recover from, typically an exception
// that its series loop catches; without one a failed check aborts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace common {

// Called with the kind of access, the index and the bound of a failed check.
// It must not return normally (throw or end the process); if it does, the
// check aborts as without a handler.
using FixedFaultHandler = void (*)(const char* what, long index, long bound);

inline FixedFaultHandler& fixed_fault_handler_slot() {
    static FixedFaultHandler handler = nullptr;
    return handler;
}

// Installs handler (nullptr restores the abort) and returns the previous one.
inline FixedFaultHandler set_fixed_fault_handler(FixedFaultHandler handler) {
    FixedFaultHandler previous = fixed_fault_handler_slot();
    fixed_fault_handler_slot() = handler;
    return previous;
}

[[noreturn]] inline void fixed_index_fault(const char* what, long index, long bound) {
    if (FixedFaultHandler h = fixed_fault_handler_slot()) h(what, index, bound);
    std::fprintf(stderr, "fixed array: %s index %ld outside 1..%ld\n", what, index, bound);
    std::abort();
}

#ifdef FIXED_CHECK
#define FIXED_RANGE(what, i, n) \
    do { if ((i) < 1 || (i) > (n)) ::common::fixed_index_fault(what, (i), (n)); } while (0)
#else
#define FIXED_RANGE(what, i, n) do { } while (0)
#endif

// A view of n consecutive elements, v(1) ... v(n).
template <class T>
class VecRef {
public:
    constexpr VecRef() = default;
    constexpr VecRef(T* first, int n) : p_(first), n_(n) {}

    T& operator()(int i) const { FIXED_RANGE("vector", i, n_); return p_[i - 1]; }
    int size() const { return n_; }
    T* data() const { return p_; }

    // The tail v(k), v(k+1), ... as a view whose element 1 is v(k).
    VecRef from(int k) const {
        if (k != n_ + 1) FIXED_RANGE("vector tail", k, n_);
        return VecRef(p_ + (k - 1), n_ - k + 1);
    }
    // Elements i ... i+len-1 as a view whose element 1 is v(i).
    VecRef part(int i, int len) const {
        if (len > 0) { FIXED_RANGE("vector part", i, n_); FIXED_RANGE("vector part", i + len - 1, n_); }
        return VecRef(p_ + (i - 1), len);
    }
    operator VecRef<const T>() const { return VecRef<const T>(p_, n_); }

    void fill(const T& x) const { std::fill(p_, p_ + n_, x); }

private:
    T* p_ = nullptr;
    int n_ = 0;
};

// A view of a column-major matrix with leading dimension ld: a(i, j) is
// element (i-1) + (j-1)*ld of the storage.
template <class T>
class MatRef {
public:
    constexpr MatRef() = default;
    constexpr MatRef(T* first, int ld, int rows, int cols) : p_(first), ld_(ld), rows_(rows), cols_(cols) {}

    T& operator()(int i, int j) const {
        FIXED_RANGE("matrix row", i, rows_);
        FIXED_RANGE("matrix column", j, cols_);
        return p_[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ld_];
    }
    int ld() const { return ld_; }
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    T* data() const { return p_; }

    VecRef<T> col(int j) const {
        FIXED_RANGE("matrix column", j, cols_);
        return VecRef<T>(p_ + static_cast<std::ptrdiff_t>(j - 1) * ld_, rows_);
    }
    // The submatrix whose element (1,1) is a(i, j), same leading dimension.
    MatRef sub(int i, int j) const {
        FIXED_RANGE("matrix row", i, rows_);
        FIXED_RANGE("matrix column", j, cols_);
        return MatRef(p_ + (i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ld_, ld_, rows_ - i + 1, cols_ - j + 1);
    }
    operator MatRef<const T>() const { return MatRef<const T>(p_, ld_, rows_, cols_); }

private:
    T* p_ = nullptr;
    int ld_ = 0, rows_ = 0, cols_ = 0;
};

// An owning vector of fixed capacity N, indexed 1 ... N.
template <class T, int N>
struct Vec {
    static_assert(N > 0);
    T e[N] = {};

    T& operator()(int i) { FIXED_RANGE("vector", i, N); return e[i - 1]; }
    const T& operator()(int i) const { FIXED_RANGE("vector", i, N); return e[i - 1]; }
    static constexpr int size() { return N; }
    T* data() { return e; }
    const T* data() const { return e; }

    VecRef<T> ref() { return VecRef<T>(e, N); }
    VecRef<const T> ref() const { return VecRef<const T>(e, N); }
    operator VecRef<T>() { return ref(); }
    operator VecRef<const T>() const { return ref(); }
    VecRef<T> from(int k) { return ref().from(k); }
    VecRef<const T> from(int k) const { return ref().from(k); }

    void fill(const T& x) { std::fill(e, e + N, x); }
    bool operator==(const Vec&) const = default;
};

// An owning matrix of R rows and C columns, stored by columns (leading dimension R).
template <class T, int R, int C>
struct Mat {
    static_assert(R > 0 && C > 0);
    T e[R * C] = {};

    T& operator()(int i, int j) {
        FIXED_RANGE("matrix row", i, R);
        FIXED_RANGE("matrix column", j, C);
        return e[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * R];
    }
    const T& operator()(int i, int j) const {
        FIXED_RANGE("matrix row", i, R);
        FIXED_RANGE("matrix column", j, C);
        return e[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * R];
    }
    static constexpr int rows() { return R; }
    static constexpr int cols() { return C; }
    static constexpr int ld() { return R; }
    T* data() { return e; }
    const T* data() const { return e; }

    MatRef<T> ref() { return MatRef<T>(e, R, R, C); }
    MatRef<const T> ref() const { return MatRef<const T>(e, R, R, C); }
    operator MatRef<T>() { return ref(); }
    operator MatRef<const T>() const { return ref(); }
    VecRef<T> col(int j) { return ref().col(j); }
    VecRef<const T> col(int j) const { return ref().col(j); }

    void fill(const T& x) { std::fill(e, e + R * C, x); }
};

}  // namespace common
