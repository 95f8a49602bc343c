// The zoomed terrain builder, the shape cache's file names and the arena size search.
#include "game/app/resources.h"
#include "game/files/recorder.h"
#include "game/map/zoomterrain.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "game/map/viewstate.h"
#include "game/shell/datapaths.h"
#include "game/shell/heap.h"
#include "game/shell/random.h"
#include "game/shell/settings.h"
#include "game/shell/shapecache.h"
#include "game/shell/text.h"
#include "platform/gfx/shape.h"
#include "testkit/testkit.h"

namespace {

// A full-size set of two frames: a 40 by 20 block, colour 20 on the left half and 30 on the
// right, and a 53 by 57 frame opaque (colour 40) only in its lower right quarter.
std::vector<uint8_t> FullSizeSet() {
    // The first frame is fully overwritten below, so its zero fill never shows. The second starts
    // transparent, and only rows 28 to 56 and columns 26 to 52 become opaque.
    std::vector<uint8_t> a(40 * 20), b(53 * 57, gfx::kShapeTransparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            a[size_t(y * 40 + x)] = x < 20 ? 20 : 30;
    for (int y = 28; y < 57; ++y)
        for (int x = 26; x < 53; ++x)
            b[size_t(y * 53 + x)] = 40;
    std::vector<gfx::ShapeFileImage> images(2);
    images[0].record = gfx::EncodeShapeImage(a.data(), 40, 20, 40);
    images[1].record = gfx::EncodeShapeImage(b.data(), 53, 57, 53);
    return gfx::WriteShapeFile(images);
}

// Gives each test its own 4,000,000 byte arena, an empty shape cache and a temporary game folder
// holding one terrain set, number 5 at zoom 4, the full size. Every other zoom of that set has to
// come from the builder or from a file the test writes itself.
class ZoomTerrainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testkit::UseScriptedBackend();
        ASSERT_TRUE(CreateBlockHeap(4'000'000));
        // The heap must exist first, because the cache is handed AllocBlock and FreeBlock for its
        // memory. The runs are reserved only once the cache has its slots.
        ASSERT_GT(AdhInit(kShapeCacheSlots, AllocBlock, FreeBlock, GetDataFileSize, ShapeCacheFileName,
                          LoadWholeFile),
                  0);
        ReserveShapeCacheRuns();
        gDisplayDelays = 0;
        gCurrentFont = nullptr;
        ASSERT_TRUE(folder_.Write("game data/graphics/ter05z4.shp", FullSizeSet()));
    }
    void TearDown() override {
        // Reverse order of SetUp: the cache goes while the heap it allocates from still stands.
        AdhShutdown();
        DestroyBlockHeap();
        // The zoom is global and outlives the fixture, so it is put back to full size for
        // whichever test runs next.
        SetMapZoom(4);
    }
    // The frame of a set file written by the builder, decoded.
    static std::vector<uint8_t> Frame(const std::string& bytes, int frame, int& w, int& h) {
        std::vector<uint8_t> px;
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(gfx::DecodeShapeFrame(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), frame,
                                          px, w, h));
        return px;
    }
    testkit::TempGameFolder folder_;
};

TEST_F(ZoomTerrainTest, BuildsEveryZoomFromTheFullSizeSetAndWritesIt) {
    struct {
        int16_t zoom;
        int width, height;       // the 40 x 20 frame scaled
        int bigWidth, bigHeight; // the 53 x 57 frame scaled
    } const cases[] = {
        {0, 9, 4, 12, 13}, {1, 18, 9, 24, 26}, {2, 27, 13, 36, 39}, {3, 36, 18, 48, 52}, {5, 60, 30, 79, 85}};
    // The expected sizes are cut down, not rounded: at zoom 5 the 40 wide frame becomes 60, a
    // factor of 1.5, and 53 by 57 gives 79 by 85 from 79.5 and 85.5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        SetMapZoom(c.zoom);
        ASSERT_EQ(BuildZoomTerrainShapes(5), 1);
        ASSERT_NE(gTerrainRunTable[c.zoom][5], nullptr) << "kept in the cache";
        const std::string file = folder_.Read("game data/graphics/TER05z" + std::to_string(c.zoom) + ".shp");
        ASSERT_FALSE(file.empty());
        uint32_t count = 0;
        ASSERT_EQ(gfx::ShapeFileForm(reinterpret_cast<const uint8_t*>(file.data()), file.size(), &count),
                  gfx::ShapeForm::Zoomed);
        EXPECT_EQ(count, 2u);
        EXPECT_TRUE(IsValidShapeImage(file.data(), uint32_t(file.size())));
        EXPECT_EQ(std::memcmp(file.data(), gTerrainRunTable[c.zoom][5], file.size()), 0)
            << "the file is the set the cache holds";

        int w, h;
        std::vector<uint8_t> px = Frame(file, 0, w, h);
        ASSERT_EQ(w, c.width);
        ASSERT_EQ(h, c.height);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Maps a scaled column back to its source column with gZoomScale as 16.16 fixed
                // point. At a factor of 1.5 (98304), column 29 comes from source column 19 and
                // must be 20, while column 30 comes from column 20 and must be 30, so the colour
                // edge stays sharp with no blended pixels.
                const int sourceX = int((int64_t(x) << 16) / gZoomScale);
                ASSERT_EQ(px[size_t(y * w + x)], sourceX < 20 ? 20 : 30) << x << "," << y;
            }
        px = Frame(file, 1, w, h);
        ASSERT_EQ(w, c.bigWidth);
        ASSERT_EQ(h, c.bigHeight);
        EXPECT_EQ(px[0], gfx::kShapeTransparent) << "transparency survives the scaling";
        EXPECT_EQ(px[size_t(h * w - 1)], 40);
        // The right edge a quarter of the way down: at zoom 5 that is row 21, from source row 14,
        // above the opaque part that starts at row 28. It catches a scaler that mixes up rows and
        // columns.
        EXPECT_EQ(px[size_t((h / 4) * w + w - 1)], gfx::kShapeTransparent);
    }
}

