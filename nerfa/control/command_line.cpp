/*
 * Fills the run settings in one pass over the arguments, left to right: defaults go in first and a
 * recognised switch overwrites its own, so the last of several -i wins.
 */
#include "nerfa/control/command_line.hpp"

#include "common/cmdline.hpp"

namespace nerfa {

void GETCOMMLINE(int& silent, int& onelist, Name& outdir, Name& graphdir, Name& infile, Name& onefile,
                 int& table) {
    outdir = "output";
    graphdir = "graph";
    infile = "serie";
    silent = onelist = table = 0;

    const auto& args = common::command_args();
    const int n = static_cast<int>(args.size());
    // Argument i (1-based) as a 180-character field; blanks beyond the last.
    auto arg = [&](int i) { return i <= n ? Name(args[i - 1]) : Name(); };
    for (int i = 1; i <= n; ++i) {
        const Name a = arg(i);
        if (a == Name("-s")) {
            silent = 1;
        } else if (a == Name("-t")) {
            table = 1;
        } else if (a == Name("-i")) {
            // The increment consumes the value, so the loop never tests it as a switch: "-i -s -t"
            // gives infile "-s", silent 0, table 1.
            infile = arg(++i);
        } else if (a == Name("-o")) {
            outdir = arg(++i);
        } else if (a == Name("-g")) {
            // As the last argument, -g moves i to n + 1: arg gives a blank, which replaces
            // "graph", and the loop ends.
            graphdir = arg(++i);
        } else if (a == Name("-OF")) {
            onelist = 1;
            onefile = arg(++i);
        }
    }
}

}  // namespace nerfa
