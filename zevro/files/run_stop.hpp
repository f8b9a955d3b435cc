// The one way a ZEVRO run ends.
#pragma once

#include <string_view>

namespace zevro {

// Flushes and closes every unit (scratch files vanish), writes the stop text
// on standard output when it is not empty, and ends the process with the
// given exit status: 0 after "PROCESSING COMPLETED", 1 after "PROGRAM ABORTED"
// or a stop that follows an error message.
[[noreturn]] void stop_run(std::string_view text, int status);

}  // namespace zevro
