/*
 * Drives an editing toolbar against a live editor and checks what its commands do to the document
 * and to its own buttons. The fixture opens a host window, adds the bar and waits for the page; a
 * test then loads HTML, selects text, issues a command id and reads the result back. Dialogs and
 * popup menus are replaced by a callback and a preset id, so a command runs to its end inside one
 * call. Button states and typed font sizes take effect later, so those tests pump messages before
 * they look. The markup and colour helpers are tested without an editor.
 */
#include <gtest/gtest.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Frame.h>

#include <QWidget>
#include <functional>

#include "EditorHost.h"
#include "EditorTestSupport.h"
#include "HyperDialogs.h"
#include "WidgetBackend.h"

namespace {

// The bar with its dialogs and menus answered by the test.
class TestToolBar : public CHyperToolBar {
public:
    // Answers IDCANCEL until a test installs its own lambda, which fills the dialog's fields and
    // returns IDOK in place of the user.
    std::function<INT_PTR(CDialog&)> answer = [](CDialog&) { return INT_PTR(IDCANCEL); };
    UINT menuChoice = 0;

protected:
    INT_PTR RunDialog(CDialog& dialog) override { return answer(dialog); }
    UINT TrackMenu(const std::vector<std::pair<UINT, const char*>>&) override { return menuChoice; }
};

// Host, editor and bar joined for one test. The host member is declared before the bar, so the bar
// is destroyed before the host it was added to.
struct EditorWithBar {
    explicit EditorWithBar(CRect rect = CRect(0, 0, 640, 420))
    {
        EXPECT_TRUE(host.Open(0, rect));
        EXPECT_TRUE(host.AddToolBar(bar));
        EXPECT_TRUE(host.WaitLoaded());
        // The editor leaves the bottom of its place to the bar.
        CRect area;
        host.placeholder.GetWindowRect(&area);
        host.ScreenToClient(&area);
        host.editor->MoveEditor(area.left, area.top, area.Width(), area.Height() - 28, 0);
    }
    void Load(std::string_view html)
    {
        host.editor->GetEditDocument().LoadHtml(html);
        EXPECT_TRUE(host.WaitReady());
    }
    CDomElement First(std::string_view tag, int index = 0)
    {
        CDomCollection found;
        host.editor->GetEditDocument().GetElementsByTagName(tag, &found);
        return GetCollectionItem(found, index);
    }
    // Selects characters of the first text of the tag.
    void Select(std::string_view tag, size_t from, size_t to)
    {
        // Looks at direct text children alone, so text inside a nested tag is passed over, and a
        // tag with no text of its own leaves the selection as it was. Equal offsets give a caret.
        for (const auto& child : First(tag).GetElement()->Children())
            if (child->Type() == kx::html::NodeType::Text) {
                Engine().SelectText({child.get(), from}, {child.get(), to});
                return;
            }
    }
    kx::html::EditDocument& Engine() { return *host.editor->GetEditDocument().GetEngine(); }
    std::string Body() { return host.editor->GetEditDocument().GetBody(0).GetInnerHtml(); }
    void TypeSize(const char* text)
    {
        bar.FontSizeCombo().SetWindowText(text);
        bar.SendMessage(WM_COMMAND, MAKEWPARAM(kFontSizeComboId, CBN_EDITCHANGE), 0);
    }

    EditorHost host;
    TestToolBar bar;
};

}  // namespace

TEST(HyperToolBar, ColorsAndTexts)
{
    // A COLORREF keeps red in its low byte: 0x00FF8000 is red 00, green 80, blue FF, which HTML
    // writes in the opposite order.
    EXPECT_EQ(ColorToHtml(0x00FF8000), "#0080FF");
    EXPECT_EQ(ColorToHtml(RGB(1, 2, 3)), "#010203");
    EXPECT_TRUE(IsListedFontFace("宋体"));
    EXPECT_FALSE(IsListedFontFace("微软雅黑"));
}

