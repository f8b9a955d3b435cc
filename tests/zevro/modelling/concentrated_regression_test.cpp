// Regression estimates concentrated out of the likelihood: estimates,
// covariance, t-values, the printed table and the reordering of the
// missing-observation regressors.
#include "tests/zevro/refusal_reason.hpp"
#include "zevro/modelling/concentrated_regression.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/listing_capture.hpp"
#include "zevro/blocks/outliers.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/blocks/work_areas.hpp"
#include "zevro/engine/differencing.hpp"
#include "zevro/files/series_fault.hpp"

namespace zevro {
namespace {

using Lines = std::vector<std::string>;

// The triangular system of the fixture and its results, from R 4.x:
//   R <- matrix(c(2,0,0,0, 0.5,1.5,0,0, -0.3,0.2,0.8,0, 0.1,-0.4,0.25,1.2), 4)
//   y <- c(3, -1.2, 0.9, 2.4); b <- backsolve(R, y)
//   C <- s2 * chol2inv(R); t <- b / sqrt(diag(C)),  s2 = 12.5/120.
const double kR[4][4] = {{2.0, 0.5, -0.3, 0.1}, {0, 1.5, 0.2, -0.4}, {0, 0, 0.8, 0.25}, {0, 0, 0, 1.2}};
const double kY[4] = {3.0, -1.2, 0.9, 2.4};
const double kB[4] = {1.5583333333333331, -0.33333333333333326, 0.5, 2.0};
const double kC[4][4] = {
    {0.036594799026049708, -0.019432664408114711, 0.033771844557773920, -0.012583791473765435},
    {-0.019432664408114711, 0.056066944765946508, -0.028671453028549385, 0.022304205246913584},
    {0.033771844557773920, -0.028671453028549385, 0.169824670862268517, -0.022605613425925930},
    {-0.012583791473765435, 0.022304205246913584, -0.022605613425925930, 0.072337962962962979}};
const double kT[4] = {8.1461176351111177, -1.4077492344155544, 1.213303955810205, 7.43612802471824};
// With IDENSC 1: s2 = 12.5 / (120 - 1 - 4), the same R script.
const double kT115[4] = {7.9746012127999544, -1.3781090888868999, 1.1877578536056903, 7.2795604262894891};

// The table heading and the covariance heading (format texts).
const Lines kHeading = {"", " ESTIMATES OF REGRESSION PARAMETERS ", " CONCENTRATED OUT OF THE LIKELIHOOD ", "",
                        " PARAMETER           VALUE          ST. ERROR     T VALUE"};
const Lines kCovHeading = {"", " COVARIANCE MATRIX OF ESTIMATORS ", ""};

Lines joined(std::initializer_list<Lines> parts) {
    Lines out;
    for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class ConcenTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_blocks();
        ModelDims& md = MODELDIMS;
        md.IOUT = 1;
        md.NZEFF = 120;
        md.NQBQ = 1;  // one ARMA parameter in front of the regression coefficients
        md.Q = 1;
        ESTSWITCH.NPARM = 1;
        ESTSWITCH.LAM = 1;
        DIFFSPEC.MQ = 12;
    }
    // The n x n upper triangle R packed by diagonals into the work vector,
    // y into the residual vector.
    void triangle(int n, const double (*r)[4], const double* y) {
        MODELDIMS.ICONCE = n;
        int pos = 0;
        for (int k = 0; k < n; ++k)
            for (int i = 0; i + k < n; ++i) OUTLWORK.WORK(++pos) = r[i][i + k];
        for (int i = 0; i < n; ++i) e(i + 1) = y[i];
    }
    // Mean, one user variable, Easter and a level shift at observation 37.
    void four_regressors() {
        ModelDims& md = MODELDIMS;
        md.IMEAN = 1;
        md.IREG = 3;
        md.NREGCOL = 4;
        md.NUSERREG = 1;
        md.IEAST = 1;
        OUTLIERS.NOUTL = 1;
        OUTLIERS.IOBS(1) = 37;
        OUTLIERS.ITYPE(1) = "LS";
        OUTLIERS.IPER(1) = 1;
        OUTLIERS.IYEAR(1) = 1993;
        triangle(4, kR, kY);
    }
    test_support::ListingCapture capture;
    common::Vec<double, 64> x;
    common::Vec<double, 625> e;
};

TEST_F(ConcenTest, QuietModeLeavesEstimatesCovarianceAndTValues) {
    for (const int idensc : {0, 1}) {
        SCOPED_TRACE(idensc);
        SetUp();
        four_regressors();
        MODELDIMS.IDENSC = idensc;
        x(1) = -0.4;
        CONCEN(x, e, 12.5, 0);
        EXPECT_EQ(x(1), -0.4);
        for (int k = 1; k <= 4; ++k) {
            EXPECT_NEAR(x(1 + k), kB[k - 1], 1e-14) << k;
            EXPECT_NEAR(TVALUES(k), (idensc == 0 ? kT : kT115)[k - 1], 1e-12) << k;
        }
        if (idensc == 0) {
            for (int i = 1; i <= 4; ++i)
                for (int j = 1; j <= 4; ++j) EXPECT_NEAR(WORKMAT(i, j), kC[i - 1][j - 1], 1e-15) << i << j;
        }
        EXPECT_TRUE(capture.listing().empty());
    }
}

TEST_F(ConcenTest, OneParameterIsInvertedDirectly) {
    // b = 1.75 / 2.5 = 0.7; C = (3/50) / 2.5^2 = 0.0096 (by hand).
    const double r[4][4] = {{2.5}};
    const double y[1] = {1.75};
    MODELDIMS.NZEFF = 50;
    MODELDIMS.IMEAN = 1;
    MODELDIMS.NREGCOL = 1;
    triangle(1, r, y);
    CONCEN(x, e, 3.0, 1);
    EXPECT_DOUBLE_EQ(x(2), 0.7);
    EXPECT_NEAR(WORKMAT(1, 1), 0.0096, 1e-17);
    EXPECT_NEAR(ERRTEST.TMU, 0.7 / std::sqrt(0.0096), 1e-12);
    // Records: gfortran with the formats of the table.
    EXPECT_EQ(capture.listing(), joined({kHeading,
                                         {" MU                 0.70000        (     0.09798)    7.14"},
                                         kCovHeading,
                                         {" 0.960E-02"}}));
}

// Expected records: gfortran writing the R values above with the formats of
// the rows, (12(E10.3,2X)) for the matrix.
TEST_F(ConcenTest, TableOfRegressionParameters) {
    four_regressors();
    CONCEN(x, e, 12.5, 1);
    EXPECT_NEAR(ERRTEST.TMU, kT[0], 1e-12);
    const Lines rows = {
        " MU                  1.5583        (     0.19130)    8.15",
        " REG      1         -.33333        (     0.23678)   -1.41",
        " EAST     1         0.50000        (     0.41210)    1.21",
        " OUT 1 ( 37)         2.0000        (     0.26896)    7.44   LS    ( 1 1993)",
    };
    const Lines cov = {" 0.366E-01  -0.194E-01   0.338E-01  -0.126E-01",
                       "-0.194E-01   0.561E-01  -0.287E-01   0.223E-01",
                       " 0.338E-01  -0.287E-01   0.170E+00  -0.226E-01",
                       "-0.126E-01   0.223E-01  -0.226E-01   0.723E-01"};
    const Lines listing = capture.listing();
    EXPECT_EQ(listing, joined({kHeading, rows, kCovHeading, cov}));
    // The value of a row stands in columns 21 to 31, where the filter-design
    // program reads it back.
    EXPECT_EQ(listing[5].substr(20, 11), " 1.5583    ");

    // Mode 2 reprints from X and the covariance as they stand.
    OUTLWORK.WORK.fill(1.0);
    e.fill(0.0);
    CONCEN(x, e, 99.0, 2);
    EXPECT_EQ(capture.listing(), joined({kHeading, rows, kCovHeading, cov}));
    EXPECT_NEAR(x(2), kB[0], 1e-14);

    // Reduced listing: nothing printed, the estimates still made.
    MODELDIMS.IOUT = 0;
    four_regressors();
    x.fill(0.0);
    CONCEN(x, e, 12.5, 1);
    EXPECT_TRUE(capture.listing().empty());
    EXPECT_NEAR(x(5), 2.0, 1e-14);
}

// The system of the fixture with y and the residual sum of squares scaled
// by 2^30 and 2^60: the estimates and standard errors scale by 2^30 exactly,
// the t-values stay. A standard error too wide for F12.5 (0.19130 x 2^30 =
// 2.05e8) is written in free layout with the digits it needs and reads back
// to R's value times 2^30; the value keeps its columns 21 to 31.
TEST_F(ConcenTest, StandardErrorsTooWideForTheirFieldTakeTheDigitsTheyNeed) {
    const double scale = std::ldexp(1.0, 30);
    four_regressors();
    for (int i = 1; i <= 4; ++i) e(i) *= scale;
    CONCEN(x, e, 12.5 * scale * scale, 1);
    const Lines listing = capture.listing();
    ASSERT_GE(listing.size(), 9u);
    const char* names[4] = {" MU ", " REG ", " EAST ", " OUT 1 "};
    const char* t_values[4] = {"    8.15", "   -1.41", "    1.21", "    7.44"};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(names[k]);
        const std::string& row = listing[5 + k];
        EXPECT_EQ(row.rfind(names[k], 0), 0u) << row;
        EXPECT_EQ(row.find('*'), std::string::npos) << row;
        const auto open = row.find("    (", 20) + 4, close = row.find(')', open);
        ASSERT_NE(close, std::string::npos);
        const double se = std::stod(row.substr(open + 1, close - open - 1));
        EXPECT_NEAR(se / (std::sqrt(kC[k][k]) * scale), 1.0, 1e-12) << row;
        EXPECT_EQ(row.substr(close + 1, 8), t_values[k]) << row;
    }
    EXPECT_NEAR(std::stod(listing[5].substr(20, 11)) / (kB[0] * scale), 1.0, 1e-4);
}

