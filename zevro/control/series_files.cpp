#include "zevro/control/series_files.hpp"

#include <string>

#include "common/units.hpp"
#include "zevro/blocks/run_state.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/series_fault.hpp"

namespace zevro {

namespace {

// A title whose word cannot name the series' files: the series is refused
// (its listing cannot be opened), the run goes on with the next.
[[noreturn]] void invalid_title() {
    refuse_series("ERROR IN THE TITLE: THE FIRST 8 NON_BLANK CHARACTERS ARE NOT A VALID DOS FILENAME "
                  "(THE CHARACTERS \"\\/[]<>+=;,*?: ARE INVALID)");
}

// Opens `unit` on the file that GRNAME names for `code` (no existence test).
void open_named(int unit, int code, int index = 0) {
    common::Text<80> name;
    GRNAME(name, COMLINE.of_name, SERIESID.STITLE, DRIVER.LSTNAME, COMLINE.of_len, 0, index, code);
    int status = 0;
    OPENDEV(name, unit, 0, status);
}

}  // namespace

void SEVFILES() {
    SeriesId& id = SERIESID;
    auto& u = common::units();
    int status = 0;

    // A run over several series or models writes no ordinary plot-data files;
    // it lists its per-series files instead.
    if (id.ITER != 0) {
        DRIVER.keys.PG = 1;
        if (id.IOF == 0) {
            open_named(unit::series_list, 9);
            common::Text<80> name = std::string(FOLDERS.GRAPHDIR.view().substr(0, FOLDERS.NGRAPHDIR)) + "\\FORECAST\\GRAPH.LST";
            OPENDEV(name, unit::forecast_list, 0, status);
        }
    }
    // The series of the run follow one another in the hand-over file: opening
    // it again leaves it where it is.
    if (id.ITER > 0) {
        common::Text<80> name = COMLINE.handover_name.view().substr(0, COMLINE.handover_len);
        OPENDEV(name, unit::handover, 0, status);
    }

    if (id.ITER == 1) {
        const std::string digits = std::to_string(id.ISERIE);
        id.SNAME = "MODEL" + digits;
        id.STITLE = id.SNAME.view();
        DRIVER.LSTNAME = "MODEL" + digits + ".ZVR";
    } else {
        const std::string_view title = id.STITLE.view();
        const auto first = title.find_first_not_of(' ');
        std::string_view word = first == std::string_view::npos ? std::string_view() : title.substr(first);
        word = word.substr(0, word.find(' '));
        if (word.size() > 8) word = word.substr(0, 8);
        DRIVER.NNAME = static_cast<int>(word.size());
        DRIVER.LSTNAME = std::string(word) + ".ZVR";
        id.SNAME = word;
        if (id.ITER == 2 || id.ITER == 3) id.STITLE = id.SNAME.view();
        if (word.find_first_of(kInvalidNameChars) != std::string_view::npos) invalid_title();
    }

    if (id.IOF == 0) {
        if (PASSONKEYS.IOUTSAVE == 3)
            u.open_scratch(unit::listing);
        else if (id.ITER == 1)
            open_named(unit::listing, 10);
        else
            open_named(unit::listing, 13, DRIVER.NNAME);
    } else if (!DRIVER.banner_written) {
        if (PASSONKEYS.IOUTSAVE == 3) {
            u.open_scratch(unit::listing);
            u.open_scratch(unit::comparison);
        } else {
            open_named(unit::listing, 11);
            open_named(unit::comparison, 12);
        }
    }
}

}  // namespace zevro
