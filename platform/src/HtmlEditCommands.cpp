// The editing commands of the design mode, by the engine's command numbers.
// Inline formats wrap the selected markup in the tags the editor keeps (B,
// I, U, FONT); paragraph formats act on the P around the selection.
#include <cstring>

#include "kxplat/Clipboard.h"
#include "kxplat/FileSystem.h"
#include "kxplat/HtmlEditing.h"
#include "kxplat/Text.h"

namespace kx::html {
namespace {

// The key handling in HtmlEditView.cpp passes some of these as plain numbers (15, 16, 26, 29, 31
// and 43), so a value changed here has to change there too.
enum EditCommand : unsigned {
    kCmdCopy = 15, kCmdCut = 16, kCmdDelete = 17, kCmdFontName = 18, kCmdFontSize = 19, kCmdPaste = 26,
    kCmdRedo = 29, kCmdSelectAll = 31, kCmdUndo = 43, kCmdBackColor = 51, kCmdBold = 52, kCmdForeColor = 55,
    kCmdItalic = 56, kCmdAlignCenter = 57, kCmdAlignLeft = 59, kCmdAlignRight = 60, kCmdUnderline = 63,
    kCmdSaveAs = 71, kCmdStrikeThrough = 91, kCmdHyperlink = 2124, kCmdHorizontalRule = 2150, kCmdImage = 2168,
    kCmdOrderedList = 2184, kCmdUnorderedList = 2185, kCmdRemoveFormat = 2230, kCmdKeepSelection = 2410,
    kCmdAutoUrlDetect = 2400,
};

// These are bits to be combined: a usable command answers 1 | 2 = 3, and one whose format is in
// force at the selection answers 3 | 4 = 7.
constexpr unsigned kStatusSupported = 1;
constexpr unsigned kStatusEnabled = 2;
constexpr unsigned kStatusLatched = 4;
constexpr const char* kDefaultFace = "宋体";
// IsStruck recognises this style by its "line-through", so the two have to stay in step for the
// command to show as latched.
constexpr const char* kStrikeStyle = "text-decoration: line-through";

std::string Quoted(std::string_view value) { return '"' + EscapeMarkup(value) + '"'; }

// The inline tags a command wraps the selection in.
bool InlineWrap(unsigned id, std::string_view value, std::string& open, std::string& close)
{
    // FONT is the usual end tag here; the cases with a tag of their own overwrite it. False means
    // the id is no inline format or lacks the value it needs, and open may have been written even
    // then.
    close = "</FONT>";
    switch (id) {
    case kCmdBold: open = "<B>", close = "</B>"; return true;
    case kCmdItalic: open = "<I>", close = "</I>"; return true;
    case kCmdUnderline: open = "<U>", close = "</U>"; return true;
    case kCmdStrikeThrough: open = "<FONT style=" + Quoted(kStrikeStyle) + ">"; return true;
    case kCmdFontName: open = "<FONT face=" + Quoted(value) + ">"; return !value.empty();
    case kCmdFontSize: open = "<FONT size=" + Quoted(value) + ">"; return !value.empty();
    case kCmdForeColor: open = "<FONT color=" + Quoted(value) + ">"; return !value.empty();
    case kCmdBackColor: open = "<FONT style=" + Quoted("background-color: " + std::string(value)) + ">"; return !value.empty();
    case kCmdHyperlink: open = "<A href=" + Quoted(value) + ">", close = "</A>"; return !value.empty();
    default: return false;
    }
}

const char* AlignOf(unsigned id)
{
    switch (id) {
    case kCmdAlignLeft: return "left";
    case kCmdAlignCenter: return "center";
    case kCmdAlignRight: return "right";
    default: return nullptr;
    }
}

// Counts the node itself as well. A null start, as when there is no selection parent, gives false.
bool HasAncestor(const Node* node, std::string_view tag)
{
    for (; node; node = node->Parent())
        if (node->Is(tag))
            return true;
    return false;
}

const Node* FindAncestor(const Node* node, bool (*match)(const Node&))
{
    for (; node; node = node->Parent())
        if (node->IsElement() && match(*node))
            return node;
    return nullptr;
}

// Accepts the old tags besides the style that the command writes. Searching within the value also
// finds "underline line-through".
bool IsStruck(const Node& node)
{
    return node.Is("STRIKE") || node.Is("S") || node.GetStyle("text-decoration").find("line-through") != std::string::npos;
}

std::string ClipboardText()
{
    std::string text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HGLOBAL memory = GetClipboardData(CF_TEXT)) {
        if (const auto* bytes = static_cast<const char*>(GlobalLock(memory))) {
            // The length is bounded by the block's size, so a text without a terminating zero is
            // not read past its end. The copy is made before the block is unlocked.
            text.assign(bytes, strnlen(bytes, GlobalSize(memory)));
            GlobalUnlock(memory);
        }
    }
    CloseClipboard();
    return text;
}

// Fills the block before opening the clipboard, which keeps the clipboard open briefly. The extra
// byte is the terminating zero that CF_TEXT requires.
void PutClipboardText(const std::string& text)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!memory)
        return;
    if (char* bytes = static_cast<char*>(GlobalLock(memory))) {
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        GlobalUnlock(memory);
    }
    if (!OpenClipboard(nullptr)) {
        // The block still belongs to this function here; SetClipboardData below is what passes it
        // on.
        GlobalFree(memory);
        return;
    }
    EmptyClipboard();
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
}

}  // namespace

