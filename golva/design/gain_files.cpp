/*
 * Writes the squared gain of the designed filters, alone or as a Butterworth or band-pass factor
 * times an airline or comb factor, to files for gnuplot and MATLAB. The gnuplot writers wrap their
 * arguments in small value types, which gnuplot_files evaluates on a frequency grid to write a
 * data file and its command file. The MATLAB writers collect script lines that compute the curves
 * when the script is run, and write_script puts them out. Band edges and cut-off are taken in
 * radians, and both routes use the unit gain_text in turn, so it is closed after each file.
 */
#include "golva/design/gain_files.hpp"

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/path.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "golva/design/airline_comb.hpp"
#include "golva/design/designed_filter.hpp"
#include "golva/design/polyval.hpp"
#include "golva/files/golva_units.hpp"
#include "zevro/files/file_units.hpp"

namespace golva {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kFloor = 1e-8;         // below it a gain is written as kFloor^2
// The square of kFloor, so that the floored curve joins the squared one without a jump.
constexpr double kFloorValue = 1e-16;

// ---- the squared gains --------------------------------------------------

// x^n by repeated multiplication; a negative n gives the reciprocal.
double int_power(double x, int n) {
    // n = 0 leaves the empty product 1. The exponents passed in here are 2·DI, so the result is
    // not negative whatever the sign of x.
    double p = 1.0;
    for (int i = 0; i < std::abs(n); ++i) p *= x;
    return n < 0 ? 1.0 / p : p;
}

// The square of a squared gain h, or the floor where h is not above the
// threshold (a ratio that is not a number included).
double floored_square(double h) { return h > kFloor ? h * h : kFloorValue; }

// none marks a plot without a closed-form factor; gnuplot_files reads it to choose the row layout
// and to leave out the tolerance lines.
enum class Kind { none, sine, tangent, band };

// The Butterworth or band-pass factor: closed forms of |H|^2.
struct ClosedForm {
    Kind kind = Kind::none;
    int DI = 0;
    // The divisor that makes x = 1 at w = XC; the band-pass form does not read it.
    double s = 0;       // sin or tan of XC/2
    // This is lambda itself, as it stands in the squared gain, not the sqrt(lambda) that DESBFTBP
    // leaves in its argument.
    double LAMBDA = 0;  // band-pass weight
    double alpha = 0;   // band-pass centre
    // Returns |H|^4: the symmetric form H(B)H(F) has gain |H|^2, and this is its square. At a
    // Butterworth cut-off the inner ratio is 1/2, so the value returned is 0.25.
    double gain(double w) const {
        if (kind == Kind::band) {
            const double A = int_power(std::sin(w), 2 * DI);
            const double B = int_power(std::cos(w) - alpha, 2 * DI);
            // Where cos(w) = alpha, B is 0 and the ratio reaches 1, the centre of the band. At w =
            // pi the sine is all but 0 and the floor takes over.
            return floored_square(A / (A + LAMBDA * B));
        }
        // At w = pi the computed tangent is about 1.6e16. Should its power overflow to infinity,
        // the reciprocal below is 0 and the floor is written.
        const double x = (kind == Kind::sine ? std::sin(w * 0.5) : std::tan(w * 0.5)) / s;
        return floored_square(1.0 / (1.0 + int_power(x, 2 * DI)));
    }
};

ClosedForm butterworth(bool tangent, int DI, double XC) {
    ClosedForm f;
    f.kind = tangent ? Kind::tangent : Kind::sine;
    f.DI = DI;
    f.s = tangent ? std::tan(XC * 0.5) : std::sin(XC * 0.5);
    return f;
}

ClosedForm band_pass(int DI, double LAMBDA, double alpha) {
    ClosedForm f;
    f.kind = Kind::band;
    f.DI = DI;
    f.LAMBDA = LAMBDA;
    f.alpha = alpha;
    return f;
}

// The airline or comb factor, recomputed from its design: K·num/den.
struct Rational {
    // Stays false in a default-made value, which is how a plot without an airline or comb factor
    // is passed.
    bool present = false;
    double K = 0;
    // aux receives the differencing polynomial that the design routines also fill; gain does not
    // read it.
    Poly num, den, aux;
    int m = 0;  // coefficients of num and den
    double gain(double w) const {
        // The point B = e^(-iw) on the unit circle, as real and imaginary part.
        const std::array<double, 2> z = {std::cos(w), -std::sin(w)};
        Poly kn, zero;
        // K goes into the numerator, so that n2/d2 is |H|^2 with no further scaling. zero stands
        // in for the imaginary parts that POLYVAL expects, as these coefficients are real.
        for (int j = 1; j <= m; ++j) kn(j) = K * num(j);
        std::array<double, 2> p{};
        double n2 = 0, d2 = 0;
        POLYVAL(kn, zero, m - 1, n2, p, z);
        POLYVAL(den, zero, m - 1, d2, p, z);
        // The comb numerator vanishes at the seasonal frequencies: for MQ = 4 and w = pi/2 it is 1
        // - i - 1 + i = 0, and the floor is written in place of rounding noise.
        return floored_square(n2 / d2);
    }
};

Rational airline(int MS, double T1, double TS) {
    Rational r;
    r.present = true;
    DESALF(MS, T1, TS, r.K, r.num, r.den, r.aux);
    // Both airline polynomials have degree MS + 1. The largest period, 48, gives 50 coefficients.
    r.m = MS + 2;
    return r;
}

Rational comb(int MQ, double CNOT) {
    Rational r;
    r.present = true;
    DENOTCHF(MQ, CNOT, r.K, r.num, r.den, r.aux);
    // The comb polynomials stop at degree MQ - 1; aux is longer, with MQ + 2 coefficients, so its
    // length must not be used here.
    r.m = MQ;
    return r;
}

// The tolerance lines of the Butterworth and band-pass plots: the pass-band
// and stop-band bounds DD at the edges XP (XP2) and XS of the design.
struct ToleranceLines {
    common::Vec<double, 2> DD;
    double XP = 0, XP2 = 0, XS = 0;
    // True runs the pass-band lines from XP to XP2, false from 0 to XP; XP2 is then not read.
    bool band = false;
};

ToleranceLines tolerance_lines(Tol DD, double XP, double XP2, double XS, bool band) {
    ToleranceLines s;
    s.DD(1) = DD(1);
    s.DD(2) = DD(2);
    s.XP = XP;
    s.XP2 = XP2;
    s.XS = XS;
    s.band = band;
    return s;
}

// ---- the files ------------------------------------------------------------

void open_gain_file(const std::string& name, int unit) {
    // A nonzero status puts the file name on the console and goes to stop_run with code 1, since
    // the writes that follow need an open unit.
    int status = 0;
    zevro::OPENDEV(common::Text<80>(name), unit, 0, status);
    if (status != 0) {
        console(" THE GAIN FILE " + name + " CANNOT BE OPENED: DOES ITS FOLDER EXIST?");
        stop_run("PROGRAM ABORTED", 1);
    }
}

// The plot lines of a command file for the data file of the given name.
using PlotLines = std::function<std::vector<std::string>(const std::string&)>;

// Writes gnuplot\<base>.dat (a row per grid point) and gnuplot\<base>.gnp.
// With both factors the rows hold the product, each factor, the half-power
// line and the tolerance lines (14 values); with the closed form alone
// the gain, the half-power line and the tolerance lines (10); with the
// rational factor alone the gain and the half-power line (4).
void gnuplot_files(const std::string& base, const ClosedForm& first, const Rational& second, const ToleranceLines& sp,
                   const PlotLines& plot) {
    auto& u = common::units();
    // The data file is opened before its path is resolved below, so that the lookup meets a file
    // that exists. Both units are open together, hence two unit numbers.
    open_gain_file("gnuplot\\" + base + ".dat", unit::gain_data);
    open_gain_file("gnuplot\\" + base + ".gnp", unit::gain_text);
    // The plot lines name the data file as it exists (gnuplot runs in its
    // folder): a file of the name in another case is the one written.
    const std::string data = std::filesystem::path(common::resolve_path("gnuplot\\" + base + ".dat")).filename().string();
    common::Record row;
    // The grid runs from pi/120 to pi and leaves out w = 0; k = 60 gives pi/2.
    for (int k = 1; k <= 120; ++k) {
        const double rk = k;
        const double w = (rk * kPi) / 120.0;
        row.clear();
        // With no closed form the rational factor must be present, as it is evaluated here without
        // a test of the flag.
        if (first.kind == Kind::none) {
            row.D(18, 8, w).D(18, 8, second.gain(w));
        } else {
            const double g1 = first.gain(w);
            if (second.present) {
                const double g2 = second.gain(w);
                // Filters applied one after the other multiply their gains, so the product curve
                // is g1·g2. Each value has its own abscissa before it, because the plot commands
                // address the columns in pairs.
                row.D(18, 8, w).D(18, 8, g1 * g2).D(18, 8, w).D(18, 8, g1).D(18, 8, w).D(18, 8, g2);
            } else {
                row.D(18, 8, w).D(18, 8, g1);
            }
        }
        // The half-power line stands in columns 3:4 when one factor is plotted and in 7:8 for a
        // product, so the plot lines must be chosen to match.
        row.D(18, 8, w).D(18, 8, 0.5);
        if (first.kind != Kind::none) {
            // The tolerance lines have their own abscissas, which spread the 120 points over the
            // band in question. In the low-pass case k = 60 gives XP/2; in the band-pass case k =
            // 120 gives XP2.
            const double x1 = sp.band ? sp.XP + ((sp.XP2 - sp.XP) * rk) / 120.0 : (rk * sp.XP) / 120.0;
            const double x2 = sp.XS + ((kPi - sp.XS) * rk) / 120.0;
            // The pass band is bounded by 1 and 1 - DD(1), the stop band by DD(2), from XS up to
            // pi.
            row.D(18, 8, x1).D(18, 8, 1.0).D(18, 8, x1).D(18, 8, 1.0 - sp.DD(1)).D(18, 8, x2).D(18, 8, sp.DD(2));
        }
        u.write_line(unit::gain_data, row.str());
    }
    // The data keep their D exponents, which gnuplot reads in full only when
    // told that the file is written so; after the plot the terminal goes
    // back to the one gnuplot started with.
    u.write_line(unit::gain_text, "set param");
    u.write_line(unit::gain_text, "set datafile fortran");
    u.write_line(unit::gain_text, "set xrange [0:3.3]");
    u.write_line(unit::gain_text, "set yrange [0:1.1]");
    // The plot command has to follow the settings above, since gnuplot applies the format and
    // ranges in force when it plots.
    for (const std::string& l : plot(data)) u.write_line(unit::gain_text, l);
    u.write_line(unit::gain_text, "set terminal pop");
    // The MATLAB writers open gain_text again for their scripts, so it has to be released here.
    zevro::CLOSEDEV(unit::gain_text);
    zevro::CLOSEDEV(unit::gain_data);
}

std::vector<std::string> single_plot(const std::string& file, const std::string& title) {
    // The backslash at the end of the record continues the gnuplot command, so the two records
    // form one plot statement. Columns 3:4 hold the half-power line.
    return {"plot '" + file + "' using 1:2 t 'Squared Gain of " + title + "' \\",
            "w lines,'" + file + "' using 3:4 notitle  w dots"};
}

// The plot lines of the 10-value files; `sep` stands before the last comma
// of the second line (a blank in the tangent and band-pass versions).
std::vector<std::string> design_plot(const std::string& file, const std::string& title, const std::string& label,
                                     const std::string& sep) {
    // The column pairs follow the 10-value row: gain, half-power line, the pass-band bounds 1 and
    // 1 - DD(1), and the stop-band bound. The quoted title is split over the first two records,
    // and the backslash joins it again.
    return {"plot '" + file + "' using 1:2 t 'Squared Gain of " + title + "\\",
            " (" + label + ")' w lines,'" + file + "' using 3:4 not w dots" + sep + ",\\",
            "'" + file + "' using 5:6 not w lines,'" + file + "'  using 7:8\\",
            "not w lines, '" + file + "' using 9:10 not w lines"};
}

std::vector<std::string> product_plot(const std::string& file, const std::string& label) {
    // The pairs follow the 14-value row: product, closed-form factor, rational factor, half-power
    // line (the one drawn with dots), then the three tolerance lines. A change of the row order in
    // gnuplot_files must be repeated here.
    return {"plot '" + file + "' using 1:2 t 'Squared Gain of Product Filter\\",
            " (" + label + ")' w lines,'" + file + "' using 3:4 not w lines,\\",
            "'" + file + "' using 5:6 not w lines,'" + file + "'using 7:8\\",
            "not w dots, '" + file + "' using 9:10 not w lines  , '" + file + "' using\\",
            " 11:12 not w lines,'" + file + "' using 13:14 not w lines"};
}

// ---- the MATLAB scripts --------------------------------------------------

using Lines = std::vector<std::string>;

std::string I3(int v) { return common::fmt_I(3, v); }
// The numbers carry a D exponent, which MATLAB reads as it reads E.
std::string D(double v) { return common::fmt_D(18, 8, v); }

void add(Lines& l, std::initializer_list<std::string> more) { l.insert(l.end(), more.begin(), more.end()); }
void blanks(Lines& l, int n) { l.insert(l.end(), static_cast<std::size_t>(n), " "); }

// The half-power comment and the heading of the tolerance lines.
void half_power(Lines& l, const std::string& line) {
    // The statement is passed in because the blocks store the 0.5 line under different names: c3
    // in the Butterworth block, c2 in the band-pass block.
    blanks(l, 3);
    add(l, {"%", "% se dibuja la linea de potencia mitad", "%"});
    blanks(l, 3);
    add(l, {line});
    blanks(l, 1);
    add(l, {"%", "% se dibujan las lineas de las especificaciones", "%"});
}

void butterworth_block(Lines& l, Tol DD, double XP, double XS, int DI, double XC) {
    // The script must have set t before this block. Both versions are computed from the same DI
    // and XC, c1 the tangent and c2 the sine gain, and the plot statement picks the one it needs.
    // The outer square matches ClosedForm::gain, but without its floor.
    add(l, {"d=" + I3(DI), "thc=" + D(XC), "a=tan(t/2).^(2*d);", "b=tan(thc/2)^(2*d);", "a=a/b;",
            "c=ones(size(t));", "c1=(c./(1+a)).^2;  %tangente", "a=sin(t/2).^(2*d);", "b=sin(thc/2)^(2*d);",
            "a=a/b;", "c2=(c./(1+a)).^2;  %seno"});
    half_power(l, "c3=ones(size(t)).*.5;");
    // c4 against c5 draws the vertical line at XP from 0 up to 1 - DD(1); DD(1) = 0.1 gives 91
    // points, 0 to 0.9.
    add(l, {"tt=0:.01:" + D(1.0 - DD(1)) + ";", "n=length(tt);", "c4=ones(size(tt));", "c5=ones(size(tt));",
            "for j=1:n,", "   c4(j)=" + D(XP) + ";", "   c5(j)=tt(j);", "end"});
    blanks(l, 2);
    // s covers the pass band with c6 = 1 and c7 = 1 - DD(1), and r the stop band with c8 = DD(2).
    // The plot strings below rely on these names.
    add(l, {"s=0:.01:" + D(XP) + ";", "c6=ones(size(s));", "c7=c6-" + D(DD(1)) + "*c6;",
            "r=" + D(XS) + ":.01:pi;", "c8=ones(size(r));", "c8=" + D(DD(2)) + "*c8;"});
    blanks(l, 2);
}

void band_pass_block(Lines& l, Tol DD, double XP, double XP2, double XS, int DI, double LAMBDA, double alpha) {
    // c1 is again the gain to plot, but here c2 is the half-power line, not a second gain as in
    // the Butterworth block. The parameters become MATLAB variables, which the statements that
    // follow use by name.
    add(l, {"d=" + I3(DI) + ";", "d_1=" + D(DD(1)) + ";", "d_2=" + D(DD(2)) + ";", "alph=" + D(alpha) + ";",
            "lambda=" + D(LAMBDA) + ";", "omp1=" + D(XP) + ";", "omp2=" + D(XP2) + ";", "oms2=" + D(XS) + ";",
            "a=sin(t).^(2*d);", "b=(cos(t)-alph).^(2*d);", "c1=(a./(a+lambda*b)).^2;"});
    half_power(l, "c2=ones(size(t)).*.5;");
    add(l, {"s1=omp1:.01:omp2;", "c3=ones(size(s1));", "c4=c3*(1-d_1);"});
    blanks(l, 1);
    // Two vertical lines, at omp1 and omp2, share the heights c7 from 0 to 1 - d_1.
    add(l, {"s2=0:.01:1-d_1;", "n=length(s2);", "c5=ones(size(s2));", "c6=ones(size(s2));", "for j=1:n,",
            "   c5(j)=omp1;", "   c6(j)=omp2;", "   c7(j)=s2(j);", "end"});
    blanks(l, 2);
    add(l, {"s4=oms2:.01:pi;", "c8=ones(size(s4));", "c8=d_2*c8;"});
    blanks(l, 3);
}

void airline_block(Lines& l, int MS, double T1, double TS) {
    // The script calls ctla and freqsd without defining them, so MATLAB must find them on its
    // path. The fourth power of abs(h) is the squared gain of the symmetric form, as in
    // Rational::gain.
    add(l, {"t1=" + D(T1) + ";", "ts=" + D(TS) + ";", "ms=" + I3(MS) + ";", "[num,den]=ctla(t1,ts,ms);",
            "w=0:0.001:pi;", "h=freqsd(num,den,w);", "g=abs(h).^4;"});
}

void comb_block(Lines& l, int MQ, double CNOT) {
    // The loop repeats the sums of DENOTCHF in MATLAB. fliplr turns den to descending powers; num
    // holds equal values, so its order does not matter.
    add(l, {"cnot=" + D(CNOT) + ";", "ms=" + I3(MQ) + ";", "w=0:0.001:pi;", "num=ones(1,ms);", "den=ones(1,ms);",
            "k=1;", "for i=1:ms-1;", "   k=k+cnot^i;", "   den(i+1)=cnot^i;", "end;", "k=k/ms;", "num=num*k;",
            "den=fliplr(den);", "h=freqsd(num,den,w);", "g=abs(h).^4;"});
}

void write_script(const std::string& base, const Lines& l) {
    // The text unit is the one used for the gnuplot command files, so those must be closed before
    // a script is written.
    open_gain_file("matlab\\" + base + ".m", unit::gain_text);
    for (const std::string& s : l) common::units().write_line(unit::gain_text, s);
    zevro::CLOSEDEV(unit::gain_text);
}

// The first three curves are the Butterworth gain, the second factor g and the product p, in the
// order that the legends name them; the bounds come after and get no legend entry.
const std::string kSinePlot = "plot(t,c2,'r-',t,g,'g--',t,p,'y:',t,c3,'y-.',c4,c5,'y-',s,c6,'y-',s,c7,'y-',r,c8,'y-')";
const std::string kTangentPlot =
    "plot(t,c1,'r-',t,g,'g--',t,p,'y:',t,c3,'y-.',c4,   c5,'y-',s,c6,'y-',s,c7,'y-',r,c8,'y-')";
// The half-power line is c2 here, and the two vertical lines are c5 and c6 against c7, so this
// string fits band_pass_block alone.
const std::string kBandPlot = "plot(t,c1,'r-',t,g,'g--',t,p,'y:',t,c2,'m--',s1,c3,'y-',s1,c4,'y-',c5,c7,'y-',c6,c7,"
                              "'y-',s4,c8,'y-')";
const std::string kAxis = "axis([0 pi 0 1.25]);";

void butterworth_script(const std::string& base, Tol DD, double XP, double XS, int DI, double XC) {
    // t comes first because the statements of the block are evaluated on it.
    Lines l = {"t=0:.01:pi;"};
    butterworth_block(l, DD, XP, XS, DI, XC);
    add(l, {"plot(t,c1,'r-',t,c2,'g--',t,c3,'y-.',c4,c5,'y-',s,c6,'y-',s,c7,'y-',r,c8,'y-')",
            "title('Butterworth filters');", kAxis, "legend('BFT ','BFS ');"});
    write_script(base, l);
}

}  // namespace

