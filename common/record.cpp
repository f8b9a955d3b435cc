// Fixed-width fields, records and the FORMAT interpreter (see record.hpp for
// the field rules).
//
// Every field is built in place in the caller's buffer: the put_* routines
// write exactly w characters at p. Decimal digits come from digits.hpp, which
// rounds the exact binary value with ties to even, as gfortran's output does
// in its default rounding mode.
#include "common/record.hpp"

#include "common/digits.hpp"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace common {

namespace {

[[noreturn]] void field_fault(const char* what, int w, int d) {
    std::fprintf(stderr, "record writer: %s (w=%d, d=%d)\n", what, w, d);
    std::abort();
}

void check_width(const char* desc, int w, int d, int dmin) {
    if (w < 1 || w > kMaxFieldWidth || d < dmin || d > kMaxFieldWidth)
        field_fault(desc, w, d);
}

void stars(char* p, int w) { std::memset(p, '*', static_cast<std::size_t>(w)); }

// Right-justifies the n characters s in the w positions at p.
void right(char* p, int w, const char* s, int n) {
    std::memset(p, ' ', static_cast<std::size_t>(w - n));
    std::memcpy(p + (w - n), s, static_cast<std::size_t>(n));
}

// Iw.m. Returns false (and writes asterisks) when the value does not fit.
bool put_I(char* p, int w, int m, long long v) {
    bool neg = v < 0;
    unsigned long long a = neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    char dig[24];
    int n = 0;
    while (a != 0) { dig[n++] = static_cast<char>('0' + a % 10); a /= 10; }
    int nd = n > m ? n : m;  // zero has no digits of its own: Iw.0 of 0 is blank
    if (nd + neg > w) { stars(p, w); return false; }
    std::memset(p, ' ', static_cast<std::size_t>(w - nd - neg));
    char* q = p + (w - nd - neg);
    if (neg) *q++ = '-';
    for (int k = 0; k < nd - n; ++k) *q++ = '0';
    while (n > 0) *q++ = dig[--n];
    return true;
}

// Infinity and NaN in any real field.
void put_nonfinite(char* p, int w, double v) {
    if (std::isnan(v)) {
        if (w >= 3) right(p, w, "NaN", 3); else stars(p, w);
        return;
    }
    bool neg = std::signbit(v);
    const char* longform = neg ? "-Infinity" : "Infinity";
    const char* shortform = neg ? "-Inf" : "Inf";
    int nl = neg ? 9 : 8, ns = neg ? 4 : 3;
    if (w >= nl) right(p, w, longform, nl);
    else if (w >= ns) right(p, w, shortform, ns);
    else stars(p, w);
}

double pow10_int(int k) {
    static constexpr double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return k <= 22 ? exact[k] : std::pow(10.0, k);
}

// Fw.d. Returns false (and writes asterisks) when the value does not fit.
bool put_F(char* p, int w, int d, double v) {
    if (!std::isfinite(v)) { put_nonfinite(p, w, v); return true; }
    bool neg = std::signbit(v);
    double a = std::fabs(v);
    // At most w-1 digits can stand before the point; this early test keeps
    // the digit buffer small (a < 10^w has at most w+1 digits after rounding).
    if (a >= pow10_int(w)) { stars(p, w); return false; }
    char buf[2 * kMaxFieldWidth + 8];
    int len = fixed_digits(a, d, buf, buf + sizeof buf);
    int ilen = d > 0 ? len - d - 1 : len;  // digits before the point
    bool zero_int = ilen == 1 && buf[0] == '0';
    int need = neg + ilen + 1 + d;
    int skip = 0;  // 1 when the leading zero is dropped
    if (need > w && zero_int && d > 0) { skip = 1; --need; }
    if (need > w) { stars(p, w); return false; }
    std::memset(p, ' ', static_cast<std::size_t>(w - need));
    char* q = p + (w - need);
    if (neg) *q++ = '-';
    // The digits stand with their point in buf (without it when d is 0).
    std::memcpy(q, buf + skip, static_cast<std::size_t>(len - skip));
    if (d == 0) q[len - skip] = '.';
    return true;
}

// Ew.d (e == 0) or Ew.dEe with the exponent letter given.
bool put_E(char* p, int w, int d, int e, char letter, double v) {
    if (!std::isfinite(v)) { put_nonfinite(p, w, v); return true; }
    bool neg = std::signbit(v);
    char digits[kMaxFieldWidth + 8];
    int k = significant_digits(v, d, digits);
    int ak = k < 0 ? -k : k;
    char ex[kMaxFieldWidth + 4];
    int nex = 0;
    int ndig;
    if (e == 0) {
        if (ak <= 99) { ex[nex++] = letter; ndig = 2; }
        else if (ak <= 999) ndig = 3;
        else { stars(p, w); return false; }
    } else {
        if (e < 10 && ak >= static_cast<int>(pow10_int(e))) { stars(p, w); return false; }
        ex[nex++] = letter;
        ndig = e;
    }
    ex[nex++] = k < 0 ? '-' : '+';
    for (int i = ndig - 1; i >= 0; --i) { ex[nex + i] = static_cast<char>('0' + ak % 10); ak /= 10; }
    nex += ndig;
    int need = neg + 2 + d + nex;  // sign, "0.", digits, exponent
    bool zero = true;
    if (need > w) { zero = false; --need; }
    if (need > w) { stars(p, w); return false; }
    std::memset(p, ' ', static_cast<std::size_t>(w - need));
    char* q = p + (w - need);
    if (neg) *q++ = '-';
    if (zero) *q++ = '0';
    *q++ = '.';
    std::memcpy(q, digits, static_cast<std::size_t>(d));
    q += d;
    std::memcpy(q, ex, static_cast<std::size_t>(nex));
    return true;
}

// 10^k by repeated multiplication (k >= 0) or its reciprocal (k < 0).
double pow10_by_steps(int k) {
    double r = 1.0;
    for (int i = 0; i < (k >= 0 ? k : -k); ++i) r *= 10.0;
    return k >= 0 ? r : 1.0 / r;
}

// The exponent k of Gw.d for the magnitude m > 0: the value is written as
// F(w-4).(d-k) when 0 <= k <= d, else (k = -1 or d+1) in E form.
//
// In exact arithmetic k is the exponent of m rounded to d significant digits:
// m lies in [10^(k-1) - 0.5*10^(k-1-d), 10^k - 0.5*10^(k-d)). gfortran
// computes these bounds in double precision, as 10^(k-1) * (1 - 0.5/10^d),
// and compares m with them; where a rounded bound meets m, its choice differs
// from the exact one (0.95 in G17.1 is "-1." rather than "-0.9"). The same
// arithmetic is done here so that every field matches.
int g_exponent(double m, int d) {
    const double exp_d = pow10_by_steps(d);
    const double r_sc = 1.0 - 0.5 / exp_d;
    if (m < 0.1 * r_sc || 0.5 >= exp_d - m) return m < 1.0 ? -1 : d + 1;
    // Smallest j in 1 ... d+1 with m < 10^(j-1) * r_sc (a bound equal to m
    // counts as passed); k = j - 1.
    int j = 1;
    while (j <= d && !(m < pow10_by_steps(j - 1) * r_sc)) ++j;
    return j - 1;
}

// Gw.d.
void put_G(char* p, int w, int d, double v) {
    if (!std::isfinite(v)) { put_nonfinite(p, w, v); return; }
    // Zero is written as F(w-4).(d-1).
    int k = v == 0.0 ? 1 : g_exponent(std::fabs(v), d);
    if (k < 0 || k > d) { put_E(p, w, d, 0, 'E', v); return; }
    if (w <= 4 || !put_F(p, w - 4, d - k, v)) { stars(p, w); return; }
    std::memset(p + (w - 4), ' ', 4);
}

void put_A(char* p, int w, std::string_view s) {
    int n = static_cast<int>(s.size());
    if (n >= w) std::memcpy(p, s.data(), static_cast<std::size_t>(w));
    else right(p, w, s.data(), n);
}

template <class Put>
std::string make_field(int w, Put put) {
    std::string s(static_cast<std::size_t>(w), ' ');
    put(s.data());
    return s;
}

}  // namespace

