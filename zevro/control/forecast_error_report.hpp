// The forecast-error report LIST.ZVR of a run in the forecast-error test mode
// (key KLUDAR 1): the standardised out-of-sample forecast errors that the
// forecasting passes of all series stored in ERRTEST, sorted against two
// thresholds.
#pragma once

namespace zevro {

// TRERROR: sets the thresholds K1 and K2 of ERRTEST from SENS (0: 4.0 and
// 5.0; 1: 3.9 and 4.42; 2: 3.3 and 3.9; any other value keeps the K1 and K2
// of the block) and the expected numbers of false alarms AENP and AENL (the
// number of errors times the tail probabilities of the two thresholds; 0
// for another SENS), then writes LIST.ZVR on unit 22 (GRNAME code 14): the
// input file name, the number of errors and the thresholds; the "Likely"
// errors, whose absolute value is above K2, and AENP; the "Possible" ones,
// between K1 and K2 (both included), and AENL; and the "NDP Exception"
// errors, those equal to the marker -99999.99 as a single-precision value.
// Each list gives the position of an error in the order of storing (counted
// over the whole run) and, for the first two, its signed value; four entries
// to a record.
// Only the errors stored are examined: a count above the 5000 that ERRTEST
// holds is taken as 5000. When the file cannot be opened the console gets
// "ERROR OPENING OUTPUT FILE :" with the name, and there is no report. The
// file is left open; the stop that follows closes it.
void TRERROR();

}  // namespace zevro