void POLYVAL(common::VecRef<const double> ar, common::VecRef<const double> ai, int n, double& mod2,
             std::array<double, 2>& p, const std::array<double, 2>& z) {
    // p(z) = a(1) + z·(a(2) + z·(... + z·a(n+1)))
    double re = ar(n + 1), im = ai(n + 1);
    // Horner's rule, from the highest coefficient down. For 1 + z at z = -i the start is (1, 0),
    // one step gives (1, -1), and mod2 is 2. With n = 0 the loop is skipped and the result is the
    // constant term.
    for (int i = n; i >= 1; --i) {
        // The new real part waits in r, because the imaginary part on the next line still needs
        // the old re.
        const double r = re * z[0] - im * z[1] + ar(i);
        im = re * z[1] + im * z[0] + ai(i);
        re = r;
    }
    p = {re, im};
    mod2 = re * re + im * im;
}

// ---- gnuplot writers --------------------------------------------------------

void GBFSIND(Tol DD, double XP, double XS, int DI, double XC) {
    // The empty Rational leaves present false, which gives the 10-value rows that design_plot
    // addresses.
    gnuplot_files("gbfsind", butterworth(false, DI, XC), Rational{}, tolerance_lines(DD, XP, 0, XS, false),
                  [](const std::string& f) { return design_plot(f, "Butterworth Filter", "sine", ""); });
}

