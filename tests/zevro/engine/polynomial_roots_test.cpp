// The polynomial root finder: search, polishing, sorting, reflection, and the
// polishers and the complex product on their own.
#include "zevro/engine/polynomial_roots.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "tests/zevro/engine/root_test_support.hpp"
#include "zevro/blocks/series.hpp"
#include "zevro/engine/modulus_minimiser.hpp"

namespace {

using Complex = std::complex<double>;
using zevro::ESTSWITCH;
using zevro::ROOTPOLY;
using zevro::ZROOTS;

class PolynomialRootsTest : public root_test::RootTest {
protected:
    // Puts the real polynomial coef(1) + coef(2) z + ... into ROOTPOLY.
    static void load(const std::vector<double>& coef) {
        for (int k = 1; k <= static_cast<int>(coef.size()); ++k) {
            ROOTPOLY.RE(k) = coef[k - 1];
            ROOTPOLY.IM(k) = 0.0;
        }
        ESTSWITCH.NROOTDEG = static_cast<int>(coef.size()) - 1;
    }
    // The roots of coef as the root tables search for them: tolerance 1e-15,
    // times 1000 for each new try, at most four tries.
    std::vector<Complex> solve(const std::vector<double>& coef, int mode = 0) {
        double tolerance = 1e-15;
        for (int attempt = 1; attempt <= 4; ++attempt, tolerance *= 1000.0) {
            load(coef);
            int fail = -1;
            ZROOTS(true, false, point_, tolerance, roots_, mode, fail);
            if (fail == 0) {
                const int m = static_cast<int>(coef.size()) - 1;
                return std::vector<Complex>(roots_.data(), roots_.data() + m);
            }
        }
        ADD_FAILURE() << "no roots for the polynomial of degree " << coef.size() - 1;
        return {};
    }

    Complex point_;
    common::Vec<Complex, 150> roots_;
};

// Every expected root has a computed root within tol * max(1, |z|), each
// computed root used once; and the computed roots come sorted by modulus.
void expect_same_roots(const std::vector<Complex>& got, const std::vector<Complex>& want, double tol,
                       const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    auto modulus = [](Complex z) { return std::sqrt(z.real() * z.real() + z.imag() * z.imag()); };
    for (size_t k = 1; k < got.size(); ++k) EXPECT_LE(modulus(got[k - 1]), modulus(got[k])) << what << " order";
    std::vector<bool> used(got.size(), false);
    for (const Complex& z : want) {
        size_t best = got.size();
        for (size_t k = 0; k < got.size(); ++k)
            if (!used[k] && (best == got.size() || std::abs(got[k] - z) < std::abs(got[best] - z))) best = k;
        ASSERT_LT(best, got.size()) << what;
        used[best] = true;
        EXPECT_LE(std::abs(got[best] - z), tol * std::max(1.0, std::abs(z))) << what << ": root " << z;
    }
}

// The generator that tests/data/zroots_random.py repeats.
struct Lcg {
    std::uint64_t state;
    double next() {
        state = 6364136223846793005ULL * state + 1442695040888963407ULL;
        return 2.0 * (static_cast<double>(state >> 11) / 9007199254740992.0) - 1.0;
    }
};

std::string data_file(const std::string& name) {
    const char* dir = std::getenv("TEST_DATA_DIR");
    return std::string(dir ? dir : "data") + "/" + name;
}

// ---------------------------------------------------------------------------
// Random real polynomials of degree 2 to 40; reference roots from numpy.roots,
// agreeing with R's polyroot within 1e-11 (tests/data/zroots_random.py).

TEST_F(PolynomialRootsTest, RandomPolynomialsMatchReferenceRoots) {
    std::ifstream in(data_file("zroots_random.txt"));
    ASSERT_TRUE(in) << data_file("zroots_random.txt");
    Lcg lcg{20240611};
    std::string line;
    int polynomials = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream head(line);
        std::string tag;
        int m = 0;
        head >> tag >> m;
        ASSERT_EQ(tag, "POLY");
        std::vector<double> coef(m + 1);
        for (double& c : coef) {
            std::getline(in, line);
            c = std::stod(line);
            ASSERT_EQ(c, lcg.next()) << "the generator of the fixture differs";
        }
        std::vector<Complex> want(m);
        for (Complex& z : want) {
            std::getline(in, line);
            std::istringstream s(line);
            double re = 0, im = 0;
            s >> re >> im;
            z = {re, im};
        }
        expect_same_roots(solve(coef), want, 1e-10, "degree " + std::to_string(m));
        ++polynomials;
    }
    EXPECT_EQ(polynomials, 14);
}

