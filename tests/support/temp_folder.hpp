// A fresh temporary working folder for tests that touch files: created under
// /tmp, made the working folder for the test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace test_support {

class TempFolder {
public:
    TempFolder() {
        char templ[] = "/tmp/tsp_test_XXXXXX";
        const char* p = ::mkdtemp(templ);
        if (p == nullptr) std::abort();
        path_ = p;
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~TempFolder() {
        std::filesystem::current_path(saved_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // The folders a ZEVRO run writes into by default (no program creates a
    // folder): the output folder and the four parts of the graph folder.
    void create_zevro_folders() const {
        for (const char* d : {"OUTPUT", "GRAPH/SERIES", "GRAPH/FORECAST", "GRAPH/ACF", "GRAPH/REGOUTSE"})
            std::filesystem::create_directories(path_ / d);
    }

    // Writes a file relative to the folder with exactly the given text.
    void write(const std::string& name, std::string_view text) const {
        std::ofstream f(path_ / name, std::ios::binary);
        f.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    std::string read(const std::string& name) const {
        std::ifstream f(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path path_;
    std::filesystem::path saved_;
};

}  // namespace test_support
