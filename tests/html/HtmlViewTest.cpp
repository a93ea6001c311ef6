// The program's HTML view in a page program: owner questions, command links
// and their records, pop-ups, page links, the HTML control and entities.
#include <gtest/gtest.h>

#include <DlgHtmlShow.h>
#include <ExchangeRecords.h>
#include <HtmlCtrl.h>
#include <HtmlLinks.h>
#include <KxHtmlDlg.h>
#include <KxHtmlView.h>
#include <LetterCodec.h>
#include <MainCommands.h>
#include <MD5.h>
#include <RegisteredMessages.h>
#include <StockManager.h>

#include <kxplat/Input.h>
#include <kxplat/Static.h>
#include <kxplat/Text.h>

#include <cstring>

#include "GuiTestSupport.h"
#include "HtmlTestSupport.h"
#include "HttpTestServer.h"
#include "PageTestSupport.h"

namespace {

// A page frame that keeps the requests and commands the HTML views send it.
class RequestFrame : public CChildFrame {
    DECLARE_DYNCREATE(RequestFrame)
public:
    static inline std::vector<std::vector<uint8_t>> infoRequests;
    static inline std::vector<std::pair<WPARAM, DragDataRecord>> dragLinks;
    static inline std::vector<UINT> commands;
    static inline std::vector<UINT> chars;
    static void Clear() { infoRequests.clear(), dragLinks.clear(), commands.clear(), chars.clear(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == g_msgZiXunDataRequest) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(lParam);
            infoRequests.emplace_back(bytes, bytes + wParam);
            return 0;
        }
        if (message == g_msgCompileDragData) {
            dragLinks.emplace_back(wParam, *reinterpret_cast<const DragDataRecord*>(lParam));
            return 1;
        }
        if (message == WM_COMMAND) {
            commands.push_back(UINT(LOWORD(wParam)));
            return 0;
        }
        if (message == WM_CHAR) {
            chars.push_back(UINT(wParam));
            return 0;
        }
        return CChildFrame::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(RequestFrame, CChildFrame)

}  // namespace

namespace pagetest {

// A cut page that keeps the items it is asked to show.
class ItemPage : public CViewCutPage {
    DECLARE_DYNCREATE(ItemPage)
public:
    static inline std::vector<PageItem> shown;
    int ShowStockPage(const PageItem* item, bool, bool, LPARAM, LPARAM, bool) override
    {
        shown.push_back(*item);
        return 1;
    }
    void MoveMainObject(RECT, int) override {}
    void RequestAll() override {}
};
IMPLEMENT_DYNCREATE(ItemPage, CViewCutPage)

}  // namespace pagetest

namespace {

using pagetest::ItemPage;

std::string WindowText(const CWnd* window)
{
    std::string text;
    window->GetWindowText(text);
    return text;
}

// The owner: answers "HTML_MSG_CLICKURL" with 0 and keeps the addresses.
class OwnerWnd : public kxtest::LoggingWnd {
public:
    std::vector<std::string> offered;
    int loaded = 0;  // end-of-loading notices
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == HtmlClickUrlMessage() && wParam == 0)
            offered.push_back(reinterpret_cast<LPCSTR>(lParam));
        if (message == HtmlClickUrlMessage() && wParam == message && LPARAM(message) == lParam)
            ++loaded;
        if (message == HtmlClickUrlMessage())
            return 0;
        return kxtest::LoggingWnd::WindowProc(message, wParam, lParam);
    }
};

class HtmlViewInPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = std::make_unique<pagetest::PageProgram>(std::vector<pagetest::TestPageTemplate>{
            {26201, RUNTIME_CLASS(RequestFrame), RUNTIME_CLASS(ItemPage)},
            {30066, RUNTIME_CLASS(RequestFrame), RUNTIME_CLASS(ItemPage)},
            {-1, RUNTIME_CLASS(RequestFrame), RUNTIME_CLASS(ItemPage)}});
        auto* frame = DYNAMIC_DOWNCAST(RequestFrame, shellpages::OpenPageByType(26201, TRUE));
        ASSERT_NE(frame, nullptr);
        frame->MDIActivate();
        RequestFrame::Clear();
        ItemPage::shown.clear();
        ASSERT_TRUE(owner.CreateAt(CRect(0, 0, 600, 400), nullptr));
        view = new CKxHtmlView;
        ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &owner, 10163));
    }
    void TearDown() override
    {
        owner.DestroyWindow();
        program.reset();
    }

    // Opens a trusted page holding the link and follows it.
    void FollowLink(const std::string& href, const std::string& attributes = {})
    {
        const kxtest::PageFile page("html\\", "links.htm", "<a id=l href=\"" + href + "\"" + attributes + ">link</a>");
        view->Navigate2(page.Url().c_str());
        ASSERT_TRUE(kxtest::WaitForPage(*view));
        RequestFrame::Clear();
        owner.offered.clear();
        view->ClickElement(*view->GetHtmlDocument()->GetElementById("l"));
        kxtest::WaitForPage(*view);
    }

    std::unique_ptr<pagetest::PageProgram> program;
    OwnerWnd owner;
    CKxHtmlView* view = nullptr;
};

TEST(UrlCommands, ArgumentsAndNames)
{
    const struct {
        const char* address;
        const char* key;
        char separator;
        const char* argument;
    } args[] = {
        {"a.htm?QuorExpressCommandAB&CD", "QuorExpressCommand", '-', "AB&CD"},
        {"c:/x/QuorExpressCommandAB", "QuorExpressCommand", '-', "AB"},
        {"c:/x/quorexpresscommandAB", "QuorExpressCommand", '-', "AB"},
        {"a.htm?Quor", "QuorExpressCommand", '-', ""},
        {"x.htm?QuorAddUsrCommand=1&user=a", "", '?', "QuorAddUsrCommand=1&user=a"},
        {"noseparator", "", '?', ""},
    };
    for (const auto& row : args)
        EXPECT_EQ(GetUrlCommandArg(row.address, row.key, row.separator), row.argument) << row.address;

    const struct {
        const char* address;
        const char* name;
    } names[] = {
        {"page.htm?QuorAddUsrCommand=1&user=a", "QuorAddUsrCommand="},
        {"x.htm?QuorAddUsrCommand=12&user=a", "QuorAddUsrCommand=1"},
        {"x.htm?QuorHttpConnectCommand=&y", "QuorHttpConnectCommand"},
        {"x.htm??QuorDownIndexCommand=&y", "QuorDownIndexCommand"},
        {"x.htm?QuorHttpConnectCommand", ""},
        {"x.htm&QuorHttpConnectCommand=&y", ""},
    };
    for (const auto& row : names)
        EXPECT_EQ(GetUrlCommandName(row.address), row.name) << row.address;

    const auto params = ParseUrlParams("a=1&&B&c=");
    ASSERT_EQ(CountUrlParams(params), 4u);
    EXPECT_EQ(params[1].name, "");
    EXPECT_FALSE(params[2].value.has_value());
    EXPECT_EQ(FindUrlParam(params, "b"), &params[2]);
    EXPECT_EQ(*FindUrlParam(params, "C")->value, "");
    EXPECT_TRUE(ParseUrlParams("").empty());
}

TEST(UrlCommands, AddUserRecordBytes)
{
    const std::vector<uint8_t> record = BuildAddUserRequest("QuorAddUsrCommand=1&user=a&password=b");
    ASSERT_EQ(record.size(), 190u);
    std::vector<uint8_t> expected(190, 0);
    expected[0] = 0x30, expected[1] = 0x0B;
    expected[2] = record[2];  // the shared request counter
    expected[16] = 1;
    expected[18] = 1;     // branch
    expected[23] = 'a';   // user
    expected[39] = 'b';   // password
    expected[56] = 1;     // limit
    expected[57] = 5;     // overtime
    EXPECT_EQ(record, expected);

    const auto full = BuildAddUserRequest("user=0123456789abcdefXYZ&limit&overtime=9&comment=note");
    EXPECT_EQ(full[18], 255);  // no branch
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&full[23]), 16), "0123456789abcdef");
    EXPECT_EQ(full[39], 0);
    EXPECT_EQ(full[56], 1);  // a name without '=' is missing
    EXPECT_EQ(full[57], 9);
    EXPECT_STREQ(reinterpret_cast<const char*>(&full[62]), "note");
}

