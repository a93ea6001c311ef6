// The notice window "提示：": a browser without its address bar that shows a
// notice address, or a notice text as a page of its own. A text that begins
// ";width;height;" gives the window's size in pixels (the information
// tree's hover prompt).
#pragma once

#include <QuorBaseDialog.h>

#include <string>

class CKxHtmlManView;

// A notice text taken apart: its size (0 when none was given), the address
// it names (empty when none) and what it says.
struct NoticeText {
    int width = 0;
    int height = 0;
    std::string address;
    std::string text;
};
NoticeText ParseNoticeText(const std::string& notice);

class CDlgPrompt : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CDlgPrompt)
public:
    static constexpr UINT IDD = 10015;
    static constexpr UINT kViewId = 1001;

    // Made hidden, owned by owner, beside the mouse; the caller shows it and
    // deletes it once its window is gone.
    CDlgPrompt(CWnd* owner, const std::string& notice);

    BOOL OnInitDialog() override;
    CKxHtmlManView* GetView() const { return m_pView; }
    const NoticeText& Notice() const { return m_notice; }
    // The file the notice text is shown from.
    static std::string NoticePagePath();

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    DECLARE_MESSAGE_MAP()

private:
    void PlaceBesideCursor();
    void OpenNotice();

    NoticeText m_notice;
    CKxHtmlManView* m_pView = nullptr;  // a child view: deletes itself with its window
};
