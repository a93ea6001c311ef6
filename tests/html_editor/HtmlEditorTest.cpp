/*
 * Runs the whole editor in real windows, with EditorHost as owner and parent, and drives it by
 * commands, keys, clicks and dialog answers. Loading finishes in the message loop, so a test opens
 * the host, waits for the first load, calls LoadHtml and waits again before it touches the page.
 * WaitReady forgets earlier notifications, so it has to follow LoadHtml before other messages are
 * pumped. Results are read back through the edit document, where element markup has characters as
 * references and GetHtml has them directly.
 */
#include <gtest/gtest.h>

#include <kxplat/Clipboard.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>

#include <cstring>

#include "EditorHost.h"
#include "EditorTestSupport.h"
#include "GuiTestSupport.h"
#include "HtmlClipboard.h"
#include "HtmlInfoSendEditor.h"
#include "InfoSendEditor.h"

namespace {

// Descends through the nested child windows by class name to the innermost one, which is the
// window that the tests send keys and clicks to.
HWND SurfaceOf(CHtmlEditor& editor)
{
    const HWND embedding = FindWindowEx(editor.GetSafeHwnd(), HWND(), "Shell Embedding", nullptr);
    const HWND view = FindWindowEx(embedding, HWND(), "Shell DocObject View", nullptr);
    return FindWindowEx(view, HWND(), "Internet Explorer_Server", nullptr);
}

std::string BodyOf(CHtmlEditor& editor) { return editor.GetEditDocument().GetBody(0).GetInnerHtml(); }

// Puts the caret at the end of the first text of the tag.
void CaretAtEndOf(CHtmlEditor& editor, std::string_view tag)
{
    CDomCollection found;
    editor.GetEditDocument().GetElementsByTagName(tag, &found);
    // Throws when the page has no such element, which fails the test at once.
    kx::html::Node* element = found.items.at(0);
    for (const auto& child : element->Children())
        if (child->Type() == kx::html::NodeType::Text) {
            // The offset is in bytes, so the size of the text is its end also for double-byte
            // text.
            editor.GetEditDocument().GetEngine()->SetCaret(*child, child->Text().size());
            return;
        }
    // Without direct text the caret goes behind the last child.
    editor.GetEditDocument().GetEngine()->SetCaret(*element, element->Children().size());
}

}  // namespace

TEST(HtmlEditor, LoadsReportsAndMovesOnlyWhenLoaded)
{
    EditorHost host;
    ASSERT_TRUE(host.Open());
    // Before the first load has finished a move is refused with 0; the same call succeeds further
    // down.
    EXPECT_EQ(host.editor->MoveEditor(0, 0, 300, 200, 0), 0);
    ASSERT_TRUE(host.WaitLoaded());
    std::vector<int> sent = host.notifications;
    // Interface updates and readiness reports are left out, so that only the order of the load and
    // clean-up reports is compared.
    std::erase_if(sent, [](int code) { return code == kEditorUpdateUi || code == kEditorReady; });
    // The first load's clean-up pass reports once more.
    EXPECT_EQ(sent, (std::vector<int>{kEditorLoaded, kEditorCleaned, kEditorCleaned}));
    EXPECT_EQ(host.editor->IsReady(), 1);
    EXPECT_NE(host.editor->MoveEditor(0, 0, 300, 200, 0), 0);
    EXPECT_EQ(host.editor->GetEditMode(), kModeDesign);
    EXPECT_TRUE(SurfaceOf(*host.editor));
}

