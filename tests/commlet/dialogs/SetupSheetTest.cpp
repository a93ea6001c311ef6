// The setup sheet and its address pages, driven by clicks inside the modal
// sheet, over a settings folder of the test's own.
#include "DialogTestSupport.h"

#include "PropertyPageAddress.h"
#include "ServerEntryDlg.h"
#include "SetupSheet.h"
#include "SpeedTestDlg.h"
#include "TreePropSheet.h"

#include <kxplat/ListCtrl.h>
#include <kxplat/WindowDc.h>

#include <commlet/Commlet.h>

#include <functional>

namespace {

using commlet::CPropertyPageAddress;
using commlet::CServerEntryDlg;
using commlet::CTreePropSheet;
using commlet::SetupPages;

CPoint Centre(const CRect& rect) { return rect.CenterPoint(); }
// Market numbers start at 1, while the site record's arrays are indexed by market minus one:
// forex, market 4, is found at mainLogin[3].
constexpr int kForex = 4;
constexpr int kTrade = 7;

class SetupSheetTest : public dialogtest::SettingsTest {
protected:
    // Runs the sheet; `act` works in it once it shows and answers the
    // button that ends it.
    bool RunSheet(const SetupPages& pages, const std::function<int(CTreePropSheet&)>& act)
    {
        // RunSetupSheet blocks in the sheet's own message loop, so the driver is set up first and
        // does its work from inside that loop.
        kxtest::ModalLoopDriver driver([] { return dialogtest::Active<CTreePropSheet>() != nullptr; },
                                       [&] {
                                           CTreePropSheet& sheet = *dialogtest::Active<CTreePropSheet>();
                                           // The argument is evaluated first, so act has finished
                                           // before the button is posted. Posting rather than
                                           // sending lets the driver's action return before the
                                           // sheet handles the button and closes.
                                           sheet.PostMessage(WM_COMMAND, WPARAM(act(sheet)));
                                       });
        const bool ok = commlet::RunSetupSheet(nullptr, "", pages);
        // Catches a sheet that never showed; without this check the expectations inside act would
        // be skipped unnoticed.
        EXPECT_TRUE(driver.Acted());
        return ok;
    }
    static SetupPages QuotePages()
    {
        SetupPages pages;
        pages.quote = pages.futures = pages.forex = pages.hongKong = 1;
        return pages;
    }
    // Uses at(), so asking for a market that has no page throws instead of handing out a null
    // page.
    static CPropertyPageAddress& Page(int market) { return *commlet::MarketPages().at(market); }
    // Sends a mouse click to the middle of the button, in the button's own client coordinates, and
    // then drains the queue, so that the effects of the click can be checked as soon as this
    // returns. If the click opens a modal dialog, this returns after that dialog has closed.
    static void Click(CWnd& page, int id)
    {
        CWnd* button = page.GetDlgItem(id);
        ASSERT_TRUE(button);
        CRect client;
        button->GetClientRect(&client);
        kxtest::Click(button->m_hWnd, Centre(client));
        KxPumpPendingMessages();
    }
    // Aims at the label part of the row. The page's edit, delete and default buttons work on the
    // selected row, so tests call this before clicking them.
    static void ClickRow(CPropertyPageAddress& page, int row)
    {
        CRect rect;
        page.List().GetItemRect(row, &rect, LVIR_LABEL);
        kxtest::Click(page.List().m_hWnd, Centre(rect));
        KxPumpPendingMessages();
    }
    // Image 0 is the mark of the current server. A row that cannot be read counts as unmarked.
    static bool Marked(CPropertyPageAddress& page, int row)
    {
        LVITEM item;
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        return page.List().GetItem(&item) && item.iImage == 0;
    }
    // Fills the entry dialog that the click opens and presses OK; whether
    // it stayed open (it is then cancelled).
    bool Enter(CPropertyPageAddress& page, int button, const std::string& name, const std::string& address,
               const std::string& port)
    {
        bool stayed = false;
        // A second driver nested inside the sheet's: the entry dialog runs its own modal loop
        // within Click below, so this must be waiting before the click is made.
        kxtest::ModalLoopDriver driver([] { return dialogtest::Active<CServerEntryDlg>() != nullptr; },
                                       [&] {
                                           CServerEntryDlg& dialog = *dialogtest::Active<CServerEntryDlg>();
                                           dialog.SetDlgItemText(1036, name.c_str());
                                           dialog.SetDlgItemText(1068, address.c_str());
                                           dialog.SetDlgItemText(1069, port.c_str());
                                           // Sent, not posted, so the dialog has already accepted
                                           // or refused the input when the next line looks at it.
                                           dialog.SendMessage(WM_COMMAND, IDOK);
                                           stayed = dialog.m_hWnd && dialog.ContinueModal();  // not shown yet under load
                                           // A refused dialog must be cancelled here, or its modal
                                           // loop would go on and Click would not return.
                                           if (stayed)
                                               dialog.SendMessage(WM_COMMAND, IDCANCEL);
                                       });
        Click(page, button);
        EXPECT_TRUE(driver.Acted());
        return stayed;
    }
};

TEST_F(SetupSheetTest, ShowsTheQuoteServersWithTheCurrentOneMarked)
{
    WriteServer(kQuote, "网通二号", "127.0.0.1", 7709);
    WriteServer(kQuote, "电信一号", "127.0.0.1", 9988);
    // Starts from an empty record, so that nothing but the quote slot set below can influence the
    // marks.
    commlet::Site() = SiteCommonRecord{};
    // The record holds the full section name with its market prefix, whereas the list shows the
    // short name 电信一号.
    SetRecordText(commlet::Site().currentServer[0], "行情-电信一号");
    commlet::WriteSite();

    RunSheet(QuotePages(), [&](CTreePropSheet& sheet) {
        CTreeCtrl& tree = *sheet.TreeControl();
        std::vector<std::string> items;
        // Walking the root's siblings shows that the pages form one flat level, in page order,
        // with the settings page last.
        for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item))
            items.push_back(tree.GetItemText(item));
        EXPECT_EQ(items, (std::vector<std::string>{"行情地址", "期货地址", "外汇地址", "港股地址", "高级设置"}));
        EXPECT_EQ(sheet.PageFrame()->Title(), "行情地址");
        CPropertyPageAddress& quote = Page(kQuote);
        EXPECT_EQ(quote.List().GetItemCount(), 2);
        EXPECT_EQ(quote.List().GetItemText(1, 0), "电信一号");
        EXPECT_EQ(quote.List().GetItemText(1, 2), "9988");
        // Rows keep the order in which the servers were written, so the current one, written
        // second, is row 1.
        EXPECT_TRUE(Marked(quote, 1));
        EXPECT_FALSE(Marked(quote, 0));
        std::string title;
        sheet.GetWindowText(title);
        EXPECT_EQ(title, "通讯设置");
        dialogtest::SavePicture(sheet.m_hWnd, "setup-sheet.png");
        return IDCANCEL;
    });
}

