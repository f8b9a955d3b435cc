#include "nerfa/control/block_setup.hpp"

#include <algorithm>

#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/model.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/control/driver.hpp"
#include "nerfa/control/input_block.hpp"
#include "nerfa/control/series_input.hpp"

namespace nerfa {

namespace {

// Reads the effect rows of the block: N = NZ + max(2 MQ, 8) rows. Rows beyond
// the arrays (MQ above 25 with a long series) cannot be taken and are treated
// as an unreadable block.
void read_zevro_effects() {
    SeriesInfo& s = SERIESINFO;
    ZevroEffects& e = ZEVROEFFECTS;
    const int N = s.NZ + std::max(2 * s.MQ, 8);
    int status = 0;
    if (N > kMaxRows) block_read_error();
    TAKEDETZEVRO(e.UNCORR, e.LSEFF, e.TOEFF, e.EASTEFF, e.TDEFF, e.REGFLAG, e.REGEFF, s.NPAREG, N, RUNKEYS.LAM,
                 status);
    if (status != 0) block_read_error();
}

// Until the listing name and header routines stand: the listing on unit 16
// in the output folder, named after the first word of the title.
void open_listing() {
    Name path;
    std::string name(CMDLINE.OUTDIR.trimmed());
    std::string_view title = RUNKEYS.TITLE.view();
    const auto first = title.find_first_not_of(' ');
    std::string_view word = first == std::string_view::npos ? std::string_view() : title.substr(first);
    word = word.substr(0, word.find(' '));
    name += "\\";
    name += word;
    name += ".NRF";
    path = name;
    int status = 0;
    if (!(CMDLINE.ONELIST == 1 && DRIVER.BANNERDONE)) OPENDEVICE(path, unit::listing, 0, status);
    if (CMDLINE.ONELIST == 1) DRIVER.BANNERDONE = true;
}

}  // namespace

void block_setup(const Name& ONEFILE) {
    SeriesInfo& s = SERIESINFO;
    DRIVER.ZVCHECK = ZevroCheck::none;
    s.NPERROW = std::max(s.MQ, 4);
    if (RUNKEYS.ITER != 0 && RUNKEYS.OUT == 2) CMDLINE.ONELIST = 1;
    CMDLINE.MODELORIGIN = MODELSPEC.INIT == 2 ? 0 : -1;
    if (s.ZEVRO == 999 || s.ZEVRO == 0) {
        s.ZEVRO = 0;
        DRIVER.ZVFLAG = 0;
    } else {
        DRIVER.ZVFLAG = 1;
    }
    MODELSPEC.OUTKEY = RUNKEYS.OUT;
    if (s.MQ == 1) MODELSPEC.BD = MODELSPEC.BQ = 0;
    if (RUNKEYS.RSA > 0) RUNKEYS.NOADMISS = 1;
    if (s.ZEVRO > 0) read_zevro_effects();
    if (!DRIVER.SAVEDBLOCK && RUNKEYS.ITER == 2) {
        int status = 0;
        NMLST(run_key_cells(), 2, status);
        DRIVER.SAVEDBLOCK = true;
    }
    open_listing();
    if (RUNKEYS.ITER != 0 && CMDLINE.SILENT == 0) write_console("(4X,'ITERATION : ',I3)", {DRIVER.BLOCKNO});
}

}  // namespace nerfa
