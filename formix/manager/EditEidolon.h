// The parameter form: a formula's wizard text (or generated prompt lines)
// laid out as text with a numeric field standing where each "Param#n"
// placeholder stands. A field changes its parameter at once and the change
// goes up to the owner as "Compile Update Data", so charts recalculate live.
// Also placed directly into the selection, alarm and system-test dialogs.
#pragma once

#include <kxplat/GdiObjects.h>
#include <kxplat/Geometry.h>
#include <kxplat/MessageMap.h>
#include <kxplat/ScrollBar.h>
#include <kxplat/Window.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CExpression;
class CExpressionMap;
class CParamSpinEdit;

// One laid-out piece of the form: a label, the field after it and the text
// after the field; any of them may be missing.
struct EidolonSegment {
    CRect labelRect;
    CRect afterRect;
    std::string label;
    std::string after;
    CParamSpinEdit* field = nullptr;  // owned by the form
};

class CEditEidolon : public CWnd {
    DECLARE_DYNCREATE(CEditEidolon)
public:
    static constexpr char kPlaceholder[] = "Param#";
    static constexpr char kNoParameters[] = "无参数配置！";

    CEditEidolon();
    ~CEditEidolon() override;

    // Child, visible, bordered tab stop with a client edge.
    BOOL CreateForm(CWnd* parent, const RECT& rect, UINT id);
    // Takes a copy of the font for measuring, painting and the fields.
    void SetTextFont(CFont* font, BOOL redraw);
    // The corners in any order; the parent repaints behind the old place.
    void MoveWindowRect(const RECT& rect, BOOL repaint);

    // One row per line, the text before a placeholder right-aligned; no
    // lines (or no parameters) shows "无参数配置！".
    void SetExpression(const std::vector<std::string>* lines, CExpressionMap* params, bool setFocus);
    // The text flowed over the width, its line breaks removed.
    void LayoutFields(const std::string& text, CExpressionMap* params, bool setFocus);
    // A formula's parameter form: its wizard text, else its prompt lines.
    void ShowParamsOf(CExpression& formula, bool setFocus);
    void Clear();

    const std::vector<EidolonSegment>& GetSegments() const { return m_segments; }
    int GetFieldCount() const { return int(m_fields.size()); }
    CParamSpinEdit* GetField(int index) const { return m_fields[size_t(index)].get(); }
    bool ShowsNoParameters() const { return m_bNoParams != 0; }
    const std::string& GetStoredText() const { return m_strText; }
    int GetScrollPosition() const { return m_nScrollPos; }
    int GetContentHeight() const { return m_nContentHeight; }
    int GetLineHeight() const { return m_nLineHeight; }
    int GetFieldWidth() const { return m_nFieldWidth; }
    CScrollBar& GetVerticalBar() { return m_vertical; }

    BOOL PreTranslateMessage(MSG* msg) override;
    // Its own vertical bar's notices; those of any other bar are ignored.
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);

protected:
    int OnCreate(LPCREATESTRUCT create) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return FALSE; }
    void OnSize(UINT type, int cx, int cy) override;
    LRESULT OnCompileUpdateData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct Measures;

    void SetFieldCount(int count);
    // Empties the form when there is nothing to lay out; true then.
    bool ShowNothing();
    void BeginLayout(bool invalidate);
    void FinishLayout(const Measures& m, bool setFocus);
    Measures Measure() const;
    int RowTop(const Measures& m, int row) const;
    // Binds and places the field a placeholder names, when it names one.
    CParamSpinEdit* PlaceField(const std::string& placeholder, const CRect& label);
    void Relayout();
    void FocusNextField();
    void UpdateScrollBar(bool show);

    std::string m_strText;
    std::optional<std::vector<std::string>> m_lines;
    std::vector<std::unique_ptr<CParamSpinEdit>> m_fields;
    CExpressionMap* m_pParams = nullptr;
    std::vector<EidolonSegment> m_segments;
    int m_bLayoutValid = 0;
    int m_nRows = 0;
    int m_nContentHeight = 0;
    int m_nLineHeight = 0;
    int m_nScrollPos = 0;
    int m_nFieldWidth = 0;
    int m_nCharHeight = 0;
    uint8_t m_bNoParams = 0;
    std::unique_ptr<CFont> m_pFont;
    CScrollBar m_vertical;
};