void GBFTAND(Tol DD, double XP, double XS, int DI, double XC) {
    gnuplot_files("gbftand", butterworth(true, DI, XC), Rational{}, tolerance_lines(DD, XP, 0, XS, false),
                  [](const std::string& f) { return design_plot(f, "Butterworth Filter", "tan", " "); });
}

void GBFTBPD(Tol DD, double XP, double XP2, double XS, int DI, double, double LAMBDA, PolyIn, PolyIn, double, double,
             double alpha) {
    // The closed form needs no more than DI, LAMBDA and alpha, so the cut-off, the polynomials and
    // the gain divisor remain unnamed parameters.
    gnuplot_files("gbftbpd", band_pass(DI, LAMBDA, alpha), Rational{}, tolerance_lines(DD, XP, XP2, XS, true),
                  [](const std::string& f) { return design_plot(f, "Band-pass Filter", "tan", " "); });
}

void GALFD(int MS, double T1, double TS) {
    // The empty closed form has kind none, so the rows shrink to 4 values and the empty tolerance
    // lines are never read.
    gnuplot_files("galfd", ClosedForm{}, airline(MS, T1, TS), ToleranceLines{},
                  [](const std::string& f) { return single_plot(f, "Airline Filter"); });
}

void GNOTCHFD(int MQ, double CNOT) {
    gnuplot_files("gnotchfd", ClosedForm{}, comb(MQ, CNOT), ToleranceLines{},
                  [](const std::string& f) { return single_plot(f, "Comb Filter"); });
}

