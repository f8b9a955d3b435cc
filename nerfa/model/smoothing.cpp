/*
 * Compares the MA coefficient in POLY(2) with the target THTR and, when it is larger, replaces it
 * and reports the change on the listing.
 */
#include "nerfa/model/smoothing.hpp"

#include "nerfa/files/file_units.hpp"

namespace nerfa {

void SMOOTHING(int /*Q*/, int /*D*/, int /*SMTR*/, double& THTR, common::VecRef<double> POLY,
               common::VecRef<double> TH) {
    if (POLY(2) <= THTR) {
        write_listing("(2X,A/2X,A)", {"SINCE TH(1) <= THTR, NO FURTHER", "SMOOTHING IS NEEDED"});
        return;
    }
    if (THTR > 0.0 || THTR <= -1.0) {
        write_listing("(2X,A,A)", {"THTR OUTSIDE LIMITS; RESET TO", " DEFAULT VALUE"});
        THTR = -0.4;
    }
    // The polynomial and the parameter block store the same coefficient with opposite signs, so
    // both must change together: -0.4 here means TH(1) = 0.4.
    POLY(2) = THTR;
    TH(1) = -THTR;
    write_listing("(///2X,A,A/2X,A,A/2X,A/)", {"THE TREND-CYCLE HAS BEEN MODIFIED TO", " BECOME SMOOTHER;",
                                              "THE IRREGULAR COMPONENT", " IS LIKELY TO PRESENT (LOW ORDER)",
                                              "AUTOCORRELATION, AND A LARGER VARIANCE"});
    write_listing("(A)", {""});
}

}  // namespace nerfa
