/*
 * Settles what a series is called, opens its listing under that name, and writes the head of the
 * listing. OPENFILE derives the name from the block number or the title, and may change the title,
 * the work field and the one-listing name in the caller's variables. PROUT1 writes to whatever
 * listing unit is current, so the listing has to be open before it is called.
 */
#include "nerfa/control/listing_head.hpp"

#include <string>

#include "common/record.hpp"
#include "nerfa/files/run_stop.hpp"

namespace nerfa {

namespace {

// The first word of the title: from its first non-blank character to the
// character before the next blank, at most 8 characters.
std::string_view title_word(const Title& title) {
    // For example, "  INDUSTRIAL OUTPUT" loses its leading blanks, is cut at the next blank to
    // "INDUSTRIAL" and then to "INDUSTRI". A blank title gives an empty word.
    std::string_view t = title.view();
    const auto b = t.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    t.remove_prefix(b);
    t = t.substr(0, t.find(' '));
    return t.substr(0, 8);
}

// Stops the run when the word holds a character that a file name cannot hold;
// the console names the series, so that a batch run says where it ended.
void test_word(std::string_view word, std::string_view title) {
    if (word.find_first_of(kRejectedNameChars) == std::string_view::npos) return;
    common::Unit& con = console();
    con.write_line("");
    con.write_line("");
    con.write_line("            ********** ERROR IN THE TITLE **********");
    con.write_line("      THE FIRST 8 NON_BLANK CHARCTERS ARE NOT A VALID DOS filename");
    con.write_line("      REMEMBER THAT THE CHARACTER: \"\\/[]<>+=;,*?: ARE INVALID");
    con.write_line("      FOR THE SERIES : " + std::string(title));
    con.write_line("");
    con.write_line("");
    stop_run("PROGRAM ABORTED", 1);
}

// Folder "OUT" and name "MODEL3" give "OUT\MODEL3.NRF"; the separator is added here, so the folder
// comes without one.
Name listing_path(std::string_view folder, std::string_view name) {
    std::string p(folder);
    p += "\\";
    p += name;
    p += ".NRF";
    return Name(p);
}

}  // namespace

void OPENFILE(int ITER, Title& title, Title& work, int onelist, int out, bool banner, const Name& outdir,
              Name& onefile, int noserie, int table, int blockno) {
    const std::string_view F = outdir.trimmed();
    if (ITER == 1) {
        work = "MODEL" + std::to_string(blockno);
        title = work;
    } else {
        if (ITER != 2 && ITER != 3 && noserie == 1) title = "NOSERIE";
        // The word is tested while title still holds the full text, so that the console message
        // can show it; only afterwards may the title be cut to the word.
        work = title_word(title);
        test_word(work.trimmed(), title.trimmed());
        if (ITER == 2 || ITER == 3) {
            title = work;
        } else if (table == 1) {
            open_output_file(Name(std::string(F) + "\\TABLE.NRF"), unit::table);
        }
    }

    if (onelist == 1) {
        // This return comes after the naming above, so title and work are renewed for each series
        // even when the listing is already open.
        if (banner) return;
        if (onefile.blank()) onefile = work.trimmed();
    }
    // Tested after the one-listing name is filled in, so onefile gets its name even when the
    // listing goes to a scratch file.
    if (out == 3) {
        OPENDEVSCRATCH(unit::listing);
        return;
    }
    open_output_file(listing_path(F, onelist == 1 ? onefile.trimmed() : work.trimmed()), unit::listing);
}

void PROUT1(int MQ, int LAM, int TYPE, int onelist, int NZ, const Title& title, int ZEVRO, int INTERP, int INIT,
            int P, int D, int Q, int BD, int BP, int BQ, int out, int per0, int year0, int zvflag) {
    common::Unit& lst = listing();
    // Blank lines set the series apart where several share one listing.
    if (onelist == 1)
        for (int i = 0; i < 4; ++i) lst.write_line("");
    if (out != 2) {
        lst.write_line(" SERIES TITLE: " + title.str());
        lst.write_line(" PREADJUSTED WITH ZEVRO :  " + common::Text<80>(zvflag == 1 ? "YES" : "NO").str());
        return;
    }

    std::string frequency;
    if (MQ == 12) frequency = "MONTHLY";
    else if (MQ == 4) frequency = "QUARTERLY";
    else if (MQ == 1) frequency = "ANNUAL";
    else frequency = common::fmt_I(2, MQ) + "  OBS. PER YEAR";
    common::Record rec;
    rec.A(title.trimmed()).X(4).A(frequency).X(2).I(3, NZ).X(2).A("OBSERVATIONS").X(4).A("STARTS :").X(2)
        .I(2, per0).A("/").I(4, year0);
    if (zvflag == 1) rec.X(2).A("PREADJUSTED WITH ZEVRO");
    if (ZEVRO == 1 && INTERP == 1) rec.X(2).A("MISSING OBSERVATIONS IN ORIGINAL SERIES").X(1).A("HAVE BEEN INTERPOLATED");
    lst.write_line(rec.str());

    // The INIT 2 cases come first because they override TYPE: fixed parameters with ZEVRO 0 are
    // reported as such even when TYPE is 0. The text stays empty if no case applies.
    std::string_view estimation;
    if (INIT == 2 && ZEVRO == 1) estimation = "MAX. LIKE. FROM ZEVRO";
    else if (INIT == 2 && ZEVRO == 0) estimation = "PARAMETERS FIXED";
    else if (INIT == 2 && ZEVRO == -1) estimation = "FROM ZEVRO";
    else if (TYPE == 0) estimation = "MAXIMUM LIKELIHOOD";
    else if (TYPE == 1) estimation = "CONSTRAINED LEAST SQUARES";
    rec.clear();
    rec.A("TYPE OF DECOMPOSITION :").X(2).A(LAM == 1 ? "ADDITIVE" : "MULTIPLICATIVE").X(2)
        .A(",TYPE OF ESTIMATION :").X(2).A(estimation);
    lst.write_line(rec.str());

    rec.clear();
    lst.write_line(rec.X(2).A("ARIMA MODEL :").X(2).A(LAM == 0 ? "LOGS" : "LEVELS").str());
    common::Text<80> model;
    // Only the orders decide this; the seasonal period MQ plays no part, so quarterly and monthly
    // series can both show DEFAULT.
    if (P == 0 && D == 1 && Q == 1 && BP == 0 && BD == 1 && BQ == 1) {
        model = "DEFAULT";
    } else {
        // The seasonal orders are printed as BP, BD, BQ, while the parameter list has BD before
        // BP; all are plain integers, so the compiler would not notice a swap.
        rec.clear();
        rec.A("(").X(1).I(1, P).A(",").X(2).I(1, D).A(",").X(2).I(1, Q).A(",").X(1).A(")").X(4).A("(").X(1)
            .I(1, BP).A(",").X(2).I(1, BD).A(",").X(2).I(1, BQ).X(1).A(")").X(4).I(2, MQ);
        model = rec.str();
    }
    lst.write_line(std::string(17, ' ') + model.str());
}

}  // namespace nerfa
