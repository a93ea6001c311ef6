// Value wrappers over the edited document's nodes. Each holds a counted
// reference to the document, which keeps every node it ever held alive, so a
// wrapper stays safe after its node left the tree. An operation on an
// invalid wrapper does nothing and gives 0, "" or an invalid wrapper.
//
// Texts handed out (inner and outer HTML, inner text) are in reference form
// ("&#xHHHH;" for every character above 126); texts handed in are GBK and may
// hold references.
#pragma once

#include <kxplat/HtmlEditing.h>
#include <kxplat/Window.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

using DomEngine = std::shared_ptr<kx::html::EditDocument>;

class CDomElement;
class CDomTable;
class CDomTableRow;
class CDomStyle;

// A collection of elements, as the engine hands them out.
struct CDomCollection {
    DomEngine engine;
    std::vector<kx::html::Node*> items;
};

class CDomNode {
public:
    CDomNode() = default;
    CDomNode(DomEngine engine, kx::html::Node* node) : m_engine(std::move(engine)), m_node(m_engine ? node : nullptr) {}
    virtual ~CDomNode() = default;
    CDomNode(const CDomNode&) = default;
    CDomNode& operator=(const CDomNode&) = default;

    virtual bool IsValid() const { return m_node != nullptr; }
    kx::html::Node* GetNode() const { return IsValid() ? m_node : nullptr; }
    const DomEngine& GetEngine() const { return m_engine; }

    CDomElement GetPreviousElement() const;
    CDomElement GetNextElement() const;
    CDomElement AppendChild(const CDomNode& node) const;
    int Remove() const;
    int Unwrap() const;

protected:
    DomEngine m_engine;
    kx::html::Node* m_node = nullptr;
};

class CDomElement : public CDomNode {
public:
    CDomElement() = default;
    CDomElement(DomEngine engine, kx::html::Node* node);
    // Queries any node for its element side.
    CDomElement(const CDomNode& node) : CDomElement(node.GetEngine(), node.GetNode()) {}

    bool IsValid() const override { return m_element != nullptr; }
    kx::html::Node* GetElement() const { return m_element; }
    std::string GetTagName() const;
    CDomElement GetParent() const;
    int GetChildCount(CDomCollection* collection = nullptr) const;
    CDomElement GetAncestor(std::string_view tag) const;
    CDomElement GetAncestorNotIn(std::string_view list) const;
    CDomTable GetParentTable() const;
    CDomTableRow GetParentRow() const;
    CDomElement CreateChild(std::string_view tag) const;

    std::string GetInnerHtml() const;
    std::string GetOuterHtml() const;
    std::string GetInnerText() const;
    int SetInnerHtml(std::string_view html) const;
    int SetOuterHtml(std::string_view html) const;
    int InsertHtml(std::string_view html, int atBegin, int inside) const;
    int SetParagraphContent(std::string_view text) const;
    int IsBlank() const;

    std::string GetAttribute(std::string_view name) const;
    int SetAttribute(std::string_view name, std::string_view value) const;
    int RemoveAttribute(std::string_view name) const;
    CDomStyle GetStyle() const;

protected:
    // A specialised wrapper holds its interface only on elements of its tags.
    bool HasTag(std::initializer_list<std::string_view> tags) const;

private:
    kx::html::Node* m_element = nullptr;
};

CDomElement GetCollectionItem(const CDomCollection& collection, int index);

class CDomTableCell : public CDomElement {
public:
    CDomTableCell() = default;
    CDomTableCell(const CDomNode& node) : CDomElement(node), m_cell(HasTag({"TD", "TH"})) {}
    bool IsValid() const override { return m_cell; }

    int GetColumnSpan() const;
    void SetColumnSpan(int span) const;
    int GetRowSpan() const;
    int GetColumn() const;
    int GetRowIndex() const;
    void Split() const;
    int MergeRight() const;
    int SetBgColor(std::string_view color) const;

private:
    bool m_cell = false;
};

class CDomTableRow : public CDomElement {
public:
    CDomTableRow() = default;
    CDomTableRow(const CDomNode& node) : CDomElement(node), m_row(HasTag({"TR"})) {}
    bool IsValid() const override { return m_row; }

    int GetCellCount() const;
    CDomTableCell GetCell(int index) const;
    CDomTableCell GetCellAtColumn(unsigned column, int covering) const;
    CDomTableCell InsertCell(int index) const;
    CDomTableCell InsertCellAtColumn(unsigned column) const;
    int DeleteCellAtColumn(unsigned column) const;

private:
    bool m_row = false;
};

class CDomTable : public CDomElement {
public:
    CDomTable() = default;
    CDomTable(const CDomNode& node) : CDomElement(node), m_table(HasTag({"TABLE"})) {}
    bool IsValid() const override { return m_table; }

    // The window that owns the table's error boxes; the main window when none.
    void SetOwnerWindow(CWnd* owner) { m_owner = owner; }

