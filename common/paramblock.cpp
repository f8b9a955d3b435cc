#include "common/paramblock.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "common/free_read.hpp"

// Grammar of a block, after its opening mark and name:
//
//   item     := key [ '(' i ')' ] '=' values
//   key      := letter { letter | digit | '_' | '$' }      (looked up without regard to case)
//   values   := value-list of numbers, r*v, r* and empty values, or one quoted text
//   close    := '/' | '$' | '&'                             (rest of its record passed over)
//
// Blanks, record ends and comments ('!' to the end of the record) separate
// anywhere; they may also stand around '=' and inside the parentheses. A
// comma after a value only separates; a comma directly after '=' or after
// another comma is an empty value, which leaves its element as it was and
// counts as one. A key that follows a value (or a comma) begins the next item.
// A close may stand wherever a key or a value may stand. A '$' or '&'
// directly followed by a name other than END is the opening mark of a block:
// met before the close, it makes the block unreadable rather than closing it,
// so that a block left open does not take in the block after it.
//
// Choices where the notation leaves freedom: a comma right after the block
// name is passed over; KEY= followed directly by a close gives the key no
// value; an element number on a scalar key, a real form for an integer key
// and an integer out of the key's range make the block unreadable.

namespace common {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char to_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool is_close(char c) { return c == '/' || c == '$' || c == '&'; }

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (to_upper(a[i]) != to_upper(b[i])) return false;
    return true;
}

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = to_upper(c);
    return u;
}

// ---- the value types ----------------------------------------------------

bool is_array(KeyType t) {
    switch (t) {
        case KeyType::int32:
        case KeyType::real64:
        case KeyType::real_as_int32:
        case KeyType::text: return false;
        case KeyType::real64_array:
        case KeyType::int16_array: return true;
    }
    return false;
}

// Number of elements a key holds: scalars hold one whatever their size field says.
int capacity(const KeyEntry& k) { return is_array(k.type) ? k.size : 1; }

std::size_t element_bytes(KeyType t) {
    switch (t) {
        case KeyType::int32:
        case KeyType::real_as_int32: return sizeof(std::int32_t);
        case KeyType::real64:
        case KeyType::real64_array: return sizeof(double);
        case KeyType::int16_array: return sizeof(std::int16_t);
        case KeyType::text: return 1;
    }
    return 0;
}

// Bytes of storage that a key's value takes (a text: its length).
std::size_t key_bytes(const KeyEntry& k) {
    return k.type == KeyType::text ? static_cast<std::size_t>(k.size) : element_bytes(k.type) * capacity(k);
}

bool is_quote(char c) { return c == '\'' || c == '"'; }

// The characters of a quoted text token ("'IT''S'" gives IT'S). False when
// the token is not a complete quoted text.
bool unquote(std::string_view t, std::string& out) {
    if (t.size() < 2 || !is_quote(t.front()) || t.back() != t.front()) return false;
    const char q = t.front();
    out.clear();
    for (std::size_t i = 1; i + 1 < t.size(); ++i) {
        if (t[i] == q) {
            if (i + 2 >= t.size() || t[i + 1] != q) return false;  // a lone quote inside
            ++i;
        }
        out += t[i];
    }
    return true;
}

