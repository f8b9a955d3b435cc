// The hand-over file read the way NERFA reads its input: the count line
// and the values in free layout, the INPUT block through the common block
// reader with NERFA's 58 keys (names, types, array sizes and defaults of its
// block), then the effect rows and the regression rows in free layout.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/fixed.hpp"
#include "common/free_read.hpp"
#include "common/lines.hpp"
#include "common/paramblock.hpp"

namespace zevro::nerfa_reader {

// NERFA's INPUT keys, in the order of its block, with their defaults.
struct NerfaKeys {
    int TYPE = 0, INIT = 0, LAM = 0, IMEAN = 1, P = 0, D = 1, Q = 1, BP = 0, BD = 1, BQ = 1, SQG = 1, MQ = 12;
    common::Vec<double, 3> PHI{}, TH{}, BPHI{}, BTH{};
    int L = -1;
    double SEK = 3.0;
    int M = 36, IQM = 999, NDEC = 2, MAXIT = 20;
    double EPSIV = 0.001, EPSPHI = 2.0;
    int FH = 8, NOSERIE = 0, PG = 0, NDEC1 = 3, NANNUA = 0;
    double HS = 1.5, TA = 100.0, XL = 0.9900000095367432, UR = 1.0;
    int OUT = 0, SEAS = 1, NOADMISS = 0;
    double CRMEAN = 0.0;
    int ITER = 0, BIAS = 1, ZEVRO = 999, MODEL = 0, NOUTR = 0, NOUIR = 0, NEAST = 0, NPATD = 0, NPAREG = 0,
        INTERP = 0, RSA = 0, QMAX = 50;
    double RMOD = 0.5, MAXBIAS = 0.5;
    int SMTR = 0;
    double THTR = -0.4;
    int HAR = 0, FORTR = 1;
    double BLQT = 0.0, TMU = 0.0;
    int CENTERIR = 0;
};

inline std::vector<common::KeyEntry> nerfa_key_table(NerfaKeys& k) {
    using namespace common;
    return {int32_key("TYPE", k.TYPE),       int32_key("INIT", k.INIT),         int32_key("LAM", k.LAM),
            int32_key("IMEAN", k.IMEAN),     int32_key("P", k.P),               int32_key("D", k.D),
            int32_key("Q", k.Q),             int32_key("BP", k.BP),             int32_key("BD", k.BD),
            int32_key("BQ", k.BQ),           int32_key("SQG", k.SQG),           int32_key("MQ", k.MQ),
            real64_array_key("PHI", k.PHI.ref()), real64_array_key("TH", k.TH.ref()),
            real64_array_key("BPHI", k.BPHI.ref()), real64_array_key("BTH", k.BTH.ref()),
            int32_key("L", k.L),             real64_key("SEK", k.SEK),          int32_key("M", k.M),
            int32_key("IQM", k.IQM),         int32_key("NDEC", k.NDEC),         int32_key("MAXIT", k.MAXIT),
            real64_key("EPSIV", k.EPSIV),    real64_key("EPSPHI", k.EPSPHI),    int32_key("FH", k.FH),
            int32_key("NOSERIE", k.NOSERIE), int32_key("PG", k.PG),             int32_key("NDEC1", k.NDEC1),
            int32_key("NANNUA", k.NANNUA),   real64_key("HS", k.HS),            real64_key("TA", k.TA),
            real64_key("XL", k.XL),          real64_key("UR", k.UR),            int32_key("OUT", k.OUT),
            int32_key("SEAS", k.SEAS),       int32_key("NOADMISS", k.NOADMISS), real64_key("CRMEAN", k.CRMEAN),
            int32_key("ITER", k.ITER),       int32_key("BIAS", k.BIAS),         int32_key("ZEVRO", k.ZEVRO),
            int32_key("MODEL", k.MODEL),     int32_key("NOUTR", k.NOUTR),       int32_key("NOUIR", k.NOUIR),
            int32_key("NEAST", k.NEAST),     int32_key("NPATD", k.NPATD),       int32_key("NPAREG", k.NPAREG),
            int32_key("INTERP", k.INTERP),   int32_key("RSA", k.RSA),           int32_key("QMAX", k.QMAX),
            real64_key("RMOD", k.RMOD),      real64_key("MAXBIAS", k.MAXBIAS),  int32_key("SMTR", k.SMTR),
            real64_key("THTR", k.THTR),      int32_key("HAR", k.HAR),           int32_key("FORTR", k.FORTR),
            real64_key("BLQT", k.BLQT),      real64_key("TMU", k.TMU),          int32_key("CENTERIR", k.CENTERIR)};
}

// One series record of the hand-over file as NERFA reads it.
struct NerfaSeries {
    std::string title;
    int count[3] = {0, 0, 0};  // NZ, start year, start period (the fourth value is passed over)
    std::vector<double> values;
    NerfaKeys keys;
    common::BlockResult block = common::BlockResult::end_of_file;
    std::vector<double> rows;     // N rows of 5
    int flags[6] = {0, 0, 0, 0, 0, 0};
    std::vector<double> regrows;  // N rows of 6
};

// Without the series records (later models of an ITER 1 run) NERFA keeps
// the NZ of the first block, nz_kept.
inline NerfaSeries read_as_nerfa(common::LineReader& in, bool with_series_records = true, int nz_kept = 0) {
    NerfaSeries s;
    s.count[0] = nz_kept;
    if (with_series_records) {
        EXPECT_TRUE(in.next_line(s.title));
        EXPECT_EQ(common::read_free_ints(in, s.count, 3), common::FreeStatus::ok);
        s.values.resize(static_cast<std::size_t>(s.count[0]));
        EXPECT_EQ(common::read_free_reals(in, s.values.data(), s.count[0]), common::FreeStatus::ok);
    }
    const auto table = nerfa_key_table(s.keys);
    s.block = common::read_block(in, "INPUT", table, true);
    if (s.block != common::BlockResult::read || s.keys.ZEVRO < 1) return s;
    const int n = s.count[0] + std::max(2 * s.keys.MQ, 8);
    s.rows.resize(static_cast<std::size_t>(5 * n));
    EXPECT_EQ(common::read_free_reals(in, s.rows.data(), 5 * n), common::FreeStatus::ok);
    if (s.keys.NPAREG == 1) {
        EXPECT_EQ(common::read_free_ints(in, s.flags, 6), common::FreeStatus::ok);
        s.regrows.resize(static_cast<std::size_t>(6 * n));
        EXPECT_EQ(common::read_free_reals(in, s.regrows.data(), 6 * n), common::FreeStatus::ok);
    }
    return s;
}

}  // namespace zevro::nerfa_reader
