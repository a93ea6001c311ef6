// The keyboard wizard's key filter and market order, the frame's shared
// services and the shared command operations.
#include "FakeModules.h"

#include <ChartServices.h>
#include <CommandOperations.h>
#include <FormixModule.h>
#include <FrameServices.h>
#include <KeyboardWizard.h>
#include <SharedWindows.h>

#include <MarketRecords.h>
#include <PublicData.h>
#include <QuorControls.h>
#include <StockManager.h>
#include <SysPath.h>

#include <GuiTestSupport.h>
#include <Keyboard.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Menu.h>
#include <kxplat/Profile.h>
#include <kxplat/Resources.h>

#include <ViewCutPage.h>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <ctime>

using kxshelltest::FakeModule;
using Calls = std::vector<std::string>;

namespace {

void WriteSettingsFile(const std::string& name, const std::string& text)
{
    kx::ReplaceFileAtomically(GetSysPath(SysPathSetting) + name, text);
    kx::FlushProfileCache();
}

// A bound fake formula library for the test's lifetime.
class WithFakeFormix : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = std::exchange(g_formixModule, new CFormixModule);
        ASSERT_EQ(g_formixModule->Load(), 1);
        fake.TakeCalls();
    }
    void TearDown() override { delete std::exchange(g_formixModule, saved); }

    FakeModule fake{"FakeFormix", "libFormix.so"};
    CFormixModule* saved = nullptr;
};

// ---------------------------------------------------------------- key filter
class KeyboardWizardTest : public WithFakeFormix {
protected:
    void SetUp() override
    {
        WithFakeFormix::SetUp();
        ASSERT_TRUE(window.CreateAt(CRect(10, 20, 110, 70)));
    }
    void TearDown() override
    {
        window.DestroyWindow();
        WithFakeFormix::TearDown();
    }
    kxtest::LoggingWnd window;
};

TEST_F(KeyboardWizardTest, KeysOpenTheWizardWithTheirCharacter)
{
    const struct {
        UINT message;
        WPARAM key;
        bool owned;
        const char* call;  // null: the wizard stays shut
        WPARAM keyAfter;
    } cases[] = {
        {WM_KEYDOWN, VK_NUMPAD5, false, "OpenExpress 5 600 '5' flags C placed", '5'},
        {WM_KEYDOWN, 'A', true, "OpenExpress 5 600 'A' flags 0 owned", 'A'},
        {WM_CHAR, 'p', false, "OpenExpress 5 600 'p' flags C placed", 'p'},
        {WM_CHAR, 'a', false, "OpenExpress 5 600 'a' flags C placed", 'a'},
        {WM_CHAR, 0, true, "OpenExpress 5 600 '' flags 0 owned", 0},  // the dialogs' add buttons
        {WM_CHAR, '+', false, nullptr, '+'},
        {WM_CHAR, '.', false, nullptr, '.'},
        {WM_KEYDOWN, VK_F1, false, nullptr, VK_F1},
        {WM_KEYDOWN, VK_LEFT, false, nullptr, VK_LEFT},
        {WM_KEYDOWN, VK_ESCAPE, false, nullptr, VK_ESCAPE},
        {WM_KEYUP, 'A', false, nullptr, 'A'},
    };
    for (const auto& c : cases) {
        MSG message{window.m_hWnd, c.message, c.key, 0, 0};
        const LRESULT wizard =
            c.owned ? OpenKeyboardWizardFor(&window, &message) : OpenKeyboardWizard(&window, &message);
        EXPECT_EQ(wizard, c.call ? 5 : 0) << c.key;
        EXPECT_EQ(fake.TakeCalls(), c.call ? Calls{c.call} : Calls{}) << c.key;
        EXPECT_EQ(message.wParam, c.keyAfter) << c.key;
    }
}

TEST_F(KeyboardWizardTest, NothingOpensWhileAModifierIsHeldOrWithoutTheLibrary)
{
    for (UINT modifier : {VK_CONTROL, VK_SHIFT, VK_MENU}) {
        kx::gui::SetKeyDown(modifier, true);
        MSG message{window.m_hWnd, WM_KEYDOWN, 'A', 0, 0};
        EXPECT_EQ(OpenKeyboardWizard(&window, &message), 0) << modifier;
        kx::gui::SetKeyDown(modifier, false);
    }
    EXPECT_TRUE(fake.TakeCalls().empty());

    CFormixModule* bound = std::exchange(g_formixModule, nullptr);
    MSG message{window.m_hWnd, WM_CHAR, 'a', 0, 0};
    EXPECT_EQ(OpenKeyboardWizard(&window, &message), 0);
    EXPECT_EQ(LoadKeyboardOrder(), 0);
    g_formixModule = bound;
    EXPECT_TRUE(fake.TakeCalls().empty());
}