std::string fmt_I(int w, long long v) { return fmt_I(w, 1, v); }

std::string fmt_I(int w, int m, long long v) {
    check_width("bad Iw.m", w, m, 0);
    if (m > w) field_fault("Iw.m with m above w", w, m);
    return make_field(w, [&](char* p) { put_I(p, w, m, v); });
}

std::string fmt_F(int w, int d, double v) {
    check_width("bad Fw.d", w, d, 0);
    return make_field(w, [&](char* p) { put_F(p, w, d, v); });
}

std::string fmt_E(int w, int d, double v) {
    check_width("bad Ew.d", w, d, 1);
    return make_field(w, [&](char* p) { put_E(p, w, d, 0, 'E', v); });
}

std::string fmt_E(int w, int d, int e, double v) {
    check_width("bad Ew.dEe", w, d, 1);
    if (e < 1 || e > kMaxFieldWidth) field_fault("bad exponent width in Ew.dEe", w, d);
    return make_field(w, [&](char* p) { put_E(p, w, d, e, 'E', v); });
}

std::string fmt_D(int w, int d, double v) {
    check_width("bad Dw.d", w, d, 1);
    return make_field(w, [&](char* p) { put_E(p, w, d, 0, 'D', v); });
}

std::string fmt_G(int w, int d, double v) {
    check_width("bad Gw.d", w, d, 1);
    return make_field(w, [&](char* p) { put_G(p, w, d, v); });
}