void GPALSIND(int MS, double T1, double TS, Tol DD, double XP, double XS, int DI, double XC) {
    // Both factors are present, so the rows have 14 values and need product_plot. The airline
    // polynomials are computed anew from MS, T1 and TS.
    gnuplot_files("gpalsind", butterworth(false, DI, XC), airline(MS, T1, TS), tolerance_lines(DD, XP, 0, XS, false),
                  [](const std::string& f) { return product_plot(f, "BFS and ATF"); });
}

void GPALTAND(int MS, double T1, double TS, Tol DD, double XP, double XS, int DI, double XC) {
    gnuplot_files("gpaltand", butterworth(true, DI, XC), airline(MS, T1, TS), tolerance_lines(DD, XP, 0, XS, false),
                  [](const std::string& f) { return product_plot(f, "BFT and ATF"); });
}

void GPALTBPD(int MS, double T1, double TS, Tol DD, double XP, double XP2, double XS, int DI, double, double LAMBDA,
              PolyIn, PolyIn, double, double, double alpha) {
    gnuplot_files("gpaltbpd", band_pass(DI, LAMBDA, alpha), airline(MS, T1, TS), tolerance_lines(DD, XP, XP2, XS, true),
                  [](const std::string& f) { return product_plot(f, "TBP and ATF"); });
}

