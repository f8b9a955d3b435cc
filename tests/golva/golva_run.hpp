// End-to-end runs of the built GOLVA in a fresh working folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace golva_test {

// A working folder with the folders GOLVA writes into (none is created by
// the program): OUTPUT, GNUPLOT and, for the gain files, gnuplot and matlab
// (the last two under other names on a host that tells case apart).
struct GolvaRun {
    test_support::TempFolder dir;
    test_support::RunResult result;

    explicit GolvaRun(bool gain_folders = true) {
        std::filesystem::create_directory(dir.path() / "OUTPUT");
        std::filesystem::create_directory(dir.path() / "GNUPLOT");
        if (gain_folders) {
            std::filesystem::create_directory(dir.path() / "gnuplot");
            std::filesystem::create_directory(dir.path() / "matlab");
        }
    }
    const test_support::RunResult& run(const std::string& serie) {
        dir.write("SERIE", serie);
        result = test_support::run_program(GOLVA_EXE);
        return result;
    }
    std::vector<std::string> lines(const std::string& name) const { return test_support::lines_of(dir.read(name)); }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir.path() / name); }
    std::vector<std::string> console() const { return test_support::lines_of(result.output); }
};

// R's AirPassengers (monthly, 1949 to 1960).
inline constexpr int kAir[144] = {
    112, 118, 132, 129, 121, 135, 148, 148, 136, 119, 104, 118, 115, 126, 141, 135, 125, 149, 170, 170, 158, 133,
    114, 140, 145, 150, 178, 163, 172, 178, 199, 199, 184, 162, 146, 166, 171, 180, 193, 181, 183, 218, 230, 242,
    209, 191, 172, 194, 196, 196, 236, 235, 229, 243, 264, 272, 237, 211, 180, 201, 204, 188, 235, 227, 234, 264,
    302, 293, 259, 229, 203, 229, 242, 233, 267, 269, 270, 315, 364, 347, 312, 274, 237, 278, 284, 277, 317, 313,
    318, 374, 413, 405, 355, 306, 271, 306, 315, 301, 356, 348, 355, 422, 465, 467, 404, 347, 305, 336, 340, 318,
    362, 348, 363, 435, 491, 505, 404, 359, 310, 337, 360, 342, 406, 396, 420, 472, 548, 559, 463, 407, 362, 405,
    417, 391, 419, 461, 472, 535, 622, 606, 508, 461, 390, 432};

// The values v0, v0+step, ... as free-layout records of six.
inline std::string values(int n, double v0 = 100, double step = 1) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += std::to_string(v0 + step * i);
        s += (i % 6 == 5 || i == n - 1) ? "\n" : " ";
    }
    return s;
}

// Position of the first record equal to text, or -1.
inline int find(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[i] == text) return i;
    return -1;
}

}  // namespace golva_test
