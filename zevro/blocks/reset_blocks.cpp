/*
 * Puts the shared global records back to their start values, by assigning a fresh object or
 * filling arrays with zeros.
 */
#include "zevro/blocks/reset_blocks.hpp"

#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/results.hpp"
#include "zevro/blocks/run_state.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"

namespace zevro {

namespace {
// T{} applies the member initialisers, so a new struct member is reset without a change here.
template <class T>
void clear(T& block) { block = T{}; }
}  // namespace

// Command-line values and driver state are wiped too, so call this before they are filled.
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
    // Reset member by member: a member added to ArmaPoly needs its own line here.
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
    clear(DRIVER);
    // Records left here would be read ahead of the next input file's own.
    INPUT_GIVEN_BACK.clear();
}

}  // namespace zevro