TEST_F(ZoomTerrainTest, ASetWhoseFileCannotBeWrittenIsDrawnAllTheSameAndTheFailureIsTold) {
    SetMapZoom(2);
    // An unusable older file forces a build, and its text shows afterwards whether the failed
    // write touched it.
    ASSERT_TRUE(folder_.Write("game data/graphics/TER05z2.shp", std::string("older")));
    testkit::FailingWrites full("TER05z2.shp");
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(BuildZoomTerrainShapes(5), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "winKFTRV: cannot write \"Game Data/Graphics/TER05z2.shp\": " +
                  std::string(std::strerror(ENOSPC)) + "\n");
    EXPECT_NE(gTerrainRunTable[2][5], nullptr) << "the set built is in the cache";
    EXPECT_EQ(folder_.Read("game data/graphics/TER05z2.shp"), "older");
}

TEST_F(ZoomTerrainTest, AnExistingZoomedFileIsLoadedNotRebuilt) {
    SetMapZoom(0);
    ASSERT_EQ(BuildZoomTerrainShapes(5), 1);
    const std::string built = folder_.Read("game data/graphics/TER05z0.shp");
    // A later run: nothing in the cache and the full-size set gone; the zoomed file serves.
    FreeBlock(gTerrainRunTable[0][5]);
    // The entry is cleared by hand; left non-null, it would let the check after the second build
    // pass without any load.
    gTerrainRunTable[0][5] = nullptr;
    FreeBlock(gTerrainRunTable[4][5]);
    gTerrainRunTable[4][5] = nullptr;
    // With the full-size set gone nothing can be scaled, so a result of 1 can only come from the
    // zoomed file.
    std::remove((folder_.Path() + "/game data/graphics/ter05z4.shp").c_str());
    ASSERT_EQ(BuildZoomTerrainShapes(5), 1);
    ASSERT_NE(gTerrainRunTable[0][5], nullptr);
    EXPECT_EQ(std::memcmp(built.data(), gTerrainRunTable[0][5], built.size()), 0);
}

TEST_F(ZoomTerrainTest, MissingOrMalformedSetsAreRefusedOrRebuilt) {
    SetMapZoom(1);
    EXPECT_EQ(BuildZoomTerrainShapes(6), 0) << "no full-size set 6";
    EXPECT_EQ(BuildZoomTerrainShapes(-1), 0);
    // Terrain runs lie 700 slots apart, so 699 is the last set number that stays within its own
    // run.
    EXPECT_EQ(BuildZoomTerrainShapes(700), 0);

    // A broken full-size set is refused, not scaled.
    ASSERT_TRUE(folder_.Write("game data/graphics/ter07z4.shp", std::string("1.10\x02\0\0\0\xff\xff", 10)));
    EXPECT_EQ(BuildZoomTerrainShapes(7), 0);
    EXPECT_EQ(gTerrainRunTable[4][7], nullptr) << "dropped from the cache";

    // A broken zoomed file is rebuilt from the full-size set.
    ASSERT_TRUE(folder_.Write("game data/graphics/ter05z1.shp", std::string("01.1\x09\0\0\0", 8)));
    ASSERT_EQ(BuildZoomTerrainShapes(5), 1);
    const std::string file = folder_.Read("game data/graphics/ter05z1.shp");
    EXPECT_TRUE(IsValidShapeImage(file.data(), uint32_t(file.size())));
}

