// Design mode of the HTML engine: DOM operations with a selection and
// document-state undo, and the edit engine's way of writing markup.
#include "kxplat/HtmlEditing.h"

#include <algorithm>
#include <cstring>

#include "kxplat/Text.h"

namespace kx::html {
namespace {

// U+00A0 in the GB18030 form the document keeps it in.
constexpr std::string_view kNbspBytes = "\x81\x30\x84\x32";
// Each state is the markup of the whole document, so the cap bounds memory; when a 65th state is
// pushed, Checkpoint drops the oldest.
constexpr size_t kMaxUndoStates = 64;

// Compares with upper-case names exactly, so the tag must already be upper case. Elements listed
// here are written without content or end tag, and SetInnerHtml refuses them.
bool IsEditVoidTag(std::string_view tag)
{
    static constexpr std::string_view kVoid[] = {"AREA", "BASE", "BASEFONT", "BR", "COL", "EMBED", "HR", "IMG",
                                                 "INPUT", "LINK", "META", "PARAM", "SOURCE", "TRACK", "WBR"};
    return std::find(std::begin(kVoid), std::end(kVoid), tag) != std::end(kVoid);
}

// Text under these elements is written unescaped, and MoveCaret does not stop in it.
bool IsEditRawTextTag(std::string_view tag) { return tag == "SCRIPT" || tag == "STYLE"; }

// The engine quotes a value only when it could not stand bare.
bool ValueNeedsQuotes(std::string_view value)
{
    // With nothing after the equals sign the value would be missing, so an empty one is written as
    // a pair of quotes.
    if (value.empty())
        return true;
    // The cast keeps bytes from 0x80 up, as in Chinese characters, from turning negative and
    // passing for control characters. It also catches a NUL byte before strchr, which would match
    // it against its own terminator.
    return std::any_of(value.begin(), value.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || std::strchr("\"'=<>`", c) != nullptr;
    });
}

void AppendEditText(std::string& out, std::string_view text)
{
    // Steps by whole characters, so the four no-break space bytes are matched only where a
    // character begins and not across the end of one and the start of the next.
    for (size_t i = 0; i < text.size();) {
        if (text.substr(i, kNbspBytes.size()) == kNbspBytes) {
            out += "&nbsp;";
            i += kNbspBytes.size();
            continue;
        }
        const size_t length = CharLength(text, i);
        switch (text[i]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out.append(text.substr(i, length));
        }
        i += length;
    }
}

// Angle brackets stay as they are, since ValueNeedsQuotes has such values quoted. Going byte by
// byte works because neither an ampersand nor a double quote can be a trailing byte in GB18030.
void AppendEditValue(std::string& out, std::string_view value)
{
    for (const char c : value) {
        if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
}

// Appends the node and, by recursion, its subtree. The flag rawParent matters just for a text
// node: it says that the parent is SCRIPT or STYLE, where an entity would be read back as literal
// characters.
void AppendEditMarkup(std::string& out, const Node& node, bool rawParent)
{
    switch (node.Type()) {
    case NodeType::Text:
        if (rawParent)
            out += node.Text();
        else
            AppendEditText(out, node.Text());
        return;
    case NodeType::Comment: out += "<!--" + node.Text() + "-->"; return;
    case NodeType::Element: break;
    }
    out += '<' + node.Tag();
    for (const auto& [name, value] : node.Attributes()) {
        out += ' ' + name + '=';
        if (ValueNeedsQuotes(value)) {
            out += '"';
            AppendEditValue(out, value);
            out += '"';
        } else {
            AppendEditValue(out, value);
        }
    }
    out += '>';
    if (IsEditVoidTag(node.Tag()))
        return;
    for (const auto& child : node.Children())
        AppendEditMarkup(out, *child, IsEditRawTextTag(node.Tag()));
    out += "</" + node.Tag() + '>';
}

Node* ElementOf(Node* node)
{
    while (node && !node->IsElement())
        node = node->Parent();
    return node;
}

// The node counts as its own ancestor. A null node gives false.
bool IsAncestorOrSelf(const Node* ancestor, const Node* node)
{
    for (; node; node = node->Parent())
        if (node == ancestor)
            return true;
    return false;
}

// Climbs from the first node, itself included, so the first hit is the deepest node holding both.
// Two points in one text node give that text node, which RangeHtml, RangeText and RangeParent
// handle apart. Nodes of separate trees give null.
Node* CommonAncestor(Node* a, Node* b)
{
    for (Node* node = a; node; node = node->Parent())
        if (IsAncestorOrSelf(node, b))
            return node;
    return nullptr;
}

}  // namespace

std::string EditorOuterHtml(const Node& node)
{
    std::string out;
    AppendEditMarkup(out, node, false);
    return out;
}

std::string EditorInnerHtml(const Node& node)
{
    std::string out;
    // The element's own tags are not written here, so the raw flag its children need has to be
    // worked out from its tag.
    const bool raw = node.IsElement() && IsEditRawTextTag(node.Tag());
    for (const auto& child : node.Children())
        AppendEditMarkup(out, *child, raw);
    return out;
}

// A node without a parent gives 0, just as a first child does, so a caller that must tell them
// apart checks Parent() first.
size_t ChildIndex(const Node& node)
{
    const Node* parent = node.Parent();
    if (!parent)
        return 0;
    const auto& children = parent->Children();
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == &node)
            return i;
    return 0;
}

