// The committed city files and texts are exactly what the generator makes from its seed, so
// a change to the generator cannot go in without regenerating them.

#include "tools/citygen/Cities.h"
#include "tools/citygen/Texts.h"
#include "tools/citygen/Writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string LocationsDir() { return std::string(ZARVIC_SOURCE_DATA_DIR) + "/locations/"; }

class Generator : public testing::TestWithParam<int> {};

TEST_P(Generator, RebuildsTheCommittedFile) {
    const std::string made = citygen::LocationJson(citygen::MakeCity(GetParam()));
    const std::string committed = ReadFile(LocationsDir() + "Location" + std::to_string(GetParam()) + ".json");
    // Compare sizes first so a mismatch does not print megabytes.
    ASSERT_EQ(made.size(), committed.size()) << "regenerate with zarvic_citygen";
    EXPECT_TRUE(made == committed) << "regenerate with zarvic_citygen";
}

TEST_P(Generator, AnotherSeedMakesAnotherCity) {
    EXPECT_NE(citygen::LocationJson(citygen::MakeCity(GetParam(), 7)), citygen::LocationJson(citygen::MakeCity(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Cities, Generator, testing::Values(1, 2, 3, 4),
                         [](const testing::TestParamInfo<int>& info) { return "Location" + std::to_string(info.param); });

TEST(GeneratorTexts, MatchTheCommittedTable) { EXPECT_EQ(citygen::MissionTextsXml(), ReadFile(LocationsDir() + "mission_texts.xml")); }

}  // namespace
