// The forecast and closing stages of DETCOMP: the final components over a
// window around the end of the series, their table, growth rates and plot
// files, and the per-series forecast files or CMPFILE rows.
#pragma once

#include "nerfa/analysis/final_components.hpp"

namespace nerfa {

// Which final components a series shows, from ZEVRO's effect keys and the
// component models.
struct FinalPresence {
    bool model_transitory;  // transitory AR or quotient
    bool transitory;        // ... or a transitory regression effect
    bool trend;             // trend-cycle AR, level shifts or a trend-cycle regression effect
    bool seasonal;          // seasonal AR, Easter, trading day or a seasonal regression effect
    bool sa;                // the seasonal, or a separate regression effect
    bool irregular;         // transitory outliers or an irregular regression effect
};
FinalPresence final_presence(int NPHIT, int NPHIS, int NPHIC, int IQUOT);

// The arguments of DETCOMP that its stages read, with the horizon.
struct DetcompCall {
    VecRef<const double> XORIG, X;
    VecRef<const double> TREND, SA, SEAS, IRREG, TRANS, PREADJ;
    int NPHIC, IQUOT, OUT, PG, NDEC, NZ, MQ, LAM;
    const common::Text<kTitleLen>& TITLE;
    int NPHIS, NPHIT, ITER, ONELIST, FORTR, FH, MODELORIGIN, TABLEFLAG;
    int h;               // max(2 MQ, 8)
    bool visible;        // ZEVRO is 1: listing, table file and plot files of the stage
};

// Forms the windows of slots -K .. K (K = min(FH, h)) into `fc`; when
// `call.visible`, prints the note, the TABLE.NRF rows, the forecast table,
// the growth rates and writes the forecast plot files.
void final_forecasts(const DetcompCall& call, FinalComponents& fc);

// Per-series forecast files with their GRAPH.LST records (ITER not 0, no
// one listing) or the CMPFILE rows (ITER not 0, one listing).
void final_closing_files(const DetcompCall& call, FinalComponents& fc);

}  // namespace nerfa
