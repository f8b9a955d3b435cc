/*
 * Turns the failure code of a numerical routine into message lines, then returns or gives the
 * series up, depending on the caller's failure mode. ERREXIT drives the other functions: it stores
 * the current listing unit through ERRUNIT, sends each line through ERRLINE and leaves a hard
 * failure through ERRSTOP, which does not return. The stored unit lives in g_errunit and stays set
 * after the call.
 */
#include "nerfa/numeric/error_exit.hpp"

#include <cstdlib>
#include <string>

#include "common/record.hpp"
#include "common/units.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/files/run_stop.hpp"

namespace nerfa {

namespace {
int g_errunit = 1;

std::string_view without_trailing_blanks(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return s.substr(0, n);
}
}  // namespace

void ERRUNIT(int iflag, int& nerr) {
    if (iflag == 0)
        nerr = g_errunit;
    else if (iflag == 1)
        g_errunit = nerr;
}

void ERRLINE(int nout, std::string_view rec) {
    if (nout < 0) return;
    common::units().unit(nout).write_line(without_trailing_blanks(rec));
}

void ERRSTOP(std::string_view reason) { give_up_series(reason); }

bool listing_discards() {
    if (OUTCTL.LISTUNIT != unit::listing) return true;
    const common::Unit::Kind k = common::units().unit(unit::listing).kind();
    return k != common::Unit::Kind::file && k != common::Unit::Kind::console;
}

void write_fatal_line(std::string_view line) {
    end_trial_diversions();
    listing().write_line(line);
}

int ERREXIT(int ifail, int ierror, std::string_view name, int nrec, const std::string_view* records) {
    if (ierror == 0) return ierror;
    // For example, 110 speaks and is hard, 111 speaks and is soft, and 1 is silent because its
    // tens digit is 0.
    const bool speaks = ifail == 0 || ifail == -1 || ifail == -13 || (ifail > 0 && (ifail / 10) % 10 != 0);
    if (!speaks) return ierror;

    // A hard failure gives the series up: its lines go to the listing of the
    // series, not to the scratch unit of a trial that is running.
    const bool hard = std::abs(ifail) % 10 != 1;
    // This must come before LISTUNIT is read below, or nerr could keep the unit of the trial.
    if (hard && ifail != -13) end_trial_diversions();
    int nerr = OUTCTL.LISTUNIT;
    ERRUNIT(1, nerr);
    const bool copy = !hard && listing_discards();
    auto say = [&](std::string_view rec) {
        ERRLINE(nerr, rec);
        if (copy) console().write_line(without_trailing_blanks(rec));
    };
    for (int i = 0; i < nrec; ++i) say(records[i]);
    if (ifail == -13) return ierror;

    std::string line = " ** ABNORMAL EXIT from ";
    line += name;
    // The opening text takes 23 columns, so names up to 20 characters are padded; a longer one is
    // followed directly by its repetition.
    if (line.size() < 43) line.append(43 - line.size(), ' ');
    line += name;
    line += ": IFAIL";
    line += " =";
    line += common::fmt_I(6, ierror);
    say(line);
    if (hard) {
        say(std::string(" ** ") + std::string(name) + " hard failure - series given up");
        ERRSTOP("THE ZERO FINDER FAILED (" + std::string(name) + " IFAIL =" + common::fmt_I(2, ierror) + ")");
    }
    say(std::string(" ** ") + std::string(name) + " soft failure - control returned");
    return ierror;
}

}  // namespace nerfa
