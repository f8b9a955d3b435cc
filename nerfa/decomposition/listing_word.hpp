// The amount of listing, as the decomposition stages read it.
//
// The key OUT is read as 0 full, 1 reduced, 2 without part banners, 3 listing
// to a scratch file; RUNKEYS keeps it with 0 and 1 exchanged (the internal
// word). The stages of the decomposition are written against the internal
// word, the stages above them against the input key: the one type below
// keeps the two readings from being mixed up.
#pragma once

namespace nerfa {

class ListingWord {
public:
    // From the internal word of RUNKEYS (1 full, 0 reduced, 2 without banners).
    static constexpr ListingWord internal(int word) { return ListingWord(word); }
    // From the key OUT as the input block gives it.
    static constexpr ListingWord from_key(int out) { return ListingWord(out == 0 ? 1 : out == 1 ? 0 : out); }

    constexpr bool full() const { return w_ == 1; }
    constexpr bool reduced() const { return w_ == 0; }
    constexpr bool no_banners() const { return w_ == 2; }
    // The internal word itself, for the comparisons with a switch value.
    constexpr int word() const { return w_; }

private:
    constexpr explicit ListingWord(int w) : w_(w) {}
    int w_;
};

}  // namespace nerfa