std::string fmt_A(std::string_view s) { return std::string(s); }

std::string fmt_A(int w, std::string_view s) {
    check_width("bad Aw", w, 0, 0);
    return make_field(w, [&](char* p) { put_A(p, w, s); });
}

// ---------------------------------------------------------------------------
// Record

char* Record::field(int w) {
    s_.append(static_cast<std::size_t>(pending_) + static_cast<std::size_t>(w), ' ');
    pending_ = 0;
    return s_.data() + (s_.size() - static_cast<std::size_t>(w));
}

Record& Record::I(int w, long long v) { return I(w, 1, v); }

Record& Record::I(int w, int m, long long v) {
    check_width("bad Iw.m", w, m, 0);
    if (m > w) field_fault("Iw.m with m above w", w, m);
    put_I(field(w), w, m, v);
    return *this;
}

Record& Record::F(int w, int d, double v) {
    check_width("bad Fw.d", w, d, 0);
    put_F(field(w), w, d, v);
    return *this;
}

Record& Record::E(int w, int d, double v) {
    check_width("bad Ew.d", w, d, 1);
    put_E(field(w), w, d, 0, 'E', v);
    return *this;
}

Record& Record::E(int w, int d, int e, double v) {
    check_width("bad Ew.dEe", w, d, 1);
    if (e < 1 || e > kMaxFieldWidth) field_fault("bad exponent width in Ew.dEe", w, d);
    put_E(field(w), w, d, e, 'E', v);
    return *this;
}

Record& Record::D(int w, int d, double v) {
    check_width("bad Dw.d", w, d, 1);
    put_E(field(w), w, d, 0, 'D', v);
    return *this;
}

Record& Record::G(int w, int d, double v) {
    check_width("bad Gw.d", w, d, 1);
    put_G(field(w), w, d, v);
    return *this;
}

Record& Record::A(std::string_view s) {
    char* p = field(static_cast<int>(s.size()));
    if (!s.empty()) std::memcpy(p, s.data(), s.size());
    return *this;
}