// Seasonal products, whose roots are known in closed form: the roots of
// (z - a)(z^s - b) are a and b^(1/s) exp(2 pi i k/s), k = 0 .. s-1.
TEST_F(PolynomialRootsTest, SeasonalProductsHaveClosedFormRoots) {
    struct Case {
        double a, b;
        int s;
    };
    const Case cases[] = {
        {0.8, 0.5, 4},    // (1 - 0.8B)(1 - 0.5B^4): moduli 0.8 and 0.8408964153 four times
        {0.6, 0.7, 12},   // (1 - 0.6B)(1 - 0.7B^12)
        {-0.4, 0.6, 12},  // (1 + 0.4B)(1 - 0.6B^12)
        {0.3, 0.5, 148},  // degree 149, the largest the finder takes
    };
    for (const Case& c : cases) {
        // z^(s+1) - a z^s - b z + a b, constant term first
        std::vector<double> coef(c.s + 2, 0.0);
        coef[0] = c.a * c.b;
        coef[1] = -c.b;
        coef[c.s] = -c.a;
        coef[c.s + 1] = 1.0;
        std::vector<Complex> want{Complex(c.a, 0.0)};
        const double radius = std::pow(c.b, 1.0 / c.s);
        for (int k = 0; k < c.s; ++k) want.push_back(std::polar(radius, 2.0 * std::numbers::pi * k / c.s));
        const std::vector<Complex> got = solve(coef);
        expect_same_roots(got, want, 1e-10, "s = " + std::to_string(c.s));
        if (c.s == 4) {
            EXPECT_NEAR(std::abs(got[0]), 0.8, 1e-12);
            for (int k = 1; k <= 4; ++k) EXPECT_NEAR(std::abs(got[k]), 0.8408964153, 1e-10);
        }
    }
}

// z^2 + 1 and z^2 - 1: from the fixed start in the first quadrant the search
// reaches i (and 1) first and stores it as the last root; the second root is
// stored before it. Both have modulus 1, so the sort keeps that order (hand
// derivation: the Newton map of z^2 + 1 takes the start to the imaginary axis,
// that of z^2 - 1 to the real axis).
TEST_F(PolynomialRootsTest, RootsOfEqualModulusKeepTheirOrder) {
    std::vector<Complex> got = solve({1.0, 0.0, 1.0});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0].real(), 0.0, 1e-15);
    EXPECT_NEAR(got[0].imag(), -1.0, 1e-15);
    EXPECT_NEAR(got[1].real(), 0.0, 1e-15);
    EXPECT_NEAR(got[1].imag(), 1.0, 1e-15);
    EXPECT_EQ(ESTSWITCH.NROOTDEG, 0);  // every root divided out

    got = solve({-1.0, 0.0, 1.0});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0].real(), -1.0, 1e-15);
    EXPECT_NEAR(got[1].real(), 1.0, 1e-15);
}

TEST_F(PolynomialRootsTest, DegreeOneInRootModeReturnsAtOnce) {
    load({1.0, -0.5});
    roots_.fill({7.0, 7.0});
    int fail = -1;
    ZROOTS(true, false, point_, 1e-15, roots_, 0, fail);
    EXPECT_EQ(fail, 0);
    EXPECT_EQ(roots_(1), Complex(7.0, 7.0));
    EXPECT_EQ(ROOTPOLY.RE(2), -0.5);
    EXPECT_EQ(ESTSWITCH.NROOTDEG, 1);
}

// 1 + c z in reflect mode: the coefficient is moved so that the root -1/c lies
// outside the unit circle by more than 0.01 (hand values).
TEST_F(PolynomialRootsTest, DegreeOneReflection) {
    const struct {
        double c, want;
    } cases[] = {{1.0, 0.985}, {-1.005, -0.985}, {0.995, 0.985}, {2.0, 0.5}, {-0.5, -0.5}, {-4.0, -0.25}};
    for (const auto& c : cases) {
        load({1.0, c.c});
        roots_.fill({7.0, 7.0});
        int fail = -1;
        ZROOTS(true, false, point_, 1e-15, roots_, 2, fail);
        EXPECT_EQ(fail, 0);
        EXPECT_DOUBLE_EQ(ROOTPOLY.RE(2), c.want) << c.c;
        EXPECT_EQ(ROOTPOLY.RE(1), 1.0);
        EXPECT_EQ(ESTSWITCH.NROOTDEG, 1);
        EXPECT_EQ(roots_(1), Complex(7.0, 7.0));
    }
}

