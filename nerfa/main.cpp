// WUNDAL, NERFA's main program: reads the command line and runs the driver,
// which ends every run itself.
#include "common/cmdline.hpp"
#include "nerfa/control/command_line.hpp"
#include "nerfa/control/driver.hpp"
#include "nerfa/files/file_units.hpp"

int main(int argc, char** argv) {
    common::set_command_args(argc, argv);
    nerfa::console();  // the console unit on standard output
    nerfa::Name infile, onefile;
    nerfa::GETCOMMLINE(nerfa::CMDLINE.SILENT, nerfa::CMDLINE.ONELIST, nerfa::CMDLINE.OUTDIR,
                       nerfa::CMDLINE.GRAPHDIR, infile, onefile, nerfa::CMDLINE.TABLEFLAG);
    nerfa::NERFA(infile, onefile);
}
