// Capturing part of the screen: the frozen screen covers the display, the
// user drags and adjusts a selection, double-clicks it for a title and a
// source, and "确定" puts the picture on the clipboard and saves it as a
// bitmap file.
#pragma once

#include <QuorBaseDialog.h>
#include <QuorControls.h>

#include <kxplat/RectTracker.h>

#include <functional>
#include <string>

enum : UINT {
    IDD_CATCH_SCREEN = 9,
    IDC_CATCH_TIP = 10036,
    IDC_CATCH_TITLE = 10037,
    IDC_CATCH_SOURCE = 10038,
    IDC_CATCH_PROMPT = 10186,
    IDC_CATCH_OK = 1006,
};

class CCatchScreenDlg;

class CCatchScreenTracker : public CRectTracker {
public:
    explicit CCatchScreenTracker(CCatchScreenDlg& dialog);

protected:
    void OnChangedRect(const CRect& rectOld) override;

private:
    CCatchScreenDlg& m_dialog;
};

// The tip in a screen corner; it jumps to the other top corner when the
// mouse comes over it.
class CCatchScreenTipEdit : public CQuorEdit {
public:
    int m_nScreenWidth = 0;

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point) override;
    DECLARE_MESSAGE_MAP()

private:
    bool m_bAtLeft = true;
};

// Where the whole-screen picture comes from (a new bitmap the caller deletes).
std::function<HBITMAP()>& ScreenPictureSource();

class CCatchScreenDlg : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CCatchScreenDlg)
public:
    explicit CCatchScreenDlg(CWnd* pParent = nullptr);
    ~CCatchScreenDlg() override;

    // A new bitmap of the rectangle (clipped to the screen): from the live
    // screen, or with texts from the frozen picture between a title band
    // above and a source band below, then also on the clipboard. Null for
    // an empty rectangle.
    HBITMAP CaptureScreenRect(CRect rect, BOOL withTexts);
    // The bitmap file at the display's depth; FALSE when it cannot be written.
    static BOOL SaveBitmapToFile(HBITMAP bitmap, const std::string& path);
    static BOOL SaveBitmapToFile(HBITMAP bitmap, const std::string& path, int displayBits);
    // The height of a band for the text over the width: 25 per started line.
    static int TextBandHeight(const std::string& text, int width);

    void UpdateCaptureTip();
    void RefreshRegion();
    void DrawSelectionInfo(CDC* pDC, CPoint cursor);
    bool HasSelection() const { return m_bSelection != 0; }
    const CRect& Selection() const { return m_tracker.m_rect; }

    int m_nScreenWidth;
    int m_nScreenHeight;
    HBITMAP m_hScreen;
    CCatchScreenTracker m_tracker;
    int32_t m_bButtonDown = 0;
    int32_t m_bDrawing = 0;
    int32_t m_bSelection = 0;
    CPoint m_ptStart;
    std::string m_strTitle;
    std::string m_strSource;
    CCatchScreenTipEdit m_tipEdit;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) override;
    afx_msg void OnPaint() override;
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) override;
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point) override;
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point) override;
    afx_msg void OnMouseMove(UINT nFlags, CPoint point) override;
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    afx_msg void OnSaveCapture();
    DECLARE_MESSAGE_MAP()

private:
    void ShowInputs(bool show);
    bool InputsShown() const;
    void DropSelection();
    CPoint m_ptCursor;
};

struct KxDialogResource;
KxDialogResource CatchScreenTemplate();
