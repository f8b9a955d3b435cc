/*
 * Builds the forecast table by columns and prints it by rows. One pass over the candidate columns
 * copies the window of each shown one into a matrix, handing component columns to USRENTRY on the
 * way; the heads and rows are written afterwards. Shown columns are packed to the left, so heads
 * and values share a running column number. The buffers are static, and each call overwrites the
 * cells it goes on to read.
 */
#include "nerfa/analysis/final_forecast_table.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "common/fixed.hpp"
#include "common/record.hpp"
#include "common/text.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/files/result_hook.hpp"

namespace nerfa {

namespace {

constexpr int kRows = 24;
constexpr int kCols = 7;
using Head = common::Text<13>;

}  // namespace

void FORTBL(const ForecastWindow& WU, const ForecastWindow& WR, const ForecastWindow& WT, const ForecastWindow& WA,
            const ForecastWindow& WS, const ForecastWindow& WC, const ForecastWindow& WI,
            const std::array<int, 6>& FLAGS, int MQ, int NOUIR, int NOUTR, int NPATD, int NEAST, int NPHIT, int NPHIS,
            int NPHIC, int IQUOT, int LAM, int NROWS) {
    static common::Mat<double, kRows, kCols> table;
    static Head head1[kCols], head2[kCols], head3[kCols];
    static common::Vec<double, kRows + 1> hook;

    // With MQ = 12 the limit is 24 rows, with MQ = 4 it is 8. A negative NROWS becomes 0, which
    // leaves the heads without rows.
    const int h = std::clamp(NROWS, 0, std::min(std::max(2 * MQ, 8), kRows));
    // An AR length of 1 does not count. Flag 1 stays out because it shows the SA series but not
    // the seasonal.
    const bool seasonal = NPATD == 1 || FLAGS[2] == 1 || NPHIS > 1 || NEAST == 1;
    const std::string_view factors = LAM == 0 ? "FACTORS" : "COMPONENT";
    struct Column {
        bool shown;
        const ForecastWindow& w;
        const char* h1;
        std::string_view h2;
        const char* h3;
        int code;
    };
    // Order matters: it fixes the printed positions and the order of the USRENTRY calls, so 1413
    // goes out before 1412.
    const Column columns[] = {
        {true, WU, "ORIGINAL", "(UNCORRECTED)", "SERIES", 0},
        {FLAGS[0] == 1, WR, "SEPARATE", "REGRESSION", "EFFECT", 0},
        {seasonal || FLAGS[0] == 1, WA, "SEASONALLY", "ADJUSTED", "SERIES", 1409},
        {FLAGS[1] == 1 || NPHIT > 1 || NOUTR == 1, WT, "TREND-CYCLE", "", "", 1410},
        {seasonal, WS, "SEASONAL", factors, "", 1411},
        {FLAGS[5] == 1 || IQUOT == 1 || NPHIC > 1, WC, "TRANSITORY", factors, "", 1413},
        {NOUIR == 1 || FLAGS[3] == 1, WI, "IRREGULAR", LAM == 0 ? "FACTORS" : "", "", 1412},
    };
    int nc = 0;
    for (const Column& c : columns) {
        if (!c.shown) continue;
        ++nc;
        for (int i = 1; i <= h; ++i) table(i, nc) = c.w(i);
        // Code 0 marks columns that are printed but not handed on.
        if (c.code != 0) {
            for (int i = 1; i <= h; ++i) hook(i) = c.w(i);
            USRENTRY(hook, 1, h, c.code);
        }
        head1[nc - 1] = c.h1;
        head2[nc - 1] = c.h2;
        head3[nc - 1] = c.h3;
    }

    write_listing("(/,/)", {});
    for (const Head* line : {head1, head2, head3}) {
        std::vector<common::FmtArg> items;
        for (int j = 0; j < nc; ++j) items.emplace_back(line[j].view());
        write_listing("(2X,7(A13,2X))", items);
    }
    write_listing("(/)", {});
    for (int i = 1; i <= h; ++i) {
        std::vector<common::FmtArg> items;
        for (int j = 1; j <= nc; ++j) items.emplace_back(table(i, j));
        // The seven fields match kCols. A row of nc values fills the first nc fields, so a
        // component's position depends on the columns shown before it.
        write_listing("(2X,G11.4,4X,G11.4,3X,G11.4,3X,G11.4,5X,G11.4,3X,G11.4,4X,G11.4)", items);
    }
}

}  // namespace nerfa
