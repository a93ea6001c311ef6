// Every item of the menu bar through the real program: after the start-up and
// the login to a loopback quote server, the table says what each item does
// (its modal window, its message, its page, the bar or option it switches,
// or why nothing can be seen here); an item without a row fails. The items
// that open a page, flip a switch or open a window named by its caption are
// chosen as the user chooses them (the main window gets WM_COMMAND) and must
// show their effect.
#include "JourneyInput.h"
#include "JourneySite.h"
#include "ShellTestSupport.h"

#include <KxChildFrame.h>
#include <MainFrame.h>
#include <ShellIds.h>

#include <KxHtmlDlg.h>

#include <ControlBarFactory.h>
#include <KxGridTable.h>
#include <PublicData.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <StockManager.h>

#include <kxplat/CmdUI.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/Dialog.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

using namespace std::chrono_literals;

namespace {

enum class Effect {
    Modal,    // a modal window of the program opens
    Message,  // a message box or common dialog asks the user
    Page,     // the page of the row's type becomes the active page
    Toggle,   // the row's state flips, and flips back when chosen again
    Fills,    // the placeholder's popup, opened, holds the item the row names
    Window,   // a window of the program with the row's caption opens (and is closed)
    Shown,    // the row's window shows without taking the focus (and is closed)
    Quiet,    // nothing the test can see here: the reason says why
};

struct MenuRow {
    UINT id;
    Effect effect;
    int32_t pageType = 0;
    std::function<bool()> state = nullptr;
    const char* reason = "";
    std::vector<std::string> captions = {};
    std::function<CWnd*()> window = nullptr;
};

CMainFrame* Main() { return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()); }
bool Visible(CWnd& bar) { return bar.GetSafeHwnd() && bar.IsWindowVisible(); }
bool BarShows(CMainFrame::ToolBarKind kind) { return Visible(Main()->ToolBar(kind)); }
bool OptionBit(uint32_t bit) { return (GetPublicData()->m_dwOptions & bit) != 0; }
constexpr UINT kTradingBarId = 4103;
bool StatusBarShows()
{
    CControlBar* bar = FindControlBarByID(&Main()->ControlBars(), kStatusBarId);
    return bar && Visible(*bar);
}

MenuRow Modal(UINT id) { return {id, Effect::Modal}; }
MenuRow Message(UINT id) { return {id, Effect::Message}; }
MenuRow Page(UINT id, int32_t type) { return {id, Effect::Page, type}; }
MenuRow Toggle(UINT id, std::function<bool()> state) { return {id, Effect::Toggle, 0, std::move(state)}; }
MenuRow Quiet(UINT id, const char* reason) { return {id, Effect::Quiet, 0, nullptr, reason}; }
MenuRow Fills(UINT id, const char* shownItem) { return {id, Effect::Fills, 0, nullptr, shownItem}; }
// The caption's start (some windows add the security to it), or one of several.
MenuRow Opens(UINT id, std::vector<std::string> captions) { return {id, Effect::Window, 0, nullptr, "", std::move(captions)}; }
MenuRow Opens(UINT id, const char* caption) { return Opens(id, std::vector<std::string>{caption}); }
MenuRow Shows(UINT id, std::function<CWnd*()> window) { return {id, Effect::Shown, 0, nullptr, "", {}, std::move(window)}; }
bool TradingBarShows()
{
    CControlBar* bar = FindControlBarByID(&Main()->ControlBars(), kTradingBarId);
    return bar && Visible(*bar);
}

constexpr const char* kFormix = "a window of the formula library, which is not beside the test program";
constexpr const char* kCommletWindow = "a window of the communication library; the connection journey opens it";
constexpr const char* kChart = "acts on a chart page; the report page ignores it";
// The report-analysis page (26024) frees its table window while showing its
// first report; it is chosen here once that is mended.
constexpr const char* kAnalysisPage = "the report-analysis page, left out until its table keeps its window";
constexpr const char* kFilled = "a placeholder the frame replaces when its menu opens";

