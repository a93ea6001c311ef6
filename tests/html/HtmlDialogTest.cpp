// The tabbed HTML dialog: one instance, the add-account form and its record,
// download blocks; and the information page as a trader sees it.
#include <gtest/gtest.h>

#include <KxHtmlDlg.h>
#include <KxHtmlView.h>
#include <RegisteredMessages.h>

#include <commlet/Commlet.h>

#include <kxplat/FileSystem.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cmath>
#include <cstring>

#include "GuiTestSupport.h"
#include "HtmlTestSupport.h"
#include "WidgetBackend.h"
#include "PageTestSupport.h"

namespace {

using pagetest::RecordingView;

// Takes the place of a real page frame: g_msgZiXunDataRequest is swallowed here and its bytes are
// kept, so a test can inspect what a form submission sent without any connection. All other
// messages go on to CChildFrame.
class InfoFrame : public CChildFrame {
    DECLARE_DYNCREATE(InfoFrame)
public:
    // Static, so the list outlives each frame and is shared by all the tests; SetUp has to empty
    // it.
    static inline std::vector<std::vector<uint8_t>> requests;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == g_msgZiXunDataRequest) {
            // wParam is the byte count and lParam the address. The bytes are copied, so the list
            // does not depend on the sender's buffer after the message returns.
            const auto* bytes = reinterpret_cast<const uint8_t*>(lParam);
            requests.emplace_back(bytes, bytes + wParam);
            return 0;
        }
        return CChildFrame::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(InfoFrame, CChildFrame)

class HtmlDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Page type 26201 is bound to InfoFrame here, which is what lets the downcast of the
        // opened page below succeed.
        program = std::make_unique<pagetest::PageProgram>(
            std::vector<pagetest::TestPageTemplate>{{26201, RUNTIME_CLASS(InfoFrame), RUNTIME_CLASS(RecordingView)}});
        auto* frame = DYNAMIC_DOWNCAST(InfoFrame, shellpages::OpenPageByType(26201, TRUE));
        ASSERT_NE(frame, nullptr);
        frame->MDIActivate();
        // Cleared after the page is open and active, so a request made while opening it cannot
        // upset the exact count a test expects.
        InfoFrame::requests.clear();
    }
    void TearDown() override
    {
        // The dialog is a single instance reached through GetHtmlDlg, so one left open would be
        // handed to the next test. It is destroyed while the program still exists.
        if (CKxHtmlDlg* dialog = GetHtmlDlg())
            dialog->DestroyWindow();
        program.reset();
    }
    std::unique_ptr<pagetest::PageProgram> program;
};

// INPUT elements are searched before SELECT ones, so an input wins if both carry the name. The
// result is null when nothing matches, and callers dereference it at once, so they must pass names
// the form has.
kx::html::Node* FieldNamed(kx::html::Document& document, const std::string& name)
{
    for (const char* tag : {"INPUT", "SELECT"})
        for (kx::html::Node* field : document.GetElementsByTagName(tag))
            if (field->GetAttribute("name") == name)
                return field;
    return nullptr;
}

