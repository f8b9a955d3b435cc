/*
 * Both public functions share one function-local vector, built on first use, so static
 * initializers may call them.
 */
#include "common/cmdline.hpp"

namespace common {

namespace {
std::vector<std::string>& stored_args() {
    static std::vector<std::string> args;
    return args;
}
}  // namespace

void set_command_args(int argc, char** argv) {
    auto& args = stored_args();
    args.clear();
    // A null entry becomes an empty string, keeping later arguments in position.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
}

const std::vector<std::string>& command_args() { return stored_args(); }

}  // namespace common