TEST_F(SetupSheetTest, FlagsSwitchesAndTheStartByteChooseThePages)
{
    // A page needs both the caller's flag and its switch. QuotePages asks for four pages, but with
    // the switches at 0 just the settings page is left. 交易 is not in this list because no trade
    // page is requested yet.
    for (const char* key : {"行情", "资讯", "期货", "外汇", "港股", "外盘"})
        SetSwitch(key, 0);
    SetupPages pages = QuotePages();
    RunSheet(pages, [](CTreePropSheet& sheet) {
        EXPECT_EQ(sheet.GetPageCount(), 1) << "only the settings page";
        EXPECT_EQ(sheet.GetActivePage()->GetTemplateId(), UINT(commlet::kIdPageSetting));
        return IDCANCEL;
    });

    for (const char* key : {"行情", "资讯", "期货", "外汇", "港股", "外盘", "交易"})
        SetSwitch(key, 1);
    pages.information = pages.foreign = pages.trade = 1;
    // The start byte is not the market number: 6 opens the trade page, whose market is 7.
    pages.startPage = 6;
    RunSheet(pages, [](CTreePropSheet& sheet) {
        EXPECT_EQ(sheet.GetActivePage()->GetTemplateId(), UINT(commlet::kIdPageTrade));
        return IDCANCEL;
    });
    // The foreign page is in the sheet here, with flag and switch both set, yet no start value
    // from 0 to 9 opens it.
    for (uint8_t start = 0; start <= 9; ++start) {
        pages.startPage = start;
        RunSheet(pages, [start](CTreePropSheet& sheet) {
            EXPECT_NE(sheet.GetActivePage()->GetTemplateId(), UINT(commlet::kIdPageForeign)) << int(start);
            return IDCANCEL;
        });
    }
}

