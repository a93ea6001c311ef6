// The layer's HTML engine through a real view: the DOM, loading with its
// folder and scheme checks, events, clicks, forms and the web.
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "GuiTestSupport.h"
#include "HtmlTestSupport.h"
#include "HttpTestServer.h"
#include "kxplat/Input.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextFragment>

#include "WidgetBackend.h"

using kx::html::Document;
using kx::html::Node;

namespace {

// Turns each notification into one line of text in order of arrival, so a test can compare a whole
// sequence at once and notice an extra or missing event.
struct EventView : CHtmlView {
    std::vector<std::string> events;
    // Matched anywhere in the address, not just at its start: ".htm" cancels a navigation to
    // "done.htm?s=2". While empty it cancels nothing.
    std::string cancelPrefix;
    // By default a request for a new window is recorded and then refused, so the tests need not
    // deal with a second window.
    BOOL cancelNewWindow = TRUE;
    void OnBeforeNavigate2(LPCSTR url, DWORD, LPCSTR, const std::vector<BYTE>& post, LPCSTR, BOOL* cancel) override
    {
        // The body is added only when there is one, which tells a POST ("before ... post p=1")
        // from a GET in the log.
        events.push_back("before " + std::string(url) + (post.empty() ? "" : " post " + std::string(post.begin(), post.end())));
        *cancel = !cancelPrefix.empty() && std::string(url).find(cancelPrefix) != std::string::npos;
    }
    void OnNavigateComplete2(LPCSTR url) override { events.push_back("complete " + std::string(url)); }
    void OnDocumentComplete(LPCSTR url) override { events.push_back("document " + std::string(url)); }
    void OnTitleChange(LPCSTR title) override { events.push_back("title " + std::string(title)); }
    void OnNavigateError(LPCSTR url, LPCSTR, DWORD status, BOOL*) override
    {
        // Eight hex digits and the terminating zero need nine characters, so 16 are enough.
        char text[16];
        snprintf(text, sizeof text, "%08X", status);
        events.push_back("error " + std::string(text) + ' ' + url);
    }
    void OnNewWindow2(LPCSTR url, BOOL* cancel) override
    {
        events.push_back("new " + std::string(url));
        *cancel = cancelNewWindow;
    }
    bool Saw(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
};

class HtmlEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateAt(CRect(0, 0, 640, 480), nullptr));
        view = new EventView;
        ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 480), &host, 1));
    }
    void TearDown() override { host.DestroyWindow(); }

    // Empties the log first, so the events seen afterwards belong to this navigation alone. A
    // failed wait ends only this helper, and the calling test goes on.
    void Open(const std::string& url)
    {
        view->events.clear();
        view->Navigate2(url.c_str());
        ASSERT_TRUE(kxtest::WaitForPage(*view));
    }

    kxtest::LoggingWnd host;
    EventView* view = nullptr;
};

TEST(HtmlDocument, ParsesTagsAttributesStyleTitleAndCharset)
{
    // GBK bytes (the source's literals are GBK), no charset named.
    const auto document = Document::Parse(
        "<html><head><title> 资讯 </title><style>p{color:red}</style><script>alert(1)</script></head>"
        "<body><p id=a Style='color: blue; font-size:12px'>中文<b>x</b></p><custom-tag>y</custom-tag></body></html>");
    EXPECT_EQ(document->Title(), "资讯");
    EXPECT_EQ(document->Charset(), "gbk");
    EXPECT_NE(document->StyleSheet().find("p{color:red}"), std::string::npos);
    Node* p = document->GetElementById("a");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Tag(), "P");
    // The text is gathered across child elements: that of the paragraph and that of the nested B
    // run together.
    EXPECT_EQ(p->InnerText(), "中文x");
    // The property is found although the page writes it in lower case and its attribute as
    // "Style".
    EXPECT_EQ(p->GetStyle("FONT-SIZE"), "12px");
    // An empty value removes the declaration. The style attribute is then written anew, which is
    // why "font-size:12px" comes back with a space after the colon.
    p->SetStyle("color", "");
    EXPECT_EQ(p->GetAttribute("style"), "font-size: 12px");
    EXPECT_EQ(document->GetElementsByTagName("custom-tag").size(), 1u);
    EXPECT_EQ(document->GetElementsByTagName("SCRIPT")[0]->InnerHtml(), "alert(1)");

    // A UTF-8 page that says so reads as the same GBK text.
    const auto utf8 = Document::Parse("<meta charset=\"utf-8\"><title>\xE8\xB5\x84\xE8\xAE\xAF</title>");
    EXPECT_EQ(utf8->Title(), "资讯");
}

