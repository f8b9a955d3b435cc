#include "golva/control/model_import.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/free_read.hpp"
#include "common/lines.hpp"
#include "common/units.hpp"
#include "golva/control/series_input.hpp"
#include "golva/files/golva_units.hpp"
#include "zevro/files/file_units.hpp"

namespace golva {

namespace {

// Most coefficients a polynomial list of a listing may hold: the 64 of the
// key arrays and the leading 1 that NERFA prints before them.
constexpr int kMaxList = kKeyArraySize + 1;

// The records of an imported listing on the import unit, cut to the record
// length of the program that wrote it, with a step back by one record.
class ListingRecords {
public:
    explicit ListingRecords(std::size_t width) : width_(width) {}

    // The next record; false at the end of the listing.
    bool next(std::string& r) {
        if (held_) {
            held_ = false;
        } else {
            if (!common::units().read_line(unit::data_file, last_)) return false;
            if (last_.size() > width_) last_.resize(width_);
            ++count_;
        }
        r = last_;
        return true;
    }
    // Skips n records; false at the end of the listing.
    bool skip(int n) {
        std::string r;
        for (int i = 0; i < n; ++i)
            if (!next(r)) return false;
        return true;
    }
    // Reads records up to the first that begins with one of the texts; the
    // index of that text, or -1 at the end of the listing.
    int until(std::initializer_list<std::string_view> texts, std::string& r) {
        while (next(r)) {
            int i = 0;
            for (std::string_view t : texts) {
                if (r.starts_with(t)) return i;
                ++i;
            }
        }
        return -1;
    }
    // The record last read is given again by the next read.
    void back() { held_ = true; }
    // Whether any record was read (a missing listing reads as empty).
    bool empty() const { return count_ == 0; }

private:
    std::size_t width_;
    int count_ = 0;
    std::string last_;
    bool held_ = false;
};

std::string fault;  // why the last import failed

// The reason of a failed import: what the listing `path` of `program` lacks,
// or that it is missing or empty.
void listing_lacks(ListingRecords& in, std::string_view program, const common::Text<80>& path,
                   const std::string& what) {
    fault = "THE MODEL CANNOT BE IMPORTED FROM THE " + std::string(program) + " LISTING " +
            std::string(path.trimmed()) + ": " + (in.empty() ? std::string("IT IS MISSING OR EMPTY.") : what);
}

// The texts sought, for a message: "A" OR "B".
std::string sought(std::initializer_list<std::string_view> texts) {
    std::string s;
    for (std::string_view t : texts) {
        if (!s.empty()) s += " OR ";
        s += "\"" + std::string(t) + "\"";
    }
    return "IT ENDS BEFORE A RECORD BEGINNING " + s + ".";
}

// A series file of the import that cannot be read: the reason of the reader.
void series_unreadable() { fault = "THE SERIES OF THE IMPORTED MODEL CANNOT BE READ: " + values_fault(); }

// Connects the import unit to the listing `path` at its first record. A
// missing listing leaves the unit unconnected, so that it reads as empty;
// the unit is closed first so that a file left open on it is not read instead.
void open_listing(const common::Text<80>& path) {
    zevro::CLOSEDEV(unit::data_file);
    int status = 0;
    zevro::OPENDEV(path, unit::data_file, 1, status);
    common::units().rewind(unit::data_file);
}

[[noreturn]] void unreadable_number(const common::Text<80>& path, const std::string& record) {
    console(" INPUT ERROR: A NUMBER CANNOT BE READ IN THE LISTING " + std::string(path.trimmed()));
    console(" " + record);
    stop_run("PROGRAM ABORTED", 1);
}

int count_points(std::string_view r) { return static_cast<int>(std::count(r.begin(), r.end(), '.')); }

// Reads n numbers in free layout from the one record r into v[0 .. n-1].
void read_numbers(const common::Text<80>& path, const std::string& r, double* v, int n) {
    common::LineBuffer one({r});
    if (common::read_free_reals(one, v, n) != common::FreeStatus::ok) unreadable_number(path, r);
}

// A coefficient list as NERFA prints it in free layout, from the record r on:
// each record that holds full stops gives as many numbers as it holds full
// stops; the first record without one ends the list, and the record after
// it is consumed too. Returns the count read into v[0 ..], or -1 when the
// listing ends first or the list is longer than kMaxList.
int read_list(ListingRecords& in, const common::Text<80>& path, std::string& r, double* v) {
    int n = 0;
    while (count_points(r) > 0) {
        const int m = count_points(r);
        if (n + m > kMaxList) return -1;
        read_numbers(path, r, v + n, m);
        n += m;
        if (!in.next(r)) return -1;
    }
    return in.next(r) ? n : -1;
}

// Moves a list read into v, without its leading 1, into c(1..n-1); the count
// of coefficients, 0 for an empty list.
int without_leading_one(const double* v, int n, common::VecRef<double> c) {
    for (int i = 1; i < n; ++i) c(i) = v[i];
    return std::max(n - 1, 0);
}

// The number of consecutive full stops at columns 12, 20, 28, ... of a record
// in fields of 8 with 4 decimals: the degree of the polynomial printed there
// (the point of its leading 1 stands at column 4).
int degree_in_fields(std::string_view r) {
    int d = 0;
    for (std::size_t col = 12; col <= r.size() && r[col - 1] == '.'; col += 8) ++d;
    return d;
}

// Writes the file part after the first nfolder characters of the folder line
// and reads NZ values of that plot-data file; the folder line keeps the full
// file name (a copy takes the header records that the reader passes over).
void read_series_file(common::Text<80>& folder, int nfolder, std::string_view part, int nheader,
                      common::VecRef<double> x, int NZ, int& status) {
    folder = std::string(folder.view().substr(0, static_cast<std::size_t>(nfolder))) + std::string(part);
    common::Text<80> name = folder;
    read_plot_values(name, nheader, x, NZ, status);
}

// An integer in a fixed field of the record (columns from..to): blanks count
// for nothing, a field of blanks is 0; false when the field is not an integer.
bool fixed_int(const std::string& r, std::size_t from, std::size_t to, int& v) {
    std::string f = from <= r.size() ? r.substr(from - 1, to - from + 1) : std::string();
    f.erase(std::remove(f.begin(), f.end(), ' '), f.end());
    if (f.empty()) {
        v = 0;
        return true;
    }
    long long n = 0;
    if (!common::parse_int(f, n)) return false;
    v = static_cast<int>(n);
    return true;
}

bool is_text(const common::Text<10>& t, std::string_view a, std::string_view b) {
    return t.view() == a || t.view() == b;
}

// A record that equals text over n columns: its first n characters are the
// text padded with blanks.
bool equals_over(std::string_view r, std::string_view text, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const char a = i < r.size() ? r[i] : ' ';
        const char b = i < text.size() ? text[i] : ' ';
        if (a != b) return false;
    }
    return true;
}

// The trend-cycle model: stationary AR into PHI (P), the degree of the
// non-stationary AR (D), the numerator into TH (Q). NERFA prints a further
// decomposition after an approximated model; its records are the ones taken.
bool trend_model(ListingRecords& in, InputKeys& k, double* v, std::string& r) {
    for (;;) {
        k.D = 0;
        k.Q = 0;
        if (in.until({" STATIONARY AUTOREGRESSIVE TREND-CYCLE"}, r) < 0 || !in.next(r)) return false;
        k.P = 0;
        const int np = read_list(in, k.PATH, r, v);
        if (np < 0) return false;
        k.P = without_leading_one(v, np, k.PHI);
        if (!in.next(r)) return false;
        k.D = degree_in_fields(r);
        int found = -1;
        while (found < 0) {
            if (!in.next(r)) return false;
            if (r.starts_with(" DECOMPOSITION INVALID")) found = 0;
            else if (equals_over(r, " TREND-CYCLE NUMERATOR", 32)) found = 1;
        }
        if (found == 0) continue;
        // The whole numerator: its degree is NERFA's, not assumed to be D + P.
        if (!in.next(r)) return false;
        const int nq = read_list(in, k.PATH, r, v);
        if (nq < 0) return false;
        k.Q = without_leading_one(v, nq, k.TH);
        return true;
    }
}

// The transitory model: stationary AR into PHI (P), numerator into TH (Q).
// Status 2 when its non-stationary AR has terms beyond the leading 1, 3 when
// the listing has no transitory component (P, Q and D stay 0).
int transitory_model(ListingRecords& in, InputKeys& k, double* v, std::string& r) {
    for (;;) {
        k.D = 0;
        k.BD = 0;
        k.Q = 0;
        if (in.until({" STATIONARY AUTOREGRESSIVE TRANS"}, r) < 0 || !in.next(r)) return 1;
        k.P = 0;
        const int np = read_list(in, k.PATH, r, v);
        if (np < 0) return 1;
        k.P = without_leading_one(v, np, k.PHI);
        if (!in.next(r)) return 1;
        if (count_points(r) - 1 > 0) return 2;
        const int found = in.until({" DECOMPOSITION INVALID", " TRANSITORY NUMERATOR"}, r);
        // NERFA writes no numerator for a transitory component that has no
        // AR: the model has none, which the caller reports.
        if (found < 0) return k.P == 0 ? 3 : 1;
        if (found == 0) continue;
        if (!in.next(r)) return 1;
        const int nq = read_list(in, k.PATH, r, v);
        if (nq < 0) return 1;
        k.Q = std::max(nq - 1, 0);
        if (k.Q > 0) {
            in.back();
            without_leading_one(v, nq, k.TH);
        }
        return 0;
    }
}

}  // namespace