// Reflect mode, hand products: roots 1 and 2 of 1 - 1.5z + 0.5z^2 become 0.985
// and 0.5, giving (1 - 0.985z)(1 - 0.5z); the roots +-i/2 of 1 + 4z^2 stay and
// give (1 - iz/2)(1 + iz/2) = 1 + z^2/4; roots 2 and -4 of 2 - 0.5z - 0.25z^2
// are kept, which divides the polynomial by its constant term.
TEST_F(PolynomialRootsTest, ReflectionRebuildsThePolynomial) {
    const struct {
        std::vector<double> given, want;
    } cases[] = {
        {{1.0, -1.5, 0.5}, {1.0, -1.485, 0.4925}},
        {{1.0, 0.0, 4.0}, {1.0, 0.0, 0.25}},
        {{2.0, -0.5, -0.25}, {1.0, -0.25, -0.125}},
    };
    for (const auto& c : cases) {
        solve(c.given, 2);
        for (int k = 1; k <= 3; ++k) EXPECT_NEAR(ROOTPOLY.RE(k), c.want[k - 1], 1e-14) << k;
    }
}

// A negative tolerance accepts no minimum: ten minimisations, each followed by
// a turn of the start point by 0.8 + 0.6i, then failure with nothing changed.
TEST_F(PolynomialRootsTest, TenRejectedMinimaEndTheSearch) {
    load({0.5, -1.0, 1.0});
    roots_.fill({7.0, 7.0});
    int fail = 0;
    ZROOTS(true, false, point_, -1.0, roots_, 0, fail);
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(ESTSWITCH.NROOTDEG, 2);
    EXPECT_EQ(ROOTPOLY.RE(1), 0.5);
    EXPECT_EQ(ROOTPOLY.RE(2), -1.0);
    EXPECT_EQ(ROOTPOLY.RE(3), 1.0);
    EXPECT_EQ(roots_(1), Complex(7.0, 7.0));
    EXPECT_EQ(roots_(2), Complex(7.0, 7.0));
    Complex s(0.7071067811865465, 0.7071067811855475);
    for (int k = 0; k < 10; ++k) s *= Complex(0.8, 0.6);
    EXPECT_EQ(point_, s);
}

TEST_F(PolynomialRootsTest, ComplexProductMayOverwriteItsFactor) {
    // (1 + i z)(2 - z + i z^2) = 2 + (-1 + 2i) z + 0 z^2 - z^3 (hand product)
    common::Vec<Complex, 4> a;
    a(1) = 1.0;
    a(2) = Complex(0.0, 1.0);
    const Complex b[3] = {2.0, -1.0, Complex(0.0, 1.0)};
    int nc = 4;
    zevro::CONVC(a, 2, common::VecRef<const Complex>(b, 3), 3, a, nc);
    EXPECT_EQ(nc, 4);
    EXPECT_EQ(a(1), Complex(2.0, 0.0));
    EXPECT_EQ(a(2), Complex(-1.0, 2.0));
    EXPECT_EQ(a(3), Complex(0.0, 0.0));
    EXPECT_EQ(a(4), Complex(-1.0, 0.0));
}

// Newton on z^2 - 1 from i lands exactly on 0, where P' vanishes (hand
// iteration: i - (-2)/(2i) = 0). The records are written whatever the output
// switch.
TEST_F(PolynomialRootsTest, NewtonStopsAtAZeroDerivative) {
    zevro::MODELDIMS.IOUT = 0;
    const Complex coef[3] = {-1.0, 0.0, 1.0};
    Complex z(0.0, 1.0);
    int status = -1;
    zevro::NEWRAP(common::VecRef<const Complex>(coef, 3), 2, z, 1e-8, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(std::abs(z), 0.0);
    EXPECT_EQ(listing(), (std::vector<std::string>{" DERIVATIVE SHOULD NOT BE ZERO IN NEWRAP", " ITERATIONS =  2"}));

    // Halley's method takes over from there: at the stationary point it steps
    // to the root of -1 + z^2 of its local model, 1, and stays.
    zevro::NERAMU(common::VecRef<const Complex>(coef, 3), 2, z, 1e-8, status);
    EXPECT_EQ(status, 1);
    EXPECT_NEAR(std::abs(z - 1.0), 0.0, 1e-15);
}

TEST_F(PolynomialRootsTest, PolishersConvergeOnASimpleRoot) {
    // (z - 0.5)(z + 2) = z^2 + 1.5z - 1; Newton and Halley from 0.6 reach 0.5.
    const Complex coef[3] = {-1.0, 1.5, 1.0};
    for (auto polisher : {zevro::NEWRAP, zevro::NERAMU}) {
        Complex z(0.6, 0.01);
        int status = -1;
        polisher(common::VecRef<const Complex>(coef, 3), 2, z, 1e-8, status);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(std::abs(z - 0.5), 0.0, 1e-14);
    }
    EXPECT_TRUE(listing().empty());
}

}  // namespace