Record& Record::A(int w, std::string_view s) {
    check_width("bad Aw", w, 0, 0);
    put_A(field(w), w, s);
    return *this;
}

Record& Record::X(int n) {
    if (n < 1) field_fault("bad nX", n, 0);
    pending_ += n;
    return *this;
}

// ---------------------------------------------------------------------------
// FORMAT interpreter
//
// The format is first compiled into a flat list of tokens (which checks all
// of it, also the parts that a short list never reaches), then run against
// the items. A stack of open groups, each with its repeats left, drives the
// repetition; reverting is a jump to the reversion group's '(' token.

namespace {

enum class Op : unsigned char { I, F, E, D, G, A, X, Lit, Slash, Colon, Open, Close };

struct Tok {
    Op op;
    int rep;    // repeat count (data descriptors, groups, slash); n of nX
    int w;      // width; 0 for A without width
    int d;      // d of Fw.d, Ew.d, ...; m of Iw.m
    int e;      // e of Ew.dEe (0: not given)
    int lit_pos, lit_len;  // literal: its text between the quotes in the format
    char quote;            // literal: its quote character, doubled inside the text
};

Tok make_tok(Op op) {
    Tok t;
    t.op = op;
    t.rep = 1;
    t.w = t.d = t.e = 0;
    t.lit_pos = t.lit_len = 0;
    t.quote = 0;
    return t;
}

constexpr int kMaxTokens = 256;
constexpr int kMaxDepth = 32;

struct Program {
    std::vector<Tok> tok;
    int n = 0;                  // tok.size()
    int reversion = 0;          // token where control resumes when the list is longer than the format
    bool data_after_reversion = false;
};

[[noreturn]] void format_fault(std::string_view fmt, std::size_t col, const char* what) {
    std::fprintf(stderr, "format error: %s at column %zu of \"%.*s\"\n", what, col + 1,
                 static_cast<int>(fmt.size()), fmt.data());
    std::abort();
}

class Compiler {
public:
    explicit Compiler(std::string_view fmt) : f_(fmt) {}

    void compile(Program& pr) {
        if (peek() != '(') fail("format must begin with '('");
        ++i_;
        push(pr, make_tok(Op::Open));
        std::array<int, kMaxDepth> open{};
        int depth = 0;
        open[0] = 0;
        int last_top_group = -1;  // Open token of the last group closed at the outer level
        bool need_item = false;   // after a comma: an item must follow
        bool sep_ok = true;       // the previous item may be followed by anything (start, '/', ':')
        for (;;) {
            char c = peek();
            if (c == 0) fail("missing ')'");
            if (c == ',') {
                if (need_item || last_was_open(pr)) fail("misplaced ','");
                ++i_;
                need_item = true;
                sep_ok = true;
                continue;
            }
            if (c == ')') {
                if (need_item) fail("',' before ')'");
                ++i_;
                push(pr, make_tok(Op::Close));
                if (depth == 0) break;
                if (depth == 1) last_top_group = open[depth];
                --depth;
                need_item = false;
                sep_ok = false;
                continue;
            }
            if (!sep_ok && c != '/' && c != ':') fail("missing ','");
            std::size_t start = i_;
            int rep = number();
            c = upper(peek());
            bool is_sep = false;
            Tok t = make_tok(Op::Lit);
            switch (c) {
            case '(':
                ++i_;
                t.op = Op::Open;
                t.rep = counted(rep);
                if (++depth >= kMaxDepth) fail("groups nested too deeply");
                open[depth] = pr.n;
                push(pr, t);
                need_item = false;
                sep_ok = true;
                continue;
            case 'I':
                ++i_;
                t.op = Op::I;
                t.rep = counted(rep);
                t.w = width(1);
                t.d = 1;
                if (peek() == '.') { ++i_; t.d = width(0); if (t.d > t.w) fail("Iw.m with m above w"); }
                break;
            case 'F': case 'E': case 'D': case 'G':
                ++i_;
                t.op = c == 'F' ? Op::F : c == 'E' ? Op::E : c == 'D' ? Op::D : Op::G;
                t.rep = counted(rep);
                t.w = width(1);
                if (peek() != '.') fail("'.d' expected");
                ++i_;
                t.d = width(c == 'F' ? 0 : 1);
                if (c == 'E' && upper(peek()) == 'E') { ++i_; t.e = width(1); }
                break;
            case 'A':
                ++i_;
                t.op = Op::A;
                t.rep = counted(rep);
                if (std::isdigit(static_cast<unsigned char>(peek()))) t.w = width(1);
                break;
            case 'X':
                ++i_;
                if (rep < 0) fail("X needs a count");
                t.op = Op::X;
                t.rep = counted(rep);
                break;
            case '/':
                ++i_;
                t.op = Op::Slash;
                t.rep = counted(rep);
                is_sep = true;
                break;
            case ':':
                ++i_;
                if (rep >= 0) fail("count before ':'");
                t.op = Op::Colon;
                is_sep = true;
                break;
            case '\'': case '"':
                if (rep >= 0) fail("count before a literal");
                t.op = Op::Lit;
                literal(t);
                break;
            default:
                i_ = start;
                fail("unknown edit descriptor");
            }
            push(pr, t);
            need_item = false;
            sep_ok = is_sep;
        }
        if (peek() != 0) fail("text after the final ')'");
        // Reversion: the group closed last at the outer level, or the start.
        pr.reversion = last_top_group >= 0 ? last_top_group : 1;
        for (int k = pr.reversion; k < pr.n; ++k)
            if (is_data(pr.tok[k].op)) pr.data_after_reversion = true;
    }

