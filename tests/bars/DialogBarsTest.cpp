// The dialog bars: the factory's kinds, the edge drag, the menu and its
// commands, the right bar's sizes per market class and the keys it forwards.
#include "BarTestSupport.h"
#include "FrameTestSupport.h"

#include <IniProfile.h>
#include <PublicData.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>
#include <kxplat/Profile.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

using namespace bartest;

namespace {

using DialogBarsTest = BarFrameTest;

TEST_F(DialogBarsTest, EachKindHasItsClassAndStyle)
{
    struct Case {
        uint16_t kind;
        CRuntimeClass* barClass;
        DWORD style;
        int32_t side;
    } cases[] = {
        {kBarKindRight, RUNTIME_CLASS(CDlgToolBarRight), 0x4108, kBarRight | kBarResizable},
        {kBarKindInformation, RUNTIME_CLASS(CDlgToolBarBase), 0x8208, kBarBottom | kBarResizable},
        {kBarKindMain, RUNTIME_CLASS(CDlgToolBarMain), 0x1408, kBarLeft | kBarResizable},
        {kBarKindStatus, RUNTIME_CLASS(CDlgToolBarStatus), 0x8200, kBarBottom},
        {kBarKindSecondStatus, RUNTIME_CLASS(CDlgToolBarStatus), 0x8200, kBarBottom},
        {kBarKindPage, RUNTIME_CLASS(CDlgToolBarPage), 0x8200, kBarBottom},
    };
    for (const Case& c : cases) {
        CDlgToolBarBase* bar = Make(c.kind);
        ASSERT_NE(bar, nullptr) << c.kind;
        EXPECT_TRUE(bar->IsKindOf(c.barClass)) << c.kind;
        EXPECT_EQ(bar->GetBarStyle(), c.style) << c.kind;
        EXPECT_EQ(bar->m_nSideFlags, c.side) << c.kind;
        EXPECT_EQ(CreateDialogToolBar(&bars, frame, nullptr, c.kind), bar) << c.kind;  // made once
    }
    EXPECT_EQ(CreateDialogToolBar(&bars, frame, nullptr, 0x1008), nullptr);
    EXPECT_EQ(CreateDialogToolBar(&bars, frame, nullptr, 0x0FFF), nullptr);
    EXPECT_EQ(CreateDialogToolBar(nullptr, frame, nullptr, kBarKindRight), nullptr);
    EXPECT_EQ(FindControlBarByID(nullptr, kBarKindRight), nullptr);
}

TEST_F(DialogBarsTest, KitBarsAreMadeWithTheirSizesAndStyles)
{
    const DockingBarDef tree = DockingBarSpecOf(kBarKindInfoTree, frame);
    EXPECT_EQ(tree.style, 0x5040143Cu);
    EXPECT_EQ(tree.floating, CSize(180, 900));
    EXPECT_EQ(tree.dockSides, 0u);
    const DockingBarDef trading = DockingBarSpecOf(kBarKindTrading, frame);
    EXPECT_EQ(trading.style, 0x5000823Cu);
    EXPECT_EQ(trading.dockedHorz, CSize(200, 600 / 8 * 3));
    EXPECT_EQ(trading.floating, CSize(402, 300));
    EXPECT_EQ(trading.dockSides, DWORD(0xA000));
}

TEST_F(DialogBarsTest, AnEntryWithoutWindowIsMadeAgainUnderItsKey)
{
    auto* status = static_cast<CDlgToolBarStatus*>(Make(kBarKindStatus));
    ASSERT_NE(status->CreateStatusWnd(&statusSlot), nullptr);
    EXPECT_EQ(statusSlot, status->m_pStatusWnd);
    status->DestroyWindow();
    EXPECT_EQ(statusSlot, nullptr);  // the published status window went with it
    CDlgToolBarBase* again = Make(kBarKindStatus);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(::IsWindow(again->m_hWnd));
    EXPECT_EQ(bars.at(kBarKindStatus), again);
}

TEST_F(DialogBarsTest, DraggingTheInnerEdgeResizesTheBar)
{
    struct Case {
        const char* what;
        uint16_t kind;
        CPoint from;
        std::vector<MSG> queued;
        int expected;  // the size across the side
    } cases[] = {
        {"widen", kBarKindRight, {2, 100}, {Mouse(WM_MOUSEMOVE, -50, 100), Mouse(WM_LBUTTONUP, -50, 100)}, 290},
        {"past the far side", kBarKindRight, {2, 100},
         {Mouse(WM_MOUSEMOVE, 1000, 100), Mouse(WM_RBUTTONUP, 1000, 100)}, 1},
        {"escape applies the offset so far", kBarKindRight, {2, 100},
         {Mouse(WM_MOUSEMOVE, -20, 100), Key(VK_ESCAPE), Mouse(WM_MOUSEMOVE, -100, 100)}, 260},
        {"outside the strip", kBarKindRight, {50, 100},
         {Mouse(WM_MOUSEMOVE, -50, 100), Mouse(WM_LBUTTONUP, -50, 100)}, 238},
        {"fixed bar", kBarKindStatus, {50, 2}, {Mouse(WM_MOUSEMOVE, 50, -40), Mouse(WM_LBUTTONUP, 50, -40)}, 20},
        {"bottom bar grows upward", kBarKindInformation, {50, 2},
         {Mouse(WM_MOUSEMOVE, 50, -40), Mouse(WM_LBUTTONUP, 50, -40)}, 0},
    };
    for (const Case& c : cases) {
        DestroyControlBars(&bars, true);
        CDlgToolBarBase* bar = Make(c.kind);
        ASSERT_NE(bar, nullptr);
        if (c.kind == kBarKindInformation)
            bar->OnBarCommand(kBarOpen);
        const int before = bar->SizeAcross();
        Drag(bar, c.from, c.queued);
        const int expected = c.kind == kBarKindInformation ? before + 42 : c.expected;
        EXPECT_EQ(bar->SizeAcross(), expected) << c.what;
        if (expected != before)
            EXPECT_EQ(bar->m_sizeRemembered, bar->m_sizeCurrent) << c.what;
        CRect window;  // the frame laid it out at that size
        bar->GetWindowRect(&window);
        EXPECT_EQ(bar->IsHorizontalSide() ? window.Height() : window.Width(), expected) << c.what;
    }
}

// The item texts and checks of the bar's menu.
std::vector<std::string> MenuOf(CDlgToolBarBase* bar)
{
    CMenu menu;
    menu.CreatePopupMenu();
    bar->BuildBarMenu(menu);
    std::vector<std::string> items;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        std::string text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        const UINT state = menu.GetMenuState(i, MF_BYPOSITION);
        items.push_back((state & MF_SEPARATOR) ? "-" : text + ((state & MF_CHECKED) ? "*" : ""));
    }
    return items;
}

