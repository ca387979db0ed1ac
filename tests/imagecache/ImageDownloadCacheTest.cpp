#include "ImageCacheFixture.h"

#include "foundation/Sandbox.h"
#include "kits/imagecache/RemoteImage.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UIWindow.h"

namespace {

std::shared_ptr<UIImage> whitePlaceholder() {
    auto png = solidPNG(4, 4, 1, 1, 1);
    return UIImage::imageWithData(Bytes(png.begin(), png.end()));
}

TEST_F(ImageCacheTest, AMissDownloadsOnceThenMemoryThenDiskAnswer) {
    auto first = std::make_shared<UIImageView>(CGRectMake(0, 0, 40, 30));
    auto second = std::make_shared<UIImageView>(CGRectMake(0, 0, 40, 30));
    std::vector<ImageCacheSource> sources;
    auto note = [&](std::shared_ptr<UIImage> image, std::shared_ptr<NSError>, ImageCacheSource source) {
        EXPECT_TRUE(image);
        sources.push_back(source);
    };
    // Two views asking at once share one download; nothing is shown before it arrives.
    setImageWithURL(first, url("red.png"), nullptr, note);
    setImageWithURL(second, url("red.png"), nullptr, note);
    EXPECT_EQ(first->image(), nullptr);
    ASSERT_TRUE(waitFor([&] { return sources.size() == 2; }));
    EXPECT_EQ(colourOf(first->image()), "red");
    EXPECT_EQ(first->image(), second->image());
    EXPECT_EQ(cache().downloadCount(), 1u);

    // In memory: shown before the call returns.
    auto third = std::make_shared<UIImageView>();
    setImageWithURL(third, url("red.png"), nullptr, note);
    EXPECT_EQ(colourOf(third->image()), "red");

    // Only on disk: read back without a download.
    cache().clearMemory();
    auto fourth = std::make_shared<UIImageView>();
    setImageWithURL(fourth, url("red.png"), nullptr, note);
    EXPECT_EQ(fourth->image(), nullptr);
    ASSERT_TRUE(waitFor([&] { return sources.size() == 4; }));
    EXPECT_EQ(colourOf(fourth->image()), "red");
    EXPECT_EQ(cache().downloadCount(), 1u);
    EXPECT_EQ(sources, (std::vector<ImageCacheSource>{ImageCacheSource::Network, ImageCacheSource::Network,
                                                      ImageCacheSource::Memory, ImageCacheSource::Disk}));
    EXPECT_TRUE(logged.empty());
}

TEST_F(ImageCacheTest, AReusedViewNeverShowsThePictureOfItsEarlierAddress) {
    auto placeholder = whitePlaceholder();
    // The blue picture is in memory; the red one is still on its way (for another view too,
    // so that it is fetched) when the cell is reused.
    auto warm = std::make_shared<UIImageView>();
    setImageWithURL(warm, url("blue.png"));
    ASSERT_TRUE(waitFor([&] { return warm->image() != nullptr; }));

    struct Case {
        const char* name;
        std::string later;        // the address the reused view gets
        std::string expected;     // what it shows once everything has arrived
    };
    for (const Case& c : {Case{"to a picture in memory", url("blue.png"), "blue"},
                          Case{"to a picture still downloading", url("green@2x.png"), "green"},
                          Case{"to no address", "", "other"}}) {
        SCOPED_TRACE(c.name);
        cache().clearMemory();
        if (c.later == url("blue.png")) {
            setImageWithURL(warm, c.later);
            ASSERT_TRUE(waitFor([&] { return cache().imageFromMemory(c.later) != nullptr; }));
        }
        auto cell = std::make_shared<UIImageView>(), other = std::make_shared<UIImageView>();
        setImageWithURL(cell, url("red.png"), placeholder);
        setImageWithURL(other, url("red.png"), placeholder);
        EXPECT_EQ(cell->image(), placeholder);
        setImageWithURL(cell, c.later, placeholder);
        ASSERT_TRUE(waitFor([&] {
            return cache().imageFromMemory(url("red.png")) &&
                   (c.later.empty() || cache().imageFromMemory(c.later));
        }));
        host.runPending();
        EXPECT_EQ(colourOf(cell->image()), c.expected);
        EXPECT_EQ(imageURL(*cell), c.later);
        // "@2x" in the file name makes a picture of half the size in points.
        if (cell->image() && c.expected == "green") {
            EXPECT_EQ(cell->image()->size().width, 20);
        }
    }
}

TEST_F(ImageCacheTest, AFailedOrCorruptDownloadLeavesThePlaceholderAndLogsOnce) {
    auto placeholder = whitePlaceholder();
    for (const char* name : {"corrupt.png", "missing.png"}) {
        SCOPED_TRACE(name);
        logged.clear();
        std::size_t downloads = cache().downloadCount();
        std::vector<std::shared_ptr<UIImageView>> views;
        int errors = 0;
        for (int i = 0; i < 3; ++i) {
            views.push_back(std::make_shared<UIImageView>());
            setImageWithURL(views.back(), url(name), placeholder,
                            [&](std::shared_ptr<UIImage> image, std::shared_ptr<NSError> error, ImageCacheSource) {
                                EXPECT_FALSE(image);
                                EXPECT_TRUE(error);
                                ++errors;
                            });
            // The third asks after the failure is known: answered without another download.
            if (i == 1) {
                ASSERT_TRUE(waitFor([&] { return errors == 2; }));
            }
        }
        ASSERT_TRUE(waitFor([&] { return errors == 3; }));
        for (auto& view : views) EXPECT_EQ(view->image(), placeholder);
        EXPECT_EQ(cache().downloadCount(), downloads + 1);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(name), std::string::npos);
    }
    EXPECT_EQ(cache().diskFileCount(), 0u);
}

