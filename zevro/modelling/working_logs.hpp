// The logarithms of the working series.
#pragma once

namespace zevro {

// TRLOG: for t = 1 .. N, REGMAT(t,1) and SERIESBLK.XWORK(t) := ln of the
// level value SERIESBLK.XLEV(t); where REGMAT(t,1) is missing (-99999) both
// receive XLEV(t) unchanged instead. The logarithm is of the levels, so a
// second call gives the same result. The callers pass only positive series.
void TRLOG(int N);

}  // namespace zevro
