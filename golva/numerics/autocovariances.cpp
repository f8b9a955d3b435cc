/*
 * Forwards double calls to the templates, where MCOVIN takes its autocovariances from FUGAUT when
 * NP > 0.
 */
#include "golva/numerics/autocovariances.hpp"

namespace golva {

void FUGAUT(common::MatRef<double> W, common::VecRef<double> e, common::VecRef<double> d, common::VecRef<double> TH, int NQ, common::VecRef<double> PHI, int NP, common::VecRef<double> g, int nlag) {
    FUGAUT<double>(W, e, d, TH, NQ, PHI, NP, g, nlag);
}

// With NP > 0, FUGAUT may zero places of PHI and TH above their degrees, so pass copies to keep
// them.
void MCOVIN(common::MatRef<double> W, common::VecRef<double> e, common::VecRef<double> d, common::VecRef<double> PHI, common::VecRef<double> TH, common::MatRef<double> V, int N, int NP, int NQ) {
    MCOVIN<double>(W, e, d, PHI, TH, V, N, NP, NQ);
}

}  // namespace golva