    static bool is_data(Op op) {
        return op == Op::I || op == Op::F || op == Op::E || op == Op::D || op == Op::G || op == Op::A;
    }

private:
    [[noreturn]] void fail(const char* what) { format_fault(f_, i_, what); }

    static char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

    // The next character that is not a blank (0 at the end); blanks outside
    // literals carry no meaning in a format.
    char peek() {
        while (i_ < f_.size() && f_[i_] == ' ') ++i_;
        return i_ < f_.size() ? f_[i_] : 0;
    }

    // An unsigned number, or -1 when none stands here.
    int number() {
        if (!std::isdigit(static_cast<unsigned char>(peek()))) return -1;
        long v = 0;
        while (std::isdigit(static_cast<unsigned char>(peek()))) {
            v = v * 10 + (f_[i_] - '0');
            if (v > 100000) fail("number too large");
            ++i_;
        }
        return static_cast<int>(v);
    }

    int counted(int rep) {
        if (rep == 0) fail("zero repeat count");
        return rep < 0 ? 1 : rep;
    }

    int width(int lo) {
        int v = number();
        if (v < 0) fail("width expected");
        if (v < lo || v > kMaxFieldWidth) fail("width out of range");
        return v;
    }

    void literal(Tok& t) {
        char q = f_[i_++];
        std::size_t b = i_;
        for (;;) {
            if (i_ >= f_.size()) fail("unterminated literal");
            if (f_[i_] == q) {
                if (i_ + 1 < f_.size() && f_[i_ + 1] == q) { i_ += 2; continue; }
                break;
            }
            ++i_;
        }
        t.lit_pos = static_cast<int>(b);
        t.lit_len = static_cast<int>(i_ - b);
        t.quote = q;
        ++i_;
    }

    bool last_was_open(const Program& pr) const { return pr.tok[pr.n - 1].op == Op::Open; }

    void push(Program& pr, const Tok& t) {
        if (pr.n >= kMaxTokens) fail("format too long");
        pr.tok.push_back(t);
        ++pr.n;
    }

