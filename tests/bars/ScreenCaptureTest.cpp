// The screen capture: bitmap files at the display's depth, pictures with
// their text bands, and the dialog driven by the mouse and Escape.
#include "CatchScreenDlg.h"
#include "GuiTestSupport.h"
#include "ModalLoopDriver.h"

#include <kxplat/Clipboard.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>
#include <kxplat/SystemMetrics.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Checks the capture at three levels: the bytes of a saved bitmap, the height of a picture with
// its text bands, and the whole dialog in its modal loop. A prepared picture stands in for the
// screen, so the dialog has known content to freeze. The modal drivers wait until the dialog is
// visible, send it input and then end it. What they saw is kept in locals that are checked after
// DoModal returns.
std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(kx::ResolveNativePath(path), std::ios::binary);
    // A file that can't be opened gives an empty list, which the callers' size checks then report.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies the bytes because header fields are not aligned, such as the 4-byte size at offset 2. The
// range isn't checked here, so callers first make sure that the file is long enough.
template <typename T>
T ValueAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// A picture whose left half is white and right half black.
HBITMAP HalfWhitePicture(int width, int height)
{
    kxtest::TestCanvas canvas(width, height, RGB(0, 0, 0));
    canvas.dc.FillSolidRect(CRect(0, 0, width / 2, height), RGB(255, 255, 255));
    // Takes the bitmap out of the canvas's device context before its handle is detached.
    canvas.dc.SelectObject(CBitmap::FromHandle(HBITMAP()));
    // The canvas gives up the handle, so the caller owns the picture and must delete it.
    return HBITMAP(canvas.bitmap.Detach());
}

TEST(SaveBitmapTest, TheFileTakesTheDisplaysDepth)
{
    const std::string path = kx::GetProgramFolder() + "capture-test.bmp";
    struct Case {
        int width, height, displayBits;
        uint16_t fileBits;
        // The pixels start after 14 + 40 = 54 bytes of headers and a palette of 4 bytes per
        // colour: 8 bytes for 2 colours, 64 for 16, 1024 for 256. Files of 24 bits have no
        // palette.
        uint32_t dataOffset, fileSize;
    } cases[] = {
        {1024, 768, 32, 24, 54, 2359350},
        {8, 2, 1, 1, 54 + 8, 54 + 8 + 4 * 2},
        {8, 2, 4, 4, 54 + 64, 54 + 64 + 4 * 2},
        {8, 2, 8, 8, 54 + 1024, 54 + 1024 + 8 * 2},
        {8, 2, 16, 24, 54, 54 + 24 * 2},
    };
    // Rows are filled up to a multiple of 4 bytes: 8 pixels at 1 bit need 1 byte but take 4, and
    // at 24 bits they take exactly 24. The large case is 54 + 1024 * 3 * 768 = 2359350.
    for (const Case& c : cases) {
        const HBITMAP picture = HalfWhitePicture(c.width, c.height);
        ASSERT_TRUE(CCatchScreenDlg::SaveBitmapToFile(picture, path, c.displayBits)) << c.displayBits;
        ::DeleteObject(picture);
        const std::vector<uint8_t> file = ReadFileBytes(path);
        // Must stop the test on a mismatch, because the reads below rely on the length.
        ASSERT_EQ(file.size(), c.fileSize) << c.displayBits;
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(ValueAt<uint32_t>(file, 2), c.fileSize);
        EXPECT_EQ(ValueAt<uint32_t>(file, 10), c.dataOffset);
        EXPECT_EQ(ValueAt<int32_t>(file, 18), c.width);
        // A positive height means that the lowest row comes first. Both rows of the small pictures
        // are alike, so the pixel checks don't depend on it.
        EXPECT_EQ(ValueAt<int32_t>(file, 22), c.height);
        EXPECT_EQ(ValueAt<uint16_t>(file, 26), 1);
        EXPECT_EQ(ValueAt<uint16_t>(file, 28), c.fileBits);
        EXPECT_EQ(ValueAt<uint32_t>(file, 30), 0u);
        if (c.fileBits == 1)  // four white pixels then four black, high bits first
            EXPECT_EQ(file[c.dataOffset], 0xF0);
        // Four white pixels of index 15 fill two bytes with FF and four black ones leave two at
        // 00; read low byte first, that is 0x0000FFFF.
        if (c.fileBits == 4)
            EXPECT_EQ(ValueAt<uint32_t>(file, c.dataOffset), 0x0000FFFFu);
    }
    std::remove(kx::ResolveNativePath(path).c_str());

    const HBITMAP picture = HalfWhitePicture(4, 4);
    // No file can be created at this path, so the save has to report failure by its result.
    EXPECT_FALSE(CCatchScreenDlg::SaveBitmapToFile(picture, "/proc/no-such-folder/capture.bmp", 32));
    ::DeleteObject(picture);
}

class CaptureDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The offscreen screen shows nothing: the capture freezes a prepared one.
        ScreenPictureSource() = [] {
            const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
            kxtest::TestCanvas screen(width, height, RGB(20, 40, 90));
            // Draws a red bar every 40 pixels, 20 wide, with heights of 20, 60, 100, 140 and 180
            // in turn: x = 160 gives 180 and x = 200 starts again at 20.
            for (int x = 0; x < width; x += 40)
                screen.dc.FillSolidRect(CRect(x, height / 3, x + 20, height / 3 + (x % 200) + 20), RGB(220, 60, 60));
            screen.dc.SelectObject(CBitmap::FromHandle(HBITMAP()));
            return HBITMAP(screen.bitmap.Detach());
        };
    }
    // The source outlives the test, so it is put back to one that gives no picture.
    void TearDown() override { ScreenPictureSource() = [] { return HBITMAP(); }; }
};

TEST_F(CaptureDialogTest, PicturesWithTextsGetTheirBandsAndGoToTheClipboard)
{
    CCatchScreenDlg dialog;
    // The screen is already frozen by the constructor, before the dialog has a window.
    ASSERT_NE(dialog.m_hScreen, HBITMAP());
    struct Case {
        std::string title, source;
        // Title band, 30 rows of screen, source band. A band has 25 pixels per line and at least
        // one line, even for an empty text. At 100 pixels wide, 120 bytes need 2 lines and 250
        // bytes need 3, giving 50 and 75.
        int height;
    } cases[] = {
        {"短标题", "来源", 25 + 30 + 25},
        {std::string(120, 'T'), "", 50 + 30 + 25},  // longer in bytes than 100 pixels
        {"", std::string(250, 's'), 25 + 30 + 75},
    };
    for (const Case& c : cases) {
        dialog.m_strTitle = c.title;
        dialog.m_strSource = c.source;
        const HBITMAP picture = dialog.CaptureScreenRect(CRect(110, 10, 10, 40), TRUE);  // normalised
        ASSERT_NE(picture, HBITMAP());
        BITMAP info{};
        ::GetObject(picture, sizeof(info), &info);
        EXPECT_EQ(info.bmWidth, 100);
        EXPECT_EQ(info.bmHeight, c.height) << c.title;
        ::DeleteObject(picture);
        // The returned picture is already deleted, and a bitmap must still be on the clipboard.
        EXPECT_TRUE(::IsClipboardFormatAvailable(CF_BITMAP));
    }
    // A rectangle without width gives no picture.
    EXPECT_EQ(dialog.CaptureScreenRect(CRect(5, 5, 5, 50), FALSE), HBITMAP());
}

