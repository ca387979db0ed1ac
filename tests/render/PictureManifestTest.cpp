// Every picture the app and its frameworks name is an SVG picture of the size the manifest
// gives, and every name the code spells out is in the manifest. VELMORA_SHOTS keeps a sheet of
// all of them at scales 1, 2 and 3 for a look.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "foundation/Sandbox.h"
#include "render/Renderer.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/UIImage.h"

namespace fs = std::filesystem;

namespace {

// Repository root, set at build time; every manifest folder and source folder below is joined onto
// it.
const fs::path kSource = VELMORA_SOURCE_DIR;

// One manifest entry: folder comes from the last bracketed header above it, size is in points.
struct Picture {
    std::string folder;  // relative to the repository
    std::string name;
    CGSize size;
};

// Reads the manifest line by line and keeps only name and size of each entry; the source and
// colour words are read just to reach the size word.
std::vector<Picture> manifest() {
    std::ifstream in(kSource / "PRJ_Velmora/Resources/Pictures/manifest.txt");
    std::vector<Picture> pictures;
    std::string line, folder;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name, source, colour, size;
        // Blank lines fail the read and lines whose first word starts with '#' are comments; both
        // are skipped.
        if (!(words >> name) || name[0] == '#') continue;
        if (name.front() == '[') {
            // Drops the first and last character, so "[a/b]" sets the folder "a/b" for every entry
            // that follows.
            folder = name.substr(1, name.size() - 2);
            continue;
        }
        words >> source >> colour >> size;
        auto x = size.find('x');
        // "48x32" splits at 'x' into 48 by 32; with no 'x', npos + 1 wraps to 0 and both halves
        // read the whole word, so "48" gives 48 by 48.
        pictures.push_back({folder, name, {std::stod(size.substr(0, x)), std::stod(size.substr(x + 1))}});
    }
    return pictures;
}

class PictureManifestTest : public testing::Test {
protected:
    // imageNamed looks under the sandbox resource path, so it is pointed at the repository's
    // resources; the previous path is kept for TearDown to restore for later tests in the process.
    void SetUp() override {
        previous = Sandbox::resourcePath();
        Sandbox::setResourcePath((kSource / "PRJ_Velmora/Resources").string());
    }
    void TearDown() override { Sandbox::setResourcePath(previous); }
    std::string previous;
};

TEST_F(PictureManifestTest, EveryListedPictureIsAnSVGOfItsSize) {
    auto pictures = manifest();
    // A floor on the count keeps an unopened or unparsed manifest from passing with an empty loop.
    ASSERT_GE(pictures.size(), 150u);
    for (auto& picture : pictures) {
        // Bundles are read by path; the app's own pictures by name.
        auto image = picture.folder == "PRJ_Velmora/Resources/Pictures"
                         ? UIImage::imageNamed(picture.name)
                         : UIImage::imageWithContentsOfFile((kSource / picture.folder / picture.name).string());
        // ASSERT stops at the first missing picture, since the checks below dereference it.
        ASSERT_TRUE(image) << picture.name;
        EXPECT_TRUE(image->isVector()) << picture.name;
        EXPECT_NEAR(image->size().width, picture.size.width, 1e-6) << picture.name;
        EXPECT_NEAR(image->size().height, picture.size.height, 1e-6) << picture.name;
    }
    // Names given with the file's extension, as the guide and the share sheet ask.
    for (auto* name : {"引导页_11.jpg", "引导页_4.png", "sns_icon_qq.png"})
        EXPECT_TRUE(UIImage::imageNamed(name)) << name;
}

TEST_F(PictureManifestTest, EveryNameTheCodeSpellsOutIsListed) {
    std::set<std::string> listed;
    for (auto& picture : manifest()) listed.insert(picture.name);
    // Captures the first string literal passed to imageNamed, allowing whitespace after the
    // parenthesis; names built at run time are not seen.
    const std::regex asked(R"re(imageNamed\(\s*"([^"]+)")re");
    int found = 0;
    for (auto* folder : {"PRJ_Velmora", "QXControls", "QXServices"}) {
        for (auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
            auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // found counts every match across all files; the final check that it exceeds 3 shows
            // the scan reached real sources.
            for (std::sregex_iterator it(text.begin(), text.end(), asked), end; it != end; ++it, ++found)
                EXPECT_TRUE(listed.count((*it)[1])) << (*it)[1] << " in " << entry.path().filename();
        }
    }
    EXPECT_GT(found, 3);
}

TEST_F(PictureManifestTest, ASheetOfAllPicturesAtScalesOneTwoAndThree) {
    auto pictures = manifest();
    std::vector<std::shared_ptr<UIImage>> images;
    // Unlike the first test, every picture is loaded by path, including the app's own.
    for (auto& picture : pictures)
        images.push_back(UIImage::imageWithContentsOfFile((kSource / picture.folder / picture.name).string()));
    const char* dir = std::getenv("VELMORA_SHOTS");
    for (double scale : {1.0, 2.0, 3.0}) {
        // Each picture in a 60-point cell, shrunk to fit when larger.
        const int columns = 12, rows = int(pictures.size() + columns - 1) / columns;
        UIGraphicsBeginImageContextWithOptions({columns * 60.0, rows * 60.0}, true, scale);
        auto context = UIGraphicsGetCurrentContext();
        context->setFillColor(UIColor::colorWithWhite(0.93, 1));
        context->fillRect({{0, 0}, {columns * 60.0, rows * 60.0}});
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            auto& picture = pictures[i];
            auto& image = images[i];
            ASSERT_TRUE(image) << picture.name;
            // A 56-point box leaves 2 points of margin in the 60-point cell: a 112 × 40 picture
            // gets fit 0.5 and shows as 56 × 20, smaller ones keep fit 1.
            CGFloat fit = std::min(1.0, 56 / std::max(picture.size.width, picture.size.height));
            CGSize shown{picture.size.width * fit, picture.size.height * fit};
            // Picture i sits in column i % 12 and row i / 12, centred in its cell: picture 13
            // starts its cell at (60, 60).
            image->drawInRect({{(i % columns) * 60.0 + (60 - shown.width) / 2, (i / columns) * 60.0 + (60 - shown.height) / 2},
                               shown});
        }
        auto sheet = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        ASSERT_TRUE(sheet);
        // Pixel width is 720 points times the scale: 720, 1440, then 2160.
        EXPECT_EQ(sheet->pixelWidth(), int(std::lround(columns * 60 * scale)));
        // The sheet is written only when the shots directory variable is set.
        if (dir)
            writeBytesToFile(UIImagePNGRepresentation(sheet),
                             std::string(dir) + "/pictures@" + std::to_string(int(scale)) + "x.png");
    }
}

}  // namespace
