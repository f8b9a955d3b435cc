// End-to-end runs of the built NERFA program in a fresh working folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace nerfa_test {

// A fixture of tests/data/nerfa as text.
inline std::string fixture(const std::string& name) {
    std::ifstream f(std::string(NERFA_DATA_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A reference file of tests/data/nerfa written by its script: one record per
// quantity, its name followed by its values.
inline std::map<std::string, std::vector<double>> reference_arrays(const std::string& name) {
    std::istringstream in(fixture(name));
    std::map<std::string, std::vector<double>> a;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream rec(line);
        std::string key;
        rec >> key;
        double v;
        while (rec >> v) a[key].push_back(v);
    }
    return a;
}

// The 144 monthly values of R's AirPassengers (tests/data/nerfa/numeric_airline.txt).
inline std::vector<double> airline_values() {
    std::istringstream in(fixture("numeric_airline.txt"));
    std::vector<double> x;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') x.push_back(std::stod(line));
    return x;
}

// The folders NERFA writes into by default, as ZEVRO's run leaves them (no
// program creates a folder): the output folder and the parts of the graph
// folder.
inline void create_nerfa_folders(const test_support::TempFolder& dir) {
    for (const char* d : {"OUTPUT", "GRAPH/SERIES", "GRAPH/FORECAST", "GRAPH/ACF", "GRAPH/SPECTRA", "GRAPH/FILTERS"})
        std::filesystem::create_directories(dir.path() / d);
}

inline test_support::RunResult run_nerfa(const std::vector<std::string>& args) {
    return test_support::run_program(NERFA_EXE, args);
}

// The records of a file of the working folder.
inline std::vector<std::string> file_lines(const test_support::TempFolder& dir, const std::string& name) {
    return test_support::lines_of(dir.read(name));
}

}  // namespace nerfa_test