// Converts one value text for the key's type and stores it into elements
// first .. first+count-1 (1-based). False when the text is not a value of
// that type; nothing is stored then.
bool store_value(const KeyEntry& k, int first, int count, std::string_view text) {
    if (k.type != KeyType::text && !text.empty() && is_quote(text.front())) return false;
    switch (k.type) {
        case KeyType::text: {
            std::string s;
            if (count != 1 || !unquote(text, s)) return false;
            auto* p = static_cast<char*>(k.place);
            const std::size_t n = std::min<std::size_t>(s.size(), static_cast<std::size_t>(k.size));
            std::memcpy(p, s.data(), n);
            std::memset(p + n, ' ', static_cast<std::size_t>(k.size) - n);
            return true;
        }
        case KeyType::int32: {
            long long v = 0;
            if (!parse_int(text, v) || v < INT32_MIN || v > INT32_MAX) return false;
            auto* p = static_cast<std::int32_t*>(k.place) + (first - 1);
            for (int m = 0; m < count; ++m) p[m] = static_cast<std::int32_t>(v);
            return true;
        }
        case KeyType::int16_array: {
            long long v = 0;
            if (!parse_int(text, v) || v < INT16_MIN || v > INT16_MAX) return false;
            auto* p = static_cast<std::int16_t*>(k.place) + (first - 1);
            for (int m = 0; m < count; ++m) p[m] = static_cast<std::int16_t>(v);
            return true;
        }
        case KeyType::real64:
        case KeyType::real64_array: {
            double v = 0.0;
            if (!parse_real(text, v)) return false;
            auto* p = static_cast<double*>(k.place) + (first - 1);
            for (int m = 0; m < count; ++m) p[m] = v;
            return true;
        }
        case KeyType::real_as_int32: {
            double v = 0.0;
            if (!parse_real(text, v)) return false;
            double t = std::trunc(v);
            if (t < INT32_MIN || t > INT32_MAX) return false;
            auto* p = static_cast<std::int32_t*>(k.place) + (first - 1);
            for (int m = 0; m < count; ++m) p[m] = static_cast<std::int32_t>(t);
            return true;
        }
    }
    return false;
}

// Element i (1-based) of a key as the writer puts it. Reals take 17
// significant digits, the fewest that bring every double back bit for bit;
// the shortest of %g's two forms is used and its exponent letter made upper case.
std::string format_element(const KeyEntry& k, int i) {
    char buf[40];
    std::to_chars_result r{};
    switch (k.type) {
        case KeyType::text: {
            const std::string_view t(static_cast<const char*>(k.place), static_cast<std::size_t>(k.size));
            std::string s = "'";
            for (char c : t.substr(0, static_cast<std::size_t>(last_nonblank(t, k.size)))) {
                if (c == '\'') s += c;
                s += c;
            }
            return s + "'";
        }
        case KeyType::int32:
        case KeyType::real_as_int32:
            r = std::to_chars(buf, buf + sizeof buf, static_cast<const std::int32_t*>(k.place)[i - 1]);
            break;
        case KeyType::int16_array:
            r = std::to_chars(buf, buf + sizeof buf, static_cast<const std::int16_t*>(k.place)[i - 1]);
            break;
        case KeyType::real64:
        case KeyType::real64_array:
            r = std::to_chars(buf, buf + sizeof buf, static_cast<const double*>(k.place)[i - 1],
                              std::chars_format::general, 17);
            for (char* c = buf; c != r.ptr; ++c) *c = to_upper(*c);
            break;
    }
    return std::string(buf, r.ptr);
}

// True when elements i and j of a key hold the same bits (so 0.0 and -0.0 are
// not written as one run).
bool same_elements(const KeyEntry& k, int i, int j) {
    std::size_t b = element_bytes(k.type);
    const auto* p = static_cast<const unsigned char*>(k.place);
    return std::memcmp(p + (i - 1) * b, p + (j - 1) * b, b) == 0;
}

// ---- reading ---------------------------------------------------------------

// The current record of the input and the position of the scan in it.
struct Records {
    LineReader& in;
    std::string line;
    std::size_t pos = 0;

    bool next() {
        if (!in.next_line(line)) return false;
        pos = 0;
        return true;
    }
};

// End of a name after a letter at i: letters, digits, underscores and, when
// dollar is set (keys), dollar signs.
std::size_t name_end(const std::string& s, std::size_t i, bool dollar) {
    ++i;
    while (i < s.size() && (is_letter(s[i]) || is_digit(s[i]) || s[i] == '_' || (dollar && s[i] == '$'))) ++i;
    return i;
}

// The end of the name of the first mark of one record followed by the block
// name, or npos when the record holds none (the search rule of read_block).
std::size_t block_mark_end(const std::string& s, std::string_view name) {
    std::size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == '$' || c == '&') {
            std::size_t j = i + 1;
            while (j < s.size() && is_blank(s[j])) ++j;
            if (j < s.size() && is_letter(s[j])) {
                // A block name ends before '$', so that "$INPUT$" is the empty block INPUT.
                std::size_t e = name_end(s, j, false);
                if (same_name(std::string_view(s).substr(j, e - j), name)) return e;
                i = e;
            } else {
                i = i + 1;
            }
            continue;
        }
        if (is_letter(c)) {
            i = name_end(s, i, false);  // digits within a name do not hide a later mark
            continue;
        }
        if (c == '\'' || c == '"' || is_digit(c) || c == '+' || c == '-' || c == '.' || c == '(' || c == '/' ||
            c == '%' || c == '!')
            break;  // the rest of this record is passed over
        ++i;
    }
    return std::string::npos;
}