TEST_F(ConcenTest, FixedCoefficientsDropStandardErrorsExceptFromFreeOutliers) {
    four_regressors();
    AUTOSET.NRGFIX = 1;
    AUTOSET.RGFIX(1) = 0.7;
    CONCEN(x, e, 12.5, 1);
    EXPECT_EQ(x(2), 0.7);
    // gfortran, short layouts (1X,A,12X,G11.5) and (1X,A,I2,9X,G11.5,18X);
    // the matrix from row and column 2 on.
    EXPECT_EQ(capture.listing(),
              joined({kHeading,
                      {" MU                 0.70000    ", " REG      1         -.33333    ",
                       " EAST     1         0.50000    ",
                       " OUT 1 ( 37)         2.0000        (     0.26896)    7.44   LS    ( 1 1993)"},
                      kCovHeading,
                      {" 0.561E-01  -0.287E-01   0.223E-01", "-0.287E-01   0.170E+00  -0.226E-01",
                       " 0.223E-01  -0.226E-01   0.723E-01"}}));

    // An outlier among the fixed coefficients loses them as well.
    AUTOSET.NRGFIX = 4;
    const double fixed[4] = {0.7, -0.3, 0.45, 1.9};
    for (int k = 1; k <= 4; ++k) AUTOSET.RGFIX(k) = fixed[k - 1];
    CONCEN(x, e, 12.5, 2);
    EXPECT_EQ(capture.listing(),
              joined({kHeading,
                      {" MU                 0.70000    ", " REG      1         -.30000    ",
                       " EAST     1         0.45000    ",
                       " OUT 1 ( 37)         1.9000                                 LS    ( 1 1993)"},
                      kCovHeading}));
}