TEST_F(HtmlDialog, OneWindowWithTheAddAccountFormWhoseSubmissionSendsTheRecord)
{
    CDialog* first = ShowHtmlDlg(SW_SHOW);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ShowHtmlDlg(SW_SHOW), first);
    CKxHtmlView* view = GetHtmlDlg()->GetView();
    ASSERT_NE(view, nullptr);
    // The fields can be looked up only once the page has loaded, so the wait comes before the
    // document is fetched.
    ASSERT_TRUE(kxtest::WaitForPage(*view));
    kx::html::Document* form = view->GetHtmlDocument();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(view->GetLocationName(), "添加账户");
    // The page itself supplies these three values; the test never sets them. The record checked
    // below is expected to hold 1, 1 and 5 at offsets 18, 56 and 57.
    EXPECT_EQ(view->GetFieldValue(*FieldNamed(*form, "QuorAddUsrCommand")), "1");
    EXPECT_EQ(view->GetFieldValue(*FieldNamed(*form, "limit")), "1");
    EXPECT_EQ(view->GetFieldValue(*FieldNamed(*form, "overtime")), "5");

    first->MoveWindow(100, 100, 520, 380);
    view->SetFieldValue(*FieldNamed(*form, "user"), "a");
    view->SetFieldValue(*FieldNamed(*form, "password"), "b");
    // Lets the move and the new field texts be laid out before the picture is taken.
    KxPumpPendingMessages();
    // The page's widgets are Qt's own, so the picture is the widget tree's.
    const std::string png = kx::GetProgramFolder() + "add-account.png";
    // The client area in the window's own coordinates, so the grab leaves out the dialog's border
    // and caption.
    const QRect client = kx::gui::WidgetBackend::Of(first->m_hWnd)->clientInWindow();
    ASSERT_TRUE(KxWidgetOf(first->m_hWnd)->grab(client).save(QString::fromStdString(kx::ToNativePath(png)), "PNG"));
    // The submission is handled within the click: the request is counted on the next line with no
    // messages pumped in between.
    view->ClickElement(*form->GetElementById("add"));
    ASSERT_EQ(InfoFrame::requests.size(), 1u);
    const std::vector<uint8_t>& record = InfoFrame::requests[0];
    ASSERT_EQ(record.size(), 190u);
    // The first two bytes are a little-endian number: 0x30 followed by 0x0B gives 0x0B30.
    EXPECT_EQ(record[0] | record[1] << 8, 0x0B30);
    EXPECT_EQ(record[18], 1);
    // The string comparison stops at a zero byte, so it also proves that the one-letter text at
    // offset 23 is terminated at 24; the same goes for offsets 39 and 40.
    EXPECT_STREQ(reinterpret_cast<const char*>(&record[23]), "a");
    EXPECT_STREQ(reinterpret_cast<const char*>(&record[39]), "b");
    EXPECT_EQ(record[56], 1);
    EXPECT_EQ(record[57], 5);
    EXPECT_EQ(record[62], 0);

    // Resizing to nothing leaves the children alone; closing lets a new one come.
    CRect before;
    view->GetWindowRect(&before);
    // The zero lParam means a client area of 0 by 0. The view must keep its old rectangle rather
    // than collapse.
    first->SendMessage(WM_SIZE, 0, 0);
    CRect after;
    view->GetWindowRect(&after);
    EXPECT_EQ(before, after);
    first->DestroyWindow();
    EXPECT_EQ(GetHtmlDlg(), nullptr);
    ASSERT_NE(ShowHtmlDlg(SW_SHOW), nullptr);
    ASSERT_TRUE(kxtest::WaitForPage(*GetHtmlDlg()->GetView()));
    EXPECT_EQ(GetHtmlDlg()->GetView()->GetLocationName(), "添加账户");
}

// A download block of items {name, data}; lengths may be overridden.
std::vector<uint8_t> DownloadBlock(uint16_t kind, const std::vector<std::pair<std::string, std::string>>& items,
                                   int32_t badLengthAt = -1)
{
    // A 20-byte header holds the kind in byte 0 and the item count in bytes 16 to 19. Each item
    // adds 264 bytes of its own header, its data and one zero byte. Items with 1, 2 and 3 bytes of
    // data therefore give 20 + 266 + 267 + 268 = 821 bytes.
    std::vector<uint8_t> block(20, 0);
    block[0] = uint8_t(kind);
    const auto count = int32_t(items.size());
    std::memcpy(&block[16], &count, 4);
    for (size_t i = 0; i < items.size(); ++i) {
        std::vector<uint8_t> item(264, 0);
        // Nothing checks the name's length: it must stay below 260 bytes to keep its terminating
        // zero and not reach the length field.
        std::memcpy(item.data(), items[i].first.data(), items[i].first.size());
        // The default badLengthAt of -1 matches no index, so every length is then the true one.
        const uint32_t length = int32_t(i) == badLengthAt ? 100000u : uint32_t(items[i].second.size());
        std::memcpy(&item[260], &length, 4);
        item.insert(item.end(), items[i].second.begin(), items[i].second.end());
        // This closing zero is not part of the stored length: "BB" is stored with length 2 but
        // takes three bytes.
        item.push_back(0);
        block.insert(block.end(), item.begin(), item.end());
    }
    return block;
}