// Null when nothing suitable is selected or the selection lies outside a P.
Node* EditDocument::SelectionParagraph() const
{
    Node* parent = RangeParent(m_selection);
    return parent ? parent->Closest("P") : nullptr;
}

// Takes the selection as markup, puts the tags around it and pastes the result over the selection.
// The new element is then selected, so a second format wraps the first.
bool EditDocument::WrapRange(std::string_view open, std::string_view close)
{
    const std::string html = RangeHtml(m_selection);
    // A caret has nothing to wrap; the engine takes the format as done.
    if (html.empty())
        return m_selection.kind == RangeKind::Text;
    if (!PasteHtml(std::string(open) + html + std::string(close)))
        return false;
    const EditPoint caret = m_selection.end;
    if (caret.node && caret.node->IsElement() && caret.offset > 0) {
        // An offset in an element counts children, so the pasted node is the one before the caret:
        // offset 3 means child 2.
        Node& wrapped = *caret.node->Children()[caret.offset - 1];
        if (wrapped.IsElement())
            SelectContents(wrapped);
    }
    return true;
}

bool EditDocument::SetParagraphAlign(std::string_view align)
{
    Node* paragraph = SelectionParagraph();
    if (!paragraph)
        return false;
    // Taken after the check, so a refused command leaves no checkpoint, and before the change, so
    // that it holds the old state.
    Checkpoint();
    paragraph->SetAttribute("align", std::string(align));
    return true;
}

// Inside a list of this kind the items become paragraphs: two LI with "a" and "b" turn into
// "<P>a</P><P>b</P>". Otherwise the paragraph around the selection becomes a list with one item.
// With neither around it, the command fails.
bool EditDocument::ToggleList(std::string_view listTag)
{
    Node* parent = RangeParent(m_selection);
    if (!parent)
        return false;
    Node* list = parent->Closest(listTag);
    Node* block = list ? list : parent->Closest("P");
    if (!block)
        return false;
    Checkpoint();
    std::string html;
    if (list) {
        for (const auto& item : list->Children())
            if (item->Is("LI"))
                html += "<P>" + EditorInnerHtml(*item) + "</P>";
    } else {
        html = "<" + std::string(listTag) + "><LI>" + EditorInnerHtml(*block) + "</LI></" + std::string(listTag) + ">";
    }
    // Parent and index are read now because SetOuterHtml replaces the block, and the pointer to it
    // must not be used afterwards.
    Node* holder = block->Parent();
    const size_t index = ChildIndex(*block);
    if (!SetOuterHtml(*block, html))
        return false;
    // A list without items leaves nothing in its place, so the index may lie past the last child.
    if (index < holder->Children().size())
        SelectContents(*holder->Children()[index]);
    return true;
}