TEST(HtmlDocument, InnerHtmlRoundTripsThroughFragmentParsing)
{
    const auto document = Document::FromText("<body><table><tr><td id=c>old</td></tr></table></body>");
    Node* cell = document->GetElementById("c");
    // Makes the text "old" the active element so that replacing the content removes it. The
    // document must then forget it, or it would keep a pointer to a freed node.
    document->SetActiveElement(cell->Children()[0].get());
    document->SetInnerHtml(*cell, "<a href=\"x.htm?a=1&amp;b=2\">链接</a> & more");
    EXPECT_EQ(document->ActiveElement(), nullptr);  // the old child is gone
    // The content is written from the tree and not echoed: the tag comes back in upper case and
    // the bare & as &amp;.
    EXPECT_EQ(cell->InnerHtml(), "<A href=\"x.htm?a=1&amp;b=2\">链接</A> &amp; more");
    // In the tree the attribute holds the decoded value; &amp; exists only in the written form.
    EXPECT_EQ(cell->Children()[0]->GetAttribute("href"), "x.htm?a=1&b=2");
}

TEST_F(HtmlEngine, LocalPageLoadsWithEventsInOrder)
{
    const kxtest::PageFile page("html\\", "engine1.htm", "<title>标题</title><body>hello</body>");
    Open(page.Url());
    // Comparing the full list fixes the order: the title is announced after the navigation
    // completes and before the document does.
    EXPECT_EQ(view->events, (std::vector<std::string>{"before " + page.Url(), "complete " + page.Url(), "title 标题",
                                                      "document " + page.Url()}));
    EXPECT_EQ(view->GetLocationURL(), page.Url());
    EXPECT_EQ(view->GetLocationName(), "标题");
    ASSERT_NE(view->GetHtmlDocument(), nullptr);
    EXPECT_EQ(view->GetHtmlDocument()->Body()->InnerText(), "hello");
}

TEST_F(HtmlEngine, PagesOutsideThePageFoldersAndOtherSchemesFail)
{
    // Lies in the program folder itself, one level above the html folder that the other page is
    // loaded from.
    const kxtest::PageFile outside("", "engine-outside.htm", "<body>secret</body>");
    const kxtest::PageFile page("html\\", "engine2.htm", "<a id=l href=\"file:///etc/passwd\">x</a>");
    Open(page.Url());
    // Covers a system file, a file beside the page folder, the same file reached by climbing out
    // with "..", and two schemes that must be refused.
    for (const std::string& url : {std::string("file:///etc/passwd"), outside.Url(), page.Url() + "/../../engine-outside.htm",
                                   std::string("javascript:alert(1)"), std::string("ftp://127.0.0.1/x")}) {
        Open(url);
        // Exactly two events, "before" and "error": a refused address must report neither
        // completion nor a loaded document.
        ASSERT_EQ(view->events.size(), 2u) << url;
        EXPECT_EQ(view->events[1].substr(0, 6), "error ") << url;
        // A document exists even after a failure, so its body can be read; it must not contain the
        // outside file's text.
        EXPECT_EQ(view->GetHtmlDocument()->Body()->InnerText().find("secret"), std::string::npos);
    }
    // A link to a system file loads nothing either.
    Open(page.Url());
    view->events.clear();
    view->ClickElement(*view->GetHtmlDocument()->GetElementById("l"));
    ASSERT_TRUE(kxtest::WaitForPage(*view));
    EXPECT_TRUE(view->Saw("error 800C000E file:///etc/passwd"));
    EXPECT_EQ(view->GetHtmlDocument()->Body()->InnerText().find("root:"), std::string::npos);
}