TEST_F(SetupSheetTest, CancelPutsTheCurrentServerBackButKeepsTheMainLogin)
{
    WriteServer(kQuote, "电信一号", "127.0.0.1", 9988);
    WriteServer(kQuote, "网通二号", "127.0.0.1", 7709);
    SetRecordText(commlet::Site().currentServer[0], "行情-电信一号");
    commlet::WriteSite();
    RunSheet(QuotePages(), [&](CTreePropSheet&) {
        CPropertyPageAddress& quote = Page(kQuote);
        EXPECT_TRUE(Marked(quote, 0));
        ClickRow(quote, 1);
        // Making a server the default takes effect at once, before the sheet is closed: mark and
        // current server have both changed by the next lines. That is why Cancel has something to
        // put back.
        Click(quote, 11043);
        EXPECT_TRUE(Marked(quote, 1));
        EXPECT_EQ(commlet::GetCurrentServer(kQuote), "行情-网通二号");
        // Claims the main login for the quote page. Unlike the server chosen above, this is still
        // stored after Cancel, as mainLogin[0] == 1.
        Click(quote, 11013);
        return IDCANCEL;
    });
    const SiteCommonRecord site = StoredSite();
    EXPECT_EQ(RecordText(site.currentServer[0]), "行情-电信一号");
    EXPECT_EQ(site.mainLogin[0], 1);
}

// As the user goes: a second server is added (it becomes current, as the
// add does), then the first is chosen again with 设置为默认.
TEST_F(SetupSheetTest, TheDefaultMarkIsOnTheChosenServerOnlyAndEveryPortShowsWhole)
{
    // A five-digit port is used on purpose, as the widest kind the port column has to show.
    WriteServer(kQuote, "电信一号", "127.0.0.1", 33061);
    SetRecordText(commlet::Site().currentServer[0], "行情-电信一号");
    commlet::WriteSite();
    RunSheet(QuotePages(), [&](CTreePropSheet& sheet) {
        CPropertyPageAddress& quote = Page(kQuote);
        // False means that the dialog closed on OK, so the entry was taken. The mark moves to the
        // new row without a further click.
        EXPECT_FALSE(Enter(quote, 1071, "网通二号", "127.0.0.2", "7709"));
        EXPECT_EQ(quote.List().GetSelectedCount(), 1u) << "one row is selected in the list";
        EXPECT_TRUE(Marked(quote, 1));
        EXPECT_FALSE(Marked(quote, 0));

        // The default button depends on the selection: enabled while the selected row is not the
        // current server, disabled as soon as it is. Selecting row 0 therefore comes before the
        // check.
        ClickRow(quote, 0);
        EXPECT_TRUE(quote.GetDlgItem(11043)->IsWindowEnabled());
        Click(quote, 11043);
        EXPECT_TRUE(Marked(quote, 0));
        EXPECT_FALSE(Marked(quote, 1));
        EXPECT_EQ(commlet::GetCurrentServer(kQuote), "行情-电信一号");
        EXPECT_FALSE(quote.GetDlgItem(11043)->IsWindowEnabled()) << "the chosen row is the current one now";

        CClientDC dc(&quote.List());
        // Text is measured with the font selected into the device context, so the list's own font
        // has to go in first for the widths to be comparable.
        dc.SelectObject(quote.List().GetFont());
        for (int row = 0; row < 2; ++row) {
            const std::string port = quote.List().GetItemText(row, 2);
            EXPECT_GT(quote.List().GetColumnWidth(2), dc.GetTextExtent(port.c_str(), int(port.size())).cx) << port;
        }
        dialogtest::SavePicture(sheet.m_hWnd, "setup-sheet-default.png");
        // Ends with OK, so the choice made by the last click is the one found in the stored
        // record.
        return IDOK;
    });
    EXPECT_EQ(RecordText(StoredSite().currentServer[0]), "行情-电信一号");
}

