// The parameter block notation of the input files: a block such as
//
//     $INPUT LAM=-1, ITRAD=-2, PHI(3)=0.2, TH=2*-0.4 $
//
// is read into the variables named by a key table that each program supplies
// (key name, type, element count, where the value lives), and written back
// from them. One reader and one writer serve every block of every program.
//
// A program adds a value type of its own (a text, say) by a new KeyType and
// its cases in paramblock.cpp (element size, storing a value, writing an
// element); tables and callers stay as they are. The compiler's switch
// warnings point at every place that needs the new case.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/fixed.hpp"
#include "common/lines.hpp"
#include "common/text.hpp"

namespace common {

enum class KeyType {
    int32,          // std::int32_t; integer form only (a real form is unreadable)
    real64,         // double; real or integer form
    real64_array,   // size doubles, elements 1 .. size
    int16_array,    // size std::int16_t, elements 1 .. size
    real_as_int32,  // read as a real, kept truncated toward zero in a std::int32_t (1.7 keeps 1, -1.9 keeps -1)
    text,           // size characters, blank-padded; given as a quoted text ('..' or "..", a doubled quote
                    // standing for one), cut or padded to size
};

// One key of a table. size is the element count of an array (scalars: 1);
// place points at the first element, of the C++ type that the KeyType names.
struct KeyEntry {
    const char* name;  // upper case, as the writer puts it
    KeyType type;
    int size;
    void* place;
};

// Typed constructors, so that a table cannot pair a key with a variable of the
// wrong type.
inline KeyEntry int32_key(const char* name, std::int32_t& v) { return {name, KeyType::int32, 1, &v}; }
inline KeyEntry real64_key(const char* name, double& v) { return {name, KeyType::real64, 1, &v}; }
inline KeyEntry real_as_int32_key(const char* name, std::int32_t& v) { return {name, KeyType::real_as_int32, 1, &v}; }
inline KeyEntry real64_array_key(const char* name, VecRef<double> a) {
    return {name, KeyType::real64_array, a.size(), a.data()};
}
inline KeyEntry int16_array_key(const char* name, VecRef<std::int16_t> a) {
    return {name, KeyType::int16_array, a.size(), a.data()};
}
template <int N>
KeyEntry text_key(const char* name, Text<N>& t) {
    return {name, KeyType::text, N, &t(1)};
}

enum class BlockResult {
    read,         // the block was found and closed; the keys hold its values
    end_of_file,  // the records ended before the block was found or before it was closed
    unreadable,   // a form error, an unknown key, an element number out of range, too many values, a bad value
                  // or the opening mark of a block before the close
};

// Searches the next block with the given name and reads its items into the
// keys of the table.
//
// The search begins on the next record. It looks for '$' or '&', optionally
// followed by blanks, then the name (without regard to case). While searching,
// an apostrophe, a double quote, a digit, a sign, a decimal point, '(', '/',
// '%' or '!' passes over the rest of its record, so a mark after one of them
// is not seen; names, commas, equals signs and blanks do not hide a later
// mark. A mark followed by another name, or by the end of its record, is
// passed over, so blocks of other names are passed over with their items.
//
// Items are KEY=values or KEY(i)=values (see paramblock.cpp for the full
// grammar); a closing '/', '$' or '&' ends the block and the rest of its
// record is passed over, so the next read begins on the following record.
// A '$' or '&' directly followed by a name other than END opens a block: met
// inside a block, it makes the block unreadable.
//
// Only the keys and elements that the block gives a value change. With
// all_or_nothing every key is put back as it was unless the result is read;
// otherwise the items stored before a fault or before the end of the records
// are kept. why, when given, receives on a fault a short upper-case
// description with the offending text and the record (for the caller's own
// input-error report); it is cleared on read.
// What read_block passed over before the mark of its block: the number of
// records that held anything but blanks, and the first of them (a program
// whose every series carries its block can say that something stood there).
struct PassedOver {
    int records = 0;
    std::string first;
};

BlockResult read_block(LineReader& in, std::string_view name, std::span<const KeyEntry> table,
                       bool all_or_nothing, std::string* why = nullptr, PassedOver* passed = nullptr);

// Whether read_block, searching the block of the given name, would find its
// mark in this record (a reader of values that met the record knows that the
// block stands there).
bool record_opens_block(std::string_view record, std::string_view name);

// The key and the value at fault in a description that read_block left in
// why for the block of the given name: "KEY X: FAULT "TEXT"" where the key
// can be told (the key named by a fault found at a key, else the key before
// the nearest equals sign left of the text), "FAULT "TEXT"" where it cannot,
// and why itself for the end of the file.
std::string block_fault_key(std::string_view why, std::string_view name);

// Writes one block with the given name holding every key of the table, in
// table order, with its current value: integers plainly, reals with 17
// significant digits (so that they read back bit for bit), arrays with all
// their elements, runs of equal elements as r*v, texts quoted without their
// trailing blanks. read_block restores every key
// exactly from it. Reals must be finite (the reader refuses infinities).
void write_block(LineWriter& out, std::string_view name, std::span<const KeyEntry> table);

}  // namespace common
