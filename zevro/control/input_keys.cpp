// ZEVRO's INPUT keys: table, defaults, reading, saving and restoring.
#include "zevro/control/input_keys.hpp"

#include <cctype>
#include <string>
#include <string_view>

#include "common/units.hpp"
#include "zevro/blocks/model.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/run_state.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/files/file_units.hpp"
#include "zevro/files/run_stop.hpp"

namespace zevro {

namespace {

using common::KeyEntry;
using common::KeyType;

// The overload chosen by the variable's own type fixes the key's type, so changing a member from
// int to double changes how its key is declared without an edit to the table. The entry holds the
// variable's address, not its value.
KeyEntry scalar(const char* name, int& v) { return {name, KeyType::int32, 1, &v}; }
KeyEntry scalar(const char* name, double& v) { return {name, KeyType::real64, 1, &v}; }
// The length 64 is written out here and tied to the parameter type: an array of another size does
// not compile, so the count and the storage cannot drift apart.
KeyEntry array(const char* name, common::Vec<double, 64>& v) { return {name, KeyType::real64_array, 64, v.data()}; }
KeyEntry array(const char* name, common::Vec<std::int16_t, 64>& v) { return {name, KeyType::int16_array, 64, v.data()}; }

// Reports a block that the reading layer could not take and stops the run.
[[noreturn]] void block_read_fault(const char* what, const std::string& why) {
    auto& u = common::units();
    u.write_line(6, std::string(" INPUT ERROR: ") + what);
    // The reason is left out when it is empty, which would otherwise put a blank line on the
    // console.
    if (!why.empty()) u.write_line(6, " " + why);
    stop_run("", 1);
}

// Why the last block read in mode 1 could not be taken, as the reading layer
// put it: FAULT "TEXT" IN THE BLOCK INPUT, RECORD: record.
std::string last_block_fault;

}  // namespace

// Uses the reason kept by the last mode 1 read that failed. A successful read does not clear it,
// so call this only after NMLST has returned a status other than 0.
std::string input_block_fault_record() { return "      " + common::block_fault_key(last_block_fault, "INPUT"); }

// The entries point into k and into the shared records, so reading a block through the table sets
// the live variables directly, and k must outlive the table. A list longer than kNumInputKeys does
// not compile, but a shorter one does and leaves default entries at the end; keep the constant in
// step with the list.
std::array<KeyEntry, kNumInputKeys> input_key_table(InputKeys& k) {
    ModelDims& md = MODELDIMS;
    // Key and member names can differ: OUT is stored in IOUT. SMTR is written out by hand because
    // neither scalar overload yields real_as_int32.
    return {{
        scalar("LAM", k.LAM),           scalar("IMEAN", md.IMEAN),     scalar("D", k.D),
        scalar("BD", k.BD),             scalar("P", k.P),              scalar("BP", k.BP),
        scalar("Q", k.Q),               scalar("BQ", k.BQ),            scalar("PG", k.PG),
        scalar("MQ", k.MQ),             scalar("INIT", k.INIT),        scalar("IREG", md.IREG),
        scalar("ITRAD", md.ITRAD),      scalar("IEAST", md.IEAST),     scalar("IDUR", k.IDUR),
        scalar("M", k.M),               scalar("INCON", ESTSWITCH.INCON),
        scalar("NBACK", SERIESBLK.NBACK), scalar("NPRED", SERIESBLK.NPRED),
        scalar("INTERP", md.INTERP),    scalar("NERFA", SERIESID.NERFA),
        array("TH", k.TH),              array("BTH", k.BTH),           array("PHI", k.PHI),
        array("BPHI", k.BPHI),          scalar("VA", k.VA),            scalar("IFILT", ESTSWITCH.IFILT),
        array("RG", k.RG),              scalar("IDENSC", md.IDENSC),   scalar("IROOT", md.IROOT),
        scalar("IQM", AUTOSET.IQM),     scalar("IGRBAR", k.IGRBAR),    scalar("INIC", k.INIC),
        scalar("TOL", k.TOL),           scalar("ICONCE", md.ICONCE),   scalar("ICDET", DIFFSPEC.ICDET),
        scalar("IATIP", k.IATIP),       scalar("IMVX", k.IMVX),        scalar("IDIF", k.IDIF),
        array("JPR", k.JPR),            array("JPS", k.JPS),           array("JQR", k.JQR),
        array("JQS", k.JQS),            scalar("ITER", SERIESID.ITER), scalar("UB1", AUTOSET.UB1),
        scalar("UB2", AUTOSET.UB2),     scalar("UBP", AUTOSET.UBP),    scalar("PC", AUTOSET.PC),
        scalar("FCT", AUTOSET.FCT),     scalar("CANCEL", AUTOSET.CANCEL), scalar("AIO", AUTOSET.AIO),
        scalar("XL", AUTOSET.XL),       scalar("UR", AUTOSET.UR),      scalar("OUT", md.IOUT),
        scalar("NBAL", OUTLOPTS.NBAL),  scalar("FULL", k.FULL),        scalar("INT1", OUTLOPTS.INT1),
        scalar("INT2", OUTLOPTS.INT2),  scalar("RSA", PASSONKEYS.RSA), scalar("QMAX", PASSONKEYS.QMAX),
        scalar("TSIG", CHECKSET.TSIG),  scalar("AGGR", CHECKSET.AGGR), scalar("DVA", k.DVA),
        scalar("LOGN", CHECKSET.LOGN),  scalar("PCR", CHECKSET.PCR),   scalar("ISTDV", OUTLOPTS.ISTDV),
        scalar("DELTATC", OUTLOPTS.DELTATC), scalar("NOADMISS", PASSONKEYS.NOADMISS),
        scalar("BIAS", PASSONKEYS.BIAS), scalar("HS", PASSONKEYS.HS),  scalar("CRMEAN", PASSONKEYS.CRMEAN),
        scalar("EPSPHI", PASSONKEYS.EPSPHI),
        {"SMTR", KeyType::real_as_int32, 1, &PASSONKEYS.SMTR},
        scalar("THTR", PASSONKEYS.THTR), scalar("RMOD", PASSONKEYS.RMOD),
        scalar("MAXBIAS", PASSONKEYS.MAXBIAS), scalar("INTD1", k.INTD1), scalar("INTD2", k.INTD2),
        scalar("KLUDAR", ERRTEST.KLUDAR), scalar("K1", ERRTEST.K1),    scalar("K2", ERRTEST.K2),
        scalar("SENS", ERRTEST.SENS),   scalar("SIMUL", k.SIMUL),
    }};
}

namespace {

// The defaults of every key but ITER; VA and INT2 depend on the length of the series.
void set_defaults(InputKeys& k, int NZ) {
    // These are the same variables that the key table points at. A key without a line here would
    // carry over whatever the previous block or a later check left in it, as ITER does.
    ModelDims& md = MODELDIMS;
    k.LAM = 0;
    md.IMEAN = 1;
    k.D = 1;
    k.BD = 1;
    k.P = 0;
    k.BP = 0;
    k.Q = 1;
    k.BQ = 1;
    k.PG = 0;
    k.MQ = 12;
    k.INIT = 0;
    md.IREG = 0;
    md.ITRAD = 0;
    md.IEAST = 0;
    k.IDUR = 0;
    // corrections_before_listing lowers this for short series. With NZ 45 the limit is 37 and 36
    // stays; with NZ 44 the limit is 36, so M becomes min(36, 12) = 12.
    k.M = 36;
    ESTSWITCH.INCON = 0;
    SERIESBLK.NBACK = 0;
    SERIESBLK.NPRED = 0;
    md.INTERP = 2;
    SERIESID.NERFA = 0;
    // The AR and MA arrays share this start, so equal orders give equal polynomials. With P = Q =
    // 1, separate_equal_polynomials finds -0.1 in both and moves the MA start in TH0 to -0.2.
    k.TH.fill(-0.1);
    k.BTH.fill(-0.1);
    k.PHI.fill(-0.1);
    k.BPHI.fill(-0.1);
    // Each bound belongs to the lower step: 50 observations give 3.0, 51 give 3.5, 250 still 3.5,
    // 251 give 3.8 and 501 give 4.0.
    k.VA = NZ <= 50 ? 3.0 : NZ <= 250 ? 3.5 : NZ <= 500 ? 3.8 : 4.0;
    ESTSWITCH.IFILT = 2;
    k.RG.fill(0.1);
    md.IDENSC = 1;
    md.IROOT = 2;
    AUTOSET.IQM = 24;
    k.IGRBAR = 0;
    // 9999 marks the key as not given. copy_keys_into_records has to replace it before
    // checks_of_estimation_keys runs, which would take it for a value above 1 and refuse the
    // series when IDIF is 0.
    k.INIC = 9999;
    k.TOL = 0.0001;
    md.ICONCE = 1;
    DIFFSPEC.ICDET = 1;
    k.IATIP = 0;
    k.IMVX = 0;
    k.IDIF = 0;
    k.JPR.fill(0);
    k.JPS.fill(0);
    k.JQR.fill(0);
    k.JQS.fill(0);
    // ITER keeps the value of the previous block.
    AUTOSET.UB1 = 0.97;
    AUTOSET.UB2 = 0.88;
    // checks_of_estimation_keys raises this to 1.0 when IDIF is 2, so it has to be set again for
    // the next series.
    AUTOSET.UBP = 0.96;
    AUTOSET.PC = 0.14286;
    AUTOSET.FCT = 1.0126582278481011;
    AUTOSET.CANCEL = 0.1;
    AUTOSET.AIO = 2;
    AUTOSET.XL = 0.98;
    AUTOSET.UR = 1.0;
    md.IOUT = 0;
    OUTLOPTS.NBAL = 1;
    k.FULL = 0;
    OUTLOPTS.INT1 = 1;
    // INT1 and INT2 together span the whole series, 1 to NZ, so the length must be known before
    // the defaults are set.
    OUTLOPTS.INT2 = NZ;
    PASSONKEYS.RSA = 0;
    PASSONKEYS.QMAX = 50;
    CHECKSET.TSIG = 1.0;
    CHECKSET.AGGR = 0;
    k.DVA = 0.0;
    CHECKSET.LOGN = 1;
    CHECKSET.PCR = 0.95;
    OUTLOPTS.ISTDV = 0;
    OUTLOPTS.DELTATC = 0.7;
    PASSONKEYS.NOADMISS = 1;
    PASSONKEYS.BIAS = 1;
    PASSONKEYS.HS = 1.5;
    PASSONKEYS.CRMEAN = 0;
    PASSONKEYS.EPSPHI = 2.0;
    PASSONKEYS.SMTR = 0;
    PASSONKEYS.THTR = -0.4;
    PASSONKEYS.RMOD = 0.5;
    PASSONKEYS.MAXBIAS = 0.5;
    k.INTD1 = 1;
    // check_trading_day_interval reads -1 as the last observation: with NZ 120 and INTD1 1 it
    // counts the values present from 1 to 120.
    k.INTD2 = -1;
    ERRTEST.KLUDAR = 0;
    ERRTEST.K1 = 3.3;
    ERRTEST.K2 = 4.42;
    ERRTEST.SENS = 1;
    k.SIMUL = 0;
}

}  // namespace

void NMLST(InputKeys& k, int NZ, int nsize, int mode, int& status) {
    status = 0;
    // Reading, saving and restoring share this one table, so the saved copy is read back with the
    // same keys, types and order as it was written.
    auto table = input_key_table(k);
    auto& u = common::units();
    switch (mode) {
    case 0:
        set_defaults(k, NZ);
        return;
    case 1: {
        // The block is taken only when it was read completely.
        std::string why;
        // ITER is itself a key of the block, so its value is taken before the read: how a failure
        // is handled depends on the ITER in force until then.
        const bool iter1 = SERIESID.ITER == 1;
        auto r = common::read_block(input_records(), "INPUT", table, true, &why);
        if (r == common::BlockResult::read) return;
        // Stored ahead of the branches below, so that input_block_fault_record can give the reason
        // for either status.
        last_block_fault = why;
        // Outside ITER 1 the end of the file and an unreadable block both return 2, and the caller
        // decides what follows. Under ITER 1 only the end of the file returns.
        if (!iter1) { status = 2; return; }
        if (r == common::BlockResult::end_of_file) { status = 1; return; }
        block_read_fault("THE INPUT BLOCK CANNOT BE READ", why);
    }
    case 2:
        OPENDSC(kSavedBlockUnit);
        // Saves the values as they stand at the call, including changes that the key checks have
        // made since the block was read.
        common::write_block(u.unit(kSavedBlockUnit), "INPUT", table);
        return;
    case 4: {
        std::string why;
        // The unit stands behind the block after a save, so it must go back to the start before
        // reading. A mode 2 call has to come first.
        u.rewind(kSavedBlockUnit);
        auto r = common::read_block(u.unit(kSavedBlockUnit), "INPUT", table, true, &why);
        if (r != common::BlockResult::read) block_read_fault("THE SAVED INPUT BLOCK CANNOT BE READ BACK", why);
        return;
    }
    default:
        return;
    }
}

// Resets the working records, not the key variables, whose defaults come from NMLST mode 0. The
// orders, D, BD and LAM set here hold until copy_keys_into_records overwrites them with the keys.
void INITVAL() {
    ModelDims& md = MODELDIMS;
    md.IESTIM = 1;
    md.IMISSR = 0;
    md.NREGCOL = 0;
    md.NUSERREG = 0;
    md.IGRAPH = 0;
    // checks_after_title sets the two pretest cells when ITRAD or IEAST is negative but does not
    // clear them for other values, so without this reset a pretest would carry over to the next
    // series.
    md.ITDTEST = 0;
    md.IEATEST = 0;
    md.P = 0;
    md.BP = 0;
    md.Q = 1;
    md.BQ = 1;
    ESTSWITCH.LAM = 1;
    DIFFSPEC.D = 1;
    DIFFSPEC.BD = 1;
    OUTLIERS.NREGBEFORE = 0;
    FIXEDPARS.NFIXED = 0;
    // copy_keys_into_records writes only as many flags as the model has parameters. After a model
    // with four parameters, one with two would otherwise keep old flags in positions 3 and 4.
    FIXEDPARS.IFIX.fill(0);
    DRIVER.nmiss_regressors = 0;
    DRIVER.intd2_defaulted = 0;
    DRIVER.path_cell = 0;
}

}  // namespace zevro