TEST_F(DialogBarsTest, TheMenuOffersWhatTheBarCanDoAndChecksWhereItIs)
{
    CDlgToolBarBase* right = Make(kBarKindRight);
    right->OnBarCommand(kBarZoom50);  // 805 / 2
    EXPECT_EQ(right->SizeAcross(), 402);
    EXPECT_EQ(MenuOf(right), (std::vector<std::string>{"关闭", "-", "放大到30%", "放大到50%*", "放大到75%",
                                                        "放大到100%", "-", "位于上部", "位于下部", "位于左边",
                                                        "位于右边*"}));
    right->OnBarCommand(kBarZoom30);
    EXPECT_EQ(right->SizeAcross(), 241);  // 241.5 truncated
    EXPECT_EQ(right->IsBarCommandChecked(kBarZoom30), kBarMenuChecked);
    EXPECT_EQ(right->IsBarCommandChecked(kBarZoom50), 0u);

    CDlgToolBarBase* status = Make(kBarKindStatus);
    EXPECT_EQ(MenuOf(status), (std::vector<std::string>{"关闭", "-", "位于上部", "位于下部*"}));
    status->OnBarCommand(kBarClose);
    EXPECT_EQ(status->SizeAcross(), 0);  // a fixed bar closes to nothing
    EXPECT_EQ(MenuOf(status).front(), "打开");
}