TEST(HtmlEditor, EachEditorHasItsOwnIds)
{
    EditorHost first;
    EditorHost second;
    ASSERT_TRUE(first.Open());
    ASSERT_TRUE(second.Open());
    // The index is taken as a base instead of being expected as 0, because other editors may have
    // been made earlier in the process.
    const int i = first.editor->GetInstanceIndex();
    EXPECT_EQ(second.editor->GetInstanceIndex(), i + 1);
    EXPECT_EQ(first.editor->GetTimerId(), UINT(5006 + i));
    EXPECT_EQ(second.editor->GetTimerId(), UINT(5007 + i));
    // Each editor takes two control ids, one for the source window and one for itself, so these
    // step by two while timer ids step by one. With index 0 the pairs are 55553 and 55554, then
    // 55555 and 55556.
    EXPECT_EQ(first.editor->GetSourceWindow().GetDlgCtrlID(), 55553 + 2 * i);
    EXPECT_EQ(first.editor->GetDlgCtrlID(), 55554 + 2 * i);
    EXPECT_EQ(second.editor->GetSourceWindow().GetDlgCtrlID(), 55555 + 2 * i);
    EXPECT_EQ(second.editor->GetDlgCtrlID(), 55556 + 2 * i);
}

TEST(HtmlEditor, ChineseTextRoundTripsAndUnsupportedTagsAreReported)
{
    // Needed before the load, because the clean-up runs while WaitReady pumps messages and its
    // report must be answered there.
    MessageBoxes boxes;
    EditorHost host;
    ASSERT_TRUE(host.Open());
    ASSERT_TRUE(host.WaitLoaded());
    const std::string text = "<P>中文行情，“引号”和 ASCII</P><XYZ>保留</XYZ>";
    ASSERT_EQ(host.editor->GetEditDocument().LoadHtml(text), 1);
    ASSERT_TRUE(host.WaitReady());
    const std::string html = host.editor->GetEditDocument().GetHtml();
    // The search begins at the closing bracket of the tag, since the clean-up gives the paragraph
    // attributes of its own.
    EXPECT_NE(html.find(">中文行情，“引号”和 ASCII</P>"), std::string::npos) << html;
    EXPECT_NE(html.find("保留"), std::string::npos);
    // WaitReady cleared the list, so this report belongs to the second load and not to the first.
    EXPECT_TRUE(host.Received(kEditorCleaned));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Unsupported Tags");
}

TEST(HtmlEditor, SourceModeShowsReferencesAndBreaksBeforeBr)
{
    EditorHost host;
    ASSERT_TRUE(host.Open(1));
    ASSERT_TRUE(host.WaitLoaded());
    host.editor->GetEditDocument().LoadHtml("<P>中a<BR>b</P>");
    ASSERT_TRUE(host.WaitReady());
    // The first argument turns the source view on or off; with it off, the second chooses between
    // editing and browsing.
    host.editor->SetMode(1, 1);
    EXPECT_EQ(host.editor->QueryCommandStatus(kModeSource), OLECMDF_LATCHED);
    EXPECT_EQ(host.editor->GetEditMode(), kModeSource);
    std::string source;
    host.editor->GetSourceWindow().GetWindowText(source);
    // The source view holds the reference form, with a line break put before the BR.
    EXPECT_NE(source.find("&#x4E2D;a\r\n<BR>b"), std::string::npos) << source;
    host.editor->SetMode(0, 1);
    EXPECT_EQ(host.editor->QueryCommandStatus(kModeSource), 0);
    // Leaving the source view reads the text back into the page, where the reference is a
    // character again.
    EXPECT_NE(host.editor->GetEditDocument().GetHtml().find("中a"), std::string::npos);

    host.editor->SetMode(0, 0);
    EXPECT_EQ(host.editor->GetEditMode(), kModeBrowse);
    EXPECT_EQ(host.editor->QueryCommandStatus(kModeBrowse), OLECMDF_LATCHED);
    // While browsing, an editing command reports no status bits at all.
    EXPECT_EQ(host.editor->QueryCommandStatus(52), 0);
}