// The notice lives on the stack and points into the caller's block. That works because SendMessage
// returns only after the dialog has handled it; a posted message would outlive both.
LRESULT SendBlock(CWnd* dialog, std::vector<uint8_t>& block, int32_t event = 1024)
{
    CommNotify notice{};
    notice.event = event;
    notice.totalLength = int32_t(block.size());
    notice.text = block.data();
    return dialog->SendMessage(g_msgDownloadOtherData, 0, reinterpret_cast<LPARAM>(&notice));
}

TEST_F(HtmlDialog, DownloadBlocksWriteCheckedItems)
{
    CDialog* dialog = ShowHtmlDlg(SW_SHOW);
    ASSERT_NE(dialog, nullptr);
    const std::string folder = kx::GetProgramFolder() + "dl\\";
    // Removes leftovers, so files from an earlier run cannot satisfy the checks. It also means
    // that handling the block has to create the folder.
    kx::RemoveFolderTree(folder);
    auto three = DownloadBlock(9, {{"dl\\a.txt", "A"}, {"dl\\b.txt", "BB"}, {"dl\\c.txt", "CCC"}});
    SendBlock(dialog, three);
    std::string bytes;
    for (const auto& [name, data] : {std::pair{"a.txt", "A"}, std::pair{"b.txt", "BB"}, std::pair{"c.txt", "CCC"}}) {
        ASSERT_TRUE(kx::ReadWholeFile(folder + name, bytes)) << name;
        EXPECT_EQ(bytes, data);
    }
    kx::RemoveFolderTree(folder);

    auto ignored = DownloadBlock(9, {{"dl\\x.txt", "X"}});
    // The block itself is well formed; only the event differs from the default 1024, so a missing
    // x.txt shows that the event number is what decides.
    SendBlock(dialog, ignored, 1023);
    // Three names must be refused: one that climbs out of the folder, an absolute one and one that
    // would replace a library. The good item comes last to show that a refused item is skipped and
    // does not end the block.
    auto unsafe = DownloadBlock(9, {{"..\\x.txt", "X"}, {"/tmp/x.txt", "X"}, {"libCommlet.so", "X"}, {"dl\\ok.txt", "ok"}});
    SendBlock(dialog, unsafe);
    // The item claims 100000 bytes while the whole block has 20 + 264 + 1 + 1 = 286, so its data
    // would run past the end and nothing may be written.
    auto past = DownloadBlock(9, {{"dl\\y.txt", "Y"}}, 0);
    SendBlock(dialog, past);
    EXPECT_FALSE(kx::FileExists(folder + "x.txt"));
    EXPECT_FALSE(kx::FileExists(folder + "y.txt"));
    EXPECT_FALSE(kx::FileExists(kx::GetProgramFolder() + "..\\x.txt"));
    EXPECT_TRUE(kx::FileExists(folder + "ok.txt"));
    // Had the item been written, the library would now be one byte long.
    EXPECT_GT(kx::GetFileLength(kx::GetProgramFolder() + "libCommlet.so"), 100);
    kx::RemoveFolderTree(folder);

    // Kind 8 saves the base name in the temporary folder and shows the first.
    auto page = DownloadBlock(8, {{"..\\..\\news.htm", "<title>新闻</title>"}});
    SendBlock(dialog, page);
    ASSERT_TRUE(kxtest::WaitForPage(*GetHtmlDlg()->GetView()));
    EXPECT_EQ(GetHtmlDlg()->GetView()->GetLocationName(), "新闻");
    // The "..\\..\\" of the item's name must have been dropped, since news follows SelfTemp
    // directly.
    EXPECT_NE(GetHtmlDlg()->GetView()->GetLocationURL().find("SelfTemp/news"), std::string::npos);
}