TEST_F(DialogBarsTest, ThePopupMenuPicture)
{
    CDlgToolBarBase* right = Make(kBarKindRight);
    right->OnBarCommand(kBarZoom30);
    UINT chosen = 0;
    kxframetest::WhenPopupOpens([&](QMenu* menu) {
        const QPixmap picture = menu->grab();
        const std::string path = kx::ToNativePath(kx::GetProgramFolder() + "bar-menu.png");
        EXPECT_TRUE(picture.save(QString::fromStdString(path))) << path;
        // A check mark drawn beside the checked lines only, and every line's text.
        const QImage image = picture.toImage();
        const auto darkPixels = [&](const QRect& area) {
            int dark = 0;
            for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
                for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
                    dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
            return dark;
        };
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const QRect line = menu->actionGeometry(action);
            const std::string text = action->text().toStdString();
            EXPECT_EQ(darkPixels(QRect(line.left(), line.top(), 18, line.height())) > 0, action->isChecked()) << text;
            EXPECT_GT(darkPixels(line.adjusted(18, 0, 0, 0)), 10) << text;
        }
        kxframetest::PressMenuKeys({Qt::Key_Escape});
    });
    right->ShowBarMenu();
    EXPECT_EQ(chosen, 0u);
    EXPECT_EQ(right->SizeAcross(), 241);
}

TEST_F(DialogBarsTest, CloseOpenAndRedockOnAnotherSide)
{
    CDlgToolBarBase* right = Make(kBarKindRight);
    right->SendMessage(WM_COMMAND, kBarClose, 0);
    EXPECT_EQ(right->SizeAcross(), 1);
    EXPECT_FALSE(right->IsBarOpen());
    right->ShowBar(-1);
    EXPECT_EQ(right->SizeAcross(), 238);

    right->OnBarCommand(kBarDockBottom);
    EXPECT_EQ(right->SideFlag(), kBarBottom);
    EXPECT_EQ(right->GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_BOTTOM);
    EXPECT_EQ(right->SizeAcross(), 200);  // the default height
    CRect window;
    right->GetWindowRect(&window);
    frame->ScreenToClient(&window);
    EXPECT_EQ(window.bottom, ClientOf(frame).bottom);
    EXPECT_EQ(window.Height(), 200);
}

TEST_F(DialogBarsTest, PageKindsCollapseAndReopenTheBarOnItsSide)
{
    CDlgToolBarBase* main = Make(kBarKindMain);
    main->OnBarCommand(kBarZoom30);
    main->OnPageKindChanged(0, 3, nullptr);
    EXPECT_EQ(main->SizeAcross(), 1);
    EXPECT_TRUE(main->m_nSideFlags & kBarChangedKind);
    main->OnPageKindChanged(1, 7, nullptr);  // collapsed to 1: back at the default size
    EXPECT_EQ(main->SideFlag(), kBarLeft);
    EXPECT_EQ(main->SizeAcross(), 15);
    EXPECT_FALSE(main->m_nSideFlags & kBarChangedKind);
    main->OnBarCommand(kBarZoom30);
    main->OnPageKindChanged(1, 3, nullptr);  // open and another kind: the remembered size
    EXPECT_EQ(main->SizeAcross(), 241);
    EXPECT_EQ(main->m_nSideFlags & (kBarChangedKind | kBarUseRemembered), kBarChangedKind);
}

