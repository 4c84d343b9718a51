#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "ObjectSizes.h"
#include "VectorArt.h"

// Every curated clip-art file renders sharp at the size the scenes need, has a real size, and its source and
// licence are on record in the content folder.
TEST(VectorArt, EverySourceRendersAndIsOnRecord) {
    std::map<std::string, baker::Image> pictures;
    std::string error;
    ASSERT_TRUE(baker::VectorArt::Render(SEEKCOZY_CLIPART_DIR, pictures, error)) << error;
    std::ifstream in(std::string(SEEKCOZY_SOURCE_DIR) + "/content/LICENSES/sources.md");
    ASSERT_TRUE(in) << "content/LICENSES/sources.md is missing";
    std::stringstream record;
    record << in.rdbuf();
    for (const auto& src : baker::VectorArt::Sources()) {
        SCOPED_TRACE(src.word);
        ASSERT_TRUE(pictures.count(src.word));
        const baker::Image& img = pictures.at(src.word);
        // trimmed to the drawing, its longest side at the render size
        EXPECT_NEAR(std::max(img.Width(), img.Height()), baker::VectorArt::kRenderSize, 3);
        EXPECT_TRUE(baker::ObjectSizes::Knows(src.word));
        EXPECT_NE(record.str().find("| " + src.word + " | " + src.file + " |"), std::string::npos);
    }
}

TEST(VectorArt, AMissingFileIsNamed) {
    std::map<std::string, baker::Image> pictures;
    std::string error;
    EXPECT_FALSE(baker::VectorArt::Render("/nonexistent/clipart", pictures, error));
    EXPECT_NE(error.find("/nonexistent/clipart/"), std::string::npos) << error;
}