const std::string& import_fault() { return fault; }

void GETSTOUT(InputKeys& k, common::Text<80>& folder, int nfolder, common::VecRef<double> x, int NZ, int& status) {
    fault.clear();
    k.MQ = 1;
    status = 0;
    open_listing(k.PATH);
    ListingRecords in(800);
    std::string r;
    double v[kMaxList];
    auto done = [&](int s) {
        status = s;
        zevro::CLOSEDEV(unit::data_file);
    };
    auto lacks = [&](const std::string& what) {
        listing_lacks(in, "NERFA", k.PATH, what);
        done(1);
    };
    if (in.until({" TRANSFORMATION"}, r) < 0)
        return lacks(sought({" TRANSFORMATION"}) + " (NERFA DOES NOT WRITE IT WITH OUT=2.)");
    k.LAM = r.size() >= 25 && r.substr(22, 3) == "LOG" ? 0 : 1;
    if (in.until({" NUMERATOR OF THE MODEL"}, r) < 0)
        return lacks(sought({" NUMERATOR OF THE MODEL"}) + " (NERFA WRITES IT ONLY IN ITS FULL LISTING, OUT=0.)");

    const bool trend = is_text(k.COMP, "TREND     ", "trend     ");
    if (!trend && !is_text(k.COMP, "TRANSITORY", "transitory")) return done(0);
    // The component models have no seasonal part: the orders of the block's
    // seasonal model must not add to the imported one.
    k.BD = k.BP = k.BQ = 0;
    std::string_view part;
    if (trend) {
        if (!trend_model(in, k, v, r))
            return lacks("IT ENDS WITHIN THE TREND-CYCLE MODEL, OR A POLYNOMIAL THERE HAS MORE THAN 64 COEFFICIENTS.");
        const int end = in.until({"    DETERMINISTIC COMPONENT", " * * * * *"}, r);
        if (end < 0) return lacks(sought({"    DETERMINISTIC COMPONENT", " * * * * *"}));
        part = end == 0 ? "\\SERIES\\TRENDO.T" : "\\SERIES\\TRFIN.T";
    } else {
        const int s = transitory_model(in, k, v, r);
        if (s == 3) return done(0);
        if (s == 2) return done(2);
        if (s != 0)
            return lacks("IT ENDS WITHIN THE TRANSITORY MODEL, OR A POLYNOMIAL THERE HAS MORE THAN 64 COEFFICIENTS.");
        if (in.until({"    DETERMINISTIC COMPONENT", " * * * * *"}, r) < 0)
            return lacks(sought({"    DETERMINISTIC COMPONENT", " * * * * *"}));
        part = "\\SERIES\\CYCLE.T";
    }
    zevro::CLOSEDEV(unit::data_file);
    if (nfolder > 0) {
        read_series_file(folder, nfolder, part, 6, x, NZ, status);
        if (status != 0) series_unreadable();
        // CYCLE.T holds the transitory in the scale of the transformed series.
        if (!trend && k.LAM == 0)
            for (int i = 1; i <= NZ; ++i) x(i) = std::exp(x(i));
    }
    zevro::CLOSEDEV(unit::data_file);
}