void GPNTSIND(int MQ, double CNOT, Tol DD, double XP, double XS, int DI, double XC) {
    gnuplot_files("gpntsind", butterworth(false, DI, XC), comb(MQ, CNOT), tolerance_lines(DD, XP, 0, XS, false),
                  [](const std::string& f) { return product_plot(f, "BFS and COMB"); });
}

void GPNTTAND(int MQ, double CNOT, Tol DD, double XP, double XS, int DI, double XC) {
    gnuplot_files("gpnttand", butterworth(true, DI, XC), comb(MQ, CNOT), tolerance_lines(DD, XP, 0, XS, false),
                  [](const std::string& f) { return product_plot(f, "BFT and COMB"); });
}

void GPNTTBPD(int MQ, double CNOT, Tol DD, double XP, double XP2, double XS, int DI, double, double LAMBDA, PolyIn,
              PolyIn, double, double, double alpha) {
    gnuplot_files("gpnttbpd", band_pass(DI, LAMBDA, alpha), comb(MQ, CNOT), tolerance_lines(DD, XP, XP2, XS, true),
                  [](const std::string& f) { return product_plot(f, "TBP and COMB"); });
}

// ---- MATLAB writers ----------------------------------------------------------

void GALFW(int MS, double T1, double TS) {
    // No t is set here: the airline block makes its own grid w, and the curve is plotted against
    // that.
    Lines l;
    airline_block(l, MS, T1, TS);
    add(l, {"plot(w,g);", "title('Airline trend-cycle filter');", kAxis});
    write_script("galfw", l);
}