EditDocument::EditDocument() : m_document(Document::FromText("<html><head></head><body></body></html>"))
{
    CaretToBody();
}

EditDocument::~EditDocument() = default;

void EditDocument::Load(std::string_view bytes)
{
    // The old document is stored, not destroyed, so node pointers handed out earlier still point
    // to living nodes, though Contains now gives false for them.
    m_oldDocuments.push_back(std::move(m_document));
    m_document = Document::Parse(bytes);
    // The stored states describe the document just replaced, so neither Undo nor Redo may bring
    // them back into the new one.
    m_undo.clear();
    m_redo.clear();
    CaretToBody();
}

void EditDocument::CaretToBody()
{
    // The selection holds plain pointers into the document, so it is reset before anything else;
    // without a body it stays in that default state.
    m_selection = {};
    if (Node* body = m_document->Body()) {
        m_selection.kind = RangeKind::Text;
        m_selection.start = m_selection.end = {body, 0};
    }
}

// Case does not matter in the argument, but the stored form is exactly On or Off. Other values
// leave the mode as it was.
void EditDocument::SetDesignMode(std::string_view mode)
{
    if (EqualsNoCase(mode, "on"))
        m_designMode = "On";
    else if (EqualsNoCase(mode, "off"))
        m_designMode = "Off";
}

bool EditDocument::Contains(const Node& node) const { return IsAncestorOrSelf(&m_document->Root(), &node); }

// Takes ownership of a node that has left the tree, so pointers to it stay valid and TakeDetached
// can find it for a later insertion. Null is accepted because TakeOut may return it.
void EditDocument::Keep(std::unique_ptr<Node> node)
{
    if (node)
        m_kept.push_back(std::move(node));
}

// Hands ownership of the node to the caller, from the tree if it has a parent and from m_kept if
// not. The result is null when neither holds it, as for the document's root.
std::unique_ptr<Node> EditDocument::TakeOut(Node& node)
{
    Node* parent = node.Parent();
    if (!parent)
        return TakeDetached(node);
    m_document->Forget(node);
    return parent->RemoveChild(&node);
}

std::unique_ptr<Node> EditDocument::TakeDetached(Node& node)
{
    const auto it = std::find_if(m_kept.begin(), m_kept.end(), [&node](const auto& kept) { return kept.get() == &node; });
    if (it == m_kept.end())
        return nullptr;
    std::unique_ptr<Node> taken = std::move(*it);
    m_kept.erase(it);
    return taken;
}

Node* EditDocument::CreateElement(std::string_view upperTag)
{
    // The new element belongs to m_kept until AppendChild or InsertBefore moves it into the tree.
    // The returned pointer survives growth of the vector, which moves the owning pointers and not
    // the nodes.
    m_kept.push_back(std::make_unique<Node>(NodeType::Element, ToUpperAscii(upperTag)));
    return m_kept.back().get();
}

