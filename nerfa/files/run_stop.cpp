#include "nerfa/files/run_stop.hpp"

#include <cstdio>
#include <cstdlib>

#include "common/units.hpp"
#include "nerfa/blocks/run.hpp"

namespace nerfa {

void stop_run(std::string_view text, int status) {
    common::units().close_all();
    if (!text.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    }
    std::fflush(stdout);
    std::exit(status);
}

void abandon_series() {
    APPROXSAVE.REENTRY = 1;
    throw AbandonSeries{};
}

}  // namespace nerfa
