// Chart objects: ids, states, page-file records, handles, hit tests and
// drags with the mouse on a chart test page.
#include <ChartTestPage.h>

#include <KxDrawObj.h>

#include <kxplat/Archive.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/Messages.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Checks chart objects by themselves and on a ChartTestPage, whose redrawn list shows which areas
// an object asked to repaint. New ids come from a counter shared by the process, so the tests
// compare ids with one another or with the counter. Store and Load pass an object through an
// archive in memory. The drag tests post their mouse messages first and then call OnLButtonDown,
// which works through the queue before it returns.
TEST(ChartObjectIds, RiseByOneAndFixedIdsMustLieAboveTheCounter)
{
    CKxDrawObj first(CRect(0, 0, 1, 1));
    CKxDrawObj second(CRect(0, 0, 1, 1));
    EXPECT_EQ(second.GetId(), first.GetId() + 1);

    // With these ten the counter has moved past 5 even when the test runs alone, so 5 can no
    // longer be taken as a fixed id.
    std::vector<std::unique_ptr<CKxBase>> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back(std::make_unique<CKxBase>(CRect()));
    const int32_t before = ten.back()->GetId();
    EXPECT_EQ(ten.back()->SetFixedId(5, kDragHorizontal), 0);
    // A refused id changes nothing, so the drag direction passed with it is dropped too.
    EXPECT_EQ(ten.back()->GetId(), before);
    EXPECT_EQ(ten.back()->GetDragDirection(), kDragBoth);
    EXPECT_EQ(ten.back()->SetFixedId(kFirstFixedId + 7, kDragVertical), 1);
    EXPECT_EQ(ten.back()->GetDragDirection(), kDragVertical);
}

TEST(ChartObjectIds, RequesterKeysNameOnlyLiveObjects)
{
    // The key is kept outside the block so that it can be looked up after its object has ended;
    // the answer must then be null and not a stale pointer.
    uint32_t key = 0;
    {
        CKxBase object{CRect()};
        key = object.GetRequesterKey();
        // The second word of the record carries the key that IsOwnerOf compares.
        uint32_t record[2] = {0x0A01, key};
        EXPECT_TRUE(object.IsOwnerOf(record));
        EXPECT_EQ(CKxBase::FromRequesterKey(key), &object);
        EXPECT_FALSE(object.IsOwnerOf(nullptr));
    }
    EXPECT_EQ(CKxBase::FromRequesterKey(key), nullptr);
}

std::vector<uint8_t> Store(CKxBase& object)
{
    CMemFile file;
    {
        // The archive buffers its writes and flushes them when it is destroyed, so this block must
        // close before the file's length is read.
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
    }
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetLength());
}

// Takes the bytes by value, so the file reads from a buffer of its own that lives as long as the
// archive.
void Load(CKxBase& object, std::vector<uint8_t> bytes)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
}

TEST(ChartObjectRecord, RoundTripsFortyNineBytesAndMovesTheCounterPastLoadedIds)
{
    CKxBase saved(CRect(1, 2, 30, 40));
    saved.InvalidateRect(CRect());  // no view: nothing changes
    saved.SetAuxValues(-7, 9);
    // The top bit shows that all 32 bits of the flags survive the trip.
    saved.AddFlags(kFlagTracker | 0x80000000u);
    saved.SetState(3, nullptr);
    const std::vector<uint8_t> bytes = Store(saved);
    // Saved pages hold records of this length, so a field added or widened here would shift
    // whatever is read after it.
    ASSERT_EQ(bytes.size(), 49u);

    CKxBase loaded{CRect()};
    Load(loaded, bytes);
    EXPECT_EQ(loaded.GetId(), saved.GetId());
    EXPECT_EQ(loaded.Rect(), CRect(1, 2, 30, 40));
    EXPECT_EQ(loaded.GetAuxValue1(), -7);
    EXPECT_EQ(loaded.GetAuxValue2(), 9);
    EXPECT_EQ(loaded.GetFlags(), kFlagTracker | 0x80000000u);
    EXPECT_EQ(loaded.GetStateByte(), 3);

    // A page saved in an earlier run holds an id the counter has not reached.
    std::vector<uint8_t> future = bytes;
    // The record begins with the id, so the first four bytes are overwritten. If the counter stood
    // at 100, the loaded id would be 140 and the next object must get at least 141; otherwise two
    // objects could share one id.
    const int32_t loadedId = CKxBase::GetObjectCounter() + 40;
    std::memcpy(future.data(), &loadedId, sizeof loadedId);
    Load(loaded, future);
    CKxBase next{CRect()};
    EXPECT_GT(next.GetId(), loadedId);
}