void EditDocument::InsertNodesAt(Node& parent, size_t index, std::vector<std::unique_ptr<Node>> nodes)
{
    // The tree only appends, so the later children are moved behind the new ones.
    std::vector<std::unique_ptr<Node>> tail;
    // Each removal brings the next child to the same index. With children A B C, index 1 and a new
    // X, B and C are set aside, X is appended, then B and C again, giving A X B C. An index at or
    // past the end simply appends.
    while (parent.Children().size() > index)
        tail.push_back(parent.RemoveChild(parent.Children()[index].get()));
    for (auto& node : nodes)
        parent.AppendChild(std::move(node));
    for (auto& node : tail)
        parent.AppendChild(std::move(node));
}

Node* EditDocument::AppendChild(Node& parent, Node& detached)
{
    return InsertBefore(parent, detached, nullptr) ? &detached : nullptr;
}

// Moves a node from the tree or from m_kept to a place in front of the given child, or to the end
// if that is null. It records no undo state, so a caller that wants one calls Checkpoint first.
bool EditDocument::InsertBefore(Node& parent, Node& detached, Node* before)
{
    // A node put inside itself or its own descendant would form a cycle, and a reference child of
    // another parent gives no index here.
    if (IsAncestorOrSelf(&detached, &parent) || (before && before->Parent() != &parent))
        return false;
    std::unique_ptr<Node> node = TakeOut(detached);
    if (!node)
        return false;
    std::vector<std::unique_ptr<Node>> nodes;
    nodes.push_back(std::move(node));
    // The index is taken after the node has left its old place, since that may be in the same
    // parent. Moving A before C in A B C leaves B C, finds C at 1 and gives B A C.
    InsertNodesAt(parent, before ? ChildIndex(*before) : parent.Children().size(), std::move(nodes));
    return true;
}

bool EditDocument::RemoveNode(Node& node, bool keepContent)
{
    Node* parent = node.Parent();
    if (!parent)
        return false;
    // Must be read while the node is attached, because ChildIndex gives 0 afterwards.
    const size_t index = ChildIndex(node);
    std::unique_ptr<Node> removed = TakeOut(node);
    if (keepContent) {
        std::vector<std::unique_ptr<Node>> children;
        // Taking from the front keeps the order. A node at index 1 with children x and y leaves x
        // at 1 and y at 2, and is itself kept empty.
        while (!removed->Children().empty())
            children.push_back(removed->RemoveChild(removed->Children().front().get()));
        InsertNodesAt(*parent, index, std::move(children));
    }
    Keep(std::move(removed));
    return true;
}

std::vector<std::unique_ptr<Node>> EditDocument::ParseFragment(const Node& context, std::string_view gbkHtml)
{
    // The markup is parsed into a temporary element with the context's tag, or DIV if the context
    // is no element. Its children are then moved out, since the holder is destroyed on return; the
    // caller owns them.
    Node holder(NodeType::Element, context.IsElement() ? context.Tag() : "DIV");
    m_document->SetInnerHtml(holder, gbkHtml);
    std::vector<std::unique_ptr<Node>> nodes;
    while (!holder.Children().empty())
        nodes.push_back(holder.RemoveChild(holder.Children().front().get()));
    return nodes;
}

bool EditDocument::SetInnerHtml(Node& element, std::string_view gbkHtml)
{
    if (!element.IsElement() || IsEditVoidTag(element.Tag()))
        return false;
    auto nodes = ParseFragment(element, gbkHtml);
    // The old children go to m_kept rather than being destroyed, so pointers to them stay usable.
    while (!element.Children().empty())
        Keep(TakeOut(*element.Children().back()));
    InsertNodesAt(element, 0, std::move(nodes));
    return true;
}

bool EditDocument::SetOuterHtml(Node& element, std::string_view gbkHtml)
{
    Node* parent = element.Parent();
    if (!parent || !element.IsElement())
        return false;
    // Parent and index are noted before the element is taken out, because afterwards it has
    // neither. The markup is parsed in the parent's context, as that is where the nodes land.
    const size_t index = ChildIndex(element);
    auto nodes = ParseFragment(*parent, gbkHtml);
    Keep(TakeOut(element));
    InsertNodesAt(*parent, index, std::move(nodes));
    return true;
}

