#include "zevro/control/reset_blocks.hpp"

#include "zevro/control/driver_state.hpp"
#include "zevro/control/file_units.hpp"
#include "zevro/control/shared_data.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/engine/estimation_params.hpp"
#include "zevro/modelling/outlier_list.hpp"

namespace zevro {

namespace {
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
    clear(ESTFLAGS);
    clear(OUTLIERS);
    clear(FOLDERS);
    clear(RUNSTAMP);
    clear(COMLINE);
    clear(DRIVER);
}

}  // namespace zevro