TEST_F(SetupSheetTest, EntriesAreAddedRenamedAndDeletedThroughTheEntryDialog)
{
    RunSheet(QuotePages(), [&](CTreePropSheet&) {
        CPropertyPageAddress& quote = Page(kQuote);
        EXPECT_FALSE(Enter(quote, 1071, "x", "127.0.0.1", "7709"));
        EXPECT_EQ(commlet::GetCurrentServer(kQuote), "行情-x") << "the first entry becomes current";
        EXPECT_TRUE(Marked(quote, 0));

        // The address differs, but the name is what identifies an entry within a market, so the
        // dialog stays open and the list keeps its single row.
        EXPECT_TRUE(Enter(quote, 1071, "x", "127.0.0.2", "7709"));
        EXPECT_EQ(boxes.back(), "名称已经存在!");
        EXPECT_EQ(quote.List().GetItemCount(), 1);

        // Emptied so that the check after the edit sees boxes from that edit alone and not the
        // name clash above.
        boxes.clear();
        ClickRow(quote, 0);
        EXPECT_FALSE(Enter(quote, 1074, "x", "127.0.0.3", "7710")) << "keeping the name is no clash";
        EXPECT_TRUE(boxes.empty());
        ServerRecord record{};
        EXPECT_TRUE(ServerExists(kQuote, "x", &record));
        EXPECT_EQ(record.port, 7710);

        // Renaming moves the record to a new section and removes the old one. The current server
        // is stored by section name, so it has to follow from 行情-x to 行情-y.
        EXPECT_FALSE(Enter(quote, 1074, "y", "127.0.0.3", "7710"));
        EXPECT_FALSE(ServerExists(kQuote, "x"));
        EXPECT_TRUE(ServerExists(kQuote, "y"));
        EXPECT_EQ(commlet::GetCurrentServer(kQuote), "行情-y") << "the renamed current entry stays current";
        EXPECT_TRUE(Marked(quote, 0));

        // Zero and an empty field give no usable port, and 70000 is above the limit of 65535; cut
        // to 16 bits it would pass as 4464. All three must be refused with the same message.
        for (const char* port : {"0", "", "70000"}) {
            boxes.clear();
            EXPECT_TRUE(Enter(quote, 1071, "z", "127.0.0.4", port)) << port;
            EXPECT_EQ(boxes, std::vector<std::string>{"请输入端口!"}) << port;
        }
        EXPECT_FALSE(ServerExists(kQuote, "z"));

        ClickRow(quote, 0);
        // Deletion asks first, and the row is gone afterwards, so the recorded box was answered
        // with yes.
        Click(quote, 1002);
        EXPECT_EQ(boxes.back(), "您真的确定删除选中项？");
        EXPECT_EQ(quote.List().GetItemCount(), 0);
        EXPECT_FALSE(ServerExists(kQuote, "y"));
        // The deleted entry was the current one; its name must not stay behind pointing at a
        // section that no longer exists.
        EXPECT_EQ(commlet::GetCurrentServer(kQuote), "") << "no key names the deleted entry";
        return IDOK;
    });
}

TEST_F(SetupSheetTest, TheSettingsPageOpensTheSpeedTest)
{
    WriteServer(kQuote, "电信一号", "127.0.0.1", 9988);
    std::string status;
    bool shown = false;
    RunSheet(QuotePages(), [&](CTreePropSheet& sheet) {
        // The settings page comes last, after whichever address pages are shown, so its index is
        // taken from the page count.
        sheet.SetActivePage(sheet.GetPageCount() - 1);
        CPropertyPage& settings = *sheet.GetActivePage();
        EXPECT_EQ(settings.GetTemplateId(), UINT(commlet::kIdPageSetting));
        // The speed test is modal inside the modal sheet, so its driver too is in place before the
        // click on 11035 opens it.
        kxtest::ModalLoopDriver test([] { return dialogtest::Active<commlet::CSpeedTestDlg>() != nullptr; },
                                     [&] {
                                         commlet::CSpeedTestDlg& window = *dialogtest::Active<commlet::CSpeedTestDlg>();
                                         shown = window.IsWindowVisible() != FALSE;
                                         Click(window, 11034);
                                         // Copied out while the window exists; the checks on
                                         // status and shown run after the sheet has closed.
                                         status = window.StatusText();
                                         Click(window, IDCANCEL);
                                     });
        EXPECT_TRUE(settings.GetDlgItem(11035)->IsWindowVisible());
        Click(settings, 11035);
        EXPECT_TRUE(test.Acted());
        EXPECT_EQ(Page(kQuote).List().GetItemCount(), 1) << "the page shows the servers again";
        return IDCANCEL;
    });
    EXPECT_TRUE(shown);
    // One server of a market has nothing to be compared with: the test is over at once.
    EXPECT_EQ(status.rfind("测试结束!", 0), 0u) << status;
}

TEST_F(SetupSheetTest, TradeEntriesChangeOnlyWhenTheUserMadeThem)
{
    SetSwitch("交易", 1);
    WriteServer(kTrade, "券商", "127.0.0.1", 7000);
    // The extra 1 marks the entry as made by the user; the one above is written without it and
    // stays locked against editing and deleting.
    WriteServer(kTrade, "自建", "127.0.0.1", 7001, 1);
    SetupPages pages;
    pages.trade = 1;
    pages.startPage = 6;
    RunSheet(pages, [&](CTreePropSheet&) {
        CPropertyPageAddress& trade = Page(kTrade);
        for (const auto& [row, editable] : {std::pair{0, false}, std::pair{1, true}}) {
            ClickRow(trade, row);
            for (int button : {1074, 1002})
                EXPECT_EQ(trade.GetDlgItem(button)->IsWindowEnabled() != FALSE, editable) << row << " " << button;
        }
        // Row 1 is still selected from the loop's last round. Choosing a default is not tied to
        // who made the entry, unlike the edit and delete buttons.
        EXPECT_TRUE(trade.GetDlgItem(11043)->IsWindowEnabled()) << "the user's entry is not the current one";
        ClickRow(trade, 0);
        EXPECT_FALSE(trade.GetDlgItem(11043)->IsWindowEnabled());
        return IDCANCEL;
    });
}

