// The outliers of the current model and their counts.
#pragma once

#include "common/fixed.hpp"
#include "common/text.hpp"

namespace zevro {

inline constexpr int kMaxOutliers = 150;
// During a search entry 150 of IOBS and ITYPE holds the outlier removed last
// by the in-search deletion and entry 149 the one removed before it, so the
// list itself must stay within 148 entries.
inline constexpr int kLastRemovedOutlier = 150;
inline constexpr int kPreviousRemovedOutlier = 149;
inline constexpr int kMaxListedOutliers = 148;

// Entries 1 .. NOUTL in the order they entered the model; the first
// AUTOSET.NOUTUSER of them are the user's. Nothing clears the list when a
// search begins.
struct Outliers {
    common::Vec<int, kMaxOutliers> IPER;            // period within the year
    common::Vec<int, kMaxOutliers> IYEAR;           // calendar year
    common::Vec<int, kMaxOutliers> IOBS;            // observation number 1 .. NZ
    common::Vec<common::Text<2>, kMaxOutliers> ITYPE;  // "IO", "AO", "LS" or "TC"
    int NOUTL = 0;       // entries in use
    int NIO = 0;         // entries of type IO
    int NPREDOUT = 0;    // NPRED as it stood when the search began
    int NREGBEFORE = 0;  // regression variables in front of the outlier columns (besides the mean):
                         // entry i is REGMAT column IMEAN + NREGBEFORE + 1 + i
    int IMEANOUT = 0;    // copy of IMEAN
    int ICUMUL = 0;      // -1 once a series is cumulated (AGGR 1); never cleared
    int IOUTNEG = 0;     // 1 once OUT -1 is given; never cleared
};
inline Outliers OUTLIERS;

// What the search keeps from one call to the next: the ARMA part of the
// parameter vector as it stood at the last addition of an outlier, put back
// when later initial estimates are not admissible.
struct OutlierSearchState {
    common::Vec<double, 64> XBACKUP;
};
inline OutlierSearchState ATIPSTATE;

// Work arrays of the outlier search and of the routines that borrow them; a
// value is valid only until the next routine that uses the same array.
struct OutlWork {
    common::Vec<double, 689> WA;        // compacted residuals, AO filter weights, IO response (psi) weights
    common::Vec<double, 689> WL;        // LS filter weights
    common::Vec<double, 689> WT;        // TC filter weights
    common::Vec<double, 150> PHIFULL;   // phi(B) delta(B), leading 1
    common::Vec<double, 151> THPROD;    // theta(B) (1 - c B)
    common::Vec<double, 2> CPOLY;       // (1, -c)
    common::Vec<double, 2080> WORK;     // general work vector (packed triangle of a 64-column system)
};
inline OutlWork OUTLWORK;

}  // namespace zevro