// The two inner places need just an element; the two outer ones also need a parent. For an element
// at index 2, BeforeBegin inserts at 2 of the parent and AfterEnd at 3.
bool EditDocument::InsertAdjacentHtml(Node& element, Adjacent where, std::string_view gbkHtml)
{
    Node* parent = element.Parent();
    const bool inside = where == Adjacent::AfterBegin || where == Adjacent::BeforeEnd;
    if (!element.IsElement() || (!inside && !parent))
        return false;
    Node& target = inside ? element : *parent;
    size_t index = 0;
    switch (where) {
    case Adjacent::BeforeBegin: index = ChildIndex(element); break;
    case Adjacent::AfterBegin: index = 0; break;
    case Adjacent::BeforeEnd: index = element.Children().size(); break;
    case Adjacent::AfterEnd: index = ChildIndex(element) + 1; break;
    }
    InsertNodesAt(target, index, ParseFragment(target, gbkHtml));
    return true;
}

void EditDocument::SetAttribute(Node& element, std::string_view name, std::string value)
{
    element.SetAttribute(ToLowerAscii(name), std::move(value));
}

bool EditDocument::RemoveAttribute(Node& element, std::string_view name)
{
    if (!element.HasAttribute(name))
        return false;
    element.RemoveAttribute(name);
    return true;
}

void EditDocument::SetStyle(Node& element, std::string_view property, std::string_view value)
{
    element.SetStyle(property, value);
}

void EditDocument::SetText(Node& textNode, std::string text)
{
    if (textNode.Type() != NodeType::Text)
        return;
    // Checkpoint records the document as it stands, so it has to come before the change.
    // SetAttribute and SetStyle take no such state themselves.
    Checkpoint();
    textNode.SetText(std::move(text));
}

void EditDocument::SetCaret(Node& node, size_t offset)
{
    // An offset counts children in an element but bytes in a text. It is held to the end, so
    // offset 9 in a text of 5 bytes becomes 5.
    const size_t limit = node.IsElement() ? node.Children().size() : node.Text().size();
    m_selection = {};
    m_selection.kind = RangeKind::Text;
    m_selection.start = m_selection.end = {&node, std::min(offset, limit)};
}

// Stores both points as given, without the limit SetCaret applies to its offset.
void EditDocument::SelectText(EditPoint start, EditPoint end)
{
    m_selection = {};
    m_selection.kind = RangeKind::Text;
    m_selection.start = start;
    m_selection.end = end;
}

void EditDocument::SelectContents(Node& element)
{
    SelectText({&element, 0}, {&element, element.Children().size()});
}

void EditDocument::SelectControl(Node& element)
{
    m_selection = {};
    m_selection.kind = RangeKind::Control;
    m_selection.controls.push_back(&element);
}

// For a control range this is the first control itself, not its parent. For a text range it is the
// nearest element around both ends, so a range within one text gives the element holding that
// text.
Node* EditDocument::RangeParent(const EditRange& range) const
{
    switch (range.kind) {
    case RangeKind::Control: return range.controls.empty() ? nullptr : range.controls.front();
    case RangeKind::Text: return ElementOf(CommonAncestor(range.start.node, range.end.node));
    case RangeKind::None: break;
    }
    return nullptr;
}

namespace {

// Writes what a text range covers in document order: the texts cut at its
// ends, and every element it reaches with its tags (the partial ones too).
class RangeWriter {
public:
    RangeWriter(const EditPoint& start, const EditPoint& end, bool textOnly)
        : m_start(start), m_end(end), m_textOnly(textOnly)
    {
    }

