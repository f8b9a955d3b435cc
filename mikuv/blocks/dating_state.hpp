// DATINGSTATE: the one record through which every MIKUV routine shares the
// options, counts, series and turn tables of the series being dated.
#pragma once

#include "common/fixed.hpp"
#include "common/text.hpp"

namespace mikuv {

// Capacity of every series table, and of the turn tables.
inline constexpr int kSeriesCap = 603;
inline constexpr int kTurnCap = 52;
// Values of the year records that the series tables hold (49 monthly or 147
// quarterly years).
inline constexpr int kReadCap = 588;

using Series = common::Vec<float, kSeriesCap>;
using TurnTable = common::Vec<int, kTurnCap>;

struct DatingState {
    // Options of the option card.
    common::Text<13> SERNAME;
    common::Text<78> TITLE;
    int PERIOD = 0;      // 1 monthly, 2 quarterly
    int DEVIATION = 0;   // 0 ratio to the trend (times 100), 1 difference
    int TPINPUT = 0;     // 0 turns given in the input, 1 computed
    int DETRENDING = 0;  // 0 first trend estimated, 1 series already detrended
    int PRINTOPT = 0;    // amount of listing, 0 to 3
    int NYEARS = 0;

    // Counts and calendar.
    int NOBS = 0;  // on the monthly grid once a quarterly series is spread
    int FYEAR = 0;
    int NSTART = 0;
    float DESCALE = 0.0f;  // scaled series times DESCALE = the units as read (after the shift)
    // Shift added to the scaled series of a series with values of 0 or below
    // (0 otherwise), so that the final trend can be written in the units of
    // the series as read.
    float SHIFT = 0.0f;

    // Method parameters.
    int MALEN = 0;
    int MINCYC = 0;
    float SIGBAND = 0.0f;
    int SPAN = 0;

    // Series.
    Series XDATA;
    common::Vec<float, kReadCap> XREAD;
    Series XDEV;
    Series XSMOOTH;
    Series XSPENB;
    Series XWORK;

    // Turning points.
    int NTPIN = 0;
    common::Text<4> TPLABEL;
    TurnTable TPIDX;
    TurnTable TT1;
    TurnTable TT2;
    int NTURN = 0;
    int FIRSTTYPE = 0;  // 1 peak, 2 trough
    int OTHERTYPE = 0;
    common::Text<1> PERLETTER;

    // Listing texts.
    common::Text<40> TITLE10;

    // Stage control.
    int STAGEWORD = 0;
    int TP3PASS = 0;
    int FINALPASS = 0;
};

inline DatingState DATINGSTATE;

}  // namespace mikuv
