// The hand-over file read by NERFA's own readers, as NERFA reads its input:
// the title and count line, the observations, the INPUT block with NERFA's
// 58 keys (all or nothing), then the effect rows and the regression part.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/lines.hpp"
#include "common/paramblock.hpp"
#include "common/units.hpp"
#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/control/input_block.hpp"
#include "nerfa/control/series_input.hpp"
#include "nerfa/files/file_units.hpp"

namespace zevro::nerfa_reader {

// NERFA's INPUT keys, in the order of its block, with their defaults.
using NerfaKeys = nerfa::InputKeys;

// One series record of the hand-over file as NERFA reads it.
struct NerfaSeries {
    std::string title;
    int count[3] = {0, 0, 0};  // NZ, start year, start period (the fourth value is passed over)
    std::vector<double> values;
    NerfaKeys keys;
    // read, or unreadable: NERFA tells an unreadable block from none at all
    // only by where the run stands
    common::BlockResult block = common::BlockResult::unreadable;
    std::vector<double> rows;     // N rows of 5
    int flags[6] = {0, 0, 0, 0, 0, 0};
    std::vector<double> regrows;  // N rows of 6
};

// NERFA reads unit 5. The records of `in` that are still to be read are put
// on a scratch file connected to unit 5; a later call with the same buffer,
// then drained, goes on where NERFA's readers stopped.
inline void connect_nerfa_input(common::LineBuffer& in) {
    if (in.position() >= in.lines().size() && common::units().is_open(nerfa::unit::input)) return;
    common::units().open_scratch(nerfa::unit::input);
    std::string line;
    while (in.next_line(line)) common::units().write_line(nerfa::unit::input, line);
    common::units().rewind(nerfa::unit::input);
    nerfa::restart_input_records();
}

// Without the series records (later models of an ITER 1 run) NERFA keeps
// the NZ of the first block, nz_kept.
inline NerfaSeries read_as_nerfa(common::LineBuffer& in, bool with_series_records = true, int nz_kept = 0) {
    connect_nerfa_input(in);
    NerfaSeries s;
    s.count[0] = nz_kept;
    int status = 0;
    if (with_series_records) {
        common::Text<nerfa::kTitleLen> title;
        int spare = 0;
        nerfa::GETSERIENAME(title, s.count[0], s.count[1], s.count[2], spare, status);
        EXPECT_EQ(status, 0);
        s.title = std::string(title.trimmed());
        static common::Vec<double, nerfa::kMaxObs> z;
        nerfa::GETSERIE(z, s.count[0], status);
        EXPECT_EQ(status, 0);
        s.values.assign(z.data(), z.data() + std::max(0, s.count[0]));
    }
    const nerfa::KeyCells cells = nerfa::key_cells_of(s.keys);
    nerfa::NMLST(cells, 0, status);
    nerfa::NMLST(cells, 1, status);
    if (status != 0) return s;
    s.block = common::BlockResult::read;
    if (s.keys.ZEVRO < 1) return s;

    const int n = s.count[0] + std::max(2 * s.keys.MQ, 8);
    nerfa::ZevroEffects& e = nerfa::ZEVROEFFECTS;
    nerfa::TAKEDETZEVRO(e.UNCORR, e.LSEFF, e.TOEFF, e.EASTEFF, e.TDEFF, e.REGFLAG, e.REGEFF, s.keys.NPAREG, n,
                        s.keys.LAM, status);
    EXPECT_EQ(status, 0);
    for (int i = 1; i <= n; ++i)
        for (double v : {e.UNCORR(i), e.LSEFF(i), e.TOEFF(i), e.EASTEFF(i), e.TDEFF(i)}) s.rows.push_back(v);
    if (s.keys.NPAREG == 1) {
        std::copy(e.REGFLAG.begin(), e.REGFLAG.end(), s.flags);
        for (int i = 1; i <= n; ++i)
            for (int k = 1; k <= 6; ++k) s.regrows.push_back(e.REGEFF(i, k));
    }
    return s;
}

}  // namespace zevro::nerfa_reader
