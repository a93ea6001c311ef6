// The information page of a security: its requests (index, content, custom
// text, web addresses), the tabs its index answers make, how answers are
// shown, and its text view's colours, scrolling, margins and keys.
#include "ShellTestSupport.h"
#include "StocksTestSupport.h"

#include <FrameTestSupport.h>
#include <InfoFiles.h>
#include <InfoPageRules.h>
#include <InfoPath.h>
#include <InfoTextCtrl.h>
#include <ViewInfo.h>

#include <ApplicationProfile.h>
#include <ChildFrame.h>
#include <KxBaseView.h>
#include <QuorPrintWnd.h>
#include <KxDocTemplate.h>
#include <ShellIds.h>
#include <PublicData.h>
#include <QuorCoolTab.h>
#include <RequestBatch.h>
#include <SysPath.h>

#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Print.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <QPainter>

namespace {

// A page frame that keeps the requests and commands it is given.
class InfoFrame : public CChildFrame {
    DECLARE_DYNCREATE(InfoFrame)
public:
    // Static because the template creates the frame itself. The lists outlive a test, so SetUp
    // clears them and ShowPage clears the requests again.
    static inline std::vector<std::vector<uint8_t>> requests;
    static inline std::vector<UINT> commands;
    int SendDataRequest(const void* buffer, int length, int, int) override
    {
        // The bytes are copied, as the buffer belongs to the caller and may be gone when the test
        // looks at the request.
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        requests.emplace_back(bytes, bytes + length);
        return 1;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word is the command's number; the high word may hold a notification code. The
        // base class still gets the command, so recording does not change what it does.
        commands.push_back(LOWORD(wParam));
        return CChildFrame::OnCommand(wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(InfoFrame, CChildFrame)

constexpr int32_t kInfoPageType = 28491;

// Reads a text field of fixed size. It stops at the first zero or at the field's end, so a field
// filled to its last byte is read without running on.
std::string Field(const std::vector<uint8_t>& packet, size_t at, size_t size)
{
    const char* text = reinterpret_cast<const char*>(packet.data() + at);
    return std::string(text, strnlen(text, size));
}

std::string SettingFile(const char* name) { return GetSysPath(SysPathSetting) + name; }

// An answer as the server sends it: key text at 32, data length at 416.
std::string Answer(uint16_t type, uint32_t key, const std::string& keyText, const std::string& data,
                   int serial = AdvanceRequestSerial(0))
{
    // The header is zeroed, so fields not set below read as empty.
    std::string answer(420, '\0');
    kx::WriteAt<uint16_t>(answer.data(), 0, type);
    // When no serial is given, the default is worked out anew at each call, so an answer carries
    // the serial valid at that moment.
    answer[2] = char(serial);
    kx::WriteAt<uint32_t>(answer.data(), 4, key);
    // At most 128 bytes are copied, the size of the key text field; a longer key is cut.
    std::memcpy(answer.data() + 32, keyText.data(), std::min<size_t>(keyText.size(), 128));
    kx::WriteAt<int32_t>(answer.data(), 416, int32_t(data.size()));
    return answer + data;
}

// The data of an index answer: a 16-byte head beginning with kxinfo, then one record per title. No
// titles give the head alone.
std::string IndexData(const std::vector<std::string>& titles)
{
    std::string data(16, '\0');
    std::memcpy(data.data(), "kxinfo", 6);
    for (size_t i = 0; i < titles.size(); ++i) {
        InfoRecord entry{};
        entry.SetInt32(3, 20240102);
        std::memcpy(entry.TitleField(), titles[i].data(), titles[i].size());
        // The files are named f0, f1 and so on by position, so a content request shows by its path
        // which entry it came from.
        const std::string file = "f" + std::to_string(i);
        std::memcpy(entry.FileField(), file.data(), file.size());
        entry.SetInt32(159, 100);
        data.append(reinterpret_cast<const char*>(entry.bytes), sizeof entry.bytes);
    }
    return data;
}

const std::vector<std::string> kFiveTitles = {"最新提示", "公司概况", "财务分析", "股东研究", "分红扩股"};
// The key text of the F10 setting as the page sends it, with %s left in and the two middle parts
// blank.
const std::string kF10Key = "%sF10资讯路径; ; ;infopath.ini";

// A recording profile in place of the application's.
class MemoryProfile : public ApplicationProfile {
public:
    // Section and key joined by a slash, such as system/F10背景颜色.
    std::map<std::string, std::string> values;
    // Numbers are not kept: every question gets the caller's default.
    int GetProfileInt(const char*, const char*, int defaultValue) override { return defaultValue; }
    std::string GetProfileString(const char* section, const char* key, const char* defaultValue) override
    {
        const auto found = values.find(std::string(section) + "/" + key);
        // A value never written gives the caller's default, so tests can tell a missing entry from
        // a stored one.
        return found == values.end() ? defaultValue : found->second;
    }
    bool WriteProfileString(const char* section, const char* key, const char* value) override
    {
        values[std::string(section) + "/" + key] = value;
        return true;
    }
};

// Opens one information page in a running program and plays the server: requests end up in
// InfoFrame, and answers are handed straight to the page, without any connection.
class InfoPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The file and the vendor are set before the page opens, so its first look at the settings
        // already finds V's templates.
        kx::DeleteFilePath(SettingFile("infopath.ini"));
        WritePrivateProfileString("V", "上证F10资讯路径", "f10/%s.idx;f10/%s.txt", SettingFile("infopath.ini").c_str());
        SetInfoVendor("V", false);
        InfoFrame::requests.clear();
        InfoFrame::commands.clear();
        ResetClientStartupForTests();
        m_saved = CurrentStartupServices();
        // The services must be replaced before the program starts and are restored after it has
        // ended.
        CurrentStartupServices() = kxshelltest::RecordingStartupServices(m_record);
        m_program = std::make_unique<kxshelltest::ProgramUnderTest>([](CKxControlApp& app) {
            app.GetDocManager().AddDocTemplate(new CKxMultiDocTemplate(
                kInfoPageType, IDR_MENU_REPORT, RUNTIME_CLASS(CKxDoc), RUNTIME_CLASS(InfoFrame), RUNTIME_CLASS(CViewInfo)));
        });
        // Gives the page a market with an index and the security 600000, which ShowPage uses
        // unless told otherwise.
        ApplyFreshBlock(ShanghaiBlock(20240102, {{"1A0001", "上证指数", 0x1100}, {"600000", "蒲帆银行", 0x1101}}));
        frame = shellpages::OpenPageByType(kInfoPageType, TRUE);
        ASSERT_NE(frame, nullptr);
        page = dynamic_cast<CViewInfo*>(frame->GetMainView());
        ASSERT_NE(page, nullptr);
        m_savedHooks = GetViewHostHooks();
        // The page counts as active even though nobody brings its window to the front. The hook
        // captures the fixture, so TearDown puts the old hooks back.
        GetViewHostHooks().activeChildFrame = [this] { return static_cast<CWnd*>(frame); };
        // A fixed size keeps line breaks and pictures independent of the screen.
        frame->MoveWindow(0, 0, 640, 420);
        KxPumpMessagesFor(10);
    }
    void TearDown() override
    {
        // The program and its pages end first, while the hooks and services they may still ask are
        // in place.
        m_program.reset();
        GetViewHostHooks() = m_savedHooks;
        CurrentStartupServices() = m_saved;
        SetInfoVendor("", false);
    }

    // Shows a sub-page for a security and leaves in InfoFrame::requests only what this showing
    // sent.
    void ShowPage(int32_t subPage, const char* code = "600000")
    {
        PageItem item{};
        item.value0 = 80;
        item.value1 = subPage;
        item.code = MakeCode(0x1101, code);
        page->SetPageItem(&item);
        // Cleared after SetPageItem and just before RequestAll, so requests from opening the page
        // or setting the item do not count.
        InfoFrame::requests.clear();
        page->RequestAll();
    }
    // Hands the page one complete answer directly, without the message loop. The notice only
    // points into the string, which is enough because the call is over before the string goes
    // away.
    void Deliver(const std::string& answer)
    {
        CommNotify notify{};
        notify.event = 4;
        notify.data = answer.data();
        notify.totalLength = int32_t(answer.size());
        page->HandlePageData(0, &notify);
    }
    std::string ViewText() const
    {
        std::string text;
        page->GetTextView()->GetWindowText(text);
        return text;
    }

    kxshelltest::StartupRecord m_record;
    StartupServices m_saved;
    ViewHostHooks m_savedHooks;
    std::unique_ptr<kxshelltest::ProgramUnderTest> m_program;
    CKxChildFrame* frame = nullptr;
    CViewInfo* page = nullptr;
};

TEST_F(InfoPage, IndexRequestThenTabsThenFirstContent)
{
    ShowPage(96);
    // One request only: the page cannot ask for a content before the index has told it the files.
    ASSERT_EQ(InfoFrame::requests.size(), 1u);
    const std::vector<uint8_t>& index = InfoFrame::requests[0];
    ASSERT_EQ(index.size(), 420u);
    EXPECT_EQ(kx::ReadAt<uint16_t>(index.data(), 0), 0x0502);
    EXPECT_EQ(index[3], 4);
    EXPECT_EQ(kx::ReadAt<uint32_t>(index.data(), 4), page->RequesterKey());
    EXPECT_EQ(kx::ReadAt<uint16_t>(index.data(), 16), 50);
    // The setting's name goes out with %s still in it, whereas the path after it already has the
    // code 600000 filled in.
    EXPECT_EQ(Field(index, 36, 128), kF10Key);
    EXPECT_EQ(Field(index, 228, 192), "f10/600000.idx");

    Deliver(Answer(0x0502, page->RequesterKey(), kF10Key, IndexData(kFiveTitles)));
    ASSERT_EQ(page->GetIndexStrip()->GetItemCount(), 5);
    EXPECT_EQ(page->GetIndexStrip()->GetCurSel(), 0);
    // Handling the index answer selects the first tab and at once asks for its content, without a
    // further call by the test.
    ASSERT_EQ(InfoFrame::requests.size(), 2u);
    const std::vector<uint8_t>& content = InfoFrame::requests[1];
    EXPECT_EQ(kx::ReadAt<uint16_t>(content.data(), 0), 0x0503);
    EXPECT_EQ(Field(content, 164, 64), "最新提示");
    // The second template f10/%s.txt is filled with the record's file name f0, not with the
    // security's code.
    EXPECT_EQ(Field(content, 228, 192), "f10/f0.txt");

    Deliver(Answer(0x0503, page->RequesterKey(), kF10Key, "最新提示的正文"));
    EXPECT_EQ(ViewText(), "最新提示的正文");
    // State 0 means the text view is showing; 1, in the tests below, means the browser.
    EXPECT_EQ(page->GetBrowserState(), 0);
}

TEST_F(InfoPage, ForeignSerialsAndPagesChangeNothing)
{
    ShowPage(96);
    // Everything fits except the serial, which is one too high, so the answer must make no tabs.
    Deliver(Answer(0x0502, page->RequesterKey(), kF10Key, IndexData(kFiveTitles), AdvanceRequestSerial(0) + 1));
    EXPECT_EQ(page->GetIndexStrip()->GetItemCount(), 0) << "another serial";
    // The same index with the current serial is taken, so the next check fails only on the key.
    // That content names a requester one higher and must not reach the view.
    Deliver(Answer(0x0502, page->RequesterKey(), kF10Key, IndexData(kFiveTitles)));
    Deliver(Answer(0x0503, page->RequesterKey() + 1, kF10Key, "别的页面"));
    EXPECT_EQ(ViewText(), "") << "a content answer of another page";
}

TEST_F(InfoPage, FewerTabsThanTheRememberedPositionSelectTheFirst)
{
    ShowPage(96);
    Deliver(Answer(0x0502, page->RequesterKey(), kF10Key, IndexData(kFiveTitles)));
    // Moves to the last of five tabs and reports it as a click would, so that the page remembers
    // position 4.
    page->GetIndexStrip()->SetCurSel(4, TRUE);
    page->OnTabNotify(kTabSelected);
    // The new index has two entries, and position 4 no longer exists; the page must fall back to
    // tab 0.
    Deliver(Answer(0x0502, page->RequesterKey(), kF10Key, IndexData({"一", "二"})));
    EXPECT_EQ(page->GetIndexStrip()->GetItemCount(), 2);
    EXPECT_EQ(page->GetIndexStrip()->GetCurSel(), 0);
}

TEST_F(InfoPage, UrlTemplatesOpenInTheBrowserWithoutRequest)
{
    // Without %s the value is taken as a server path and leads to one request. With %s it is a web
    // address: the code replaces %s, while %2F and %n stay as written.
    const struct {
        const char* value;
        size_t requests;
        int browser;
        const char* url;
    } cases[] = {
        {"http://x/f10.htm", 1, 0, ""},
        {"http://x/%s.htm", 0, 1, "http://x/600000.htm"},
        {"http://x/%s/%2F%n.htm", 0, 1, "http://x/600000/%2F%n.htm"},
    };
    for (const auto& c : cases) {
        WritePrivateProfileString("V", "上证F10资讯路径", c.value, SettingFile("infopath.ini").c_str());
        // Clears what the last case left, so that the address checked afterwards was set by this
        // one.
        page->SetUrlTemplate("");
        ShowPage(96);
        EXPECT_EQ(InfoFrame::requests.size(), c.requests) << c.value;
        EXPECT_EQ(page->GetBrowserState(), c.browser) << c.value;
        EXPECT_EQ(page->GetUrlTemplate(), c.url) << c.value;
    }
}

TEST_F(InfoPage, AnUrlTemplateOpensInAPageWithoutItsTextView)
{
    WritePrivateProfileString("V", "上证F10资讯路径", "http://x/%s.htm", SettingFile("infopath.ini").c_str());
    // A page whose text view was never made, as after a failed creation.
    class PageWithoutChildren : public CViewInfo {
    protected:
        // Calls the grandparent's OnCreate and so leaves out the step that makes the text view and
        // the other children.
        int OnCreate(LPCREATESTRUCT create) override { return CViewCutPage::OnCreate(create); }
    };
    auto* bare = new PageWithoutChildren;
    ASSERT_TRUE(bare->CreateEx(0, nullptr, "info", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), frame, 0xE902));
    ASSERT_EQ(bare->GetTextView(), nullptr);
    PageItem item{};
    item.value0 = 80;
    item.value1 = 96;
    item.code = MakeCode(0x1101, "600000");
    bare->SetPageItem(&item);
    InfoFrame::requests.clear();
    // The address must open without touching the missing text view, and no request may go out.
    bare->RequestAll();
    EXPECT_TRUE(InfoFrame::requests.empty());
    EXPECT_EQ(bare->GetBrowserState(), 1);
    EXPECT_EQ(bare->GetUrlTemplate(), "http://x/600000.htm");
    bare->DestroyWindow();
}

TEST_F(InfoPage, UserDefinedPages)
{
    const std::string file = SettingFile("userdefinfo.ini");
    kx::DeleteFilePath(file);
    // Entries are counted through all sections from 0, and sub-page 28514 stands for entry 0. So
    // 页1 is 28514, 页2 is 28515 and 页3 is 28516.
    WritePrivateProfileString("A", "页1", "1,http://a/", file.c_str());
    // The figure before the comma chooses the way: 1 opens the rest as an address, 0 asks the
    // server for it. A value without a comma, such as xyz, is asked for as a whole.
    WritePrivateProfileString("B", "页2", "0,abc", file.c_str());
    WritePrivateProfileString("B", "页3", "xyz", file.c_str());

    ShowPage(28514);
    EXPECT_TRUE(InfoFrame::requests.empty());
    EXPECT_EQ(page->GetBrowserState(), 1);

    ShowPage(28515);
    ASSERT_EQ(InfoFrame::requests.size(), 1u);
    const std::vector<uint8_t>& custom = InfoFrame::requests[0];
    EXPECT_EQ(kx::ReadAt<uint16_t>(custom.data(), 0), 0x0504);
    EXPECT_EQ(Field(custom, 228, 192), "abc");
    // A custom text request carries neither key text nor title; its path at 228 is all that names
    // it.
    EXPECT_EQ(custom[36], 0);
    EXPECT_EQ(Field(custom, 164, 64), "");
    EXPECT_EQ(page->GetPageTitle(), "页2");
    Deliver(Answer(0x0504, page->RequesterKey(), "", "自定义内容"));
    EXPECT_EQ(ViewText(), "自定义内容");

    ShowPage(28516);
    ASSERT_EQ(InfoFrame::requests.size(), 1u);
    EXPECT_EQ(Field(InfoFrame::requests[0], 228, 192), "xyz");

    // 28513 lies one before the first entry and gives -1, which must send nothing.
    ShowPage(28513);
    EXPECT_TRUE(InfoFrame::requests.empty()) << "entry -1 shows nothing";
}

TEST_F(InfoPage, HtmlContentGoesToTheLocalPageWithItsHeader)
{
    ShowPage(96);
    // With mode -1 the page judges by the content itself, and four bytes starting with a tag are
    // enough for the browser.
    page->ShowContent("<p>x", -1);
    EXPECT_EQ(page->GetBrowserState(), 1);
    std::string written;
    // The local file is named after the sub-page, here 96.
    ASSERT_TRUE(kx::ReadWholeFile(GetSysPath(SysPathHtml) + "96.htm", written));
    CPublicData* settings = GetPublicData();
    // The BASEFONT part depends on whether the settings hold a font for the page, so the expected
    // header is put together accordingly.
    const bool font = settings && settings->GetFontItem(kInfoFontItem) && settings->GetFontItem(kInfoFontItem)->m_font;
    const std::string expected = std::string("<HEAD>") + (font ? "<BASEFONT face=宋体 size=2 >" : "") +
                                 "</HEAD><BODY text=RGB(255,255,0) bgColor=RGB(0,0,0) ></body><p>x";
    EXPECT_EQ(written, expected);

    // The browser page it opened is now the page's sub-page, and names the file.
    page->ShowContent("<p>y", -1, "<b>");
    ASSERT_TRUE(kx::ReadWholeFile(page->LocalPageFile(), written));
    EXPECT_NE(written.find("<title>&lt;b&gt;</title>"), std::string::npos) << written;
}

TEST_F(InfoPage, ContentKinds)
{
    const std::string www255 = "www." + std::string(251, 'a');
    const struct {
        std::string content;
        int mode;
        int browser;
    } cases[] = {
        {"<p>", -1, 0},
        {www255, -1, 1},
        {www255 + "a", -1, 0},
        {"http://a\r\nhttp://b", -1, 0},
        {"http://a\r\nhttp://b", 1, 1},
    };
    // The page is shown once only, so each case also checks the change from the state the one
    // before it left.
    ShowPage(96);
    for (const auto& c : cases) {
        page->ShowContent(c.content, c.mode);
        EXPECT_EQ(page->GetBrowserState(), c.browser) << c.content.size() << " mode " << c.mode;
    }
}

TEST_F(InfoPage, PagePicture)
{
    ShowPage(96);
    Deliver(Answer(0x0502, page->RequesterKey(), kF10Key, IndexData(kFiveTitles)));
    page->GetIndexStrip()->SetCurSel(1, TRUE);
    // SetCurSel only moves the strip's mark; the notification is what makes the page ask for the
    // tab's content.
    page->OnTabNotify(kTabSelected);
    ASSERT_FALSE(InfoFrame::requests.empty());
    // The last request must be for the second tab, or the text delivered next would stand under
    // the wrong title.
    ASSERT_EQ(Field(InfoFrame::requests.back(), 164, 64), "公司概况");
    Deliver(Answer(0x0503, page->RequesterKey(), kF10Key,
                   "公司概况\r\n\r\n公司名称：上海蒲帆发展银行股份有限公司\r\n上市日期：1999-11-10\r\n"
                   "主营业务：吸收公众存款；发放短期、中期和长期贷款；办理结算。"));
    KxPumpMessagesFor(20);
    EXPECT_FALSE(kxshelltest::SaveWindowPicture(frame->m_hWnd, "info-f10-page.png").empty());
}

// The preview of the text shows dotted guides at its four margins: on the
// previewed paper the left guide's column is dotted, its neighbour is not.
TEST_F(InfoPage, PrintPreviewDrawsTheTextMarginGuides)
{
    ShowPage(96);
    Deliver(Answer(0x0502, page->RequesterKey(), kF10Key, IndexData(kFiveTitles)));
    Deliver(Answer(0x0503, page->RequesterKey(), kF10Key, "公司概况\r\n\r\n主营业务：吸收公众存款；发放贷款。"));
    // Opens the real preview window for the picture; the guides are then measured on a bitmap
    // drawn separately below.
    page->OnFilePrintPreview();
    CQuorPrintWnd* preview = page->GetPreviewFrame();
    ASSERT_NE(preview, nullptr);
    KxPumpMessagesFor(50);
    EXPECT_FALSE(kxshelltest::SaveWindowPicture(preview->m_hWnd, "info-print-preview.png").empty());

    CClientDC screen(page);
    CDC paper;
    CBitmap bitmap;
    ASSERT_TRUE(paper.CreateCompatibleDC(&screen));
    // Made compatible with the screen, because a fresh memory device holds a monochrome bitmap and
    // would give no colours.
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 850, 1100));
    CBitmap* old = paper.SelectObject(&bitmap);
    paper.FillSolidRect(0, 0, 850, 1100, RGB(255, 255, 255));
    paper.SetTextColor(RGB(0, 0, 0));
    CPrintInfo info;
    // Marks the drawing as a preview, which is when the guides are expected.
    info.m_bPreview = TRUE;
    info.m_rectDraw = CRect(0, 0, 850, 1100);
    page->OnPrint(&paper, &info);
    const int dpi = paper.GetDeviceCaps(LOGPIXELSX);
    // Margins are kept in twips, 1440 to the inch, and must be turned into pixels of this device
    // to find the guide's column.
    const int left = TwipsToDevice(page->GetTextView()->Margins()[0], dpi);
    const int top = TwipsToDevice(page->GetTextView()->Margins()[1], dpi);
    const auto darkInColumn = [&](int x) {
        int dark = 0;
        // Counts between the upper margin and the same distance from the lower edge, which leaves
        // header and footer out.
        for (int y = top + 1; y < paper.GetDeviceCaps(VERTRES) - top; ++y)
            dark += GetRValue(paper.GetPixel(x, y)) < 128;
        return dark;
    };
    // A dotted line leaves gaps, so more than 100 dark pixels are enough. Three columns further
    // some text may still be hit, hence fewer than 20 rather than none.
    EXPECT_GT(darkInColumn(left), 100) << "the left guide at " << left;
    EXPECT_LT(darkInColumn(left + 3), 20);
    // The bitmap must be selected out of the device before both are destroyed.
    paper.SelectObject(old);
    preview->SendMessage(WM_CLOSE);
    KxPumpMessagesFor(10);
    EXPECT_FALSE(page->GetTextView()->IsPrinting()) << "the preview's end clears the printing state";
}

