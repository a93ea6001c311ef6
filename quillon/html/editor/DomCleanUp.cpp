// The clean-up pass that keeps the edited document inside the subset the
// editor and the receivers of published text handle, and the selection and
// font-size operations of the document.
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstdlib>

#include "DomDocument.h"

namespace {

constexpr std::string_view kRemovedWithContent =
    "<COLGROUP><SCRIPT><NOSCRIPT><FRAMESET><IFRAME><LAYER><SELECT><OBJECT><APPLET><CAPTION><MAP>";
// TR is also in kKept, but CleanUpElement tests this list first, so a row with nothing in it is
// removed while a row holding even an empty TD stays.
constexpr std::string_view kInlineRemovedWhenEmpty = "<A><SPAN><FONT><EM><I><STRONG><B><U><NOBR><THEAD><TFOOT><TR><TITLE>";
constexpr std::string_view kKept = "<HTML><BODY><HEAD><DIV><BR><TABLE><TBODY><TR><TD><OL><UL><LI><HR><IMG><WBR><P>";
constexpr std::string_view kHeadings = "<H1><H2><H3><H4><H5><H6>";
// FONT has to be here because FontSizeToStyle stores the pixel size in its style, which the
// clean-up would otherwise strip.
constexpr std::string_view kKeepStyle = "<FONT><TABLE><IMG><P>";
constexpr std::string_view kParagraphInline = "<FONT><A><B><U><I><EM><STRONG><NOBR><DIV>";
// FONT is left out on purpose of the climb: GetFontSizePx has to stop at each FONT to read its
// size.
constexpr std::string_view kFontInline = "<A><B><U><I><EM><STRONG><NOBR>";
// Indexed by the FONT size attribute less one, so size 5 gives 24 pixels.
constexpr int kFontSizePixels[] = {10, 14, 16, 18, 24, 32, 48};
constexpr int kDefaultBaseFontSize = 16;

// The tag must come with its angle brackets and in upper case. Without the brackets "B" would
// match inside "<BODY>" or "<BR>".
bool InList(std::string_view list, std::string_view tag) { return list.find(tag) != std::string_view::npos; }

// Empty text counts as blank too. An entity such as &nbsp; is content, so an element holding just
// that is kept.
bool IsBlankMarkup(std::string_view html) { return html.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// Event handlers and script addresses never reach the receivers of published text.
bool IsUnsafeAttribute(const std::string& name, const std::string& value)
{
    // The prefix alone decides, so every attribute whose name begins with "on" in any case is
    // refused, whatever its value.
    if (name.size() >= 2 && kx::EqualsNoCase(name.substr(0, 2), "on"))
        return true;
    if (!kx::EqualsNoCase(name, "href") && !kx::EqualsNoCase(name, "src"))
        return false;
    // Blanks and control characters are left out and letters lowered before the comparison, so a
    // value written as " Java Script:x" is compared as "javascript:x". The cast to unsigned char
    // keeps bytes above 127 from counting as negative, and tolower requires it.
    std::string scheme;
    for (const char c : value)
        if (static_cast<unsigned char>(c) > ' ')
            scheme += char(std::tolower(static_cast<unsigned char>(c)));
    return scheme.rfind("javascript:", 0) == 0 || scheme.rfind("vbscript:", 0) == 0;
}

void RemoveCleanedAttributes(const CDomElement& element, bool keepStyle)
{
    if (!keepStyle)
        element.RemoveAttribute("style");
    for (const char* name : {"class", "onmousedown", "onmouseover", "onmouseout", "onclick", "onload"})
        element.RemoveAttribute(name);
    // The attributes are taken into a local first because the loop removes from the element while
    // it walks them.
    const auto attributes = element.GetElement()->Attributes();
    for (const auto& [name, value] : attributes)
        if (IsUnsafeAttribute(name, value))
            element.RemoveAttribute(name);
}

// Adds each tag once, so ten FORM elements give a single " <FORM>" in the message. Names that
// begin with a slash are not reported.
void ReportTag(std::string& removed, const std::string& tag)
{
    if (tag.size() > 1 && tag[1] != '/' && removed.find(tag) == std::string::npos)
        removed += " " + tag;
}

// Each entry of kHeadings is four characters long, so the position divided by 4 is the level less
// one: H1 at 0 gives 6, H3 at 8 gives 4 and H6 at 20 gives 1. Anything that is not a heading gives
// 2.
int HeadingSize(std::string_view tag)
{
    const size_t at = kHeadings.find(tag);
    return at == std::string_view::npos || tag.size() != 4 ? 2 : 6 - int(at / 4);
}

}  // namespace

void CDomDocument::CleanUp()
{
    GetBody(1);
    std::string removed;
    // One string is passed through the whole recursion, so the user gets a single message at the
    // end instead of one for each element.
    CleanUpElement(GetHtmlElement(), removed);
    NotifyEditor(5003);
    if (!removed.empty()) {
        const std::string text = "The following tags have been removed as the Editor does not support them:\n" + removed;
        MessageBox(MessageParent(), text.c_str(), "Unsupported Tags", MB_OK | MB_ICONWARNING);
    }
}

void CDomDocument::CleanUpElement(const CDomElement& element, std::string& removed)
{
    if (!element.IsValid() || element.GetTagName().empty())
        return;
    const std::string tag = "<" + element.GetTagName() + ">";
    if (InList(kRemovedWithContent, tag)) {
        element.Remove();
        ReportTag(removed, tag);
        return;
    }
    if (tag == "<STYLE>") {
        element.Remove();
        return;
    }
    // A refresh is removed without a report. Any other META must return here, as it is in none of
    // the lists and would end up unwrapped and reported below.
    if (tag == "<META>") {
        if (kx::ToUpperAscii(element.GetOuterHtml()).find("REFRESH", 1) != std::string::npos)
            element.Remove();
        return;
    }
    // A header cell takes its whole row with it, the other cells included, and the tag is
    // reported.
    if (tag == "<TH>") {
        if (const CDomElement row = element.GetParent(); row.GetTagName() == "TR")
            row.Remove();
        ReportTag(removed, tag);
        return;
    }
    RemoveCleanedAttributes(element, InList(kKeepStyle, tag));
    CDomCollection children;
    element.GetChildCount(&children);
    // Goes from last to first, so removing or unwrapping a child does not shift the ones still to
    // be visited.
    for (int i = int(children.items.size()) - 1; i >= 0; --i)
        CleanUpElement(GetCollectionItem(children, i), removed);
    if (InList(kHeadings, tag)) {
        ConvertHeading(tag, element);
    } else if (tag == "<P>") {
        NormalizeParagraph(element);
    } else if (tag == "<TABLE>") {
        NormalizeTable(element);
    } else if (InList(kInlineRemovedWhenEmpty, tag)) {
        if (IsBlankMarkup(element.GetInnerHtml()))
            element.Remove();
    } else if (!InList(kKept, tag)) {
        // Only the tag itself goes. Its contents move up to the parent, and they have already been
        // cleaned by the loop above.
        element.Unwrap();
        ReportTag(removed, tag);
    }
}

// <H1>Gold</H1> becomes <P><FONT size=6><B>Gold</B></FONT></P>. The replacement is inserted before
// the heading is removed, so a failed insertion returns 0 with the heading and its text still in
// place.
int CDomDocument::ConvertHeading(std::string_view tag, const CDomElement& element)
{
    const std::string html =
        kx::Format("<P><FONT size=%d><B>%s</B></FONT></P>", HeadingSize(tag), element.GetInnerHtml().c_str());
    const int inserted = element.InsertHtml(html, 0, 0);
    return inserted && element.Remove() ? 1 : 0;
}

// Overwrites these seven style properties whatever they held before; other properties in the
// paragraph's style are not touched here.
int CDomDocument::NormalizeParagraph(const CDomElement& element)
{
    const CDomParagraph paragraph = element.GetAncestor("P");
    static constexpr std::pair<StyleAttr, const char*> kLook[] = {
        {StyleMarginTop, "1"},  {StyleMarginBottom, "1"}, {StyleMarginLeft, "1"},    {StyleMarginRight, "1"},
        {StyleTextIndent, "20"}, {StyleLineHeight, "1"},  {StyleLetterSpacing, "0"},
    };
    const CDomStyle style = paragraph.GetStyle();
    for (const auto& [attr, value] : kLook)
        style.SetAttribute(attr, value);
    paragraph.SetAlign(1);
    return 1;
}

// Sets the fixed look through the table's own setters, then writes border-collapse by editing the
// table's markup as text. CleanUpElement calls it after the children are cleaned, so the text
// written back holds their final markup.
int CDomDocument::NormalizeTable(const CDomElement& element)
{
    const CDomTable table = element.GetAncestor("TABLE");
    if (!table.IsValid())
        return 0;
    table.SetRules(0);
    table.SetBgColor("#FFFFFF");
    table.SetBorderColor("#000000");
    table.SetCellSpacing("1");
    table.SetCellPadding("1");
    table.SetBorder("1");

    // Must be read after the setters above, since this text replaces the table and an earlier copy
    // would undo them.
    std::string html = table.GetOuterHtml();
    // The search runs on an upper-cased copy; changing ASCII case keeps the length, so the offset
    // also holds in html.
    const size_t open = kx::ToUpperAscii(html).find("<TABLE");
    const size_t close = open == std::string::npos ? open : html.find('>', open);
    if (close == std::string::npos)
        return 0;
    const size_t attributesAt = open + 6;
    std::string attributes = kx::ToUpperAscii(html.substr(attributesAt, close - attributesAt));
    const size_t firstQuote = attributes.find('"');
    const size_t secondQuote = firstQuote == std::string::npos ? firstQuote : attributes.find('"', firstQuote + 1);
    if (secondQuote == std::string::npos) {
        html.insert(attributesAt, " style=\"border-collapse: collapse\"");
        return table.SetOuterHtml(html);
    }
    std::string value = attributes.substr(firstQuote + 1, secondQuote - firstQuote - 1);
    // A value without the property gets it appended: "WIDTH: 50%" becomes "WIDTH: 50%;
    // border-collapse: collapse". When the property comes last, with no semicolon after it,
    // everything from its name to the end is replaced.
    const size_t collapse = value.find("BORDER-COLLAPSE");
    if (collapse == std::string::npos) {
        value += "; border-collapse: collapse";
    } else if (const size_t semicolon = value.find(';', collapse); semicolon == std::string::npos) {
        value.replace(collapse, std::string::npos, "border-collapse: collapse");
    } else {
        value.replace(collapse, semicolon - collapse, " border-collapse: collapse;");
    }
    // The quote offsets count from the start of attributes, while attributesAt and close count
    // from the start of html. The value therefore goes into attributes first, and that whole
    // stretch then goes back into html.
    attributes.replace(firstQuote + 1, secondQuote - firstQuote - 1, value);
    html.replace(attributesAt, close - attributesAt, attributes);
    return table.SetOuterHtml(html);
}

CDomElement CDomDocument::GetSelectedElement(int allowEmpty) const
{
    if (!m_engine)
        return {};
    const kx::html::EditRange& range = m_engine->Selection();
    // A bare caret gives an invalid element unless allowEmpty is set. The test applies to text
    // ranges alone, so a control selection passes either way.
    if (range.kind == kx::html::RangeKind::Text && !allowEmpty && m_engine->RangeText(range).empty())
        return {};
    return {m_engine, m_engine->RangeParent(range)};
}

int CDomDocument::PasteHtml(std::string_view html) { return m_engine && m_engine->PasteHtml(html) ? 1 : 0; }

// Pastes prefix, selected markup and suffix as one piece. Returns 0 without pasting when there is
// no engine, the selection is not text or it holds no markup.
int CDomDocument::WrapSelection(std::string_view prefix, std::string_view suffix)
{
    if (!m_engine || m_engine->Selection().kind != kx::html::RangeKind::Text)
        return 0;
    const std::string html = m_engine->RangeHtml(m_engine->Selection());
    if (html.empty())
        return 0;
    const std::string inner = StripOuterTag(GbkToEntityText(html), "Div");
    return PasteHtml(std::string(prefix) + inner + std::string(suffix));
}

// Finds the nearest container outside the inline tags. If that is not already a P, its entire
// contents go into one new P, not just the part around the element.
CDomElement CDomDocument::EnsureParagraph(const CDomElement& element)
{
    const CDomElement container = element.GetAncestorNotIn(kParagraphInline);
    if (!container.IsValid())
        return {};
    const std::string tag = container.GetTagName();
    if (tag == "P")
        return container;
    container.SetInnerHtml("<P>" + container.GetInnerHtml() + "</P>");
    // After wrapping, a container such as TD is returned itself, not the new P inside it. BODY and
    // TBODY give an invalid element, which GetSelectedParagraphs drops.
    return tag == "BODY" || tag == "TBODY" ? CDomElement() : container;
}

// Takes a control selection, a caret and a text selection separately. It appends to the vector
// without clearing it, and count covers whatever the vector held on entry, so callers should pass
// an empty one.
int CDomDocument::GetSelectedParagraphs(std::vector<CDomElement>& paragraphs, int& count)
{
    const auto add = [&paragraphs](const CDomElement& paragraph) {
        if (paragraph.IsValid())
            paragraphs.push_back(paragraph);
    };
    // Held as a copy because EnsureParagraph may rewrite the markup while the range is still in
    // use.
    const kx::html::EditRange range = m_engine ? m_engine->Selection() : kx::html::EditRange();
    if (range.kind == kx::html::RangeKind::Control) {
        for (kx::html::Node* control : range.controls)
            add(EnsureParagraph(CDomElement(m_engine, control)));
    } else if (range.kind == kx::html::RangeKind::Text && range.IsCollapsed()) {
        add(EnsureParagraph(CDomElement(m_engine, m_engine->RangeParent(range))));
    } else if (const CDomElement parent(m_engine, m_engine ? m_engine->RangeParent(range) : nullptr);
               range.kind == kx::html::RangeKind::Text && parent.IsValid()) {
        // Every paragraph the selection touches, in document order.
        bool inside = false;
        // True for the start node and its ancestors, so a P that opened before the selection began
        // still counts as touched.
        const auto holdsStart = [&range](const kx::html::Node& node) {
            for (const kx::html::Node* at = range.start.node; at; at = at->Parent())
                if (at == &node)
                    return true;
            return false;
        };
        parent.GetElement()->Walk([&](kx::html::Node& node) {
            inside = inside || holdsStart(node);
            if (inside && node.Is("P"))
                add(CDomElement(m_engine, &node));
            return &node != range.end.node;
        });
        // Covers paragraphs that lie above the walked subtree. With a selection inside one B of a
        // P, the walk under B meets no P, but Closest finds it from the start point; the end point
        // then finds the same node already listed and adds nothing.
        for (kx::html::Node* point : {range.start.node, range.end.node})
            if (kx::html::Node* paragraph = point ? point->Closest("P") : nullptr;
                paragraph && std::none_of(paragraphs.begin(), paragraphs.end(),
                                          [paragraph](const CDomElement& e) { return e.GetElement() == paragraph; }))
                add(CDomElement(m_engine, paragraph));
        if (paragraphs.empty())
            add(EnsureParagraph(parent));
    }
    count = int(paragraphs.size());
    return count;
}

// A stored size below 4 means it has not been worked out yet. A BODY rule that is missing or gives
// less than 4 pixels falls back to 16. Once stored, the size is returned without looking at the
// style sheet again.
int CDomDocument::GetBaseFontSize()
{
    if (m_baseFontSize >= 4)
        return m_baseFontSize;
    const CDomStyleSheet sheet = GetStyleSheet();
    int size = CssLengthToPixels(sheet.FindRule("BODY").GetAttribute(StyleFontSize));
    if (size < 4)
        size = kDefaultBaseFontSize;
    m_baseFontSize = size;
    return size;
}

// Climbs through nested FONT elements until one gives a size; its style wins over its size
// attribute. A FONT that sets just a colour is passed over, and the base size applies once the
// climb reaches a container that is not a FONT.
int CDomDocument::GetFontSizePx()
{
    CDomElement element = GetSelectedElement(1);
    while (true) {
        const CDomElement font = element.GetAncestorNotIn(kFontInline);
        if (!font.IsValid() || font.GetTagName() != "FONT")
            return GetBaseFontSize();
        if (const int pixels = CssLengthToPixels(font.GetStyle().GetAttribute(StyleFontSize)))
            return pixels;
        // A missing attribute reads as 0, which fails the range check below and sends the climb on
        // to the parent.
        const int size = std::atoi(font.GetAttribute("size").c_str());
        if (size >= 1 && size <= 7)
            return kFontSizePixels[size - 1];
        element = font.GetParent();
    }
}

int CDomDocument::SetFontSizePx(unsigned pixels)
{
    // The command marks the selection with FONT size attributes, which FontSizeToStyle then turns
    // into pixel sizes, as the attribute itself can express just seven steps.
    if (!m_engine || !m_engine->Exec(19, "7"))
        return 0;
    const CDomElement container = GetSelectedElement(1).GetAncestorNotIn(kFontInline);
    if (!container.IsValid())
        return 0;
    FontSizeToStyle(container, kx::Format("%upx", pixels));
    return 1;
}

// Replaces the size attribute of each FONT from the element downwards, whatever its number: with
// "20px", <FONT size=7> loses the attribute and gets a font-size of 20px. A FONT without the
// attribute keeps its style, but its children are still visited.
void CDomDocument::FontSizeToStyle(const CDomElement& element, std::string_view value)
{
    if (element.GetTagName() == "FONT" && !element.GetAttribute("size").empty()) {
        element.RemoveAttribute("size");
        element.GetStyle().SetAttribute(StyleFontSize, value);
    }
    CDomCollection children;
    element.GetChildCount(&children);
    for (size_t i = 0; i < children.items.size(); ++i)
        FontSizeToStyle(GetCollectionItem(children, int(i)), value);
}

void CDomDocument::MakeImageSourcesAbsolute()
{
    // A blank document has no address of its own to resolve relative sources against, so they are
    // left as written.
    if (GetUrl() == "about:blank")
        return;
    CDomCollection images;
    GetElementsByTagName("IMG", &images);
    for (size_t i = 0; i < images.items.size(); ++i) {
        const CDomImage image = GetCollectionItem(images, int(i));
        image.SetSrc(image.GetHref());
    }
}