// ---------------------------------------------------------------- market order
class KeyboardOrderTest : public WithFakeFormix {
protected:
    void SetUp() override
    {
        WithFakeFormix::SetUp();
        ReleaseAllMarkets();
        previousStyle = std::exchange(GetPublicData()->m_style.m_name, "经典");
        kx::DeleteFilePath(GetSysPath(SysPathSetting) + "FilterMenu.cfg");
    }
    void TearDown() override
    {
        ReleaseAllMarkets();
        GetPublicData()->m_style.m_name = previousStyle;
        kx::DeleteFilePath(OrderFile());
        WithFakeFormix::TearDown();
    }

    static std::string OrderFile() { return GetSysPath(SysPathSetting) + "KeyboardOrder.ini"; }

    // A market whose sub-markets have the types and one stock each.
    static void AddMarket(uint16_t group, std::initializer_list<uint16_t> subTypes)
    {
        auto market = std::make_unique<MarketRecord>(group);
        for (uint16_t type : subTypes) {
            SubMarketInfo& sub = market->subMarkets[market->subMarketCount++];
            sub.marketType = type;
            sub.stockCount = 1;
            std::snprintf(sub.name, sizeof sub.name, "市场%X", type);
        }
        AddMarketInfo(std::move(market));
    }

    std::string previousStyle;
};

TEST_F(KeyboardOrderTest, PositionedMarketsFollowNewOnesAndNewOnesAreWrittenDown)
{
    AddMarket(0x1100, {0x1100, 0x1101, 0x1102});
    AddMarket(0x2100, {0x2100, 0x210C, 0x2101});
    // 1102 is listed twice: its first position counts. 1100 and 2101 are new.
    WriteSettingsFile("KeyboardOrder.ini", "[经典]\r\n2100=港股\r\n1102=B\r\n1101=A\r\n1102=again\r\n");

    EXPECT_EQ(LoadKeyboardOrder(), 1);
    EXPECT_EQ(fake.TakeCalls(), Calls{"OpenExpress 0 500 1100 2101 2100 1102 1101"});
    char value[32] = {};
    GetPrivateProfileString("经典", "1100", "", value, sizeof value, OrderFile().c_str());
    EXPECT_STREQ(value, "市场1100");
    GetPrivateProfileString("经典", "210C", "", value, sizeof value, OrderFile().c_str());
    EXPECT_STREQ(value, "");  // never listed on its own

    // The next build finds every market positioned, in the file's order.
    EXPECT_EQ(LoadKeyboardOrder(), 1);
    EXPECT_EQ(fake.TakeCalls(), Calls{"OpenExpress 0 500 2100 1102 1101 1100 2101"});
}

TEST_F(KeyboardOrderTest, TheMarketMenuFilterHidesMarkets)
{
    AddMarket(0x1100, {0x1100, 0x1101});
    AddMarket(0x2100, {0x2100});
    WriteSettingsFile("FilterMenu.cfg", "[市场菜单]\r\n1101=1\r\n2100=0\r\n");
    EXPECT_EQ(LoadKeyboardOrder(), 1);
    EXPECT_EQ(fake.TakeCalls(), Calls{"OpenExpress 0 500 1100 2100"});

    WriteSettingsFile("FilterMenu.cfg", "[市场菜单]\r\nERRORFILTER=1\r\n");
    EXPECT_EQ(LoadKeyboardOrder(), 1);
    EXPECT_EQ(fake.TakeCalls(), Calls{"OpenExpress 0 500"});
    kx::DeleteFilePath(GetSysPath(SysPathSetting) + "FilterMenu.cfg");
}

// ---------------------------------------------------------------- frame services
TEST(FrameServices, SmallAnswers)
{
    EXPECT_EQ(PlaceWindowByMainFrame(nullptr, 0), 0);
    for (const auto& [command, kind] : std::vector<std::pair<UINT, int>>{
             {30074, 137}, {30078, 137}, {30079, -1}, {30080, 134}, {30081, -1}, {30082, 144}, {30106, 144},
             {30107, 135}, {30123, 136}, {30126, 136}, {30127, -1}})
        EXPECT_EQ(ReportCommandKind(command), kind) << command;
    StockCodeInfo stock;
    EXPECT_EQ(CheckMarketMatch(nullptr, 4095, &stock), 1);
    EXPECT_EQ(CheckMarketMatch(nullptr, kMarketMatchKind, &stock), 1);  // no view: nothing to compare
}

