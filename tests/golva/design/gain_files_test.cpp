// The gain files: complex Horner evaluation, the MATLAB scripts and gnuplot
// command files as whole texts, and the squared-gain columns of the data
// files.
//
// Expected texts are the scripts' line lists written out by hand; the D18.8
// and I3 strings of the parameters come from a gfortran program
// (write(*,'(D18.8)') and write(*,'(I3)') of each value). The squared-gain
// references were computed with numpy/scipy (python3):
//   sine    (1/(1 + 1600 (2 sin(w/2))^4))^2 (lambda 1600, order 2);
//   tangent |scipy.signal.freqz(*butter(4, 0.1), worN=w)|^4;
//   band    |freqz(*butter(2, [0.1, 0.3], 'bandpass'), worN=w)|^4;
//   airline |K THE(e^-iw)/THETA(e^-iw)|^4 with THE, THETA built by
//           np.convolve from the airline formulas (s 12, T1 -0.4, TS -0.6);
//   comb    the same for s 4, c 0.9;
// each floored at 1e-16 where the unsquared value is not above 1e-8, at the
// grid points k = 1, 6, 12, 24, 60, 100, 120 of w = k pi/120.
#include "golva/design/gain_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <cmath>
#include <string>
#include <vector>

#include "golva/design/polyval.hpp"
#include "tests/golva/golva_run.hpp"

