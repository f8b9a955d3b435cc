/*
 * Puts the shared records that the stages of the program pass values through back to their
 * starting state, in one call. Structs are replaced by a freshly initialised object, while arrays
 * and tables are filled with zeros in place.
 */
#include "zevro/control/reset_blocks.hpp"

#include "zevro/control/driver_state.hpp"
#include "zevro/control/file_units.hpp"
#include "zevro/control/shared_data.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/estimation_params.hpp"
#include "zevro/engine/forecasts.hpp"
#include "zevro/engine/model_polynomials.hpp"
#include "zevro/engine/skip_list.hpp"
#include "zevro/engine/modulus_minimiser.hpp"
#include "zevro/engine/root_tables.hpp"
#include "zevro/engine/work_matrix.hpp"
#include "zevro/modelling/concentrated_regression.hpp"
#include "zevro/modelling/differenced_regression.hpp"
#include "zevro/modelling/model_statistics.hpp"
#include "zevro/modelling/outlier_list.hpp"
#include "zevro/modelling/outlier_search.hpp"
#include "zevro/modelling/size_guards.hpp"

namespace zevro {

namespace {
// A field with a default initialiser in its struct gets that default here, which need not be zero.
template <class T>
void clear(T& block) { block = T{}; }
}  // namespace

void reset_blocks() {
    clear(MODELDIMS);
    clear(SERIESID);
    clear(SERIESBLK);
    REGMAT.fill(0.0);
    clear(ESTSWITCH);
    clear(MISSREG);
    clear(AUTOSET);
    clear(OUTLOPTS);
    clear(PASSONKEYS);
    clear(CHECKSET);
    clear(ERRTEST);
    clear(DIFFSPEC);
    clear(FIXEDPARS);
    STDERRS.fill(0.0);
    clear(ESTFLAGS);
    clear(OUTLIERS);
    OUTLWORK = OutlWork{};
    // ARMAPOLY is reset member by member, so a member added to it keeps its old value unless it is
    // also reset here.
    ARMAPOLY.IADMIS = 0;
    ARMAPOLY.PHIFULL.fill(0.0);
    ARMAPOLY.THFULL.fill(0.0);
    ARMAPOLY.COV.fill(0.0);
    POLYWORK.fill(0.0);
    WORKMAT.fill(0.0);
    TVALUES.fill(0.0);
    clear(ESTSTATS);
    clear(UNITROOT);
    clear(FCSTORE);
    SKIPLIST.fill(0);
    clear(GUARDTRIALS);
    clear(ATIPSTATE);
    clear(ROOTPOLY);
    ROOTLIST.fill({0.0, 0.0});
    MODELROOTS.fill({0.0, 0.0});
    clear(FOLDERS);
    clear(RUNSTAMP);
    clear(COMLINE);
    // DRIVER carries the series count and the start times from which the run tables measure, so a
    // call between two series would lose both.
    clear(DRIVER);
}

}  // namespace zevro
