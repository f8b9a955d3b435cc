// Fixed-length, blank-padded text fields, as the records of the programs hold
// their titles, names and folders. Assignment cuts or pads to the length.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "common/fixed.hpp"

namespace common {

// Position (1-based) of the last non-blank character among the first n
// characters of s (characters beyond the end of s count as blanks); 0 when
// they are all blank.
inline int last_nonblank(std::string_view s, int n) {
    int m = std::min<int>(n, static_cast<int>(s.size()));
    while (m > 0 && s[m - 1] == ' ') --m;
    return m;
}

// Number of characters before the first blank of s (the whole length when s
// holds no blank): the "value up to its first blank" rule.
inline int length_to_first_blank(std::string_view s) {
    auto k = s.find(' ');
    return static_cast<int>(k == std::string_view::npos ? s.size() : k);
}

template <int N>
class Text {
public:
    static_assert(N > 0);
    Text() { std::memset(c_, ' ', N); }
    Text(std::string_view s) { assign(s); }  // NOLINT: implicit on purpose, as a Fortran assignment
    Text(const char* s) { assign(s); }       // NOLINT
    Text(const std::string& s) { assign(s); }  // NOLINT
    Text& operator=(std::string_view s) { assign(s); return *this; }
    Text& operator=(const char* s) { assign(s); return *this; }
    Text& operator=(const std::string& s) { assign(s); return *this; }
    template <int M>
    Text& operator=(const Text<M>& t) { assign(t.view()); return *this; }

    static constexpr int length() { return N; }

    // All N characters, trailing blanks included.
    std::string_view view() const { return std::string_view(c_, N); }
    // The text before its trailing blanks.
    std::string_view trimmed() const { return std::string_view(c_, last_nonblank(view(), N)); }
    // The text before its first blank.
    std::string_view to_first_blank() const { return std::string_view(c_, length_to_first_blank(view())); }
    // Characters i ... j (1-based, inclusive).
    std::string_view sub(int i, int j) const {
        FIXED_RANGE("text", i, N);
        FIXED_RANGE("text", j, N);
        return std::string_view(c_ + i - 1, j - i + 1);
    }
    std::string str() const { return std::string(view()); }

    char& operator()(int i) { FIXED_RANGE("text", i, N); return c_[i - 1]; }
    char operator()(int i) const { FIXED_RANGE("text", i, N); return c_[i - 1]; }

    bool blank() const { return trimmed().empty(); }
    bool operator==(const Text& o) const { return std::memcmp(c_, o.c_, N) == 0; }

private:
    void assign(std::string_view s) {
        std::size_t k = std::min<std::size_t>(s.size(), N);
        // An empty view may carry a null pointer, which memmove must not get.
        if (k > 0) std::memmove(c_, s.data(), k);
        std::memset(c_ + k, ' ', N - k);
    }
    char c_[N];
};

}  // namespace common