// Tries the inline formats, then the alignments, then the single commands. An inline format
// without its value passes through the first two and ends at the default, which returns false.
bool EditDocument::Exec(unsigned id, std::string_view value)
{
    std::string open, close;
    if (InlineWrap(id, value, open, close))
        return WrapRange(open, close);
    if (const char* align = AlignOf(id))
        return SetParagraphAlign(align);
    switch (id) {
    case kCmdUndo: return Undo();
    case kCmdRedo: return Redo();
    case kCmdDelete: return DeleteSelection();
    case kCmdSelectAll:
        if (Node* body = m_document->Body())
            SelectContents(*body);
        return true;
    case kCmdCopy:
    case kCmdCut: {
        const std::string text = RangeText(m_selection);
        if (text.empty())
            return false;
        // The text reaches the clipboard before a cut deletes it. A copy also returns true
        // although the document stays as it was.
        PutClipboardText(text);
        return id == kCmdCopy || DeleteSelection();
    }
    case kCmdPaste: {
        const std::string text = ClipboardText();
        // Escaping makes the clipboard's text appear literally: a copied "<B>" shows as three
        // characters and does not turn into a tag.
        return !text.empty() && PasteHtml(EscapeMarkup(text));
    }
    case kCmdHorizontalRule: return PasteHtml("<HR>");
    case kCmdImage: return !value.empty() && PasteHtml("<IMG src=" + Quoted(value) + ">");
    case kCmdOrderedList: return ToggleList("OL");
    case kCmdUnorderedList: return ToggleList("UL");
    case kCmdRemoveFormat: {
        Node* parent = RangeParent(m_selection);
        if (!parent)
            return false;
        Checkpoint();
        // Climbs from the selection's parent and takes off the formatting elements on the way,
        // stopping at the paragraph or the body.
        for (Node* node = parent; node && !node->Is("P") && !node->Is("BODY");) {
            // The parent is read first, since the node may be gone after RemoveNode.
            Node* up = node->Parent();
            if (node->Is("B") || node->Is("I") || node->Is("U") || node->Is("FONT"))
                RemoveNode(*node, true);
            node = up;
        }
        return true;
    }
    case kCmdSaveAs: return !value.empty() && ReplaceFileAtomically(value, EditorOuterHtml(m_document->Root()));
    case kCmdKeepSelection:
    // Accepted without any action, so callers that send these do not see a failure.
    case kCmdAutoUrlDetect: return true;
    default: return false;
    }
}

unsigned EditDocument::QueryStatus(unsigned id) const
{
    const Node* parent = RangeParent(m_selection);
    const unsigned available = kStatusSupported | kStatusEnabled;
    const auto latched = [&](bool on) { return available | (on ? kStatusLatched : 0); };
    // Closest has no const form, hence the cast; the paragraph is only read here.
    const Node* paragraph = parent ? const_cast<Node*>(parent)->Closest("P") : nullptr;
    const std::string align = paragraph ? ToLowerAscii(paragraph->GetAttribute("align")) : std::string();
    switch (id) {
    case kCmdBold: return latched(HasAncestor(parent, "B") || HasAncestor(parent, "STRONG"));
    case kCmdItalic: return latched(HasAncestor(parent, "I") || HasAncestor(parent, "EM"));
    case kCmdUnderline: return latched(HasAncestor(parent, "U"));
    case kCmdStrikeThrough: return latched(FindAncestor(parent, IsStruck) != nullptr);
    // A paragraph without an align attribute counts as left-aligned, but outside a paragraph no
    // alignment is latched.
    case kCmdAlignLeft: return latched(paragraph && (align.empty() || align == "left"));
    case kCmdAlignCenter: return latched(align == "center");
    case kCmdAlignRight: return latched(align == "right");
    case kCmdOrderedList: return latched(HasAncestor(parent, "OL"));
    case kCmdUnorderedList: return latched(HasAncestor(parent, "UL"));
    case kCmdUndo: return kStatusSupported | (CanUndo() ? kStatusEnabled : 0);
    case kCmdRedo: return kStatusSupported | (CanRedo() ? kStatusEnabled : 0);
    default: {
        std::string open, close;
        // The "x" stands for a value, since InlineWrap would otherwise report formats such as the
        // font name as unknown.
        const bool known = InlineWrap(id, "x", open, close) || id == kCmdCut || id == kCmdCopy || id == kCmdPaste ||
                           id == kCmdDelete || id == kCmdSelectAll || id == kCmdHorizontalRule || id == kCmdImage ||
                           id == kCmdRemoveFormat;
        return known ? available : 0;
    }
    }
}

// Answers for font name, size and colour; for other ids it returns false and leaves value alone.
// The innermost FONT that carries the attribute decides, so a nearer FONT with just a color is
// passed over when the face is wanted.
bool EditDocument::QueryValue(unsigned id, std::string& value) const
{
    const Node* parent = RangeParent(m_selection);
    const char* attribute = id == kCmdFontName ? "face" : id == kCmdFontSize ? "size" : id == kCmdForeColor ? "color" : nullptr;
    if (!attribute)
        return false;
    for (const Node* node = parent; node; node = node->Parent())
        if (node->Is("FONT") && node->HasAttribute(attribute)) {
            value = node->GetAttribute(attribute);
            return true;
        }
    // Without such a FONT the defaults are reported, and the call still succeeds.
    value = id == kCmdFontName ? kDefaultFace : id == kCmdFontSize ? "3" : "#000000";
    return true;
}

}  // namespace kx::html
