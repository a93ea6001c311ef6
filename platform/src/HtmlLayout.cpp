// The DOM written as the markup Qt's rich-text importer understands. Text
// runs carry a marker (as their tool tip, the one per-run property the
// importer keeps) so that the canvas maps clicks back to their nodes; links
// point at their node; form fields become placeholders the canvas covers
// with real widgets; what may run code (scripts, objects, frames) is left out.
#include <algorithm>
#include <cctype>
#include <functional>

#include "HtmlBrowser.h"
#include "kxplat/Text.h"

namespace kx::html {
namespace {

// Walks a parsed page from its body down and writes it again as one string of simpler markup with
// side tables. BuildLayout converts the style sheet and the body's attributes, then LayoutWriter
// recurses through Children and Write, which sort nodes into text, fields, images, links and plain
// elements. Numbers in the markup for text, links and fields are indices into the layout's nodes
// and fields, so the tables and the string must grow together. Those tables hold plain pointers,
// so the document has to outlive the layout.
bool IsOneOf(std::string_view tag, std::initializer_list<std::string_view> tags)
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Never shown: code, embedded programs and frames, and the head's matter.
bool IsDropped(std::string_view tag)
{
    return IsOneOf(tag, {"SCRIPT", "STYLE", "OBJECT", "APPLET", "EMBED", "IFRAME", "FRAME", "FRAMESET", "HEAD",
                         "TITLE", "META", "LINK", "BASE", "PARAM", "TEMPLATE"});
}

bool IsFieldTag(std::string_view tag) { return IsOneOf(tag, {"INPUT", "SELECT", "TEXTAREA", "BUTTON"}); }

// Elements whose whitespace-only text is structure, not content.
bool IsStructural(std::string_view tag)
{
    return IsOneOf(tag, {"TABLE", "TBODY", "THEAD", "TFOOT", "TR", "UL", "OL", "DL", "SELECT", "HTML", "BODY"});
}

// Attributes the importer understands; others are left out.
bool IsKeptAttribute(std::string_view name)
{
    // The page's own title, href and src are not in the list: a title could pass for a marker, and
    // LayoutWriter writes its own addresses for links and images.
    return IsOneOf(name, {"align", "valign", "width", "height", "bgcolor", "color", "face", "size", "border",
                          "cellpadding", "cellspacing", "colspan", "rowspan", "style", "class", "id", "type",
                          "start", "alt", "dir", "nowrap"});
}

bool IsBlank(std::string_view text)
{
    // An empty text counts as blank too.
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

std::string LowerTag(std::string_view tag)
{
    std::string lower(tag);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Escaping the GBK bytes before the conversion cannot split a character, since the markup
// characters lie below 0x40 and no second byte of a GBK pair does.
std::string Escaped(std::string_view gbk) { return GbkToUtf8(EscapeMarkup(gbk)); }

// The size in pixels of a field's placeholder.
std::pair<int, int> FieldSize(const Node& field)
{
    const std::string type = LowerTag(field.GetAttribute("type"));
    if (field.Is("TEXTAREA")) {
        // atoi gives 0 for a missing number, so the minimum stands: without attributes the area is
        // 148 by 40 pixels, and 30 columns by 4 rows give 218 by 72.
        const int cols = std::max(atoi(field.GetAttribute("cols").c_str()), 20);
        const int rows = std::max(atoi(field.GetAttribute("rows").c_str()), 2);
        return {cols * 7 + 8, rows * 16 + 8};
    }
    if (field.Is("SELECT"))
        return {std::max(atoi(field.GetAttribute("width").c_str()), 120), 24};
    // The label is measured in GBK bytes at 8 pixels each, so a two-byte character takes 16. Six
    // bytes give 72 pixels; five or fewer give the minimum of 64.
    if (field.Is("BUTTON") || type == "submit" || type == "reset" || type == "button")
        return {std::max(int(field.GetAttribute("value").size() + field.InnerText().size()) * 8 + 24, 64), 26};
    if (type == "checkbox" || type == "radio")
        return {20, 20};
    // A size of 10 gives 88 pixels; a missing or zero size gives 160.
    const int size = atoi(field.GetAttribute("size").c_str());
    return {size > 0 ? size * 8 + 8 : 160, 24};
}

class LayoutWriter {
public:
    LayoutWriter(Layout& layout, const std::function<bool(const std::string&, std::string&)>& load)
        : m_layout(layout), m_load(load)
    {
    }

    void Children(Node& parent)
    {
        // Counts the fonts opened here, so that they are closed before the caller writes the
        // parent's end tag.
        int openFonts = 0;
        for (const auto& child : parent.Children()) {
            if (child->Is("BASEFONT")) {
                // The base font holds for the rest of its parent.
                Out() += "<font" + Attributes(*child) + '>';
                ++openFonts;
                continue;
            }
            Write(*child, parent);
        }
        while (openFonts--)
            Out() += "</font>";
    }

private:
    std::string& Out() { return m_layout.richText; }

    // Stores the node and returns its index. Text runs and links share one sequence: in a fresh
    // layout a link gets 0 and the text inside it 1.
    int Mark(Node& node)
    {
        m_layout.nodes.push_back(&node);
        return int(m_layout.nodes.size() - 1);
    }

    std::string Attributes(const Node& node) const
    {
        std::string text;
        for (const auto& [name, value] : node.Attributes())
            if (IsKeptAttribute(name))
                text += ' ' + name + "=\"" + Escaped(value) + '"';
        return text;
    }

    void Write(Node& node, const Node& parent)
    {
        switch (node.Type()) {
        case NodeType::Comment: return;
        case NodeType::Text:
            if (IsStructural(parent.Tag()) && IsBlank(node.Text()))
                return;
            Out() += "<span title=\"" + std::string(kNodeMarker) + std::to_string(Mark(node)) + "\">" + Escaped(node.Text())
                     + "</span>";
            return;
        case NodeType::Element: break;
        }
        const std::string& tag = node.Tag();
        if (IsDropped(tag))
            return;
        // Returning here skips the field's children, so the options of a SELECT do not also appear
        // as page text.
        if (IsFieldTag(tag))
            return Field(node);
        if (tag == "IMG")
            return Image(node);
        // These add no tag of their own, only their children. Scripts are dropped, so the content
        // of NOSCRIPT is what the reader should see.
        if (tag == "FORM" || tag == "NOSCRIPT" || tag == "LABEL")
            return Children(node);
        const std::string lower = LowerTag(tag);
        Out() += '<' + lower + Attributes(node);
        if (tag == "A" && node.HasAttribute("href"))
            Out() += " href=\"" + std::string(kLinkScheme) + std::to_string(Mark(node)) + '"';
        Out() += '>';
        Children(node);
        if (tag != "BR" && tag != "HR")
            Out() += "</" + lower + '>';
    }

    void Field(Node& field)
    {
        // A hidden field takes an index but gets no placeholder, so it stays in the table without
        // using room on the page.
        if (LowerTag(field.GetAttribute("type")) == "hidden") {
            m_layout.fields.push_back(&field);
            return;
        }
        const auto [width, height] = FieldSize(field);
        m_layout.fields.push_back(&field);
        Out() += "<img src=\"" + std::string(kFieldScheme) + std::to_string(m_layout.fields.size() - 1) + "\" width=\""
                 + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" />";
    }

    void Image(Node& image)
    {
        std::string bytes;
        if (!m_load(image.GetAttribute("src"), bytes)) {
            const std::string alt = image.GetAttribute("alt");
            if (!alt.empty())
                Out() += Escaped(alt);
            return;
        }
        // The name uses the count before the insertion: the first stored image is number 0, the
        // next number 1. An image that fails to load uses up no number.
        const std::string name = std::string(kImageScheme) + std::to_string(m_layout.images.size());
        m_layout.images[name] = std::move(bytes);
        Out() += "<img src=\"" + name + '"' + Attributes(image) + " />";
    }

    Layout& m_layout;
    const std::function<bool(const std::string&, std::string&)>& m_load;
};

}  // namespace

Layout BuildLayout(Document& document, const std::function<bool(const std::string& src, std::string& bytes)>& load)
{
    Layout layout;
    layout.styleSheet = GbkToUtf8(document.StyleSheet());
    Node* body = document.Body();
    layout.richText = "<html><body";
    // The body's text attribute is the page's text colour, so it is written under the name color.
    // Without a body the result is still a complete, empty page.
    if (body)
        for (const auto& [name, value] : body->Attributes())
            if (IsKeptAttribute(name) || name == "text")
                layout.richText += ' ' + (name == "text" ? std::string("color") : name) + "=\"" + Escaped(value) + '"';
    layout.richText += '>';
    if (body)
        LayoutWriter(layout, load).Children(*body);
    layout.richText += "</body></html>";
    return layout;
}

}  // namespace kx::html
