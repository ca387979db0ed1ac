/*
 * Builds solid-colour test PNGs with cairo and serves them, plus deliberately bad files, from one
 * test shop server shared by the suite. Before each test the shared image cache is emptied in
 * memory and on disk, its memory limit is reset, and a log sink is installed. The sink collects
 * only lines mentioning "image cache" until TearDown removes it. colourOf reads an image's centre
 * pixel so tests can check which picture arrived.
 */
#pragma once
// A shop server that serves test pictures from its uploads folder, a headless window,
// and an empty image cache.

#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestShopServer.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "host/HeadlessHost.h"
#include "kits/imagecache/ImageDownloadCache.h"
#include "uikit/graphics/ImageCodec.h"
#include "uikit/graphics/UIImage.h"
#include "../support/ImagePixels.h"
#include "../support/PictureBombs.h"

// A PNG of one colour.
inline std::string solidPNG(int width, int height, double r, double g, double b) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    cairo_destroy(cr);
    Bytes png = ImageCodec::encodePNG(surface);
    cairo_surface_destroy(surface);
    return std::string(png.begin(), png.end());
}

// The colour in the middle of an image, as "red", "blue", "green" or "other".
inline std::string colourOf(const std::shared_ptr<UIImage>& image) {
    // A null image gives "none", which is kept apart from the four named results.
    if (!image) return "none";
    auto p = pixel(*image, image->pixelWidth() / 2, image->pixelHeight() / 2);
    // The match is exact, so any off-by-one channel, such as a JPEG artefact, yields "other".
    if (p == RGBA{255, 0, 0, 255}) return "red";
    if (p == RGBA{0, 0, 255, 255}) return "blue";
    if (p == RGBA{0, 255, 0, 255}) return "green";
    return "other";
}

class ImageCacheTest : public ::testing::Test {
protected:
    // One server for every test: stopping it waits for the client's idle connections.
    static void SetUpTestSuite() {
        server = new testshop::TestShopServer();
        server->start();
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        serve("red.png", solidPNG(40, 30, 1, 0, 0));
        serve("blue.png", solidPNG(40, 30, 0, 0, 1));
        serve("green@2x.png", solidPNG(40, 30, 0, 1, 0));
        serve("corrupt.png", "\x89PNG but not really a picture");
        serve("bomb.png", bomb);
        serve("bomb.jpg", picture_bombs::jpegHeader(20000, 20000));
        cache().clearMemory();
        // 64u << 20 is 64 MiB; tests that check eviction lower it themselves.
        cache().setMemoryLimit(64u << 20);
        bool cleared = false;
        // clearDisk finishes through its callback, so the main run loop is pumped until it fires
        // and each test starts with an empty disk.
        cache().clearDisk([&] { cleared = true; });
        RunLoop::main().runUntil([&] { return cleared; });
        setLogSink([this](const std::string& line) {
            if (line.find("image cache") != std::string::npos) logged.push_back(line);
        });
    }
    // Removing the sink stops later logging from calling a lambda that captures this destroyed
    // fixture.
    void TearDown() override { setLogSink({}); }

    void serve(const std::string& name, const std::string& bytes) {
        // The temporary stream flushes and closes at the end of the statement, so the file is
        // complete before any request for it.
        std::ofstream(std::filesystem::path(server->runDir()) / "uploads" / name, std::ios::binary) << bytes;
    }
    std::string url(const std::string& name) const { return server->webBaseURL() + "uploads/" + name; }
    static ImageDownloadCache& cache() { return ImageDownloadCache::shared(); }
    bool waitFor(const std::function<bool()>& condition) { return RunLoop::main().runUntil(condition, 10); }

    static inline testshop::TestShopServer* server = nullptr;
    static inline const std::string bomb = picture_bombs::png(12000, 12000);  // about 20 KB
    HeadlessHost host;
    std::vector<std::string> logged;
};
