// The HTML engine's design mode: a document that the program edits through
// DOM operations, with a selection, undo and redo as document states, and
// the markup as the edit engine reports it (upper-case tag names, attribute
// values quoted only where they need it, a non-breaking space as "&nbsp;").
//
// Nodes taken out of the tree stay alive as long as the document does, so
// a caller holding a node after a removal or an undo never dangles.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kxplat/HtmlDocument.h"

#pragma GCC visibility push(default)

namespace kx::html {

// The markup of a node (outer) or its children (inner) as the editor sees it.
std::string EditorOuterHtml(const Node& node);
std::string EditorInnerHtml(const Node& node);

// A point in the tree: a byte offset in a text node, or a child index in an element.
struct EditPoint {
    Node* node = nullptr;
    size_t offset = 0;
};

enum class RangeKind { None, Text, Control };

struct EditRange {
    RangeKind kind = RangeKind::None;
    EditPoint start;
    EditPoint end;
    std::vector<Node*> controls;  // a control range's elements
    bool IsCollapsed() const { return start.node == end.node && start.offset == end.offset; }
};

// Where InsertAdjacentHtml puts the markup.
enum class Adjacent { BeforeBegin, AfterBegin, BeforeEnd, AfterEnd };

class EditDocument {
public:
    EditDocument();
    EditDocument(const EditDocument&) = delete;
    EditDocument& operator=(const EditDocument&) = delete;
    ~EditDocument();

    Document& Doc() const { return *m_document; }
    // Replaces the document with the page bytes (a stream load); the selection
    // goes to the start of the body and the undo history is cleared.
    void Load(std::string_view bytes);
    std::string Url() const { return m_url; }
    void SetUrl(std::string url) { m_url = std::move(url); }

    // "On" or "Off"; only "On" and "Off" (any case) change it.
    const std::string& DesignMode() const { return m_designMode; }
    void SetDesignMode(std::string_view mode);
    bool IsDesignMode() const { return m_designMode == "On"; }

    // Structure, as the program changes it; the edits of the user (typing,
    // paste, delete, commands) record the document for undo first.
    Node* CreateElement(std::string_view upperTag);  // detached until inserted
    Node* AppendChild(Node& parent, Node& detached);
    bool InsertBefore(Node& parent, Node& detached, Node* before);
    // The node leaves the tree; with keepContent its children take its place.
    bool RemoveNode(Node& node, bool keepContent);
    bool SetInnerHtml(Node& element, std::string_view gbkHtml);
    bool SetOuterHtml(Node& element, std::string_view gbkHtml);
    bool InsertAdjacentHtml(Node& element, Adjacent where, std::string_view gbkHtml);
    void SetAttribute(Node& element, std::string_view name, std::string value);
    bool RemoveAttribute(Node& element, std::string_view name);
    void SetStyle(Node& element, std::string_view property, std::string_view value);
    // Replaces the text of a text node (typing).
    void SetText(Node& textNode, std::string text);

    // Selection.
    const EditRange& Selection() const { return m_selection; }
    void SetCaret(Node& node, size_t offset);
    void SelectText(EditPoint start, EditPoint end);
    void SelectContents(Node& element);  // a text range over the element's content
    void SelectControl(Node& element);
    // The element that holds the whole range; the first control of a control range.
    Node* RangeParent(const EditRange& range) const;
    std::string RangeHtml(const EditRange& range) const;
    std::string RangeText(const EditRange& range) const;
    // Replaces the selected text with the markup; the caret follows it.
    bool PasteHtml(std::string_view gbkHtml);
    // Removes the selected text (or the controls); false when nothing is selected.
    bool DeleteSelection();
    // Typing: the text replaces the selection; Enter splits the paragraph at
    // the caret (a BR where there is none); Backspace and Delete remove the
    // selection or the character (or the element) before or after the caret.
    bool InsertText(std::string_view gbkText);
    bool InsertParagraphBreak();
    bool DeleteBackward();
    bool DeleteForward();
    // The arrow keys: the caret moves one character through the texts in
    // document order (a step across the gap between two texts counts as
    // one); extending moves the selection's end instead.
    bool MoveCaret(int direction, bool extend);

    // Undo and redo restore whole document states.
    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    bool Undo();
    bool Redo();
    // Records the current state for undo (done by every change above).
    void Checkpoint();

    // Editing commands by the engine's command numbers (bold 52, font size
    // 19, undo 43, ...), acting on the selection in design mode; false when
    // refused. Status bits: 1 supported, 2 enabled, 4 latched.
    bool Exec(unsigned id, std::string_view value);
    unsigned QueryStatus(unsigned id) const;
    bool QueryValue(unsigned id, std::string& value) const;

    // True while a node is in the live tree.
    bool Contains(const Node& node) const;

private:
    std::unique_ptr<Node> TakeOut(Node& node);
    void Keep(std::unique_ptr<Node> node);
    std::unique_ptr<Node> TakeDetached(Node& node);
    std::vector<std::unique_ptr<Node>> ParseFragment(const Node& context, std::string_view gbkHtml);
    void InsertNodesAt(Node& parent, size_t index, std::vector<std::unique_ptr<Node>> nodes);
    EditPoint SplitAt(EditPoint point);
    void Restore(const std::string& html);
    void CaretToBody();
    bool WrapRange(std::string_view open, std::string_view close);
    bool SetParagraphAlign(std::string_view align);
    bool ToggleList(std::string_view listTag);
    Node* SelectionParagraph() const;

    std::unique_ptr<Document> m_document;
    // Nodes out of the tree (removed, replaced, created) and documents replaced by loads.
    std::vector<std::unique_ptr<Node>> m_kept;
    std::vector<std::unique_ptr<Document>> m_oldDocuments;
    std::string m_designMode = "Off";
    std::string m_url = "about:blank";
    EditRange m_selection;
    std::vector<std::string> m_undo;
    std::vector<std::string> m_redo;
};

size_t ChildIndex(const Node& node);

}  // namespace kx::html

#pragma GCC visibility pop
