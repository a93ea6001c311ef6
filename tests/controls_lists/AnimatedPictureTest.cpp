/*
 * Builds small GIFs in memory and checks that GifBlockWalker finds their frames and that
 * CAnimatedPicture loads, times, draws and disposes of them. BuildGif writes the header and frame
 * blocks and takes the pixel data from ImageData, so the tests can work out the offsets of the
 * bytes they cut or forge. Tests that show a picture use PictureTest's parent window and go in the
 * order Create, Load, then Draw. RecordingPicture notes the step messages that drive the
 * animation, and the disposal test sends the same messages by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "AnimatedPicture.h"
#include "GifBlocks.h"
#include "GuiTestSupport.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/SystemMetrics.h"

namespace {

// ---------------------------------------------------------------- GIF fixtures

constexpr COLORREF kPalette[4] = {RGB(255, 255, 255), RGB(220, 30, 30), RGB(30, 160, 30), RGB(30, 30, 220)};

// Places are in pixels on the GIF's screen, delays in hundredths of a second. The defaults allow
// short lists: {2, 2, 4, 4, 2} is a 4x4 frame at (2, 2) in colour 2, with delay 0, disposal 0 and
// a control extension.
struct FrameSpec {
    int left, top, width, height;
    uint8_t color;  // palette index
    int delay = 0;
    int disposal = 0;
    bool control = true;  // with a graphic control extension
};

// GIF stores 16-bit numbers low byte first: 300 (0x012C) goes out as 0x2C, 0x01. Values have to
// lie in 0..65535.
void Put16(std::vector<uint8_t>& out, int value)
{
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t(value >> 8));
}

// Image data of one colour: LZW with 2-bit codes, a clear code before every
// pixel so that the codes stay 3 bits wide.
std::vector<uint8_t> ImageData(int pixels, uint8_t color)
{
    // Codes 0 to 3 are the colours themselves, so color must stay below 4. Without the clears the
    // decoder's table would grow with the pixels and its codes would widen to 4 bits, while this
    // packing uses 3 throughout.
    std::vector<uint8_t> codes;
    for (int i = 0; i < pixels; ++i) {
        codes.push_back(4);  // clear
        codes.push_back(color);
    }
    codes.push_back(5);  // end
    std::vector<uint8_t> packed;
    uint32_t bits = 0;
    int count = 0;
    for (uint8_t code : codes) {
        // Codes are packed from the low bit up. Colour 1 starts with the codes 4, 1, 4: 4 + (1 <<
        // 3) + (4 << 6) = 268 = 0x10C, so after 9 bits the byte 0x0C goes out and a single 1 bit
        // waits for the next byte.
        bits |= uint32_t(code) << count;
        count += 3;
        while (count >= 8) {
            packed.push_back(uint8_t(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0)
        packed.push_back(uint8_t(bits));
    std::vector<uint8_t> blocks{2};  // the LZW code size
    // A sub-block's length is one byte, so 400 bytes would go out as 255 and 145. A length of 0
    // ends the chain, so no piece may be empty.
    for (size_t at = 0; at < packed.size(); at += 255) {
        const size_t length = std::min<size_t>(255, packed.size() - at);
        blocks.push_back(uint8_t(length));
        blocks.insert(blocks.end(), packed.begin() + long(at), packed.begin() + long(at + length));
    }
    blocks.push_back(0);
    return blocks;
}

// The tests rely on these offsets: signature and screen descriptor take 13 bytes and the colour
// table 4 * 3 = 12, so the blocks start at 25. A control extension takes 8 bytes, which puts the
// first image descriptor at 33. With extras, two other extensions come before the first frame.
// version must hold at least three characters.
std::vector<uint8_t> BuildGif(int width, int height, const std::vector<FrameSpec>& frames, const char* version = "89a",
                              bool extras = false)
{
    std::vector<uint8_t> out{'G', 'I', 'F'};
    out.insert(out.end(), version, version + 3);
    Put16(out, width);
    Put16(out, height);
    out.push_back(0x81);  // a global colour table of 4 entries
    out.push_back(0);
    out.push_back(0);
    for (COLORREF c : kPalette)
        out.insert(out.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
    if (extras) {
        const char loop[] = "NETSCAPE2.0";
        out.insert(out.end(), {0x21, 0xFF, 11});
        out.insert(out.end(), loop, loop + 11);
        out.insert(out.end(), {3, 1, 0, 0, 0});
        out.insert(out.end(), {0x21, 0xFE, 3, 'a', 'b', 'c', 0});
    }
    for (const FrameSpec& f : frames) {
        if (f.control) {
            out.insert(out.end(), {0x21, 0xF9, 4, uint8_t(f.disposal << 2)});
            Put16(out, f.delay);
            out.insert(out.end(), {0, 0});
        }
        out.push_back(0x2C);
        Put16(out, f.left);
        Put16(out, f.top);
        Put16(out, f.width);
        Put16(out, f.height);
        out.push_back(0);
        const std::vector<uint8_t> data = ImageData(f.width * f.height, f.color);
        out.insert(out.end(), data.begin(), data.end());
    }
    out.push_back(0x3B);
    return out;
}

// On the 12x12 screen the tests use, the frames overlap in pixels 4 to 7 both ways. Frame 0 has
// delay 0 and is cleared after its turn; frame 1 has delay 5 and disposal 0.
const std::vector<FrameSpec> kTwoFrames = {{0, 0, 8, 8, 1, 0, 2}, {4, 4, 8, 8, 3, 5, 0}};

// ---------------------------------------------------------------- block walker

TEST(GifBlockWalker, FindsEachFrameWithItsTimingAndPlace)
{
    const auto gif = BuildGif(16, 12, {{0, 0, 16, 12, 1, 7, 2}, {2, 3, 4, 5, 2, 0, 3, true}, {1, 1, 2, 2, 3, 0, 0, false}},
                              "89a", true);
    GifBlockWalker walker(gif.data(), gif.size());
    int width = 0, height = 0;
    size_t table = 0;
    ASSERT_TRUE(walker.ReadHeader(&width, &height, &table));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 12);
    EXPECT_EQ(table, 12u);
    walker.Rewind(13 + table);
    int count = 0;
    while (walker.SkipNextGraphicBlock())
        ++count;
    EXPECT_EQ(count, 3);

    walker.Rewind(13 + table);
    std::vector<GifGraphicBlock> blocks(3);
    for (GifGraphicBlock& block : blocks)
        ASSERT_TRUE(walker.GetNextGraphicBlock(&block));
    EXPECT_EQ(blocks[0].delay, 7);
    EXPECT_EQ(blocks[0].disposal, 2);
    EXPECT_EQ(blocks[1].disposal, 3);
    EXPECT_EQ((std::vector<int>{blocks[1].left, blocks[1].top, blocks[1].width, blocks[1].height}),
              (std::vector<int>{2, 3, 4, 5}));
    // -1 keeps a missing extension apart from a stored delay of 0, as in the second frame.
    EXPECT_EQ(blocks[2].delay, -1) << "no graphic control extension";
    EXPECT_FALSE(walker.GetNextGraphicBlock(&blocks[0])) << "the trailer ends the walk";
}

TEST(AnimatedPicture, TruncatedAndForgedGifsLoadAsNothing)
{
    const auto whole = BuildGif(12, 12, kTwoFrames);
    // The end of the first frame: its header, control extension and image.
    GifBlockWalker walker(whole.data(), whole.size());
    walker.Rewind(25);
    ASSERT_TRUE(walker.SkipNextGraphicBlock());
    const size_t firstFrameEnd = walker.Position();

    CAnimatedPicture picture;
    // Until the first image is complete there is nothing to show, so these cuts all have to give
    // 0. Each cut is copied to a vector of its own size, so reading too far leaves the buffer
    // instead of finding the rest of the GIF. At length 0, data() may be null.
    for (size_t length = 0; length < firstFrameEnd; ++length) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(length));
        EXPECT_EQ(picture.Load(cut.data(), cut.size()), 0) << "cut at " << length;
    }
    for (size_t length = firstFrameEnd; length <= whole.size(); ++length) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(length));
        picture.Load(cut.data(), cut.size());  // whatever it makes of it, within the data
    }

    struct Forged {
        const char* what;
        size_t at;
        uint8_t value;
    };
    const size_t image = 25 + 8;  // the first image descriptor
    // Counted from the descriptor's first byte, 9 is its flags and 11 the length of the first
    // sub-block, 49 for an 8x8 frame. 0x87 announces a local table of 256 entries, 768 bytes, far
    // more than the data has left; 0xF7 does the same for the global table.
    const Forged forged[] = {
        {"a sub-block longer than the data", image + 11, 0xFF},
        {"a local colour table past the end", image + 9, 0x87},
        {"an unknown extension first", 26, 0x55},
        {"an unknown block first", 25, 0x99},
        {"a global colour table past the end", 10, 0xF7},
    };
    for (const Forged& f : forged) {
        // Ends with the first frame, so that the second frame's bytes can't fill a forged length.
        std::vector<uint8_t> bad(whole.begin(), whole.begin() + long(firstFrameEnd));
        bad[f.at] = f.value;
        EXPECT_EQ(picture.Load(bad.data(), bad.size()), 0) << f.what;
    }
}

// ---------------------------------------------------------------- loading and playing

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 100, 100))); }
    kxtest::LoggingWnd parent;
};

TEST_F(PictureTest, AnyGifVersionTakesTheFramePath)
{
    for (const char* version : {"89a", "87a", "x1z"}) {
        CAnimatedPicture picture;
        ASSERT_TRUE(picture.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent));
        const auto gif = BuildGif(12, 12, kTwoFrames, version);
        EXPECT_EQ(picture.Load(gif.data(), gif.size()), 1) << version;
        EXPECT_EQ(picture.GetFrameCount(), 2u) << version;
        EXPECT_EQ(picture.GetFrame(1).delay, 5);
    }
}

TEST_F(PictureTest, ASingleFrameIsShownStillAtItsScreenSize)
{
    CAnimatedPicture picture;
    ASSERT_TRUE(picture.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent));
    // The frame is smaller than the screen, so a size of 20x10 can only come from the header. Draw
    // returns 1 for a still picture and 0 when an animation starts.
    const auto gif = BuildGif(20, 10, {{2, 2, 4, 4, 2}});
    ASSERT_EQ(picture.Load(gif.data(), gif.size()), 1);
    EXPECT_EQ(picture.GetFrameCount(), 0u) << "the single-picture path";
    EXPECT_EQ(picture.GetPictureSize(), CSize(20, 10));
    EXPECT_EQ(picture.Draw(), 1);
    CRect window;
    picture.GetClientRect(&window);
    EXPECT_EQ(window.Size(), CSize(20, 10));
    const auto shown = kxtest::CaptureWindow(picture.m_hWnd);
    EXPECT_EQ(shown->Pixel(3, 3), kPalette[2]);
}

TEST_F(PictureTest, AGifOfWhichOnlyOneFrameDecodesShowsThatFrame)
{
    // GIF codes are at most 12 bits wide, so a code size of 13 spoils the second frame's pixels
    // while its blocks can still be walked.
    auto gif = BuildGif(12, 12, kTwoFrames);
    GifBlockWalker walker(gif.data(), gif.size());
    walker.Rewind(25);
    ASSERT_TRUE(walker.SkipNextGraphicBlock());
    // The second frame's LZW code size, after its control extension and descriptor.
    gif[walker.Position() + 8 + 10] = 13;
    CAnimatedPicture picture;
    ASSERT_TRUE(picture.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent));
    ASSERT_EQ(picture.Load(gif.data(), gif.size()), 1);
    // The count is 1 and not 0 as for a GIF with a single frame, so this picture stays on the
    // frame path and is read from the canvas.
    ASSERT_EQ(picture.GetFrameCount(), 1u);
    EXPECT_EQ(picture.Draw(), 1);
    EXPECT_FALSE(picture.IsPlaying());
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(const_cast<CBitmap*>(&picture.GetCanvas()));
    EXPECT_EQ(dc.GetPixel(2, 2), kPalette[1]);
    // (7, 7) lies in both frames, so kPalette[3] here would mean that the spoiled frame was drawn.
    EXPECT_EQ(dc.GetPixel(7, 7), kPalette[1]);
    dc.SelectObject(old);
}

// Records the steps the animation asks for, with their times.
class RecordingPicture : public CAnimatedPicture {
public:
    struct Step {
        int kind;
        int frame;
        std::chrono::steady_clock::time_point at;
    };
    std::vector<Step> steps;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kStepMessage)
            steps.push_back({int(wParam), int(lParam), std::chrono::steady_clock::now()});
        return CAnimatedPicture::WindowProc(message, wParam, lParam);
    }
};

long Ms(std::chrono::steady_clock::duration d) { return long(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()); }

TEST_F(PictureTest, FramesPlayForTheirDelaysAndTheLoopStartsFromACleanPicture)
{
    // Delays below 5, including the -1 of a frame without timing, play as 100 ms: 4 gives 100 and
    // not 40, while 5 gives its own 50.
    EXPECT_EQ(CAnimatedPicture::FrameDelayMs(0), 100);
    EXPECT_EQ(CAnimatedPicture::FrameDelayMs(4), 100);
    EXPECT_EQ(CAnimatedPicture::FrameDelayMs(-1), 100);
    EXPECT_EQ(CAnimatedPicture::FrameDelayMs(5), 50);

    RecordingPicture picture;
    ASSERT_TRUE(picture.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent));
    const auto gif = BuildGif(12, 12, kTwoFrames);
    ASSERT_EQ(picture.Load(gif.data(), gif.size()), 1);
    // Steps are stamped when the window handles them, which a loaded machine
    // may delay; only times since the start are bounded below by the delays.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(picture.Draw(), 0) << "an animation starts";
    KxPumpMessagesUntil([&] { return picture.steps.size() >= 8; }, 3000);
    picture.Stop();
    ASSERT_GE(picture.steps.size(), 8u);
    using P = CAnimatedPicture;
    // kPrepare opens the first round only. The second opens with kClearAll, after the last frame's
    // own disposal.
    const std::vector<std::pair<int, int>> expected = {{P::kPrepare, 0}, {P::kShow, 0}, {P::kDispose, 0}, {P::kShow, 1},
                                                       {P::kDispose, 1}, {P::kClearAll, 0}, {P::kShow, 0}};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(std::make_pair(picture.steps[i].kind, picture.steps[i].frame), expected[i]) << i;
    // The bounds leave 10 ms of slack: 100 - 10 here, then 100 + 50 - 10.
    EXPECT_GE(Ms(picture.steps[2].at - start), 90) << "delay 0 plays at 100 ms";
    EXPECT_GE(Ms(picture.steps[4].at - start), 140) << "delay 5 plays at 50 ms after it";
    EXPECT_GE(Ms(picture.steps[6].at - start), 140) << "the loop starts again after both frames";
}

TEST_F(PictureTest, DisposalClearsOrRestoresTheFrameArea)
{
    CAnimatedPicture picture;
    ASSERT_TRUE(picture.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent));
    // Frame 0 covers the screen and is cleared after it; frame 1 restores what it covered.
    const auto gif = BuildGif(12, 12, {{0, 0, 12, 12, 1, 0, 2}, {0, 0, 6, 6, 3, 0, 3}});
    ASSERT_EQ(picture.Load(gif.data(), gif.size()), 1);
    const auto pixel = [&](int x, int y) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(const_cast<CBitmap*>(&picture.GetCanvas()));
        const COLORREF c = dc.GetPixel(x, y);
        dc.SelectObject(old);
        return c;
    };
    const COLORREF background = ::GetSysColor(COLOR_BTNFACE);
    // Draw is not called, so no timed steps mix with the ones sent here. (8, 8) lies in frame 0
    // only, (2, 2) in both frames.
    picture.SendMessage(CAnimatedPicture::kStepMessage, CAnimatedPicture::kShow, 0);
    EXPECT_EQ(pixel(8, 8), kPalette[1]);
    picture.SendMessage(CAnimatedPicture::kStepMessage, CAnimatedPicture::kDispose, 0);
    EXPECT_EQ(pixel(8, 8), background) << "disposal 2";
    picture.SendMessage(CAnimatedPicture::kStepMessage, CAnimatedPicture::kShow, 1);
    EXPECT_EQ(pixel(2, 2), kPalette[3]);
    picture.SendMessage(CAnimatedPicture::kStepMessage, CAnimatedPicture::kDispose, 1);
    EXPECT_EQ(pixel(2, 2), background) << "disposal 3 restores what was there";
    picture.SendMessage(CAnimatedPicture::kStepMessage, CAnimatedPicture::kShow, 0);
    picture.SendMessage(CAnimatedPicture::kStepMessage, CAnimatedPicture::kClearAll, 0);
    EXPECT_EQ(pixel(8, 8), background);
}

TEST_F(PictureTest, DestroyingAPlayingPictureStopsItsThreadPromptly)
{
    CAnimatedPicture picture;
    ASSERT_TRUE(picture.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent));
    const auto gif = BuildGif(12, 12, {{0, 0, 12, 12, 1, 500}, {0, 0, 12, 12, 2, 500}});  // 5 s a frame
    ASSERT_EQ(picture.Load(gif.data(), gif.size()), 1);
    picture.Draw();
    EXPECT_TRUE(picture.IsPlaying());
    const auto start = std::chrono::steady_clock::now();
    picture.DestroyWindow();
    // The limit is one frame's delay: a thread that sat out its wait before ending would take the
    // full 5 s.
    EXPECT_LT(Ms(std::chrono::steady_clock::now() - start), 5000);
    EXPECT_FALSE(picture.IsPlaying());
}

}  // namespace