// Searches the records for a mark followed by the block name. On success the
// scan stands just after the name in the current record.
bool find_block(Records& r, std::string_view name, PassedOver* passed) {
    while (r.next()) {
        const std::string& s = r.line;
        if (const std::size_t e = block_mark_end(s, name); e != std::string::npos) {
            r.pos = e;
            return true;
        }
        // A record without the mark, counted when it holds anything but blanks.
        if (passed && s.find_first_not_of(" \t\r") != std::string::npos && passed->records++ == 0)
            passed->first = s;
    }
    return false;
}

enum class Tok { key, value, comma, equals, element, close, mark, end_of_file };

struct Token {
    Tok kind;
    std::string_view text;  // into r.line; valid until the next record is fetched
};

// The next token of the block, passing over blanks, comments and record ends.
Token next_token(Records& r) {
    for (;;) {
        const std::string& s = r.line;
        if (r.pos >= s.size()) {
            if (!r.next()) return {Tok::end_of_file, {}};
            continue;
        }
        char c = s[r.pos];
        std::size_t b = r.pos;
        if (is_blank(c)) { ++r.pos; continue; }
        if (c == '!') { r.pos = s.size(); continue; }
        if ((c == '$' || c == '&') && r.pos + 1 < s.size() && is_letter(s[r.pos + 1])) {
            const std::size_t e = name_end(s, r.pos + 1, false);
            if (!same_name(std::string_view(s).substr(r.pos + 1, e - r.pos - 1), "END")) {
                r.pos = e;
                return {Tok::mark, std::string_view(s).substr(b, e - b)};
            }
        }
        if (c == ',' || c == '=' || is_close(c)) {
            ++r.pos;
            return {c == ',' ? Tok::comma : c == '=' ? Tok::equals : Tok::close, std::string_view(s).substr(b, 1)};
        }
        if (c == '(') {
            // Up to the closing parenthesis on this record (to the record end if there is none).
            auto e = s.find(')', b);
            r.pos = e == std::string::npos ? s.size() : e + 1;
            return {Tok::element, std::string_view(s).substr(b, r.pos - b)};
        }
        if (is_letter(c)) {
            r.pos = name_end(s, b, true);
            return {Tok::key, std::string_view(s).substr(b, r.pos - b)};
        }
        if (is_quote(c)) {
            // A quoted text runs to its closing quote (a doubled quote stands
            // for one); without one, to the end of the record.
            std::size_t e = b + 1;
            while (e < s.size()) {
                if (s[e] == c) {
                    if (e + 1 < s.size() && s[e + 1] == c) { e += 2; continue; }
                    ++e;
                    break;
                }
                ++e;
            }
            r.pos = e;
            return {Tok::value, std::string_view(s).substr(b, e - b)};
        }
        // Anything else begins a value, which runs to the next separator,
        // comment or close; whether it is a number is decided when it is stored.
        std::size_t e = b;
        while (e < s.size() && !is_blank(s[e]) && s[e] != ',' && s[e] != '!' && !is_close(s[e])) ++e;
        r.pos = e;
        return {Tok::value, std::string_view(s).substr(b, e - b)};
    }
}

// Element number of "( i )": the integer between the parentheses, blanks allowed around it.
bool element_number(std::string_view t, long long& i) {
    if (t.size() < 2 || t.back() != ')') return false;
    t = t.substr(1, t.size() - 2);
    while (!t.empty() && is_blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && is_blank(t.back())) t.remove_suffix(1);
    return parse_int(t, i);
}

const KeyEntry* find_key(std::span<const KeyEntry> table, std::string_view name) {
    for (const KeyEntry& k : table)
        if (same_name(k.name, name)) return &k;
    return nullptr;
}

