#include "nerfa/extraction/alternative_models.hpp"

#include "nerfa/blocks/model.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/extraction/admissibility.hpp"
#include "nerfa/extraction/approximation.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/numeric/root_table.hpp"

namespace nerfa {

namespace {

// The table of alternative models, one row of P, D, Q, BP, BD, BQ, IMEAN each.
constexpr int kModels[4][7] = {
    {0, 1, 1, 0, 1, 1, 1},
    {0, 2, 2, 0, 1, 1, 0},
    {3, 2, 2, 0, 1, 1, 0},
    {3, 1, 1, 0, 1, 1, 1},
};

// The start of a score scan: above any score or statistic of a fitted model.
constexpr double kNoBound = 1.0e12;

// The search ends with the current model: the discarded trial listing is
// closed and the listing of the series takes over.
int settle(int& AMISTATE) {
    CLOSEDEVICE(unit::trial_scratch);
    OUTCTL.LISTUNIT = unit::listing;
    AMISTATE = 0;
    return 1;
}

}  // namespace

void SETMODEL(int& P, int& D, int& Q, int& BP, int& BD, int& BQ, int& IMEAN, int K) {
    const int* row = kModels[K - 1];
    P = row[0];
    D = row[1];
    Q = row[2];
    BP = row[3];
    BD = row[4];
    BQ = row[5];
    IMEAN = row[6];
}

void STOREMODEL(int P, int D, int Q, int BP, int BD, int BQ, int IMEAN, double VA, double QLB, int K) {
    ModelStore& s = MODELSTORE;
    const int orders[7] = {P, D, Q, BP, BD, BQ, IMEAN};
    for (int j = 0; j < 7; ++j) s.ORDERS(7 * K - 6 + j) = orders[j];
    s.CRIT(2 * K - 1) = QLB;
    s.CRIT(2 * K) = VA;
}

void MOCOMPARE(int& P, int& Q, int& D, int& BD, int& BQ, int& BP, int& IMEAN, double& W) {
    ModelStore& s = MODELSTORE;
    W = 0.5;
    int ref = 0;
    double qmin = kNoBound;
    for (int k = 1; k <= 4; ++k) {
        if (s.CRIT(2 * k - 1) < qmin) {
            qmin = s.CRIT(2 * k - 1);
            ref = k;
        }
    }
    if (ref == 0) return;  // no slot below the bound: the orders stay

    // Each criterion relative to the reference slot's, so that W weighs two
    // numbers of the same size; the reference slot scores 1 on both.
    const double qref = s.CRIT(2 * ref - 1), varef = s.CRIT(2 * ref);
    for (int k = 1; k <= 4; ++k) {
        if (qref != 0.0) s.CRIT(2 * k - 1) /= qref;
        if (varef != 0.0) s.CRIT(2 * k) /= varef;
    }
    int best = 0;
    double score_min = kNoBound;
    for (int k = 1; k <= 4; ++k) {
        const double score = (1.0 - W) * s.CRIT(2 * k - 1) + W * s.CRIT(2 * k);
        if (score < score_min) {
            score_min = score;
            best = k;
        }
    }
    if (best == 0) return;
    const int o = 7 * best - 6;
    P = s.ORDERS(o);
    D = s.ORDERS(o + 1);
    Q = s.ORDERS(o + 2);
    BP = s.ORDERS(o + 3);
    BD = s.ORDERS(o + 4);
    BQ = s.ORDERS(o + 5);
    IMEAN = s.ORDERS(o + 6);
}

int AMI(double QLB, double VA, int QMAX, int& AMISTATE, int& P, int& D, int& Q, int& BP, int& BD, int& BQ,
        int& IMEAN, int MQ, int& INIT, int& TYPE, VecRef<double> TH, VecRef<double> BTH, VecRef<double> PHI,
        VecRef<double> BPHI, double RMOD, double EPSPHI, int& L, char& STATE, int& NOADMISS, double& W) {
    if (CHECKADM(P, Q, BP, BQ, D, BD, TH, BTH, PHI, BPHI, MQ, RMOD, EPSPHI) == 0) {
        static common::Vec<double, 4> ar;
        static common::Vec<double, 64> re, im, mod, arg, per;
        re.fill(0.0);
        im.fill(0.0);
        if (P >= 1) {
            ar(1) = 1.0;
            for (int i = 1; i <= P; ++i) ar(i + 1) = -PHI(i);
            RPQ(ar, P + 1, re, im, mod, arg, per, 0);
        }
        const int res = APPROXIMATE(P, Q, D, BD, BP, BQ, re, im, L, INIT, NOADMISS, IMEAN, TYPE, TH, BTH, PHI, MQ,
                                    STATE);
        NOADMISS = 1;
        return res == 2 ? 2 : 1;
    }

    STATE = 'Z';
    forget_approximation_step();
    const bool fits = double(QMAX) > QLB;
    // The alternatives must also fit nearly as tightly as the first model.
    const bool accepted = fits && VA < 1.2 * MODELSTORE.CRIT(2);
    auto next = [&](int slot, int row) {
        STOREMODEL(P, D, Q, BP, BD, BQ, IMEAN, VA, QLB, slot);
        SETMODEL(P, D, Q, BP, BD, BQ, IMEAN, row);
        INIT = 0;
        AMISTATE = row;
        return 1;
    };
    switch (AMISTATE) {
    case 1:
        if (fits) return settle(AMISTATE);
        if (TH(1) < 1.0) return next(1, 4);
        STOREMODEL(P, D, Q, BP, BD, BQ, IMEAN, VA, QLB, 1);
        return settle(AMISTATE);
    case 4:
        if (accepted) return settle(AMISTATE);
        return next(4, 2);
    case 2:
        if (accepted) return settle(AMISTATE);
        return next(2, 3);
    case 3:
        if (accepted) return settle(AMISTATE);
        STOREMODEL(P, D, Q, BP, BD, BQ, IMEAN, VA, QLB, 3);
        MOCOMPARE(P, Q, D, BD, BQ, BP, IMEAN, W);
        INIT = 0;
        return settle(AMISTATE);
    default:
        return 0;
    }
}

}  // namespace nerfa
