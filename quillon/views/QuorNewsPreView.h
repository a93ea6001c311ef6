// The program's print preview view: the layer's preview under a bar of page
// buttons and the edits of the print margins and title, which go straight
// into the process-wide print page record.
#pragma once

#include <kxplat/PreviewView.h>

#include <cstdint>

class CQuorNewsPreView : public CPreviewView {
    DECLARE_DYNCREATE(CQuorNewsPreView)
public:
    enum : UINT {
        kBarTemplate = 26100,
        kTitleEdit = 26101,
        kLeftMarginEdit = 26102,
        kTopMarginEdit = 26103,
        kRightMarginEdit = 26104,
        kBottomMarginEdit = 26105,
    };

    // 1 lets the user edit the margins and the title; set before creation.
    int32_t m_bSettingsEditable = 1;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    afx_msg void OnPreviewClose();
    afx_msg void OnPreviewPrint();
    afx_msg void OnPageFieldChanged(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    void CreatePreviewBar();
};

// Registers the preview bar's template (once).
void RegisterPreviewBarResources();
