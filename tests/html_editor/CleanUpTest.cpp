/*
 * Runs the clean-up pass and the font size, paragraph and paste calls of the document on small
 * pages and compares the markup that results. Each page is loaded through EditedPage, and elements
 * are looked up again after a call, since the call may have replaced or removed them. Offsets into
 * a text node pick the selected characters. Tests that declare MessageBoxes also check or absorb
 * what the pass reports to the user.
 */
#include <gtest/gtest.h>

#include <kxplat/MessageBox.h>

#include "EditorTestSupport.h"

TEST(CleanUp, ReportsUnsupportedTagsOnceInTheOrderMet)
{
    // The recorder has to exist before CleanUp runs, so that the report is answered with OK and
    // kept.
    MessageBoxes boxes;
    EditedPage page("<body><script>x()</script><iframe src=a></iframe><xyz>kept <b>b</b></xyz><xyz>2</xyz></body>");
    page.document.CleanUp();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Unsupported Tags");
    // The list runs against document order: script, iframe and xyz stand in that sequence in the
    // page and are named last to first. The two xyz elements give one entry.
    EXPECT_EQ(boxes.shown[0].text,
              "The following tags have been removed as the Editor does not support them:\n <XYZ> <IFRAME> <SCRIPT>");
    // The script disappears together with its text, while both xyz elements lose only their tags
    // and leave their content in place.
    EXPECT_EQ(page.BodyHtml(), "kept <B>b</B>2");
}

TEST(CleanUp, RemovesSilently)
{
    MessageBoxes boxes;
    EditedPage page("<head><style>p{}</style><meta http-equiv=refresh content=1><meta name=a content=b></head>"
                    "<body><b> </b><span>s</span></body>");
    page.document.CleanUp();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(page.First("STYLE").IsValid());
    EXPECT_FALSE(page.First("B").IsValid());
    // Called without a collection, the lookup is used for its count: of the two META elements one
    // is left.
    EXPECT_EQ(page.document.GetElementsByTagName("META"), 1);
    // A span without attributes is no reason for removal, unlike the bold element that held only a
    // blank.
    EXPECT_EQ(page.First("SPAN").GetOuterHtml(), "<SPAN>s</SPAN>");
}

TEST(CleanUp, HeadingsBecomeBoldFontParagraphs)
{
    MessageBoxes boxes;
    EditedPage page("<h1>Title</h1><h6>small</h6>");
    page.document.CleanUp();
    // Both ends of the heading scale are covered: level 1 becomes size 6 and level 6 becomes size
    // 1. The FONT goes outside the B, and each heading gets a paragraph of its own.
    EXPECT_EQ(page.BodyHtml(), "<P><FONT size=6><B>Title</B></FONT></P><P><FONT size=1><B>small</B></FONT></P>");
}

TEST(CleanUp, ParagraphsGetTheNormalLookAndLoseEventsAndClasses)
{
    MessageBoxes boxes;
    // The mixed case of onClick and the blank before the mixed-case JavaScript scheme check that
    // neither spelling hides an attribute from the pass.
    EditedPage page("<p class=c onClick=x() onerror=y style='color: red' data-a=1>t "
                    "<a href=' JavaScript:alert(1)' onmouseover=z>a</a><img src=vbscript:x style='width: 5px'></p>");
    page.document.CleanUp();
    const CDomElement p = page.First("P");
    EXPECT_EQ(p.GetAttribute("class"), "");
    EXPECT_EQ(p.GetAttribute("onclick"), "");
    EXPECT_EQ(p.GetAttribute("onerror"), "");
    // Attributes that are neither events nor classes survive, so the removal is selective.
    EXPECT_EQ(p.GetAttribute("data-a"), "1");
    EXPECT_EQ(p.GetAttribute("align"), "left");
    const CDomStyle style = p.GetStyle();
    // The paragraph's own colour stays beside the added indent and margins, so the pass merges
    // into the style instead of replacing it.
    EXPECT_EQ(style.GetAttribute(StyleColor), "red");
    EXPECT_EQ(style.GetAttribute(StyleTextIndent), "20");
    for (StyleAttr margin : {StyleMarginTop, StyleMarginBottom, StyleMarginLeft, StyleMarginRight})
        EXPECT_EQ(style.GetAttribute(margin), "1");
    EXPECT_EQ(page.First("A").GetOuterHtml(), "<A>a</A>");
    // Only the script address goes; the image element and its style remain.
    EXPECT_EQ(page.First("IMG").GetOuterHtml(), "<IMG style=\"width: 5px\">");
}

