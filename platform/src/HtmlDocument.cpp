// The DOM of the HTML engine, built from gumbo's parse tree. gumbo reads
// UTF-8, so page bytes are decoded first; the tree itself keeps GBK.
#include "kxplat/HtmlDocument.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>

#include "kxplat/Text.h"

namespace kx::html {
namespace {

// The cast matters because std::tolower is undefined for negative values other than EOF, and a GBK
// byte can be a negative char. The length does not change, so an offset found in the lowered copy,
// as in Document::Parse, fits the original text too.
std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string UpperAscii(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Gives back a view into the caller's text, so the result must not outlive that text. A text of
// blanks alone ends as an empty view.
std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Elements written without an end tag.
bool IsVoidTag(std::string_view tag)
{
    // The comparison is exact, so the names here have to be in upper case, the form ElementTagName
    // returns.
    static constexpr std::string_view kVoid[] = {"AREA", "BASE", "BASEFONT", "BR", "COL", "EMBED", "HR", "IMG",
                                                 "INPUT", "LINK", "META", "PARAM", "SOURCE", "TRACK", "WBR"};
    return std::find(std::begin(kVoid), std::end(kVoid), tag) != std::end(kVoid);
}

// Text whose characters stand as they are (no entities) inside the element.
bool IsRawTextTag(std::string_view tag) { return tag == "SCRIPT" || tag == "STYLE"; }

// Tags that gumbo knows come from its own table of lower-case names. For the others gumbo records
// only UNKNOWN, and the name has to be cut out of the source: "<o:p class=x>" gives "o:p" and then
// "O:P".
std::string ElementTagName(const GumboElement& element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return UpperAscii(gumbo_normalized_tagname(element.tag));
    GumboStringPiece name = element.original_tag;
    // Narrows the piece in place from the whole tag to its name. The piece points into the parsed
    // text, so the GumboParse must still be alive here.
    gumbo_tag_from_original_text(&name);
    return UpperAscii(std::string_view(name.data, name.length));
}

// Copies the gumbo subtree recursively into nodes that own their strings, so the result outlives
// the parse. Null means the node type has no counterpart in the DOM, and callers have to test for
// it before appending.
std::unique_ptr<Node> ConvertGumboNode(const GumboNode& source)
{
    switch (source.type) {
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
        const GumboElement& element = source.v.element;
        auto node = std::make_unique<Node>(NodeType::Element, ElementTagName(element));
        for (unsigned i = 0; i < element.attributes.length; ++i) {
            const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
            // Names go to lower case and values to GBK, while text nodes below are kept in
            // GB18030.
            node->SetAttribute(LowerAscii(attribute->name), Utf8ToGbk(attribute->value));
        }
        for (unsigned i = 0; i < element.children.length; ++i)
            if (auto child = ConvertGumboNode(*static_cast<const GumboNode*>(element.children.data[i])))
                node->AppendChild(std::move(child));
        return node;
    }
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_CDATA:
    // GB18030 keeps what GBK cannot hold, such as the non-breaking space.
    case GUMBO_NODE_WHITESPACE: return std::make_unique<Node>(NodeType::Text, Utf8ToGb18030(source.v.text.text));
    case GUMBO_NODE_COMMENT: return std::make_unique<Node>(NodeType::Comment, Utf8ToGbk(source.v.text.text));
    default: return nullptr;
    }
}

// One gumbo parse; the output is freed with the object.
class GumboParse {
public:
    // The tree points into the text, so the parse keeps it.
    GumboParse(std::string utf8, GumboTag context) : m_text(std::move(utf8))
    {
        GumboOptions options = kGumboDefaultOptions;
        // GUMBO_TAG_LAST as context makes gumbo parse a whole document; another tag makes it parse
        // a fragment as if it stood inside that element.
        options.fragment_context = context;
        options.fragment_namespace = GUMBO_NAMESPACE_HTML;
        m_output = gumbo_parse_with_options(&options, m_text.data(), m_text.size());
    }
    // The options used for parsing are a copy of the defaults with the same allocator, so the
    // defaults are right for freeing as well.
    ~GumboParse() { gumbo_destroy_output(&kGumboDefaultOptions, m_output); }
    // A copy would free the same output twice and hold pointers into the other object's text.
    GumboParse(const GumboParse&) = delete;
    GumboParse& operator=(const GumboParse&) = delete;
    const GumboNode& Root() const { return *m_output->root; }

private:
    std::string m_text;
    GumboOutput* m_output;
};

// Compares the charset name exactly, so it has to arrive in lower case; both sources in
// Document::Parse see to that.
std::string DecodeToUtf8(std::string_view bytes, const std::string& charset)
{
    if (charset == "utf-8" || charset == "utf8")
        return std::string(bytes);
    if (charset == "iso-8859-1" || charset == "us-ascii" || charset == "windows-1252") {
        std::string utf8;
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x80) {
                utf8 += c;
            } else {
                // Latin-1 byte values equal their code points, so two UTF-8 bytes are enough. For
                // 0xE9, 0xC0 | 3 gives 0xC3 and 0x80 | 0x29 gives 0xA9, which is U+00E9.
                utf8 += char(0xC0 | (byte >> 6));
                utf8 += char(0x80 | (byte & 0x3F));
            }
        }
        return utf8;
    }
    // gb2312, gbk, gb18030 and anything unknown: the program's own encoding.
    return Gb18030ToUtf8(bytes);
}

