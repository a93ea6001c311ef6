// The popup under the caret of the formula source view that offers the
// built-in functions containing the typed word, every function on request,
// or a technical formula's variables after its name and a dot, and inserts
// the chosen one.
#pragma once

#include <kxplat/ListCtrl.h>

#include <string>

class CCompileEditView;
class CExpressionMap;

class CCompletionList : public CListCtrl {
public:
    CCompletionList(CCompileEditView* view, CExpressionMap* formulas, CExpressionMap* functions)
        : m_pView(view), m_pFormulaMap(formulas), m_pFunctionMap(functions)
    {
    }

    // A popup owned by owner, hidden until shown.
    BOOL CreatePopup(CWnd* owner);
    // Rows for word (wordGiven: typed, so an empty word lists nothing);
    // start..end is the range a chosen function replaces.
    int Fill(const std::string& word, bool wordGiven, int start, int end);
    // Inserts the selected row (the first when none is) into the view.
    void OnChoose();

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    DECLARE_MESSAGE_MAP()

private:
    void AddRow(const std::string& text, void* data);
    void FillAllFunctions();
    void FillVariables(const std::string& formulaName);
    void FillMatchingFunctions(const std::string& word);

    CCompileEditView* m_pView;
    CExpressionMap* m_pFormulaMap;
    CExpressionMap* m_pFunctionMap;
    int m_nStart = 0;
    int m_nEnd = 0;
};
