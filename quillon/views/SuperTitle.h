// The thin strip above the table of a detail or an analysis page: a
// centred title made of the security and the table's title, static fields
// the analysis table fills, tips with a field's full text, and keys and
// commands passed on to the page.
#pragma once

#include "KxBaseView.h"

#include <QuorBaseDialog.h>

#include <string>
#include <vector>

struct StockCode;

inline constexpr UINT kDetailTitleTemplate = 30844;
inline constexpr UINT kAnalysisTitleTemplate = 30846;
// The title uses the whole strip; without it, field 10206.
inline constexpr uint16_t kTitleWholeStrip = 0x2;
inline constexpr uint16_t kTitleFieldWidth = 0x4;

class CSuperTitle : public CQuorBaseDialog, public CViewBar {
    DECLARE_DYNAMIC(CSuperTitle)
public:
    CSuperTitle(CWnd* ownerView, UINT templateId, uint16_t flags);

    // ---- the page view's bar
    CWnd* Window() override { return this; }
    int GetBarSize() override;

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    virtual int GetTitleSize(RECT* out, SIZE* size);
    virtual void SetItemText(UINT id, const std::string& text);
    virtual void SetTitle(const std::string& text, const StockCode* code);
    virtual void ShowItem(UINT id, BOOL show);
    virtual void SetItemWidth(UINT id, int width);
    const std::string& GetTitle() const { return m_strTitle; }
    // Paints the strip into a device context the size of its client area.
    void PaintTitle(CDC* dc);

protected:
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    DECLARE_MESSAGE_MAP()

    // The lowest edge of the shown caption fields, 0 without any.
    int CaptionsBottom();

    std::string m_strTitle;
    std::vector<UINT> m_TipIds;
    uint16_t m_wFlags;
    CWnd* m_pOwnerView;
};