TEST(UrlCommands, ExpressRecordSkipsEmptyItems)
{
    const std::string argument = EncodeProfileText("abc", 3) + "&QuorExpressCommand&" + EncodeProfileText("xyz", 3);
    const std::vector<uint8_t> record = BuildExpressRequest(argument);
    ASSERT_EQ(record.size(), 1060u);
    EXPECT_EQ(record[0], 9);
    int32_t count;
    std::memcpy(&count, &record[16], 4);
    EXPECT_EQ(count, 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(&record[20]), "abc");
    EXPECT_STREQ(reinterpret_cast<const char*>(&record[280]), "xyz");
    EXPECT_EQ(record[540], 0);
}

TEST(UrlCommands, HomeAddressEncodesTheUserAndHidesThePassword)
{
    SetKeptLogin("张 a&b", "secret");
    const std::string address = BuildHomePageAddress();
    EXPECT_NE(address.find("/softHtm/index?yn=%D5%C5%20a%26b&pn=5ebe2294ecd0e0f08eab7690d2a6ee69"), std::string::npos);
    EXPECT_EQ(AddressForLog(address).find("5ebe2294"), std::string::npos);
    SetKeptLogin("", "");
}

TEST(HtmlEntities, EncodeAndDecode)
{
    char bytes[32];
    const char16_t text[] = u"A\u4E2D";
    auto result = EncodeHtmlEntities(text, 2, bytes, sizeof bytes);
    EXPECT_EQ(result.consumed, 2u);
    EXPECT_EQ(std::string(bytes, result.written), "A&#x4E2D;");
    const char16_t wide[] = u"\u4E2D\u6587";
    result = EncodeHtmlEntities(wide, 2, bytes, 10);
    EXPECT_EQ(result.consumed, 1u);
    EXPECT_EQ(result.written, 8u);
    EXPECT_EQ(bytes[8], '\0');

    char16_t out[16];
    auto decoded = DecodeHtmlEntities("&#x4e2d;", 8, out, 16);
    EXPECT_EQ(decoded.written, 1u);
    EXPECT_EQ(out[0], u'\u4E2D');
    decoded = DecodeHtmlEntities("&#x4E2D", 7, out, 16);
    EXPECT_EQ(std::u16string(out, decoded.written), u"&#x4E2D");
    decoded = DecodeHtmlEntities("\xB0", 1, out, 16);
    EXPECT_EQ(out[0], char16_t(0xFFB0));
}

struct AppCtrl : CHtmlCtrl {
    std::vector<std::string> commands;
    void OnAppCmd(LPCSTR where) override { commands.emplace_back(where); }
};

TEST(HtmlCtrl, AppLinksBecomeCommands)
{
    kxtest::LoggingWnd dialog;
    ASSERT_TRUE(dialog.CreateAt(CRect(0, 0, 300, 200), nullptr));
    CStatic placeholder;
    ASSERT_TRUE(placeholder.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 150), &dialog, 77));
    AppCtrl ctrl;
    ASSERT_TRUE(ctrl.CreateFromStatic(77, &dialog));
    EXPECT_EQ(dialog.GetDlgItem(77), &ctrl);
    ctrl.Navigate2("APP:open?x");
    EXPECT_EQ(ctrl.commands, std::vector<std::string>{"open?x"});
    EXPECT_FALSE(ctrl.GetBusy());
    ctrl.DestroyWindow();
    dialog.DestroyWindow();
}