TEST_F(DialogBarsTest, TheRightBarKeepsASizePerMarketClass)
{
    auto* right = static_cast<CDlgToolBarRight*>(Make(kBarKindRight));
    const auto switchTo = [&](uint16_t market) {
        rightViewMarket = market;
        right->OnStockClassChanged(0, 0);
        return right->SizeAcross();
    };
    EXPECT_EQ(switchTo(0x1101), 238);
    right->OnBarCommand(kBarZoom50);
    EXPECT_EQ(switchTo(0x2100), 402);  // a class without a record keeps the size
    right->OnBarCommand(kBarZoom30);
    EXPECT_EQ(switchTo(0x1101), 402);
    EXPECT_EQ(switchTo(0x2100), 241);
    EXPECT_EQ(right->m_sizesByClass.at(0x1000).width, 402);
    EXPECT_EQ(right->m_sizesByClass.at(0x2000).width, 241);
}

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(kx::ResolveNativePath(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RightBarProfileTest, SizesAreReadAndWrittenPerClass)
{
    const std::string file = CDlgToolBarRight::SizeProfilePath();
    std::remove(kx::ResolveNativePath(file).c_str());
    const BarSizeRecord shanghai{300, 200};
    WriteProfileStruct(CDlgToolBarRight::kSizeSection, "4096", &shanghai, sizeof(shanghai), file.c_str());
    WriteProfileStruct(CDlgToolBarRight::kSizeSection, "65536", &shanghai, sizeof(shanghai), file.c_str());
    WritePrivateProfileString(CDlgToolBarRight::kSizeSection, "abc", "0102", file.c_str());
    {
        CDlgToolBarRight right;
        ASSERT_EQ(right.m_sizesByClass.size(), 1u);
        EXPECT_EQ(right.m_sizesByClass.at(0x1000).width, 300);
        right.m_sizesByClass[0x2000] = BarSizeRecord{180, 200};
    }
    std::remove(kx::ResolveNativePath(file).c_str());
    {
        CDlgToolBarRight right;
        right.m_sizesByClass = {{0x1000, {300, 200}}, {0x2000, {180, 200}}};
    }
    EXPECT_EQ(ReadWhole(file), "[右小图宽度]\r\n4096=MCBAAAAA9>AAAAAA\r\n8192=5=AAAAAA9>AAAAAA\r\n");
}

TEST_F(DialogBarsTest, KeysOfTheBarGoToTheActivePage)
{
    PaintedWnd page(RGB(255, 255, 255), "");
    page.CreateAt(CRect(0, 0, 100, 100));
    page.watch = {WM_KEYDOWN, WM_CHAR};
    GetBarServices().activatePageView = [&page]() -> CWnd* { return &page; };
    auto* right = static_cast<CDlgToolBarRight*>(Make(kBarKindRight));
    auto* rightView = static_cast<PaintedWnd*>(right->m_pRightView);
    rightView->watch = {WM_KEYDOWN, WM_CHAR};
    frame->SetActiveWindow();
    rightView->SetFocus();
    rightView->log.clear();
    page.log.clear();
    kxtest::PressKey(rightView->m_hWnd, 'A', "a");
    kxtest::CommitText(rightView->m_hWnd, "a");  // characters arrive on their own
    EXPECT_EQ(page.Messages(), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));
    EXPECT_EQ(page.Last(WM_CHAR).wParam, WPARAM('a'));
    page.log.clear();
    kxtest::PressKey(rightView->m_hWnd, VK_DOWN);
    kxtest::PressKey(rightView->m_hWnd, VK_UP);
    EXPECT_TRUE(page.log.empty());
    EXPECT_EQ(rightView->Messages(), (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN}));
    page.DestroyWindow();
}

TEST_F(DialogBarsTest, FramePicture)
{
    PaintedWnd page(RGB(0, 0, 0), "");
    CDlgToolBarBase* right = Make(kBarKindRight, &page);
    auto* status = static_cast<CDlgToolBarStatus*>(Make(kBarKindStatus));
    status->CreateStatusWnd(&statusSlot);
    CDlgToolBarBase* tabs = Make(kBarKindPage);
    CDlgToolBarBase* left = Make(kBarKindMain);
    ASSERT_TRUE(right && tabs && left);
    Drag(left, CPoint(13, 50), {Mouse(WM_MOUSEMOVE, 70, 50), Mouse(WM_LBUTTONUP, 70, 50)});
    EXPECT_EQ(left->SizeAcross(), 72);
    frame->RecalcLayout();
    const auto canvas = kxtest::CaptureWindow(frame->m_hWnd);
    const std::string path = kx::GetProgramFolder() + "frame-bars.png";
    EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, path.c_str(), KxPictureFormat::Png));
    CRect rightRect;
    right->GetWindowRect(&rightRect);
    EXPECT_EQ(rightRect.Width(), 238);
    // The bars show their windows: the right view's black and the status window's dark blue.
    ASSERT_TRUE(canvas);
    const CRect rightInPicture = kxtest::ChildRectInPicture(frame->m_hWnd, right->m_hWnd);
    EXPECT_EQ(canvas->Pixel(rightInPicture.CenterPoint().x, rightInPicture.CenterPoint().y), RGB(0, 0, 0));
    ASSERT_NE(statusSlot, nullptr);
    const CRect statusInPicture = kxtest::ChildRectInPicture(frame->m_hWnd, statusSlot->m_hWnd);
    EXPECT_GT(canvas->CountColor(statusInPicture, RGB(20, 20, 60)), statusInPicture.Width() * statusInPicture.Height() / 2);
}

}  // namespace