TEST_F(ImageCacheTest, AButtonTakesItsNormalImageAndTheDiskCacheReportsAndClears) {
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRectMake(0, 0, 40, 30));
    host.window()->addSubview(button);
    setImageWithURL(button, url("red.png"));
    auto background = UIButton::buttonWithType(UIButtonType::Custom);
    setBackgroundImageWithURL(background, url("blue.png"), UIControlStateSelected);
    ASSERT_TRUE(waitFor([&] {
        return button->imageForState(UIControlStateNormal) && background->backgroundImageForState(UIControlStateSelected);
    }));
    host.runPending();
    EXPECT_EQ(colourOf(button->imageForState(UIControlStateNormal)), "red");
    EXPECT_EQ(background->backgroundImageForState(UIControlStateNormal), nullptr);
    EXPECT_EQ(colourOf(host.screenshot()->imageByCroppingToRect(CGRectMake(10, 10, 20, 10))), "red");

    auto onDisk = std::filesystem::file_size(std::filesystem::path(server->runDir()) / "uploads" / "red.png") +
                  std::filesystem::file_size(std::filesystem::path(server->runDir()) / "uploads" / "blue.png");
    EXPECT_EQ(cache().diskSize(), onDisk);
    EXPECT_EQ(cache().diskFileCount(), 2u);
    EXPECT_EQ(cache().diskDirectory().rfind(Sandbox::cachesDirectory(), 0), 0u);
    bool cleared = false;
    cache().clearDisk([&] { cleared = true; });
    EXPECT_FALSE(cleared);
    ASSERT_TRUE(waitFor([&] { return cleared; }));
    EXPECT_EQ(cache().diskSize(), 0u);
    // Memory still answers; after clearing that too the picture is downloaded again.
    EXPECT_TRUE(cache().imageFromMemory(url("red.png")));
    cache().clearMemory();
    std::size_t downloads = cache().downloadCount();
    setImageWithURL(button, url("red.png"));
    EXPECT_EQ(button->imageForState(UIControlStateNormal), nullptr);
    ASSERT_TRUE(waitFor([&] { return button->imageForState(UIControlStateNormal) != nullptr; }));
    EXPECT_EQ(cache().downloadCount(), downloads + 1);
}

TEST_F(ImageCacheTest, MemoryKeepsTheMostRecentlyUsedPicturesWithinItsLimit) {
    for (const char* name : {"red.png", "blue.png", "green@2x.png"}) {
        auto view = std::make_shared<UIImageView>();
        setImageWithURL(view, url(name));
        ASSERT_TRUE(waitFor([&] { return view->image() != nullptr; }));
    }
    const std::size_t onePicture = 40 * 30 * 4;
    EXPECT_EQ(cache().memoryCost(), 3 * onePicture);
    cache().imageFromMemory(url("red.png"));  // used again: now the newest
    cache().setMemoryLimit(2 * onePicture);
    EXPECT_EQ(cache().memoryCost(), 2 * onePicture);
    EXPECT_TRUE(cache().imageFromMemory(url("red.png")));
    EXPECT_FALSE(cache().imageFromMemory(url("blue.png")));
    EXPECT_TRUE(cache().imageFromMemory(url("green@2x.png")));
}

TEST_F(ImageCacheTest, CancellingEveryLoadLeavesPlaceholdersButKeepsThePictures) {
    auto placeholder = whitePlaceholder();
    auto first = std::make_shared<UIImageView>();
    auto second = std::make_shared<UIImageView>();
    setImageWithURL(first, url("red.png"), placeholder);
    setImageWithURL(second, url("blue.png"), placeholder);
    cache().cancelAll();
    ASSERT_TRUE(waitFor([&] { return cache().imageFromMemory(url("red.png")) && cache().imageFromMemory(url("blue.png")); }));
    host.runPending();
    EXPECT_EQ(first->image(), placeholder);
    EXPECT_EQ(second->image(), placeholder);
    // Asked again, the view gets its picture at once, without a second download.
    std::size_t downloads = cache().downloadCount();
    setImageWithURL(first, url("red.png"), placeholder);
    EXPECT_EQ(colourOf(first->image()), "red");
    EXPECT_EQ(cache().downloadCount(), downloads);
}

TEST_F(ImageCacheTest, AFastScrollGetsEveryPictureAndSkipsThoseOfRowsAlreadyGone) {
    // Forty rows come into view at once; the last thirty are reused for rows without a
    // picture before anything has arrived.
    std::vector<std::shared_ptr<UIImageView>> rows;
    for (int i = 0; i < 40; ++i) {
        serve("row" + std::to_string(i) + ".png", solidPNG(8, 8, 1, 0, 0));
        rows.push_back(std::make_shared<UIImageView>());
        setImageWithURL(rows.back(), url("row" + std::to_string(i) + ".png"));
    }
    std::size_t downloads = cache().downloadCount();
    for (int i = 10; i < 40; ++i) setImageWithURL(rows[i], "");
    ASSERT_TRUE(waitFor([&] {
        for (int i = 0; i < 10; ++i)
            if (!rows[i]->image()) return false;
        return true;
    }));
    host.runPending();
    EXPECT_EQ(cache().downloadCount(), downloads + 10);
    EXPECT_TRUE(logged.empty()) << logged.front();

    // Rows back on screen all get their pictures, however many ask at once.
    for (int i = 10; i < 40; ++i) setImageWithURL(rows[i], url("row" + std::to_string(i) + ".png"));
    ASSERT_TRUE(waitFor([&] {
        for (auto& row : rows)
            if (!row->image()) return false;
        return true;
    }));
    EXPECT_EQ(cache().downloadCount(), downloads + 40);
    EXPECT_TRUE(logged.empty()) << logged.front();
}

}  // namespace
