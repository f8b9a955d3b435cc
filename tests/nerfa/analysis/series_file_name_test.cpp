// Names of the per-series plot files: the trimmed title with the extension in
// 12 characters (cases worked by hand).
#include "nerfa/analysis/series_file_name.hpp"

#include <gtest/gtest.h>

#include <string>

namespace nerfa {
namespace {

TEST(NerfaSeriesFileName, TitleAndExtensionInTwelveCharacters) {
    struct Case {
        const char* title;
        const char* extension;
        const char* name;
    };
    const Case cases[] = {
        {"ABC", ".FX", "ABC.FX      "},
        {"ABC   ", ".FTR", "ABC.FTR     "},
        {"IPI TOTAL", ".FCY", "IPI TOTA.FCY"},       // the title is cut, the extension kept
        {"A LONG SERIES TITLE", ".FX", "A LONG SE.FX"},
        {"C:\\DATA/X", ".FX", "C__DATA_X.FX"},       // no separator reaches the path
        {"", ".FX", ".FX         "},
    };
    for (const Case& c : cases) {
        common::Text<kTitleLen> title = c.title;
        EXPECT_EQ(std::string(series_file_name(title, c.extension).view()), c.name) << c.title;
    }
}

}  // namespace
}  // namespace nerfa