    void Children(const Node& parent, std::string& out)
    {
        const auto& children = parent.Children();
        // The index runs one past the last child, because a range point may lie behind it.
        // Recursion shares m_done, so reaching the end stops the loops on all levels.
        for (size_t i = 0; i <= children.size() && !m_done; ++i) {
            if (&parent == m_start.node && i == m_start.offset)
                m_inside = true;
            if (&parent == m_end.node && i == m_end.offset) {
                m_done = true;
                break;
            }
            if (i < children.size())
                Write(*children[i], out);
        }
    }

private:
    void Write(const Node& node, std::string& out)
    {
        if (node.Type() == NodeType::Text) {
            const std::string_view text = node.Text();
            // Only the text holding an end of the range is cut there. Starting at offset 2 of
            // abcdef gives cdef; a text in between is taken whole.
            const size_t from = &node == m_start.node ? std::min(m_start.offset, text.size()) : 0;
            const size_t to = &node == m_end.node ? std::min(m_end.offset, text.size()) : text.size();
            m_inside = m_inside || &node == m_start.node;
            if (m_inside && to > from) {
                if (m_textOnly)
                    out.append(text.substr(from, to - from));
                else
                    AppendEditText(out, text.substr(from, to - from));
            }
            m_done = &node == m_end.node;
            return;
        }
        // A comment is not written by itself, but does appear in the markup of an element that is
        // wholly covered.
        if (!node.IsElement())
            return;
        // Must be read before the children are visited, as the start may lie inside this element
        // and turn m_inside on.
        const bool wholly = m_inside;
        std::string content;
        Children(node, content);
        // Skips elements before the start. An empty element reached after the start, such as a BR,
        // is kept.
        if (content.empty() && !wholly)
            return;
        if (m_textOnly) {
            out += content;
            return;
        }
        if (wholly && !m_done) {
            AppendEditMarkup(out, node, false);  // the whole element, as it is
            return;
        }
        // Only part of the element is covered: its tags around that part.
        std::string markup = EditorOuterHtml(node);
        const size_t open = markup.find('>') + 1;
        const size_t close = IsEditVoidTag(node.Tag()) ? markup.size() : markup.rfind("</");
        out += markup.substr(0, open) + content + markup.substr(close);
    }

    EditPoint m_start;
    EditPoint m_end;
    bool m_textOnly;
    // Both flags belong to one pass: m_inside goes on at the start point, m_done at the end point,
    // and neither is reset, so each range needs a new writer.
    bool m_inside = false;
    bool m_done = false;
};

}  // namespace

std::string EditDocument::RangeHtml(const EditRange& range) const
{
    if (range.kind == RangeKind::Control) {
        std::string html;
        for (const Node* control : range.controls)
            html += EditorOuterHtml(*control);
        return html;
    }
    if (range.kind != RangeKind::Text || range.IsCollapsed() || !range.start.node || !range.end.node)
        return {};
    Node* common = CommonAncestor(range.start.node, range.end.node);
    if (!common)
        return {};
    std::string html;
    // The common node is no element only if both points lie in the same text. The offsets then
    // refer to the same bytes, and 2 to 5 gives three of them.
    if (common->IsElement())
        RangeWriter(range.start, range.end, false).Children(*common, html);
    else
        AppendEditText(html, std::string_view(common->Text()).substr(range.start.offset, range.end.offset - range.start.offset));
    return html;
}

// Gives the document's own bytes, without entities and with nothing added between blocks. A
// control range gives an empty string.
std::string EditDocument::RangeText(const EditRange& range) const
{
    if (range.kind != RangeKind::Text || range.IsCollapsed() || !range.start.node || !range.end.node)
        return {};
    Node* common = CommonAncestor(range.start.node, range.end.node);
    if (!common)
        return {};
    if (!common->IsElement())
        return common->Text().substr(range.start.offset, range.end.offset - range.start.offset);
    std::string text;
    RangeWriter(range.start, range.end, true).Children(*common, text);
    return text;
}

// Turns a point in a text into a point between children of its parent. For hello at index 3 and
// offset 2, the old node keeps he, a new node with llo goes in at 4, and the result is the parent
// with offset 4. At either end of the text nothing is split, which avoids empty text nodes.
EditPoint EditDocument::SplitAt(EditPoint point)
{
    Node& node = *point.node;
    if (node.IsElement())
        return point;
    Node* parent = node.Parent();
    const size_t index = ChildIndex(node);
    if (point.offset == 0)
        return {parent, index};
    if (point.offset >= node.Text().size())
        return {parent, index + 1};
    std::vector<std::unique_ptr<Node>> tail;
    tail.push_back(std::make_unique<Node>(NodeType::Text, node.Text().substr(point.offset)));
    node.SetText(node.Text().substr(0, point.offset));
    InsertNodesAt(*parent, index + 1, std::move(tail));
    return {parent, index + 1};
}