TEST(HtmlEditor, KeyboardShortcuts)
{
    MessageBoxes boxes;
    EditorHost host;
    ASSERT_TRUE(host.Open());
    ASSERT_TRUE(host.WaitLoaded());
    host.editor->GetEditDocument().LoadHtml("<P>ab</P>");
    ASSERT_TRUE(host.WaitReady());
    const HWND surface = SurfaceOf(*host.editor);
    ::SetFocus(surface);
    CaretAtEndOf(*host.editor, "P");
    // A typed space has to arrive as a no-break space; Ctrl with space adds another one behind the
    // c.
    kxtest::PressKey(surface, VK_SPACE, " ");
    kxtest::PressKey(surface, 'C', "c");
    kxtest::KeyDown(surface, VK_CONTROL);
    kxtest::PressKey(surface, VK_SPACE);
    // Taken to show that Ctrl+N is swallowed: neither a letter nor anything else reaches the page.
    const std::string before = BodyOf(*host.editor);
    kxtest::PressKey(surface, 'N');
    EXPECT_EQ(BodyOf(*host.editor), before);
    // Control is still held down, so this is the shortcut that inserts a table of two rows and two
    // columns.
    kxtest::PressKey(surface, 'T');
    kxtest::KeyUp(surface, VK_CONTROL);
    const std::string body = BodyOf(*host.editor);
    // Both searches have to hit the same place, so the expected run must begin at the first "ab",
    // with nothing between the typed text and the table.
    EXPECT_EQ(body.find("ab&nbsp;c&nbsp;<TABLE border=1 cellpadding=3><TBODY><TR><TD><P>&nbsp;</P></TD><TD><P>&nbsp;"
                        "</P></TD></TR><TR><TD><P>&nbsp;</P></TD><TD><P>&nbsp;</P></TD></TR></TBODY></TABLE>"),
              body.find("ab")) << body;
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(HtmlEditor, TypingBreaksAndUndo)
{
    EditorHost host;
    ASSERT_TRUE(host.Open());
    ASSERT_TRUE(host.WaitLoaded());
    host.editor->GetEditDocument().LoadHtml("<P>a<B>bc</B></P>");
    ASSERT_TRUE(host.WaitReady());
    const HWND surface = SurfaceOf(*host.editor);
    ::SetFocus(surface);
    kx::html::EditDocument& engine = *host.editor->GetEditDocument().GetEngine();
    CDomCollection bold;
    host.editor->GetEditDocument().GetElementsByTagName("B", &bold);
    // Places the caret between b and c, so that Enter has to split the bold element as well as the
    // paragraph.
    engine.SetCaret(*bold.items[0]->Children()[0], 1);
    kxtest::PressKey(surface, VK_RETURN);
    kxtest::PressKey(surface, 'X', "x");
    kxtest::PressKey(surface, VK_BACK);
    // This is one backspace more than characters typed; the checks below still expect two separate
    // paragraphs.
    kxtest::PressKey(surface, VK_BACK);
    kxtest::CommitText(surface, "\xE4\xB8\xAD");  // UTF-8, as an input method commits it
    const std::string body = BodyOf(*host.editor);
    EXPECT_NE(body.find("a<B>b</B></P>"), std::string::npos) << body;
    // The committed character stands before the B, so it did not become bold.
    EXPECT_NE(body.find(">&#x4E2D;<B>c</B></P>"), std::string::npos) << body;
    ASSERT_TRUE(engine.CanUndo());
    kxtest::KeyDown(surface, VK_CONTROL);
    kxtest::PressKey(surface, 'Z');
    kxtest::KeyUp(surface, VK_CONTROL);
    // One undo takes back the committed text.
    EXPECT_EQ(BodyOf(*host.editor).find("&#x4E2D;"), std::string::npos);
}

TEST(HtmlEditor, CopiesTheSelectionAsHtmlFormat)
{
    const std::string clip = BuildHtmlClipboardText("ab");
    // The numbers are byte offsets from the start of the clip. The header takes 97 bytes, and the
    // 14 of the first line put the fragment at 111. The start marker takes 23 and "ab" with its
    // line end 4, which gives 138; the remaining 36 end at 174. Eight fixed digits keep the header
    // length the same whatever the numbers are.
    EXPECT_EQ(clip.substr(0, 97),
              "Version:0.9\r\nStartHTML:00000097\r\nEndHTML:00000174\r\nStartFragment:00000111\r\n"
              "EndFragment:00000138\r\n");
    EXPECT_EQ(clip.substr(97), "<html><body>\r\n<!--StartFragment -->\r\nab\r\n<!--EndFragment-->\r\n</body>\r\n</html>");

    EditorHost host;
    ASSERT_TRUE(host.Open());
    ASSERT_TRUE(host.WaitLoaded());
    host.editor->GetEditDocument().LoadHtml("<P>xaby</P>");
    ASSERT_TRUE(host.WaitReady());
    CDomCollection paragraphs;
    host.editor->GetEditDocument().GetElementsByTagName("P", &paragraphs);
    kx::html::Node* text = paragraphs.items[0]->Children()[0].get();
    // Offsets 1 to 3 of "xaby" select "ab", the text the clip above was built from.
    host.editor->GetEditDocument().GetEngine()->SelectText({text, 1}, {text, 3});
    host.editor->Copy();
    ASSERT_TRUE(OpenClipboard(nullptr));
    const HGLOBAL html = GetClipboardData(RegisterClipboardFormat("HTML Format"));
    ASSERT_TRUE(html);
    // The block is read as a C string, so it has to end in a zero byte. The handle stays the
    // clipboard's: it is unlocked but not freed.
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(html))), clip);
    GlobalUnlock(html);
    const HGLOBAL plain = GetClipboardData(CF_TEXT);
    ASSERT_TRUE(plain);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(plain)), "ab");
    GlobalUnlock(plain);
    CloseClipboard();
}