TEST_F(ConcenTest, MissingObservationRegressorsAndInterpolatedLevels) {
    ModelDims& md = MODELDIMS;
    md.IMEAN = 1;
    md.IREG = 3;
    md.NREGCOL = 4;
    md.IMISSR = 1;
    md.NMISSR = 3;
    md.NUSERREG = 3;
    ESTSWITCH.LAM = 0;
    MISSREG.IMISSOBS(1) = 5;
    MISSREG.IMISSOBS(2) = 9;
    MISSREG.IMISSOBS(3) = 14;
    REGMAT(5, 1) = 4.6;
    REGMAT(9, 1) = 4.9;
    REGMAT(14, 1) = 5.3;
    triangle(4, kR, kY);
    CONCEN(x, e, 12.5, 1);
    // MO-REG k is parameter 1 + 3 + 1 - k; INT k is the series at its
    // observation less that parameter, with exp of it in the last column
    // (gfortran records from the R values).
    EXPECT_EQ(capture.listing(),
              joined({kHeading,
                      {" MU                  1.5583        (     0.19130)    8.15",
                       " MO-REG   1          2.0000        (     0.26896)",
                       " MO-REG   2         0.50000        (     0.41210)",
                       " MO-REG   3         -.33333        (     0.23678)"},
                      {"", "INTERPOLATED VALUES ", "", "PARAMETER           VALUE          ST. ERROR        LEVELS",
                       ""},
                      {" INT   5          2.6000        (     0.26896)          13.464    ",
                       " INT   9          4.4000        (     0.41210)          81.451    ",
                       " INT  14          5.6333        (     0.23678)          279.59    "},
                      kCovHeading,
                      // The matrix in printed order: parameters 1, 4, 3, 2.
                      {" 0.366E-01  -0.126E-01   0.338E-01  -0.194E-01",
                       "-0.126E-01   0.723E-01  -0.226E-01   0.223E-01",
                       " 0.338E-01  -0.226E-01   0.170E+00  -0.287E-01",
                       "-0.194E-01   0.223E-01  -0.287E-01   0.561E-01"}}));
    // Back in model order afterwards.
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) EXPECT_NEAR(WORKMAT(i, j), kC[i - 1][j - 1], 1e-15) << i << j;
}

