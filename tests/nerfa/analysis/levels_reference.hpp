// Reads tests/data/nerfa/levels_reference.txt, the output of
// tests/data/nerfa/levels_reference.py (numpy): a line "NAME: v1, v2, ..."
// per result, the BIASCORR cases under a line "BIASCORR N=.. s=.. f=.. p=..".
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace nerfa_test {

// The values of the line `key:` that follows the line that starts with
// `section` (an empty section: the first such line of the file).
inline std::vector<double> levels_reference(const std::string& section, const std::string& key) {
    std::ifstream f(std::string(NERFA_DATA_DIR) + "/levels_reference.txt");
    std::string line;
    bool in = section.empty();
    while (std::getline(f, line)) {
        if (!section.empty() && line.rfind(section, 0) == 0) {
            in = true;
            continue;
        }
        if (!in) continue;
        const auto start = line.find_first_not_of(' ');
        if (start == std::string::npos || line.compare(start, key.size() + 1, key + ":") != 0) continue;
        std::string rest = line.substr(start + key.size() + 1);
        for (char& c : rest)
            if (c == ',') c = ' ';
        std::istringstream is(rest);
        std::vector<double> v;
        double d;
        while (is >> d) v.push_back(d);
        return v;
    }
    return {};
}

}  // namespace nerfa_test