// The keys' values as they were before the block, for putting them back.
class Snapshot {
public:
    explicit Snapshot(std::span<const KeyEntry> table) : table_(table) {
        for (const KeyEntry& k : table_) {
            const auto* p = static_cast<const unsigned char*>(k.place);
            bytes_.insert(bytes_.end(), p, p + bytes(k));
        }
    }
    void restore() const {
        std::size_t at = 0;
        for (const KeyEntry& k : table_) {
            std::memcpy(k.place, bytes_.data() + at, bytes(k));
            at += bytes(k);
        }
    }

private:
    static std::size_t bytes(const KeyEntry& k) { return key_bytes(k); }
    std::span<const KeyEntry> table_;
    std::vector<unsigned char> bytes_;
};

constexpr const char* kMarkFault = "OPENING MARK OF A BLOCK BEFORE THE CLOSE";

// Reads the items of a found block up to its close. On a fault, fault names it
// and text holds the offending text.
BlockResult read_items(Records& r, std::span<const KeyEntry> table, std::string& fault, std::string& text) {
    enum class State { first_key, after_equals, after_value, after_comma };
    State state = State::first_key;
    const KeyEntry* key = nullptr;
    int next = 0;  // element that the next value goes to
    auto fail = [&](const char* what, std::string_view t) {
        fault = what;
        text = t;
        return BlockResult::unreadable;
    };

    for (;;) {
        Token t = next_token(r);
        switch (t.kind) {
            case Tok::end_of_file: return BlockResult::end_of_file;
            case Tok::close: return BlockResult::read;  // the caller's next read starts on the next record
            case Tok::mark: return fail(kMarkFault, t.text);
            case Tok::equals:
                return fail(state == State::first_key ? "EQUALS SIGN WHERE A KEY IS EXPECTED"
                                                      : "EQUALS SIGN WHERE A VALUE IS EXPECTED", t.text);
            case Tok::element: return fail("ELEMENT NUMBER WITHOUT A KEY", t.text);
            case Tok::comma:
                if (state == State::first_key) continue;
                if (state == State::after_value) { state = State::after_comma; continue; }
                // A comma directly after '=' or after another comma: an empty value.
                if (next > capacity(*key)) return fail("TOO MANY VALUES FOR KEY", key->name);
                ++next;
                state = State::after_comma;
                continue;
            case Tok::value: {
                if (state == State::first_key) return fail("VALUE WHERE A KEY IS EXPECTED", t.text);
                long long count = 1;
                std::string_view v = t.text;
                if (!is_quote(t.text.front()) && !split_repeat(t.text, count, v))
                    return fail("BAD REPETITION COUNT", t.text);
                if (count > capacity(*key) - next + 1) return fail("TOO MANY VALUES FOR KEY", key->name);
                if (!v.empty() && !store_value(*key, next, static_cast<int>(count), v))
                    return fail("NOT A VALUE OF THE KEY'S TYPE", t.text);
                next += static_cast<int>(count);
                state = State::after_value;
                continue;
            }
            case Tok::key: {
                if (state == State::after_equals) return fail("NAME WHERE A VALUE IS EXPECTED", t.text);
                key = find_key(table, t.text);
                if (!key) return fail("UNKNOWN KEY", t.text);
                std::string name(t.text);  // the token's record may be left behind below
                Token u = next_token(r);
                next = 1;
                if (u.kind == Tok::element) {
                    long long i = 0;
                    if (!is_array(key->type)) return fail("ELEMENT NUMBER OF A SCALAR KEY", name + std::string(u.text));
                    if (!element_number(u.text, i)) return fail("MALFORMED ELEMENT NUMBER", name + std::string(u.text));
                    if (i < 1 || i > key->size) return fail("ELEMENT NUMBER OUT OF RANGE", name + std::string(u.text));
                    next = static_cast<int>(i);
                    u = next_token(r);
                }
                if (u.kind == Tok::end_of_file) return BlockResult::end_of_file;
                if (u.kind != Tok::equals) return fail("KEY NOT FOLLOWED BY AN EQUALS SIGN", name);
                state = State::after_equals;
                continue;
            }
        }
    }
}

}  // namespace

bool record_opens_block(std::string_view record, std::string_view name) {
    return block_mark_end(std::string(record), name) != std::string::npos;
}

