// The base page view: selection gestures, drawing tools, key routing and the
// room of the tab strip.
#include "ViewsTestSupport.h"

#include <GuiTestSupport.h>

#include <ChartDC.h>
#include <CutBase.h>

#include <kxplat/Input.h>
#include <kxplat/WindowDc.h>
#include <kxplat/Messages.h>

#include <gtest/gtest.h>

#include <map>

using kxviewstest::HostHooksScope;
using kxviewstest::HostWindow;
using kxviewstest::RecordingObject;

namespace {

constexpr LPARAM kForwarded = static_cast<LPARAM>(0xFFFF0000u);

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// A view over a host with three objects: A top left, B top right, C below A.
class BaseViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = new CKxBaseView;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 240), &host, 1, nullptr));
        a = Add(CRect(10, 10, 60, 60));
        b = Add(CRect(100, 10, 150, 60));
        c = Add(CRect(10, 100, 60, 150));
        view->OnActivateView(TRUE, view, nullptr);
        frame.watch = {WM_CHAR, WM_KEYDOWN};
        frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
        scope.hooks().activeChildFrame = [this] { return static_cast<CWnd*>(&frame); };
    }

    RecordingObject* Add(const CRect& rect)
    {
        auto* object = new RecordingObject(rect);
        view->RegisterObject(object);
        return object;
    }
    std::vector<CKxBase*> Selection() const { return view->GetSelection(); }
    void Press(int x, int y, UINT flags = MK_LBUTTON) { view->SendMessage(WM_LBUTTONDOWN, flags, At(x, y)); }
    void Move(int x, int y, UINT flags = MK_LBUTTON) { view->SendMessage(WM_MOUSEMOVE, flags, At(x, y)); }
    void Release(int x, int y) { view->SendMessage(WM_LBUTTONUP, 0, At(x, y)); }

    HostHooksScope scope;
    HostWindow host{320, 260};
    kxtest::LoggingWnd frame;
    CKxBaseView* view = nullptr;
    RecordingObject* a = nullptr;
    RecordingObject* b = nullptr;
    RecordingObject* c = nullptr;
};

TEST_F(BaseViewTest, RubberBandSelectsWhatItTouchesAndShiftAddsToTheSelection)
{
    view->Select(a, FALSE);
    // A press on empty space drops the selection and starts a band; the band
    // ends outside every object and touches B only.
    Press(200, 200);
    EXPECT_TRUE(Selection().empty());
    EXPECT_EQ(view->GetSelectMode(), kSelectNet);
    Move(90, 30);
    Release(90, 30);
    EXPECT_EQ(Selection(), std::vector<CKxBase*>{b});

    Press(200, 200, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(Selection(), std::vector<CKxBase*>{b});
    Move(30, 80, MK_LBUTTON | MK_SHIFT);
    Release(30, 80);
    EXPECT_EQ(Selection(), (std::vector<CKxBase*>{b, c}));
}

TEST_F(BaseViewTest, HoveringOverAnObjectWithNothingSelectedSelectsIt)
{
    Move(30, 30, 0);
    EXPECT_EQ(Selection(), std::vector<CKxBase*>{a});
    // With a selection, hovering over another object changes nothing.
    Move(120, 30, 0);
    EXPECT_EQ(Selection(), std::vector<CKxBase*>{a});
}

TEST_F(BaseViewTest, DrawingToolsAreRefusedInPanStateAndServeOneGesture)
{
    view->SetMainObject(a);
    view->SetObjectFlags(0x8000, true);
    view->SendMessage(WM_COMMAND, 30295, 0);
    EXPECT_EQ(scope.messages, std::vector<std::string>{"在平移状态下不能画线!"});
    EXPECT_EQ(view->GetToolCommand(), 0);

    view->ClearObjectFlags(0x8000, true);
    view->SendMessage(WM_COMMAND, 30295, 0);
    EXPECT_EQ(view->GetToolCommand(), 30295);
    Press(200, 200);
    EXPECT_NE(view->GetSelectMode(), kSelectNet);  // a tool starts no band
    Release(200, 200);
    EXPECT_EQ(view->GetToolCommand(), 0);
}

TEST_F(BaseViewTest, CharactersGoToObjectsOrToThePageFrame)
{
    view->SendMessage(WM_CHAR, '+', 0);
    view->SendMessage(WM_CHAR, 'a', 0);
    EXPECT_TRUE(a->keys.empty());
    ASSERT_EQ(frame.Messages(), std::vector<UINT>{WM_CHAR});
    EXPECT_EQ(frame.Last(WM_CHAR).wParam, WPARAM('a'));
    EXPECT_EQ(frame.Last(WM_CHAR).lParam, kForwarded);

    // A digit is offered to every object first; nobody takes it.
    view->SendMessage(WM_CHAR, '1', 0);
    EXPECT_EQ(a->keys, std::vector<UINT>{'1'});
    EXPECT_EQ(c->keys, std::vector<UINT>{'1'});
    EXPECT_EQ(frame.Messages(), (std::vector<UINT>{WM_CHAR, WM_CHAR}));
}

TEST_F(BaseViewTest, SelectedObjectsAreOfferedKeysFirst)
{
    // A selected object that takes the key stops the walk.
    b->keyAnswer = 1;
    view->Select(b, FALSE);
    view->SendMessage(WM_CHAR, '5', 0);
    EXPECT_EQ(b->keys, std::vector<UINT>{'5'});
    EXPECT_TRUE(a->keys.empty());
    EXPECT_TRUE(frame.log.empty());

    // One that declines sees the key again as a registered object.
    b->keyAnswer = 0;
    b->keys.clear();
    view->SendMessage(WM_CHAR, '5', 0);
    EXPECT_EQ(b->keys, (std::vector<UINT>{'5', '5'}));
}

TEST_F(BaseViewTest, AnObjectTheViewLetsGoIsNoLongerSelectedOrOfferedKeys)
{
    // A page going back unregisters its region, then deletes it, while the
    // key that made it go back still has its character to deliver.
    view->Select(b, FALSE);
    view->UnregisterObject(b);
    EXPECT_TRUE(Selection().empty());

    view->Select(c, FALSE);
    view->ClearObjectLists();
    view->SendMessage(WM_CHAR, '5', 0);
    EXPECT_TRUE(c->keys.empty()) << "an object the view no longer holds took a key";
    delete b;
    delete c;
    b = c = nullptr;
}

// A tab strip of a fixed height with a chosen number of items.
class TestStrip : public CViewBar {
public:
    CWnd window;
    int items = 1;
    CWnd* Window() override { return &window; }
    int GetBarSize() override { return 24; }
    int GetItemCount() override { return items; }
};

class StripView : public CKxBaseView {
public:
    TestStrip strip;
    CViewBar* GetCoolTab() override { return &strip; }
};

TEST(BaseViewLayout, AStripOfOneItemHidesButKeepsItsRoomWhileAsked)
{
    HostHooksScope scope;
    HostWindow host(320, 260);
    auto* view = new StripView;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 1, nullptr));
    ASSERT_TRUE(view->strip.window.CreateEx(0, nullptr, "strip", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), view, 2));
    view->SetViewFlags(kViewTabStripRoom, false);

    view->RecalcLayout();
    EXPECT_FALSE(view->strip.window.IsWindowVisible());
    CRect area;
    view->GetClientArea(&area);
    EXPECT_EQ(area, CRect(0, 0, 300, 176));

    view->strip.items = 2;
    view->RecalcLayout();
    EXPECT_TRUE(view->strip.window.IsWindowVisible());
    CRect placed;
    view->strip.window.GetWindowRect(&placed);
    view->ScreenToClient(&placed);
    EXPECT_EQ(placed, CRect(0, 176, 300, 200));

    // Without the flag the chart takes the whole view.
    view->ClearViewFlags(kViewTabStripRoom, false);
    view->GetClientArea(&area);
    EXPECT_EQ(area, CRect(0, 0, 300, 200));
}

}  // namespace