TEST_F(ConcenTest, ShuffleReversesTheMissingObservationBlock) {
    ModelDims& md = MODELDIMS;
    md.ICONCE = 6;
    md.IMEAN = 1;
    md.IMISSR = 1;
    md.NMISSR = 4;
    // A symmetric matrix whose entries name their position: 10 min + max.
    auto entry = [](int i, int j) { return 10.0 * std::min(i, j) + std::max(i, j); };
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) WORKMAT(i, j) = entry(i, j);
    SHUFFLE();
    // r' = 2 + 4 + 1 - r inside rows and columns 2 .. 5.
    const int map[7] = {0, 1, 5, 4, 3, 2, 6};
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) EXPECT_EQ(WORKMAT(i, j), entry(map[i], map[j])) << i << j;
    SHUFFLE();
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) EXPECT_EQ(WORKMAT(i, j), entry(i, j)) << i << j;
}

TEST_F(ConcenTest, InitialMissingObservationGoesIntoTheSeries) {
    // R2 <- matrix(c(2, 0, 0.5, 1.5), 2); y2 <- c(3, -1.2): b = (1.7, -0.8),
    // se = (0.17010345435994292, 0.21516574145596759) with s2 = 12.5/120 (R).
    const double r[4][4] = {{2.0, 0.5}, {0, 1.5}};
    const double y[2] = {3.0, -1.2};
    ModelDims& md = MODELDIMS;
    md.IMEAN = 1;
    md.NREGCOL = 1;
    md.NINIT = 1;
    DIFFSPEC.NDEG = 13;
    MISSREG.IMISSMAP(2) = 1;
    MISSREG.IMISSOBS(2) = 2;
    triangle(2, r, y);
    CONCEN(x, e, 12.5, 1);
    EXPECT_DOUBLE_EQ(REGMAT(2, 1), 1.7);
    EXPECT_NEAR(x(2), -0.8, 1e-15);
    EXPECT_EQ(MISSREG.IMISSMAP(2), 0);
    EXPECT_EQ(MISSREG.IMISSOBS(2), 0);
    EXPECT_EQ(capture.listing(),
              joined({kHeading,
                      {" ZJ       2          1.7000        (     0.17010)    9.99",
                       " MU                 -.80000        (     0.21517)   -3.72"},
                      kCovHeading,
                      {" 0.289E-01  -0.116E-01", "-0.116E-01   0.463E-01"}}));

    // Quiet mode: the t-value of the mean behind the initial parameter.
    MISSREG.IMISSMAP(2) = 1;
    triangle(2, r, y);
    CONCEN(x, e, 12.5, 0);
    EXPECT_NEAR(TVALUES(1), -3.71806401235912, 1e-12);
    EXPECT_EQ(MISSREG.IMISSMAP(2), 0);
    EXPECT_TRUE(capture.listing().empty());
}