TEST_F(SetupSheetTest, TheMainLoginMovesBetweenPages)
{
    commlet::Site() = SiteCommonRecord{};
    commlet::Site().mainLogin[0] = 1;
    commlet::WriteSite();
    RunSheet(QuotePages(), [&](CTreePropSheet& sheet) {
        CPropertyPageAddress& quote = Page(kQuote);
        EXPECT_TRUE(quote.IsDlgButtonChecked(11013));
        EXPECT_FALSE(quote.GetDlgItem(11013)->IsWindowEnabled()) << "the main login is taken away, not given up";
        // The forex page is brought to the front before its checkbox is clicked with the mouse.
        sheet.SetActivePage(&Page(kForex));
        Click(Page(kForex), 11013);
        // The claim shows in the shared site record at once. Slot 3 now holds market 4 and slot 0
        // is back to 0, so one page holds the main login at a time.
        EXPECT_EQ(commlet::Site().mainLogin[3], kForex);
        EXPECT_EQ(commlet::Site().mainLogin[0], 0);
        EXPECT_FALSE(quote.IsDlgButtonChecked(11013));
        EXPECT_TRUE(quote.GetDlgItem(11013)->IsWindowEnabled());
        return IDOK;
    });
    EXPECT_EQ(StoredSite().mainLogin[3], kForex);
}

// Records the sheet's notices: kind, handle field and caller key.
class TradeWindow : public CWnd {
public:
    TradeWindow() { CreateMessageWindow(); }
    // Destroyed here, while the WindowProc override and the notices vector still exist, so a late
    // message cannot reach a half-destroyed object.
    ~TradeWindow() override { DestroyWindow(); }
    std::vector<CommNotify> notices;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Registering the same string again returns the same message number, so sender and
        // receiver need no shared constant. The notice is copied because lParam points to the
        // sender's data.
        if (message == RegisterWindowMessage("QUOR VLM HqjyData"))
            notices.push_back(*reinterpret_cast<const CommNotify*>(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(SetupSheetTest, TheTradeWindowHearsTheSheetOpenAndClose)
{
    TradeWindow trade;
    ConnectParams params{};
    // Recognisable values that must come back in the notice: 0x99 in its handle field and 0x42 in
    // its caller key.
    params.handleVariable = 0x99;
    params.callerKey = 0x42;
    SetupPages pages;
    pages.trade = 1;
    for (int tradeSwitch : {0, 1}) {
        SetSwitch("交易", tradeSwitch);
        // Set again in each round, because the round with the switch off ends with the stored
        // window cleared to 0.
        commlet::Site().tradeWindow = int32_t(trade.m_hWnd.id);
        commlet::WriteSite();
        trade.notices.clear();
        kxtest::ModalLoopDriver driver([] { return dialogtest::Active<CTreePropSheet>() != nullptr; }, [&] {
            // The expected count equals the switch: no notice when it is off, one when it is on.
            // The second one follows when the sheet closes.
            EXPECT_EQ(trade.notices.size(), size_t(tradeSwitch)) << "told once the sheet opens";
            dialogtest::Active<CTreePropSheet>()->PostMessage(WM_COMMAND, IDCANCEL);
        });
        commlet::RunSetupSheet(&params, "", pages);
        if (tradeSwitch == 0) {
            EXPECT_TRUE(trade.notices.empty());
            const int32_t stored = StoredSite().tradeWindow;
            EXPECT_EQ(stored, 0) << "without the switch the trade window is forgotten";
            continue;
        }
        // An assertion that stops the test, since the lines below index both notices.
        ASSERT_EQ(trade.notices.size(), 2u);
        EXPECT_EQ(trade.notices[0].kind, 0x4000);
        EXPECT_EQ(trade.notices[1].kind, 0x8000);
        EXPECT_EQ(trade.notices[1].size, 16);
        EXPECT_EQ(trade.notices[1].handle, 0x99u);
        EXPECT_EQ(trade.notices[1].callerKey, 0x42);
    }
}

} // namespace