TEST_F(HtmlEngine, LinksResolveAgainstThePageAndOtherTargetsAskForANewWindow)
{
    const kxtest::PageFile page("html\\", "engine3.htm",
                                "<a id=same href=\"engine3b.htm?q=1\">a</a><a id=other href=\"p.htm\" target=\"_blank\">b</a>");
    const kxtest::PageFile second("html\\", "engine3b.htm", "<title>B</title>");
    Open(page.Url());
    Document* document = view->GetHtmlDocument();
    Node* other = document->GetElementById("other");
    view->events.clear();
    // The click lands on the text inside the link. It has to rise to the enclosing A element,
    // which then becomes the active one.
    view->ClickElement(*other->Children()[0]);
    EXPECT_EQ(document->ActiveElement(), other);
    // Everything up to the last slash, the part that a relative address such as "p.htm" is
    // appended to.
    const std::string base = page.Url().substr(0, page.Url().rfind('/') + 1);
    // No "before" event appears, since the view refuses the new window and the current page does
    // not navigate.
    EXPECT_EQ(view->events, (std::vector<std::string>{"new " + base + "p.htm"}));

    view->events.clear();
    view->ClickElement(*document->GetElementById("same"));
    ASSERT_TRUE(kxtest::WaitForPage(*view));
    // The query stays in the address although the file found on disk is just engine3b.htm.
    EXPECT_EQ(view->events.front(), "before " + base + "engine3b.htm?q=1");
    EXPECT_EQ(view->GetLocationName(), "B");
    view->GoBack();
    ASSERT_TRUE(kxtest::WaitForPage(*view));
    EXPECT_EQ(view->GetLocationURL(), page.Url());
}

// Clicks the middle of the first run of the text on the canvas, as the mouse does.
void ClickText(CHtmlView& view, const QString& text)
{
    auto* canvas = KxWidgetOf(view.GetBrowserWnd()->m_hWnd)->findChild<QTextEdit*>();
    ASSERT_NE(canvas, nullptr);
    // The offset in the plain text serves as a cursor position in the same document.
    const int at = canvas->document()->toPlainText().indexOf(text);
    ASSERT_GE(at, 0);
    QTextCursor cursor(canvas->document());
    // One character in, so the point lies inside the run and not on its border with the text
    // before. If "bold" starts at 6, the cursor stands at 7, between "b" and "o".
    cursor.setPosition(at + 1);
    const QPoint point = canvas->cursorRect(cursor).center();
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The last button argument is the state after the event: the left button is down after the
        // press and no button after the release.
        QMouseEvent event(type, point, canvas->viewport()->mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas->viewport(), &event);
    }
}

TEST_F(HtmlEngine, ClicksOnTheCanvasMapBackToTheirNodes)
{
    const kxtest::PageFile page("html\\", "engine7.htm",
                                "<p id=p>plain <b>bold</b></p><p><a id=l href=\"next.htm\" target=\"side\"><i>linked</i> words</a></p>");
    Open(page.Url());
    Document* document = view->GetHtmlDocument();
    ClickText(*view, "bold");
    ASSERT_NE(document->ActiveElement(), nullptr);
    EXPECT_EQ(document->ActiveElement()->Tag(), "B");
    view->events.clear();
    ClickText(*view, "linked");
    EXPECT_EQ(document->ActiveElement(), document->GetElementById("l"));
    ASSERT_EQ(view->events.size(), 1u);
    EXPECT_EQ(view->events[0].substr(0, 4), "new ");
}

TEST_F(HtmlEngine, CancelledNavigationKeepsThePage)
{
    const kxtest::PageFile page("html\\", "engine4.htm", "<title>A</title>");
    Open(page.Url());
    view->cancelPrefix = "cmd";
    Open(page.Url() + "?cmd");
    // The single event is the "before" that was cancelled, so nothing was loaded and the old
    // address stays.
    EXPECT_EQ(view->events.size(), 1u);
    EXPECT_EQ(view->GetLocationURL(), page.Url());
}

