// The reference numbers of the diagnostics tests, written by
// tests/data/nerfa/analysis_reference.py (numpy): lines "KEY v1 v2 ..." with
// the values at full precision, and lines "LINE KEY|text" with expected
// listing records, in the order they are printed.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixed.hpp"

namespace nerfa_test {

class AnalysisReference {
public:
    static const AnalysisReference& get() {
        static const AnalysisReference ref;
        return ref;
    }

    const std::vector<double>& values(const std::string& key) const {
        const auto it = values_.find(key);
        EXPECT_NE(it, values_.end()) << key;
        return it == values_.end() ? empty_ : it->second;
    }
    double value(const std::string& key) const { return values(key).at(0); }
    const std::vector<std::string>& lines(const std::string& key) const {
        const auto it = lines_.find(key);
        EXPECT_NE(it, lines_.end()) << key;
        return it == lines_.end() ? empty_lines_ : it->second;
    }

    // Copies the values of key into v(1 ..) and returns their number.
    template <int N>
    int fill(const std::string& key, common::Vec<double, N>& v) const {
        const auto& x = values(key);
        for (std::size_t i = 0; i < x.size(); ++i) v(static_cast<int>(i) + 1) = x[i];
        return static_cast<int>(x.size());
    }

private:
    AnalysisReference() {
        std::ifstream f(std::string(NERFA_DATA_DIR) + "/analysis_airline.txt");
        EXPECT_TRUE(f.good()) << "analysis_airline.txt";
        std::string line;
        while (std::getline(f, line)) {
            if (line.empty() || line[0] == '#') continue;
            if (line.rfind("LINE ", 0) == 0) {
                const auto bar = line.find('|');
                lines_[line.substr(5, bar - 5)].push_back(line.substr(bar + 1));
                continue;
            }
            std::istringstream in(line);
            std::string key;
            in >> key;
            double v = 0.0;
            while (in >> v) values_[key].push_back(v);
        }
    }
    std::map<std::string, std::vector<double>> values_;
    std::map<std::string, std::vector<std::string>> lines_;
    std::vector<double> empty_;
    std::vector<std::string> empty_lines_;
};

}  // namespace nerfa_test
