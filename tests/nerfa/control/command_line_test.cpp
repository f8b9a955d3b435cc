// GETCOMMLINE over a table of command lines; expected values by hand.
#include "nerfa/control/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cmdline.hpp"

namespace nerfa {
namespace {

struct Parsed {
    int silent = -1, onelist = -1, table = -1;
    Name outdir, graphdir, infile, onefile;
};

Parsed parse(std::vector<std::string> args) {
    std::vector<char*> argv;
    std::string prog = "nerfa";
    argv.push_back(prog.data());
    for (auto& a : args) argv.push_back(a.data());
    common::set_command_args(static_cast<int>(argv.size()), argv.data());
    Parsed p;
    p.onefile = "untouched";
    GETCOMMLINE(p.silent, p.onelist, p.outdir, p.graphdir, p.infile, p.onefile, p.table);
    return p;
}

TEST(NerfaCommandLine, Defaults) {
    const Parsed p = parse({});
    EXPECT_EQ(p.infile.trimmed(), "serie");
    EXPECT_EQ(p.outdir.trimmed(), "output");
    EXPECT_EQ(p.graphdir.trimmed(), "graph");
    EXPECT_EQ(p.silent, 0);
    EXPECT_EQ(p.onelist, 0);
    EXPECT_EQ(p.table, 0);
    EXPECT_EQ(p.onefile.trimmed(), "untouched");  // the -OF name has no default
    EXPECT_EQ(p.infile.view().size(), 180u);
}

TEST(NerfaCommandLine, Switches) {
    struct Case {
        std::vector<std::string> args;
        std::string infile, outdir, graphdir, onefile;
        int silent, onelist, table;
    };
    const std::vector<Case> cases = {
        {{"-o", "RESULTS", "-s"}, "serie", "RESULTS", "graph", "untouched", 1, 0, 0},
        {{"-i", "NERFA.ITR", "-t", "-g", "G"}, "NERFA.ITR", "output", "G", "untouched", 0, 0, 1},
        {{"-OF", "ALL"}, "serie", "output", "graph", "ALL", 0, 1, 0},
        // A value is taken literally, even one that looks like a switch.
        {{"-i", "-o"}, "-o", "output", "graph", "untouched", 0, 0, 0},
        // A value switch that stands last takes a blank value.
        {{"-i"}, "", "output", "graph", "untouched", 0, 0, 0},
        {{"-s", "-OF"}, "serie", "output", "graph", "", 1, 1, 0},
        // Switches are compared whole and case counting; others are passed over.
        {{"-T", "-S", "-ii", "-of", "x", "-s"}, "serie", "output", "graph", "untouched", 1, 0, 0},
        // A later switch overrides an earlier one.
        {{"-o", "A", "-o", "B"}, "serie", "B", "graph", "untouched", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.args);
        SCOPED_TRACE(c.args.empty() ? std::string() : c.args.front());
        EXPECT_EQ(p.infile.trimmed(), c.infile);
        EXPECT_EQ(p.outdir.trimmed(), c.outdir);
        EXPECT_EQ(p.graphdir.trimmed(), c.graphdir);
        EXPECT_EQ(p.onefile.trimmed(), c.onefile);
        EXPECT_EQ(p.silent, c.silent);
        EXPECT_EQ(p.onelist, c.onelist);
        EXPECT_EQ(p.table, c.table);
    }
}

TEST(NerfaCommandLine, LongArgumentIsCutAt180) {
    const std::string folder(200, 'f');
    const Parsed p = parse({"-o", folder});
    EXPECT_EQ(p.outdir.trimmed(), folder.substr(0, 180));
}

}  // namespace
}  // namespace nerfa
