/*
 * Closes all units before writing the stop text, so that pending unit output is out before the
 * process exits.
 */
#include "zevro/files/run_stop.hpp"

#include <cstdio>
#include <cstdlib>

#include "common/units.hpp"

namespace zevro {

void stop_run(std::string_view text, int status) {
    common::units().close_all();
    if (!text.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    }
    std::fflush(stdout);
    std::exit(status);
}

}  // namespace zevro