TEST(FrameServices, BeforeTheOpeningOfShanghai)
{
    ReleaseAllMarkets();
    EXPECT_EQ(IsBeforeMarketOpen(), 0);  // unknown market
    auto market = std::make_unique<MarketRecord>(0x1100);
    market->subMarketCount = 1;
    MarketRecord* shanghai = market.get();
    AddMarketInfo(std::move(market));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int minute = local.tm_hour * 60 + local.tm_min;
    shanghai->subMarkets[0].sessions[0][0] = static_cast<int16_t>(minute + 2);
    EXPECT_EQ(IsBeforeMarketOpen(), 1);
    shanghai->subMarkets[0].sessions[0][0] = static_cast<int16_t>(minute - 1);
    EXPECT_EQ(IsBeforeMarketOpen(), 0);
    ReleaseAllMarkets();
}

TEST(FrameServices, TheFontZoomStopsAtItsLimitWithoutApplyingTemplates)
{
    CPublicData& settings = *GetPublicData();
    int applied = 0;
    CurrentFrameSeams().applySettingsTemplates = [&applied](const std::string&, const std::string&) { ++applied; };
    ZoomFonts(0);
    applied = 0;
    EXPECT_EQ(ZoomFonts(1), 1);
    EXPECT_EQ(ZoomFonts(1), 1);  // 1.2
    EXPECT_EQ(applied, 2);
    EXPECT_EQ(ZoomFonts(1), 0);
    EXPECT_EQ(applied, 2);
    EXPECT_EQ(settings.IsFontZoomAtLimit(1), 1);
    ZoomFonts(0);
    CurrentFrameSeams().applySettingsTemplates = nullptr;
}

TEST(FrameServices, PushCodesComeOnlyFromWindowsThatExist)
{
    PacketArray packets;
    LengthArray lengths;
    EXPECT_EQ(CollectPushCodeRequests(packets, lengths), 0);
    EXPECT_TRUE(packets.empty());
    EXPECT_TRUE(lengths.empty());

    // The trading bar's item: a push request (0x0A03) and a snapshot request (0x0201) of it.
    StockCodeInfo stock;
    stock.code = StockCode{0x1101, {'6', '0', '0', '0', '0', '0'}};
    CurrentFrameSeams().collectTradingBarItems = [&stock](CodeArray& items) { items.push_back(&stock); };
    CollectPushCodeRequests(packets, lengths);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(lengths, (LengthArray{36, 36}));
    const std::vector<uint8_t> push(packets[0].get(), packets[0].get() + 36);
    const std::vector<uint8_t> pushImage = {
        0x03, 0x0A, 0x00, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // type, serial 0, market key 1
        0x01, 0x00, 0, 0,                                           // one code
        0x01, 0x11, '6', '0', '0', '0', '0', '0',                   // 0x1101 600000
        0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(push, pushImage);
    EXPECT_EQ(packets[1][0], 0x01);
    EXPECT_EQ(packets[1][1], 0x02);
    EXPECT_EQ(std::memcmp(packets[1].get() + 2, packets[0].get() + 2, 34), 0);
    CurrentFrameSeams() = FrameSeams();
}

TEST(FrameServices, TheUnitSplitMenuNeedsThePermissionAndALinkedView)
{
    const std::string settings = GetSysPath(SysPathSetting) + "JovixStar.ini";
    KxResourceTable table;
    table.module = "unit-split test";
    table.menus = {KxMenuResource{26012, {KxMenuItem{0, "单元", MF_POPUP, {KxMenuItem{40508, "关闭当前页面", MF_STRING, {}},
                                                                           KxMenuItem{0, "", MF_SEPARATOR, {}},
                                                                           KxMenuItem{40509, "关联设置...", MF_STRING, {}}}}}}};
    KxRegisterResources(&table);
    const FrameSeams saved = CurrentFrameSeams();
    CurrentFrameSeams().insertContentMenu = nullptr;  // no insert-content menu, as the program's services would add
    CViewCutPage view;
    const struct {
        const char* permission;  // null: no key
        int flag;
        bool linked, optionSet;
        int added;
    } cases[] = {
        {nullptr, 1, true, false, 0}, {"1", 1, true, false, 0}, {"0", 1, false, false, 1},
        {"0", 0, false, false, 0},    {"0", 0, true, true, 0},  {"0", 0, true, false, 1},
    };
    for (const auto& c : cases) {
        kx::DeleteFilePath(settings);
        if (c.permission)
            WriteSettingsFile("JovixStar.ini", std::string("[拆分许可]\r\n不许可=") + c.permission + "\r\n");
        kx::FlushProfileCache();
        view.ClearViewFlags(kViewLinked | kViewPanelLinked, false);
        view.SetViewFlags((c.linked ? kViewLinked : 0) | (c.optionSet ? kViewPanelLinked : 0), false);
        CQuorMenu menu;
        menu.CreatePopupMenu();
        EXPECT_EQ(AppendUnitSplitMenu({&menu, &view, c.flag}), c.added) << c.permission << c.flag << c.linked;
        EXPECT_EQ(menu.GetMenuItemCount(), c.added ? 2u : 0u);
        if (c.added) {
            std::string text;
            menu.GetMenuString(1, text, MF_BYPOSITION);
            EXPECT_EQ(text, "窗口操作");
            CMenu* popup = menu.GetSubMenu(1);
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->GetMenuItemCount(), 3u);
            EXPECT_EQ(popup->GetMenuItemID(2), 40509u);
        }
    }
    KxUnregisterResources(&table);
    kx::DeleteFilePath(settings);
    CurrentFrameSeams() = saved;
}

