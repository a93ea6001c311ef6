// The popup notice ("信息速递", dialog 10308): a small topmost window that
// slides up from below the work area's bottom-right corner, waits for a
// click that opens the answered questions or the latest message, then
// slides back down and closes. And the two settings-file listings that the
// navigation bar shares with it.
#pragma once

#include <QuorBaseDialog.h>
#include <QuorControls.h>

#include <kxplat/GdiObjects.h>

#include <string>
#include <vector>

constexpr UINT kNoticeRestMessage = WM_USER + 100;
constexpr size_t kNoticeBodyLimit = 80;  // characters
constexpr size_t kNoticeLineBytes = 40;
constexpr size_t kNoticeBodyLines = 4;

// The notice's fields: title, second field, body (cut to 80 characters
// with "...more").
struct NoticeFields {
    std::string title;
    std::string second;
    std::string body;
};
NoticeFields SplitNoticeText(const std::string& text);

// The body as the popup draws it: at most four lines, each ending once it
// passes 40 GBK bytes or at a line feed; the rest for the "...更多" line.
struct NoticeBodyLines {
    std::vector<std::u16string> lines;
    std::u16string rest;
};
NoticeBodyLines BreakNoticeBody(const std::u16string& body);

class CUpDownTipStatic : public CQuorStatic {
public:
    void SetBody(const std::u16string& body, HWND popup);
    const std::u16string& Body() const { return m_body; }

protected:
    void OnPaint() override;
    DECLARE_MESSAGE_MAP()

private:
    std::u16string m_body;
    HWND m_popup = nullptr;
    CFont m_font;
};

class CUpDownTipDlg : public CQuorBaseDialog {
public:
    enum : UINT_PTR { kTimerSlideUp = 1, kTimerWait = 2, kTimerSlideDown = 3 };
    static constexpr UINT kWaitMs = 5000;
    static constexpr int kSlideStep = 2;

    // owner (may be null) is cleared when the popup goes; the object deletes itself then.
    explicit CUpDownTipDlg(CUpDownTipDlg** owner = nullptr);
    BOOL ShowNotice(const std::string& text);

    BOOL OnInitDialog() override;
    const NoticeFields& Fields() const { return m_fields; }
    CUpDownTipStatic& BodyControl() { return m_bodyControl; }
    bool Clicked() const { return m_clicked != 0; }

protected:
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    LRESULT OnRestText(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void OpenTarget();

    std::string m_text;
    std::string m_handledText;
    NoticeFields m_fields;
    int32_t m_clicked = 0;
    CUpDownTipStatic m_bodyControl;
    CFont m_titleFont;
    CBitmap m_hintPicture;
    CBrush m_textBackground;
};

// The section names of a settings file appended to names; their number, 0
// for a missing or empty file.
int ListIniSections(const std::string& file, std::vector<std::string>& names);
// The keys of a section (and, when values is given, their values of at most
// 1,023 characters) appended; their number.
int ListIniKeys(const std::string& file, const std::string& section, std::vector<std::string>& keys,
                std::vector<std::string>* values = nullptr);