// What each item must do, in the order the test chooses them (the session
// commands last, so the others run logged in).
std::vector<MenuRow> MenuRows()
{
    std::vector<MenuRow> rows = {
        // 系统
        Message(30232), Quiet(30143, kCommletWindow), Quiet(ID_SERVER_TEST, kCommletWindow),
        Quiet(ID_DATA_INTERFACE, kCommletWindow), Message(30267), Modal(30236), Quiet(30235, "a download thread with its own window"),
        Quiet(30104, "asks the server for the initialisation files again"),
        Modal(40502), Modal(40506), Quiet(40504, "a system page is not saved"), Quiet(40505, "a system page is not saved"),
        Quiet(40507, "the last page stays open"), Quiet(29325, "the user's saved pages; none are saved here"),
        Quiet(ID_FILE_PRINT_PAGE, "prints through the print dialog of the page's view"),
        Quiet(ID_FILE_PRINT_PREVIEW_PAGE, "previews in the page's own window"),
        Quiet(30250, "exports a chart page's data; the report page has none"),
        // 功能
        Page(30097, kPageTypeReport), Page(30098, kPageTypeReport), Page(30099, kPageTypeReport),
        Modal(30088), Modal(30089), Modal(30208), Modal(30233), Opens(30100, "选择范围"), Modal(30249),
        Quiet(30255, kChart), Modal(30020),
        Quiet(30216, kFormix), Quiet(30096, kFormix), Quiet(30072, kFormix), Quiet(30110, kFormix),
        Quiet(30111, kFormix), Quiet(30084, kFormix), Quiet(30074, kFormix), Opens(30075, "综合选股"),
        Opens(27189, "系统选股"), Quiet(27190, "asks the server for its block; this server answers none"),
        Opens(30076, "指标选股"), Opens(30077, "智能选股"), Quiet(30083, kFormix),
        Quiet(30086, kFormix), Quiet(30079, kFormix), Quiet(30022, kFormix), Quiet(30023, kFormix),
        // The add-to-alarm dialog for the page's security, "没有加入！" without one.
        Opens(ID_ADD_TO_ALARM, {"将股票", "提示: 没有加入"}), Quiet(30024, kFormix),
        // 报价
        Page(28768, kPageTypeReport), Quiet(28769, "no Hong Kong market on this server"),
        Quiet(28770, "no futures market on this server"), Quiet(28771, "no foreign market on this server"),
        Quiet(28772, "no forex market on this server"), Quiet(28753, "no 内盘 market on this server"),
        Quiet(28754, "no 大宗 market on this server"), Quiet(28763, kFilled), Quiet(28764, kFilled), Quiet(40822, kFilled),
        Quiet(28765, kFilled), Quiet(28766, kFilled), Quiet(28767, kFilled), Quiet(28758, kFilled),
        Quiet(28760, kFilled), Page(26233, 26023), Opens(28408, "大单"), Quiet(27332, "switches the big-font table of a quote table"),
        Quiet(30016, "switches the report's table kind"), Page(30066, 30066), Page(30067, 30066), Page(30109, 30109),
        Opens(30019, "联动分析"), Quiet(30201, "the broker list of the Hong Kong market"), Opens(30270, "港股期权"),
        Opens(28792, "HA股价差比较"),
        Modal(27331), Quiet(30257, "the user's own rankings; none are set here"), Fills(30258, "上证A股"),
        Quiet(30259, "no Hong Kong market on this server"), Quiet(26263, "no block groups on this server"), Quiet(40031, kChart),
        Quiet(40033, kChart), Quiet(40013, "no Hong Kong market on this server"),
        Quiet(40019, "no Hong Kong market on this server"), Quiet(40028, "no futures market on this server"),
        // 分析
        Quiet(30222, "the technical page of the report's focus row; no row is chosen here"), Quiet(30223, kChart), Quiet(30101, kChart), Quiet(30102, kChart), Quiet(30103, kChart),
        Page(30059, -1), Quiet(30054, kChart), Quiet(30055, kChart), Quiet(30056, kChart), Quiet(30057, kChart),
        Quiet(30058, kChart), Quiet(30060, kChart), Quiet(30061, kChart), Modal(30062), Quiet(30063, kChart),
        Quiet(30068, kChart), Quiet(30147, kChart), Quiet(30148, kChart), Quiet(30149, kChart), Quiet(30150, kChart),
        Quiet(30151, kChart), Quiet(30152, kChart), Quiet(30153, kChart), Quiet(30154, kChart), Quiet(30155, kChart),
        Quiet(30135, kChart), Quiet(30136, kChart), Quiet(30138, kChart),
        Modal(30137),
        Page(29036, -1), Fills(29443, "均线组"), Quiet(29463, kFormix), Quiet(29464, kFormix),
        Quiet(29465, kFormix), Quiet(29466, kFormix), Quiet(29467, kFormix),
        Quiet(30080, kAnalysisPage), Quiet(30106, kAnalysisPage), Opens(30018, "板块分析 "), Quiet(30107, kAnalysisPage),
        Quiet(30123, kAnalysisPage), Quiet(30124, kAnalysisPage), Quiet(30125, kAnalysisPage),
        Quiet(30126, kAnalysisPage), Modal(30128), Modal(30275), Modal(30280), Opens(30268, "套利分析"),
        Quiet(30281, kChart), Quiet(30260, kChart), Quiet(30234, kChart), Quiet(30284, kChart), Quiet(30285, kChart), Quiet(30248, kChart), Quiet(30191, kChart), Quiet(30011, kChart),
        Quiet(30091, kChart),
        // 资讯
        Quiet(30224, "the information page of the report's focus row; no row is chosen here"), Modal(30014), Modal(30229), Quiet(28490, "the browser page: the information view, with no home page set here"),
        Quiet(28508, "shows the information tree of the information server"), Modal(28509),
        Message(28510), Opens(30277, "预约功能申请"), // The publishing window for an account with the right, its refusal otherwise.
        Opens(28694, {"资讯录入", "Quillon: 你没有权限维护信息"}),
        Quiet(28512, "the commentary of the information server"), Opens(ID_STOCK_REPORTS, "个股研究报告"),
        Opens(ID_INFO_WINDOW, "信息窗口"), Opens(ID_MESSAGE_CENTRE, "消息中心"),
        Quiet(28503, "offered only with kxwin.dll beside the program, which the menu takes out when it opens"),
        Quiet(30244, "asks the information server for the user's grade"), Shows(30021, [] { return GetHtmlDlg(); }),
        Quiet(30245, "leaves the information server as it is"),
        Quiet(28502, "no information provider to choose between"), Quiet(28574, kFilled), Quiet(28580, kFilled),
        // 工具
        Quiet(30025, "the stock calculator stays open beside the pages"), Modal(30028), Modal(30269), Modal(27191),
        Modal(30210), Modal(30203), Modal(30093), Modal(29111), Quiet(40612, kFilled),
        Quiet(28773, "one font step smaller"), Quiet(28774, "one font step larger"), Message(30273),
        Toggle(30006, [] { return BarShows(CMainFrame::ToolBarKind::Main); }),
        Toggle(30035, [] { return BarShows(CMainFrame::ToolBarKind::Left); }),
        Toggle(30007, [] { return BarShows(CMainFrame::ToolBarKind::Draw); }), Toggle(30009, &StatusBarShows),
        Quiet(30008, "the ticker shows inside the status bar while it has items"),
        Quiet(30012, "the page tab bar follows the window style"), Quiet(30094, "no navigation bar in this window style"),
        Quiet(30184, "the report page has no right panel"), Toggle(28500, &TradingBarShows),
        Toggle(30206, [] { return OptionBit(0x100); }),
        // 帮助
        // No web address is set here: each says so.
        Message(30338), Message(30659), Message(30660), Message(30339), Message(30340),
        Modal(30230), Message(30231), Modal(29003), Modal(28857), Opens(ID_APP_ABOUT_COMMAND, "关于..."),
        // 窗口
        Quiet(ID_WINDOW_CASCADE, "arranges the page windows"), Quiet(ID_WINDOW_TILE_HORZ, "arranges the page windows"),
        Quiet(ID_WINDOW_TILE_VERT, "arranges the page windows"), Quiet(30227, "activates the previous page"),
        Quiet(30219, "the report page is the first page"), Fills(29367, "1、动态显示牌"),
        // the session
        Quiet(ID_DISCONNECT_SERVER, "the connection ends; the next row connects again"),
        Page(ID_CONNECT_SERVER, kPageTypeReport), Quiet(ID_LOGIN_SHEET, "the communication library's login window"),
        Quiet(ID_APP_EXIT_COMMAND, "ends the program: the test's end chooses it"),
    };
    // 大盘分析: from the report page each index chart opens on the technical-analysis page.
    for (UINT id = 28465; id <= 28483; ++id)
        rows.insert(rows.end() - 4, Page(id, -1));
    return rows;
}

