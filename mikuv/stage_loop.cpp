#include "mikuv/stage_loop.hpp"

#include "common/units.hpp"
#include "mikuv/blocks/dating_state.hpp"
#include "mikuv/final_stage.hpp"
#include "mikuv/run_files.hpp"
#include "mikuv/series_input.hpp"
#include "mikuv/tentative_turns.hpp"
#include "mikuv/turn_rules.hpp"

namespace mikuv {

void MIKUV() {
    DatingState& st = DATINGSTATE;
    st.FINALPASS = 0;
    common::units().open_console(kConsoleUnit);
    common::units().write_line(kConsoleUnit, " KUV ");
    int status = 0;
    GETINPUT(status);
    if (status == 1) end_run();

    // A series runs TP1, TP2, TP3, TP4, TP3 against its first trend and, once
    // the final trend is known, the same against it; TP1 ends the run.
    for (;;) {
        switch (st.STAGEWORD) {
        case 2: TP2(st.STAGEWORD); break;
        case 3: TP3(st.STAGEWORD); break;
        case 4: TP4(st.STAGEWORD); break;
        default: TP1(st.STAGEWORD); break;
        }
    }
}

}  // namespace mikuv
