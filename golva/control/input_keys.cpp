#include "golva/control/input_keys.hpp"

#include <string>

#include "common/units.hpp"
#include "golva/control/series_input.hpp"
#include "golva/files/golva_units.hpp"
#include "zevro/files/file_units.hpp"

namespace golva {

namespace {

// The routine's own copy: zeros before the first block, so that the first
// mode 0 hands back ITER 0.
InputKeys copy;

// Why the last block of mode 1 could not be read, as the notation's reader
// put it (empty after a block read).
std::string last_fault;

// What the last block read from the input passed over before its mark.
common::PassedOver last_passed;

// The notation reader's fault description, for the report of a fatal failure.
[[noreturn]] void fatal_block(const std::string& why) {
    console(" INPUT ERROR: " + why);
    stop_run("PROGRAM ABORTED", 1);
}

}  // namespace

std::string records_passed_over() {
    if (last_passed.records == 0) return {};
    std::string first(last_passed.first);
    first.erase(first.find_last_not_of(" \t\r") + 1);
    return std::to_string(last_passed.records) +
           (last_passed.records == 1 ? " RECORD BEFORE THE BLOCK INPUT WAS" : " RECORDS BEFORE THE BLOCK INPUT WERE") +
           " PASSED OVER, THE FIRST: \"" + first + "\"";
}

std::array<common::KeyEntry, kNumInputKeys> input_key_table(InputKeys& k) {
    using namespace common;
    return {int32_key("LAM", k.LAM),     int32_key("D", k.D),
            int32_key("BD", k.BD),       int32_key("P", k.P),
            int32_key("BP", k.BP),       int32_key("Q", k.Q),
            int32_key("BQ", k.BQ),       int32_key("MQ", k.MQ),
            int32_key("DI", k.DI),       int32_key("FILTER", k.FILTER),
            real64_array_key("DD", k.DD), real64_key("XC", k.XC),
            real64_array_key("TH", k.TH), real64_array_key("BTH", k.BTH),
            real64_array_key("PHI", k.PHI), real64_array_key("BPHI", k.BPHI),
            real64_key("LAMBDA", k.LAMBDA), real64_key("XP", k.XP),
            real64_key("XP2", k.XP2),    real64_key("XS", k.XS),
            real64_key("T1", k.T1),      real64_key("TS", k.TS),
            int32_key("MS", k.MS),       int32_key("ITER", k.ITER),
            real64_key("CNOT", k.CNOT),  int32_key("METHOD", k.METHOD),
            int32_key("GRAPH", k.GRAPH), int32_key("MFREC", k.MFREC),
            text_key("READ", k.READ),    text_key("PATH", k.PATH),
            text_key("COMP", k.COMP)};
}

void NMLST(InputKeys& k, int NZ, int nsize, int mode, int& status) {
    auto& u = common::units();
    status = 0;
    switch (mode) {
    case 0: {
        // The defaults start every series or block: nothing passed over yet.
        last_passed = {};
        InputKeys d;
        d.LAM = k.LAM;
        d.D = 1;
        d.BD = 1;
        d.Q = 1;
        d.BQ = 1;
        d.MQ = 1;
        d.DI = -1;
        d.FILTER = 1;
        d.TH.fill(-0.1);
        d.BTH.fill(-0.1);
        d.PHI.fill(-0.1);
        d.BPHI.fill(-0.1);
        d.XS = 3.12;
        d.ITER = copy.ITER;
        k = d;
        return;
    }
    case 1: {
        const int iter = k.ITER;
        copy = k;
        auto table = input_key_table(copy);
        std::string why;
        common::PassedOver passed;
        last_passed = {};
        const common::BlockResult r = common::read_block(input_records(), "INPUT", table, true, &why, &passed);
        last_fault = why;
        if (r == common::BlockResult::read) {
            // A block that stands after other records (a series whose own
            // block is damaged takes the next one's, and the series in
            // between is lost) is never taken silently.
            last_passed = passed;
            k = copy;
            return;
        }
        if (iter == 1) {
            // Only the end of the file before a further block ends a run
            // over several blocks of one series normally.
            if (r == common::BlockResult::end_of_file && why.starts_with("END OF FILE BEFORE")) {
                status = 1;
                return;
            }
            fatal_block(why);
        }
        status = 2;
        return;
    }
    case 2: {
        zevro::OPENDSC(unit::saved_block);
        copy = k;
        auto table = input_key_table(copy);
        common::write_block(u.unit(unit::saved_block), "INPUT", table);
        return;
    }
    case 4: {
        u.rewind(unit::saved_block);
        auto table = input_key_table(copy);
        std::string why;
        if (common::read_block(u.unit(unit::saved_block), "INPUT", table, true, &why) != common::BlockResult::read)
            fatal_block("THE SAVED INPUT BLOCK CANNOT BE READ BACK: " + why);
        k = copy;
        return;
    }
    default: return;
    }
}

std::string input_block_fault() {
    // The end of the file before or inside a block has no key to name.
    if (last_fault.empty() || last_fault.starts_with("END OF FILE")) return {};
    return "      " + common::block_fault_key(last_fault, "INPUT");
}

void reset_input_keys() {
    copy = InputKeys{};
    last_fault.clear();
}

}  // namespace golva
