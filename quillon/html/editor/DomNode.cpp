#include "DomNode.h"

#include <kxplat/Text.h>

#include <algorithm>

#include "DomText.h"

using kx::html::Node;

namespace {

Node* SiblingElement(Node* node, int step)
{
    Node* parent = node ? node->Parent() : nullptr;
    if (!parent)
        return nullptr;
    const auto& children = parent->Children();
    for (long i = long(kx::html::ChildIndex(*node)) + step; i >= 0 && i < long(children.size()); i += step)
        if (children[size_t(i)]->IsElement())
            return children[size_t(i)].get();
    return nullptr;
}

std::string_view TrimDomBlanks(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

CDomElement CDomNode::GetPreviousElement() const { return {m_engine, SiblingElement(GetNode(), -1)}; }

CDomElement CDomNode::GetNextElement() const { return {m_engine, SiblingElement(GetNode(), 1)}; }

CDomElement CDomNode::AppendChild(const CDomNode& node) const
{
    if (!GetNode() || !node.GetNode())
        return {};
    return {m_engine, m_engine->AppendChild(*GetNode(), *node.GetNode())};
}

int CDomNode::Remove() const { return GetNode() && m_engine->RemoveNode(*GetNode(), false) ? 1 : 0; }

int CDomNode::Unwrap() const { return GetNode() && m_engine->RemoveNode(*GetNode(), true) ? 1 : 0; }

CDomElement::CDomElement(DomEngine engine, Node* node)
    : CDomNode(std::move(engine), node), m_element(m_node && m_node->IsElement() ? m_node : nullptr)
{
}

bool CDomElement::HasTag(std::initializer_list<std::string_view> tags) const
{
    return m_element && std::find(tags.begin(), tags.end(), m_element->Tag()) != tags.end();
}

std::string CDomElement::GetTagName() const { return m_element ? m_element->Tag() : std::string(); }

CDomElement CDomElement::GetParent() const
{
    Node* parent = m_element ? m_element->Parent() : nullptr;
    return parent && parent->IsElement() ? CDomElement(m_engine, parent) : CDomElement();
}

int CDomElement::GetChildCount(CDomCollection* collection) const
{
    if (!m_element)
        return 0;
    CDomCollection children{m_engine, {}};
    for (const auto& child : m_element->Children())
        if (child->IsElement())
            children.items.push_back(child.get());
    const int count = int(children.items.size());
    if (collection)
        *collection = std::move(children);
    return count;
}

CDomElement GetCollectionItem(const CDomCollection& collection, int index)
{
    if (index < 0 || size_t(index) >= collection.items.size())
        return {};
    return {collection.engine, collection.items[size_t(index)]};
}

CDomElement CDomElement::GetAncestor(std::string_view tag) const
{
    for (CDomElement element = *this; element.IsValid(); element = element.GetParent())
        if (element.GetTagName() == tag)
            return element;
    return {};
}

CDomElement CDomElement::GetAncestorNotIn(std::string_view list) const
{
    CDomElement element = *this;
    while (element.IsValid() && list.find("<" + element.GetTagName() + ">") != std::string_view::npos)
        element = element.GetParent();
    return element;
}

CDomTable CDomElement::GetParentTable() const { return GetAncestor("TABLE"); }

CDomTableRow CDomElement::GetParentRow() const { return GetAncestor("TR"); }

CDomElement CDomElement::CreateChild(std::string_view tag) const
{
    if (!m_element)
        return {};
    Node* child = m_engine->CreateElement(tag);
    return {m_engine, m_engine->AppendChild(*m_element, *child)};
}

std::string CDomElement::GetInnerHtml() const
{
    return m_element ? GbkToEntityText(kx::html::EditorInnerHtml(*m_element)) : std::string();
}

std::string CDomElement::GetOuterHtml() const
{
    return m_element ? GbkToEntityText(kx::html::EditorOuterHtml(*m_element)) : std::string();
}

std::string CDomElement::GetInnerText() const
{
    return m_element ? GbkToEntityText(m_element->InnerText()) : std::string();
}

int CDomElement::SetInnerHtml(std::string_view html) const
{
    return m_element && m_engine->SetInnerHtml(*m_element, html) ? 1 : 0;
}

int CDomElement::SetOuterHtml(std::string_view html) const
{
    return m_element && m_engine->SetOuterHtml(*m_element, html) ? 1 : 0;
}

int CDomElement::InsertHtml(std::string_view html, int atBegin, int inside) const
{
    using kx::html::Adjacent;
    if (!m_element)
        return 0;
    const Adjacent where = inside ? (atBegin ? Adjacent::AfterBegin : Adjacent::BeforeEnd)
                                  : (atBegin ? Adjacent::BeforeBegin : Adjacent::AfterEnd);
    return m_engine->InsertAdjacentHtml(*m_element, where, html) ? 1 : 0;
}

int CDomElement::SetParagraphContent(std::string_view text) const
{
    return SetInnerHtml("<P>" + std::string(text) + "</P>");
}

int CDomElement::IsBlank() const { return m_element && TrimDomBlanks(GetInnerHtml()).empty() ? 1 : 0; }

std::string CDomElement::GetAttribute(std::string_view name) const
{
    return m_element ? m_element->GetAttribute(name) : std::string();
}

int CDomElement::SetAttribute(std::string_view name, std::string_view value) const
{
    if (!m_element)
        return 0;
    m_engine->SetAttribute(*m_element, name, std::string(value));
    return 1;
}

int CDomElement::RemoveAttribute(std::string_view name) const
{
    return m_element && m_engine->RemoveAttribute(*m_element, name) ? 1 : 0;
}

CDomStyle CDomElement::GetStyle() const { return m_element ? CDomStyle::Inline(m_engine, m_element) : CDomStyle(); }

// Specialised wrappers.

namespace {

std::string OrDefault(std::string value, std::string_view fallback)
{
    return value.empty() ? std::string(fallback) : value;
}

}  // namespace

int CDomTable::GetRules() const
{
    if (!IsValid())
        return 0;
    const std::string rules = kx::ToLowerAscii(GetAttribute("rules"));
    if (rules == "rows")
        return 1;
    if (rules == "cols")
        return 2;
    return rules == "none" ? 3 : 0;
}

int CDomTable::SetRules(int rules) const
{
    static constexpr const char* kRules[] = {"all", "rows", "cols", "none"};
    if (!IsValid() || rules < 0 || rules > 3)
        return 0;
    return SetAttribute("rules", kRules[rules]);
}

std::string CDomTable::GetBgColor() const { return IsValid() ? GetAttribute("bgcolor") : std::string(); }
int CDomTable::SetBgColor(std::string_view color) const { return IsValid() ? SetAttribute("bgcolor", color) : 0; }
std::string CDomTable::GetBorderColor() const
{
    return IsValid() ? kx::ToUpperAscii(GetAttribute("bordercolor")) : std::string();
}
int CDomTable::SetBorderColor(std::string_view color) const { return IsValid() ? SetAttribute("bordercolor", color) : 0; }
std::string CDomTable::GetBorder() const { return IsValid() ? OrDefault(GetAttribute("border"), "0") : std::string(); }
int CDomTable::SetBorder(std::string_view width) const { return IsValid() ? SetAttribute("border", width) : 0; }
std::string CDomTable::GetCellSpacing() const
{
    return IsValid() ? OrDefault(GetAttribute("cellspacing"), "2") : std::string();
}
int CDomTable::SetCellSpacing(std::string_view spacing) const { return IsValid() ? SetAttribute("cellspacing", spacing) : 0; }
std::string CDomTable::GetCellPadding() const
{
    return IsValid() ? OrDefault(GetAttribute("cellpadding"), "1") : std::string();
}
int CDomTable::SetCellPadding(std::string_view padding) const { return IsValid() ? SetAttribute("cellpadding", padding) : 0; }

int CDomTableCell::SetBgColor(std::string_view color) const { return IsValid() ? SetAttribute("bgcolor", color) : 0; }

namespace {

struct RuleAttribute {
    const char* name;
    const char* fallback;
};
constexpr RuleAttribute kRuleAttributes[] = {{"color", ""}, {"size", "2"}, {"width", "100%"}};

}  // namespace

std::string CDomRule::GetProperty(int which) const
{
    if (!IsValid() || which < 0 || which > 2)
        return {};
    const RuleAttribute& attribute = kRuleAttributes[which];
    return kx::ToUpperAscii(OrDefault(GetAttribute(attribute.name), attribute.fallback));
}

int CDomRule::SetProperty(int which, std::string_view value) const
{
    if (!IsValid() || which < 0 || which > 2)
        return 0;
    return SetAttribute(kRuleAttributes[which].name, value);
}

int CDomRule::GetShade() const { return IsValid() && !GetNode()->HasAttribute("noshade") ? 1 : 0; }

int CDomRule::SetShade(int shade) const
{
    if (!IsValid())
        return 0;
    if (shade)
        RemoveAttribute("noshade");
    else
        SetAttribute("noshade", "noshade");
    return 1;
}

namespace {
constexpr const char* kAlignNames[] = {"", "left", "right", "center", "justify"};
}

int CDomParagraph::GetAlign() const
{
    if (!IsValid())
        return 0;
    const std::string align = GetAttribute("align");
    for (int i = 0; i < 5; ++i)
        if (kx::EqualsNoCase(align, kAlignNames[i]))
            return i;
    return -1;
}

int CDomParagraph::SetAlign(int align) const
{
    if (!IsValid())
        return 0;
    const char* name = align >= 1 && align <= 4 ? kAlignNames[align] : "";
    if (*name == '\0') {
        RemoveAttribute("align");
        return 1;
    }
    return SetAttribute("align", name);
}

std::string CDomImage::GetHref() const
{
    if (!IsValid())
        return {};
    const std::string source = GetAttribute("src");
    const std::string base = m_engine->Url();
    if (source.empty() || source.find("://") != std::string::npos || source.rfind("about:", 0) == 0 ||
        base == "about:blank")
        return source;
    if (source.front() == '/') {
        const size_t host = base.find("://");
        const size_t path = host == std::string::npos ? std::string::npos : base.find('/', host + 3);
        return base.substr(0, path) + source;
    }
    const size_t slash = base.find_last_of("/\\");
    return slash == std::string::npos ? source : base.substr(0, slash + 1) + source;
}

int CDomImage::SetSrc(std::string_view source) const { return IsValid() ? SetAttribute("src", source) : 0; }
