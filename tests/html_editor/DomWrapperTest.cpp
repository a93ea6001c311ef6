/*
 * Checks the text helpers first, on plain strings, and then the wrappers for elements, tables,
 * paragraphs, rules and styles on pages loaded through EditedPage. Text takes two forms here:
 * double-byte text, and a reference form in which other characters than ASCII are written as
 * hexadecimal references. Element wrappers return the reference form, while the document's GetHtml
 * returns the characters themselves, so expectations differ by the call that is used.
 */
#include <gtest/gtest.h>

#include <kxplat/Text.h>

#include "DomText.h"
#include "EditorTestSupport.h"

TEST(DomText, ReferenceFormRoundTrip)
{
    EXPECT_EQ(BstrToEntityText(u"\u4E2D" u"A"), "&#x4E2D;A");
    EXPECT_EQ(EntityTextToAnsi("&#x4E2D;A"), "中A");
    EXPECT_EQ(BstrToEntityText(u""), "");
    // Raw GBK and broken references pass through unchanged.
    EXPECT_EQ(EntityTextToAnsi("宋&#x4E2;x&#x4E2D;"), "宋&#x4E2;x中");
}

TEST(DomText, VariantToText)
{
    EXPECT_EQ(VariantToText(DomVariant::Text(u"\u5B8B\u4F53")), "宋体");
    // The size is in bytes: two characters of two bytes each.
    EXPECT_EQ(VariantToText(DomVariant::Text(u"\u5B8B\u4F53")).size(), 4u);
    EXPECT_EQ(VariantToText(DomVariant::Int(-12)), "-12");
    // An automation boolean holds -1 for true and is written as that number, not as a word.
    EXPECT_EQ(VariantToText(DomVariant{VT_BOOL, 0, -1, {}}), "-1");
    EXPECT_EQ(VariantToText(DomVariant{}), "");
}

TEST(DomText, CssLengthToPixels)
{
    // Results are rounded to the nearest pixel at 96 to the inch: 10mm is 10 * 96 / 25.4 = 37.8,
    // so 38. A bare number counts as pixels, and text without a number gives 0.
    const std::pair<const char*, int> cases[] = {{"12pt", 16}, {"10mm", 38}, {"1cm", 38}, {"2pc", 32}, {"1in", 96},
                                                 {"15px", 15}, {"15", 15},   {"", 0},     {"abc", 0},  {"0pt", 0}};
    for (const auto& [text, pixels] : cases)
        EXPECT_EQ(CssLengthToPixels(text), pixels) << text;
}

TEST(DomText, MarkupCutters)
{
    EXPECT_EQ(StripOuterTag(" <p class=x>ab</p>\r\n", "P"), "ab");
    // The name has to match as a whole; P must not be taken for the start of PRE.
    EXPECT_EQ(StripOuterTag("<PRE>ab</PRE>", "P"), "<PRE>ab</PRE>");
    EXPECT_EQ(StripOuterTag("<div>x</DIV>", "Div"), "x");
    // The last argument picks the end to cut: 1 cuts at the back, 0 at the front.
    EXPECT_EQ(StripAffix("a&NBSP;", "&nbsp;", 1), "a");
    EXPECT_EQ(StripAffix("&nbsp;b", "&nbsp;", 0), "b");
    EXPECT_EQ(StripAffix("b", "&nbsp;", 0), "b");
    // A percent sign without two hexadecimal digits behind it stays as it is, also at the end of
    // the text.
    EXPECT_EQ(PercentDecode("a%20b%zz%4"), "a b%zz%4");
    EXPECT_EQ(PercentDecode("%e4%B8%AD"), "\xE4\xB8\xAD");
}

TEST(DomText, FindTagPairTakesTheInnermostOpenToken)
{
    TagSearch search{"<b>", "</b>"};
    std::string found;
    // The search takes the open token nearest before the closing one, at position 5 and not at 1.
    // With the last argument 1 only the content is returned, so start is 8, just behind that
    // token, and end is 9, where the closing token begins.
    ASSERT_EQ(FindTagPair("x<b>1<B>2</b>", search, found, 1), 1);
    EXPECT_EQ(found, "2");
    EXPECT_EQ(search.start, 8);
    EXPECT_EQ(search.end, 9);
    ASSERT_EQ(FindTagPair("x<b>1<B>2</b>", search, found, 0), 1);
    // With 0 the tokens are included, in the spelling of the text and not of the search.
    EXPECT_EQ(found, "<B>2</B>");
    // A negative starting position finds nothing, although the text holds a pair.
    search.from = -1;
    EXPECT_EQ(FindTagPair("<b>x</b>", search, found, 1), 0);
}

