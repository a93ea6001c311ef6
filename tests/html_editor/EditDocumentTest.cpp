/*
 * Drives the editing engine directly, without the document wrappers or a window: load a page,
 * place a caret or selection, run an edit and compare the body markup. A position is a node and an
 * offset, which counts bytes in a text node and children in an element. Edits start from the
 * current selection and leave one behind, so consecutive calls in a test build on each other.
 */
#include <gtest/gtest.h>

#include <kxplat/HtmlEditing.h>

using kx::html::EditDocument;
using kx::html::Node;

namespace {

// Gives null when the page has fewer such elements; callers use the result unchecked, so the
// element has to exist.
Node* Find(EditDocument& document, std::string_view tag, size_t index = 0)
{
    const auto found = document.Doc().GetElementsByTagName(tag);
    return index < found.size() ? found[index] : nullptr;
}

// Takes the first child whatever its kind, so the element must have one and should begin with
// text.
Node* TextOf(Node* element) { return element->Children().front().get(); }

std::string Body(EditDocument& document) { return kx::html::EditorInnerHtml(*document.Doc().Body()); }

}  // namespace

TEST(EditDocument, DeletesASelectionAcrossElements)
{
    EditDocument document;
    document.Load("<p>one <b>two</b></p><p>three</p><p>four</p>");
    Node* two = TextOf(Find(document, "B"));
    Node* four = TextOf(Find(document, "P", 2));
    document.SelectText({two, 1}, {four, 2});
    ASSERT_TRUE(document.DeleteSelection());
    // The end paragraphs keep what lies outside the selection, "t" and "ur", and are not joined;
    // the paragraph between them goes entirely.
    EXPECT_EQ(Body(document), "<P>one <B>t</B></P><P>ur</P>");
    // The deletion touched several nodes but is undone as a single step.
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Body(document), "<P>one <B>two</B></P><P>three</P><P>four</P>");
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(Body(document), "<P>one <B>t</B></P><P>ur</P>");
}

TEST(EditDocument, EnterSplitsEveryElementUpToTheParagraph)
{
    EditDocument document;
    document.Load("<p align=center>a<b>bc</b>d</p>");
    document.SetCaret(*TextOf(Find(document, "B")), 1);
    ASSERT_TRUE(document.InsertParagraphBreak());
    // The caret stood between b and c, so both the B and the P are split, and the new paragraph
    // takes over the alignment.
    EXPECT_EQ(Body(document), "<P align=center>a<B>b</B></P><P align=center><B>c</B>d</P>");
    ASSERT_TRUE(document.InsertText("x"));
    // After the break the caret is at the start of the new paragraph and outside the B, so typed
    // text is not bold.
    EXPECT_EQ(Body(document), "<P align=center>a<B>b</B></P><P align=center>x<B>c</B>d</P>");
}

TEST(EditDocument, BackspaceAndDeleteRespectDoubleByteCharacters)
{
    EditDocument document;
    document.Load("<p>中a<img src=x>文</p>");
    Node* paragraph = Find(document, "P");
    // Offset 2 lies behind the first character, which takes two bytes; one backspace has to remove
    // both.
    document.SetCaret(*TextOf(paragraph), 2);
    ASSERT_TRUE(document.DeleteBackward());
    EXPECT_EQ(kx::html::EditorInnerHtml(*paragraph), "a<IMG src=x>文");
    // In an element the offset counts children, so 1 stands between the text and the image, and
    // deleting forward removes the image.
    document.SetCaret(*paragraph, 1);
    ASSERT_TRUE(document.DeleteForward());
    EXPECT_EQ(kx::html::EditorInnerHtml(*paragraph), "a文");
}