TEST(HyperToolBar, AvailabilityAndModes)
{
    EditorWithBar editor;
    editor.host.editor->OnUpdateUI();
    KxPumpMessagesFor(20);
    for (UINT id : {33374u, 33386u, 33394u, 33395u})
        EXPECT_FALSE(editor.bar.IsButtonEnabled(id)) << id;
    for (UINT id : {33375u, 33384u, 33393u, 33402u})
        EXPECT_TRUE(editor.bar.IsButtonEnabled(id)) << id;
    EXPECT_TRUE(editor.bar.FontFaceCombo().IsWindowEnabled());
    std::string face;
    editor.bar.FontFaceCombo().GetWindowText(face);
    EXPECT_EQ(face, "宋体");

    editor.host.editor->SetMode(0, 0);
    KxPumpMessagesFor(20);
    EXPECT_FALSE(editor.bar.FontFaceCombo().IsWindowEnabled());
    EXPECT_FALSE(editor.bar.FontSizeCombo().IsWindowEnabled());
    EXPECT_FALSE(editor.bar.IsButtonEnabled(33375));
    EXPECT_TRUE(editor.bar.IsButtonEnabled(33393));
    EXPECT_FALSE(editor.bar.IsButtonEnabled(33394));
}

TEST(HyperToolBar, LatchesFollowTheCaret)
{
    EditorWithBar editor;
    editor.Load("<P align=center>a<B>bold</B></P><UL><LI>item</LI></UL>");
    // Offsets 1 and 1 put the caret after the b of bold, inside both the B and the centred
    // paragraph; the later move to the LI has to clear 33375 and set 33391.
    editor.Select("B", 1, 1);
    editor.host.editor->OnUpdateUI();
    KxPumpMessagesFor(20);
    EXPECT_TRUE(editor.bar.IsButtonChecked(33375));
    EXPECT_TRUE(editor.bar.IsButtonChecked(33393));
    EXPECT_FALSE(editor.bar.IsButtonChecked(33391));
    editor.Select("LI", 1, 1);
    editor.host.editor->OnUpdateUI();
    KxPumpMessagesFor(20);
    EXPECT_FALSE(editor.bar.IsButtonChecked(33375));
    EXPECT_TRUE(editor.bar.IsButtonChecked(33391));
}

TEST(HyperToolBar, FontSizeAppliesOnceAfterTheLastKey)
{
    EditorWithBar editor;
    editor.Load("<P>one two</P>");
    editor.Select("P", 4, 7);
    // The 1 is followed by 12 after 60 ms, and 120 ms later nothing may have been applied yet. The
    // further 250 ms put the next check 370 ms after the last key, by when the change is in the
    // body.
    editor.TypeSize("1");
    KxPumpMessagesFor(60);
    editor.TypeSize("12");
    KxPumpMessagesFor(120);
    EXPECT_EQ(editor.Body().find("FONT"), std::string::npos);
    KxPumpMessagesFor(250);
    const std::string body = editor.Body();
    EXPECT_NE(body.find("one <FONT style=\"font-size: 12px\">two</FONT>"), std::string::npos) << body;
    // The search resumes past the first FONT, and its next hit must be the name two characters
    // into the closing tag. A second element, left by the earlier 1, would break the equality.
    EXPECT_EQ(body.find("FONT", body.find("FONT") + 5), body.find("</FONT>") + 2);

    for (const char* ignored : {"3", "100", "x"}) {
        editor.TypeSize(ignored);
        KxPumpMessagesFor(260);
    }
    EXPECT_EQ(editor.Body(), body);
}

TEST(HyperToolBar, FirstColoursBeforeAnyPick)
{
    EditorWithBar editor;
    editor.Load("<P>red back</P>");
    editor.Select("P", 0, 3);
    editor.bar.ExecCommand(9);
    EXPECT_EQ(editor.First("FONT").GetAttribute("color"), "red");
    // The first command wrapped red in a FONT, which leaves " back" as the paragraph's first text
    // of its own. Offsets 1 to 5 therefore select back and not part of red.
    editor.Select("P", 1, 5);
    editor.bar.ExecCommand(10);
    EXPECT_EQ(editor.First("FONT", 1).GetAttribute("style"), "background-color: #AAFFBB");
}

