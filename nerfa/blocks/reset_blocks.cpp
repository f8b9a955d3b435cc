/*
 * Returns the shared blocks to their initial state, rebuilding most in their own storage, so
 * values from an earlier run do not carry over.
 */
#include "nerfa/blocks/reset_blocks.hpp"

#include <new>

#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/error_analysis.hpp"
#include "nerfa/blocks/model.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"

namespace nerfa {

namespace {
// The larger blocks are reset in place rather than through a temporary.
template <class T>
void reset(T& block) {
    block.~T();
    // The parentheses value-initialise: for a block without its own constructor, members lacking
    // an initialiser are zeroed too.
    new (&block) T();
}
}  // namespace

void reset_blocks() {
    reset(MODELSPEC);
    reset(DIFFSERIES);
    reset(MODELSTORE);
    reset(SERIESINFO);
    reset(ZEVROEFFECTS);
    reset(RUNKEYS);
    reset(OUTCTL);
    reset(CMDLINE);
    RUNSTAMP = "";
    reset(APPROXSAVE);
    FCSTCORR.fill(0.0);
    // Sets KEPTUNIT18 and KEPTUNIT44 to 16, not 0.
    reset(DRIVER);
    reset(COMPMODELS);
    reset(COMPSPECTRA);
    reset(ESTSPECTRA);
    reset(SIGEXRESULTS);
    reset(SIGEXERRORS);
    reset(COMPSE);
}

}  // namespace nerfa