void GNOTCHFW(int MQ, double CNOT) {
    Lines l;
    comb_block(l, MQ, CNOT);
    add(l, {"plot(w,g);", "title('Comb filter');", kAxis});
    write_script("gnotchfw", l);
}

// Both low-pass scripts compare the tangent and the sine version, so this one and the next differ
// in the file name alone.
void GBFSINW(Tol DD, double XP, double XS, int DI, double XC) { butterworth_script("gbfsinw", DD, XP, XS, DI, XC); }

void GBFTANW(Tol DD, double XP, double XS, int DI, double XC) { butterworth_script("gbftanw", DD, XP, XS, DI, XC); }

void GBFTBPW(Tol DD, double XP, double XP2, double XS, int DI, double, double LAMBDA, PolyIn, PolyIn, double, double,
             double alpha) {
    Lines l = {"t=0:.01:pi;"};
    band_pass_block(l, DD, XP, XP2, XS, DI, LAMBDA, alpha);
    add(l, {"plot(t,c1,'r-',t,c2,'g--',s1,c3,'y-',s1,c4,'y-',c5,c7,'y-',c6,c7,'y-',s4,c8,'y-')",
            "title('Band-pass filter');", kAxis});
    write_script("gbftbpw", l);
}

void GPALSINW(int MS, double T1, double TS, Tol DD, double XP, double XS, int DI, double XC) {
    // The step must be .001, as for w in the airline and comb blocks: p multiplies g and c2
    // element by element, and both then have 3142 points. The step .01 of the single-filter
    // scripts would give 315.
    Lines l = {"t=0:.001:pi;"};
    butterworth_block(l, DD, XP, XS, DI, XC);
    airline_block(l, MS, T1, TS);
    // c2 is the sine version; the tangent scripts take c1 in the product and in the plot string,
    // and the two must change together.
    add(l, {"p=g.*c2;", kSinePlot, kAxis, "legend('BFS ','ATF ','product ');"});
    write_script("gpalsinw", l);
}

