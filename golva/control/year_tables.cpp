#include "golva/control/year_tables.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/record.hpp"
#include "common/units.hpp"
#include "golva/files/golva_units.hpp"
#include "zevro/files/file_units.hpp"

namespace golva {

namespace {

// log10 |v + 1e-10|, the magnitude measure of both tables.
double magnitude(double v) { return std::log10(std::fabs(v + 1e-10)); }

// Whole part of a magnitude; a value of exactly -1e-10 has the magnitude
// -infinity, whose absolute value is held to a bound beyond any scale.
int whole(double m) { return static_cast<int>(std::trunc(std::min(m, 1000.0))); }

constexpr std::string_view kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

}  // namespace

void TABLA(common::VecRef<const double> x, int NZ, int ndec, long long year, int period, int nper) {
    // Small-value scale: only when no value reaches 1 in magnitude.
    int s1 = 0;
    bool above = false;
    double m = 0.0;
    bool any_below = false;
    for (int i = 1; i <= NZ; ++i) {
        const double a = magnitude(x(i));
        if (a > 0) above = true;
        if (a < 0 && (!any_below || std::fabs(a) < m)) {
            m = std::fabs(a);
            any_below = true;
        }
    }
    if (!above && any_below && m > 1) s1 = std::min(whole(m), 6);
    if (s1 > 0) {
        listing("    X  10.0D" + common::fmt_I(2, -s1));
        listing("");
    }
    // Large-value scale from the first value and the values above 1.
    double big = magnitude(x(1));
    for (int i = 1; i <= NZ; ++i)
        if (magnitude(x(i)) > 0) big = std::max(big, magnitude(x(i)));
    const int s2 = big > 4.0 ? whole(big) - 2 : 0;
    if (s2 > 0) {
        listing("    X  10.0D" + common::fmt_I(1, s2));
        listing("");
    }
    const double scale = s1 > 0 ? std::pow(10.0, s1) : std::pow(10.0, -s2);

    if (nper == 12 || nper == 4) {
        std::string h = " YEAR";
        if (nper == 12) {
            h += "     ";
            for (int k = 0; k < 12; ++k) h += "       " + std::string(kMonths.substr(3 * k, 3));
        } else {
            h += "      ";
            for (int k = 1; k <= 4; ++k) h += "       " + std::to_string(k) + "  ";
        }
        listing(h);
        listing("");
    }
    const long long rows = (NZ + period - 1 + static_cast<long long>(nper) - 1) / nper;
    int i = 1;
    for (long long r = 1; r <= rows; ++r) {
        common::Record rec;
        rec.X(1).I(4, year + r - 1);
        int first = 1;
        if (r == 1) {
            rec.X(10 * period - 4);
            first = period;
        } else {
            rec.X(6);
        }
        for (int p = first; p <= nper && i <= NZ; ++p, ++i) rec.F(10, ndec, x(i) * scale);
        listing(rec.str());
    }
}

void TABLAN(common::VecRef<const double> x, int NZ, int ndig, long long year, int period, int MFREC) {
    bool all_small = true;
    double m = 0.0;
    for (int i = 1; i <= NZ; ++i) {
        if (std::fabs(x(i) + 1e-10) >= 1) all_small = false;
        const double a = std::fabs(magnitude(x(i)));
        m = i == 1 ? a : std::min(m, a);
    }
    int s1 = 0;
    if (all_small && m > 1) s1 = whole(m) <= 10 ? whole(m) : 9;
    // Large-value scale from the leading run of values above 1, and the
    // first value after it.
    double big = magnitude(x(1));
    for (int i = 1; i < NZ && magnitude(x(i)) > 0; ++i) big = std::max(big, magnitude(x(i + 1)));
    int s2 = 0;
    if (big > 5.0) s2 = whole(big) - 3 <= 10 ? whole(big) - 3 : 9;
    const double scale = s1 > 0 ? std::pow(10.0, s1) : std::pow(10.0, -s2);

    const int d = ndig >= 6 && ndig <= 7 ? 6 : ndig;
    const bool with_year = year > 0;
    const int f = with_year ? period : 1;
    const long long records = (NZ + f - 1 + static_cast<long long>(MFREC) - 1) / MFREC;
    int i = 1;
    for (long long r = 1; r <= records; ++r) {
        common::Record rec;
        if (with_year)
            rec.X(1).I(4, year + r - 1).X(1);
        else
            rec.X(3);
        for (int p = r == 1 ? f : 1; p <= MFREC && i <= NZ; ++p, ++i) rec.G(15, d, x(i) * scale);
        common::units().write_line(unit::kuv, rec.str());
    }
}

std::string option_card(const common::Text<72>& title, int MFREC, long long nyears) {
    std::string card(title.sub(1, 8));
    card += MFREC == 12 ? "      1 1 1 1 " : "      2 1 1 1 ";
    card += "1 ";
    card += common::fmt_I(2, nyears);
    return card;
}

std::string yox_record(const common::Text<72>& title) {
    return "GNUPLOT\\" + std::string(title.view().substr(0, zevro::ISTRLEN(title.view(), 8))) + ".DAT";
}

namespace {

// A filtered series that gets no block in SERIE.KUV: the reason in the
// listing and, with the series name that MIKUV would have used, on the
// console; SERIE.YOX still names its data file.
void no_kuv_block(const common::Text<72>& title, const std::string& why) {
    listing("");
    listing(" " + why + ": NO BLOCK IS WRITTEN TO SERIE.KUV");
    std::string_view name = title.sub(1, 8);
    name = name.substr(0, zevro::ISTRLEN(name, 8));
    console("      NO BLOCK IN SERIE.KUV FOR " + std::string(name) + ": " + why + ".");
    common::units().write_line(unit::yox, yox_record(title));
}

}  // namespace

void write_kuv_block(common::VecRef<const double> x, int NZ, int year, int period, int MFREC,
                     const common::Text<72>& title) {
    auto& u = common::units();
    if (MFREC <= 0) return no_kuv_block(title, "MFREC IS NOT GREATER THAN ZERO");
    // MIKUV reads a block only behind its OPTIONCARD, which exists for
    // monthly and quarterly series alone; year records of any other period
    // would be read as the card and title of a block that is not there.
    if (MFREC != 12 && MFREC != 4)
        return no_kuv_block(title, "MFREC IS " + std::to_string(MFREC) +
                                       ", MIKUV READS ONLY MONTHLY (12) AND QUARTERLY (4) SERIES");
    // Leave out the values before the first period 1.
    const int skip = year > 0 && period > 1 ? MFREC - period + 1 : 0;
    const int n = NZ - skip;
    const long long nyears = n > 0 ? (n + static_cast<long long>(MFREC) - 1) / MFREC : 0;
    const int max_years = MFREC == 12 ? 49 : 99;
    if (n <= 0) return no_kuv_block(title, "THE SERIES HOLDS NO YEAR FROM PERIOD 1 ON");
    if (nyears > max_years)
        return no_kuv_block(title, "THE SERIES SPANS " + std::to_string(nyears) + " YEARS, MORE THAN THE " +
                                       std::to_string(max_years) + " THAT MIKUV READS");
    if (skip > 0) {
        listing("");
        listing(" SERIE.KUV STARTS WITH PERIOD 1 OF " + std::to_string(year + 1LL) + ": THE FIRST " +
                std::to_string(skip) + " FILTERED VALUES ARE LEFT OUT");
    }
    u.write_line(unit::kuv, option_card(title, MFREC, nyears));
    u.write_line(unit::kuv, title.sub(9, 72));
    u.write_line(unit::yox, yox_record(title));
    TABLAN(x.from(skip + 1), n, 7, skip > 0 ? year + 1LL : year, 1, MFREC);
}

}  // namespace golva
