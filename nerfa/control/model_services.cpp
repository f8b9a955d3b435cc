#include "nerfa/control/model_services.hpp"

#include "nerfa/analysis/component_moments.hpp"
#include "nerfa/analysis/error_analysis.hpp"
#include "nerfa/analysis/final_components.hpp"
#include "nerfa/analysis/growth_rates.hpp"
#include "nerfa/analysis/level_forecasts.hpp"
#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/extraction/alternative_models.hpp"
#include "nerfa/extraction/analysis_services.hpp"
#include "nerfa/extraction/sigex.hpp"

namespace nerfa {

namespace {

// SIGEX of the extraction layer in the form of the table, with the
// diagnostics of the components that it calls. The horizon that SIGEX may
// lower is the driver's.
int sigex_routine(VecRef<double> ZT, VecRef<double> ZREV, VecRef<double> Z, VecRef<double> A, VecRef<double> FC,
                  int& LAM, int& P, int& D, int& Q, int& BP, int& BD, int& BQ, int MQ, VecRef<double> ARR,
                  VecRef<double> SAR, VecRef<double> MAR, VecRef<double> SMA, double FMEAN, double FMEANB, double HS,
                  VecRef<double> IM, VecRef<double> RE, VecRef<double> MOD, VecRef<double> ARG, int FH, int NOSERIE,
                  int& INIT, int& IMEAN, VecRef<double> TH, VecRef<double> BTH, int& SMTR, char& APPROXSTATE) {
    set_analysis_services({AUTOCOMP, SECOND, SERRORL, DETCOMP, RATES});
    DRIVER.FH = FH;
    return SIGEX(ZT, ZREV, Z, A, FC, LAM, P, D, Q, BP, BD, BQ, MQ, ARR, SAR, MAR, SMA, FMEAN, FMEANB, HS, IM, RE, MOD,
                 ARG, DRIVER.FH, NOSERIE, INIT, IMEAN, TH, BTH, SMTR, APPROXSTATE);
}

ModelServices services{sigex_routine, AMI};

}  // namespace

const ModelServices& model_services() { return services; }

void set_model_services(const ModelServices& s) {
    services.sigex = s.sigex ? s.sigex : sigex_routine;
    services.ami = s.ami ? s.ami : AMI;
}

}  // namespace nerfa
