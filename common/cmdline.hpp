// The arguments of the program's command line, kept for the routines that
// read switches. main() hands them over once; tests set them directly.
#pragma once

#include <string>
#include <vector>

namespace common {

// Keeps argv[1] ... argv[argc-1]; the program name is not kept. Replaces what
// an earlier call kept.
void set_command_args(int argc, char** argv);

// The arguments kept by the last set_command_args, in their order (empty
// before the first call).
const std::vector<std::string>& command_args();

}  // namespace common
