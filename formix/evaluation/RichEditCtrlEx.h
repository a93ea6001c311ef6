// The report's rich edit: read-only coloured text, written through the
// report sink so that the writers do not depend on the control.
#pragma once

#include "ExchReportText.h"

#include <kxplat/RichEdit.h>

class CRichEditCtrlEx : public CRichEditCtrl, public ExchReportSink {
    DECLARE_DYNAMIC(CRichEditCtrlEx)
public:
    // A visible, bordered, read-only multi-line child with both scroll bars.
    virtual BOOL Create(CWnd* parent, UINT id);

    void ClearAll() override;
    void AppendText(const std::string& text, uint32_t colour) override;
    void ShowFromStart() override { SetSel(0, 0); }
};
