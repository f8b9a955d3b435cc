// Checks of an INPUT key table as a program uses it: each key at its
// documented default, and each key read as its documented type and size by
// the program's block reader. A test lists the keys with their documented
// defaults and the cells that hold them; the program's reader is handed in
// as a function that starts a fresh run, sets the defaults, reads the one
// block given and returns the status of the read.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace test_support {

// How the block notation takes a key: a 4-byte integer (an integer form
// only), an 8-byte real, a real kept truncated toward zero in an integer, an
// array of `size` reals or of `size` 2-byte integers, or a text of `size`
// characters (given quoted, cut or padded to its size).
enum class KeyKind { integer, real, real_kept_integer, reals, shorts, text };

struct DocumentedKey {
    const char* name;
    KeyKind kind;
    int size;         // elements of an array, characters of a text; 1 for the rest
    double expected;  // the default of every element (not used for a text)
    std::function<double(int)> cell;    // the value the program holds (element i of an array)
    std::function<std::string()> text;  // a text key: all its characters as the program holds them
};

inline DocumentedKey integer_key(const char* name, double v, std::function<double(int)> cell) {
    return {name, KeyKind::integer, 1, v, std::move(cell), nullptr};
}
inline DocumentedKey real_key(const char* name, double v, std::function<double(int)> cell) {
    return {name, KeyKind::real, 1, v, std::move(cell), nullptr};
}
inline DocumentedKey array_key(const char* name, KeyKind kind, int size, double v, std::function<double(int)> cell) {
    return {name, kind, size, v, std::move(cell), nullptr};
}
// A text key whose default is all blanks.
inline DocumentedKey blank_text_key(const char* name, int size, std::function<std::string()> text) {
    return {name, KeyKind::text, size, 0, nullptr, std::move(text)};
}

inline bool is_array(KeyKind k) { return k == KeyKind::reals || k == KeyKind::shorts; }

// Every key at its documented default (every element of an array; a text all blanks).
inline void expect_documented_defaults(const std::vector<DocumentedKey>& keys) {
    for (const DocumentedKey& key : keys) {
        if (key.kind == KeyKind::text) {
            EXPECT_EQ(key.text(), std::string(static_cast<std::size_t>(key.size), ' ')) << key.name;
        } else if (is_array(key.kind)) {
            for (int i = 1; i <= key.size; ++i) EXPECT_EQ(key.cell(i), key.expected) << key.name << "(" << i << ")";
        } else {
            EXPECT_EQ(key.cell(0), key.expected) << key.name;
        }
    }
}

// The type of each key as the reader takes it, `refused` being the status of
// an unreadable block: an integer key holds a value beyond 2 bytes and
// refuses a real form (and no key changes); a real key holds 1.5; a real
// kept as an integer holds 1.5 as 1; an array has elements 1 to its size and
// no further one, and a 2-byte integer array refuses a real form; a text
// takes a quoted text cut to its size and refuses a number.
inline void expect_documented_types(const std::vector<DocumentedKey>& keys,
                                    const std::function<int(const std::string&)>& read, int refused) {
    for (const DocumentedKey& key : keys) {
        SCOPED_TRACE(key.name);
        auto block = [&key](const std::string& item) { return std::string(" $INPUT ") + key.name + item + " $"; };
        const std::string last = "(" + std::to_string(key.size) + ")";
        const std::string beyond = "(" + std::to_string(key.size + 1) + ")";
        switch (key.kind) {
        case KeyKind::integer:
            ASSERT_EQ(read(block("=100000")), 0);
            EXPECT_EQ(key.cell(0), 100000.0);
            EXPECT_EQ(read(block("=1.5")), refused);
            EXPECT_EQ(key.cell(0), key.expected);
            break;
        case KeyKind::real:
            ASSERT_EQ(read(block("=1.5")), 0);
            EXPECT_EQ(key.cell(0), 1.5);
            break;
        case KeyKind::real_kept_integer:
            ASSERT_EQ(read(block("=1.5")), 0);
            EXPECT_EQ(key.cell(0), 1.0);
            break;
        case KeyKind::reals:
        case KeyKind::shorts: {
            const bool reals = key.kind == KeyKind::reals;
            ASSERT_EQ(read(block(last + (reals ? "=1.5" : "=7"))), 0);
            EXPECT_EQ(key.cell(key.size), reals ? 1.5 : 7.0);
            if (key.size > 1) {
                EXPECT_EQ(key.cell(key.size - 1), key.expected);
            }
            EXPECT_EQ(read(block(beyond + "=7")), refused);
            if (!reals) {
                EXPECT_EQ(read(block(last + "=1.5")), refused);
            }
            break;
        }
        case KeyKind::text: {
            // One character more than the text holds: the last is cut.
            const std::string given(static_cast<std::size_t>(key.size) + 1, 'y');
            ASSERT_EQ(read(block("='" + given + "'")), 0);
            EXPECT_EQ(key.text(), given.substr(0, static_cast<std::size_t>(key.size)));
            ASSERT_EQ(read(block("='y'")), 0);
            EXPECT_EQ(key.text(), "y" + std::string(static_cast<std::size_t>(key.size) - 1, ' '));
            EXPECT_EQ(read(block("=1")), refused);
            break;
        }
        }
    }
}

}  // namespace test_support