TEST_F(HtmlViewInPage, OwnerIsAskedExceptForTheStartAddress)
{
    const kxtest::PageFile start("html\\", "start.htm", "<title>s</title>");
    view->m_pOwner = &owner;
    view->m_strStartUrl = start.Url();
    view->OnInitialUpdate();
    ASSERT_TRUE(kxtest::WaitForPage(*view));
    EXPECT_TRUE(owner.offered.empty());
    EXPECT_EQ(owner.loaded, 1);
    EXPECT_EQ(view->GetLocationURL(), start.Url());
    FollowLink("other.htm");
    const std::string base = start.Url().substr(0, start.Url().rfind('/') + 1);
    EXPECT_EQ(owner.offered, std::vector<std::string>{base + "other.htm"});
}

TEST_F(HtmlViewInPage, ConnectCommandAndLinkCommands)
{
    const kxtest::PageFile target("html\\", "x.htm", "<title>x</title>");
    FollowLink("x.htm?QuorHttpConnectCommand");
    EXPECT_TRUE(RequestFrame::commands.empty());
    EXPECT_EQ(view->GetLocationName(), "x");

    FollowLink("x.htm?QuorHttpConnectCommand=&a");
    EXPECT_EQ(RequestFrame::commands, std::vector<UINT>{30244});

    FollowLink("a&report&1101");
    ASSERT_EQ(ItemPage::shown.size(), 1u);
    EXPECT_EQ(ItemPage::shown[0].value0, 130);
    EXPECT_EQ(ItemPage::shown[0].value1, 0x8100);
    EXPECT_EQ(ItemPage::shown[0].code.marketType, 0x1101);
    FollowLink("a&report&1101&上证");
    ASSERT_EQ(ItemPage::shown.size(), 2u);
    EXPECT_EQ(ItemPage::shown[1].value1, 0x8300);
    EXPECT_EQ(ItemPage::shown[1].GetName(), "上证");

    FollowLink("a&file&doc？x.htm");
    ASSERT_EQ(RequestFrame::dragLinks.size(), 1u);
    EXPECT_EQ(RequestFrame::dragLinks[0].first, 4115u);
    EXPECT_EQ(RequestFrame::dragLinks[0].second.command, 1);
    EXPECT_EQ(std::string(RequestFrame::dragLinks[0].second.text), kx::GetProgramFolder() + "doc?x.htm");
    FollowLink("a&file&..\\x");
    EXPECT_TRUE(RequestFrame::dragLinks.empty());

    FollowLink("a&url&www.example.com/a？b");
    ASSERT_EQ(RequestFrame::dragLinks.size(), 1u);
    EXPECT_EQ(std::string(RequestFrame::dragLinks[0].second.text), "http://www.example.com/a?b");

    FollowLink("a&b&c");
    EXPECT_TRUE(RequestFrame::dragLinks.empty());
    EXPECT_NE(view->GetLocationURL().find("a&b&c"), std::string::npos);  // followed (and failed to load)
}

