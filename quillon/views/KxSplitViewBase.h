// The tabbed page host and the split page view: the panes of a split page
// are split views, numbered as the page's analysis units.
#pragma once

#include "ViewCutPage.h"

// Enlarges or shrinks one unit of a split page.
inline constexpr UINT kUnitZoomCommand = 30197;

// A page view that hosts child page views, one per tab.
class CKxTabManagerView : public CViewCutPage {
    DECLARE_DYNCREATE(CKxTabManagerView)
public:
    // A new child view of the class over the whole view; it becomes the
    // current tab. Null when the class makes no cut page.
    CViewCutPage* CreateChildView(CRuntimeClass* viewClass, const std::string& text, int flag, int value) override;
    CViewCutPage* GetCurrentTabView() const { return m_currentTab; }
    CViewCutPage* GetContentView() override { return m_currentTab; }

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    DECLARE_MESSAGE_MAP()

    CViewCutPage* m_currentTab = nullptr;
};

class CKxSplitViewBase : public CKxTabManagerView {
    DECLARE_DYNCREATE(CKxSplitViewBase)
public:
    BOOL IsAnalysisUnit(int unit) override { return m_nUnit == unit; }
    uint16_t GetAnalysisUnit() override { return static_cast<uint16_t>(m_nUnit); }
    void SetAnalysisUnit(int unit) override { m_nUnit = unit; }
    // Whether the pane keeps its width or height when the splitter is resized.
    virtual BOOL IsWidthFixed() { return FALSE; }
    virtual BOOL IsHeightFixed() { return FALSE; }
    // Refreshes the unit after its splitter changed its layout.
    virtual void RefreshUnit() { MoveMainObject(CRect(), 0); }
    // Sends the enlarge-or-shrink command of the unit to its page frame when
    // the view lies in a page splitter; 1 when it did.
    int ToggleUnitZoom();

private:
    int m_nUnit = 0xFFFF;
};