void AppendEscaped(std::string& out, std::string_view text, bool attribute)
{
    // Steps by whole characters, so the bytes of a multi-byte character are appended together and
    // its later bytes are not examined as markup.
    for (size_t i = 0; i < text.size(); i += CharLength(text, i)) {
        const char c = text[i];
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // A quote needs an entity only inside a quoted attribute value; in text it falls through
        // and is copied as it is.
        case '"':
            if (attribute) {
                out += "&quot;";
                break;
            }
            [[fallthrough]];
        default: out.append(text.substr(i, CharLength(text, i)));
        }
    }
}

// Writes the node and its subtree to the end of out. The rawParent flag matters to a text node
// alone: script and style content goes out unescaped, since entities are not decoded there when
// the markup is parsed again.
void AppendOuterHtml(const Node& node, std::string& out, bool rawParent)
{
    switch (node.Type()) {
    case NodeType::Text:
        if (rawParent)
            out += node.Text();
        else
            AppendEscaped(out, node.Text(), false);
        return;
    case NodeType::Comment: out += "<!--" + node.Text() + "-->"; return;
    case NodeType::Element: break;
    }
    out += '<' + node.Tag();
    for (const auto& [name, value] : node.Attributes()) {
        out += ' ' + name + "=\"";
        AppendEscaped(out, value, true);
        out += '"';
    }
    out += '>';
    // A void element ends here, without children or an end tag.
    if (IsVoidTag(node.Tag()))
        return;
    for (const auto& child : node.Children())
        AppendOuterHtml(*child, out, IsRawTextTag(node.Tag()));
    out += "</" + node.Tag() + '>';
}

}  // namespace

// The conditional is an lvalue, so it picks the member that receives the string: the tag for an
// element, the text for a text or comment node.
Node::Node(NodeType type, std::string tagOrText) : m_type(type)
{
    (type == NodeType::Element ? m_tag : m_text) = std::move(tagOrText);
}