TEST(CleanUp, TablesCollapseTheirBorders)
{
    MessageBoxes boxes;
    // Three starting points: no style at all, a style holding only the declaration in upper case,
    // and the declaration between two others.
    EditedPage page("<table border=1 cellpadding=3><tr><td>a</td></tr></table>"
                    "<table style='BORDER-COLLAPSE: SEPARATE'><tr><td>b</td></tr></table>"
                    "<table style='color: red; border-collapse: separate; width: 5px'><tr><td>c</td></tr></table>");
    page.document.CleanUp();
    const std::string first = page.First("TABLE", 0).GetOuterHtml();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The border keeps its value while cellpadding goes from 3 to 1.
    EXPECT_EQ(first.rfind("<TABLE style=\"border-collapse: collapse\" border=1 cellpadding=1", 0), 0u) << first;
    for (const char* expected : {"rules=all", "bgcolor=#FFFFFF", "bordercolor=#000000", "cellspacing=1"})
        EXPECT_NE(first.find(expected), std::string::npos) << expected;
    const std::string second = page.First("TABLE", 1).GetAttribute("style");
    EXPECT_EQ(second, "border-collapse: collapse");
    const std::string third = page.First("TABLE", 2).GetAttribute("style");
    // The comparison is exact, so it also fixes the letter case and separators around the replaced
    // declaration. Colour and width survive on either side of it.
    EXPECT_EQ(third, "COLOR: RED;  border-collapse: collapse;; WIDTH: 5PX");
    // A second pass replaces the declaration instead of adding one.
    page.document.CleanUp();
    EXPECT_EQ(page.First("TABLE", 0).GetAttribute("style"), "border-collapse: collapse");
}

TEST(CleanUp, CreatesAMissingParagraphInAnEmptyBody)
{
    // A body holding nothing but blanks counts as empty here.
    EditedPage page("<html><head></head><body>  </body></html>");
    page.document.CleanUp();
    EXPECT_EQ(page.First("P").IsValid(), true);
}

TEST(FontSizes, PixelsAtTheCaret)
{
    // FONT indexes below follow document order, nested ones included: 0 is size 4, 1 the 12pt
    // style, 2 size 9, 3 the size 2 inside it, and 4 has no size.
    EditedPage page("<p><font size=4><b>four</b></font><font style='font-size: 12pt'>pt</font>"
                    "<font size=9><font size=2>x</font></font>plain<font>none</font></p>");
    page.CaretIn("B", 1);
    // The caret is in the B, so the size comes from the FONT around it.
    EXPECT_EQ(page.document.GetFontSizePx(), 18);
    page.engine->SetCaret(*page.First("FONT", 1).GetElement()->Children()[0], 1);
    // Points are converted at 96 pixels to the inch: 12 * 96 / 72 = 16.
    EXPECT_EQ(page.document.GetFontSizePx(), 16);
    page.engine->SetCaret(*page.First("FONT", 3).GetElement()->Children()[0], 0);
    // The nearest FONT decides; the size 9 around it plays no part.
    EXPECT_EQ(page.document.GetFontSizePx(), 14);
    // CaretIn takes the first text directly under the P, which is "plain" behind the FONT
    // elements. With no FONT around it the result falls back to 16, as it does for the FONT
    // without a size.
    page.CaretIn("P", 0);
    EXPECT_EQ(page.document.GetFontSizePx(), 16);
    page.engine->SetCaret(*page.First("FONT", 4).GetElement()->Children()[0], 0);
    EXPECT_EQ(page.document.GetFontSizePx(), 16);
}

