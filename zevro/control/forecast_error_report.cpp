/*
 * Writes the closing report on the stored forecast errors of the run, which the driver requests at
 * the end when KLUDAR is 1. The thresholds are settled first, then the report file is opened, and
 * ERRTEST.E is scanned once per class. Since the classes exclude one another, an error appears in
 * at most one list.
 */
#include "zevro/control/forecast_error_report.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/f32.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "zevro/blocks/run_state.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/files/file_units.hpp"

namespace zevro {

namespace {

constexpr int kEntriesPerRecord = 4;

// The value that marks an error as an exception rather than a forecast error.
constexpr double kExceptionMarker = common::f32(-99999.99);

enum class ErrorClass { none, likely, possible, exception };

// The marker is tested first because its size would otherwise put it among the likely errors. The
// upper bound is strict and the lower one inclusive: with 3.9 and 4.42, an error of -4.42 is
// possible, 4.43 likely and 3.89 in no list.
ErrorClass classify(double e, double k1, double k2) {
    if (e == kExceptionMarker) return ErrorClass::exception;
    if (std::fabs(e) > k2) return ErrorClass::likely;
    if (std::fabs(e) >= k1) return ErrorClass::possible;
    return ErrorClass::none;
}

// The errors 1 ... n of class `which`, four entries to a record after 12
// blanks: "{" position "," value "}," with the value shown unless the class
// is the exception list. An empty list still writes one (empty) record.
void write_list(int n, ErrorClass which, double k1, double k2) {
    common::LineWriter& report = common::units().unit(unit::error_report);
    common::Record r;
    int in_record = 0, records = 0;
    for (int i = 1; i <= n; ++i) {
        const double e = ERRTEST.E(i);
        if (classify(e, k1, k2) != which) continue;
        if (in_record == 0) r.X(12);
        r.A("{").I(4, i);
        if (which != ErrorClass::exception) r.A(",").F(8, 2, e);
        r.A("}").A(",");
        if (++in_record == kEntriesPerRecord) {
            report.write_line(r.str());
            r.clear();
            in_record = 0;
            ++records;
        }
    }
    // Five matches give a full record and one of a single entry; exactly four leave nothing to
    // flush here.
    if (in_record > 0 || records == 0) report.write_line(r.str());
}

}  // namespace

void TRERROR() {
    ErrTest& et = ERRTEST;
    auto& u = common::units();
    // Keeps the scans inside E whatever the counter holds; 5000 positions also fit the four-digit
    // field.
    const int n = std::clamp(et.NE, 0, kMaxStoredErrors);

    double aenp = 0, aenl = 0;
    // SENS 0, 1 or 2 overwrites the K1 and K2 keys in the shared record; any other value keeps
    // them and leaves both AEN figures at 0.
    switch (et.SENS) {
    case 0:
        et.K1 = 4.0;
        et.K2 = 5.0;
        aenp = n * 1.6666666666666667e-5;
        aenl = n * 1e-6;
        break;
    case 1:
        et.K1 = 3.9;
        et.K2 = 4.42;
        aenp = n * 0.00011;
        aenl = n * 1e-5;
        break;
    case 2:
        et.K1 = 3.3;
        et.K2 = 3.9;
        aenp = n * 0.0011;
        aenl = n * 0.0001;
        break;
    default: break;
    }

    common::Text<80> name;
    GRNAME(name, COMLINE.of_name, SERIESID.STITLE, DRIVER.LSTNAME, COMLINE.of_len, 0, 0, 14);
    int status = 0;
    OPENDEV(name, unit::error_report, 0, status);
    // Without the file only the console message remains, and the caller carries on ending the run.
    if (status != 0) {
        u.write_line(unit::console, "        ERROR OPENING OUTPUT FILE :  " + name.str());
        return;
    }

    common::LineWriter& report = u.unit(unit::error_report);
    auto blank_records = [&] {
        report.write_line("");
        report.write_line("");
    };
    report.write_line("  " + et.INFILE.str());
    common::write_format(report, "(2X,I4,2X,A,G18.4,2X,A,G18.4)", {n, "K1=", et.K1, "K2=", et.K2});
    blank_records();
    report.write_line("  Likely = ");
    write_list(n, ErrorClass::likely, et.K1, et.K2);
    blank_records();
    report.write_line("    AENP = " + common::fmt_F(8, 2, aenp));
    blank_records();
    report.write_line("  Possible = ");
    write_list(n, ErrorClass::possible, et.K1, et.K2);
    blank_records();
    report.write_line("    AENL = " + common::fmt_F(8, 2, aenl));
    blank_records();
    report.write_line("  NDP Exception = ");
    write_list(n, ErrorClass::exception, et.K1, et.K2);
}

}  // namespace zevro
