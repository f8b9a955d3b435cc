#include "nerfa/analysis/component_moments.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/record.hpp"
#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/files/plot_files.hpp"
#include "nerfa/files/result_hook.hpp"
#include "nerfa/numeric/arma_series.hpp"
#include "nerfa/numeric/polynomial_algebra.hpp"

namespace nerfa {

namespace {

// BFAC solves a system of max(p, q) + 1 equations, at most 60, and holds the
// moving average of a model without AR up to degree 100. Within NERFA's
// orders every product formed here stays below these degrees (the largest,
// theta_S^2 phi_A of the seasonal estimator, reaches 59 with the capacities of
// COMPMODELS); a product beyond them leaves its results at 0.
constexpr int kBfacMaxOrder = 59;
constexpr int kBfacMaxMaOrder = 100;

// Room for the products of COMPMODELS polynomials: theta_C^2 phi_S phi_T, the
// largest, has at most 96 coefficients.
constexpr int kWorkCoef = 128;

// A polynomial 1 + c1 B + ... in stored form: c(1 .. n), n = degree + 1.
struct PolyRef {
    VecRef<const double> c;
    int n;
};

struct Poly {
    common::Vec<double, kWorkCoef> c;
    int n = 1;
    operator PolyRef() const { return {c, n}; }  // NOLINT
};

const common::Vec<double, 1>& unit_poly() {
    static const common::Vec<double, 1> one = [] {
        common::Vec<double, 1> p;
        p(1) = 1.0;
        return p;
    }();
    return one;
}
PolyRef one() { return {unit_poly(), 1}; }

// out = a b (CONV); out is separate from both.
void times(PolyRef a, PolyRef b, Poly& out) { CONV(a.c, a.n, b.c, b.n, out.c, out.n); }

PolyRef theta() { return {COMPMODELS.THTOT, COMPMODELS.NTHTOT}; }
PolyRef phi() { return {COMPMODELS.PHTOT, COMPMODELS.NPHTOT}; }
PolyRef phi_t() { return {COMPMODELS.PHIT, COMPMODELS.NPHIT}; }
PolyRef phi_s() { return {COMPMODELS.PHIS, COMPMODELS.NPHIS}; }
PolyRef phi_c() { return {COMPMODELS.PHIC, COMPMODELS.NPHIC}; }

// The polynomials of a component: stationary AR alpha_X, non-stationary AR
// delta_X and MA theta_X (all the constant 1 for the irregular).
struct Model {
    PolyRef alpha, delta, ma;
};

Model model_of(Component c) {
    const CompModels& m = COMPMODELS;
    switch (c) {
        case Component::trend: return {{m.PHITS, m.NPHITS}, {m.PHITNS, m.NPHITNS}, {m.THT, m.NTHT}};
        case Component::sa: return {{m.PHISAS, m.NPHISAS}, {m.PHISANS, m.NPHISANS}, {m.THSA, m.NTHSA}};
        case Component::seasonal: return {{m.PHISS, m.NPHISS}, {m.PHISNS, m.NPHISNS}, {m.THS, m.NTHS}};
        case Component::transitory: return {{m.PHICS, m.NPHICS}, {m.PHICNS, m.NPHICNS}, {m.THC, m.NTHC}};
        case Component::irregular: break;
    }
    return {one(), one(), one()};
}

// kappa_X: the product of the complete AR polynomials of the components that
// are not part of X (phi itself for the irregular).
void complement(Component c, Poly& k) {
    switch (c) {
        case Component::trend: times(phi_s(), phi_c(), k); return;
        case Component::sa: times(one(), phi_s(), k); return;
        case Component::seasonal: times(phi_t(), phi_c(), k); return;
        case Component::transitory: times(phi_t(), phi_s(), k); return;
        case Component::irregular: times(one(), phi(), k); return;
    }
}

// Autocovariances g(0 .. nl) and autocorrelations r(1 .. nr) of the ARMA
// model alpha(B) z = beta(B) e, Var(e) = v, by BFAC (which takes the
// coefficients after the leading 1 with their signs reversed). False, with
// nothing written, when the degrees pass BFAC's capacity.
bool arma_moments(PolyRef alpha, PolyRef beta, int nl, double v, Vec0Ref<double> g, Vec0Ref<double> r, int nr) {
    const int np = alpha.n - 1, nq = beta.n - 1;
    if (np > 0 ? std::max(np, nq) > kBfacMaxOrder : nq > kBfacMaxMaOrder) return false;
    static common::Vec<double, kWorkCoef> ar, ma;
    static Vec0<double, kBfacMaxOrder + 1> x;
    for (int k = 1; k <= np; ++k) ar(k) = -alpha.c(k + 1);
    for (int k = 1; k <= nq; ++k) ma(k) = -beta.c(k + 1);
    double var = 0.0;
    BFAC(ar, ma, np, nq, nl, g, r, var, v, x, nr);
    return true;
}

// One array of COMPMODELS.ACF: rows 1 .. 25 hold lags 0 .. 24.
VecRef<double> acf_array(Component c, int kind) {
    return COMPMODELS.ACF.col(3 * (static_cast<int>(c) - 1) + kind);
}
enum { kComponent = 1, kEstimator = 2, kEstimate = 3 };

void clear_lags(VecRef<double> a, int la) {
    for (int k = 0; k <= la; ++k) a(k + 1) = 0.0;
}

// Variance (lag 0) and autocorrelations (lags 1 .. la) of alpha z = beta e.
void model_moments(PolyRef alpha, PolyRef beta, double v, int la, VecRef<double> a) {
    static Vec0<double, kMomentLags + 1> g;
    const Vec0Ref<double> r(a);
    if (!arma_moments(alpha, beta, la, v, g, r, la)) {
        clear_lags(a, la);
        return;
    }
    r(0) = g(0);
}

// Moments of a stationary process: a finite variance of at least 0 and
// autocorrelations of magnitude at most 1. An AR side with a root on the unit
// circle (an MA of the model with a unit root, which the search reaches at
// XL = 1) has none: the system of BFAC is singular and gives NaN or Infinity,
// or, near singular, values that no process has.
bool moments_exist(VecRef<const double> a, int la) {
    if (!std::isfinite(a(1)) || a(1) < 0.0) return false;
    for (int k = 1; k <= la; ++k)
        if (!(std::abs(a(k + 1)) <= 1.0 + 1e-8)) return false;
    return true;
}

// Components that have no finite moments in their stationary transformation
// in this call (an AR root of the component on the unit circle that its
// differencing does not take out, as a given seasonal AR factor 1 + B^MQ
// beside the seasonal sum): their component arrays hold 0, the tables say
// UNDEFINED and their files are not written.
std::array<bool, 5> undefined_component{};

bool& component_undefined(Component c) { return undefined_component[static_cast<std::size_t>(c) - 1]; }

// Component in its stationary transformation: delta_X X = theta_X / alpha_X b,
// Var(b) = V; the irregular is white noise of variance V.
void component_moments(Component c, double v, int la) {
    const VecRef<double> a = acf_array(c, kComponent);
    if (c == Component::irregular) {
        clear_lags(a, la);
        a(1) = v;
        return;
    }
    const Model m = model_of(c);
    model_moments(m.alpha, m.ma, v, la, a);
    if (!moments_exist(a, la)) {
        clear_lags(a, la);
        component_undefined(c) = true;
    }
}

// Components whose estimator has no finite moments in this call (indexed by
// Component - 1): their estimator arrays hold 0, the tables say UNDEFINED and
// their files are not written.
std::array<bool, 5> undefined_estimator{};

bool& estimator_undefined(Component c) { return undefined_estimator[static_cast<std::size_t>(c) - 1]; }

// Components whose estimate variance cannot be put in units of VAR(A) in this
// call, because VAR(A) is 0 (a model that fits the series exactly): their
// array holds 0 there and the tables say NOT COMPUTED in that field.
std::array<bool, 5> estimate_variance_not_computed{};

bool& estimate_variance_missing(Component c) {
    return estimate_variance_not_computed[static_cast<std::size_t>(c) - 1];
}

// Estimator in the stationary transformation of the component:
// delta_X Xhat = V theta_X(B) theta_X(F) kappa_X(F) / (alpha_X(B) theta(F)) a,
// whose moments are those of AR alpha_X theta, MA theta_X^2 kappa_X and
// innovation variance V^2 (the irregular: AR theta, MA phi).
void estimator_moments(Component c, double v, int la) {
    static Poly ar, sq, ma, k;
    const Model m = model_of(c);
    times(m.alpha, theta(), ar);
    times(m.ma, m.ma, sq);
    complement(c, k);
    times(sq, k, ma);
    const VecRef<double> a = acf_array(c, kEstimator);
    model_moments(ar, ma, v * v, la, a);
    if (!moments_exist(a, la)) {
        clear_lags(a, la);
        estimator_undefined(c) = true;
    }
}

// Sample moments of the estimate x(1 .. nz) after delta (1 + h1 B + ... + hq B^q):
// w(i) = x(i+q) + h1 x(i+q-1) + ... + hq x(i), i = 1 .. n = nz - q, left in w;
// c_k = (1/n) sum over t = k+1 .. n of (w(t-k) - m)(w(t) - m) for every lag;
// lag 0 of the array is c_0 / (sigma^2 scale), lag k is c_k / c_0. A constant
// w has no defined autocorrelations: they are stored as 0, its variance as 0.
// With sigma^2 scale 0 the variance is not formed (0, and false returned).
bool estimate_moments(VecRef<const double> x, PolyRef delta, int nz, int la, double sigma, double scale,
                      VecRef<double> w, VecRef<double> a) {
    const int q = delta.n - 1;
    const int n = nz - q;
    const double unit = sigma * sigma * scale;
    clear_lags(a, la);
    if (n < 1) return true;
    double mean = 0.0;
    bool constant = true;
    for (int i = 1; i <= n; ++i) {
        double s = x(i + q);
        for (int j = 1; j <= q; ++j) s += delta.c(j + 1) * x(i + q - j);
        w(i) = s;
        mean += s;
        constant = constant && s == w(1);
    }
    if (constant) return unit > 0.0;
    mean /= n;
    static Vec0<double, kMomentLags + 1> c;
    for (int k = 0; k <= la; ++k) {
        double s = 0.0;
        for (int t = k + 1; t <= n; ++t) s += (w(t - k) - mean) * (w(t) - mean);
        c(k) = s / n;
    }
    for (int k = 1; k <= la; ++k) a(k + 1) = c(k) / c(0);
    if (!(unit > 0.0)) return false;
    a(1) = c(0) / unit;
    return true;
}

// What the listing and the filter file call each component.
struct Labels {
    const char* heading;
    const char* file;
    const char* title;
};
constexpr std::array<Labels, 5> kLabels{{
    {"TREND-CYCLE COMPONENT", "FILTT.T4", "TREND-CYCLE FILTER (T.D.)"},
    {"SA SERIES COMPONENT", "FILTADJ.T4", "SA SERIES FILTER (T.D.)"},
    {"SEASONAL COMPONENT", "FILTS.T4", "SEASONAL COMP. FILTER (T.D.)"},
    {"TRANSITORY COMPONENT", "FILTC.T4", "TRANSITORY  COMP. FILTER (T.D.)"},
    {"IRREGULAR COMPONENT", "FILTI.T4", "IRREGULAR COMP. FILTER (T.D.)"},
}};

// The filter block of the listing and the filter file of one component.
void show_filter(Component c, VecRef<const double> nu, int IFILE, int IPRINT) {
    const Labels& lab = kLabels[static_cast<std::size_t>(c) - 1];
    if (IPRINT == 1) {
        write_listing("(/,4X,A,/)", {lab.heading});
        std::vector<common::FmtArg> items;
        for (int k = 1; k <= kFilterWeights; ++k) items.emplace_back(nu(k));
        write_listing("(12(2X,F7.4))", items);
    }
    if (IFILE == 0) {
        PlotName name(lab.file);
        PLOTFLT(name, PlotTitle(lab.title), nu, kFilterWeights, 4, 10);
    }
}

// A row of a table: the three arrays of two components at one lag.
std::array<double, 6> cells(Component left, Component right, int lag) {
    std::array<double, 6> v{};
    for (int kind = 1; kind <= 3; ++kind) {
        v[static_cast<std::size_t>(kind) - 1] = acf_array(left, kind)(lag + 1);
        v[static_cast<std::size_t>(kind) + 2] = acf_array(right, kind)(lag + 1);
    }
    return v;
}

constexpr const char* kNote = "(/,/,' ',' (*) IN UNITS OF VAR(A)')";

// The six cells 2(3(2X,F11.3),4X), a value too wide for F11.3 in the places
// it needs; a component or estimator without finite moments shows
// UNDEFINED in its field, an estimate variance that VAR(A) = 0 leaves
// without a unit NOT COMPUTED in its thirteen places.
void row(const std::string& lead, std::initializer_list<common::FmtArg> head, Component left, Component right,
         int lag) {
    const auto v = cells(left, right, lag);
    std::vector<common::FmtArg> items(head);
    std::string fmt = "(" + lead;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Component c = i < 3 ? left : right;
        if ((i % 3 == kEstimator - 1 && estimator_undefined(c)) ||
            (i % 3 == kComponent - 1 && component_undefined(c))) {
            fmt += "2X,A11,";
            items.emplace_back("  UNDEFINED");
        } else if (lag == 0 && i % 3 == kEstimate - 1 && estimate_variance_missing(c)) {
            fmt += "A13,";
            items.emplace_back(" NOT COMPUTED");
        } else {
            // A variance beyond the field (an estimate of a series with
            // explosive forecasts) keeps its digits in the places it needs.
            fmt += "2X," + common::fitting_fixed(v[i], 11, 3) + ",";
            items.emplace_back(v[i]);
        }
        if (i % 3 == 2) fmt += i == 2 ? "4X," : "4X)";
    }
    write_listing(fmt, items);
}

// The notes under a table that shows a component or an estimator without
// finite moments or an estimate variance not computed.
void undefined_note(std::initializer_list<Component> shown) {
    const auto any = [&](bool& (*flag)(Component)) {
        return std::any_of(shown.begin(), shown.end(), [&](Component c) { return flag(c); });
    };
    if (any(component_undefined))
        write_listing("(/,2X,A)", {"UNDEFINED: THE COMPONENT HAS NO FINITE MOMENTS (AN AR ROOT OF ITS STATIONARY "
                                   "TRANSFORMATION ON THE UNIT CIRCLE)"});
    if (any(estimator_undefined))
        write_listing("(/,2X,A)", {"UNDEFINED: THE ESTIMATOR HAS NO FINITE MOMENTS (AN MA ROOT OF THE MODEL ON THE UNIT "
                                   "CIRCLE)"});
    if (any(estimate_variance_missing))
        write_listing("(/,2X,A)", {"NOT COMPUTED: VAR(A) IS 0 (THE RESIDUALS HAVE NO VARIANCE)"});
}

// Rows stop at lag 24, the last that the arrays hold, when MQ is larger.
void full_tables(int MQ) {
    const int last = std::min(MQ, kMomentLags);
    const char* title = "(/,' ',10X,'AUTOCORRELATION FUNCTION OF COMPONENTS',' (STATIONARY TRANSFORMATION)',/,/,/,";
    write_listing(std::string(title) +
                      "23X,'TREND-CYCLE',31X,'ADJUSTED',/,/,'  LAG',5X,"
                      "2(5X,'COMPONENT',4X,'ESTIMATOR',4X,' ESTIMATE',3X),/)",
                  {});
    for (int k = 1; k <= last; ++k) row("I4,4X,", {k}, Component::trend, Component::sa, k);
    row("/,/,/,' VAR.(*)',", {}, Component::trend, Component::sa, 0);
    write_listing(kNote, {});
    undefined_note({Component::trend, Component::sa});
    write_listing(std::string(title) +
                      "19X,'IRREGULAR',37X,'SEASONAL',/,/,' LAG',7X,"
                      "2(4X,'COMPONENT',4X,'ESTIMATOR',4X,' ESTIMATE',3X),/)",
                  {});
    for (int k = 1; k <= last; ++k) row("I4,4X,", {k}, Component::irregular, Component::seasonal, k);
    row("/,/,/,' VAR.(*)',", {}, Component::irregular, Component::seasonal, 0);
    write_listing(kNote, {});
    undefined_note({Component::irregular, Component::seasonal});
}

void reduced_table(int MQ) {
    const int last = std::min(MQ, kMomentLags);
    const char* columns = "'  LAG',15X,2(5X,'COMPONENT',4X,'ESTIMATOR',4X,' ESTIMATE',3X),/)";
    write_listing(std::string("(/,/,/,' ',10X,'COMPONENTS (STATIONARY TRANSFORMATION) :','SECOND MOMENTS',/,/,/,"
                              "40X,'TREND-CYCLE',37X,'ADJUSTED',/,/,") +
                      columns,
                  {});
    for (int k : {1, last}) row("2X,'LAG',1X,I2,2X,'AUTCOR',4X,", {k}, Component::trend, Component::sa, k);
    row("/,/,/,' VAR.(*)',12X,", {}, Component::trend, Component::sa, 0);
    write_listing(std::string("(/,/,/,40X,'IRREGULAR',33X,'SEASONAL',/,/,") + columns, {});
    for (int k : {1, last})
        row("2X,'LAG',1X,I2,2X,'AUTCOR',4X,", {k}, Component::irregular, Component::seasonal, k);
    row("/,/,/,' VAR.(*)',12X,", {}, Component::irregular, Component::seasonal, 0);
    write_listing(kNote, {});
    undefined_note({Component::trend, Component::sa, Component::irregular, Component::seasonal});
}

struct AcfFile {
    const char* name;
    Component c;
    int kind;
    const char* title;
};
constexpr std::array<AcfFile, 11> kAcfFiles{{
    {"ACFTTRE.T2", Component::trend, kComponent, "THEOR. COMP.: ACF OF TREND-CYCLE (ST)"},
    {"ACFRTRE.T2", Component::trend, kEstimator, "THEOR. EST.: ACF OF TREND-CYCLE (ST)"},
    {"ACFETRE.T2", Component::trend, kEstimate, "ESTIMATE: ACF OF TREND-CYCLE (ST)"},
    {"ACFTSADJ.T2", Component::sa, kComponent, "THEOR. COMP.: ACF OF SA SERIES (ST)"},
    {"ACFRSADJ.T2", Component::sa, kEstimator, "THEOR. EST.: ACF OF SA SERIES (ST)"},
    {"ACFESADJ.T2", Component::sa, kEstimate, "ESTIMATE: ACF OF SA SERIES (ST)"},
    {"ACFRIR.T2", Component::irregular, kEstimator, "THEOR. EST.: ACF OF IRREGULAR (ST)"},
    {"ACFEIR.T2", Component::irregular, kEstimate, "ESTIMATE: ACF OF IRREGULAR (ST)"},
    {"ACFTSEAS.T2", Component::seasonal, kComponent, "THEOR. COMP.: ACF OF SEASONAL (ST)"},
    {"ACFRSEAS.T2", Component::seasonal, kEstimator, "THEOR. EST.: ACF OF SEASONAL (ST)"},
    {"ACFESEAS.T2", Component::seasonal, kEstimate, "ESTIMATE: ACF OF SEASONAL (ST)"},
}};

}  // namespace

