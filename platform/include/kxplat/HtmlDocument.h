// The HTML engine's document: a DOM of our own, parsed from page bytes and
// changed synchronously by the program (presets, the editor, form filling).
// Tag names are upper case, attribute names lower case; every text in the
// tree is GBK. Scripts are kept as text and never run.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#pragma GCC visibility push(default)

namespace kx::html {

enum class NodeType { Element, Text, Comment };

class Node {
public:
    Node(NodeType type, std::string tagOrText);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    NodeType Type() const { return m_type; }
    bool IsElement() const { return m_type == NodeType::Element; }
    bool Is(std::string_view upperTag) const { return IsElement() && m_tag == upperTag; }
    const std::string& Tag() const { return m_tag; }
    // The characters of a text or comment node.
    const std::string& Text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }

    Node* Parent() const { return m_parent; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return m_children; }
    Node* AppendChild(std::unique_ptr<Node> child);
    std::unique_ptr<Node> RemoveChild(Node* child);
    void RemoveChildren() { m_children.clear(); }
    // The nearest element, this one included, with the tag.
    Node* Closest(std::string_view upperTag);

    bool HasAttribute(std::string_view name) const { return FindAttribute(name) != nullptr; }
    std::string GetAttribute(std::string_view name) const;
    void SetAttribute(std::string_view name, std::string value);
    void RemoveAttribute(std::string_view name);
    const std::vector<std::pair<std::string, std::string>>& Attributes() const { return m_attributes; }

    // The inline style (the "style" attribute) by property, names lower case.
    std::vector<std::pair<std::string, std::string>> InlineStyle() const;
    std::string GetStyle(std::string_view property) const;
    void SetStyle(std::string_view property, std::string_view value);

    // The text of the subtree as shown (no markup).
    std::string InnerText() const;
    std::string InnerHtml() const;
    std::string OuterHtml() const;

    // Depth-first, this node first; stops when visit returns false.
    template <class Visit>
    bool Walk(Visit&& visit)
    {
        if (!visit(*this))
            return false;
        for (const auto& child : m_children)
            if (!child->Walk(visit))
                return false;
        return true;
    }

private:
    const std::string* FindAttribute(std::string_view name) const;

    NodeType m_type;
    std::string m_tag;
    std::string m_text;
    Node* m_parent = nullptr;
    std::vector<std::pair<std::string, std::string>> m_attributes;
    std::vector<std::unique_ptr<Node>> m_children;
};

class Document {
public:
    // Parses page bytes. The charset is taken from the page's META, else from
    // the hint (an HTTP Content-Type charset), else GBK.
    static std::unique_ptr<Document> Parse(std::string_view bytes, std::string_view charsetHint = {});
    // A document holding the GBK text as its HTML.
    static std::unique_ptr<Document> FromText(std::string_view gbkHtml) { return Parse(gbkHtml, "gbk"); }

    Node& Root() const { return *m_root; }  // the HTML element
    Node* Head() const;
    Node* Body() const;
    std::string Title() const;
    void SetTitle(std::string_view title);
    // The text of the page's STYLE elements, in order.
    std::string StyleSheet() const;
    Node* GetElementById(std::string_view id) const;
    std::vector<Node*> GetElementsByTagName(std::string_view tag) const;
    std::string Html() const { return "<HTML>" + m_root->InnerHtml() + "</HTML>"; }

    // Replaces the element's children with the GBK markup, parsed in the
    // element's context.
    void SetInnerHtml(Node& element, std::string_view gbkHtml);

    // The element that was clicked or has the focus; null when none.
    Node* ActiveElement() const { return m_active; }
    void SetActiveElement(Node* element) { m_active = element; }
    // Forgets pointers into a subtree about to be removed.
    void Forget(const Node& subtree);

    const std::string& Charset() const { return m_charset; }
    // The character set the document reports; its text is not decoded again.
    void SetCharset(std::string charset) { m_charset = std::move(charset); }

private:
    std::unique_ptr<Node> m_root;
    Node* m_active = nullptr;
    std::string m_charset;
};

// The charset named by a Content-Type value or a META tag's text ("" if none), lower case.
std::string CharsetOf(std::string_view text);

// "&", "<", ">" and '"' written as entities, for attribute values and text.
std::string EscapeMarkup(std::string_view gbk);

}  // namespace kx::html

#pragma GCC visibility pop
