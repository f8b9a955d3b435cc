// Cost of one likelihood evaluation and of a whole estimation of the airline
// model on the log airline passengers, by each filter. Run by hand:
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCH=ON
//   cmake --build build/bench --target likelihood_bench && build/bench/likelihood_bench
#include <benchmark/benchmark.h>

#include "tests/zevro/engine/estimation_test_support.hpp"
#include "zevro/blocks/reset_blocks.hpp"
#include "zevro/engine/gauss_marquardt.hpp"
#include "zevro/engine/objective_function.hpp"

namespace {

const estimation_test::Orders kAirlineModel{12, 0, 0, 1, 1, 1, 1};

// One evaluation of the objective at fixed coefficients (FUN: admissibility,
// differencing for IFILT 2, the filter pass).
void BM_ObjectiveEvaluation(benchmark::State& state) {
    const int ifilt = static_cast<int>(state.range(0));
    zevro::reset_blocks();
    estimation_test::prepare(kAirlineModel, estimation_test::logs(estimation_test::kAirline), ifilt, 0);
    common::Vec<double, 64> x;
    common::Vec<double, 625> R, E;
    x(1) = -0.4;
    x(2) = -0.56;
    double F = 0, s = 0, ssq = 0;
    int count = 0;
    zevro::FUN(F, R, E, s, ssq, x, count);
    for (auto _ : state) {
        zevro::FUN(F, R, E, s, ssq, x, count);
        benchmark::DoNotOptimize(F);
    }
}
BENCHMARK(BM_ObjectiveEvaluation)->Arg(2)->Arg(3)->Arg(1);

// A whole Gauss-Marquardt estimation from the default starting values.
void BM_Estimation(benchmark::State& state) {
    const int ifilt = static_cast<int>(state.range(0));
    for (auto _ : state) {
        zevro::reset_blocks();
        estimation_test::prepare(kAirlineModel, estimation_test::logs(estimation_test::kAirline), ifilt, 0);
        zevro::MODELDIMS.IOUT = 0;
        common::Vec<double, 64> x;
        common::Vec<double, 625> E;
        x(1) = -0.1;
        x(2) = -0.1;
        int it = 0, code = zevro::kSearchQuiet, count = 0;
        double F = 0, ssq = 0, var = 0, dev = 0, s = 0;
        zevro::MARQMN(x, E, it, F, 1e-4, code, count, ssq, var, dev, s);
        benchmark::DoNotOptimize(x(1));
    }
}
BENCHMARK(BM_Estimation)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