// A text longer than a page prints on as many pages as the preview counts,
// inside the page's margins and dark on the white paper: every line once,
// the second page going on with the line after the first page's last.
TEST_F(InfoPage, ALongTextPrintsOnPagesWithEveryLineOnce)
{
    ShowPage(96);
    // Enough lines to need a second page. Each is short enough not to wrap, so printed rows and
    // text lines can be compared one to one.
    constexpr int kLines = 90;
    std::string text;
    for (int line = 1; line <= kLines; ++line)
        text += "LINE " + std::to_string(line) + "\r\n";
    page->GetTextView()->ShowText(text);

    // The paper is the device, as a printer's page is: header and footer
    // go to its edges, outside the text's margins.
    CClientDC screen(page);
    CDC paper;
    CBitmap bitmap;
    ASSERT_TRUE(paper.CreateCompatibleDC(&screen));
    const CSize size(paper.GetDeviceCaps(HORZRES), paper.GetDeviceCaps(VERTRES));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, size.cx, size.cy));
    CBitmap* old = paper.SelectObject(&bitmap);
    CPrintInfo info;
    info.m_rectDraw = CRect(CPoint(0, 0), size);
    // Divides the text into pages. Neither the page count nor the page starts can be read before
    // this call.
    page->OnBeginPrinting(&paper, &info);
    const CRichEditPages& pages = page->GetTextView()->PrintedPages();
    ASSERT_GE(info.GetMaxPage(), 2u) << "the footer's page count";
    // The highest page number told to the printing code must equal the number of pages the text
    // view worked out.
    EXPECT_EQ(info.GetMaxPage(), pages.GetPageCount());

    const PageMargins& margins = page->GetTextView()->Margins();
    const int dpi = paper.GetDeviceCaps(LOGPIXELSX);
    // The text's area on the paper: left and top margins measured from 0, right and bottom margins
    // taken off the paper's size.
    const CRect area(TwipsToDevice(margins[0], dpi), TwipsToDevice(margins[1], dpi),
                     size.cx - TwipsToDevice(margins[2], dpi), size.cy - TwipsToDevice(margins[3], dpi));
    // Runs of rows with a dark pixel inside the margins: the printed lines.
    const auto printedLines = [&] {
        int lines = 0;
        bool inLine = false;
        for (int y = area.top + 1; y < area.bottom; ++y) {
            bool dark = false;
            for (int x = area.left + 1; x < area.right && !dark; ++x)
                dark = GetRValue(paper.GetPixel(x, y)) < 128;
            // Counts a line where a dark row follows a light one. inLine still holds the row above
            // at this point and is updated only afterwards.
            lines += dark && !inLine;
            inLine = dark;
        }
        return lines;
    };
    int printed = 0;
    // Pages are numbered from 1.
    for (UINT at = 1; at <= info.GetMaxPage(); ++at) {
        // The same bitmap serves for each page, so it is painted white again; otherwise the last
        // page's lines would be counted twice.
        paper.FillSolidRect(0, 0, size.cx, size.cy, RGB(255, 255, 255));
        info.m_nCurPage = at;
        page->OnPrint(&paper, &info);
        const int lines = printedLines();
        EXPECT_GT(lines, 0) << "page " << at;
        printed += lines;
    }
    // The sum over the pages catches both a line lost at a page break and one printed on two
    // pages.
    EXPECT_EQ(printed, kLines);
    const long second = pages.GetPageStart(2);
    CInfoTextCtrl* view = page->GetTextView();
    // Going from the character to its line and back to that line's start must return the same
    // character; otherwise the break would fall within a line.
    EXPECT_EQ(view->LineIndex(view->LineFromChar(second)), second) << "the second page starts inside a line";
    page->OnEndPrinting(&paper, &info);
    // The reference still names the view's own page list, which the end of printing has to empty.
    EXPECT_EQ(pages.GetPageCount(), 0u);
    paper.SelectObject(old);
}