BlockResult read_block(LineReader& in, std::string_view name, std::span<const KeyEntry> table, bool all_or_nothing,
                       std::string* why, PassedOver* passed) {
    Records r{in, {}, 0};
    if (passed) *passed = PassedOver{};
    if (!find_block(r, name, passed)) {
        if (why) *why = "END OF FILE BEFORE THE BLOCK " + upper(name);
        return BlockResult::end_of_file;
    }
    std::optional<Snapshot> before;
    if (all_or_nothing) before.emplace(table);
    std::string fault, text;
    BlockResult result = read_items(r, table, fault, text);
    if (result != BlockResult::read && before) before->restore();
    if (why) {
        if (result == BlockResult::read)
            why->clear();
        else if (result == BlockResult::end_of_file)
            *why = "END OF FILE IN THE BLOCK " + upper(name);
        else
            *why = fault + " \"" + text + "\" IN THE BLOCK " + upper(name) + ", RECORD: " + r.line;
    }
    return result;
}

void write_block(LineWriter& out, std::string_view name, std::span<const KeyEntry> table) {
    // Records stay within 80 characters where they can: long arrays continue
    // on the next record after a comma, which the reader takes as a separator.
    constexpr std::size_t width = 80;
    out.write_line(" $" + upper(name));
    for (const KeyEntry& k : table) {
        std::string line = std::string(" ") + k.name + "=";
        bool first = true;
        const int n = capacity(k);
        for (int i = 1; i <= n;) {
            int j = i;
            while (j < n && same_elements(k, i, j + 1)) ++j;
            std::string piece = format_element(k, i);
            if (j > i) piece = std::to_string(j - i + 1) + "*" + piece;
            if (!first) {
                if (line.size() + 2 + piece.size() + 1 > width) {  // room for the comma that a wrap adds
                    out.write_line(line + ",");
                    line = "   ";
                } else {
                    line += ", ";
                }
            }
            line += piece;
            first = false;
            i = j + 1;
        }
        out.write_line(line);
    }
    out.write_line(" $END");
}

}  // namespace common

namespace common {

namespace {

// The key whose value starts at position at of a record: the name before the
// nearest equals sign to its left, with its element number if any.
std::string key_before(std::string_view record, std::size_t at) {
    const std::size_t eq = record.substr(0, at).rfind('=');
    if (eq == std::string_view::npos) return {};
    std::size_t e = eq;
    while (e > 0 && record[e - 1] == ' ') --e;
    std::size_t b = e;
    if (b > 0 && record[b - 1] == ')') {
        const std::size_t open = record.substr(0, b).rfind('(');
        if (open == std::string_view::npos) return {};
        b = open;
    }
    while (b > 0 && (std::isalnum(static_cast<unsigned char>(record[b - 1])) != 0)) --b;
    std::string key;
    for (char c : record.substr(b, e - b))
        if (c != ' ') key += to_upper(c);
    return key;
}

}  // namespace

std::string block_fault_key(std::string_view why, std::string_view name) {
    const std::size_t q1 = why.find(" \"");
    const std::string tail = "\" IN THE BLOCK " + upper(name) + ", RECORD: ";
    const std::size_t q2 = why.find(tail);
    if (q1 == std::string_view::npos || q2 == std::string_view::npos || q2 <= q1) return std::string(why);
    const std::string fault(why.substr(0, q1));
    const std::string text(why.substr(q1 + 2, q2 - q1 - 2));
    const std::string_view record = why.substr(q2 + tail.size());
    // Faults found at a key name the key in their text; the others are found
    // at a value, whose key is the name before the nearest equals sign.
    const bool at_key = fault == "UNKNOWN KEY" || fault == "TOO MANY VALUES FOR KEY" ||
                        fault == "KEY NOT FOLLOWED BY AN EQUALS SIGN" || fault.find("ELEMENT NUMBER") != std::string::npos;
    if (at_key) return "KEY " + upper(text) + ": " + fault;
    // A mark stands for no key's value, whatever equals sign precedes it.
    if (fault == kMarkFault) return fault + " \"" + text + "\"";
    const std::size_t at = record.find(text);
    const std::string key = at == std::string_view::npos ? std::string() : key_before(record, at);
    if (key.empty()) return fault + " \"" + text + "\"";
    return "KEY " + key + ": " + fault + " \"" + text + "\"";
}

}  // namespace common