TEST_F(ConcenTest, MoreThan32ParametersExceedTheWorkMatrix) {
    // R = 2 I, y(k) = k: b(k) = k/2, C = s2/4 I, t(k) = k / sqrt(s2) (by hand).
    for (const int n : {32, 33}) {
        SCOPED_TRACE(n);
        SetUp();
        ModelDims& md = MODELDIMS;
        md.IOUT = 0;
        md.IMEAN = 1;
        md.IREG = n - 1;
        md.NREGCOL = n;
        md.ICONCE = n;
        OUTLWORK.WORK.fill(0.0);
        for (int k = 1; k <= n; ++k) {
            OUTLWORK.WORK(k) = 2.0;
            e(k) = k;
        }
        TVALUES.fill(-1.0);
        CONCEN(x, e, 12.0, 0);
        const double s2 = 12.0 / 120;
        for (int k = 1; k <= n; ++k) EXPECT_DOUBLE_EQ(x(1 + k), k / 2.0) << k;
        if (n == 32) {
            for (int k = 1; k <= n; ++k) EXPECT_NEAR(TVALUES(k), k / std::sqrt(s2), 1e-12) << k;
            EXPECT_TRUE(capture.listing().empty());
        } else {
            EXPECT_EQ(TVALUES(1), -1.0);
            EXPECT_EQ(capture.listing(), (Lines{"CHECK MEMORY CONSTRAINTS", "2*ICONCE=66 GT 64"}));
        }
    }
}

