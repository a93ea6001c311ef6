// The owner-drawn tab strip: its notices, rows, archive, picture and the
// actions of its items and buttons.
#include "ViewsTestSupport.h"

#include <QuorCoolTab.h>
#include <ShellTestSupport.h>
#include <SysPath.h>
#include <TableBaseWnd.h>
#include <TableWindowHooks.h>
#include <PublicData.h>
#include <kxplat/Archive.h>
#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Menu.h>
#include <kxplat/Messages.h>
#include <kxplat/Profile.h>
#include <kxplat/ShellOpen.h>

#include <gtest/gtest.h>

#include <fstream>

using kxviewstest::HostHooksScope;
using kxviewstest::HostWindow;

namespace {

// A parent that records the codes of the strip's notices.
class NoticeParent : public HostWindow {
public:
    NoticeParent() : HostWindow(900, 200) {}
    std::vector<int> codes;

protected:
    // Puts the codes of both notice messages into one list in order of arrival, so a test sees
    // their sequence but not which message carried a code. The message then goes on to the base
    // class as usual.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == g_msgTabActiveChange || message == g_msgTabRButtonUp)
            codes.push_back(reinterpret_cast<const CoolTabNotice*>(lParam)->Code);
        return HostWindow::WindowProc(message, wParam, lParam);
    }
};

// Stands in for the real screen width, so that the row rules don't depend on the monitor the tests
// run on.
int WideScreen() { return 1280; }

// Returns the strip's archive as bytes. The inner scope closes the archive and so flushes it
// before the file's length is taken.
std::vector<uint8_t> Store(CQuorCoolTab& strip)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        strip.Serialize(ar);
    }
    const auto length = static_cast<size_t>(file.GetLength());
    std::vector<uint8_t> bytes(length);
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(length));
    return bytes;
}

// Inserts at the current count, so the tabs keep the order of the list and follow those already
// there.
void AddTabs(CQuorCoolTab& strip, std::initializer_list<const char*> names, uint32_t flags = 9)
{
    for (const char* name : names)
        strip.InsertItem(flags, strip.GetItemCount(), name, 0, nullptr);
}

// Needs an item whose rectangle is already laid out; the click test calls Paint first for that
// reason.
CPoint Centre(const CoolTabItem& item)
{
    return CPoint((item.Rect.left + item.Rect.right) / 2, (item.Rect.top + item.Rect.bottom) / 2);
}

class TabStripTest : public ::testing::Test {
protected:
    void SetUp() override { CQuorCoolTab::s_screenWidth = WideScreen; }
    // The hooks hold lambdas that capture a test's locals by reference, so they are cleared before
    // another test could call them.
    void TearDown() override { GetTableWindowHooks() = TableWindowHooks{}; }

    // The caller owns the strip. Tests declare the parent window first, so that the strip is
    // destroyed before its parent.
    std::unique_ptr<CQuorCoolTab> MakeStrip(CWnd* parent, uint32_t style, int width = 880, int height = 24, int y = 0)
    {
        auto strip = CQuorCoolTab::CreateCoolTab(parent, style);
        strip->MoveWindow(0, y, width, height);
        return strip;
    }
    // Draws straight into a client DC without waiting for a paint message. Drawing also gives the
    // items the rectangles that clicks and row checks rely on.
    void Paint(CQuorCoolTab& strip)
    {
        CClientDC dc(&strip);
        strip.PaintStrip(&dc);
    }

    HostHooksScope scope;
};

// With one tab the archive is a single zero byte. With more tabs it holds the others and leaves
// out the current one.
TEST_F(TabStripTest, TheArchiveKeepsEveryTabButTheCurrentAndOnlyAByteForOneTab)
{
    HostWindow host(400, 100);
    auto strip = MakeStrip(&host, kTabDefaultStyle);
    AddTabs(*strip, {"上证A股"});
    EXPECT_EQ(Store(*strip), std::vector<uint8_t>{0});

    AddTabs(*strip, {"深证A股", "自选板块"});
    strip->SetCurSel(1, TRUE);
    // A leading 1, then the count 2 in four bytes, low byte first: three tabs less the current
    // one. Each tab follows as a length byte (7 and 8), its text and a zero byte.
    const std::vector<uint8_t> expected = {1, 2, 0, 0, 0,
                                           7, 0xC9, 0xCF, 0xD6, 0xA4, 'A', 0xB9, 0xC9, 0,
                                           8, 0xD7, 0xD4, 0xD1, 0xA1, 0xB0, 0xE5, 0xBF, 0xE9, 0};
    EXPECT_EQ(Store(*strip), expected);
}