namespace {

using golva_test::GolvaRun;

// Ends each line with a newline, the last one too, so a comparison with a file's content also
// checks its final newline and finds a surplus or absent line at the end.
std::string text(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

// Coefficients are stored from index 1 with the constant term first, and the third argument is the
// degree, so degree 1 reads two entries. The result comes back twice: p holds the real and
// imaginary parts, m the squared modulus, here 2*2 + 5*5 = 29.
TEST(GolvaPolyval, ComplexHorner) {
    common::Vec<double, 3> ar, ai;
    ar(1) = 1; ai(1) = 2;
    ar(2) = 3; ai(2) = -1;
    std::array<double, 2> p{};
    double m = 0;
    golva::POLYVAL(ar, ai, 1, m, p, {0.0, 1.0});  // (1 + 2i) + (3 - i) i = 2 + 5i
    EXPECT_EQ(p[0], 2.0);
    EXPECT_EQ(p[1], 5.0);
    EXPECT_EQ(m, 29.0);
    // With degree 0 the point (7, 7) must have no influence: the value is 1 + 2i, whose squared
    // modulus is 1 + 4 = 5.
    golva::POLYVAL(ar, ai, 0, m, p, {7.0, 7.0});  // degree 0: the constant
    EXPECT_EQ(m, 5.0);
    ar(3) = 1; ai(3) = 0;
    golva::POLYVAL(ar, ai, 2, m, p, {-1.0, 0.0});  // 1 + 2i - 3 + i + 1 = -1 + 3i
    EXPECT_EQ(p[0], -1.0);
    EXPECT_EQ(p[1], 3.0);
}

// Shared by the Butterworth scripts and their products, so an edit here changes the expected text
// of each of them. The block takes the grid t from the line put in front of it. It computes both
// designs, c1 (tangent) and c2 (sine), and c3 is the half-power line; a script selects curves in
// its plot line. At t = thc the ratio a/b is 1, so c1 and c2 are (1/2)^2 = 0.25 there.
const std::vector<std::string> kButterworthBlock = {
    "d=  3",
    "thc=    0.50000000D+00",
    "a=tan(t/2).^(2*d);",
    "b=tan(thc/2)^(2*d);",
    "a=a/b;",
    "c=ones(size(t));",
    "c1=(c./(1+a)).^2;  %tangente",
    "a=sin(t/2).^(2*d);",
    "b=sin(thc/2)^(2*d);",
    "a=a/b;",
    "c2=(c./(1+a)).^2;  %seno",
    " ", " ", " ",
    "%",
    "% se dibuja la linea de potencia mitad",
    "%",
    " ", " ", " ",
    "c3=ones(size(t)).*.5;",
    " ",
    "%",
    "% se dibujan las lineas de las especificaciones",
    "%",
    "tt=0:.01:    0.90000000D+00;",
    "n=length(tt);",
    "c4=ones(size(tt));",
    "c5=ones(size(tt));",
    "for j=1:n,",
    "   c4(j)=    0.30000000D+00;",
    "   c5(j)=tt(j);",
    "end",
    " ", " ",
    "s=0:.01:    0.30000000D+00;",
    "c6=ones(size(s));",
    "c7=c6-    0.10000000D+00*c6;",
    "r=    0.80000000D+00:.01:pi;",
    "c8=ones(size(r));",
    "c8=    0.50000000D-01*c8;",
    " ", " ",
};

// As in the Butterworth block, t must be set by the preceding line. The curve names differ,
// though: here c2 is the half-power line and c1 the one gain curve. The tolerances are written
// once as d_1 and d_2 and used by name, whereas the Butterworth block has the numbers, such as 1 -
// 0.1 = 0.9, written into its lines.
const std::vector<std::string> kBandBlock = {
    "d=  3;",
    "d_1=    0.10000000D+00;",
    "d_2=    0.50000000D-01;",
    "alph=    0.85000000D+00;",
    "lambda=    0.89721360D+02;",
    "omp1=    0.30000000D+00;",
    "omp2=    0.90000000D+00;",
    "oms2=    0.14000000D+01;",
    "a=sin(t).^(2*d);",
    "b=(cos(t)-alph).^(2*d);",
    "c1=(a./(a+lambda*b)).^2;",
    " ", " ", " ",
    "%",
    "% se dibuja la linea de potencia mitad",
    "%",
    " ", " ", " ",
    "c2=ones(size(t)).*.5;",
    " ",
    "%",
    "% se dibujan las lineas de las especificaciones",
    "%",
    "s1=omp1:.01:omp2;",
    "c3=ones(size(s1));",
    "c4=c3*(1-d_1);",
    " ",
    "s2=0:.01:1-d_1;",
    "n=length(s2);",
    "c5=ones(size(s2));",
    "c6=ones(size(s2));",
    "for j=1:n,",
    "   c5(j)=omp1;",
    "   c6(j)=omp2;",
    "   c7(j)=s2(j);",
    "end",
    " ", " ",
    "s4=oms2:.01:pi;",
    "c8=ones(size(s4));",
    "c8=d_2*c8;",
    " ", " ", " ",
};

// Unlike the Butterworth and band-pass blocks this one sets its own grid, w in steps of 0.001. The
// fourth power of abs(h) is the square of the squared gain, the same quantity as the squared c1 of
// the other blocks.
const std::vector<std::string> kAirlineBlock = {
    "t1=   -0.40000000D+00;", "ts=   -0.60000000D+00;", "ms= 12;", "[num,den]=ctla(t1,ts,ms);",
    "w=0:0.001:pi;",         "h=freqsd(num,den,w);",   "g=abs(h).^4;"};

// The loop adds up the denominator coefficients in k while storing them, so k/ms scales the ms
// ones of the numerator to the same sum and the gain at frequency 0 is 1. For ms = 4 and cnot =
// 0.9 that is 3.439/4 = 0.85975. Reversing den has no counterpart for num, whose equal
// coefficients read the same both ways.
const std::vector<std::string> kCombBlock = {
    "cnot=    0.95000000D+00;", "ms= 12;", "w=0:0.001:pi;", "num=ones(1,ms);", "den=ones(1,ms);", "k=1;",
    "for i=1:ms-1;", "   k=k+cnot^i;", "   den(i+1)=cnot^i;", "end;", "k=k/ms;", "num=num*k;", "den=fliplr(den);",
    "h=freqsd(num,den,w);", "g=abs(h).^4;"};

// Joins the parts in the order given. The order matters in the scripts: the grid line must come
// before the block that uses t, and both factor blocks before the product line that uses c1 or c2
// and g.
std::vector<std::string> cat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(GolvaMatlabScripts, WholeTexts) {
    // Must exist before the writers are called: they receive no path, yet their files are read
    // back from this object's folder.
    GolvaRun g;
    common::Vec<double, 2> dd;
    // The two tolerances differ, as do the frequencies and the order in the calls below, so
    // arguments passed on in the wrong order would show in the text.
    dd(1) = 0.1;
    dd(2) = 0.05;
    // The band-pass writers take two coefficient vectors and two integers that leave no trace in
    // the expected scripts, which draw the gain from alph, lambda and the order instead.
    common::Vec<double, 50> unused;
    golva::GBFSINW(dd, 0.3, 0.8, 3, 0.5);
    golva::GBFTANW(dd, 0.3, 0.8, 3, 0.5);
    // Lambda is printed as it is passed, 0.89721360D+02, and the script uses it without squaring.
    // The caller therefore has to hand over the square of the value that the design routine
    // returns.
    golva::GBFTBPW(dd, 0.3, 0.9, 1.4, 3, 0.5, 89.72136, unused, unused, 1, 1, 0.85);
    golva::GALFW(12, -0.4, -0.6);
    golva::GNOTCHFW(12, 0.95);
    golva::GPALTANW(12, -0.4, -0.6, dd, 0.3, 0.8, 3, 0.5);
    golva::GPNTSINW(12, 0.95, dd, 0.3, 0.8, 3, 0.5);
    golva::GPNTTBPW(12, 0.95, dd, 0.3, 0.9, 1.4, 3, 0.5, 89.72136, unused, unused, 1, 1, 0.85);
    golva::GPALTBPW(12, -0.4, -0.6, dd, 0.3, 0.9, 1.4, 3, 0.5, 89.72136, unused, unused, 1, 1, 0.85);

    // A script without a second factor uses the coarser step 0.01 for t; no other grid has to
    // match it.
    const auto bfs = cat({{"t=0:.01:pi;"}, kButterworthBlock,
                          {"plot(t,c1,'r-',t,c2,'g--',t,c3,'y-.',c4,c5,'y-',s,c6,'y-',s,c7,'y-',r,c8,'y-')",
                           "title('Butterworth filters');", "axis([0 pi 0 1.25]);", "legend('BFT ','BFS ');"}});
    // Checks the hand-written list itself before it is compared: 1 grid line, 43 lines of the
    // block and 4 closing lines. The later counts do the same for the other combinations, so a
    // line lost from a shared block stops the test here and not in a long text difference.
    ASSERT_EQ(bfs.size(), 48u);
    EXPECT_EQ(g.dir.read("matlab/gbfsinw.m"), text(bfs));
    // The sine and the tangent writer are expected to give the same text, because the block plots
    // both designs whichever was chosen.
    EXPECT_EQ(g.dir.read("matlab/gbftanw.m"), text(bfs));
    const auto tbp = cat({{"t=0:.01:pi;"}, kBandBlock,
                          {"plot(t,c1,'r-',t,c2,'g--',s1,c3,'y-',s1,c4,'y-',c5,c7,'y-',c6,c7,'y-',s4,c8,'y-')",
                           "title('Band-pass filter');", "axis([0 pi 0 1.25]);"}});
    ASSERT_EQ(tbp.size(), 50u);
    EXPECT_EQ(g.dir.read("matlab/gbftbpw.m"), text(tbp));
    // No line for t is put in front, since the airline block brings its own grid w and the plot is
    // drawn over w. The comb script below works the same way.
    const auto atf = cat({kAirlineBlock, {"plot(w,g);", "title('Airline trend-cycle filter');", "axis([0 pi 0 1.25]);"}});
    EXPECT_EQ(g.dir.read("matlab/galfw.m"), text(atf));
    const auto comb = cat({kCombBlock, {"plot(w,g);", "title('Comb filter');", "axis([0 pi 0 1.25]);"}});
    EXPECT_EQ(g.dir.read("matlab/gnotchfw.m"), text(comb));
    // Products need t in steps of 0.001, the step of w in the airline and comb blocks. The product
    // g.*c1 works element by element, and 0:.01:pi has 315 points where 0:.001:pi has 3142.
    const auto paltan = cat({{"t=0:.001:pi;"}, kButterworthBlock, kAirlineBlock,
                             {"p=g.*c1;",
                              "plot(t,c1,'r-',t,g,'g--',t,p,'y:',t,c3,'y-.',c4,   c5,'y-',s,c6,'y-',s,c7,'y-',r,c8,'y-')",
                              "axis([0 pi 0 1.25]);", "legend('BFT ','ATF ','product ');"}});
    ASSERT_EQ(paltan.size(), 55u);
    EXPECT_EQ(g.dir.read("matlab/gpaltanw.m"), text(paltan));
    // The sine product multiplies by c2 and plots c2, where the tangent product above uses c1.
    // This choice and the legend are what tell the two designs apart, as the block itself is the
    // same.
    const auto pntsin = cat({{"t=0:.001:pi;"}, kButterworthBlock, kCombBlock,
                             {"p=g.*c2;",
                              "plot(t,c2,'r-',t,g,'g--',t,p,'y:',t,c3,'y-.',c4,c5,'y-',s,c6,'y-',s,c7,'y-',r,c8,'y-')",
                              "axis([0 pi 0 1.25]);", "legend('BFS ','comb filter','product ');"}});
    ASSERT_EQ(pntsin.size(), 63u);
    EXPECT_EQ(g.dir.read("matlab/gpntsinw.m"), text(pntsin));
    // Both band-pass products share this plot line and differ in the second factor's block and in
    // the legend. Here c2 is the half-power line of the band block, not a gain curve.
    const std::string bandplot =
        "plot(t,c1,'r-',t,g,'g--',t,p,'y:',t,c2,'m--',s1,c3,'y-',s1,c4,'y-',c5,c7,'y-',c6,c7,'y-',s4,c8,'y-')";
    const auto pnttbp = cat({{"t=0:.001:pi;"}, kBandBlock, kCombBlock,
                             {"p=g.*c1;", bandplot, "axis([0 pi 0 1.25]);",
                              "legend('band-pass filter','comb filter' ,'product');"}});
    ASSERT_EQ(pnttbp.size(), 66u);
    EXPECT_EQ(g.dir.read("matlab/gpnttbpw.m"), text(pnttbp));
    const auto paltbp = cat({{"t=0:.001:pi;"}, kBandBlock, kAirlineBlock,
                             {"p=g.*c1;", bandplot, "axis([0 pi 0 1.25]);",
                              "legend('band-pass filter ','ATF ','product');"}});
    ASSERT_EQ(paltbp.size(), 58u);
    EXPECT_EQ(g.dir.read("matlab/gpaltbpw.m"), text(paltbp));
}

// Compares the command files as whole texts, spaces before commas included. A backslash at the end
// of a line continues the gnuplot command, even inside the quoted title, so the blank that starts
// the next line is the one that separates the words of the title.
TEST(GolvaGnuplotFiles, CommandFiles) {
    GolvaRun g;
    common::Vec<double, 2> dd;
    common::Vec<double, 50> unused;
    golva::GBFSIND(dd, 0, 3.12, 2, 0.5);
    golva::GBFTAND(dd, 0, 3.12, 2, 0.5);
    golva::GBFTBPD(dd, 0.3, 0.9, 3.12, 2, 0.5, 89.7, unused, unused, 1, 1, 0.85);
    golva::GALFD(12, -0.4, -0.6);
    golva::GNOTCHFD(4, 0.9);
    golva::GPALSIND(12, -0.4, -0.6, dd, 0, 3.12, 2, 0.5);
    golva::GPNTTBPD(4, 0.9, dd, 0.3, 0.9, 3.12, 2, 0.5, 89.7, unused, unused, 1, 1, 0.85);
    // Takes the plot lines by value because it adds the four common opening lines and the closing
    // line to its own copy. The finished file thus has five lines more than the plot command.
    auto gnp = [](std::vector<std::string> plot) {
        // gnuplot reads the D exponents of the data in full with "set datafile
        // fortran" (gnuplot 5.4's documentation; without it 0.26179939D-01 is
        // read as 0.26179939); "set terminal pop" goes back to the terminal
        // gnuplot started with, where "set terminal windows" exists on no
        // platform the programs run on.
        plot.insert(plot.begin(), {"set param", "set datafile fortran", "set xrange [0:3.3]", "set yrange [0:1.1]"});
        plot.push_back("set terminal pop");
        return text(plot);
    };
    EXPECT_EQ(g.dir.read("gnuplot/gbfsind.gnp"),
              gnp({"plot 'gbfsind.dat' using 1:2 t 'Squared Gain of Butterworth Filter\\",
                   " (sine)' w lines,'gbfsind.dat' using 3:4 not w dots,\\",
                   "'gbfsind.dat' using 5:6 not w lines,'gbfsind.dat'  using 7:8\\",
                   "not w lines, 'gbfsind.dat' using 9:10 not w lines"}));
    EXPECT_EQ(g.dir.read("gnuplot/gbftand.gnp"),
              gnp({"plot 'gbftand.dat' using 1:2 t 'Squared Gain of Butterworth Filter\\",
                   " (tan)' w lines,'gbftand.dat' using 3:4 not w dots ,\\",
                   "'gbftand.dat' using 5:6 not w lines,'gbftand.dat'  using 7:8\\",
                   "not w lines, 'gbftand.dat' using 9:10 not w lines"}));
    EXPECT_EQ(g.dir.read("gnuplot/gbftbpd.gnp"),
              gnp({"plot 'gbftbpd.dat' using 1:2 t 'Squared Gain of Band-pass Filter\\",
                   " (tan)' w lines,'gbftbpd.dat' using 3:4 not w dots ,\\",
                   "'gbftbpd.dat' using 5:6 not w lines,'gbftbpd.dat'  using 7:8\\",
                   "not w lines, 'gbftbpd.dat' using 9:10 not w lines"}));
    // The single airline and comb files have no tolerance lines, so two column pairs suffice: the
    // gain and the half-power line. That gives the row length of 4 * 18 = 72 checked further down.
    EXPECT_EQ(g.dir.read("gnuplot/galfd.gnp"),
              gnp({"plot 'galfd.dat' using 1:2 t 'Squared Gain of Airline Filter' \\",
                   "w lines,'galfd.dat' using 3:4 notitle  w dots"}));
    EXPECT_EQ(g.dir.read("gnuplot/gnotchfd.gnp"),
              gnp({"plot 'gnotchfd.dat' using 1:2 t 'Squared Gain of Comb Filter' \\",
                   "w lines,'gnotchfd.dat' using 3:4 notitle  w dots"}));
    // Seven column pairs: the product, its two factors, the half-power line (drawn with dots) and
    // three tolerance lines. This makes 14 * 18 = 252 characters a row.
    EXPECT_EQ(g.dir.read("gnuplot/gpalsind.gnp"),
              gnp({"plot 'gpalsind.dat' using 1:2 t 'Squared Gain of Product Filter\\",
                   " (BFS and ATF)' w lines,'gpalsind.dat' using 3:4 not w lines,\\",
                   "'gpalsind.dat' using 5:6 not w lines,'gpalsind.dat'using 7:8\\",
                   "not w dots, 'gpalsind.dat' using 9:10 not w lines  , 'gpalsind.dat' using\\",
                   " 11:12 not w lines,'gpalsind.dat' using 13:14 not w lines"}));
    EXPECT_EQ(g.dir.read("gnuplot/gpnttbpd.gnp"),
              gnp({"plot 'gpnttbpd.dat' using 1:2 t 'Squared Gain of Product Filter\\",
                   " (TBP and COMB)' w lines,'gpnttbpd.dat' using 3:4 not w lines,\\",
                   "'gpnttbpd.dat' using 5:6 not w lines,'gpnttbpd.dat'using 7:8\\",
                   "not w dots, 'gpnttbpd.dat' using 9:10 not w lines  , 'gpnttbpd.dat' using\\",
                   " 11:12 not w lines,'gpnttbpd.dat' using 13:14 not w lines"}));

    // The rows: 120, from pi/120 to pi, with the defaults XP 0, DD (0, 0), XS 3.12.
    const auto rows = g.lines("gnuplot/gbfsind.dat");
    ASSERT_EQ(rows.size(), 120u);
    EXPECT_EQ(rows[0].substr(0, 18), "    0.26179939D-01");
    EXPECT_EQ(rows[119].substr(0, 18), "    0.31415927D+01");
    // x2 = 3.12 + (pi - 3.12)/120 = 3.1201799...
    EXPECT_EQ(rows[0].substr(54), "    0.50000000D+00    0.00000000D+00    0.10000000D+01    0.00000000D+00"
                                  "    0.10000000D+01    0.31201799D+01    0.00000000D+00");
    EXPECT_EQ(g.lines("gnuplot/galfd.dat")[0].size(), 72u);
    EXPECT_EQ(g.lines("gnuplot/gpalsind.dat")[0].size(), 252u);
    // The band-pass abscissae run over the pass band from XP.
    EXPECT_EQ(g.lines("gnuplot/gbftbpd.dat")[119].substr(72, 18), "    0.90000000D+00");
}

TEST(GolvaGnuplotFiles, CommandFilesNameTheDataFileAsItExists) {
    // The data files are created in lower case; a data file left in another
    // case is the one written, and the plot lines name it so.
    struct Case {
        const char* existing;  // a data file in the folder before the run, or none
        // The spelling expected both for the file that receives the data and inside the plot
        // command.
        const char* named;
    };
    const Case cases[] = {{nullptr, "galfd.dat"}, {"Galfd.dat", "Galfd.dat"}, {"GALFD.DAT", "GALFD.DAT"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        GolvaRun g;
        // The old content is one line, so a count of exactly 120 below also shows that the file
        // was replaced and not appended to.
        if (c.existing) g.dir.write(std::string("gnuplot/") + c.existing, "old\n");
        golva::GALFD(12, -0.4, -0.6);
        EXPECT_EQ(g.lines(std::string("gnuplot/") + c.named).size(), 120u);
        const auto gnp = g.lines("gnuplot/galfd.gnp");
        // Four opening lines, two plot lines and the closing line; the plot lines therefore have
        // the indices 4 and 5.
        ASSERT_EQ(gnp.size(), 7u);
        EXPECT_EQ(gnp[4], std::string("plot '") + c.named + "' using 1:2 t 'Squared Gain of Airline Filter' \\");
        EXPECT_EQ(gnp[5], std::string("w lines,'") + c.named + "' using 3:4 notitle  w dots");
    }
}

// Column `col` (1-based) of a row of D18.8 fields.
double field(const std::string& row, int col) {
    // Columns count from 1: column 2 starts at position 18. The row must be long enough to hold
    // the column.
    std::string f = row.substr(18 * (col - 1), 18);
    // std::stod does not know D as an exponent letter and would stop in front of it, reading
    // 0.26179939D-01 as 0.26179939. The field must contain a D.
    f[f.find('D')] = 'E';
    return std::stod(f);
}

// Within half a unit in the eighth digit of the reference.
void expect_d8(double got, double want) {
    // D18.8 writes 0.dddddddd times a power of ten, so the eighth digit is 7 places below the
    // leading one. For 0.25 the floor of log10 is -1 and the unit is 1e-8; for the floor value
    // 1e-16 it is 1e-23.
    const double ulp = std::pow(10.0, std::floor(std::log10(std::fabs(want))) - 7);
    // Rounding to eight digits accounts for half a unit; the extra 0.01 leaves room for the binary
    // arithmetic on both sides.
    EXPECT_NEAR(got, want, 0.51 * ulp);
}

TEST(GolvaGnuplotFiles, SquaredGainsOfTheDesigns) {
    // Values of k, which are also row numbers counted from 1; hence the index ks[i] - 1 below. The
    // references of a case follow this order, one for each k.
    const int ks[] = {1, 6, 12, 24, 60, 100, 120};
    struct Case {
        const char* block;
        const char* file;
        std::vector<double> want;
    };
    // XC, XP and XP2 in the input are fractions of pi, while the writers called directly above
    // take radians. XC = 0.1 is thus reached at k = 12, where the tangent design gives 0.25, as
    // does the band-pass design at its edge XP = 0.1. The floor values of the airline filter fall
    // on k = 60, 100 and 120, multiples of the seasonal frequency 2 pi/12 (k = 20); those of the
    // comb with period 4 on pi/2 and pi.
    const Case cases[] = {
        {"FILTER=1, LAMBDA=1600, DI=2", "gnuplot/gbfsind.dat",
         {0.99849863767810276, 0.25764798651151044, 0.0037495215670609425, 1.8194839562345473e-05,
          2.4406434893235649e-08, 2.0134037318999168e-09, 1.5257597039450059e-09}},
        {"FILTER=2, XC=0.1, DI=4", "gnuplot/gbftand.dat",
         {0.99999999564462838, 0.99260757331980343, 0.2500000000000363, 1.009762233353948e-05,
          1.5681943495993911e-13, 1e-16, 1e-16}},
        {"FILTER=3, METHOD=2, XC=0.2, DI=2, XP=0.1, XP2=0.3", "gnuplot/gbftbpd.dat",
         {1.1269615868766029e-10, 0.00034503701333731646, 0.25000000000000289, 0.99549840321397642,
          0.00043441298473894307, 6.4326742953774765e-09, 1e-16}},
        {"FILTER=4, MS=12, T1=-0.4, TS=-0.6", "gnuplot/galfd.dat",
         {0.99942910860161738, 0.93232005640326887, 0.73117732387884526, 0.30026416175282911, 1e-16, 1e-16, 1e-16}},
        {"FILTER=8, MQ=4, CNOT=0.9", "gnuplot/gnotchfd.dat",
         {0.99998393900008076, 0.99941308627946424, 0.99753875666356517, 0.98788954766578319, 1e-16,
          0.92030894351422676, 1e-16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        GolvaRun g;
        const auto& r = g.run("IPI\n24 1990 1 1\n" + golva_test::values(24) + " $INPUT GRAPH=1, " + c.block + " $\n");
        ASSERT_EQ(r.status, 0) << r.output;
        const auto rows = g.lines(c.file);
        ASSERT_EQ(rows.size(), 120u);
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(ks[i]);
            const std::string& row = rows[ks[i] - 1];
            expect_d8(field(row, 1), ks[i] * 3.141592653589793 / 120);
            expect_d8(field(row, 2), c.want[i]);
            // The half-power ordinate is in field 4 of single filters with and without tolerance
            // lines, so one check serves all five cases.
            EXPECT_EQ(field(row, 4), 0.5);
        }
    }
}

std::vector<std::string> listing_of(const GolvaRun& g, const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(g.dir.path() / folder))
        names.push_back(e.path().filename().string());
    // A directory iterator returns entries in no specified order; sorting makes the result
    // comparable with the lists in the cases, which must be in sorted order too.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(GolvaGnuplotFiles, ProductsUseTheFactorsOfTheirOwnWriters) {
    struct Case {
        const char* block;
        // The complete content expected in each folder: a product run also leaves the files of its
        // two factors, and a file beyond these fails the test.
        std::vector<std::string> gnuplot, matlab;
        const char* product;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"FILTER=5, METHOD=1, LAMBDA=1600, DI=2, MS=12, T1=-0.4, TS=-0.6",
         {"galfd.dat", "galfd.gnp", "gbfsind.dat", "gbfsind.gnp", "gpalsind.dat", "gpalsind.gnp"},
         {"galfw.m", "gbfsinw.m", "gpalsinw.m"}, "gpalsind", "gbfsind", "galfd"},
        {"FILTER=7, METHOD=2, XC=0.2, DI=2, XP=0.1, XP2=0.3, MS=4, T1=-0.4, TS=-0.6",
         {"galfd.dat", "galfd.gnp", "gbftbpd.dat", "gbftbpd.gnp", "gpaltbpd.dat", "gpaltbpd.gnp"},
         {"galfw.m", "gbftbpw.m", "gpaltbpw.m"}, "gpaltbpd", "gbftbpd", "galfd"},
        {"FILTER=11, METHOD=2, XC=0.2, DI=2, XP=0.1, XP2=0.3, MQ=4, CNOT=0.9",
         {"gbftbpd.dat", "gbftbpd.gnp", "gnotchfd.dat", "gnotchfd.gnp", "gpnttbpd.dat", "gpnttbpd.gnp"},
         {"gbftbpw.m", "gnotchfw.m", "gpnttbpw.m"}, "gpnttbpd", "gbftbpd", "gnotchfd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        GolvaRun g;
        const auto& r = g.run("IPI\n24 1990 1 1\n" + golva_test::values(24) + " $INPUT GRAPH=1, " + c.block + " $\n");
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(listing_of(g, "gnuplot"), c.gnuplot);
        EXPECT_EQ(listing_of(g, "matlab"), c.matlab);
        const auto p = g.lines(std::string("gnuplot/") + c.product + ".dat");
        const auto a = g.lines(std::string("gnuplot/") + c.first + ".dat");
        const auto b = g.lines(std::string("gnuplot/") + c.second + ".dat");
        ASSERT_EQ(p.size(), 120u);
        for (int k = 0; k < 120; ++k) {
            // Compared as text, so the factor must agree to the last printed digit. Position 54 is
            // field 4 of the product row and position 18 is field 2 of the factor's own row; the
            // second factor is in field 6, at position 90.
            EXPECT_EQ(p[k].substr(54, 18), a[k].substr(18, 18)) << k;  // the first factor as its own writer has it
            EXPECT_EQ(p[k].substr(90, 18), b[k].substr(18, 18)) << k;
            // Fields 9 to 14 of the product are fields 5 to 10 of the first factor's file, 108
            // characters in both. The factor without tolerance lines, airline or comb, contributes
            // nothing here.
            EXPECT_EQ(p[k].substr(144), a[k].substr(72)) << k;  // the same tolerance lines
            const double g1 = field(p[k], 4), g2 = field(p[k], 6);
            // The tolerance is relative because the product can become as small as 1e-32, where a
            // fixed one would accept almost anything. It has to allow for the eight-digit rounding
            // of the factors and the product.
            EXPECT_NEAR(field(p[k], 2), g1 * g2, 1e-7 * g1 * g2);
        }
    }
    // The band-pass product script carries the band-pass writer's lambda and alpha.
    GolvaRun g;
    g.run("IPI\n24 1990 1 1\n" + golva_test::values(24) +
          " $INPUT GRAPH=1, FILTER=7, METHOD=2, XC=0.2, DI=2, XP=0.3, XP2=0.9, MS=4, T1=-0.4, TS=-0.6 $\n");
    const auto bp = g.lines("matlab/gbftbpw.m");
    const auto prod = g.lines("matlab/gpaltbpw.m");
    // Compares the eight parameter lines from d to oms2. The first line is left out because the
    // grids differ on purpose, 0.01 in the single script and 0.001 in the product.
    EXPECT_EQ(std::vector<std::string>(bp.begin() + 1, bp.begin() + 9),
              std::vector<std::string>(prod.begin() + 1, prod.begin() + 9));
    // Worked out for XC = 0.2 and DI = 2: tan(0.1 pi) = 0.32492, its fourth power is 0.0111456 and
    // the inverse 89.7214. The band edges XP and XP2 do not enter.
    EXPECT_EQ(bp[5], "lambda=    0.89721360D+02;");  // (1/tan(0.1 pi)^2)^2
}

TEST(GolvaGnuplotFiles, FloorsAndAMissingFolder) {
    {
        // Comb of period 1: gain 1 everywhere. Both factors floored: 1e-32.
        GolvaRun g;
        common::Vec<double, 2> dd;
        // With period 1 the comb's numerator and denominator are both the constant 1, so the
        // coefficient 0.9 has no effect.
        golva::GNOTCHFD(1, 0.9);
        for (const auto& row : g.lines("gnuplot/gnotchfd.dat")) EXPECT_EQ(row.substr(18, 18), "    0.10000000D+01");
        golva::GPNTTAND(4, 0.9, dd, 0, 3.12, 8, 0.1);
        const auto r = g.lines("gnuplot/gpnttand.dat");
        // The last row is w = pi, a zero of both the comb with period 4 and the tangent design.
        // Each factor is raised to 1e-16 on its own before multiplying, and the product is not
        // floored again: 1e-32 is printed as 0.1D-31, and the first factor, 1e-16, as 0.1D-15.
        EXPECT_EQ(r[119].substr(18, 18), "    0.10000000D-31");
        EXPECT_EQ(r[119].substr(54, 18), "    0.10000000D-15");
    }
    {
        GolvaRun g(false);  // no folder matlab: the first script cannot be written
        const auto& r = g.run("IPI\n24 1990 1 1\n" + golva_test::values(24) + " $INPUT GRAPH=1, FILTER=8 $\n");
        EXPECT_EQ(r.status, 1);
        // The message names the file with a backslash, whatever separator the file system uses.
        EXPECT_NE(r.output.find(" THE GAIN FILE matlab\\gnotchfw.m CANNOT BE OPENED"), std::string::npos);
        EXPECT_EQ(g.console().back(), "PROGRAM ABORTED");
    }
}

}  // namespace

namespace {

TEST(GolvaGnuplotFiles, NamesFindFilesOfAnotherCase) {
    GolvaRun g;
    g.dir.write("gnuplot/GBFSIND.DAT", "old\n");
    common::Vec<double, 2> dd;
    golva::GBFSIND(dd, 0, 3.12, 2, 0.5);
    // No second file may appear beside the old one. Where the file system ignores case the two
    // spellings are one file, so this check presumes one that distinguishes them.
    EXPECT_FALSE(g.exists("gnuplot/gbfsind.dat"));
    EXPECT_EQ(g.lines("gnuplot/GBFSIND.DAT").size(), 120u);  // replaced, in the file of the other case
}

}  // namespace
