// The real series of tests/data/t01 as the end-to-end tests of ZEVRO write
// them into an input file: a fixture's values as read (one token a value),
// the first values of AirPassengers, and the values of a series record.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace zevro_t01 {

// The values of the fixture tests/data/t01/<name>, each as written there.
inline std::vector<std::string> fixture_values(const std::string& name) {
    const char* dir = std::getenv("TEST_DATA_DIR");
    std::ifstream f((dir ? std::string(dir) : std::string(EXAMPLES_DIR) + "/../tests/data") + "/t01/" + name);
    std::vector<std::string> v;
    for (std::string s; f >> s;) v.push_back(s);
    return v;
}

// R's datasets AirPassengers (monthly, 1949-1960).
inline const std::vector<std::string>& airpassengers() {
    static const std::vector<std::string> v = fixture_values("airpassengers.txt");
    return v;
}

// The first n values of AirPassengers, repeated past its 144 values.
inline std::vector<std::string> first(int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back(airpassengers()[static_cast<std::size_t>(i) % airpassengers().size()]);
    return v;
}

// The values of a series record: twelve to a line, the last ending its line.
inline std::string value_lines(const std::vector<std::string>& v) {
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i) s += v[i] + (i % 12 == 11 || i + 1 == v.size() ? "\n" : " ");
    return s;
}

}  // namespace zevro_t01