TEST(HyperToolBar, TableMenuAndDialogs)
{
    MessageBoxes boxes;
    EditorWithBar editor;
    editor.Load("<P>x</P>");
    editor.Select("P", 1, 1);
    // The cast holds as long as the command run next opens the table dialog; a command with
    // another dialog needs a new answer first.
    editor.bar.answer = [](CDialog& dialog) {
        auto& table = static_cast<CHyperTableProperties&>(dialog);
        EXPECT_EQ(table.rules, 0);
        EXPECT_EQ(table.sizeFieldsEnabled, 1);
        table.rows = "2";
        table.columns = "3";
        table.width = "50%";
        return INT_PTR(IDOK);
    };
    editor.bar.menuChoice = 4098;
    editor.bar.OnToolCommand(33384);
    const CDomTable inserted = editor.First("TABLE");
    ASSERT_TRUE(inserted.IsValid());
    EXPECT_EQ(inserted.GetRowCount(), 2);
    EXPECT_EQ(inserted.GetColumnCount(), 3);

    // 4099 edits the table around the caret, so the caret has to be in a cell first. The dialog
    // then shows what the insert wrote, 2 rows and 50%, and the bare 80 typed here is stored as
    // 80px.
    editor.Engine().SetCaret(*editor.First("TD").GetElement(), 0);
    editor.bar.answer = [](CDialog& dialog) {
        auto& properties = static_cast<CHyperTableProperties&>(dialog);
        EXPECT_EQ(properties.rows, "2");
        EXPECT_EQ(properties.width, "50%");
        properties.width = "80";
        properties.height = "";
        properties.rules = 2;
        return INT_PTR(IDOK);
    };
    editor.bar.ExecCommand(4099);
    const CDomTable table = editor.First("TABLE");
    EXPECT_EQ(table.GetStyle().GetAttribute(StyleWidth), "80px");
    EXPECT_EQ(table.GetRules(), 2);

    // The first P in the document is the one with x, ahead of the paragraphs in the cells, so the
    // caret is outside the table and a message takes the dialog's place.
    editor.Select("P", 0, 0);
    editor.bar.ExecCommand(4099);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Please set the cursor into a table!");
}

TEST(HyperToolBar, RuleAndParagraphProperties)
{
    EditorWithBar editor;
    editor.Load("<P>p</P><HR width=50%>");
    editor.Engine().SelectControl(*editor.First("HR").GetElement());
    editor.bar.answer = [](CDialog& dialog) {
        auto& rule = static_cast<CHyperHrProperties&>(dialog);
        EXPECT_EQ(rule.size, "2");
        EXPECT_EQ(rule.width, "50%");
        EXPECT_EQ(rule.shade, 0);
        // Shade 1 in the dialog reads back as 0 from GetShade, so the two values must not be
        // compared directly.
        rule.shade = 1;
        return INT_PTR(IDOK);
    };
    editor.bar.ExecCommand(4097);
    EXPECT_EQ(CDomRule(editor.First("HR")).GetShade(), 0);

    editor.Select("P", 0, 0);
    editor.bar.answer = [](CDialog& dialog) {
        auto& paragraph = static_cast<CHyperParagraphProp&>(dialog);
        EXPECT_EQ(paragraph.lineHeight, "1");  // the clean-up's look
        paragraph.lineHeight = "3";
        paragraph.ApplyLinePreset(0);
        EXPECT_EQ(paragraph.lineHeight, "3");
        paragraph.ApplyLinePreset(3);
        EXPECT_EQ(paragraph.lineHeight, "1.5");
        paragraph.alignment = 3;
        return INT_PTR(IDOK);
    };
    editor.bar.ExecCommand(4115);
    EXPECT_EQ(editor.First("P").GetStyle().GetAttribute(StyleLineHeight), "1.5");
    EXPECT_EQ(CDomParagraph(editor.First("P")).GetAlign(), 3);
}