bool component_treated(Component c, int IQUOT) {
    const CompModels& m = COMPMODELS;
    switch (c) {
        case Component::trend: return m.NPHIT >= 2;
        case Component::sa: return m.NPHISA >= 2 || IQUOT == 1;
        case Component::seasonal: return m.NPHIS >= 2;
        case Component::transitory: return m.NPHIC >= 2 || IQUOT == 1;
        case Component::irregular: break;
    }
    return true;
}

bool wk_filter_weights(Component c, double V, VecRef<double> nu) {
    // The weights are the autocovariances of theta(B) z = theta_X(B) kappa_X(B) e,
    // Var(e) = V (for the irregular theta_X kappa_X is phi).
    static Poly k, num;
    static Vec0<double, kFilterWeights + 1> g, r;
    complement(c, k);
    times(model_of(c).ma, k, num);
    for (int i = 1; i <= kFilterWeights; ++i) nu(i) = 0.0;
    if (!arma_moments(theta(), num, kFilterWeights, V, g, r, 0)) return false;
    for (int i = 1; i <= kFilterWeights; ++i) nu(i) = g(i - 1);
    return true;
}

void AUTOCOMP(VecRef<const double>, VecRef<const double>, VecRef<const double> TREND, VecRef<double> STRTREND,
              VecRef<const double> SA, VecRef<const double> SEAS, VecRef<double> STRSEAS, VecRef<const double> CYCLE,
              VecRef<double> STRCYCLE, VecRef<const double> IRREG, double VARUNIT, double VART, double VARS,
              double VARSA, double VARC, VecRef<const double>, int, VecRef<const double>, int, VecRef<const double>,
              VecRef<const double>, VecRef<const double>, VecRef<const double>, int, double VIRR, int IFILE,
              int IPRINT, int MQ, const common::Text<kTitleLen>&, int NOSERIE, double SIGMA, int IQUOT, int) {
    static common::Vec<double, kFilterWeights> nu;
    static common::Vec<double, kMaxRows> work;
    const int la = std::min(2 * MQ, kMomentLags);
    const int nz = SERIESINFO.NZ;

    struct Step {
        Component c;
        double v;
        VecRef<const double> estimate;
        VecRef<double> stationary;
    };
    const std::array<Step, 5> steps{{
        {Component::trend, VART, TREND, STRTREND},
        {Component::sa, VARSA, SA, work},
        {Component::seasonal, VARS, SEAS, STRSEAS},
        {Component::transitory, VARC, CYCLE, STRCYCLE},
        {Component::irregular, VIRR, IRREG, VecRef<double>()},
    }};

    undefined_estimator.fill(false);
    undefined_component.fill(false);
    estimate_variance_not_computed.fill(false);
    if (IPRINT == 1) write_listing("(/,/,4X,'WIENER-KOLMOGOROV FILTERS (ONE SIDE)',/)", {});
    for (const Step& s : steps) {
        if (!component_treated(s.c, IQUOT)) {
            for (int kind = 1; kind <= 3; ++kind) clear_lags(acf_array(s.c, kind), la);
            continue;
        }
        component_moments(s.c, s.v, la);
        wk_filter_weights(s.c, s.v, nu);
        show_filter(s.c, nu, IFILE, IPRINT);
        estimator_moments(s.c, s.v, la);
        if (NOSERIE == 0) {
            // The irregular is its own stationary transformation.
            const VecRef<double> w = s.c == Component::irregular ? work.ref() : s.stationary;
            estimate_variance_missing(s.c) =
                !estimate_moments(s.estimate, model_of(s.c).delta, nz, la, SIGMA, VARUNIT, w, acf_array(s.c, kEstimate));
        }
    }
    // Without a series there is no estimate: its arrays show zeros rather
    // than the moments of an earlier series.
    if (NOSERIE != 0)
        for (const Step& s : steps) clear_lags(acf_array(s.c, kEstimate), la);

    if (IPRINT == 1) full_tables(MQ);
    if (IPRINT == 0) reduced_table(MQ);
    if (IFILE == 0)
        for (const AcfFile& f : kAcfFiles) {
            PlotName name(f.name);
            // No file of moments that do not exist; none of an earlier series either.
            if ((f.kind == kEstimator && estimator_undefined(f.c)) ||
                (f.kind == kComponent && component_undefined(f.c)))
                remove_plot_file(name, "\\acf\\");
            else
                PLOTACF0(name, PlotTitle(f.title), acf_array(f.c, f.kind), la, 0, 0);
        }
    USRENTRY(acf_array(Component::irregular, kEstimator), 1, 1, 1008);
    USRENTRY(acf_array(Component::irregular, kEstimate), 1, 1, 1009);
}

}  // namespace nerfa