TEST_F(TabStripTest, ALinkedViewRecordIsReadEvenWithoutATabHostSoTheFileStaysInStep)
{
    HostWindow host(400, 100);
    auto strip = MakeStrip(&host, kTabDefaultStyle);
    int readsWithoutHost = 0;
    // Takes the place of the linked view's reader: it consumes one 32-bit value and counts the
    // calls that come with no parent window.
    GetCoolTabArchiveHooks().serializeLinkedView = [&](CWnd* parent, void*, CArchive& ar) {
        readsWithoutHost += parent == nullptr;
        int32_t record = 0;
        ar >> record;
    };
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // One tab in the strip's own layout, with 1 after its text to say that a linked record
        // follows. 77 is that record and 0x5A5A the marker behind it.
        ar << static_cast<BYTE>(1) << int32_t{1} << std::string("页") << static_cast<BYTE>(1) << int32_t{77}
           << int32_t{0x5A5A};
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    strip->Serialize(ar);
    int32_t after = 0;
    ar >> after;
    // Had the strip skipped the record for want of a host, this would read 77 instead of the
    // marker.
    EXPECT_EQ(after, 0x5A5A);
    EXPECT_EQ(readsWithoutHost, 1);
    // TearDown resets the table window's hooks but not these, and the lambda refers to a local of
    // this test.
    GetCoolTabArchiveHooks() = CoolTabArchiveHooks{};
}

TEST_F(TabStripTest, AClickOnTheCurrentTabNotifiesOnlyWithItsFlagAndADoubleClickSendsTheSecondNotice)
{
    NoticeParent parent;
    auto strip = MakeStrip(&parent, kTabDefaultStyle | kTabDark);
    AddTabs(*strip, {"上证A股", "深证A股"});
    strip->InsertItem(9 | kTabItemNotifyAgain, 2, "自选板块", 0, nullptr);
    // The clicks below aim at item rectangles, which this paint lays out.
    Paint(*strip);

    const CPoint first = Centre(*strip->GetItem(0));
    strip->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(first.x, first.y));
    // A click that changes the current tab sends two notices: the selection first, then the second
    // notice.
    EXPECT_EQ(parent.codes, (std::vector<int>{kTabSelected, kTabSelectedAgain}));
    parent.codes.clear();
    strip->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(first.x, first.y));
    // The first tab is current by now and lacks the notify-again flag, so a repeated click stays
    // silent.
    EXPECT_TRUE(parent.codes.empty());

    const CPoint third = Centre(*strip->GetItem(2));
    strip->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(third.x, third.y));
    strip->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(third.x, third.y));
    // The third tab carries the flag, so the click that selects it and the click that repeats it
    // each give the full pair of notices.
    EXPECT_EQ(parent.codes, (std::vector<int>{-1, -2, -1, -2}));

    parent.codes.clear();
    strip->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(first.x, first.y));
    // The third tab was current until here. The double click makes the first one current again,
    // yet only the second notice is sent.
    EXPECT_EQ(parent.codes, std::vector<int>{kTabSelectedAgain});
    EXPECT_EQ(strip->GetCurSel(), 0);
}

TEST_F(TabStripTest, MultiRowModeTakesTwoRowsAboveTwelveTabsOnAWideScreenAndPadsOnlyShortTexts)
{
    HostWindow host(900, 100);
    auto strip = MakeStrip(&host, kTabDefaultStyle | kTabMultiRow, 880, 60);
    for (int i = 0; i < 12; ++i)
        strip->InsertItem(9, i, i == 0 ? "上证A股" : (i == 1 ? "深证中小企业" : "板块"), 0, nullptr);
    // The row count is worked out along with the bar size, so the size is asked for before the
    // rows are checked.
    strip->GetBarSize();
    EXPECT_EQ(strip->GetRows(), 1);

    strip->InsertItem(9, 12, "板块", 0, nullptr);
    strip->GetBarSize();
    EXPECT_EQ(strip->GetRows(), 2);
    Paint(*strip);
    // Thirteen tabs split into seven and six: items 0 to 6 share the top of item 0, and items 7 to
    // 12 share that of item 7.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(strip->GetItem(i)->Rect.top, strip->GetItem(i < 7 ? 0 : 7)->Rect.top) << i;
    EXPECT_GT(strip->GetItem(7)->Rect.top, strip->GetItem(0)->Rect.top);

    CClientDC dc(strip.get());
    // Text widths depend on the selected font, so the measuring DC must use the one the strip
    // draws with.
    dc.SelectObject(GetPublicData()->FontMember(2008)->m_font.get());
    const auto width = [](const CoolTabItem* item) { return item->Rect.right - item->Rect.left; };
    // The short text gets 6 pixels on top of its measured width, while the longer one takes
    // exactly its own width.
    EXPECT_EQ(width(strip->GetItem(0)), dc.GetTextExtent("上证A股").cx + 6);
    EXPECT_EQ(width(strip->GetItem(1)), dc.GetTextExtent("深证中小企业").cx);
}

