#include "nerfa/extraction/sigex.hpp"

#include <algorithm>

#include "common/text.hpp"
#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/model.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/decomposition/listing_word.hpp"
#include "nerfa/decomposition/canonical_decomposition.hpp"
#include "nerfa/extraction/analysis_services.hpp"
#include "nerfa/extraction/approximation_service.hpp"
#include "nerfa/extraction/component_estimates.hpp"
#include "nerfa/extraction/component_models.hpp"
#include "nerfa/extraction/estimator_filters.hpp"
#include "nerfa/extraction/fourth_part.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/files/run_stop.hpp"
#include "nerfa/files/result_hook.hpp"

namespace nerfa {

namespace {

void hand_over(VecRef<const double> v, int n, int code) { USRENTRY(v, 1, n, code); }

void hand_over(double value, int code) {
    common::Vec<double, 1> v;
    v(1) = value;
    USRENTRY(v, 1, 1, code);
}

// Stage 6: the model and its components for the result hook.
void hand_over_models(const DecomposedModel& m, VecRef<const double> RES, VecRef<const double> XEXT, int IMEAN) {
    const CompModels& c = COMPMODELS;
    const SigexResults& s = SIGEXRESULTS;
    if (OUTCTL.APPROXFLAG == 0) hand_over(0.0, 1019);
    hand_over(IMEAN, 1023);
    hand_over(m.PHIP, m.P + 1, 1010);
    hand_over(m.THETAP, m.Q + 1, 1011);
    hand_over(m.BPHIP, m.BP * m.MQ + 1, 1012);
    hand_over(m.BTHETAP, m.BQ * m.MQ + 1, 1013);
    hand_over(c.THTOT, c.NTHTOT, 1014);
    hand_over(c.PHTOT, c.NPHTOT, 1015);
    hand_over(m.D, 1016);
    hand_over(m.BD, 1017);
    hand_over(m.MQ, 1018);
    hand_over(c.THT, c.NPHIT, 1050);
    hand_over(c.PHIT, c.NPHIT, 1051);
    hand_over(s.VART, 1063);
    hand_over(c.THS, c.NPHIS, 1052);
    hand_over(c.PHIS, c.NPHIS, 1053);
    hand_over(s.VARS, 1064);
    hand_over(c.THC, c.NTHC, 1054);
    hand_over(c.PHIC, c.NPHIC, 1055);
    hand_over(s.VARC, 1065);
    hand_over(c.THSA, c.NTHSA, 1056);
    hand_over(c.PHISA, c.NPHISA, 1057);
    hand_over(s.VARSA, 1066);
    hand_over(ESTSPECTRA.VIRR, 1067);
    hand_over(RES, RUNKEYS.NRES, 1100);
    hand_over(XEXT, RUNKEYS.NRES, 1101);
}

// Stage 5: the approximation path. Returns the code of APPROXIMATE.
int approximate(VecRef<const double> X, int& P, int& D, int& Q, int& BP, int& BD, int& BQ, int MQ,
                VecRef<const double> IMR, VecRef<const double> RER, int FH, int& INIT, int& IMEAN, VecRef<double> TH,
                VecRef<double> BTH, char& STATE, ListingWord out) {
    if (OUTCTL.APPROXFLAG == 0) {
        // The first approximation of the series keeps the forecasts and the
        // residual standard error of the model as it was estimated.
        const int n = std::min(std::max(2 * MQ, FH), kSavedForecasts);
        for (int i = 1; i <= n; ++i) APPROXSAVE.SAVEDFC(i) = X(SERIESINFO.NZ + i);
        OUTCTL.APPROXFLAG = 1;
        hand_over(1.0, 1019);
        OUTCTL.VABEFORE = RUNKEYS.RSE;
    }
    // The approximation may set a TYPE of its own; it does not reach the driver.
    int type = MODELSPEC.TYPE;
    const int code = approximate_routine()(P, Q, D, BD, BP, BQ, RER, IMR, RUNKEYS.L, INIT, RUNKEYS.NOADMISS, IMEAN,
                                           type, TH, BTH, MODELSPEC.PHI, MQ, STATE);
    if (out.no_banners()) {
        write_listing("(2X,A)", {"THE MODEL HAS NO ADMISSIBLE DECOMPOSITION"});
        write_listing("(2X,A)", {"MODEL CHANGED TO :"});
        write_listing("(2X,'(',1X,I1,',',2X,I1,',',2X,I1,',',1X,')',4X,'(',1X,I1,',',2X,I1,',',2X,I1,1X,')')",
                      {P, D, Q, BP, BD, BQ});
    }
    return code;
}

// Estimates beyond the bound of component_estimates_bounded or
// level_estimates_bounded: the series is given up with the reason.
void give_up_degenerate_estimates() {
    const char* reason = "THE COMPONENT ESTIMATES ARE DEGENERATE: THEY EXCEED THE SERIES A HUNDREDFOLD";
    write_listing("(/,1X,A)", {reason});
    report_series_given_up(reason);
}

// Stage 9: the diagnostics of the components.
void component_diagnostics(VecRef<const double> XORIG, VecRef<const double> X, const DecomposedModel& m, int LAM,
                           int NOSERIE, int SMTR, ListingWord out) {
    SigexResults& s = SIGEXRESULTS;
    const int plot = out.reduced() || out.no_banners() ? 1 : RUNKEYS.PG;
    const int list = SMTR == 1 ? 2 : out.word();
    analysis_services().autocomp(XORIG, X, s.TREND, s.TRENDST, s.SA, s.SEASONAL, s.SEASST, s.TRANS, s.TRANSST,
                                 s.IRREG, 1.0, s.VART, s.VARS, s.VARSA, s.VARC, m.PHIP, m.P + 1, m.THETAP, m.Q + 1,
                                 s.PSIEPS, s.PSIESS, s.PSIECS, s.PSIUE, kWeightCap, ESTSPECTRA.VIRR, plot, list, m.MQ,
                                 RUNKEYS.TITLE, NOSERIE, RUNKEYS.RSE, s.IQUOT, LAM);
}

}  // namespace

int SIGEX(VecRef<const double> X, VecRef<double> XEXT, VecRef<const double> XORIG, VecRef<const double> RES,
          VecRef<const double> FW, int LAM, int& P, int& D, int& Q, int& BP, int& BD, int& BQ, int MQ,
          VecRef<const double> PHIP, VecRef<const double> BPHIP, VecRef<const double> THETAP,
          VecRef<const double> BTHETAP, double FS1, double FS2, double HS, VecRef<const double> IMR,
          VecRef<const double> RER, VecRef<const double> MODR, VecRef<const double> ARGR, int& FH, int NOSERIE,
          int& INIT, int& IMEAN, VecRef<double> TH, VecRef<double> BTH, int SMTR, char& STATE) {
    CompModels& c = COMPMODELS;
    SigexResults& s = SIGEXRESULTS;
    RunKeys& k = RUNKEYS;
    const ListingWord out = ListingWord::internal(k.OUT);

    // 1. Entry. No stage reads estimates of an earlier series.
    if (FH > 24) FH = 24;
    // The windows around the end of the series, periods NZ - FH .. NZ + FH,
    // start within the series also when it is not longer than the horizon.
    if (NOSERIE != 1 && FH >= SERIESINFO.NZ) FH = std::max(SERIESINFO.NZ - 1, 0);
    if (NOSERIE == 1) k.RSE = 1.0;
    for (auto* e : {&s.TREND, &s.SEASONAL, &s.TRANS, &s.SA, &s.IRREG, &s.TRENDST, &s.SEASST, &s.TRANSST})
        e->fill(0.0);
    s.TRENDFC.fill(0.0);
    s.SEASFC.fill(0.0);

    // 2, 3. The component AR polynomials and the second part of the listing.
    const DecomposedModel m{P, D, Q, BP, BD, BQ, MQ, PHIP, BPHIP, THETAP, BTHETAP, IMR, RER, MODR, ARGR};
    if (out.full()) list_model_parameters(m, k.TITLE);
    if (!components_fit(m)) {
        report_series_given_up("THE MODEL IS TOO LARGE FOR THE DECOMPOSITION");
        return 0;
    }
    s.NPHTOTN = derive_component_models(m, out);
    // A model whose AR is 1 after the factors of coefficient 0 are left out
    // (a model without series passes the order checks of the forecast stage
    // by; BP 1 with BPHI 0) is a noise or pure MA model: no component.
    if (s.NPHTOTN == 1) {
        refuse_noise_model();
        return 0;
    }

    // 4. The spectral decomposition and the component MA polynomials.
    common::Text<80> status = "OK";
    const int valid = SPECTRUM(k.NOADMISS, c.THTOT, c.NTHTOT, c.PHIT, c.NPHIT, c.PHIC, c.NPHIC, c.PHIS, c.NPHIS,
                               c.PHISA, c.NPHISA, s.NPHTOTN, MQ, k.TITLE, HS, BD, D, s.FILTT, s.FILTS, s.FILTC,
                               ESTSPECTRA, k.SQG, k.PG, out, 1.0, s.IQUOT, c.THT, c.NTHT, c.THS, c.NTHS, c.THC,
                               c.NTHC, c.THSA, c.NTHSA, s.VART, s.VARS, s.VARC, s.VARSA, status, SMTR, k.HAR);
    if (valid == 2) {
        report_series_given_up("THE SPECTRUM OF THE MODEL CANNOT BE DIVIDED ACCURATELY");
        return 0;
    }
    if (valid == 1) {
        comparison_rows();
        report_series_given_up("DECOMPOSITION INVALID,IRREGULAR SPECTRUM NEGATIVE");
        return 0;
    }

    // 5. A decomposition that is not admissible, with approximation allowed.
    if (k.NOADMISS == 3)
        return approximate(X, P, D, Q, BP, BD, BQ, MQ, IMR, RER, FH, INIT, IMEAN, TH, BTH, STATE, out);
    if (out.no_banners()) list_decomposition_summary(status, ESTSPECTRA.VIRR, s.IQUOT);

    // 6. The model is settled.
    STATE = 'Z';
    hand_over_models(m, RES, XEXT, IMEAN);

    // 7. The estimators.
    derive_estimator_weights(out, MQ, s.NPHTOTN);

    // 8. The estimates.
    if (NOSERIE != 1 && estimate_components(X, XEXT, FW, FS1, FS2, D, BD, FH, LAM, out) != 0) {
        report_series_given_up("THE MODEL IS TOO LARGE FOR THE COMPONENT ESTIMATION");
        return 0;
    }
    if (NOSERIE != 1 && !component_estimates_bounded(X, LAM)) {
        give_up_degenerate_estimates();
        return 0;
    }
    if (NOSERIE != 1) write_component_files(LAM, out);

    // 9. The diagnostics of the components.
    component_diagnostics(XORIG, X, m, LAM, NOSERIE, SMTR, out);

    // 10. Cross-correlations, pseudo-innovations, error models, standard
    // errors and the error analysis.
    error_analysis_stage(X, XORIG, RES, FW, LAM, MQ, FH, NOSERIE, SMTR);

    // 11. A model without series ends here.
    if (NOSERIE == 1) return 0;

    // 12, 13. The fourth part and the final components; the CMPFILE rows.
    // Estimates in levels beyond the bound give up the series before any
    // file of the fourth part holds them.
    if (!level_estimates_bounded(XORIG)) {
        give_up_degenerate_estimates();
        return 0;
    }
    fourth_part_stage(X, XEXT, XORIG, LAM, MQ, FH, SMTR);
    comparison_rows();
    return 0;
}

void refuse_noise_model() {
    write_listing("(/,/,4X,' NO DECOMPOSITION IS PERFORMED FOR A NOISE OR PURELY ','MOVING AVERAGE MODEL',/,"
                  "8X,' P+D+BP+BD>0 IS REQUIRED ')",
                  {});
    report_series_given_up("NO DECOMPOSITION IS PERFORMED FOR A NOISE OR PURELY MOVING AVERAGE MODEL");
}

}  // namespace nerfa