TEST(DomWrappers, SpecialisedWrappersQueryTheirKind)
{
    EditedPage page("<table><tr><td>x</td></tr></table><p align=Center>p</p><p align=middle>q</p><p>r</p><hr>");
    const CDomElement td = page.First("TD");
    // Wrapping a cell as a row does not climb to the row around it. The wrapper is invalid, and
    // its calls then answer 0 or another invalid wrapper.
    const CDomTableRow row = td;
    EXPECT_FALSE(row.IsValid());
    EXPECT_EQ(row.GetCellCount(), 0);
    EXPECT_FALSE(row.InsertCell(0).IsValid());
    EXPECT_TRUE(CDomTableCell(td).IsValid());
    EXPECT_FALSE(CDomTable(td).IsValid());

    // The word is compared without regard to case. An unknown word gives -1 and a missing
    // attribute 0, so callers can tell the two apart.
    EXPECT_EQ(CDomParagraph(page.First("P", 0)).GetAlign(), 3);
    EXPECT_EQ(CDomParagraph(page.First("P", 1)).GetAlign(), -1);
    EXPECT_EQ(CDomParagraph(page.First("P", 2)).GetAlign(), 0);

    const CDomTable table = page.First("TABLE");
    // The table has no attributes yet, so these are the values reported in their absence.
    EXPECT_EQ(table.GetBorder(), "0");
    EXPECT_EQ(table.GetCellSpacing(), "2");
    EXPECT_EQ(table.GetCellPadding(), "1");
    table.SetBorderColor("#abcdef");
    EXPECT_EQ(table.GetBorderColor(), "#ABCDEF");
    table.SetRules(2);
    EXPECT_EQ(table.GetRules(), 2);

    const CDomRule rule = page.First("HR");
    EXPECT_EQ(rule.GetProperty(CDomRule::Size), "2");
    EXPECT_EQ(rule.GetProperty(CDomRule::Width), "100%");
    EXPECT_EQ(rule.GetShade(), 1);
    rule.SetShade(0);
    EXPECT_EQ(rule.GetShade(), 0);
}

TEST(DomWrappers, MarkupIsInReferenceFormWithBareValuesWhereTheyStand)
{
    EditedPage page("<p id=a class='x y' title=\"\">中&nbsp;<b>b</b></p>");
    const CDomElement p = page.First("P");
    // Quotes appear only where the value needs them: around a blank or an empty value.
    EXPECT_EQ(p.GetOuterHtml(), "<P id=a class=\"x y\" title=\"\">&#x4E2D;&nbsp;<B>b</B></P>");
    // As text, the no-break space becomes a numeric reference, while the markup keeps its name.
    EXPECT_EQ(p.GetInnerText(), "&#x4E2D;&#x00A0;b");
    EXPECT_EQ(page.document.GetHtml().find("<P id=a class=\"x y\" title=\"\">中&nbsp;<B>b</B></P>") != std::string::npos,
              true);
}

TEST(DomWrappers, NavigationAndChanges)
{
    EditedPage page("<div><b>1</b> text <i>2</i></div>");
    const CDomElement bold = page.First("B");
    // Moving between elements skips the text node that lies between B and I.
    EXPECT_EQ(bold.GetNextElement().GetTagName(), "I");
    EXPECT_EQ(page.First("I").GetPreviousElement().GetTagName(), "B");
    EXPECT_FALSE(bold.GetPreviousElement().IsValid());
    // The list names the tags to pass over, so the climb goes beyond the DIV.
    EXPECT_EQ(bold.GetAncestorNotIn("<B><DIV>").GetTagName(), "BODY");
    // The DIV does enclose the bold element, but a lower-case name does not match it.
    EXPECT_FALSE(bold.GetAncestor("div").IsValid());

    // The two numbers place the markup: 1, 1 puts it inside at the front, and 0, 0 in the next
    // call puts it outside, behind the element.
    page.First("DIV").InsertHtml("<U>u</U>", 1, 1);
    bold.InsertHtml("<S>s</S>", 0, 0);
    EXPECT_EQ(page.First("DIV").GetInnerHtml(), "<U>u</U><B>1</B><S>s</S> text <I>2</I>");
    EXPECT_EQ(page.First("DIV").Unwrap(), 1);
    EXPECT_EQ(page.BodyHtml(), "<U>u</U><B>1</B><S>s</S> text <I>2</I>");
    // A wrapper outlives its node's removal.
    EXPECT_EQ(bold.Remove(), 1);
    EXPECT_EQ(bold.GetInnerHtml(), "1");
    EXPECT_EQ(bold.Remove(), 0);
}

TEST(DomWrappers, StyleRulesAndBaseFontSize)
{
    EditedPage page("<html><head></head><body><p>x</p></body></html>");
    EXPECT_EQ(page.document.GetBaseFontSize(), 16);
    EXPECT_EQ(page.First("STYLE").IsValid(), true);
    ASSERT_EQ(page.document.SetStyleRule("BODY", StyleFontSize, "12pt"), 1);
    // Selectors match in any case, so this joins the rule made for BODY, and FindRule reaches it
    // as Body.
    ASSERT_EQ(page.document.SetStyleRule("body", StyleFontFamily, "宋体"), 1);
    EXPECT_EQ(page.document.GetBaseFontSize(), 16);
    page.document.SetStyleRule("BODY", StyleFontSize, "20px");
    EXPECT_EQ(page.document.GetBaseFontSize(), 20);
    const CDomStyle rule = page.document.GetStyleSheet().FindRule("Body");
    EXPECT_EQ(rule.GetAttribute(StyleFontFamily), "宋体");
    // A rule serves only the first ten properties.
    EXPECT_EQ(rule.SetAttribute(StyleMargin, "1"), 0);
    EXPECT_EQ(rule.GetAttribute(StyleBorderCollapse), "");
    // All these rules share one STYLE element.
    EXPECT_EQ(page.First("STYLE", 1).IsValid(), false);

    const CDomStyle inlineStyle = page.First("P").GetStyle();
    inlineStyle.SetAttribute(StyleTextAlign, "center");
    inlineStyle.SetAttribute(StyleBorderCollapse, "collapse");
    EXPECT_EQ(page.First("P").GetAttribute("style"), "text-align: center; border-collapse: collapse");
    EXPECT_EQ(StyleAttrName(StyleTextAlign), "text-align:");
}