TEST_F(TabStripTest, MarketItemsAreAddedOnceAndTheWideFlagMarksTheFirst)
{
    HostWindow host(400, 100);
    auto strip = MakeStrip(&host, kTabDefaultStyle);
    strip->AddMarketItems(0x1 | 0x2 | 0x20 | 0x80 | 0x2000 | kTabItemWideMarkets);
    // Repeats the same market bits without the wide flag. It must add nothing and must not clear
    // the flag the first call put on the first item.
    strip->AddMarketItems(0x1 | 0x2 | 0x20 | 0x80 | 0x2000);
    std::vector<std::string> left;
    for (const auto& item : strip->LeftItems())
        left.push_back(item->Text);
    // The five market bits yield four items on the left and one on the right.
    EXPECT_EQ(left, (std::vector<std::string>{"沪深", "港股", "板块", "排名"}));
    EXPECT_EQ(strip->LeftItems()[0]->Flags, kTabItemWideMarkets);
    ASSERT_EQ(strip->RightItems().size(), 1u);
    EXPECT_EQ(strip->RightItems()[0]->Icon, 49);
}

TEST_F(TabStripTest, APageLinkOpensOnlyFilesInsideTheSelfMenuFolder)
{
    HostWindow host(400, 100);
    auto strip = MakeStrip(&host, kTabDefaultStyle);
    CWnd frame;
    std::vector<std::string> opened;
    std::vector<int> linkTypes;
    TableWindowHooks& hooks = GetTableWindowHooks();
    // Returns a real window, so that a page link gets as far as the navigate hook, which records
    // the path.
    hooks.openPageByType = [&](int) { return &host; };
    hooks.navigateHtmlView = [&](CWnd*, const std::string& path) {
        opened.push_back(path);
        return true;
    };
    hooks.openLink = [&](CWnd*, int type, const std::string&) { linkTypes.push_back(type); };
    // The rejected page links try a parent folder, a detour that ends above the folder (a, back,
    // then one further up), a drive path, a path from the root and no target at all.
    for (const char* link : {"page;x.htm", "page;..\\x.htm", "page;a\\..\\..\\x.htm", "page;C:\\x.htm",
                             "page;\\x.htm", "page", "url,http://a", "word;b"})
        strip->AddLinkItem(0, link, link);
    for (const auto& item : strip->LeftItems())
        strip->ExecuteItem(nullptr, nullptr, item.get());
    // Of the eight links one reaches the navigate hook, with the folder put in front of its name,
    // and one reaches openLink with type 1.
    EXPECT_EQ(opened, std::vector<std::string>{GetSysPath(SysPathSelfMenu) + "x.htm"});
    EXPECT_EQ(linkTypes, std::vector<int>{1});
}