TEST_F(ZoomTerrainTest, NoRoomToScaleAFrameEndsTheProcessWithCode77) {
    // The threadsafe style runs this test again from its start in a child process, so the arena is
    // filled there in the same way before the build.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SetMapZoom(2);
    // Take all but a little of the arena: the set still loads, the 53 x 57 scratch block does not.
    uint32_t low = 0, high = 4'000'000;
    // Binary search for the largest single block: low is a size that could be allocated, high one
    // taken as too large, and they end one apart. Each successful probe is freed at once so that
    // the next one meets the same arena.
    while (low + 1 < high) {
        const uint32_t mid = (low + high) / 2;
        void* p = AllocBlock(mid);
        if (p) {
            FreeBlock(p);
            low = mid;
        } else {
            high = mid;
        }
    }
    // This block stays allocated and leaves roughly 2000 bytes, less than the 53 * 57 = 3021 that
    // the scratch block needs.
    ASSERT_NE(AllocBlock(low - 2000), nullptr);
    EXPECT_EXIT(BuildZoomTerrainShapes(5), ::testing::ExitedWithCode(kExitNoScalingBuffer), "");
}

TEST(ShapeCacheFileNames, IconAndTerrainRunsNameTheirFiles) {
    gIconRun = 0;
    // The runs are set by hand, without a cache: zoom z starts at 300 + 700 * z, so 1000 below is
    // zoom 1 and 3800 is zoom 5.
    for (int z = 0; z < kTerrainZoomLevels; ++z)
        gTerrainRun[z] = 300 + 700 * z;
    char name[kAdhFileNameSize] = "untouched";
    ShapeCacheFileName(name, 0, 42);
    EXPECT_STREQ(name, "Game Data\\Graphics\\icon0042.shp");
    ShapeCacheFileName(name, 300 + 700 * 5, 123);
    EXPECT_STREQ(name, "Game Data\\Graphics\\ter123z5.shp");
    // Set numbers are padded to two digits and grow to three when needed, as 123 above; icon sets
    // take four.
    ShapeCacheFileName(name, 1000, 7);
    EXPECT_STREQ(name, "Game Data\\Graphics\\ter07z1.shp");
    std::strcpy(name, "untouched");
    ShapeCacheFileName(name, 17, 1);
    EXPECT_STREQ(name, "untouched") << "another run writes nothing";
}

// A global because CreateLargestArena takes a plain function pointer, which cannot carry a
// captured limit.
uint32_t gArenaLimit = 0;
bool CreateUpTo(uint32_t size) {
    return size <= gArenaLimit;
}

TEST(HeapArena, TheLargestSizeThatSucceedsDownToTheMinimum) {
    gArenaLimit = 5'000'000;
    EXPECT_EQ(CreateLargestArena(CreateUpTo), 5'000'000u);
    // The search tries 40,000,000 and then 39,900,000, so a limit between two steps gives the
    // lower step.
    gArenaLimit = 39'950'000;
    EXPECT_EQ(CreateLargestArena(CreateUpTo), 39'900'000u);
    gArenaLimit = 4'000'000;
    EXPECT_EQ(CreateLargestArena(CreateUpTo), 4'000'000u) << "the last size tried";
    gArenaLimit = 3'999'999;
    EXPECT_EQ(CreateLargestArena(CreateUpTo), 0u);
}

TEST(ReleasedResources, NoRecorderChannelKeepsABufferInTheArena) {
    for (uint8_t debug : {0, 1}) {
        gDebugFileOn = debug;
        // Each pass needs a new arena, because ReleaseGameResources destroys the one before.
        ASSERT_TRUE(CreateBlockHeap(20'000'000));
        ASSERT_TRUE(OpenRecorderChannel(1000, 0, 1));
        ASSERT_TRUE(OpenRecorderChannel(1000, 1, 0));
        ReleaseGameResources();
        for (int c = 0; c < kRecorderChannels; ++c) {
            EXPECT_EQ(gRecBuffer[c], nullptr) << int(debug) << "/" << c;
            EXPECT_EQ(int(gRecChannel[c].allocated), 0);
        }
        EXPECT_EQ(AllocBlock(1), nullptr) << "the arena is gone";
    }
    gDebugFileOn = 0;
}

TEST(HeapArena, TheRecorderNeedsSevenAndAHalfMillionBytes) {
    struct {
        uint8_t before;
        uint32_t arena;
        uint8_t after;
        bool told;
    } const cases[] = {
        {1, 5'000'000, 0, true}, {1, 7'499'999, 0, true}, {1, 7'500'000, 1, false}, {0, 40'000'000, 0, true}};
    for (const auto& c : cases) {
        gRecorderEnabled = c.before;
        testing::internal::CaptureStdout();
        DecideRecorder(c.arena);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(gRecorderEnabled, c.after) << c.arena;
        EXPECT_EQ(out == "INSUFFICIENT memory to use recorder (<7500000)\n", c.told) << out;
    }
    // The switch is global and the last case leaves it off, so it is turned on again for later
    // tests.
    gRecorderEnabled = 1;
}

} // namespace