TEST_F(HtmlEngine, FormSubmissionIsANavigationWithTheFieldValues)
{
    const kxtest::PageFile page("html\\", "engine5.htm",
                                "<form action=\"done.htm\"><select name=s><option value=1>a<option value=2 selected>b</select>"
                                "<input name=t value=v><input type=hidden name=h value=z><input type=checkbox name=c>"
                                "<input type=submit id=go value=OK></form>"
                                "<form method=post action=\"post.htm\"><input name=p value=1><input type=submit id=post></form>");
    Open(page.Url());
    Document* document = view->GetHtmlDocument();
    view->SetFieldValue(*document->GetElementsByTagName("INPUT")[0], "a b");
    // Every submission is cancelled at its "before" event, so the address can be checked without
    // the target pages existing.
    view->cancelPrefix = ".htm";
    view->events.clear();
    view->ClickElement(*document->GetElementById("go"));
    const std::string base = page.Url().substr(0, page.Url().rfind('/') + 1);
    // The selected option gives s=2, the space in "a b" becomes %20 and the hidden field is sent.
    // The unchecked box and the button without a name add nothing.
    EXPECT_EQ(view->events, (std::vector<std::string>{"before " + base + "done.htm?s=2&t=a%20b&h=z"}));
    view->events.clear();
    view->ClickElement(*document->GetElementById("post"));
    // With POST the fields travel in the body, so the address has no query.
    EXPECT_EQ(view->events, (std::vector<std::string>{"before " + base + "post.htm post p=1"}));
}

TEST_F(HtmlEngine, WebPagesLoadThroughHttpAndErrorsAreReported)
{
    kxtest::HttpTestServer http({{"/a.htm", kxtest::HttpTestServer::Ok("<title>web</title><p>网页</p>", "text/html; charset=gbk")}});
    Open(http.url("/a.htm"));
    EXPECT_TRUE(view->Saw("document " + http.url("/a.htm")));
    EXPECT_EQ(view->GetLocationName(), "web");
    Open(http.url("/missing.htm"));
    EXPECT_TRUE(view->Saw("error 800C0005 " + http.url("/missing.htm")));
    // The server still answers this address, so the error that follows can only come from the
    // offline setting.
    view->SetOffline(TRUE);
    Open(http.url("/a.htm"));
    EXPECT_TRUE(view->Saw("error 800C0008 " + http.url("/a.htm")));
}

TEST_F(HtmlEngine, ZoomSaveAsAndCopy)
{
    const kxtest::PageFile page("html\\", "engine6.htm", "<body><p>zoom</p></body>");
    Open(page.Url());
    // Starts at a value that is not a zoom level, so the checks prove that the command wrote its
    // result.
    LPARAM level = -1;
    EXPECT_TRUE(view->ExecWB(OLECMDID_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, 4, &level));
    EXPECT_EQ(level, 4);
    // Asking for 9 still succeeds, but the level reported stays at 4.
    EXPECT_TRUE(view->ExecWB(OLECMDID_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, 9, &level));
    EXPECT_EQ(level, 4);
    const std::string saved = kx::GetProgramFolder() + "engine6-saved.htm";
    EXPECT_TRUE(view->ExecWB(OLECMDID_SAVEAS, OLECMDEXECOPT_DONTPROMPTUSER, reinterpret_cast<LPARAM>(saved.c_str())));
    std::string bytes;
    ASSERT_TRUE(kx::ReadWholeFile(saved, bytes));
    // The saved file is written from the document tree, as the upper-case tags show; the source
    // page has them in lower case.
    EXPECT_NE(bytes.find("<P>zoom</P>"), std::string::npos);
    kx::DeleteFilePath(saved);
    const std::string pdf = kx::GetProgramFolder() + "engine6.pdf";
    // Without a prompt the input is a file path, and printing produces a PDF there.
    EXPECT_TRUE(view->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_DONTPROMPTUSER, reinterpret_cast<LPARAM>(pdf.c_str())));
    EXPECT_GT(kx::GetFileLength(pdf), 0);
    kx::DeleteFilePath(pdf);
    // Must stay alive during the next call: it answers the dialog with Cancel, which makes the
    // command return false.
    dialogtest::MessageBoxRecorder cancelled(IDCANCEL);  // the print dialog's answer
    EXPECT_FALSE(view->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_DODEFAULT));
}

TEST(KeyboardState, SetAndGetRoundTrip)
{
    BYTE saved[256];
    ASSERT_TRUE(GetKeyboardState(saved));
    BYTE changed[256];
    std::copy(std::begin(saved), std::end(saved), changed);
    // The top bit marks a key as down, and GetKeyState reports that as a negative number.
    changed[VK_SHIFT] = 0x80;
    ASSERT_TRUE(SetKeyboardState(changed));
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    // Restores the state taken at the start, so later tests do not run with Shift held. The last
    // check relies on Shift having been up at that time.
    ASSERT_TRUE(SetKeyboardState(saved));
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

}  // namespace
