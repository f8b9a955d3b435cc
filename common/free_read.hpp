// Free-layout (list-directed) input of number lists, and the number forms
// that the block notation shares with it.
//
// A list is read record by record through a LineReader. Blanks, commas and
// record ends separate values; r*v stands for r copies of v and r* for r
// empty values; an empty value (nothing but blanks between two commas, or a
// comma before the first value) leaves its item as it was; a slash ends the
// list early. A read takes whole records: once the last item has its value,
// the rest of that record is passed over and the next read begins on the
// next record.
#pragma once

#include <string>
#include <string_view>

#include "common/lines.hpp"

namespace common {

enum class FreeStatus {
    ok,           // every item has been given a value, left empty, or the list ended with '/'
    end_of_file,  // the records ended before the n-th item
    bad_value,    // a value is not a number of the required kind (1.5 for an integer, say)
};

// Where a read ended at a value that is not a number of the required kind.
// A caller that can tell how many items the list has may go on after it:
// rest is what a read of the remaining items takes as its first record.
struct FreeFault {
    int item = 0;       // the first item the value stood for, counted from 0
    int items = 1;      // the items it stood for: r of "r*v" (at most those left), else 1
    std::string token;  // the value as it stands in the record, repetition included
    // The record after the value and its separator (the blanks and a comma
    // that follow it in the same record). Only a comma that opens a later
    // record is then read as an empty value, where after the value it would
    // only separate.
    std::string rest;
    // Set, with status ok, where a slash ended the list before the n-th item:
    // item is then the number of items done, token "/", rest the record after
    // the slash (a caller that knows the list holds n items may read on).
    bool slash = false;
};

// Reads n integers in free layout into items[0 .. n-1].
// Items before a fault keep what was read into them; items after it, or left
// empty, or after a slash, keep their values. n <= 0 reads no record.
// fault, when given, receives on bad_value what stood at the fault, and is
// marked slash where a slash ended the list early.
FreeStatus read_free_ints(LineReader& in, int* items, int n, FreeFault* fault = nullptr);

// Reads n reals in free layout into items[0 .. n-1]; as read_free_ints, with
// the real number form of parse_real.
FreeStatus read_free_reals(LineReader& in, double* items, int n, FreeFault* fault = nullptr);

// Integer form: an optional sign followed by one or more digits, nothing else.
// False for any other text and for a value outside the range of long long.
bool parse_int(std::string_view s, long long& v);

// Real form: an optional sign, digits with an optional decimal point (at least
// one digit), and an optional exponent: E, D or Q in either case, an optional
// sign and one or more digits. An integer form is a valid real. The value is
// the correctly rounded double of the decimal; a value too small for a double
// becomes zero or a subnormal, as rounding gives; a value beyond the largest
// double is refused (false), so that every real read is finite.
bool parse_real(std::string_view s, double& v);

// Splits a value text at its repetition: "r*v" gives count r and value "v",
// "r*" gives count r and an empty value (r empty values), a text without '*'
// gives count 1 and the whole text. False when the count before '*' is not a
// positive integer written without a sign (0*, -2*, +2*, *v).
bool split_repeat(std::string_view token, long long& count, std::string_view& value);

}  // namespace common