void GETTROUT(InputKeys& k, common::Text<80>& folder, int nfolder, common::VecRef<double> x, int NZ, int& status) {
    fault.clear();
    status = 0;
    k.MQ = k.LAM = k.D = k.BD = k.P = k.BP = k.Q = k.BQ = 0;
    open_listing(k.PATH);
    ListingRecords in(132);
    std::string r;
    auto failed = [&](const std::string& what) {
        listing_lacks(in, "ZEVRO", k.PATH, what);
        status = 1;
        zevro::CLOSEDEV(unit::data_file);
    };

    // With the run tables ZEVRO also prints the estimation of models tried
    // before the final choice; the table after that choice is the one read.
    bool choice_reported = in.until({" MODEL FINALLY CHOSEN"}, r) >= 0;
    common::units().rewind(unit::data_file);

    if (in.until({" MODEL PARAMETERS"}, r) < 0)
        return failed(sought({" MODEL PARAMETERS"}) + " (ZEVRO WRITES IT ONLY IN ITS FULL LISTING, OUT=0, -1 OR -2.)");
    const std::string bad_parameters = "THE RECORD OF THE MODEL PARAMETERS HOLDS NO ORDERS IN COLUMNS 6-8, 48-50, 61-63.";
    if (!in.skip(1) || !in.next(r)) return failed(bad_parameters);
    if (!fixed_int(r, 6, 8, k.MQ) || !fixed_int(r, 48, 50, k.D) || !fixed_int(r, 61, 63, k.BD))
        return failed(bad_parameters);

    bool logs = false, choice_seen = false;
    for (;;) {
        const int found = in.until({"TRANSFORMED SERIES", " MODEL FINALLY CHOSEN", " METHOD OF ESTIMATION"}, r);
        if (found < 0) return failed(sought({" METHOD OF ESTIMATION"}));
        if (found == 0) {
            k.LAM = 0;
            logs = true;
        } else if (found == 1) {
            choice_seen = true;
            // The orders are (p,d,q) alone for a series of one period a year,
            // else (p,d,q)(bp,bd,bq) after an empty record.
            const std::string bad_choice = "THE MODEL FINALLY CHOSEN HOLDS NO ORDERS IN COLUMNS 6 AND 13.";
            if (k.MQ > 1 && !in.skip(1)) return failed(bad_choice);
            if (!in.next(r) || !fixed_int(r, 6, 6, k.D)) return failed(bad_choice);
            if (k.MQ > 1 && !fixed_int(r, 13, 13, k.BD)) return failed(bad_choice);
        } else if (!choice_reported || choice_seen) {
            if (!logs) k.LAM = 1;
            break;
        }
    }

    const std::string table_ends = "IT ENDS WITHIN THE ESTIMATION TABLE.";
    if (!in.skip(3)) return failed(table_ends);
    for (;;) {
        if (!in.next(r)) return failed(table_ends);
        int* n = nullptr;
        common::VecRef<double> c = k.PHI;
        if (r.starts_with(" AR1")) n = &k.P;
        else if (r.starts_with(" AR2")) n = &k.BP, c = k.BPHI;
        else if (r.starts_with(" MA1")) n = &k.Q, c = k.TH;
        else if (r.starts_with(" MA2")) n = &k.BQ, c = k.BTH;
        else break;
        // The estimate in columns 17-27, in fixed or exponent form.
        std::string f = r.size() >= 17 ? r.substr(16, 11) : std::string();
        f.erase(std::remove(f.begin(), f.end(), ' '), f.end());
        double e = 0;
        if (!f.empty() && !common::parse_real(f, e)) unreadable_number(k.PATH, r);
        if (*n == kKeyArraySize) return failed("ITS ESTIMATION TABLE HOLDS MORE THAN 64 COEFFICIENTS OF ONE KIND.");
        ++*n;
        c(*n) = e;
    }

    // The records after the estimation table tell whether the model has
    // regression effects: their estimates come first; without them the
    // residual statistics follow, or, for fewer than two years of residuals,
    // the record that ZEVRO writes in their place.
    std::string_view part;
    const int section =
        in.until({" ESTIMATES OF REGRESSION PARAMETERS", " TEST-STATISTICS", "  TOO FEW RESIDUALS TO "}, r);
    if (section < 0)
        return failed(sought({" ESTIMATES OF REGRESSION PARAMETERS", " TEST-STATISTICS", "  TOO FEW RESIDUALS TO "}) +
                      " (ONE OF THEM FOLLOWS THE ESTIMATION TABLE IN A FULL LISTING.)");
    std::string kept;
    if (section == 0) {
        const std::string bad_rows = "IT ENDS WITHIN THE ESTIMATES OF REGRESSION PARAMETERS.";
        if (!in.skip(3) || !in.next(r)) return failed(bad_rows);
        part = "\\SERIES\\XLIN.T";
        if (r.starts_with(" MU")) {
            // The mean alone: the next record is no further effect.
            if (!in.next(r)) return failed(bad_rows);
            if (r.substr(0, std::min<std::size_t>(r.size(), 5)).find_first_not_of(' ') == std::string::npos)
                part = "\\SERIES\\XORIGT.T";
        }
    } else {
        part = "\\SERIES\\XORIGT.T";
        // A name that an earlier import left in the folder line is kept.
        const std::string_view rest = folder.view().substr(static_cast<std::size_t>(std::max(nfolder, 0)));
        if (rest.starts_with("\\SERIES\\X")) {
            kept = std::string(rest.substr(0, rest.find(' ')));
            part = kept;
        }
    }
    zevro::CLOSEDEV(unit::data_file);
    if (nfolder > 0) {
        std::string upper(part);
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // XLIN.T carries a seventh header record (an empty third one).
        read_series_file(folder, nfolder, part, upper == "\\SERIES\\XLIN.T" ? 7 : 6, x, NZ, status);
        if (status != 0) series_unreadable();
    }
    zevro::CLOSEDEV(unit::data_file);
}

}  // namespace golva