// ---------------------------------------------------------------- command operations
TEST(CommandOperations, FindIniEntryCountsKeysWithValuesAcrossSections)
{
    WriteSettingsFile("links.ini", "[一]\r\nempty=\r\nFirst=alpha\r\n[二]\r\nSecond=beta\r\nthird=gamma\r\n");
    std::string key, section;
    EXPECT_EQ(FindIniEntry("links.ini", 0, &key, &section, nullptr), "alpha");
    EXPECT_EQ(key, "First");
    EXPECT_EQ(section, "一");
    EXPECT_EQ(FindIniEntry("links.ini", 2, &key, nullptr, nullptr), "gamma");
    const std::string name = "SECOND";
    EXPECT_EQ(FindIniEntry("links.ini", 0, &key, &section, &name), "beta");
    EXPECT_EQ(section, "二");
    EXPECT_EQ(FindIniEntry("links.ini", 5, &key, &section, nullptr), "");
    EXPECT_EQ(key, "third");  // the last key read
    EXPECT_EQ(FindIniSectionEntry("links.ini", 0, &key, "二", nullptr), "beta");
    EXPECT_EQ(FindIniEntry("missing.ini", 0, &key, nullptr, nullptr), "");
    kx::DeleteFilePath(GetSysPath(SysPathSetting) + "links.ini");
}

TEST(CommandOperations, IndexLikeMarketKinds)
{
    for (const auto& [type, expected] : std::vector<std::pair<uint16_t, bool>>{
             {0x1100, true}, {0x120E, true}, {0x1101, false}, {0x1000, false}, {0x2100, false}, {0x0F00, false}})
        EXPECT_EQ(IsMarketKind0OrE(type), expected) << std::hex << type;
}

TEST(CommandOperations, ToolButtonMenusListFormulasWithValuesOnly)
{
    WriteSettingsFile("TechList.ini", "[趋势指标]\r\nMA=均线\r\n[量仓指标]\r\nVOL=成交量\r\nOBV=\r\nVR=量比\r\n");
    CQuorMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    EXPECT_EQ(FillToolButtonMenu(menu, 28777), 2);
    ASSERT_EQ(menu.GetMenuItemCount(), 2u);
    std::string text;
    menu.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, "VOL\t成交量");
    menu.GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_EQ(text, "VR\t量比");
    EXPECT_EQ(menu.GetMenuItemID(1), 2u);
    kx::DeleteFilePath(GetSysPath(SysPathSetting) + "TechList.ini");
}

// The stock tables with Shanghai's 600000.
StockCodeInfo* AddShanghai600000()
{
    ReleaseAllMarkets();
    auto market = std::make_unique<MarketRecord>(0x1100);
    market->subMarketCount = 1;
    market->subMarkets[0].marketType = 0x1101;
    if (!market->ResizeStockList(1))
        return nullptr;
    StockCodeInfo* stock = market->GetMarketStock(0);
    stock->code = StockCode{0x1100, {'6', '0', '0', '0', '0', '0'}};
    market->AddStockToIndexes("600000", "蒲帆银行", "PFYH", 0);
    market->SetStockCount(1);
    AddMarketInfo(std::move(market));
    return stock;
}