TEST(ChartObjectState, HiddenFlagAndUnchangedStateAndChildren)
{
    kxtest::ChartTestPage page(200, 100);
    CKxDrawObj object(CRect(10, 10, 50, 50));
    object.SetView(&page);
    EXPECT_EQ(object.GetState(), 1);
    // The flag makes GetState report 0 whatever state was set, and the state shows again once the
    // flag is removed.
    object.AddFlags(kFlagHidden);
    EXPECT_EQ(object.GetState(), 0);
    object.RemoveFlags(kFlagHidden);

    // Starts from an empty list, so that only the SetState calls below can add to it.
    page.redrawn.clear();
    object.SetState(1, &page);
    EXPECT_TRUE(page.redrawn.empty());
    object.SetState(2, &page);
    ASSERT_EQ(page.redrawn.size(), 1u);
    EXPECT_EQ(page.redrawn[0], CRect(6, 6, 54, 54));  // grown by 4

    CKxDrawObj child(CRect(0, 0, 5, 5));
    object.Children().push_back(&child);
    // A state set on the parent is passed on to its children.
    object.SetState(0, &page);
    EXPECT_EQ(child.GetStateByte(), 0);
    EXPECT_EQ(object.GetChildAt(-1), nullptr);
    EXPECT_EQ(object.GetChildAt(1), nullptr);
    EXPECT_EQ(object.GetChildAt(0), &child);
}

TEST(ChartObjectExport, OnlyPictureExportsAreOffered)
{
    std::vector<std::string> shown;
    // Answers the message boxes in the test's place, so that none waits for a user, and keeps
    // their title and text.
    KxCommonDialogHookScope hook([&](KxCommonDialogRequest& request) {
        shown.push_back(request.title + "|" + request.text);
        return IDOK;
    });
    CKxBase object{CRect()};
    // The return value 0 does not by itself mean a file was written: the refused kind 1 gives 0 as
    // well, while a picture export without a view gives -1.
    EXPECT_EQ(object.ExportToFile("chart.txt", 1, nullptr), 0);
    EXPECT_EQ(object.ExportToFile("chart.bmp", 2, nullptr), -1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "提示|对不起，此页面仅支持图形方式的导出！");
    EXPECT_EQ(shown[1], "提示|保存失败");

    kxtest::ChartTestPage page(120, 80);
    const std::string path = kx::GetProgramFolder() + "chart-export.bmp";
    EXPECT_EQ(object.ExportToFile(path, 2, &page), 0);
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    // 54 header bytes and 28800 bytes of pixels. A bitmap row is padded to a multiple of 4 bytes;
    // 120 pixels take 360, so no padding is counted, but another width could need it.
    EXPECT_EQ(file.GetLength(), 54u + 120u * 80u * 3u);  // the client area, 24 bits a pixel
}

TEST(ChartDrawObject, HandlesSitOnCornersAndEdgeMiddles)
{
    CKxDrawObj object(CRect(0, 0, 9, 9));
    // Handles run clockwise from the top left corner. Middles are halved in whole numbers, so 9
    // gives 4.
    const POINT expected[] = {{0, 0}, {4, 0}, {9, 0}, {9, 4}, {9, 9}, {4, 9}, {0, 9}, {0, 4}};
    for (int handle = 1; handle <= 8; ++handle) {
        POINT point;
        object.GetHandle(&point, handle);
        EXPECT_EQ(CPoint(point), CPoint(expected[handle - 1])) << "handle " << handle;
    }
    POINT other;
    EXPECT_EQ(CPoint(*object.GetHandle(&other, 9)), CPoint(0, 0));
    EXPECT_EQ(object.GetHandleCursor(2), KxLoadStandardCursor(IDC_SIZENS));
    EXPECT_EQ(object.GetHandleCursor(7), KxLoadStandardCursor(IDC_SIZENESW));
    EXPECT_EQ(object.GetHandleCursor(0), HCURSOR());
}

TEST(ChartDrawObject, HandleSixMovesOnlyTheBottomAndHitsFindHandles)
{
    kxtest::ChartTestPage page(200, 200);
    CKxDrawObj object(CRect(20, 20, 120, 120));
    // Handle 6 is the middle of the bottom edge, so the x of 999 is ignored and only the bottom
    // moves.
    object.MoveHandleTo(6, 999, 150, &page);
    EXPECT_EQ(object.Rect(), CRect(20, 20, 120, 150));
    // The middle of the body is no handle, so a selected object answers 0 there.
    EXPECT_EQ(object.HitTest(70, 85, &page, TRUE, 0), 0);
    // Handle 3 sits at (120, 20). A point 3 pixels off still hits it and one 4 pixels off does
    // not.
    EXPECT_EQ(object.HitTest(123, 17, &page, TRUE, 0), 3);
    EXPECT_EQ(object.HitTest(124, 17, &page, TRUE, 0), 0);
}

