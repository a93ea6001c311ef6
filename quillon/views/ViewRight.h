// The small panel at the right of chart pages: the right-side panel manager
// as its main chart object, a tab strip of panel kinds under it, and the
// header windows of the kinds that are small grids rather than drawn tables.
#pragma once

#include "ViewCutPage.h"

#include <map>
#include <memory>
#include <string>

class CCutRMainManager;
class CTabRight;

class CViewRight : public CViewCutPage {
    DECLARE_DYNCREATE(CViewRight)
public:
    CViewRight();
    ~CViewRight() override;

    CTabRight* GetTabStrip() const;
    // Selects the cost tab for 40008 and answers 40008; -1 for other kinds.
    int SelectPanelTab(int kind);
    // The kind becomes the current panel: its tab, its header window (made
    // when missing) and the manager's lower table.
    void OnRightPanelKind(UINT kind);
    int GetPanelKind() const { return m_nPanelKind; }

    int ShowStockPage(const PageItem* item, bool withSecurity, bool request, LPARAM extra1, LPARAM extra2,
                      bool forceTrend) override;
    // 40030-40035 show, place, hide or ask the header window of the kind.
    int ExecuteCommand(UINT command, CKxBase* sender, void* data) override;
    PageItem GetCurrentCode() override;
    BOOL ShowStock(const StockCodeInfo* stock, int mode, PageItem* record,
                   const std::vector<StockCodeInfo*>* codeList) override;
    int HandleDragData(int kind, void* data) override;
    int HandleKey(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnMouseWheel(UINT keys, short delta, CPoint point) override;
    void MoveMainObject(RECT rect, int mode) override;
    void OnInitialUpdate() override;
    // The objects record, then the current panel kind.
    void SerializeObjects(CArchive& ar) override;

    CWnd* FindPanelWindow(int kind) const;
    // FALSE, and the window closed, when the kind has one already.
    BOOL RegisterPanelWindow(int kind, std::unique_ptr<CWnd> window);
    void DeletePanelWindows();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnPanelCommand(UINT id) { OnRightPanelKind(id); }
    LRESULT OnTabChange(WPARAM index, LPARAM notice);
    DECLARE_MESSAGE_MAP()

private:
    CCutRMainManager* Manager();
    // The panel manager, once made (when a security is known), is this view's
    // main object: laid out and drawn as its chart, and given the flags a page
    // gives its main object (the history window's past day).
    void AdoptManagerAsMainObject(CCutBase* manager);
    // The current kind's header window when it is a live window.
    CWnd* CurrentHeaderWindow() const;
    void ShowKindInHeader(int kind);
    void SelectKindInManager(int kind);
    int RunHeaderCommand(int kind, void* data);
    int32_t StepTabs(UINT key);
    int32_t ShowTypedSecurity(UINT nChar);

    std::map<std::string, std::unique_ptr<CWnd>> m_PanelWnds;
    int32_t m_nPanelKind = 40000;
    bool m_bPassingToParent = false;
};