TEST_F(TabStripTest, TheStyleMenuListsAtMostElevenSetsNeverTheStockStyleAndFirstCopiesTheShippedFile)
{
    HostWindow host(600, 300);
    CTableBaseWnd table;
    PageItem item{};
    item.value0 = kPageReport;
    ASSERT_TRUE(table.Create(&item, CRect(0, 0, 580, 280), &host, 101));
    // Builds 14 sections, more than the menu takes: the first is named 1000, the third has the
    // stock style's name, and the others are set1, set3 and so on up to set13.
    std::string shipped;
    for (int i = 0; i < 14; ++i)
        shipped += "[" + (i == 2 ? std::string("股票风格") : (i == 0 ? std::string("1000") : "set" + std::to_string(i))) +
                   "]\r\nA=82;100;1100\r\n";
    const std::string folder = GetSysPath(SysPathSetting);
    std::ofstream(kx::ToNativePath(folder + "ReportTab.ini"), std::ios::binary) << shipped;
    // An empty user file is what makes the button copy the shipped one. Both are written in
    // binary, so that the line ends survive and the copy can be compared byte for byte.
    std::ofstream(kx::ToNativePath(folder + "ReportTabUsr.ini"), std::ios::binary) << "";
    kx::FlushProfileCache();

    std::vector<std::string> shown;
    // Inspects the menu instead of showing it. Only commands in the style range are noted, so
    // separators and other entries don't count, and the result 0 means that nothing was picked.
    GetTableWindowHooks().trackMenu = [&](CMenu& menu, UINT, int, int, CWnd*) {
        for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
            std::string text;
            menu.GetMenuString(i, text, MF_BYPOSITION);
            if (menu.GetMenuItemID(static_cast<int>(i)) >= kTabStyleCommandFirst &&
                menu.GetMenuItemID(static_cast<int>(i)) <= kTabStyleCommandLast)
                shown.push_back(text);
        }
        return 0u;
    };
    table.GetTabStrip().OnButtonCommand(kTabSettingButtonId);
    std::ifstream copied(kx::ToNativePath(folder + "ReportTabUsr.ini"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), shipped);
    ASSERT_EQ(shown.size(), 10u);  // eleven sets read, "股票风格" left out
    EXPECT_EQ(shown.front(), "沪深股票");
    // Sections 0 to 10 are the eleven that are read, so set10 is the last one listed and set11 to
    // set13 are left out. Section 1000 appears under a readable name.
    EXPECT_EQ(shown.back(), "set10");
    table.DestroyWindow();
}

TEST_F(TabStripTest, TheMobileButtonStartsItsTargetByKindWithoutAShell)
{
    std::vector<std::string> started;
    // Both handlers record what they are given and report success, so no program or browser
    // starts.
    KxSetProgramStarter([&](const std::string& path) {
        started.push_back(path);
        return true;
    });
    std::vector<std::string> desktop;
    KxSetDesktopOpenHandler([&](const std::string& url) {
        desktop.push_back(url);
        return true;
    });
    CCoolTabButton button(0);
    // The ran column is the expected result: kind -1 fails even with a target, kind 2 refuses
    // "12x", and kind 5 refuses an empty target.
    const struct {
        int kind;
        const char* target;
        BOOL ran;
    } cases[] = {
        {-1, "a.exe", FALSE},
        {1, "http://example.org", TRUE},
        {2, "12x", FALSE},
        {5, "C:\\tools\\a b.exe -x", TRUE},
        {5, "", FALSE},
    };
    for (const auto& c : cases) {
        button.ActionKind = c.kind;
        button.Target = c.target;
        EXPECT_EQ(button.RunAction(), c.ran) << c.kind << c.target;
    }
    // The command line arrives whole, with the space in the file name and the argument, neither
    // split nor quoted.
    EXPECT_EQ(started, std::vector<std::string>{"C:\\tools\\a b.exe -x"});
    EXPECT_EQ(desktop.size(), 1u);
    // The handlers outlive the test while their lambdas refer to its locals, so they are taken out
    // again.
    KxSetProgramStarter({});
    KxSetDesktopOpenHandler({});
}

TEST_F(TabStripTest, PicturesOfBothLooks)
{
    const uint32_t style = kTabDefaultStyle | kTabDark | kTabPageButton | kTabSettingButton;
    for (int advanced : {0, 1}) {
        HostWindow host(640, 28);
        host.ShowWindow(SW_SHOW);
        auto strip = MakeStrip(&host, style, 640, 28);
        // Changes a copy of the current look and sets it back, so that only the mode differs
        // between the two pictures.
        CoolTabStyle look = strip->GetLook();
        look.AdvancedMode = advanced;
        strip->SetLook(look);
        strip->AddMarketItems(0x1 | 0x2 | 0x20 | 0x80);
        AddTabs(*strip, {"上证A股", "深证A股", "自选板块"});
        strip->SetCurSel(1, TRUE);
        strip->Invalidate();
        // Forces the paint now; otherwise the picture could be taken before the strip is drawn.
        strip->UpdateWindow();
        // One name for each look, so the second pass doesn't overwrite the first picture.
        const char* name = advanced ? "tab-strip-advanced.png" : "tab-strip.png";
        EXPECT_FALSE(kxshelltest::SaveWindowPicture(host.GetSafeHwnd(), name).empty());
    }
}

}  // namespace