TEST(ChartDrawObject, NoHitTestFlagNeverIntersectsNorDrawsATracker)
{
    kxtest::ChartTestPage page(100, 100);
    CKxDrawObj object(CRect(20, 20, 60, 60));
    object.AddFlags(kFlagTracker);
    const CRect clip(0, 0, 100, 100);
    EXPECT_TRUE(object.Intersects(&clip));

    const auto invertedPixels = [&] {
        CClientDC dc(&page);
        // The tracker inverts what lies under it, so the area is made black before each count; a
        // second inversion over old marks would otherwise cancel them.
        dc.FillSolidRect(&clip, RGB(0, 0, 0));
        object.DrawTracker(&dc, kTrackerSelected, &clip);
        int white = 0;
        for (int y = 15; y < 66; ++y)
            for (int x = 15; x < 66; ++x)
                white += dc.GetPixel(x, y) == RGB(255, 255, 255);
        return white;
    };
    // Eight handles of 5 by 5 pixels, none overlapping: 200 white pixels.
    EXPECT_EQ(invertedPixels(), 8 * 25);
    object.AddFlags(kFlagNoHitTest);
    EXPECT_FALSE(object.Intersects(&clip));
    EXPECT_EQ(invertedPixels(), 0);
}

TEST(ChartDrawObject, UpdateStockTakesOnlyItsOwnSecurity)
{
    CKxDrawObj object{CRect()};
    StockCodeInfo own;
    own.code = StockCode{0x1101, {'6', '0', '0', '0', '0', '0'}};
    own.prevClose = 100;
    object.SetStock(&own);
    StockCodeInfo other = own;
    // Turns 600000 into 600001. The update is refused and the stored prevClose must stay at 100.
    other.code.code[5] = '1';
    other.prevClose = 200;
    EXPECT_FALSE(object.UpdateStock(&other));
    EXPECT_EQ(object.GetStock()->prevClose, 100);
    StockCodeInfo newer = own;
    newer.prevClose = 300;
    EXPECT_TRUE(object.UpdateStock(&newer));
    EXPECT_EQ(object.GetStock()->prevClose, 300);
}

// Drags: the mouse messages wait in the queue for the drag loop.
struct DragCase {
    const char* name;
    uint8_t direction;
    std::vector<UINT> ending;  // after a move by (+30, +20)
    CRect expected;
    // What OnLButtonDown returns: FALSE when the object ends where it started.
    BOOL moved;
};

TEST(ChartDrag, FollowsTheAllowedDirectionAndEscLeavesTheObject)
{
    const CRect start(40, 40, 80, 70);
    const DragCase cases[] = {
        {"horizontal only", kDragHorizontal, {WM_LBUTTONUP}, CRect(70, 40, 110, 70), TRUE},
        {"vertical only", kDragVertical, {WM_LBUTTONUP}, CRect(40, 60, 80, 90), TRUE},
        {"both ways", kDragBoth, {WM_LBUTTONUP}, CRect(70, 60, 110, 90), TRUE},
        {"right button ends", kDragBoth, {WM_RBUTTONDOWN}, CRect(70, 60, 110, 90), TRUE},
        {"escape", kDragBoth, {WM_KEYDOWN}, start, FALSE},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new page for each case keeps messages left over from one drag out of the next.
        kxtest::ChartTestPage page(300, 200);
        // The cursor's limits are noted before the drag and compared after it, so a drag that ends
        // without freeing the cursor is noticed, also after Esc.
        RECT freeCursor{};
        GetClipCursor(&freeCursor);
        CKxDrawObj object(start);
        object.SetView(&page);
        object.SetDragDirection(c.direction);
        // The button goes down at (50, 50), so the last move to (80, 70) decides the result: left
        // 40 + 30 = 70 and top 40 + 20 = 60.
        page.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 50));
        page.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80, 70));
        for (UINT message : c.ending)
            page.PostMessage(message, message == WM_KEYDOWN ? WPARAM(VK_ESCAPE) : WPARAM(0), MAKELPARAM(80, 70));
        EXPECT_EQ(object.OnLButtonDown(MK_LBUTTON, 50, 50, 0), c.moved);
        EXPECT_EQ(object.Rect(), c.expected);
        EXPECT_EQ(GetCapture(), HWND());
        RECT clip{};
        GetClipCursor(&clip);
        EXPECT_EQ(CRect(clip), CRect(freeCursor));
    }
}

TEST(ChartDrag, VerticalOnlyMoveCommitsUnlessHorizontal)
{
    for (const uint8_t direction : {kDragHorizontal, kDragVertical}) {
        kxtest::ChartTestPage page(300, 200);
        CKxDrawObj object(CRect(40, 40, 80, 70));
        object.SetView(&page);
        object.SetDragDirection(direction);
        // A move of 30 straight down. A horizontal object drops it, has not moved and returns
        // false; a vertical one goes from top 40 to 70.
        page.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 80));
        page.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(50, 80));
        EXPECT_EQ(object.OnLButtonDown(MK_LBUTTON, 50, 50, 0), direction == kDragVertical);
        EXPECT_EQ(object.Rect().top, direction == kDragVertical ? 70 : 40);
    }
}

}  // namespace
