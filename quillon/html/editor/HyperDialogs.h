// The property dialogs of the editor's tool bar: a horizontal rule, a table
// (also the insert-table dialog) and a paragraph. They hold texts and list
// indexes only; the tool bar loads them from the element and writes them back.
#pragma once

#include <string>
#include <string_view>

#include "QuorBaseDialog.h"

class CHyperHrProperties : public CQuorBaseDialog {
public:
    enum { IDD = 30870 };
    explicit CHyperHrProperties(CWnd* parent) : CQuorBaseDialog(IDD, parent) {}

    std::string width;
    std::string color;
    std::string size;
    int shade = 0;  // 0 shaded, 1 without shade

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CHyperTableProperties : public CQuorBaseDialog {
public:
    enum { IDD = 30871 };
    explicit CHyperTableProperties(CWnd* parent) : CQuorBaseDialog(IDD, parent) {}

    std::string border;
    std::string borderColor;
    std::string backgroundColor;
    std::string cellPadding;
    std::string cellSpacing;
    std::string width;
    std::string height;
    int rules = -1;  // 0 all, 1 rows, 2 cols, 3 none
    int sizeFieldsEnabled = 0;
    std::string rows = "4";
    std::string columns = "4";

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CHyperParagraphProp : public CQuorBaseDialog {
public:
    enum { IDD = 10278 };
    explicit CHyperParagraphProp(CWnd* parent) : CQuorBaseDialog(IDD, parent) {}

    std::string spaceBefore;
    std::string spaceAfter;
    std::string leftIndent;
    std::string rightIndent;
    int alignment = -1;
    std::string firstLineIndent;
    std::string letterSpacing;
    std::string lineHeight;
    int linePreset = -1;

    BOOL OnInitDialog() override;
    // A preset of the line list: the line height it stands for is put in the field.
    void ApplyLinePreset(int preset);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// The address of a new hyperlink or image.
class CHyperAddressPrompt : public CQuorBaseDialog {
public:
    enum { IDD = 30903 };
    CHyperAddressPrompt(CWnd* parent, const char* caption) : CQuorBaseDialog(IDD, parent), m_caption(caption) {}

    std::string address;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    const char* m_caption;
};

// "#" and six hexadecimal digits from a typed colour; "" when it holds none.
std::string NormalizeHtmlColor(std::string_view text);
// The markup of a new table from the insert-table dialog; "" when the rows
// or columns are not from 1 to 100.
std::string BuildInsertTableHtml(const CHyperTableProperties& dialog);

void RegisterHyperDialogResources();