// Designs that are not of full column rank (the triangle stands for the
// design). The quiet pass never refuses: a coefficient that takes part in a
// linear dependency has the t-value 0, the others the t-values of the fit
// without the columns in the span of those before them. Reference values:
// numpy lstsq on the remaining columns, tests/data/zevro_numerics/
// concen_rank_deficient.py (its output beside it).
TEST_F(ConcenTest, QuietPassOnASingularDesignGivesUndeterminedCoefficientsTheTValueZero) {
    struct Case {
        const char* name;
        double r[4][4];
        double t[4];
        int flags[4];  // 2: left out, 1: in a dependency, 0: determined
    };
    const Case cases[] = {
        {"a column that vanishes",
         {{2.0, 0.5, -0.3, 0.0}, {0, 1.5, 0.2, 0.0}, {0, 0, 0.8, 0.0}, {0, 0, 0, 0.0}},
         {10.276953280294773, -4.283374151022427, 2.7885480092693395, 0.0},
         {0, 0, 0, 2}},
        {"column 3 twice column 1",
         {{2.0, 0.5, 4.0, 0.1}, {0, 1.5, 0.0, -0.4}, {0, 0, 0.0, 0.25}, {0, 0, 0, 1.2}},
         {0.0, -1.0997916307719628, 0.0, 7.84855996414726},
         {1, 0, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        four_regressors();
        triangle(4, c.r, kY);
        CONCEN(x, e, 12.5, 0);
        common::Vec<int, 64> flags;
        EXPECT_EQ(undetermined_regression_parameters(flags.ref()), c.name[0] == 'a' ? 1 : 2);
        for (int k = 1; k <= 4; ++k) {
            EXPECT_NEAR(TVALUES(k), c.t[k - 1], 1e-10) << k;
            EXPECT_EQ(flags(k), c.flags[k - 1]) << k;
            EXPECT_TRUE(std::isfinite(x(1 + k))) << k;
        }
        EXPECT_TRUE(capture.listing().empty());

        // The printed model on the same design refuses the series.
        SetUp();
        four_regressors();
        triangle(4, c.r, kY);
        std::string reason = refusal_reason([&] { CONCEN(x, e, 12.5, 1); });
        EXPECT_EQ(reason, "DESIGN MATRIX NOT OF FULL COLUMN RANK: THE REGRESSION PARAMETERS CANNOT BE ESTIMATED");
    }
    // A design of full column rank leaves no flag.
    SetUp();
    four_regressors();
    CONCEN(x, e, 12.5, 0);
    common::Vec<int, 64> flags;
    EXPECT_EQ(undetermined_regression_parameters(flags.ref()), 0);
}

// The fixture's design with its columns in other units: column j of R
// multiplied by s_j. The estimates divide by s_j, the covariance by s_i s_j,
// the t-values stay (the R values above, rescaled by hand); no column is
// found undetermined and the printed model is not refused. A test against
// the largest pivot called the columns at 1e-12 not determined. The
// dependency "column 3 twice column 1" is still found in these units.
TEST_F(ConcenTest, RegressorsInOtherUnitsRescaleTheirEstimatesAndKeepTheTValues) {
    const double scales[][4] = {{1e-12, 1e14, 1.0, 1e6}, {1e14, 1.0, 1e-12, 1e-6}, {1e-12, 1e-12, 1e14, 1e14}};
    for (const auto& sc : scales) {
        SCOPED_TRACE(testing::Message() << sc[0] << " " << sc[1] << " " << sc[2] << " " << sc[3]);
        double r[4][4];
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) r[i][j] = kR[i][j] * sc[j];
        for (const int mode : {0, 1}) {
            SetUp();
            four_regressors();
            triangle(4, r, kY);
            CONCEN(x, e, 12.5, mode);
            for (int k = 1; k <= 4; ++k) EXPECT_NEAR(x(1 + k) * sc[k - 1], kB[k - 1], 1e-13 * std::fabs(kB[k - 1])) << k;
            if (mode == 0) {
                common::Vec<int, 64> flags;
                EXPECT_EQ(undetermined_regression_parameters(flags.ref()), 0);
                for (int k = 1; k <= 4; ++k) EXPECT_NEAR(TVALUES(k), kT[k - 1], 1e-12 * std::fabs(kT[k - 1])) << k;
            } else {
                for (int i = 1; i <= 4; ++i)
                    for (int j = 1; j <= 4; ++j)
                        EXPECT_NEAR(WORKMAT(i, j) * sc[i - 1] * sc[j - 1], kC[i - 1][j - 1],
                                    1e-13 * std::fabs(kC[i - 1][j - 1]))
                            << i << j;
            }
        }
        // Column 3 = 2 x column 1 in the units of column 3.
        double d[4][4] = {{2.0, 0.5, 4.0, 0.1}, {0, 1.5, 0.0, -0.4}, {0, 0, 0.0, 0.25}, {0, 0, 0, 1.2}};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) d[i][j] *= sc[j];
        SetUp();
        four_regressors();
        triangle(4, d, kY);
        CONCEN(x, e, 12.5, 0);
        common::Vec<int, 64> flags;
        EXPECT_EQ(undetermined_regression_parameters(flags.ref()), 2);
        const int expected[4] = {1, 0, 2, 0};
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(flags(k), expected[k - 1]) << k;
        // numpy, concen_rank_deficient.py ("collinear"): the t-values of the
        // columns outside the dependency.
        EXPECT_NEAR(TVALUES(2), -1.0997916307719628, 1e-10);
        EXPECT_NEAR(TVALUES(4), 7.84855996414726, 1e-10);
    }
}

TEST_F(ConcenTest, QuietPassWithoutADegreeOfFreedomFindsNothingSignificant) {
    // NZEFF 5 against NPARM 1 + ICONCE 4 with IDENSC 1: no variance to form.
    four_regressors();
    MODELDIMS.IDENSC = 1;
    MODELDIMS.NZEFF = 5;
    TVALUES.fill(-1.0);
    CONCEN(x, e, 12.5, 0);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(TVALUES(k), 0.0) << k;
        EXPECT_NEAR(x(1 + k), kB[k - 1], 1e-14) << k;
    }
}

}  // namespace
}  // namespace zevro