TEST_F(HtmlViewInPage, ExpressAndAddUserRequestsNeedAnOwnerAndAProgramPage)
{
    view->m_pOwner = &owner;
    const std::string express = "x.htm?QuorExpressCommand" + EncodeProfileText("abc", 3);
    FollowLink(express);
    ASSERT_EQ(RequestFrame::infoRequests.size(), 1u);
    EXPECT_EQ(RequestFrame::infoRequests[0].size(), 540u);

    // An add-account link on a page of the html folder is not the program's form.
    FollowLink("x.htm?QuorAddUsrCommand=1&user=a&password=b");
    EXPECT_TRUE(RequestFrame::infoRequests.empty());
    FollowLink("x.htm?QuorAddUsrCommand=12&user=a");
    EXPECT_TRUE(RequestFrame::infoRequests.empty());
    EXPECT_NE(view->GetLocationURL().find("QuorAddUsrCommand=12"), std::string::npos);

    // Pages of other hosts command nothing.
    kxtest::HttpTestServer http({{"/p.htm", kxtest::HttpTestServer::Ok(
                                                "<a id=c href=\"x.htm?QuorHttpConnectCommand=&a\">c</a>"
                                                "<a id=e href=\"" + express + "\">e</a><a id=r href=\"a&report&1101\">r</a>"
                                                "<a id=n target=_blank href=\"x.htm?QuorHttpConnectCommand=&a\">n</a>")}});
    view->Navigate2(http.url("/p.htm").c_str());
    ASSERT_TRUE(kxtest::WaitForPage(*view));
    RequestFrame::Clear();
    for (const char* id : {"c", "e", "r", "n"}) {
        view->ClickElement(*view->GetHtmlDocument()->GetElementById(id));
        kxtest::WaitForPage(*view);
    }
    EXPECT_TRUE(RequestFrame::commands.empty());
    EXPECT_TRUE(RequestFrame::infoRequests.empty());
    EXPECT_TRUE(ItemPage::shown.empty());
}

TEST_F(HtmlViewInPage, SizedPopupLinksOpenTheSharedPopup)
{
    FollowLink("p.htm&top=10&bottom=20&left=30&right=40&blank&formtop", " target=\"_blank\"");
    CDlgHtmlShow* popup = CKxHtmlView::GetSharedPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->GetSafeHwnd());
    EXPECT_EQ(WindowText(popup), "Velmora");
    CRect main;
    AfxGetMainWnd()->GetWindowRect(&main);
    CRect rect;
    popup->GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(30, 10, main.Width() - 40, main.Height() - 20));
    kxtest::WaitForPage(*popup->GetHtmlCtrl());
    EXPECT_NE(popup->GetHtmlCtrl()->GetLocationURL().find("p.htm&top=10"), std::string::npos);

    // A second link replaces the pop-up; one without the words opens here.
    FollowLink("q.htm&top=1&bottom=2&left=3&right=4&Blank&FormTop", " target=\"_blank\" title=\"标题\"");
    ASSERT_NE(CKxHtmlView::GetSharedPopup(), nullptr);
    EXPECT_EQ(WindowText(CKxHtmlView::GetSharedPopup()), "标题");
    FollowLink("plain.htm", " target=\"_blank\"");
    EXPECT_NE(view->GetLocationURL().find("plain.htm"), std::string::npos);
    CKxHtmlView::GetSharedPopup()->DestroyWindow();
}

TEST_F(HtmlViewInPage, PageLinksShowItemsThroughTheChooser)
{
    int chosen = 0;
    bool accept = true;
    CurrentHtmlViewSeams().chooseStock = [&](CWnd*, int mode, PageItem&) {
        chosen = mode;
        return accept;
    };
    EXPECT_TRUE(view->OpenPageLink("130;5"));
    EXPECT_EQ(chosen, 0x1000);
    ASSERT_EQ(ItemPage::shown.size(), 1u);
    EXPECT_EQ(ItemPage::shown[0].value1, 0x8005);
    EXPECT_EQ(ItemPage::shown[0].code.marketType, 0x1101);
    // The main menu's page links take the same road.
    ASSERT_TRUE(CurrentMainCommandSeams().openPageLink);
    CurrentMainCommandSeams().openPageLink("272;74");
    ASSERT_EQ(ItemPage::shown.size(), 2u);
    EXPECT_EQ(ItemPage::shown[1].value1, 74 | 0x100);
    ItemPage::shown.pop_back();
    accept = false;
    EXPECT_FALSE(view->OpenPageLink("130;5"));
    EXPECT_FALSE(view->OpenPageLink("80"));
    EXPECT_FALSE(view->OpenPageLink("999;1"));
    EXPECT_EQ(ItemPage::shown.size(), 1u);
    CurrentHtmlViewSeams().chooseStock = nullptr;
}

