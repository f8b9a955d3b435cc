/*
 * Turns the command line into the run's folder names and flags, and puts named files and scratch
 * files on the numbered units of the common unit table. GETCOMLI has to run before GRNAME, which
 * builds file names from the folders and lengths it stores in FOLDERS; such a name then goes to
 * OPENDEV. Input reading passes through one reader that empties the queue INPUT_GIVEN_BACK before
 * it asks the input unit, so records handed back by give_back_input are read again in their place.
 */
#include "zevro/files/file_units.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "common/clock.hpp"
#include "common/cmdline.hpp"
#include "common/units.hpp"
#include "zevro/blocks/series.hpp"

namespace zevro {

namespace {

// The first k characters of a text (k clamped to 0 ... its length).
std::string_view head(std::string_view s, int k) {
    // A negative k has to be caught before the cast, which would turn it into a huge count and
    // return the whole text.
    if (k <= 0) return {};
    return s.substr(0, std::min<std::size_t>(static_cast<std::size_t>(k), s.size()));
}

// Regression plot-data file names by number: REG1.T ... REG18.T (1-18),
// TRAD1.T ... TRAD7.T (19-25), EAST.T (26), and the user variables beyond the
// 18th after them: REG19.T ... REG64.T (27-72). Empty outside 1 ... 72.
std::string regression_file_name(int i) {
    if (i >= 1 && i <= 18) return "REG" + std::to_string(i) + ".T";
    if (i >= 19 && i <= 25) return "TRAD" + std::to_string(i - 18) + ".T";
    if (i == 26) return "EAST.T";
    // Eight other names (19 to 26) stand between REG18.T and REG19.T, hence i - 8: number 27 gives
    // REG19.T and 72 gives REG64.T.
    if (i >= 27 && i <= 72) return "REG" + std::to_string(i - 8) + ".T";
    return {};
}

// Outlier plot-data file names by number: OUTL1.T ... OUTL150.T, one for
// every entry the outlier list can hold. Empty outside.
std::string outlier_file_name(int i) {
    if (i >= 1 && i <= 150) return "OUTL" + std::to_string(i) + ".T";
    return {};
}

}  // namespace

void GETCOMLI() {
    // COMLINE and FOLDERS are rebuilt first, so nothing from an earlier call survives and a
    // missing switch leaves its default.
    COMLINE = ComLine{};
    COMLINE.input_name = "SERIE";
    COMLINE.handover_name = "NERFA.ITR";
    FOLDERS = Folders{};
    FOLDERS.OUTDIR = "OUTPUT";
    FOLDERS.GRAPHDIR = "GRAPH";

    const std::vector<std::string>& args = common::command_args();
    const int nargs = static_cast<int>(args.size());
    // Argument i (1-based) as an 80-character field; blank beyond the last.
    auto arg = [&](int i) { return i <= nargs ? common::Text<80>(args[i - 1]) : common::Text<80>(); };

    for (int i = 1; i <= nargs; ++i) {
        const common::Text<80> a = arg(i);
        const std::string_view sw = a.trimmed();
        if (sw == "-t") {
            COMLINE.table = 1;
        } else if (sw == "-s") {
            COMLINE.silent = 1;
        } else if (sw == "-i") {
            // The ++i takes the value out of the scan, so it is not tested as a switch itself: "-i
            // -t" makes the input name "-t" and leaves table at 0. The other switches with a value
            // work the same way.
            COMLINE.input_name = arg(++i);
        } else if (sw == "-o") {
            FOLDERS.OUTDIR = arg(++i);
        } else if (sw == "-g") {
            FOLDERS.GRAPHDIR = arg(++i);
        } else if (sw == "-k") {
            COMLINE.handover_name = arg(++i);
        } else if (sw == "-OF") {
            COMLINE.IOF = 1;
            COMLINE.of_name = arg(++i);
        }
    }

    // The lengths are taken after the loop so that they fit the last value given. A folder "MY
    // DIR" has length 2, and GRNAME then puts TABLE.ZVR into the folder MY.
    FOLDERS.NOUTDIR = common::length_to_first_blank(FOLDERS.OUTDIR.view());
    FOLDERS.NGRAPHDIR = common::length_to_first_blank(FOLDERS.GRAPHDIR.view());
    COMLINE.handover_len = common::length_to_first_blank(COMLINE.handover_name.view());
    COMLINE.input_len = common::length_to_first_blank(COMLINE.input_name.view());
    COMLINE.of_len = COMLINE.IOF == 1 ? common::length_to_first_blank(COMLINE.of_name.view()) : 0;

    // The one-listing flag of the series record and the input file name that
    // the forecast-error report names.
    SERIESID.IOF = COMLINE.IOF;
    ERRTEST.INFILE = COMLINE.input_name;
}

double seconds_of_day(int h, int m, int s, int hundredths) { return common::seconds_of_day(h, m, s, hundredths); }

double SECNDS() { return common::time_of_day(); }

void SETTIME() { RUNSTAMP = "1999-01-28 23:24:15"; }

void OPENDEV(const common::Text<80>& name, int unit, int mode, int& status) {
    // Only the trailing padding is cut here, so blanks inside the name remain part of it.
    const std::string_view file = name.view().substr(0, ISTRLEN(name.view(), 80));
    status = common::units().open_file(unit, file, mode == 1);
    if (status == 1 && mode != 1) {
        // Unit 6 is the console; it is connected here when nothing has yet.
        common::UnitTable& u = common::units();
        if (!u.is_open(unit::console)) u.open_console(unit::console);
        std::string line = " WARNING: CANNOT OPEN FILE ";
        line += file;
        u.write_line(unit::console, line);
    }
}

void OPENDEVS(int unit) { common::units().open_scratch(unit); }

void OPENDSC(int unit) { OPENDEVS(unit); }

void OPENINF(const common::Text<80>& name, int& status) {
    // Records still queued come from the file read before; without this they would be read as the
    // first records of the new one.
    INPUT_GIVEN_BACK.clear();
    OPENDEV(name, unit::input, 1, status);
}

void CLOSEDEV(int unit) { common::units().close(unit); }

void CLOSEINF() { CLOSEDEV(unit::input); }

namespace {
class InputRecords : public common::LineReader {
public:
    bool next_line(std::string& line) override {
        if (!INPUT_GIVEN_BACK.empty()) {
            line = std::move(INPUT_GIVEN_BACK.front());
            INPUT_GIVEN_BACK.pop_front();
            return true;
        }
        return common::units().read_line(unit::input, line);
    }
};
// The reader has no state of its own: the position lies in the queue and in the input unit, so all
// callers of input_records continue at the same record.
InputRecords input_reader;
}  // namespace

common::LineReader& input_records() { return input_reader; }

void give_back_input(const std::vector<std::string>& records) {
    // Insertion is at the front: with A and B given back while C is still queued, the reading
    // order is A, B, C.
    INPUT_GIVEN_BACK.insert(INPUT_GIVEN_BACK.begin(), records.begin(), records.end());
}

void OPCLO(int iof, int ioutsave) {
    if (iof == 0) {
        CLOSEDEV(unit::listing);
    } else if (iof == 1 && ioutsave == 3) {
        CLOSEDEV(unit::listing);
        CLOSEDEV(unit::comparison);
        // The scratch files take over the old unit numbers, so code that writes to the listing or
        // the comparison file need not know of the change.
        OPENDEVS(unit::listing);
        OPENDEVS(unit::comparison);
    }
}

std::string harmless_file_word(std::string_view word) {
    std::string w(word);
    for (char& c : w)
        if (kInvalidNameChars.find(c) != std::string_view::npos) c = '_';
    // Each replacement is as long as what it replaces, so the word keeps its width. "A...B"
    // becomes "A__.B", with a single dot left.
    for (auto k = w.find(".."); k != std::string::npos; k = w.find("..", k)) w.replace(k, 2, "__");
    return w;
}

int ISTRLEN(std::string_view text, int n) { return common::last_nonblank(text, n); }

// The name is assembled in a local string and copied to fname only at the end, so the early
// returns leave the caller's name untouched.
void GRNAME(common::Text<80>& fname, const common::Text<80>& ofname, const common::Text<72>& title,
            const common::Text<20>& lstname, int oflen, int ibase, int index, int code) {
    const std::string_view out = head(FOLDERS.OUTDIR.view(), FOLDERS.NOUTDIR);
    const std::string_view gr = head(FOLDERS.GRAPHDIR.view(), FOLDERS.NGRAPHDIR);
    // The padding of a short title stays in the name: "GDP" under code 15 gives "GDP", five blanks
    // and ".FTX".
    const std::string title8 = harmless_file_word(head(title.view(), 8));

    std::string name;
    auto in_out = [&](std::string_view file) { name.append(out).append("\\").append(file); };
    auto in_graph = [&](std::string_view rest) { name.append(gr).append(rest); };

    switch (code) {
    case 1:
        name.append(head(FOLDERS.OUTDIR.view(), ISTRLEN(FOLDERS.OUTDIR.view(), 80))).append("\\MATRIX.M");
        break;
    case 2: in_out("VARTABLE.ZVR"); break;
    case 3: in_out("TABLE.ZVR"); break;
    case 4: in_out("NUMRES1.ZVR"); break;
    case 5: in_out("NUMRES2.ZVR"); break;
    case 6: in_graph("\\SERIES\\RESIDT.T"); break;
    case 7: in_graph("\\ACF\\AUTO.T2"); break;
    case 8: in_graph("\\ACF\\PAUTO.T2"); break;
    case 9: in_graph("\\SERIES\\GRAPH.LST"); break;
    case 10: in_out(lstname.view()); break;
    case 11: in_out(std::string(head(ofname.view(), oflen)) + ".ZVR"); break;
    case 12: in_out(std::string(head(ofname.view(), oflen)) + ".CMP"); break;
    case 13: in_out(head(lstname.view(), index + 4)); break;
    case 14: name = "OUTPUT\\LIST.ZVR"; break;
    case 15: in_graph("\\FORECAST\\"); name.append(title8).append(".FTX"); break;
    case 16: in_graph("\\FORECAST\\PRED.T6"); break;
    case 17: in_graph("\\FORECAST\\PREDL.T6"); break;
    case 18: in_graph("\\SERIES\\FRESID.T"); break;
    case 19: in_graph("\\ACF\\AUTOS.T2"); break;
    case 20: in_graph("\\SERIES\\XLIN.T"); break;
    case 21:
    case 22:
    case 230: {
        // With ibase 10 and index 13 the number is 2: code 21 gives REG2.T, code 22 looks up 20
        // and gives TRAD2.T, and code 230 gives OUTL2.T.
        const int i = index - ibase - 1;
        const std::string file = code == 230 ? outlier_file_name(i)
                                 : code == 21 ? regression_file_name(i)
                                              : regression_file_name(i + 18);
        if (file.empty()) return;  // no file of that number: callers stay inside the tables
        in_graph("\\REGOUTSE\\");
        name.append(file);
        break;
    }
    case 23: in_graph("\\REGOUTSE\\EAST.T"); break;
    case 24: in_graph("\\REGOUTSE\\TRADSUM.T"); break;
    case 25: in_graph("\\REGOUTSE\\ETDSUM.T"); break;
    case 26: in_graph("\\REGOUTSE\\OUTSUM.T"); break;
    case 27: in_graph("\\REGOUTSE\\REGSUM.T"); break;
    case 28: in_graph("\\REGOUTSE\\TOTROSE.T"); break;
    case 29: in_graph("\\SERIES\\XINT.T"); break;
    case 30: in_graph("\\SERIES\\XCOUT.T"); break;
    case 31: in_graph("\\SERIES\\XCETD.T"); break;
    case 32: in_graph("\\SERIES\\XCREG.T"); break;
    case 33: in_graph("\\SERIES\\XORIGT.T"); break;
    case 34: in_graph("\\SERIES\\"); name.append(title8).append(".SER"); break;
    case 35: in_graph("\\SERIES\\"); name.append(title8).append(".LIN"); break;
    case 36: in_graph("\\ACF\\DAUTOT.T2"); break;
    default: return;  // not a file code: the name stays as it was
    }
    fname = name;
}

}  // namespace zevro