TEST_F(CaptureDialogTest, ASelectionByMouseEscapeDropsItThenCloses)
{
    CCatchScreenDlg dialog;
    bool droppedFirst = false, inputsShown = false;
    CRect selected;
    // The handle is tested first, since the driver may ask before the dialog's window exists.
    kxtest::ModalLoopDriver driver([&dialog] { return dialog.m_hWnd && dialog.IsWindowVisible(); },
                                   [&] {
                                       const HWND hwnd = dialog.m_hWnd;
                                       kxtest::MouseDown(hwnd, CPoint(400, 300));
                                       kxtest::MouseMove(hwnd, CPoint(150, 120));  // right to left
                                       kxtest::MouseUp(hwnd, CPoint(150, 120));
                                       // Kept now, because the first cancel below drops the
                                       // selection.
                                       selected = dialog.Selection();
                                       // (A real first press inside would track until its release.)
                                       dialog.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(250, 200));
                                       // The double click fell inside the selection, which brings
                                       // up the two text fields.
                                       inputsShown = dialog.GetDlgItem(IDC_CATCH_TITLE)->IsWindowVisible();
                                       dialog.SetDlgItemText(IDC_CATCH_TITLE, "上证指数日线");
                                       dialog.SetDlgItemText(IDC_CATCH_SOURCE, "来源：行情终端");
                                       // As while the button holds the selection: the information box.
                                       dialog.m_bButtonDown = 1;
                                       dialog.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(401, 301));
                                       const auto canvas = kxtest::CaptureWindow(hwnd);
                                       KxSavePictureFile(canvas->bitmap,
                                                         (kx::GetProgramFolder() + "screen-capture.png").c_str(),
                                                         KxPictureFormat::Png);
                                       dialog.m_bButtonDown = 0;
                                       // With a selection, cancel only drops it and hides the
                                       // fields; the window must still exist. The second cancel
                                       // finds none and closes the dialog.
                                       dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                                       droppedFirst = ::IsWindow(hwnd) && !dialog.HasSelection() &&
                                                      !dialog.GetDlgItem(IDC_CATCH_TITLE)->IsWindowVisible();
                                       dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                                   });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Dragging from right to left still gives an ordered rectangle. Right and bottom lie one past
    // the pressed point: 400 becomes 401 and 300 becomes 301.
    EXPECT_EQ(selected, CRect(150, 120, 401, 301));
    EXPECT_TRUE(inputsShown);
    EXPECT_TRUE(droppedFirst);
}

TEST_F(CaptureDialogTest, OkSavesThePictureOrSaysWhyNot)
{
    for (const bool writable : {true, false}) {
        CCatchScreenDlg dialog;
        const std::string path =
            writable ? kx::GetProgramFolder() + "capture-ok.bmp" : std::string("/proc/no-such-folder/capture.bmp");
        std::vector<std::string> messages;
        // Answers the save dialog with the path of this round and isn't counted for that; any
        // other request is recorded as a message and confirmed.
        KxCommonDialogHookScope hook([&](KxCommonDialogRequest& request) {
            if (request.kind == KxCommonDialogKind::FileSave) {
                request.path = path;
                return IDOK;
            }
            messages.push_back(request.text);
            return IDOK;
        });
        kxtest::ModalLoopDriver driver([&dialog] { return dialog.m_hWnd && dialog.IsWindowVisible(); },
                                       [&] {
                                           // Sets the selection directly instead of dragging: 64
                                           // wide and 32 high.
                                           dialog.m_tracker.m_rect = CRect(10, 10, 74, 42);
                                           dialog.m_bSelection = 1;
                                           dialog.SetDlgItemText(IDC_CATCH_TITLE, "标题");
                                           dialog.SendMessage(WM_COMMAND, IDC_CATCH_OK, 0);
                                       });
        // OK closes the dialog with IDOK in both rounds, so only the message tells whether the
        // file was written.
        EXPECT_EQ(dialog.DoModal(), IDOK);
        ASSERT_EQ(messages.size(), 1u);
        if (writable) {
            EXPECT_EQ(messages[0], "保存完毕！");
            const std::vector<uint8_t> file = ReadFileBytes(path);
            ASSERT_GE(file.size(), 54u);
            // The saved picture has the bands too: 25 + 32 + 25 = 82 rows, read from the height
            // field.
            EXPECT_EQ(ValueAt<int32_t>(file, 22), 25 + 32 + 25);
            std::remove(kx::ResolveNativePath(path).c_str());
        } else {
            // The failure message has to name the path that couldn't be written.
            EXPECT_NE(messages[0].find(path), std::string::npos);
        }
    }
}

}  // namespace