TEST_F(HtmlViewInPage, IndexPageLinksNeedNoChooser)
{
    EXPECT_FALSE(view->OpenPageLink("16"));  // no such index loaded
    ReleaseAllMarkets();
    auto market = std::make_unique<MarketRecord>(MarketType::Shanghai);
    market->subMarketCount = 1;
    market->subMarkets[0].marketType = MarketType::Shanghai;
    ASSERT_TRUE(market->ResizeStockList(1));
    StockCodeInfo* index = market->GetMarketStock(0);
    index->code = StockCode{MarketType::Shanghai, {'1', 'B', '0', '0', '0', '7'}};
    market->AddStockToIndexes("1B0007", "上证指数", "SZZS", 0);
    market->SetStockCount(1);
    AddMarketInfo(std::move(market));
    bool asked = false;
    CurrentHtmlViewSeams().chooseStock = [&](CWnd*, int, PageItem&) { return asked = true; };
    EXPECT_TRUE(view->OpenPageLink("16"));
    EXPECT_FALSE(asked);
    ASSERT_EQ(ItemPage::shown.size(), 1u);
    EXPECT_EQ(ItemPage::shown[0].value0, 16);
    EXPECT_EQ(ItemPage::shown[0].code, index->code);
    CurrentHtmlViewSeams().chooseStock = nullptr;
    ReleaseAllMarkets();
}

TEST_F(HtmlViewInPage, KeysGoToThePageFrameAndTheCurrentView)
{
    const auto translate = [this](UINT message, WPARAM key) {
        MSG msg{view->m_hWnd, message, key, 0, 0};
        return view->PreTranslateMessage(&msg);
    };
    // Without an owner typed characters go to the keyboard wizard of the page.
    EXPECT_TRUE(translate(WM_CHAR, 'a'));
    EXPECT_FALSE(translate(WM_CHAR, 13));
    EXPECT_EQ(RequestFrame::chars, std::vector<UINT>{'a'});
    // Left becomes Shift+Tab only while the message is handled.
    EXPECT_FALSE(translate(WM_KEYDOWN, VK_LEFT));
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);

    view->m_pOwner = &owner;
    EXPECT_TRUE(translate(WM_RBUTTONDOWN, 0));
    EXPECT_TRUE(translate(WM_CHAR, 'b'));
    EXPECT_EQ(RequestFrame::chars, (std::vector<UINT>{'a', 'b'}));

    view->m_bForwardFunctionKeys = 1;
    auto* current = dynamic_cast<pagetest::RecordingView*>(GetActiveChildFrame(nullptr)->GetCurrentView());
    ASSERT_NE(current, nullptr);
    current->received.clear();
    EXPECT_FALSE(translate(WM_KEYDOWN, VK_F5));
    ASSERT_FALSE(current->received.empty());
    EXPECT_EQ(current->received.back().message, UINT(WM_KEYDOWN));
    EXPECT_EQ(current->received.back().wParam, WPARAM(VK_F5));
}

TEST_F(HtmlViewInPage, WithoutOwnerOrStartAddressTheUsersHomePageOpens)
{
    SetKeptLogin("trader", "pw");
    view->OnInitialUpdate();
    EXPECT_EQ(HomeAddressText(), GetInfoSiteBase() + "/softHtm/index?yn=trader&pn=" + MD5HexDigest("pw"));
    view->Stop();
    SetKeptLogin("", "");
}

TEST(IndexDownload, RequestRecord)
{
    const std::vector<uint8_t> request = BuildIndexDownloadRequest("index\\sh.idx");
    ASSERT_EQ(request.size(), 276u);
    EXPECT_EQ(request[0] | request[1] << 8, 8);
    EXPECT_STREQ(reinterpret_cast<const char*>(&request[16]), "index\\sh.idx");
    const std::vector<uint8_t> next = BuildIndexDownloadRequest(std::string(300, 'x'));
    EXPECT_EQ(uint8_t(next[2] - request[2]), 1);  // the shared serial, incremented first
    EXPECT_EQ(next[275], 'x');
}

}  // namespace
