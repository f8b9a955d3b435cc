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