TEST(EditDocument, CommandsWrapTheSelection)
{
    EditDocument document;
    document.Load("<p>plain text</p>");
    document.SetDesignMode("on");
    EXPECT_EQ(document.DesignMode(), "On");
    document.SelectText({TextOf(Find(document, "P")), 0}, {TextOf(Find(document, "P")), 5});
    ASSERT_TRUE(document.Exec(52, {}));
    // Bit 4 is the latched bit of an OLE command status: the command is in effect at the
    // selection.
    EXPECT_EQ(document.QueryStatus(52) & 4, 4u);
    ASSERT_TRUE(document.Exec(91, {}));
    ASSERT_TRUE(document.Exec(57, {}));
    // The first two commands wrap just the selected word, the later one inside the earlier, while
    // 57 aligns the whole paragraph around it.
    EXPECT_EQ(Body(document),
              "<P align=center><B><FONT style=\"text-decoration: line-through\">plain</FONT></B> text</P>");
    EXPECT_EQ(document.QueryStatus(57) & 4, 4u);
    EXPECT_EQ(document.QueryStatus(59) & 4, 0u);
    ASSERT_TRUE(document.Exec(2185, {}));
    EXPECT_EQ(document.QueryStatus(2185) & 4, 4u);
    EXPECT_FALSE(document.Exec(2124, {}));  // a link needs its address
}

TEST(EditDocument, RangeMarkupCoversOnlyTheSelection)
{
    EditDocument document;
    document.Load("<p>one <b>two</b></p><p>three <i>x</i></p><p>four</p>");
    // The range is built by hand, so reading its markup and text needs no selection in the
    // document.
    const kx::html::EditRange range{kx::html::RangeKind::Text, {TextOf(Find(document, "B")), 1},
                                    {TextOf(Find(document, "P", 1)), 2}, {}};
    // Cut elements are closed again, and the P around the B is included although its own text "one
    // " lies outside.
    EXPECT_EQ(document.RangeHtml(range), "<P><B>wo</B></P><P>th</P>");
    // The plain text puts nothing between the two paragraphs.
    EXPECT_EQ(document.RangeText(range), "woth");
    // Here the offsets count children of the body: from 1 to 2 is exactly the second paragraph.
    const kx::html::EditRange whole{kx::html::RangeKind::Text, {Find(document, "BODY"), 1}, {Find(document, "BODY"), 2}, {}};
    EXPECT_EQ(document.RangeHtml(whole), "<P>three <I>x</I></P>");
    // Bold over two paragraphs keeps every character once.
    document.SelectText(range.start, range.end);
    ASSERT_TRUE(document.Exec(52, {}));
    const std::string body = Body(document);
    // The first and the last hit are at one place when the text occurs once. The selection ends
    // inside "three", so its halves are looked for separately.
    for (const char* once : {"one", "wo", "th", "ree", "four"})
        EXPECT_EQ(body.find(once), body.rfind(once)) << once << " in " << body;
}

TEST(EditDocument, ArrowsMoveThroughTheTexts)
{
    EditDocument document;
    document.Load("<p>ab</p><p>中c</p>");
    Node* first = TextOf(Find(document, "P"));
    Node* second = TextOf(Find(document, "P", 1));
    document.SetCaret(*first, 1);
    // Reads the start of the selection, which stays in place when a move extends it.
    const auto caret = [&document] { return std::pair(document.Selection().start.node, document.Selection().start.offset); };
    ASSERT_TRUE(document.MoveCaret(1, false));
    EXPECT_EQ(caret(), std::pair(first, size_t(2)));
    ASSERT_TRUE(document.MoveCaret(1, false));
    // Crossing into the next paragraph is a step of its own and passes no character.
    EXPECT_EQ(caret(), std::pair(second, size_t(0)));
    ASSERT_TRUE(document.MoveCaret(1, true));
    // Extending by one step takes the whole double-byte character.
    EXPECT_EQ(document.RangeText(document.Selection()), "中");
    ASSERT_TRUE(document.MoveCaret(-1, false));  // collapses to the start
    EXPECT_EQ(caret(), std::pair(second, size_t(0)));
    ASSERT_TRUE(document.MoveCaret(-1, false));
    EXPECT_EQ(caret(), std::pair(first, size_t(2)));
    document.SetCaret(*first, 0);
    EXPECT_FALSE(document.MoveCaret(-1, false));
}