bool EditDocument::DeleteSelection()
{
    EditRange& range = m_selection;
    if (range.kind == RangeKind::Control) {
        if (range.controls.empty() || !range.controls.front()->Parent())
            return false;
        Checkpoint();
        Node* first = range.controls.front();
        // Worked out before the removal, while the first control still has a parent and an index.
        const EditPoint caret{first->Parent(), ChildIndex(*first)};
        for (Node* control : range.controls)
            RemoveNode(*control, false);
        SelectText(caret, caret);
        return true;
    }
    if (range.kind != RangeKind::Text || range.IsCollapsed() || !range.start.node || !range.end.node)
        return false;
    Checkpoint();
    // Within one text the bytes are erased in place, so no node is split and the caret stays in
    // the same text node.
    if (range.start.node == range.end.node && !range.start.node->IsElement()) {
        std::string text = range.start.node->Text();
        text.erase(range.start.offset, range.end.offset - range.start.offset);
        range.start.node->SetText(std::move(text));
        range.end = range.start;
        return true;
    }
    // The end is split first: splitting it cannot move the start's text.
    const EditPoint end = SplitAt(range.end);
    const EditPoint start = SplitAt(range.start);
    Node* common = CommonAncestor(start.node, end.node);
    // Climb from the start, removing what follows it, then from the end, removing what precedes it.
    Node* node = start.node;
    size_t from = start.offset;
    while (node != common) {
        while (node->Children().size() > from)
            Keep(TakeOut(*node->Children().back()));
        // The branch holding the start is only partly covered and stays; removal goes on behind
        // it. A branch at index 1 makes this 2.
        from = ChildIndex(*node) + 1;
        node = node->Parent();
    }
    node = end.node;
    size_t to = end.offset;
    while (node != common) {
        for (size_t i = 0; i < to; ++i)
            Keep(TakeOut(*node->Children().front()));
        // The branch holding the end stays as well, so one level up just the children before it
        // are removed.
        to = ChildIndex(*node);
        node = node->Parent();
    }
    // Each removal brings the next child to the same index, so the upper bound falls instead of
    // the index rising. From 2 to 4 removes two children, both at index 2.
    while (to > from && to <= common->Children().size()) {
        Keep(TakeOut(*common->Children()[from]));
        --to;
    }
    SelectText(start, start);
    return true;
}

bool EditDocument::PasteHtml(std::string_view gbkHtml)
{
    if (m_selection.kind == RangeKind::None)
        return false;
    // DeleteSelection calls Checkpoint too, but finds this same state on top and adds nothing, so
    // pasting over a selection is undone in one step.
    Checkpoint();
    if (!m_selection.IsCollapsed() || m_selection.kind == RangeKind::Control)
        DeleteSelection();
    // DeleteSelection can fail, for instance on a control without a parent, and then there is no
    // text point to insert at.
    if (m_selection.kind != RangeKind::Text || !m_selection.start.node)
        return false;
    const EditPoint at = SplitAt(m_selection.start);
    auto nodes = ParseFragment(*at.node, gbkHtml);
    const size_t count = nodes.size();
    InsertNodesAt(*at.node, at.offset, std::move(nodes));
    // The caret goes behind the last inserted node: three nodes put in at index 2 leave it at 5.
    const EditPoint caret{at.node, at.offset + count};
    SelectText(caret, caret);
    return true;
}

bool EditDocument::InsertText(std::string_view gbkText)
{
    // Escaping first lets the text pass through the parser in PasteHtml as plain characters. Empty
    // text returns before any undo state is taken.
    return !gbkText.empty() && PasteHtml(EscapeMarkup(gbkText));
}