TEST(HtmlEditor, ServesThePublishingDialog)
{
    kxtest::LoggingWnd dialog;
    ASSERT_TRUE(dialog.CreateAt(CRect(0, 0, 700, 400)));
    std::unique_ptr<InfoSendEditor> editor = MakeHtmlInfoSendEditor();
    ASSERT_TRUE(editor->Create(&dialog, CRect(4, 40, 690, 390), CRect(4, 10, 690, 38)));
    // The test has no readiness report to wait for here, so it polls until the editor returns some
    // markup.
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return !editor->GetHtml().empty(); }, 3000));
    editor->SetHtml("<P>公告</P>");
    // Replacing the document also finishes in the message loop, so messages are pumped for a fixed
    // time before the result is read.
    KxPumpMessagesFor(300);
    EXPECT_NE(editor->GetHtml().find(">公告</P>"), std::string::npos) << editor->GetHtml();
    editor->LoadEmptyDocument();
    KxPumpMessagesFor(300);
    EXPECT_EQ(editor->GetHtml().find("公告"), std::string::npos);
    ASSERT_NE(editor->ToolBarWindow(), nullptr);
    // The tool bar window must have at least one child window.
    EXPECT_TRUE(FindWindowEx(editor->ToolBarWindow()->GetSafeHwnd(), HWND(), nullptr, nullptr));
    // The editor goes first, while the dialog that holds its windows still exists.
    editor.reset();
    dialog.DestroyWindow();
}

namespace {

// Stands in for the address prompt: it notes the command that asked and gives a prepared answer.
// An empty answer counts as cancelled.
class PromptedEditor : public CHtmlEditor {
public:
    std::string answer;
    std::vector<int> asked;

protected:
    bool AskAddress(int command, std::string& address) override
    {
        asked.push_back(command);
        address = answer;
        return !answer.empty();
    }
};

}  // namespace