TEST(HyperDialogs, InsertTableMarkup)
{
    CHyperTableProperties dialog(nullptr);
    dialog.rows = "1";
    dialog.columns = "1";
    dialog.width = "50%";
    dialog.height = "300px";
    EXPECT_EQ(BuildInsertTableHtml(dialog).rfind("<TABLE  style=\"WIDTH: 50%;HEIGHT: 300px;\"><TR>", 0), 0u);
    dialog.width = "150%";
    dialog.height = "5";
    EXPECT_EQ(BuildInsertTableHtml(dialog).rfind("<TABLE  style=\"WIDTH: 100%;\"><TR>", 0), 0u);
    dialog.width = dialog.height = "";
    dialog.cellSpacing = "2";
    dialog.rules = 1;
    dialog.border = "1";
    dialog.borderColor = "#abc";
    // xyz holds no hex digit and normalizes to an empty text, so no background attribute is
    // written, while #abc is padded to #abc000.
    dialog.backgroundColor = "xyz";
    EXPECT_EQ(BuildInsertTableHtml(dialog),
              "<TABLE  cellSpacing=2 rules=rows border=1 borderColor=#abc000><TR><TD><P>&nbsp;</P></TD></TR></TABLE>");
    for (const char* rows : {"0", "101", "x"}) {
        dialog.rows = rows;
        EXPECT_EQ(BuildInsertTableHtml(dialog), "") << rows;
    }
}

TEST(HyperDialogs, NormalizeHtmlColor)
{
    // Digits are filled up with zeros on the right or cut at six. A stray letter becomes 0 as long
    // as some hex digit is present: zz9 turns to 009 and then 009000, while xyz gives nothing.
    const std::pair<const char*, const char*> cases[] = {{"#abc", "#abc000"}, {"xyz", ""},        {"ff", "#ff0000"},
                                                         {"12345678", "#123456"}, {"zz9", "#009000"}, {"#", ""}};
    for (const auto& [text, color] : cases)
        EXPECT_EQ(NormalizeHtmlColor(text), color) << text;
}

TEST(HyperToolBar, PictureOfTheEditor)
{
    EditorWithBar editor(CRect(0, 0, 900, 420));
    editor.Load("<P>沪深两市今日小幅高开，<B>成交</B>温和放大，<FONT color=red>上涨</FONT>个股居多。</P>"
                "<TABLE border=1><TR><TD>代码</TD><TD>名称</TD></TR><TR><TD>600000</TD><TD>蒲帆银行</TD></TR></TABLE>"
                "<P>&nbsp;</P>");
    kx::html::Node* bold = editor.First("B").GetElement()->Children()[0].get();
    editor.Engine().SetCaret(*bold, bold->Text().size());
    editor.host.editor->RefreshLayout();
    editor.host.editor->OnUpdateUI();
    KxPumpMessagesFor(50);
    EXPECT_TRUE(editor.bar.IsButtonChecked(33375));
    std::string size;
    editor.bar.FontSizeCombo().GetWindowText(size);
    EXPECT_EQ(size, "16");
    CRect barRect;
    editor.bar.GetWindowRect(&barRect);
    editor.host.ScreenToClient(&barRect);
    // 28 is the height the constructor left free below the editor, so the bar must start at 384 -
    // 28 = 356.
    EXPECT_EQ(barRect.top, 384 - 28);
    EXPECT_GT(barRect.Width(), 500);
    QWidget* widget = KxWidgetOf(editor.host.GetSafeHwnd());
    ASSERT_NE(widget, nullptr);
    const std::string path = kx::ResolveNativePath(kx::GetProgramFolder() + "html-editor.png");
    EXPECT_TRUE(widget->grab().save(QString::fromStdString(path), "PNG"));
}
