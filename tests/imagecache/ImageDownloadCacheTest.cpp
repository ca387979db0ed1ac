#include "ImageCacheFixture.h"

#include <filesystem>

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

TEST_F(ImageCacheTest, AFailedCorruptOrOversizedDownloadLeavesThePlaceholderAndLogsOnce) {
    auto placeholder = whitePlaceholder();
    struct Case {
        const char* name;
        const char* why;
    } cases[] = {
        {"corrupt.png", "not a PNG or JPEG"},
        {"missing.png", "HTTP status 404"},
        {"bomb.png", "12000 x 12000 pixels"},
        {"bomb.jpg", "20000 x 20000 pixels"},
    };
    for (auto [name, why] : cases) {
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
        EXPECT_NE(logged[0].find(why), std::string::npos) << logged[0];
    }
    EXPECT_EQ(cache().diskFileCount(), 0u);
    EXPECT_LT(cache().memoryCost(), 1u << 20);
}

TEST_F(ImageCacheTest, AFolderWhereAFileShouldBeIsSetAsideOnceAndThePictureKept) {
    // The first load shows where the file goes; a folder then takes its place.
    auto view = std::make_shared<UIImageView>();
    setImageWithURL(view, url("red.png"));
    ASSERT_TRUE(waitFor([&] { return view->image() != nullptr && cache().diskFileCount() == 1; }));
    std::filesystem::path file = std::filesystem::directory_iterator(cache().diskDirectory())->path();
    std::filesystem::remove(file);
    std::filesystem::create_directories(file / "inside");
    cache().clearMemory();
    logged.clear();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        view = std::make_shared<UIImageView>();
        setImageWithURL(view, url("red.png"));
        ASSERT_TRUE(waitFor([&] { return view->image() != nullptr && cache().loadingCount() == 0; }));
        EXPECT_EQ(colourOf(view->image()), "red");
        cache().clearMemory();
    }
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("not a file"), std::string::npos) << logged[0];
    EXPECT_TRUE(std::filesystem::is_directory(file.string() + ".corrupt"));
    // The second round read the file the first one wrote: no folder in the way any more.
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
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

// A JPEG shown smaller than its pixels is decoded at the eighth of its size that covers the
// view's pixels, keeping its size in points; a view that shows it larger reads it again
// from disk, and the whole picture then serves every size.
TEST_F(ImageCacheTest, PicturesAreDecodedNoLargerThanTheirViewsShowThem) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 600, 400);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    Bytes jpeg = ImageCodec::encodeJPEG(surface, 90);
    cairo_surface_destroy(surface);
    serve("photo.jpg", std::string(jpeg.begin(), jpeg.end()));

    struct Case {
        CGSize view;
        int pixelWidth;  // as decoded
    };
    const Case cases[] = {
        {{100, 50}, 225},   // 200 x 100 pixels to cover: three eighths
        {{100, 100}, 300},  // 200 x 200: four eighths, read again from disk
        {{60, 30}, 300},    // covered by what memory holds
        {{400, 300}, 600},  // larger than the picture: whole
        {{50, 50}, 600},    // the whole picture serves any size
    };
    std::size_t downloads = cache().downloadCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view.width);
        auto view = std::make_shared<UIImageView>(CGRect{{0, 0}, c.view});
        setImageWithURL(view, url("photo.jpg"));
        ASSERT_TRUE(waitFor([&] { return view->image() != nullptr; }));
        EXPECT_EQ(view->image()->pixelWidth(), c.pixelWidth);
        EXPECT_DOUBLE_EQ(view->image()->size().width, 600);
        EXPECT_DOUBLE_EQ(view->image()->size().height, 400);
        EXPECT_EQ(cache().downloadCount(), downloads + 1);  // then read from disk
    }
    // A view that does not scale its picture shows every pixel of it.
    cache().clearMemory();
    auto centred = std::make_shared<UIImageView>(CGRectMake(0, 0, 50, 50));
    centred->setContentMode(UIViewContentMode::Center);
    setImageWithURL(centred, url("photo.jpg"));
    ASSERT_TRUE(waitFor([&] { return centred->image() != nullptr; }));
    EXPECT_EQ(centred->image()->pixelWidth(), 600);
    EXPECT_TRUE(logged.empty());
}

}  // namespace
