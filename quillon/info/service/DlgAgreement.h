// The agreement dialog: a title and a text the user accepts ("同意", IDOK) or
// declines.
#pragma once

#include <QuorBaseDialog.h>

#include <string>

class CDlgAgreement : public CQuorBaseDialog {
public:
    explicit CDlgAgreement(CWnd* parent);
    // Runs the dialog modally with the title and text; IDOK when accepted.
    INT_PTR ShowText(const std::string& title, const std::string& text);
    BOOL OnInitDialog() override;

private:
    std::string m_title;
    std::string m_text;
};

// Moves the window, keeping its size, so that its centre is the centre of the
// full-screen work area; nothing without a window.
void CenterWindowOnScreen(CWnd* window);