    int GetRules() const;
    int SetRules(int rules) const;
    std::string GetBgColor() const;
    int SetBgColor(std::string_view color) const;
    std::string GetBorderColor() const;
    int SetBorderColor(std::string_view color) const;
    std::string GetBorder() const;
    int SetBorder(std::string_view width) const;
    std::string GetCellSpacing() const;
    int SetCellSpacing(std::string_view spacing) const;
    std::string GetCellPadding() const;
    int SetCellPadding(std::string_view padding) const;

    // The table model: one row per cell, equal spans in every row.
    int GetGrid(int& rows, int& columns, std::vector<int>& grid) const;
    int GetRowCount() const;
    int GetColumnCount() const;
    CDomTableRow GetRow(int index) const;
    CDomTableCell GetCellAt(int row, int column, int covering) const;
    CDomTableRow InsertRowAt(int index, int cells) const;
    int InsertColumnAt(int column) const;
    void DeleteRow(int index) const;
    int DeleteColumn(int column) const;
    void CompactColumns() const;

private:
    std::vector<kx::html::Node*> Rows() const;
    void ShowError(const char* text) const;

    bool m_table = false;
    CWnd* m_owner = nullptr;
};

class CDomImage : public CDomElement {
public:
    CDomImage() = default;
    CDomImage(const CDomNode& node) : CDomElement(node), m_image(HasTag({"IMG"})) {}
    bool IsValid() const override { return m_image; }
    // The source resolved against the document's address.
    std::string GetHref() const;
    int SetSrc(std::string_view source) const;

private:
    bool m_image = false;
};

class CDomRule : public CDomElement {
public:
    enum Property { Color = 0, Size = 1, Width = 2 };
    CDomRule() = default;
    CDomRule(const CDomNode& node) : CDomElement(node), m_rule(HasTag({"HR"})) {}
    bool IsValid() const override { return m_rule; }
    std::string GetProperty(int which) const;
    int SetProperty(int which, std::string_view value) const;
    int GetShade() const;
    int SetShade(int shade) const;

private:
    bool m_rule = false;
};

class CDomParagraph : public CDomElement {
public:
    CDomParagraph() = default;
    CDomParagraph(const CDomNode& node) : CDomElement(node), m_paragraph(HasTag({"P"})) {}
    bool IsValid() const override { return m_paragraph; }
    int GetAlign() const;
    int SetAlign(int align) const;

private:
    bool m_paragraph = false;
};

// The style properties the editor handles, by index.
enum StyleAttr {
    StyleBackgroundColor, StyleColor, StyleBorder, StyleBorderWidth, StyleBorderStyle, StyleFontSize,
    StyleFontFamily, StyleWidth, StyleHeight, StyleTextDecoration, StyleBorderCollapse, StyleMargin,
    StyleMarginTop, StyleMarginLeft, StyleMarginBottom, StyleMarginRight, StyleTextIndent, StyleLineHeight,
    StyleLetterSpacing, StyleTextAlign, StyleAttrCount
};
// The property's name followed by a colon, as a new rule writes it.
std::string_view StyleAttrName(StyleAttr attr);

// An element's inline style (with its extension), or one rule of a style sheet.
class CDomStyle {
public:
    CDomStyle() = default;
    static CDomStyle Inline(DomEngine engine, kx::html::Node* element);
    static CDomStyle Rule(DomEngine engine, kx::html::Node* sheet, std::string selector);

    virtual ~CDomStyle() = default;
    CDomStyle(const CDomStyle&) = default;
    CDomStyle& operator=(const CDomStyle&) = default;
    virtual bool IsValid() const { return m_element || m_sheet; }

    std::string GetAttribute(StyleAttr attr) const;
    int SetAttribute(StyleAttr attr, std::string_view value) const;

private:
    DomEngine m_engine;
    kx::html::Node* m_element = nullptr;  // inline style and its extension
    kx::html::Node* m_sheet = nullptr;    // the STYLE element of the rule
    std::string m_selector;
};

// An embedded style sheet (a STYLE element) and its rules.
class CDomStyleSheet {
public:
    CDomStyleSheet() = default;
    CDomStyleSheet(DomEngine engine, kx::html::Node* sheet) : m_engine(std::move(engine)), m_sheet(m_engine ? sheet : nullptr) {}
    virtual ~CDomStyleSheet() = default;
    CDomStyleSheet(const CDomStyleSheet&) = default;
    CDomStyleSheet& operator=(const CDomStyleSheet&) = default;
    virtual bool IsValid() const { return m_sheet != nullptr; }

    CDomStyle FindRule(std::string_view selector) const;
    int AddRule(std::string_view selector, StyleAttr attr, std::string_view value) const;
    int SetRuleAttribute(std::string_view selector, StyleAttr attr, std::string_view value) const;

private:
    DomEngine m_engine;
    kx::html::Node* m_sheet = nullptr;
};
