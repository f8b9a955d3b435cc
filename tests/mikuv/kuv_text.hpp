// SERIE.KUV texts for the end-to-end tests, in the layout of the hand-over
// file: option card, title, optional input turning points, year records.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace mikuv_test {

struct KuvSeries {
    std::string name = "TESTSER";
    int period = 1, deviation = 1, tpinput = 1, detrending = 1, printopt = 1;
    int nyears = -1;  // -1: the number of year records written
    std::string title = "A TEST SERIES";
    std::string turn_records;  // records of the input turning points, each ending with a line end
    int first_year = 1970;
    std::vector<double> values;
    const char* value_format = "%15.6f";  // one value field of 15 columns

    std::string text() const {
        const int p = period == 2 ? 4 : 12;
        const int records = static_cast<int>((values.size() + p - 1) / p);
        char card[64];
        std::snprintf(card, sizeof card, "%-13.13s %d %d %d %d %d %2d", name.c_str(), period, deviation, tpinput,
                      detrending, printopt, nyears < 0 ? records : nyears);
        std::string t = std::string(card) + "\n" + title + "\n" + turn_records;
        for (int r = 0; r < records; ++r) {
            char year[16];
            std::snprintf(year, sizeof year, " %4d ", first_year + r);
            t += year;
            for (int k = 0; k < p && static_cast<std::size_t>(r * p + k) < values.size(); ++k) {
                char v[32];
                std::snprintf(v, sizeof v, value_format, values[static_cast<std::size_t>(r * p + k)]);
                t += v;
            }
            t += "\n";
        }
        return t;
    }
};

inline std::vector<double> values_of(int n, const std::function<double(int)>& f) {
    std::vector<double> v;
    for (int t = 1; t <= n; ++t) v.push_back(f(t));
    return v;
}

// Runs MIKUV in the folder with the output folders it needs.
inline test_support::RunResult run_mikuv(const test_support::TempFolder& dir, const std::string& serie_kuv,
                                         bool folders = true) {
    if (folders) {
        std::filesystem::create_directories(dir.path() / "OUTKUV");
        std::filesystem::create_directories(dir.path() / "FDESC");
    }
    dir.write("SERIE.KUV", serie_kuv);
    return test_support::run_program(MIKUV_EXE);
}

inline std::vector<std::string> file_lines(const test_support::TempFolder& dir, const std::string& name) {
    return test_support::lines_of(dir.read(name));
}

}  // namespace mikuv_test