TEST_F(InfoPage, TextMenuGreysWhatCannotRun)
{
    ShowPage(96);
    page->GetTextView()->ShowText("一行");
    // The menu and its page-turn submenu, both drawn over the page.
    std::vector<kxframetest::ShownItem> shown;
    std::vector<kxframetest::ShownItem> turns;
    // Set up before the menu is asked for, because SendMessage below returns only when the menu
    // has closed. The function runs while the menu is open.
    kxframetest::WhenPopupOpens([&](QMenu* popup) {
        shown = kxframetest::ShownItems(popup);
        // Waits for the submenu in turn, and must be set before the keys that open it are pressed.
        kxframetest::WhenPopupOpens(
            [&, popup](QMenu* submenu) {
                turns = kxframetest::ShownItems(submenu);
                const std::string path = kxshelltest::SaveWindowPicture(frame->m_hWnd, "info-text-menu.png", popup);
                const QString file = QString::fromLocal8Bit(kx::ToNativePath(path).c_str());
                QImage image(file);
                CRect window;
                frame->GetWindowRect(&window);
                QPainter painter(&image);
                // The picture begins at the frame's upper left corner, so the submenu's screen
                // position is reduced by the frame's.
                painter.drawPixmap(submenu->mapToGlobal(QPoint(0, 0)) - QPoint(window.left, window.top),
                                   submenu->grab());
                painter.end();
                image.save(file, "PNG");
                // One Escape for the submenu and one for the menu; with either left open the test
                // would hang in SendMessage.
                kxframetest::PressMenuKeys({Qt::Key_Escape, Qt::Key_Escape});
            },
            popup);
        kxframetest::PressMenuKeys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right});
    });
    CRect rect;
    page->GetTextView()->GetWindowRect(&rect);
    // WM_CONTEXTMENU takes its point in screen coordinates, hence the window rectangle and not the
    // client one.
    page->GetTextView()->SendMessage(WM_CONTEXTMENU, WPARAM(page->GetTextView()->m_hWnd.id),
                                     MAKELPARAM(rect.left + 40, rect.top + 40));
    KxPumpMessagesFor(50);
    ASSERT_FALSE(shown.empty());
    // The shown texts are UTF-8, so the expected ones are written as u8 literals.
    EXPECT_EQ(shown.front().text, reinterpret_cast<const char*>(u8"返回"));
    ASSERT_FALSE(turns.empty());
    EXPECT_EQ(turns.front().text, reinterpret_cast<const char*>(u8"向上自动翻行"));
    // The single line is at the top, so scrolling upwards has nowhere to go and must be grey.
    EXPECT_FALSE(turns.front().enabled) << "line 0";

    // From here the menu is loaded without being shown, so the states can be read by command
    // number.
    RegisterInfoPageResources();
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kInfoTextMenuId));
    CMenu* popup = menu.GetSubMenu(0);
    page->GetTextView()->EnableMenuItems(*popup);
    EXPECT_TRUE(popup->GetMenuState(32790, MF_BYCOMMAND) & MF_GRAYED) << "nothing selected";
    EXPECT_TRUE(popup->GetMenuState(32794, MF_BYCOMMAND) & MF_GRAYED) << "line 0";
    EXPECT_TRUE(popup->GetMenuState(32799, MF_BYCOMMAND) & MF_GRAYED) << "the text fits";
    // Selecting one character must free 32790, which was grey only for lack of a selection. The
    // states are worked out anew only by EnableMenuItems.
    page->GetTextView()->SetSel(0, 1);
    page->GetTextView()->EnableMenuItems(*popup);
    EXPECT_FALSE(popup->GetMenuState(32790, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(InfoPage, EscapeAndTradeKeys)
{
    ShowPage(96);
    // The key goes to the text view, which has the focus in use, and must come out at the frame as
    // command 29122.
    page->GetTextView()->SendMessage(WM_KEYDOWN, VK_F12);
    ASSERT_FALSE(InfoFrame::commands.empty());
    EXPECT_EQ(InfoFrame::commands.back(), 29122u);
}

// Offline, the local store answers the page's own requests from its files.
TEST_F(InfoPage, LocalStoreAnswersTabsTextAndCustomPages)
{
    // The store keeps its files by vendor and by the setting's name, the market's part filled in.
    const std::string folder = GetInfoDataPath() + "V\\上证F10资讯路径\\";
    ASSERT_TRUE(EnsureDirectory(folder, true));
    ASSERT_TRUE(kx::ReplaceFileAtomically(folder + "600000.idx", IndexData(kFiveTitles)));
    ASSERT_TRUE(kx::ReplaceFileAtomically(folder + "f0.txt", "本地的最新提示"));  // the server path's file name
    // Custom texts lie in the user's folder instead, under the bare name from the setting.
    ASSERT_TRUE(kx::ReplaceFileAtomically(GetUserInfoPath() + "abc", "本地的自定义内容"));
    const auto answerFromStore = [&] {
        ASSERT_FALSE(InfoFrame::requests.empty());
        // A copy, because delivering the answer can make the page send the next request, and the
        // growing list would move its entries.
        const std::vector<uint8_t> request = InfoFrame::requests.back();
        const std::vector<uint8_t> answer = BuildInfoAnswer(request.data(), request.size());
        ASSERT_FALSE(answer.empty());
        Deliver(std::string(answer.begin(), answer.end()));
    };

    ShowPage(96);
    // The first answer makes the tabs and causes the content request; the second call finds that
    // request at the end of the list and answers it.
    answerFromStore();
    EXPECT_EQ(page->GetIndexStrip()->GetItemCount(), 5);
    answerFromStore();
    EXPECT_EQ(ViewText(), "本地的最新提示");

    const std::string file = SettingFile("userdefinfo.ini");
    kx::DeleteFilePath(file);
    WritePrivateProfileString("B", "页2", "0,abc", file.c_str());
    // The file was written anew with one entry, so 页2 is now entry 0 and is reached as 28514.
    ShowPage(28514);
    answerFromStore();
    EXPECT_EQ(ViewText(), "本地的自定义内容");
}

TEST(InfoTextView, AutoScrollTiming)
{
    bool fix = false;
    // A step of one pixel up or down ticks each second whatever the option says. A larger step
    // takes the option as seconds: 2.5 gives 2500 ms.
    EXPECT_EQ(AutoScrollInterval(1, "5", fix), 1000u);
    EXPECT_EQ(AutoScrollInterval(-1, "5", fix), 1000u);
    EXPECT_EQ(AutoScrollInterval(20, "2.5", fix), 2500u);
    EXPECT_FALSE(fix);
    // An interval of 0 would never pause, so it becomes 1000 ms and fix tells the caller to
    // correct the stored option.
    EXPECT_EQ(AutoScrollInterval(20, "0", fix), 1000u);
    EXPECT_TRUE(fix) << "the option becomes \"1\"";
    EXPECT_EQ(AutoScrollInterval(20, nullptr, fix), 1000u);
    // The line height comes in tenths: 210 is 21 pixels, and a height of 400 gives 20 lines. A
    // height of 5 tenths comes to 0 whole pixels, where 10 is returned instead of dividing.
    EXPECT_EQ(AutoScrollPageStep(400, 210, 0), 20);
    EXPECT_EQ(AutoScrollPageStep(400, 5, 0), 10) << "a line height of 0 tenths";
    // Three lines of 21 pixels need 63 of the 100 available and fit; thirty need 630 and do not.
    EXPECT_TRUE(RestOfTextFits(210, 0, 3, 0, 100));
    EXPECT_FALSE(RestOfTextFits(210, 0, 30, 0, 100));
}

TEST(InfoTextView, PageColoursAndMargins)
{
    COLORREF colour = 0;
    // A missing part counts as 0, so two numbers are enough; an empty text is refused.
    ASSERT_TRUE(ParsePageColour("255,0", colour));
    EXPECT_EQ(colour, RGB(255, 0, 0));
    EXPECT_FALSE(ParsePageColour("", colour));
    ASSERT_TRUE(ParsePageColour("300,1,2", colour));
    // 300 - 256 = 44.
    EXPECT_EQ(colour, RGB(44, 1, 2)) << "cut to 8 bits";

    // Left, top, right and bottom in twips. 612 is 0x264, which is stored as EGCAAAAA: 4, 6, 2,
    // then zeros.
    const PageMargins defaults{612, 1440, 1179, 1440};
    for (const char* stored : {"", "ABC", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "EGCAAAAAAKFAAAAALJEAAAAAAKFAAAAA",
                               "EGCAAAAAA;FAAAAA<;EAAAAAA;FAAAAA"}) {
        // Starts with other values, so the defaults can only come from the call. Empty, short or
        // unusable texts also count as success and give the defaults.
        PageMargins margins{1, 2, 3, 4};
        ASSERT_TRUE(DecodePageMargins(stored, margins)) << stored;
        EXPECT_EQ(margins, defaults) << stored;
    }
    // A stored rectangle other than the defaults comes back as stored: low nibble first, 'A' + value.
    PageMargins margins{};
    ASSERT_TRUE(DecodePageMargins("BAAAAAAACAAAAAAADAAAAAAAEAAAAAAA", margins));
    EXPECT_EQ(margins, (PageMargins{1, 2, 3, 4}));
    // 612 twips at 600 dots per inch are 612 * 600 / 1440 = 255.
    EXPECT_EQ(TwipsToDevice(612, 600), 255);
    EXPECT_EQ(TwipsToDevice(1440, 600), 600);
}

TEST_F(InfoPage, TextViewWritesItsMarginsOnClosing)
{
    MemoryProfile profile;
    ApplicationProfile* saved = GetApplicationProfile();
    // The view writes to whatever profile is set when it is destroyed, so the recording one is set
    // before the inner block and exchanged only after it.
    SetApplicationProfile(&profile);
    {
        CInfoTextCtrl view;
    }
    SetApplicationProfile(saved);
    // Four margins of eight letters each. Nothing was stored, so these are the defaults 612, 1440,
    // 1179 and 1440.
    EXPECT_EQ(profile.values["信息浏览-设置/szPageMargin"], "EGCAAAAAAKFAAAAALJEAAAAAAKFAAAAA");
}

TEST_F(InfoPage, ProfileColoursOnlyOnTheInformationPage)
{
    MemoryProfile profile;
    profile.values["system/F10背景颜色"] = "255,0";
    ApplicationProfile* saved = GetApplicationProfile();
    SetApplicationProfile(&profile);
    // The stored colour counts only for a frame showing this page type, so the type is checked
    // before relying on it.
    EXPECT_EQ(frame->GetPageType(), kInfoPageType);
    EXPECT_EQ(ReadPageColour(frame, "system", "F10背景颜色", RGB(1, 2, 3)), RGB(255, 0, 0));
    // Without a frame the stored value is not used, although it exists, and the caller's colour
    // comes back.
    EXPECT_EQ(ReadPageColour(nullptr, "system", "F10背景颜色", RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(ReadPageColour(frame, "system", "F10前景颜色", RGB(1, 2, 3)), RGB(1, 2, 3)) << "no value";
    SetApplicationProfile(saved);
}

TEST_F(InfoPage, TextViewAnswersAndTabMessages)
{
    ShowPage(96);
    // Messages are sent straight to the view, and each effect is checked as soon as SendMessage
    // returns.
    CInfoTextCtrl* view = page->GetTextView();
    view->ShowText("内容");
    view->SendMessage(kInfoTabTextMessage, kInfoTabClearText, 0);
    EXPECT_EQ(ViewText(), "");
    view->ShowText("短");
    // The command starts scrolling even for a text that fits; it is the first timer tick that
    // notices and sets the step back to 0.
    view->SendMessage(WM_COMMAND, 32799);
    EXPECT_NE(view->GetScrollStep(), 0);
    // The view uses its own address as timer id, so the tick must carry it to be taken for the
    // scroll timer.
    view->SendMessage(WM_TIMER, reinterpret_cast<WPARAM>(view));
    EXPECT_EQ(view->GetScrollStep(), 0) << "a text that fits stops at the first tick";
}

}  // namespace
