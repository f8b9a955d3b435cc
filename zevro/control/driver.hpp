// ZEVRO's driver: the loop over the series (or the models of one series) of
// the input file and the fixed order of the stages of one series.
#pragma once

#include "common/fixed.hpp"

namespace zevro {

// ZEVRO: reads the switches, opens the input file and treats one series after
// another as the key ITER says (0 one series; 1 one series, several blocks;
// 2 several series sharing the first block; 3 several series, each with its
// block). Never returns: the run ends with "PROCESSING COMPLETED", "PROGRAM
// ABORTED" or a plain stop.
[[noreturn]] void ZEVRO();

// EXEZEVRO: hands the series to the modelling path, MISS when missing
// observations remain to be skipped by the filter (nmiss above 0), NOMISS
// otherwise. The arguments are passed on as they are; the driver reads none
// of the result cells afterwards.
void EXEZEVRO(common::VecRef<double> XPAR, double& ires, common::VecRef<double> xres, common::VecRef<double> RG,
              int& INIC, double& VA, int& IATIP, int& IMVX, int& IGRBAR, int& iwork, double& ires2,
              common::VecRef<double> PHI0, common::VecRef<double> BPHI0, common::VecRef<double> TH0,
              common::VecRef<double> BTH0, int& icell, int& nmiss, double& TOL, int& FULL, double& rres, int& IDIF);

// Seconds from `start` to `now` on the time-of-day clock, a day added when
// the run has passed midnight.
double elapsed_seconds(double start, double now);

}  // namespace zevro