TEST(CommandOperations, BlockImportLinesNameAMarketAndACode)
{
    StockCodeInfo* stock = AddShanghai600000();
    ASSERT_NE(stock, nullptr);
    const struct {
        const char* text;
        size_t found;
    } cases[] = {{"4352 600000", 1}, {"4352 6000001\r\n", 1}, {"4352\r\n600000", 0}, {"8448 600000", 0},
                 {"4352 600001", 0}, {"", 0}};
    for (const auto& c : cases) {
        const std::vector<StockCodeInfo*> found = ParseBlockImportText(c.text);
        EXPECT_EQ(found.size(), c.found) << c.text;
        if (!found.empty()) {
            EXPECT_EQ(found[0], stock) << c.text;
        }
    }
    ReleaseAllMarkets();
}

TEST(CommandOperations, ABlockImportsFromAReadOnlyFileAndAMissingFileIsReported)
{
    ASSERT_NE(AddShanghai600000(), nullptr);
    const std::string file = kx::GetProgramFolder() + "import.txt";
    kx::ReplaceFileAtomically(file, "4352 600000\r\nbad\r\n4352 600009\r\n");
    chmod(kx::ToNativePath(file).c_str(), 0444);
    std::string chosen = file;
    std::vector<std::string> boxes;
    KxCommonDialogHookScope hook([&](KxCommonDialogRequest& request) {
        if (request.kind == KxCommonDialogKind::MessageBox) {
            boxes.push_back(request.text);
            return IDOK;
        }
        EXPECT_EQ(request.filter, "文本文件(*.txt)|*.txt||");
        request.path = chosen;
        return chosen.empty() ? IDCANCEL : IDOK;
    });
    EXPECT_EQ(ImportBlockFromText("导入测试"), 1);
    std::vector<StockCodeInfo*> members;
    GetPublicData()->LoadBlockFile(&members, "导入测试", false, nullptr, nullptr, nullptr);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0]->code.GetCodeString(), "600000");
    EXPECT_TRUE(boxes.empty());

    chosen = kx::GetProgramFolder() + "missing.txt";
    EXPECT_EQ(ImportBlockFromText("导入测试"), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"导入板块失败, 请重试!"});
    chosen.clear();
    EXPECT_EQ(ImportBlockFromText("导入测试"), 0);  // cancelled
    EXPECT_EQ(boxes.size(), 1u);

    chmod(kx::ToNativePath(file).c_str(), 0644);
    kx::DeleteFilePath(file);
    kx::DeleteFilePath(GetSysPath(SysPathBlock) + "导入测试.blk");
    ReleaseAllMarkets();
}

TEST(CommandOperations, TextRequestsMatchTheirByteImages)
{
    int16_t length = 0;
    const std::vector<uint8_t> seven = BuildTextRequest("abcdefg", 9, &length, 0x01020304);
    const std::vector<uint8_t> sevenImage = {
        0x06, 0x05, 0x09, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // type, index, zeros
        0x02, 0x00, 0, 0,                                         // n = 2
        0x04, 0x03, 0x02, 0x01, 0x07, 0, 0, 0,                    // value, L = 7
        'a', 'b', 'c', 'd', 'e', 'f', 'g', 0};
    EXPECT_EQ(seven, sevenImage);
    EXPECT_EQ(length, 36);
    const std::vector<uint8_t> eight = BuildTextRequest("abcdefgh", 1, &length, 0);
    EXPECT_EQ(length, 44);
    ASSERT_EQ(eight.size(), 44u);
    EXPECT_EQ(eight[16], 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(eight.data() + 28)), "abcdefgh");
    EXPECT_EQ(eight[36], 0);
}

TEST(CommandOperations, MonthDayTimeTexts)
{
    for (const auto& [value, text] : std::vector<std::pair<int32_t, std::string>>{
             {12251530, "12-25 15:30"}, {1051005, "01-05 10:05"}, {1010000, "01-01 00:00"}}) {
        std::string out;
        MonthDayTime{value}.FormatMonthDayTime(out);
        EXPECT_EQ(out, text) << value;
    }
}

}  // namespace
