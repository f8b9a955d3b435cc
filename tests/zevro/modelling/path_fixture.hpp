// The arguments of the automatic modelling path kept as members of a test
// fixture, so that a test sets them before a stage runs and reads what the
// stage left in them afterwards. The fixture's constructor gives the year of
// the first observation, the differencing switch IDIF and the start switch
// INIC, which differ between the suites; the rest start at the values that
// the suites share.
#pragma once

#include "common/fixed.hpp"
#include "zevro/modelling/automatic_path_state.hpp"

namespace path_fixture {

struct PathArguments {
    PathArguments(int year, int idif, int inic) : year_(year), idif_(idif), inic_(inic) {}

    // The path's view of the members, in the order of PathArgs.
    zevro::automatic_path::PathArgs args() {
        return zevro::automatic_path::PathArgs{x_,     xmean_, year_, period_, m_,    c0_,   e_,     va_,
                                               iatip_, imvx_,  idif_, igrbar_, inic_, nfe_,  ssq_,   phi_,
                                               bphi_,  th_,    bth_,  rg_,     tol_,  full_, nerfa_, rsa_};
    }

    common::Vec<double, 64> x_, phi_, bphi_, th_, bth_, rg_;
    common::Vec<double, 625> e_;
    double xmean_ = 0, c0_ = 0, va_ = 3.0, ssq_ = 0, tol_ = 1e-4;
    int year_, period_ = 1, m_ = 24, iatip_ = 0, imvx_ = 0, idif_, igrbar_ = 0, inic_;
    int nfe_ = 0, full_ = 0, nerfa_ = 0, rsa_ = 0;
};

}  // namespace path_fixture
