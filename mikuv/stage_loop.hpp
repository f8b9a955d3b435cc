// The MIKUV run: the run files and the loop over the four dating stages.
#pragma once

namespace mikuv {

// The whole batch: writes " KUV " on the console, opens SERIE.KUV and
// FDESC\LISTA.DAT (nothing else happens when SERIE.KUV is missing) and runs
// the stages TP1 to TP4 as STAGEWORD directs until stage 1 meets the end of
// SERIE.KUV or a check that ends the run. The process always ends with
// exit status 0.
[[noreturn]] void MIKUV();

}  // namespace mikuv
