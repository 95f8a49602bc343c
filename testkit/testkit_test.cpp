/*
 * Checks the test helpers against real files and the scripted window layer. One test follows the
 * scratch folder through its lifetime, and another writes a small palette picture and decodes it
 * with libpng to compare exact bytes. The last two reset the scripted back end first, then give it
 * a frame, directly or through the graphics library, and look for it on disk or in the frame list.
 */
#include "platform/gfx/gfx.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

namespace {

TEST(TempGameFolder, IsTheCurrentFolderWhileItLivesAndGoesAwayAfter) {
    std::string before = std::filesystem::current_path().string();
    std::string made;
    {
        // The inner block makes the destructor run before the last two checks; the path is copied
        // out because the folder object is gone by then.
        testkit::TempGameFolder folder;
        made = folder.Path();
        EXPECT_EQ(std::filesystem::current_path().string(), made);
        ASSERT_TRUE(folder.Write("a/b/c.txt", "abc"));
        EXPECT_EQ(folder.Read("a/b/c.txt"), "abc");
    }
    EXPECT_EQ(std::filesystem::current_path().string(), before);
    EXPECT_FALSE(std::filesystem::exists(made));
}

TEST(Frames, PngShowsTheFrameThroughItsPalette) {
    testkit::TempGameFolder folder;
    winsys::scripted::Frame f;
    f.width = 3, f.height = 2;
    f.pixels = {0, 1, 2, 2, 1, 0};
    f.palette.assign(768, 0);
    // Colour i starts at byte 3 * i, so colour 2 has its green at 7 and its blue at 8.
    f.palette[3] = 255;                       // 1 red
    f.palette[6 + 1] = 128, f.palette[8] = 7; // 2 green-blue
    ASSERT_TRUE(testkit::WritePng(f, "f.png"));

    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&img, "f.png"));
    img.format = PNG_FORMAT_RGB;
    // The size macro reads the format, so that is set first: 3 * 2 pixels of 3 bytes give 18.
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(img));
    ASSERT_TRUE(png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr));
    EXPECT_EQ(img.width, 3u);
    EXPECT_EQ(img.height, 2u);
    EXPECT_EQ(rgb, (std::vector<uint8_t>{0, 0, 0, 255, 0, 0, 0, 128, 7, 0, 128, 7, 255, 0, 0, 0, 0, 0}));

    winsys::scripted::Frame empty;
    EXPECT_FALSE(testkit::WritePng(empty, "e.png"));
    f.pixels.pop_back(); // fewer pixels than the size says
    EXPECT_FALSE(testkit::WritePng(f, "short.png"));
}

TEST(Frames, LastFrameIsSavedIntoTheFramesFolder) {
    testkit::TempGameFolder folder;
    setenv("VASK_FRAMES_DIR", (folder.Path() + "/frames").c_str(), 1);
    testkit::UseScriptedBackend();
    EXPECT_EQ(testkit::SaveLastFrame("none"), "");
    uint8_t palette[768] = {};
    uint8_t pixels[4] = {1, 2, 3, 4};
    winsys::Present(pixels, 2, 2, 2, palette);
    EXPECT_EQ(testkit::SaveLastFrame("one"), folder.Path() + "/frames/one.png");
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "/frames/one.png"));
    unsetenv("VASK_FRAMES_DIR");
}

TEST(Frames, GraphicsShowsLandInTheFrameList) {
    testkit::UseScriptedBackend();
    testkit::ConnectGraphicsToDisplay();
    gfx::Window* w = gfx::CreateWindow(4, 2);
    ASSERT_NE(w, nullptr);
    // Index 5 in a window 4 wide is column 1 of row 1.
    gfx::WindowPixels(w)[5] = 9;
    gfx::BeginDraw(w, 1);
    gfx::EndDraw(w, 1);
    const winsys::scripted::Frame* f = winsys::scripted::LastFrame();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->width, 4);
    EXPECT_EQ(f->pixels[5], 9);
    gfx::DestroyWindow(w);
    gfx::SetDisplaySink(nullptr);
    gfx::SetDisplayModeSink(nullptr);
}

} // namespace