TEST(HtmlEditor, LinksAndImagesAskForTheirAddress)
{
    EditorHost host;
    PromptedEditor* editor = nullptr;
    // The assignment inside the lambda keeps a pointer of the derived type, while the host uses
    // and gives up the editor as usual.
    host.makeEditor = [&editor] { return editor = new PromptedEditor; };
    ASSERT_TRUE(host.Open());
    ASSERT_TRUE(host.WaitLoaded());
    host.editor->GetEditDocument().LoadHtml("<P>see here</P>");
    ASSERT_TRUE(host.WaitReady());
    CDomCollection paragraphs;
    host.editor->GetEditDocument().GetElementsByTagName("P", &paragraphs);
    kx::html::Node* text = paragraphs.items[0]->Children()[0].get();
    // Offsets 4 to 8 of "see here" cover "here".
    host.editor->GetEditDocument().GetEngine()->SelectText({text, 4}, {text, 8});
    // With the last argument 0 nobody is asked, and without an address the command fails.
    EXPECT_EQ(editor->ExecCommand(2124, DomVariant::Int(0), 0), 0);
    // With 1 the prompt appears and is cancelled. The command still returns 1, so only the page
    // shows that no link was made.
    EXPECT_EQ(editor->ExecCommand(2124, DomVariant::Int(0), 1), 1);
    EXPECT_EQ(BodyOf(*editor).find("<A"), std::string::npos);
    editor->answer = "http://example.com/a b";
    EXPECT_EQ(editor->ExecCommand(2124, DomVariant::Int(0), 1), 1);
    EXPECT_NE(BodyOf(*editor).find("see <A href=\"http://example.com/a b\">here</A>"), std::string::npos)
        << BodyOf(*editor);
    // Two entries for three calls confirm that the first one did not ask.
    EXPECT_EQ(editor->asked, (std::vector<int>{2124, 2124}));
}

TEST(HtmlEditor, ClickingPlacesTheCaretInTheText)
{
    EditorHost host;
    ASSERT_TRUE(host.Open());
    ASSERT_TRUE(host.WaitLoaded());
    host.editor->GetEditDocument().LoadHtml("<P>abcdefgh</P>");
    ASSERT_TRUE(host.WaitReady());
    const HWND surface = SurfaceOf(*host.editor);
    // The point lies somewhere within the line of text. The exact letter depends on the font, so
    // the checks only ask for a place between the first and the last letter.
    kxtest::Click(surface, CPoint(60, 10));
    kxtest::PressKey(surface, 'X', "X");
    const std::string body = BodyOf(*host.editor);
    const size_t x = body.find('X');
    ASSERT_NE(x, std::string::npos) << body;
    // If the X stood before the a, this search would find nothing and return npos, which no
    // position exceeds.
    EXPECT_GT(x, body.find(">a")) << body;
    EXPECT_LT(x, body.find("h</P>")) << body;
}

TEST(HtmlEditor, SavesAndOpensThroughTheFileDialogs)
{
    EditorHost host;
    ASSERT_TRUE(host.Open());
    ASSERT_TRUE(host.WaitLoaded());
    host.editor->GetEditDocument().LoadHtml("<P>保存</P>");
    ASSERT_TRUE(host.WaitReady());
    const std::string path = kx::GetProgramFolder() + "saved-editor.htm";
    std::string offered;
    std::vector<std::string> boxes;
    // Answers both kinds of request until the test ends. A file dialog has its proposed path noted
    // and then replaced by the test's own, which serves saving and opening alike.
    KxCommonDialogHookScope answers([&](KxCommonDialogRequest& request) {
        if (request.kind == KxCommonDialogKind::MessageBox) {
            boxes.push_back(request.text);
            return IDOK;
        }
        offered = request.path;
        request.path = path;
        return IDOK;
    });
    host.editor->SaveToFile();
    // Only the file name is checked, since the proposal may include a folder.
    EXPECT_NE(offered.find("DhtmlEdit.htm"), std::string::npos) << offered;
    std::string saved;
    ASSERT_TRUE(kx::ReadWholeFile(path, saved));
    EXPECT_NE(saved.find("保存"), std::string::npos);
    // A message box during saving would have been recorded here, so the save went through without
    // one.
    EXPECT_TRUE(boxes.empty());

    // The open command loads the chosen page in place of the document.
    ASSERT_TRUE(kx::ReplaceFileAtomically(path, "<P>打开的页面</P>"));
    ASSERT_EQ(host.editor->ExecCommand(2000, DomVariant::Int(0), 1), 1);
    // Opening loads like LoadHtml does, so the page may be read only after the next readiness
    // report.
    ASSERT_TRUE(host.WaitReady());
    EXPECT_NE(host.editor->GetEditDocument().GetHtml().find("打开的页面"), std::string::npos);
    EXPECT_EQ(host.editor->GetEditDocument().GetHtml().find("保存"), std::string::npos);
    kx::DeleteFilePath(path);
}
