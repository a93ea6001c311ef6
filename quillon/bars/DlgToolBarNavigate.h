// The branded side bar on the left of the main window: a title strip with a
// close glyph over an outlook bar whose folders hold the trees of the
// program's functions, the formula library's formulas, and the securities
// and blocks.
#pragma once

#include "DlgToolBarBase.h"

#include <CoolOutBarCtrl.h>

#include <kxplat/ToolTip.h>
#include <kxplat/TreeCtrl.h>

#include <functional>
#include <string>

// A tree of the bar: a double click runs the item's command.
class CNavigationTree : public CTreeCtrl {
    DECLARE_DYNAMIC(CNavigationTree)
public:
    // What the item of the point runs (its command or its block), when it has one.
    void RunItem(HTREEITEM item);

protected:
    void OnDoubleClick(NMHDR*, LRESULT* result);
    DECLARE_MESSAGE_MAP()
};

class CDlgToolBarNavigate : public CDlgToolBarBase {
    DECLARE_DYNAMIC(CDlgToolBarNavigate)
public:
    enum : UINT {
        kOutBarId = 32800,
        kFunctionsTreeId = 32801,
        kStocksTreeId = 32802,
        kSpareTreeId = 32803,
        kBarId = 0x1010,
        kBarStyle = 0x1408,
    };
    static constexpr int kTitleHeight = 19;
    // Commands of the user blocks: 26237 + index while the series lasts
    // (the system blocks' series starts at 26265), then a range of their own.
    static constexpr UINT kFirstUserBlockCommand = 26237;
    static constexpr UINT kFirstSystemBlockCommand = 26265;
    static constexpr UINT kFirstExtraUserBlockCommand = 33700;
    static constexpr UINT kLastExtraUserBlockCommand = 33999;
    static constexpr UINT kTradingCommand = 29122;

    CDlgToolBarNavigate();
    ~CDlgToolBarNavigate() override;

    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) override;
    // The bar of the shell's creation parameters.
    BOOL CreateForFrame(CWnd* frame) { return Create(frame, kTemplate, kBarStyle, kBarId); }
    CSize GetDefaultSize() override { return CSize(180, 200); }
    void LayoutChildren() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Adds a folder of the kind (with the window when given); the outlook
    // bar's answer, -1 without outlook bar.
    int AddNavigationFolder(CWnd* window, int kind);
    // The window of the first folder of the kind (the outlook bar for a
    // folder without one), or null.
    CWnd* FindOutBarItemWnd(int kind);
    void FillFunctionTree(CTreeCtrl& tree);
    static void MenuToTree(const CMenu& menu, CTreeCtrl& tree, HTREEITEM parent);
    void FillStockTree();
    // kind 241: the user blocks; 242: the folders of Block\UsrDefblock.def.
    void FillBlockTree(CTreeCtrl& tree, int kind, HTREEITEM parent);
    void ApplyNavigationColours();
    // The folders this system shows: the functions, the formula library's
    // tree (made by openFormulaTree inside the outlook bar; none when it
    // makes none) and the stocks, filled.
    void FillFolders(const std::function<void(CWnd* outBar)>& openFormulaTree);

    // The command of the user block at the index.
    static UINT UserBlockCommand(size_t index);

    CNavigationTree m_functions;
    CNavigationTree m_stocks;
    CNavigationTree m_spare;
    CDmtCoolOutBarCtrl m_outBar;
    CToolTipCtrl m_toolTip;
    std::string m_strTipText;

protected:
    static constexpr UINT kTemplate = 30848;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    afx_msg void OnPaint() override;
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) override;
    afx_msg void OnMouseMove(UINT nFlags, CPoint point) override;
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    LRESULT OnAskSide(WPARAM wParam, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    bool IsOverCloseGlyph(CPoint point);
    void SetTipText(const char* text);
    void PaintTitleStrip(CDC& dc, int width);
};