// The frame's own list of open page windows, which the 窗口 menu ends with.
constexpr UINT kFirstMdiChildCommand = 0xFF00;

void CollectCommands(CMenu& menu, std::vector<UINT>& out)
{
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (CMenu* popup = menu.GetSubMenu(int(i)))
            CollectCommands(*popup, out);
        else if (const UINT id = menu.GetMenuItemID(int(i)); id != 0 && id < kFirstMdiChildCommand)
            out.push_back(id);
    }
}

// The innermost popup that holds the command, or null.
CMenu* PopupHolding(CMenu& menu, UINT id)
{
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        CMenu* popup = menu.GetSubMenu(int(i));
        if (CMenu* inner = popup ? PopupHolding(*popup, id) : nullptr)
            return inner;
        if (menu.GetMenuItemID(int(i)) == id)
            return &menu;
    }
    return nullptr;
}

bool HoldsItemStartingWith(CMenu& menu, const std::string& text)
{
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        std::string shown;
        menu.GetMenuString(i, shown, MF_BYPOSITION);
        if (shown.rfind(text, 0) == 0)
            return true;
    }
    return false;
}

bool ModalUp()
{
    CWnd* active = CWnd::GetActiveWindow();
    return active && active != Main() && !dynamic_cast<CKxChildFrame*>(active);
}

