// The kinds of dialog bar: the left tool strip, the right small-chart bar,
// the status bar and the page tab strip.
#pragma once

#include "DlgToolBarBase.h"
#include "LeftToolBarDlg.h"

#include <map>
#include <memory>

class CKxView;

class CDlgToolBarMain : public CDlgToolBarBase {
    DECLARE_DYNAMIC(CDlgToolBarMain)
public:
    CDlgToolBarMain();
    void ReleaseChildren() override;
    void LayoutChildren() override;
    CSize GetDefaultSize() override { return CSize(15, 15); }

    CLeftToolBarDlg m_leftDialog;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    DECLARE_MESSAGE_MAP()
};

// {width, height} of the right bar for one market class, stored as 8 bytes.
struct BarSizeRecord {
    int32_t width;
    int32_t height;
};
static_assert(sizeof(BarSizeRecord) == 8);

class CDlgToolBarRight : public CDlgToolBarBase {
    DECLARE_DYNAMIC(CDlgToolBarRight)
public:
    static constexpr const char* kSizeSection = "右小图宽度";
    static constexpr UINT kRightViewId = 0xE900;

    // Loads the per-class sizes of the profile.
    CDlgToolBarRight();
    // Writes them back.
    ~CDlgToolBarRight() override;

    void ShowBar(int how) override;
    void OnPageKindChanged(int show, int pageKind, const void* data) override;
    void ReleaseChildren() override;
    HCURSOR GetEdgeRect(CRect& rect, int thickness, int mode) override;
    void LayoutChildren() override;
    CSize GetDefaultSize() override { return CSize(238, 200); }
    void OnStockClassChanged(int ignored, uint16_t marketType) override;
    // The page frame's right panel: 0 hides the bar, 1 shows it, 2 lays its
    // view out again as it stands.
    void ShowPanel(int mode);

    // marketType 0: the class of the right view's current stock.
    void SetSizeForMarket(uint16_t marketType, const BarSizeRecord& size);
    BarSizeRecord GetSizeForMarket(uint16_t marketType);
    // The profile the sizes live in.
    static std::string SizeProfilePath();

    CWnd* m_pRightView = nullptr;  // owned
    std::map<uint16_t, BarSizeRecord> m_sizesByClass;
    uint16_t m_nLastClass = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) override;
    DECLARE_MESSAGE_MAP()

private:
    CKxView* RightView() const;
    void SetPanelKind(int pageKind, uint16_t marketType);
    // 0 when neither a type is given nor the view has a stock.
    uint16_t ClassKeyOf(uint16_t marketType) const;
    void SetDisplayOption0x80(bool set);
};

class CDlgToolBarStatus : public CDlgToolBarBase {
    DECLARE_DYNAMIC(CDlgToolBarStatus)
public:
    static constexpr UINT kStatusWndId = 1001;

    CDlgToolBarStatus();
    // Publishes the status window through the variable; null when it cannot be made.
    CWnd* CreateStatusWnd(CWnd** statusSlot);
    void ReleaseChildren() override;
    void LayoutChildren() override;
    CSize GetDefaultSize() override;

    CWnd* m_pStatusWnd = nullptr;  // owned
    CWnd** m_ppStatusSlot = nullptr;
};

class CDlgToolBarPage : public CDlgToolBarBase {
    DECLARE_DYNAMIC(CDlgToolBarPage)
public:
    CDlgToolBarPage();
    void LayoutChildren() override;
    CSize GetDefaultSize() override { return CSize(20, 20); }
    // The tab strip, made once.
    CWnd* CreateTabStrip();

    std::unique_ptr<CWnd> m_pTabStrip;
};
