#include "nerfa/extraction/approximation.hpp"

#include <algorithm>

#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/files/run_stop.hpp"
#include "nerfa/model/model_change.hpp"
#include "nerfa/numeric/root_table.hpp"

namespace nerfa {

namespace {

// The model as one step leaves it: orders, switches and, after a fix, the
// two fixed parameters. Places 1 .. 11 of LASTSTEP; place 1 (the result)
// is 0 when no step is remembered.
struct StepKey {
    double v[11];
    bool operator==(const StepKey& o) const { return std::equal(v, v + 11, o.v); }
};

StepKey key_of(int result, int P, int Q, int D, int BD, int BP, int BQ, int IMEAN, int TYPE, double th, double bth) {
    return {{double(result), double(P), double(Q), double(D), double(BD), double(BP), double(BQ), double(IMEAN),
             double(TYPE), result == 2 ? th : 0.0, result == 2 ? bth : 0.0}};
}

// The largest positive real root among roots 1 .. n, 0 when there is none.
double largest_positive_real(VecRef<const double> re, VecRef<const double> im, int n) {
    double g = 0.0;
    for (int i = 1; i <= n; ++i)
        if (im(i) == 0.0 && re(i) > g) g = re(i);
    return g;
}

// The seasonal MA parameter of an airline-type model fixed where its
// decomposition is admissible (and, with D 2, the regular one bounded), then
// floored: below `floor` it becomes 0. The caller writes the records that
// say so.
int fix_parameters(double floor, int& L, int& INIT, int& IMEAN, int& NOADMISS, int D, int MQ, VecRef<double> TH,
                   VecRef<double> BTH) {
    L = -1;
    INIT = 2;
    IMEAN = 1;
    if (D == 2) {
        if (MQ == 12) {
            if (BTH(1) < 0.1) BTH(1) = 0.1;
            const double edge = 0.5555555555555556 * (1.0 - BTH(1));
            if (TH(1) < edge) TH(1) = edge;
        } else if (MQ == 4) {
            if (BTH(1) < 0.1) BTH(1) = 0.1;
            const double edge = 0.6 + 0.2727272727272727 * (0.1 - BTH(1));
            if (TH(1) < edge) TH(1) = edge;
        }
    } else {
        BTH(1) = POLYVAL(TH(1), MQ, D);
    }
    if (BTH(1) < floor) BTH(1) = 0.0;
    NOADMISS = 2;
    return 2;
}

// Orders of the two standard models the chains end in, with conditional
// least squares.
void airline_orders(int d, int q, int imean, int& D, int& Q, int& BD, int& BQ, int& IMEAN, int& TYPE) {
    D = d;
    Q = q;
    BD = 1;
    BQ = 1;
    IMEAN = imean;
    TYPE = 1;
}

// The step of the idle state: the first rule that applies.
int idle_step(int& P, int& Q, int& D, int& BD, int& BP, int& BQ, VecRef<const double> RER, VecRef<const double> IMR,
              int& L, int& INIT, int& NOADMISS, int& IMEAN, int& TYPE, VecRef<double> TH, VecRef<double> BTH, int MQ,
              char& STATE) {
    if ((D == 1 || D == 2) && BD == 1 && BQ == 1 && Q == 1 && P == 0 && BP == 0)
        return fix_parameters(0.0, L, INIT, IMEAN, NOADMISS, D, MQ, TH, BTH);
    if (BQ > 1 || BD > 1 || BP > 1 || D > 2 || P > 3 || Q > 3) {
        P = std::min(P, 3);
        Q = std::min(Q, 3);
        D = std::min(D, 2);
        BP = std::min(BP, 1);
        BD = std::min(BD, 1);
        BQ = std::min(BQ, 1);
        return 1;
    }
    if (P >= 1) {
        // A large positive real AR root becomes a difference.
        if (largest_positive_real(RER, IMR, P) > 0.5) {
            D = std::min(D + 1, 2);
            P -= 1;
            Q = std::min(Q + 1, P + D);
            IMEAN = 0;
        } else {
            P -= 1;
            Q = std::min(Q + 1, P + D);
            IMEAN = 1;
        }
        return 1;
    }
    if (BP >= 1) {
        BP = 0;
        BD = std::min(BD + 1, 1);
        BQ = std::min(BQ + 1, 1);
        TYPE = 1;
        return 1;
    }
    if (BD >= 1) {
        if (D == 0) {
            if (Q >= 3) {
                Q = 2;
                TYPE = 1;
                STATE = 'I';
            } else if (Q == 2) {
                Q = 1;
                TYPE = 1;
                STATE = 'H';
            } else {
                airline_orders(1, 1, 0, D, Q, BD, BQ, IMEAN, TYPE);
                STATE = 'F';
            }
        } else if (D == 1) {
            if (Q >= 3) {
                Q = 2;
                TYPE = 1;
                STATE = 'G';
            } else {
                Q = 1;
            }
        } else {
            airline_orders(2, 2, 0, D, Q, BD, BQ, IMEAN, TYPE);
            STATE = 'D';
        }
        return 1;
    }
    if (BQ >= 1) {
        if (BTH(1) > 0.0) {
            BD = 1;
            BQ = 1;
        } else {
            BQ = 0;
        }
        TYPE = 1;
        return 1;
    }
    // No seasonal part and no AR.
    if (D == 2 && Q >= 1) {
        static common::Vec<double, 4> ma;
        static common::Vec<double, 64> re, im, mod, arg, per;
        ma(1) = 1.0;
        for (int i = 1; i <= Q; ++i) ma(i + 1) = -TH(i);
        RPQ(ma, Q + 1, re, im, mod, arg, per, 1);
        if (largest_positive_real(re, im, Q) > 0.5) {
            D = 1;
            Q -= 1;
            IMEAN = 1;
            STATE = 'C';
        } else {
            Q = std::max(Q - 1, 1);
        }
    } else if (D >= 1) {
        Q = std::max(Q - 1, 1);
    } else {
        P = 1;
        Q = 2;
        STATE = 'A';
    }
    return 1;
}

// The series is given up: what it diverted is closed and the loop of the
// driver goes on with the next one.
[[noreturn]] void give_up(char& STATE) {
    end_trial_diversions();
    write_listing("(/,1X,A)", {"PROBLEMS IN THE APPROX. ROUTINE"});
    STATE = 'Z';
    give_up_series("PROBLEMS IN THE APPROX. ROUTINE");
}

}  // namespace

void forget_approximation_step() { APPROXSAVE.LASTSTEP(1) = 0.0; }

int APPROXIMATE(int& P, int& Q, int& D, int& BD, int& BP, int& BQ, VecRef<const double> RER, VecRef<const double> IMR,
                int& L, int& INIT, int& NOADMISS, int& IMEAN, int& TYPE, VecRef<double> TH, VecRef<double> BTH,
                VecRef<double> PHI, int MQ, char& STATE) {
    ApproxSave& a = APPROXSAVE;
    if (a.STEPSERIES != DRIVER.BLOCKNO) {
        a.STEPSERIES = DRIVER.BLOCKNO;
        a.NSTEPS = 0;
        forget_approximation_step();
    }
    if (a.NSTEPS >= kMaxApproximationSteps) give_up(STATE);
    ++a.NSTEPS;

    NOADMISS = 2;
    L = -1;
    INIT = 0;
    int result = 1;
    switch (STATE) {
    case 'A':
        if (P >= 1 && PHI(1) > 0.5) {
            D = 1;
            Q = 2;
        } else {
            P = 0;
            Q = 2;
        }
        STATE = 'C';
        break;
    case 'C': Q = std::max(Q - 1, 1); break;
    case 'D':
        airline_orders(2, 1, 0, D, Q, BD, BQ, IMEAN, TYPE);
        STATE = 'E';
        break;
    case 'E': result = fix_parameters(0.1, L, INIT, IMEAN, NOADMISS, D, MQ, TH, BTH); break;
    case 'F': result = fix_parameters(0.0, L, INIT, IMEAN, NOADMISS, D, MQ, TH, BTH); break;
    case 'G':
        airline_orders(1, 1, 1, D, Q, BD, BQ, IMEAN, TYPE);
        STATE = 'F';
        break;
    case 'H':
        airline_orders(1, 1, 0, D, Q, BD, BQ, IMEAN, TYPE);
        STATE = 'F';
        break;
    case 'I':
        Q = 1;
        TYPE = 1;
        STATE = 'H';
        break;
    default:
        result = idle_step(P, Q, D, BD, BP, BQ, RER, IMR, L, INIT, NOADMISS, IMEAN, TYPE, TH, BTH, MQ, STATE);
        break;
    }

    // A step that repeats the last one would repeat for ever.
    const StepKey now = key_of(result, P, Q, D, BD, BP, BQ, IMEAN, TYPE, TH(1), BTH(1));
    StepKey last;
    for (int k = 0; k < 11; ++k) last.v[k] = a.LASTSTEP(k + 1);
    if (last.v[0] != 0.0 && now == last) give_up(STATE);
    for (int k = 0; k < 11; ++k) a.LASTSTEP(k + 1) = now.v[k];
    if (result == 2) {
        write_listing("(/,/,4X,A,/,/)", {"PARAMETER 2 OUTSIDE ADMISSIBLE REGION"});
        write_listing("(4X,A,/,/)", {"PARAMETER 2 FIXED"});
    }
    return result;
}

}  // namespace nerfa
