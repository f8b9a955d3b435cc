/*
 * Derives one base name per series or block and opens the data file, then the listing, under it.
 * Both sit on fixed units that the closing routine releases, so one pair is in use at a time.
 */
#include "golva/control/series_files.hpp"

#include <string>

#include "golva/files/golva_units.hpp"
#include "zevro/files/file_units.hpp"

namespace golva {

namespace {

[[noreturn]] void title_error() {
    console("");
    console("");
    console("            ********** ERROR IN THE TITLE **********");
    console("      THE FIRST 8 NON_BLANK CHARACTERS ARE NOT A VALID DOS filename");
    console("      REMEMBER THAT THE CHARACTERS: \"\\/[]<>+=;,*?: ARE INVALID");
    console("");
    console("");
    stop_run("PROGRAM ABORTED", 1);
}

}  // namespace

void SEVFILES(int ITER, common::Text<72>& title, const common::Text<80>& outdir, int noutdir, int iblock) {
    std::string name;
    if (ITER == 1) {
        const std::string d = std::to_string(iblock);
        name = "FILTER" + d;
        // The title keeps at most two digits of the counter, the file name all of them: block 123
        // gives FILTER123 and the title FILTER12.
        title = "FILTER" + d.substr(0, 2);
    } else {
        const std::string_view t = title.view();
        const auto s = t.find_first_not_of(' ');
        if (s == std::string_view::npos) title_error();  // no word to name the files
        auto e = t.find(' ', s);
        if (e == std::string_view::npos) e = t.size();
        // Cut to eight characters before the check, so "SALES2020/A" becomes SALES202 and its
        // slash is not tested.
        name = std::string(t.substr(s, std::min<std::size_t>(e - s, 8)));
        if (name.find_first_of(zevro::kInvalidNameChars) != std::string::npos) title_error();
        if (ITER == 2 || ITER == 3) title = name;
    }
    int status = 0;
    zevro::OPENDEV(common::Text<80>("GNUPLOT\\" + name + ".DAT"), unit::series_data, 0, status);
    // The output folder applies to the listing alone; the data file's folder is fixed.
    const std::string folder(outdir.view().substr(0, static_cast<std::size_t>(noutdir)));
    zevro::OPENDEV(common::Text<80>(folder + "\\" + name + ".GLV"), unit::listing, 0, status);
}

void OPCLO() {
    zevro::CLOSEDEV(unit::listing);
    zevro::CLOSEDEV(unit::series_data);
}

}  // namespace golva
