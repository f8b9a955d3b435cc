/*
 * Moves the keys of an INPUT block between the cells the caller points at, one working copy shared
 * by all calls, and the units that blocks are read from or saved to. A single macro list generates
 * the copying and the key table, so both cover the same keys in the same order. NMLST directs it
 * by mode: a restore needs an earlier save on the scratch unit, and the reason for a failed input
 * read is kept for input_block_fault.
 */
#include "nerfa/control/input_block.hpp"
#include "nerfa/control/series_input.hpp"

#include <string>

#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/files/file_units.hpp"

namespace nerfa {

namespace {

// Why the last block that mode 1 read could not be taken, as the reader put
// it; empty after a block that was read.
std::string last_fault;

// The type of a key in the macro list picks the overload, so a new key type needs one more here.
common::KeyEntry key(const char* name, int& v) { return common::int32_key(name, v); }
common::KeyEntry key(const char* name, double& v) { return common::real64_key(name, v); }
common::KeyEntry key(const char* name, Coef3& v) { return common::real64_array_key(name, v.ref()); }

// NMLST's own copy of the keys: every read and write of a block passes
// through it, so that a failed read leaves the caller's cells alone.
InputKeys own_copy;

// Every pointer is followed without a test, so no cell of c may be null; the same holds for store.
void load(const KeyCells& c, InputKeys& k) {
#define NERFA_KEY_LOAD(type, name, def) k.name = *c.name;
    NERFA_INPUT_KEYS(NERFA_KEY_LOAD)
#undef NERFA_KEY_LOAD
}

void store(const InputKeys& k, const KeyCells& c) {
#define NERFA_KEY_STORE(type, name, def) *c.name = k.name;
    NERFA_INPUT_KEYS(NERFA_KEY_STORE)
#undef NERFA_KEY_STORE
}

}  // namespace

// A read fills k through these entries, so k must outlive the table.
std::array<common::KeyEntry, kNumInputKeys> input_key_table(InputKeys& k) {
    return {
#define NERFA_KEY_ENTRY(type, name, def) key(#name, k.name),
        NERFA_INPUT_KEYS(NERFA_KEY_ENTRY)
#undef NERFA_KEY_ENTRY
    };
}

// Filled by hand: a key added to the macro list but not here keeps a null pointer, which the next
// load or store would follow.
KeyCells run_key_cells() {
    ModelSpec& m = MODELSPEC;
    RunKeys& r = RUNKEYS;
    SeriesInfo& s = SERIESINFO;
    DriverState& d = DRIVER;
    KeyCells c;
    c.TYPE = &m.TYPE, c.INIT = &m.INIT, c.LAM = &r.LAM, c.IMEAN = &m.IMEAN;
    c.P = &m.P, c.D = &m.D, c.Q = &m.Q, c.BP = &m.BP, c.BD = &m.BD, c.BQ = &m.BQ;
    c.SQG = &r.SQG, c.MQ = &s.MQ;
    c.PHI = &m.PHI, c.TH = &m.TH, c.BPHI = &m.BPHI, c.BTH = &m.BTH;
    c.L = &r.L, c.SEK = &r.SEK, c.M = &s.M, c.IQM = &d.IQM, c.NDEC = &r.NDEC, c.MAXIT = &d.MAXIT;
    c.EPSIV = &d.EPSIV, c.EPSPHI = &r.EPSPHI, c.FH = &d.FH, c.NOSERIE = &d.NOSERIE, c.PG = &r.PG;
    c.NDEC1 = &d.NDEC1, c.NANNUA = &r.NANNUA, c.HS = &d.HS, c.TA = &d.TA, c.XL = &DIFFSERIES.XL;
    c.UR = &d.UR, c.OUT = &r.OUT, c.SEAS = &d.SEAS, c.NOADMISS = &r.NOADMISS, c.CRMEAN = &d.CRMEAN;
    c.ITER = &r.ITER, c.BIAS = &r.BIAS, c.ZEVRO = &s.ZEVRO, c.MODEL = &d.MODEL;
    c.NOUTR = &s.NOUTR, c.NOUIR = &s.NOUIR, c.NEAST = &s.NEAST, c.NPATD = &s.NPATD, c.NPAREG = &s.NPAREG;
    c.INTERP = &d.INTERP, c.RSA = &r.RSA, c.QMAX = &d.QMAX, c.RMOD = &r.RMOD, c.MAXBIAS = &r.MAXBIAS;
    c.SMTR = &d.SMTR, c.THTR = &d.THTR, c.HAR = &r.HAR, c.FORTR = &r.FORTR;
    c.BLQT = &d.BLQT, c.TMU = &d.TMU, c.CENTERIR = &d.CENTERIR;
    return c;
}

KeyCells key_cells_of(InputKeys& k) {
    KeyCells c;
#define NERFA_KEY_POINT(type, name, def) c.name = &k.name;
    NERFA_INPUT_KEYS(NERFA_KEY_POINT)
#undef NERFA_KEY_POINT
    return c;
}

void SETDEFAULT(const KeyCells& cells) {
    // Taken before the store, which overwrites the cell with the default 0: ITER 3 comes back as
    // 3, ITER 2 ends as 0.
    const int iter = *cells.ITER;
    store(InputKeys{}, cells);
    if (iter == 1 || iter == 3) *cells.ITER = iter;
}

void NMLST(const KeyCells& cells, int mode, int& status) {
    status = 0;
    common::UnitTable& u = common::units();
    switch (mode) {
    case 0:
        SETDEFAULT(cells);
        return;
    case 1: {
        // Starting from the caller's values means that a key the read leaves untouched is stored
        // back unchanged.
        load(cells, own_copy);
        const auto table = input_key_table(own_copy);
        if (common::read_block(input_records(), "INPUT", table, true, &last_fault) ==
            common::BlockResult::read)
            store(own_copy, cells);
        else
            status = 1;
        return;
    }
    case 2: {
        OPENDEVSCRATCH(unit::saved_block);
        load(cells, own_copy);
        const auto table = input_key_table(own_copy);
        common::write_block(u.unit(unit::saved_block), "INPUT", table);
        return;
    }
    case 3:
        CLOSEDEVICE(unit::saved_block);
        return;
    case 4: {
        // A save or an earlier restore leaves the unit behind the block, so each restore has to
        // start from the top again.
        u.rewind(unit::saved_block);
        const auto table = input_key_table(own_copy);
        // The saved block was written from these keys and reads back exactly.
        if (common::read_block(u.unit(unit::saved_block), "INPUT", table, true) == common::BlockResult::read)
            store(own_copy, cells);
        return;
    }
    default:
        status = 1;
        return;
    }
}

std::string input_block_fault() {
    if (last_fault.empty()) return {};
    return common::block_fault_key(last_fault, "INPUT");
}

void keep_block_for_later_series() {
    // Without the flag a later call would replace the first block with the keys then in force.
    if (DRIVER.SAVEDBLOCK || RUNKEYS.ITER != 2) return;
    int status = 0;
    NMLST(run_key_cells(), 2, status);
    DRIVER.SAVEDBLOCK = true;
}

}  // namespace nerfa