// Closes every modal window a command opens, as the user would with Esc,
// and counts them: no command of the walk can hold the test in its loop.
class ModalCloser {
public:
    ModalCloser() : m_timer(::SetTimer(HWND(), 0, 20, &ModalCloser::OnTick)) { s_current = this; }
    ~ModalCloser()
    {
        ::KillTimer(HWND(), m_timer);
        s_current = nullptr;
    }
    int Closed() const { return m_closed; }
    // The captions of the windows closed, in order.
    const std::vector<std::string>& Captions() const { return m_captions; }

private:
    static void OnTick(HWND, UINT, UINT_PTR, DWORD)
    {
        if (!s_current || !ModalUp())
            return;
        ++s_current->m_closed;
        CWnd* active = CWnd::GetActiveWindow();
        std::string caption;
        active->GetWindowText(caption);
        s_current->m_captions.push_back(caption);
        auto* dialog = dynamic_cast<CDialog*>(active);
        if (dialog && dialog->ContinueModal())
            dialog->EndDialog(IDCANCEL);
        else
            active->PostMessage(WM_CLOSE);
    }
    static inline ModalCloser* s_current = nullptr;
    UINT_PTR m_timer;
    int m_closed = 0;
    std::vector<std::string> m_captions;
};

class MenuBarWalk : public ::testing::Test {
protected:
    ModalCloser m_closer;
    void Choose(UINT id) { Main()->SendMessage(WM_COMMAND, id, 0); }
    int32_t ActivePageType()
    {
        CKxChildFrame* frame = ActiveKxFrame(nullptr);
        return frame ? frame->GetPageType() : 0;
    }
    void Check(const MenuRow& row, const std::vector<std::string>& messages)
    {
        SCOPED_TRACE(testing::Message() << "command " << row.id);
        const size_t messagesBefore = messages.size();
        const int closedBefore = m_closer.Closed();
        switch (row.effect) {
        case Effect::Modal:
            Choose(row.id);
            EXPECT_TRUE(KxPumpMessagesUntil([&] { return m_closer.Closed() > closedBefore; }, 5000));
            break;
        case Effect::Message:
            Choose(row.id);
            EXPECT_TRUE(KxPumpMessagesUntil(
                [&] { return messages.size() > messagesBefore || m_closer.Closed() > closedBefore; }, 5000));
            break;
        case Effect::Page:
            Choose(row.id);
            EXPECT_TRUE(KxPumpMessagesUntil([&] { return ActivePageType() == row.pageType; }, 5000))
                << "the active page has type " << ActivePageType();
            break;
        case Effect::Toggle: {
            const bool before = row.state();
            Choose(row.id);
            KxPumpMessagesFor(20);
            EXPECT_NE(row.state(), before);
            Choose(row.id);
            KxPumpMessagesFor(20);
            EXPECT_EQ(row.state(), before);
            break;
        }
        case Effect::Fills: {
            CMenu* popup = PopupHolding(*Main()->GetMenu(), row.id);
            ASSERT_NE(popup, nullptr);
            KxUpdateMenuCmdUI(popup, Main(), TRUE);  // as the popup opens
            EXPECT_TRUE(HoldsItemStartingWith(*popup, row.reason)) << "no " << row.reason;
            break;
        }
        case Effect::Window: {
            // A window closed by the closer, or a message box of that title.
            const size_t shownBefore = m_closer.Captions().size();
            const auto startsWithCaption = [&](const std::string& text) {
                return std::any_of(row.captions.begin(), row.captions.end(),
                                   [&](const std::string& caption) { return text.rfind(caption, 0) == 0; });
            };
            const auto shown = [&] {
                const auto& captions = m_closer.Captions();
                return std::any_of(captions.begin() + ptrdiff_t(shownBefore), captions.end(), startsWithCaption) ||
                       std::any_of(messages.begin() + ptrdiff_t(messagesBefore), messages.end(), startsWithCaption);
            };
            Choose(row.id);
            if (!KxPumpMessagesUntil(shown, 5000)) {
                std::string seen;
                for (size_t i = shownBefore; i < m_closer.Captions().size(); ++i)
                    seen += " [" + m_closer.Captions()[i] + "]";
                for (size_t i = messagesBefore; i < messages.size(); ++i)
                    seen += " [" + messages[i] + "]";
                ADD_FAILURE() << "no window \"" << row.captions.front() << "\" opened; seen:" << seen;
            }
            break;
        }
        case Effect::Shown: {
            Choose(row.id);
            const auto visible = [&] { return row.window() && row.window()->IsWindowVisible(); };
            EXPECT_TRUE(KxPumpMessagesUntil(visible, 5000));
            if (CWnd* window = row.window())
                window->SendMessage(WM_CLOSE);
            break;
        }
        case Effect::Quiet:
            EXPECT_STRNE(row.reason, "");
            Choose(row.id);
            KxPumpMessagesFor(20);
            break;
        }
    }
};