void GPALTANW(int MS, double T1, double TS, Tol DD, double XP, double XS, int DI, double XC) {
    Lines l = {"t=0:.001:pi;"};
    butterworth_block(l, DD, XP, XS, DI, XC);
    airline_block(l, MS, T1, TS);
    add(l, {"p=g.*c1;", kTangentPlot, kAxis, "legend('BFT ','ATF ','product ');"});
    write_script("gpaltanw", l);
}

void GPALTBPW(int MS, double T1, double TS, Tol DD, double XP, double XP2, double XS, int DI, double, double LAMBDA,
              PolyIn, PolyIn, double, double, double alpha) {
    Lines l = {"t=0:.001:pi;"};
    band_pass_block(l, DD, XP, XP2, XS, DI, LAMBDA, alpha);
    airline_block(l, MS, T1, TS);
    // In the band-pass block the gain is c1, while c2 is the constant 0.5.
    add(l, {"p=g.*c1;", kBandPlot, kAxis, "legend('band-pass filter ','ATF ','product');"});
    write_script("gpaltbpw", l);
}

void GPNTSINW(int MQ, double CNOT, Tol DD, double XP, double XS, int DI, double XC) {
    Lines l = {"t=0:.001:pi;"};
    butterworth_block(l, DD, XP, XS, DI, XC);
    comb_block(l, MQ, CNOT);
    add(l, {"p=g.*c2;", kSinePlot, kAxis, "legend('BFS ','comb filter','product ');"});
    write_script("gpntsinw", l);
}

void GPNTTANW(int MQ, double CNOT, Tol DD, double XP, double XS, int DI, double XC) {
    Lines l = {"t=0:.001:pi;"};
    butterworth_block(l, DD, XP, XS, DI, XC);
    comb_block(l, MQ, CNOT);
    add(l, {"p=g.*c1;", kTangentPlot, kAxis, "legend('BFT ','comb filter','product ');"});
    write_script("gpnttanw", l);
}

void GPNTTBPW(int MQ, double CNOT, Tol DD, double XP, double XP2, double XS, int DI, double, double LAMBDA, PolyIn,
              PolyIn, double, double, double alpha) {
    Lines l = {"t=0:.001:pi;"};
    band_pass_block(l, DD, XP, XP2, XS, DI, LAMBDA, alpha);
    comb_block(l, MQ, CNOT);
    // p reads g from the comb block and c1 from the band-pass block, so it has to come after both.
    add(l, {"p=g.*c1;", kBandPlot, kAxis, "legend('band-pass filter','comb filter' ,'product');"});
    write_script("gpnttbpw", l);
}

}  // namespace golva
