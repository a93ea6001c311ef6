// The report's rich edit with word tips: pointing at a word of the report
// shows that word's tip from EXCHTIP.INI.
#pragma once

#include "RichEditCtrlEx.h"

#include <memory>
#include <string>

class CKxDataTip;

class CExchReportEdit : public CRichEditCtrlEx {
public:
    CExchReportEdit();
    ~CExchReportEdit() override;

    // Also switches automatic horizontal scrolling off, so that appending at
    // the end never scrolls the report sideways.
    BOOL Create(CWnd* parent, UINT id) override;
    // Tips are shown only once the owner has asked for them.
    void CreateTip();
    CKxDataTip* Tip() const { return m_tip.get(); }

    // The value of the word in section "设置" of EXCHTIP.INI; empty when none.
    static std::string GetTip(const std::string& word);
    // The word of the report under a client point; empty over a blank, a
    // colon or no text.
    std::string WordAt(CPoint point) const;

protected:
    void OnMouseMove(UINT nFlags, CPoint point) override;

private:
    std::unique_ptr<CKxDataTip> m_tip;
};

// The word around a byte offset of a line: letters, digits and double-byte
// characters, and forward from the offset also "/".
std::string ReportWordAround(const std::string& line, size_t offset);