    std::string_view f_;
    std::size_t i_ = 0;
};

const char* kind_name(const FmtArg& a) {
    switch (a.value().index()) {
    case 0: return "an integer";
    case 1: return "a real";
    default: return "a text";
    }
}

[[noreturn]] void item_fault(std::string_view fmt, std::size_t item, const FmtArg& a, const char* wanted) {
    std::fprintf(stderr, "format error: item %zu is %s, but \"%.*s\" wants %s there\n", item + 1,
                 kind_name(a), static_cast<int>(fmt.size()), fmt.data(), wanted);
    std::abort();
}

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Most formats are written many times (one per record of a table, once per
// series), so each is compiled once and kept, looked up by its text: a format
// built at run time finds the program of its own characters, whatever buffer
// holds them. The table stops growing at kMaxCachedFormats texts (formats made
// with a varying count or width, say); a format beyond that is compiled for
// each use.
constexpr std::size_t kMaxCachedFormats = 4096;

//
// Most formats are literals in the code, met again at the same address: a
// small table indexed by the address remembers the entry found there last,
// and its text is compared with the format before it is used, so this
// shortcut only saves the hashing.
template <class Use>
void with_program(std::string_view fmt, Use&& use) {
    using Cache = std::unordered_map<std::string, Program, TextHash, std::equal_to<>>;
    static Cache cache;
    static const Cache::value_type* recent[64] = {};
    const auto slot = (reinterpret_cast<std::uintptr_t>(fmt.data()) >> 3) % 64;
    if (const Cache::value_type* e = recent[slot]; e != nullptr && std::string_view(e->first) == fmt) {
        use(e->second);
        return;
    }
    auto it = cache.find(fmt);
    if (it == cache.end()) {
        Program pr;
        Compiler(fmt).compile(pr);
        if (cache.size() >= kMaxCachedFormats) {
            use(pr);
            return;
        }
        it = cache.emplace(std::string(fmt), std::move(pr)).first;
    }
    // Entries of the table stay where they are when it grows.
    recent[slot] = &*it;
    use(it->second);
}

// The record under construction. Records are built one at a time, so one
// buffer serves every format and keeps its storage; a writer that itself
// writes a format while receiving a record gets a buffer of its own.
class RecordBuffer {
public:
    RecordBuffer() : rec_(depth_++ == 0 ? shared() : own_) { rec_.clear(); }
    ~RecordBuffer() { --depth_; }
    RecordBuffer(const RecordBuffer&) = delete;
    RecordBuffer& operator=(const RecordBuffer&) = delete;
    Record& get() { return rec_; }

private:
    static Record& shared() {
        static Record r;
        return r;
    }
    static inline int depth_ = 0;
    Record own_;
    Record& rec_;
};

// Runs the compiled format pr (of the text fmt) over the items; emit(record)
// receives each record.
template <class Emit>
void run_program(const Program& pr, std::string_view fmt, std::span<const FmtArg> items, Emit& emit) {
    RecordBuffer buffer;
    Record& rec = buffer.get();
    std::size_t next = 0;
    struct Frame { int open; int left; };
    std::array<Frame, kMaxDepth> stack;
    int depth = 0;
    int pc = 1;
    const int last = pr.n - 1;
    for (;;) {
        const Tok& t = pr.tok[pc];
        switch (t.op) {
        case Op::Open:
            stack[depth++] = Frame{pc, t.rep};
            ++pc;
            break;
        case Op::Close:
            if (pc == last) {
                if (next == items.size()) { emit(rec.str()); return; }
                // Items remain: output goes on from the reversion point, which
                // must reach a data descriptor, or it would loop for ever. A
                // format whose tail holds only texts is fine when the items
                // run out before it.
                if (!pr.data_after_reversion) format_fault(fmt, 0, "no data descriptor for the items");
                emit(rec.str());
                rec.clear();
                pc = pr.reversion;
                break;
            }
            if (--stack[depth - 1].left > 0) {
                pc = stack[depth - 1].open + 1;
            } else {
                --depth;
                ++pc;
            }
            break;
        case Op::Colon:
            if (next == items.size()) { emit(rec.str()); return; }
            ++pc;
            break;
        case Op::Slash:
            for (int r = 0; r < t.rep; ++r) { emit(rec.str()); rec.clear(); }
            ++pc;
            break;
        case Op::X:
            rec.X(t.rep);
            ++pc;
            break;
        case Op::Lit: {
            // Undo doubled quotes; most literals have none and go in whole.
            std::string_view s = fmt.substr(static_cast<std::size_t>(t.lit_pos), static_cast<std::size_t>(t.lit_len));
            std::size_t k;
            while ((k = s.find(t.quote)) != std::string_view::npos) {
                rec.A(s.substr(0, k + 1));
                s.remove_prefix(k + 2);
            }
            if (!s.empty()) rec.A(s);
            ++pc;
            break;
        }
        default:  // data descriptors
            for (int r = 0; r < t.rep; ++r) {
                if (next == items.size()) { emit(rec.str()); return; }
                const FmtArg& a = items[next];
                const auto& v = a.value();
                switch (t.op) {
                case Op::I:
                    if (!std::holds_alternative<long long>(v)) item_fault(fmt, next, a, "an integer");
                    rec.I(t.w, t.d, std::get<long long>(v));
                    break;
                case Op::A:
                    if (!std::holds_alternative<std::string_view>(v)) item_fault(fmt, next, a, "a text");
                    if (t.w == 0) rec.A(std::get<std::string_view>(v));
                    else rec.A(t.w, std::get<std::string_view>(v));
                    break;
                default: {
                    if (!std::holds_alternative<double>(v)) item_fault(fmt, next, a, "a real");
                    double x = std::get<double>(v);
                    if (t.op == Op::F) rec.F(t.w, t.d, x);
                    else if (t.op == Op::G) rec.G(t.w, t.d, x);
                    else if (t.op == Op::D) rec.D(t.w, t.d, x);
                    else if (t.e > 0) rec.E(t.w, t.d, t.e, x);
                    else rec.E(t.w, t.d, x);
                }
                }
                ++next;
            }
            ++pc;
            break;
        }
    }
}

// Runs the format over the items; emit(record) receives each record.
template <class Emit>
void run_format(std::string_view fmt, std::span<const FmtArg> items, Emit&& emit) {
    with_program(fmt, [&](const Program& pr) { run_program(pr, fmt, items, emit); });
}

}  // namespace

std::vector<std::string> format_records(std::string_view fmt, std::span<const FmtArg> items) {
    std::vector<std::string> out;
    run_format(fmt, items, [&](const std::string& r) { out.push_back(r); });
    return out;
}

std::vector<std::string> format_records(std::string_view fmt, std::initializer_list<FmtArg> items) {
    return format_records(fmt, std::span<const FmtArg>(items.begin(), items.size()));
}

void write_format(LineWriter& out, std::string_view fmt, std::span<const FmtArg> items) {
    run_format(fmt, items, [&](const std::string& r) { out.write_line(r); });
}

void write_format(LineWriter& out, std::string_view fmt, std::initializer_list<FmtArg> items) {
    write_format(out, fmt, std::span<const FmtArg>(items.begin(), items.size()));
}

std::string fitting_fixed(double v, int w, int d) {
    const auto fixed = [](int width, int decimals) {
        char desc[16];
        std::snprintf(desc, sizeof desc, "F%d.%d", width, decimals);
        return std::string(desc);
    };
    if (!std::isfinite(v)) return fixed(w, d);
    for (int k = d; k >= 0; --k)
        if (fmt_F(w, k, v).front() != '*') return fixed(w, k);
    if (std::fabs(v) < 1e20) {
        // The sign and the digits, and the decimal point of F.0.
        char digits[32];
        return fixed(std::snprintf(digits, sizeof digits, "%.0f", v) + 1, 0);
    }
    // 0.dddddd, the exponent in three places or E with two, and the sign.
    return v < 0.0 ? "E13.6" : "E12.6";
}

}  // namespace common