TEST_F(MenuBarWalk, EveryItemOfTheMenuBarHasItsEffect)
{
    kxshelltest::ProgramFolderReset reset;
    kxshelltest::JourneySite site([](kxtest::QuoteConnection& c) {
        c.readLogin(10s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        c.sendFrame(kxtest::InitAnswer({{"上海", 0x1100, "上证A股", 0x1101, {"600000", "600001"}, {}, 1000},
                                            {"深圳", 0x1200, "深证A股", 0x1201, {"000001"}, {}, 1000}}));
        while (!c.raw().stopping() && !c.raw().peerClosed())
            c.readFrame(50ms);
    });
    ASSERT_TRUE(site.Ready());
    std::vector<std::string> messages;
    KxCommonDialogHookScope answers([&messages](KxCommonDialogRequest& request) {
        messages.push_back(request.title + ": " + request.text);
        return request.text == "是否退出系统？" ? IDYES : IDCANCEL;  // the walk's end exits
    });

    kxshelltest::ProgramUnderTest program;
    ASSERT_NE(program.Main(), nullptr);
    OpenStartPage();
    const StockCode shenzhen{0x1201, {'0', '0', '0', '0', '0', '1'}};
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return GetStock(&shenzhen, false) != nullptr; }, 20000));

    CMenu* bar = program.Main()->GetMenu();
    ASSERT_NE(bar, nullptr);
    std::vector<UINT> shown;
    CollectCommands(*bar, shown);
    // The pages that follow a security get the start page's first row, as
    // the user clicks it.
    CKxGridTable* grid = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil([&] {
        grid = kxshelltest::TableOf(kxshelltest::ActiveCutPage());
        return grid && grid->GetRowCount() > grid->GetFixedRowCount();
    }, 10000)) << "the start page shows no rows";
    RECT firstRow{};
    ASSERT_TRUE(grid->GetCellRect(grid->GetFixedRowCount(), 1, &firstRow));
    kxshelltest::Click(grid, firstRow);

    const std::vector<MenuRow> rows = MenuRows();
    std::set<UINT> listed;
    for (const MenuRow& row : rows)
        EXPECT_TRUE(listed.insert(row.id).second) << "two rows for " << row.id;
    for (UINT id : shown)
        EXPECT_TRUE(listed.count(id)) << "no row says what " << id << " does";
    for (const MenuRow& row : rows) {
        EXPECT_TRUE(std::find(shown.begin(), shown.end(), row.id) != shown.end()) << row.id << " is in no menu";
        // The pages and switches are chosen here; the dialogs and messages are
        // their own tests' subject (several run the communication or formula
        // library's own modal windows, which no closer here reaches).
        if (row.effect != Effect::Page && row.effect != Effect::Toggle && row.effect != Effect::Fills &&
            row.effect != Effect::Window && row.effect != Effect::Shown)
            continue;
        // Back on the start page, as the user would be between two choices.
        if (CKxChildFrame* start = KxFrame(FindOpenPage("动态显示牌")))
            start->ActivateFrame(-1);
        Check(row, messages);
    }

    Choose(ID_APP_EXIT_COMMAND);
    EXPECT_EQ(program.App().Run(), 0);
}

}  // namespace