namespace {

// An object whose state paints it in a colour of its own.
class StateRenderedObject : public RecordingObject {
public:
    using RecordingObject::RecordingObject;
    BOOL RendersObject() const override { return TRUE; }
    void DrawObjectState(CChartDC* dc, const RECT*) override { dc->FillSolidRect(&m_rect, RGB(0, 200, 0)); }
};

class BoundsCountingCut : public CCutBase {
public:
    using CCutBase::CCutBase;
    int recalcs = 0;
    int RecalcBounds() override { return ++recalcs; }
};

class TrendPage : public CKxBaseView {
public:
    void UseTrendCut(CCutBase* cut)
    {
        m_cuts[kCutStockTrend].own = cut;
        SetMainObject(cut);
    }
    ~TrendPage() override
    {
        m_cuts[kCutStockTrend].own = nullptr;
        SetMainObject(nullptr);
    }
};

TEST(BaseViewDrawing, StateRenderingReplacesDrawAndThePageCutSettlesItsBoundsFirst)
{
    HostHooksScope scope;
    BoundsCountingCut cut(CRect(0, 0, 10, 10));
    HostWindow host(220, 170);
    auto* view = new TrendPage;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), &host, 1, nullptr));
    auto* plain = new RecordingObject(CRect(10, 10, 50, 50), RGB(200, 0, 0));
    auto* rendered = new StateRenderedObject(CRect(60, 10, 100, 50), RGB(200, 0, 0));
    view->RegisterObject(plain);
    view->RegisterObject(rendered);

    CClientDC screen(nullptr);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 200, 150));
    CBitmap* old = memory.SelectObject(&bitmap);
    const CRect area(0, 0, 200, 150);
    view->DrawObjects(&memory, &area);
    EXPECT_EQ(memory.GetPixel(30, 30), RGB(200, 0, 0));
    EXPECT_EQ(memory.GetPixel(80, 30), RGB(0, 200, 0));
    EXPECT_EQ(cut.recalcs, 0);  // no page cut is the main object yet

    view->UseTrendCut(&cut);
    view->DrawObjects(&memory, &area);
    EXPECT_EQ(cut.recalcs, 1);
    memory.SelectObject(old);
}

}  // namespace

namespace {

// Counts deletions so that a double delete shows as a count above one.
class CountedObject : public RecordingObject {
public:
    CountedObject(std::map<const void*, int>& deletions) : RecordingObject(CRect()), deletions(deletions) {}
    ~CountedObject() override { ++deletions[this]; }
    std::map<const void*, int>& deletions;
};

TEST(BaseViewObjects, ACutAttachedWithItsChildrenIsDeletedOnceAndTakesItsChildren)
{
    HostHooksScope scope;
    HostWindow host(220, 170);
    auto* view = new CKxBaseView;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), &host, 1, nullptr));
    std::map<const void*, int> deletions;
    auto* cut = new CCutBase(CRect(0, 0, 100, 100));
    auto* figure = new CountedObject(deletions);
    auto* loose = new CountedObject(deletions);
    cut->DataChildren().push_back(figure);
    cut->Attach(view, TRUE);  // registers the figure and the cut
    view->RegisterObject(loose);
    ASSERT_EQ(view->GetObjectList().size(), 3u);

    view->RemoveAllObjects();
    EXPECT_EQ(deletions, (std::map<const void*, int>{{figure, 1}, {loose, 1}}));
    EXPECT_TRUE(view->GetObjectList().empty());
}

}  // namespace
