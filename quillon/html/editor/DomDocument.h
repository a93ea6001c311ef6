// The edited document as the editor, its tool bar and its dialogs see it:
// loading and returning GBK text, the clean-up pass that keeps the document
// inside the supported subset, selection and font-size formatting, and the
// table operations at the caret.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "DomNode.h"
#include "DomText.h"

class CHtmlEditor;

// Engine command status bits.
enum : int { OLECMDF_SUPPORTED = 1, OLECMDF_ENABLED = 2, OLECMDF_LATCHED = 4 };
// The editor's own command: the font size in pixels at the selection.
inline constexpr int kFontSizePxCommand = 5005;

class CDomDocument : public CDomNode {
public:
    CDomDocument() = default;
    void Attach(DomEngine engine, CHtmlEditor* editor);
    bool IsValid() const override { return m_engine != nullptr; }

    int GetElementsByTagName(std::string_view tag, CDomCollection* collection = nullptr) const;
    CDomElement GetHtmlElement() const;
    CDomElement GetHead() const;
    CDomElement GetBody(int create) const;
    std::string GetUrl() const;
    int IsDesignMode() const;
    int QueryCommandStatus(int id) const;
    int ExecCommand(int id, const DomVariant& value, int prompt);
    int QueryCommandValue(int id, DomVariant& value);
    CDomStyleSheet GetStyleSheet() const;
    int SetStyleRule(std::string_view selector, StyleAttr attr, std::string_view value);

    // GBK text in and out; the engine sees characters above 126 as references.
    int LoadHtml(std::string_view html);
    std::string GetHtml() const;
    // Puts the selection on the clipboard as HTML and as text; 0 when nothing is selected.
    int CopySelection() const;

    // Clean-up and formatting.
    void CleanUp();
    void CleanUpElement(const CDomElement& element, std::string& removed);
    int NormalizeTable(const CDomElement& element);
    int NormalizeParagraph(const CDomElement& element);
    int ConvertHeading(std::string_view tag, const CDomElement& element);
    CDomElement GetSelectedElement(int allowEmpty) const;
    int PasteHtml(std::string_view html);
    int WrapSelection(std::string_view prefix, std::string_view suffix);
    CDomElement EnsureParagraph(const CDomElement& element);
    int GetSelectedParagraphs(std::vector<CDomElement>& paragraphs, int& count);
    int GetBaseFontSize();
    int GetFontSizePx();
    int SetFontSizePx(unsigned pixels);
    void FontSizeToStyle(const CDomElement& element, std::string_view value);
    void MakeImageSourcesAbsolute();

    // Tables at the selection.
    CDomTableCell GetCurrentCell() const;
    int InsertTable(unsigned rows, unsigned columns);
    void InsertRow(int after);
    void InsertColumn(int after);

private:
    HWND MessageParent() const;
    void NotifyEditor(int code) const;

    CHtmlEditor* m_editor = nullptr;
    int m_baseFontSize = -1;
};