bool EditDocument::InsertParagraphBreak()
{
    if (m_selection.kind != RangeKind::Text || !m_selection.start.node)
        return false;
    Node* parent = RangeParent(m_selection);
    // An enclosing P is preferred, then an LI; with neither, a BR is inserted and PasteHtml takes
    // the undo state itself.
    Node* block = parent ? parent->Closest("P") : nullptr;
    if (!block)
        block = parent ? parent->Closest("LI") : nullptr;
    if (!block)
        return PasteHtml("<BR>");
    Checkpoint();
    // The block holds both ends of the range, and DeleteSelection removes nodes only below their
    // common ancestor, so the block pointer stays good.
    if (!m_selection.IsCollapsed())
        DeleteSelection();
    // Every element from the caret up to the block is split in two; the
    // second halves nest as the first ones do.
    EditPoint at = SplitAt(m_selection.start);
    Node* node = at.node;
    size_t index = at.offset;
    while (true) {
        // Take a P with ab and a B holding cd, the caret after c. The first round splits the B
        // into c and d. The second splits the P behind the first B, so the new P begins with the B
        // holding d.
        auto half = std::make_unique<Node>(NodeType::Element, node->Tag());
        for (const auto& [name, value] : node->Attributes())
            half->SetAttribute(name, value);
        while (node->Children().size() > index)
            half->AppendChild(node->RemoveChild(node->Children()[index].get()));
        Node* holder = node->Parent();
        const size_t after = ChildIndex(*node) + 1;
        Node* added = half.get();
        std::vector<std::unique_ptr<Node>> nodes;
        nodes.push_back(std::move(half));
        InsertNodesAt(*holder, after, std::move(nodes));
        if (node == block) {
            SetCaret(*added, 0);
            return true;
        }
        node = holder;
        // Points at the half just inserted, which thus becomes the first child to move into the
        // parent's new half.
        index = after;
    }
}

namespace {

// The byte length of the character that ends at the offset.
size_t PreviousCharLength(std::string_view text, size_t offset)
{
    // Counts from the start of the text, because a trailing byte in GB18030 can look like a lead
    // byte or a digit when read backwards. For a one-byte and a two-byte character and offset 3
    // the result is 2; offset 0 gives 0. The offset must lie on a character boundary.
    size_t at = 0;
    size_t last = 0;
    while (at < offset) {
        last = CharLength(text, at);
        at += last;
    }
    return last;
}

}  // namespace

bool EditDocument::DeleteBackward()
{
    if (m_selection.kind == RangeKind::Control || !m_selection.IsCollapsed())
        return DeleteSelection();
    EditPoint caret = m_selection.start;
    if (!caret.node)
        return false;
    // An element before the caret is removed whole as one step. A text before it moves the point
    // to that text's end, so that its last character is deleted below.
    if (caret.node->IsElement() && caret.offset > 0) {
        Node& before = *caret.node->Children()[caret.offset - 1];
        if (before.IsElement()) {
            Checkpoint();
            RemoveNode(before, false);
            SetCaret(*caret.node, caret.offset - 1);
            return true;
        }
        caret = {&before, before.Text().size()};
    }
    // At the very start of a text or element nothing happens: neighbouring nodes are not joined.
    if (caret.node->IsElement() || caret.offset == 0)
        return false;
    const size_t length = PreviousCharLength(caret.node->Text(), caret.offset);
    // Selecting the one character lets DeleteSelection do the work, including the undo state, and
    // leave the caret at its start.
    SelectText({caret.node, caret.offset - length}, caret);
    return DeleteSelection();
}

bool EditDocument::DeleteForward()
{
    if (m_selection.kind == RangeKind::Control || !m_selection.IsCollapsed())
        return DeleteSelection();
    EditPoint caret = m_selection.start;
    if (!caret.node)
        return false;
    if (caret.node->IsElement() && caret.offset < caret.node->Children().size()) {
        Node& after = *caret.node->Children()[caret.offset];
        if (after.IsElement()) {
            Checkpoint();
            RemoveNode(after, false);
            // The offset stays the same, since the following child has moved into the removed
            // one's place.
            SetCaret(*caret.node, caret.offset);
            return true;
        }
        caret = {&after, 0};
    }
    if (caret.node->IsElement() || caret.offset >= caret.node->Text().size())
        return false;
    const size_t length = CharLength(caret.node->Text(), caret.offset);
    SelectText(caret, {caret.node, caret.offset + length});
    return DeleteSelection();
}

