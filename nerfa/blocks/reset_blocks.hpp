// Gives every shared data block of NERFA its state at program start.
#pragma once

namespace nerfa {

// MODELSPEC, DIFFSERIES, SERIESINFO, ZEVROEFFECTS, RUNKEYS, OUTCTL, CMDLINE,
// RUNSTAMP, APPROXSAVE, FCSTCORR, COMPMODELS, COMPSPECTRA, ESTSPECTRA and the driver
// state DRIVER: every member zero or blank, except the listing channel (16)
// and the approximation state ('Z'), which hold what the driver sets at the
// start of a run. The unit table is not touched.
void reset_blocks();

}  // namespace nerfa