TEST(FontSizes, SettingPixelsWritesTheStyle)
{
    EditedPage page("<p>one two</p>");
    kx::html::Node* text = page.FirstText("P");
    // Offsets 4 to 7 of "one two" cover "two".
    page.engine->SelectText({text, 4}, {text, 7});
    ASSERT_EQ(page.document.SetFontSizePx(12), 1);
    EXPECT_EQ(page.First("P").GetInnerHtml(), "one <FONT style=\"font-size: 12px\">two</FONT>");
    EXPECT_EQ(page.document.GetFontSizePx(), 12);
}

TEST(Paragraphs, EnsureParagraphWrapsTheContainer)
{
    EditedPage page("<table><tr><td>cell <b>b</b></td></tr></table>body text");
    // Nothing around the B is a paragraph, so the whole content of the cell is wrapped, not just
    // the B. The result is the cell, not the new paragraph.
    const CDomElement cell = page.document.EnsureParagraph(page.First("B"));
    EXPECT_EQ(cell.GetTagName(), "TD");
    EXPECT_EQ(cell.GetInnerHtml(), "<P>cell <B>b</B></P>");
    EXPECT_EQ(page.document.EnsureParagraph(page.First("P")).GetTagName(), "P");

    EditedPage loose("plain <b>text</b>");
    // Directly under the body the content is wrapped too, yet the returned element is invalid, so
    // an invalid result does not mean that nothing changed.
    EXPECT_FALSE(loose.document.EnsureParagraph(loose.First("B")).IsValid());
    EXPECT_EQ(loose.BodyHtml(), "<P>plain <B>text</B></P>");
}

TEST(Paragraphs, SelectedParagraphs)
{
    EditedPage page("<p>one</p><p>two</p><p>three</p>");
    std::vector<CDomElement> paragraphs;
    int count = 0;
    page.CaretIn("P", 1);
    EXPECT_EQ(page.document.GetSelectedParagraphs(paragraphs, count), 1);
    // Emptied so that index 1 below can only belong to the second call.
    paragraphs.clear();
    // Partly covered paragraphs count in full: the selection runs from inside "one" to inside
    // "two".
    page.engine->SelectText({page.First("P", 0).GetElement()->Children()[0].get(), 1},
                            {page.First("P", 1).GetElement()->Children()[0].get(), 1});
    EXPECT_EQ(page.document.GetSelectedParagraphs(paragraphs, count), 2);
    EXPECT_EQ(paragraphs[1].GetInnerHtml(), "two");
}

TEST(Paste, PasteAndWrapReplaceTheSelection)
{
    EditedPage page("<p>abc</p>");
    kx::html::Node* text = page.FirstText("P");
    page.engine->SelectText({text, 1}, {text, 2});
    ASSERT_EQ(page.document.WrapSelection("<Nobr>", "</Nobr>"), 1);
    EXPECT_EQ(page.First("P").GetInnerHtml(), "a<NOBR>b</NOBR>c");
    page.CaretIn("P", 0);
    // A bare caret has nothing to wrap, so the call reports 0.
    EXPECT_EQ(page.document.WrapSelection("<Nobr>", "</Nobr>"), 0);
    // Selecting the NOBR as a control makes the paste replace the element with its content, not
    // just the text in it.
    page.engine->SelectControl(*page.First("NOBR").GetElement());
    ASSERT_EQ(page.document.PasteHtml("&#x4E2D;"), 1);
    EXPECT_EQ(page.document.GetHtml().find("<P>a中c</P>") != std::string::npos, true);
}