namespace {

void CollectTexts(Node& node, std::vector<Node*>& texts)
{
    // Collects the texts in document order, which is the order MoveCaret steps through.
    if (node.Type() == NodeType::Text)
        texts.push_back(&node);
    else if (!(node.IsElement() && IsEditRawTextTag(node.Tag())))
        for (const auto& child : node.Children())
            CollectTexts(*child, texts);
}

}  // namespace

bool EditDocument::MoveCaret(int direction, bool extend)
{
    if (m_selection.kind != RangeKind::Text || !m_selection.start.node || direction == 0)
        return false;
    const bool forward = direction > 0;
    // Without extending, a selection just collapses to the side of the movement; no character is
    // passed.
    if (!extend && !m_selection.IsCollapsed()) {
        const EditPoint to = forward ? m_selection.end : m_selection.start;
        SelectText(to, to);
        return true;
    }
    Node* body = m_document->Body();
    std::vector<Node*> texts;
    if (body)
        CollectTexts(*body, texts);
    if (texts.empty())
        return false;
    // Extending moves the end while the start stays put as the anchor.
    EditPoint at = extend ? m_selection.end : m_selection.start;
    auto index = std::find(texts.begin(), texts.end(), at.node) - texts.begin();
    if (at.node->IsElement()) {
        // An element point: the first text after it, or the last text before it.
        Node* boundary = at.offset < at.node->Children().size() ? at.node->Children()[at.offset].get() : nullptr;
        std::vector<Node*> after;
        if (boundary)
            CollectTexts(*boundary, after);
        index = after.empty() ? long(texts.size()) : std::find(texts.begin(), texts.end(), after.front()) - texts.begin();
        if (!forward && index > 0)
            --index;
        if (index >= long(texts.size()))
            index = long(texts.size()) - 1;
        at = {texts[size_t(index)], forward ? 0 : texts[size_t(index)]->Text().size()};
    } else if (forward && at.offset < at.node->Text().size()) {
        at.offset += CharLength(at.node->Text(), at.offset);
    } else if (!forward && at.offset > 0) {
        at.offset -= PreviousCharLength(at.node->Text(), at.offset);
    } else {
        // At the edge of a text the caret hops to the neighbouring one: from the end of ab forward
        // to offset 0 of cd, or from the start of cd back to the end of ab. Before the first and
        // after the last text it stays and the result is false.
        const long next = index + (forward ? 1 : -1);
        if (next < 0 || next >= long(texts.size()))
            return false;
        at = {texts[size_t(next)], forward ? 0 : texts[size_t(next)]->Text().size()};
    }
    SelectText(extend ? m_selection.start : at, at);
    return true;
}

// Call before a change, as it records the state to come back to. A new change also ends the chain
// of undone states, so redo is cleared even if the state equals the last one and is not stored
// again.
void EditDocument::Checkpoint()
{
    std::string state = EditorOuterHtml(m_document->Root());
    m_redo.clear();
    if (!m_undo.empty() && m_undo.back() == state)
        return;
    m_undo.push_back(std::move(state));
    if (m_undo.size() > kMaxUndoStates)
        m_undo.erase(m_undo.begin());
}

// Parsing the markup makes new nodes, so pointers from before refer to the stored old document.
// The selection is not part of a state, and the caret returns to the body's start.
void EditDocument::Restore(const std::string& html)
{
    m_oldDocuments.push_back(std::move(m_document));
    m_document = Document::FromText(html);
    CaretToBody();
}

bool EditDocument::Undo()
{
    if (m_undo.empty())
        return false;
    // The present state must be saved before Restore replaces it. After a change from A to B, this
    // puts B on the redo stack and brings back A.
    m_redo.push_back(EditorOuterHtml(m_document->Root()));
    const std::string state = std::move(m_undo.back());
    m_undo.pop_back();
    Restore(state);
    return true;
}

bool EditDocument::Redo()
{
    if (m_redo.empty())
        return false;
    // Pushed directly and not through Checkpoint, which would clear the redo stack that is being
    // read.
    m_undo.push_back(EditorOuterHtml(m_document->Root()));
    const std::string state = std::move(m_redo.back());
    m_redo.pop_back();
    Restore(state);
    return true;
}

}  // namespace kx::html