TEST(InformationPage, RendersHeadlineTableImageAndLinks)
{
    QImage chart(120, 60, QImage::Format_RGB32);
    chart.fill(QColor(250, 250, 255));
    // Draws a falling wave two pixels thick. At x = 0 it covers rows 50 and 51, at x = 119 rows 4
    // and 5. The clamp keeps each row within the image's 0 to 59.
    for (int x = 0; x < 120; ++x)
        for (int dy = 0; dy < 2; ++dy)
            chart.setPixel(x, std::clamp(50 - x / 3 + int(8 * std::sin(x / 7.0)) + dy, 0, 59), qRgb(200, 30, 30));
    // The picture goes into the same folder as the page, because the page names it by the relative
    // address chart.png.
    const std::string imagePath = kx::GetProgramFolder() + "html\\chart.png";
    kx::CreateFolderChain(kx::FolderOf(imagePath));
    ASSERT_TRUE(chart.save(QString::fromStdString(kx::ToNativePath(imagePath)), "PNG"));
    const kxtest::PageFile page(
        "html\\", "info.htm",
        "<html><head><meta charset=gbk><title>今日要闻</title>"
        "<style>h2 { color: #B01010; } td.num { color: #006000; }</style></head>"
        "<body bgcolor=\"#FFFFFF\"><h2 align=center>沪深两市午后震荡走高 成交量明显放大</h2>"
        "<p>截至收盘，上证指数上涨<b>1.25%</b>，深证成指上涨<font color=red>1.78%</font>。</p>"
        "<table border=1 cellpadding=4 cellspacing=0 align=center>"
        "<tr bgcolor=\"#E8EEF8\"><th>指数</th><th>收盘</th><th>涨跌</th><th>成交额(亿)</th></tr>"
        "<tr><td>上证指数</td><td class=num>3,245.67</td><td class=num>+40.12</td><td>4,512.3</td></tr>"
        "<tr><td>深证成指</td><td class=num>10,876.54</td><td class=num>+190.33</td><td>5,801.9</td></tr>"
        "<tr><td>创业板指</td><td class=num>2,154.08</td><td class=num>+45.71</td><td>2,036.4</td></tr>"
        "</table><p align=center><img src=\"chart.png\" width=240 height=120 alt=\"走势\"></p><hr>"
        "<ul><li><a href=\"a&report&1101\">查看沪市行情报价</a></li>"
        "<li><a href=\"news2.htm\">板块资金流向分析</a></li></ul>"
        "<script>document.write('never')</script></body></html>");
    kxtest::LoggingWnd host;
    ASSERT_TRUE(host.CreateAt(CRect(0, 0, 640, 520), nullptr));
    // Not deleted by the test: the view is a child of the host and goes when the host's window is
    // destroyed.
    auto* view = new CKxHtmlView;
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 520), &host, 1));
    // The start address must be set before OnInitialUpdate, which begins the loading that is
    // waited for next.
    view->m_strStartUrl = page.Url();
    view->OnInitialUpdate();
    ASSERT_TRUE(kxtest::WaitForPage(*view));
    EXPECT_EQ(view->GetLocationName(), "今日要闻");
    const std::string png = kx::GetProgramFolder() + "information-page.png";
    // Only the saving and the file's existence are checked. How the page looks is left to whoever
    // opens the picture.
    ASSERT_TRUE(view->SaveSnapshot(png.c_str()));
    EXPECT_TRUE(kx::FileExists(png));
    host.DestroyWindow();
    kx::DeleteFilePath(imagePath);
}

}  // namespace