// Takes ownership and returns a plain pointer for further use. The nodes live on the heap, so that
// pointer stays good when the vector of children grows.
Node* Node::AppendChild(std::unique_ptr<Node> child)
{
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

// Hands ownership back to the caller, who destroys the subtree by dropping the result. Null means
// the node is not a direct child.
std::unique_ptr<Node> Node::RemoveChild(Node* child)
{
    const auto it = std::find_if(m_children.begin(), m_children.end(), [child](const auto& c) { return c.get() == child; });
    if (it == m_children.end())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the node.
    std::unique_ptr<Node> removed = std::move(*it);
    m_children.erase(it);
    removed->m_parent = nullptr;
    return removed;
}

// The search starts with the node itself, so a P is its own closest P.
Node* Node::Closest(std::string_view upperTag)
{
    for (Node* node = this; node; node = node->m_parent)
        if (node->Is(upperTag))
            return node;
    return nullptr;
}

// The pointer leads into the attribute list and is good only until that list changes. Null tells a
// missing attribute from an empty one, which GetAttribute cannot do.
const std::string* Node::FindAttribute(std::string_view name) const
{
    for (const auto& [key, value] : m_attributes)
        if (EqualsNoCase(key, name))
            return &value;
    return nullptr;
}

std::string Node::GetAttribute(std::string_view name) const
{
    const std::string* value = FindAttribute(name);
    return value ? *value : std::string();
}

void Node::SetAttribute(std::string_view name, std::string value)
{
    // An existing attribute keeps its place and its stored name. The const_cast is sound because
    // this method is not const.
    if (auto* existing = const_cast<std::string*>(FindAttribute(name)))
        *existing = std::move(value);
    else
        m_attributes.emplace_back(LowerAscii(name), std::move(value));
}

void Node::RemoveAttribute(std::string_view name)
{
    std::erase_if(m_attributes, [name](const auto& attribute) { return EqualsNoCase(attribute.first, name); });
}

std::vector<std::pair<std::string, std::string>> Node::InlineStyle() const
{
    std::vector<std::pair<std::string, std::string>> properties;
    const std::string style = GetAttribute("style");
    std::string_view rest = style;
    while (!rest.empty()) {
        // Without a further semicolon find returns npos, and the minimum turns that into the rest
        // of the text. The same clamp below keeps remove_prefix within the view.
        const size_t end = std::min(rest.find(';'), rest.size());
        const std::string_view declaration = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const size_t colon = declaration.find(':');
        // Pieces without a colon are dropped: "COLOR: Red; top" yields the single pair "color" and
        // "Red". Names are lowered, values keep their case.
        if (colon == std::string_view::npos)
            continue;
        const std::string_view name = TrimBlanks(declaration.substr(0, colon));
        if (!name.empty())
            properties.emplace_back(LowerAscii(name), std::string(TrimBlanks(declaration.substr(colon + 1))));
    }
    return properties;
}

std::string Node::GetStyle(std::string_view property) const
{
    for (const auto& [name, value] : InlineStyle())
        if (name == LowerAscii(property))
            return value;
    return {};
}

// Rebuilds the whole style attribute from its parsed pairs. The property is removed and then
// appended, so it moves to the end: setting color to blue in "color: red; width: 5px" gives
// "width: 5px; color: blue". An empty value just removes it.
void Node::SetStyle(std::string_view property, std::string_view value)
{
    auto properties = InlineStyle();
    const std::string name = LowerAscii(property);
    std::erase_if(properties, [&name](const auto& p) { return p.first == name; });
    if (!value.empty())
        properties.emplace_back(name, std::string(value));
    std::string style;
    for (const auto& [key, text] : properties)
        style += (style.empty() ? "" : "; ") + key + ": " + text;
    // When no property remains the attribute goes too, instead of staying behind as an empty
    // style.
    if (style.empty())
        RemoveAttribute("style");
    else
        SetAttribute("style", style);
}

// Joins the text nodes below in document order. Comments add nothing, and neither does the content
// of SCRIPT and STYLE.
std::string Node::InnerText() const
{
    if (m_type == NodeType::Text)
        return m_text;
    std::string text;
    if (m_type == NodeType::Element && !IsRawTextTag(m_tag))
        for (const auto& child : m_children)
            text += child->InnerText();
    return text;
}

std::string Node::InnerHtml() const
{
    std::string html;
    for (const auto& child : m_children)
        AppendOuterHtml(*child, html, IsElement() && IsRawTextTag(m_tag));
    return html;
}

std::string Node::OuterHtml() const
{
    std::string html;
    AppendOuterHtml(*this, html, false);
    return html;
}

// Takes either a META tag or a content type: both charset=GB2312 and charset="GB2312" give
// "gb2312". The result is empty when the word is missing or no name follows it.
std::string CharsetOf(std::string_view text)
{
    const std::string lower = LowerAscii(text);
    const size_t at = lower.find("charset");
    if (at == std::string::npos)
        return {};
    // Seven is the length of "charset"; the loop then skips blanks, the equals sign and an opening
    // quote.
    size_t begin = at + 7;
    while (begin < lower.size() && (lower[begin] == ' ' || lower[begin] == '=' || lower[begin] == '"' || lower[begin] == '\''))
        ++begin;
    size_t end = begin;
    while (end < lower.size() && (std::isalnum(static_cast<unsigned char>(lower[end])) || lower[end] == '-' || lower[end] == '_'))
        ++end;
    return lower.substr(begin, end - begin);
}

std::string EscapeMarkup(std::string_view gbk)
{
    std::string out;
    // Quotes are escaped as well, so the result fits both in text and inside a quoted attribute.
    AppendEscaped(out, gbk, true);
    return out;
}

// A charset named in the page wins over the hint, and "gbk" stands in when both are empty. The
// charset has to be settled before the parse, because gumbo gets the bytes already converted.
std::unique_ptr<Document> Document::Parse(std::string_view bytes, std::string_view charsetHint)
{
    auto document = std::make_unique<Document>();
    // The META that names the charset sits in the head, near the start.
    const std::string_view head = bytes.substr(0, 2048);
    const size_t meta = LowerAscii(head).find("<meta");
    std::string charset = meta == std::string::npos ? std::string() : CharsetOf(head.substr(meta));
    if (charset.empty())
        charset = LowerAscii(charsetHint);
    document->m_charset = charset.empty() ? "gbk" : charset;
    const GumboParse parse(DecodeToUtf8(bytes, document->m_charset), GUMBO_TAG_LAST);
    const GumboNode& root = parse.Root();
    document->m_root = ConvertGumboNode(root);
    return document;
}

// Looks at the direct children of the root alone; null when there is none. Body works the same way
// and takes a FRAMESET in place of a BODY.
Node* Document::Head() const
{
    for (const auto& child : m_root->Children())
        if (child->Is("HEAD"))
            return child.get();
    return nullptr;
}

Node* Document::Body() const
{
    for (const auto& child : m_root->Children())
        if (child->Is("BODY") || child->Is("FRAMESET"))
            return child.get();
    return nullptr;
}

std::string Document::Title() const
{
    const auto titles = GetElementsByTagName("TITLE");
    return titles.empty() ? std::string() : std::string(TrimBlanks(titles.front()->InnerText()));
}

// Reuses the first TITLE or adds one to the head; without a head nothing happens. The text is
// stored plain and gets its entities when the tree is written out.
void Document::SetTitle(std::string_view title)
{
    auto titles = GetElementsByTagName("TITLE");
    Node* element = titles.empty() ? nullptr : titles.front();
    if (!element) {
        Node* head = Head();
        if (!head)
            return;
        element = head->AppendChild(std::make_unique<Node>(NodeType::Element, "TITLE"));
    }
    element->RemoveChildren();
    element->AppendChild(std::make_unique<Node>(NodeType::Text, std::string(title)));
}

std::string Document::StyleSheet() const
{
    std::string sheet;
    // InnerHtml is used because InnerText is empty for STYLE. The newline keeps the end of one
    // sheet apart from the start of the next.
    for (const Node* style : GetElementsByTagName("STYLE"))
        sheet += style->InnerHtml() + "\n";
    return sheet;
}

Node* Document::GetElementById(std::string_view id) const
{
    Node* found = nullptr;
    m_root->Walk([&](Node& node) {
        if (node.IsElement() && node.GetAttribute("id") == id)
            found = &node;
        // False ends the walk, so a later element with the same id does not replace the match.
        return !found;
    });
    return found;
}

std::vector<Node*> Document::GetElementsByTagName(std::string_view tag) const
{
    const std::string upper = UpperAscii(tag);
    std::vector<Node*> found;
    m_root->Walk([&](Node& node) {
        if (node.Is(upper))
            found.push_back(&node);
        return true;
    });
    return found;
}

// Call this before nodes are destroyed: m_active is a plain pointer and would be left dangling if
// its node went with the subtree.
void Document::Forget(const Node& subtree)
{
    const_cast<Node&>(subtree).Walk([this](Node& node) {
        if (&node == m_active)
            m_active = nullptr;
        // Once there is no active node, nothing is left to look for and the walk stops.
        return m_active != nullptr;
    });
}

// Replaces the children with the parsed markup. The old children are gone before gbkHtml is read,
// so it must not be a view into their strings.
void Document::SetInnerHtml(Node& element, std::string_view gbkHtml)
{
    for (const auto& child : element.Children())
        Forget(*child);
    element.RemoveChildren();
    // The context decides which tags the parser accepts: "<TD>" survives inside a TR but is
    // dropped inside a DIV. An element gumbo does not know is treated as a DIV.
    const GumboTag context = gumbo_tag_enum(LowerAscii(element.Tag()).c_str());
    const GumboParse parse(GbkToUtf8(gbkHtml), context == GUMBO_TAG_UNKNOWN ? GUMBO_TAG_DIV : context);
    // A fragment parse puts the nodes under one HTML element.
    const GumboElement& holder = parse.Root().v.element;
    for (unsigned i = 0; i < holder.children.length; ++i)
        if (auto child = ConvertGumboNode(*static_cast<const GumboNode*>(holder.children.data[i])))
            element.AppendChild(std::move(child));
}

}  // namespace kx::html
