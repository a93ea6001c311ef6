// Tool bars: a row of buttons with pictures from an image list, separators,
// check buttons, and buttons with a drop-down arrow. A click sends the
// button's command to the frame; a click on the arrow sends TBN_DROPDOWN.
// The button under the mouse is the hot item. Update handlers enable and
// check buttons when the program idles.
#pragma once

#include <string>
#include <vector>

#include "kxplat/ControlBar.h"
#include "kxplat/ImageList.h"

#pragma GCC visibility push(default)

inline constexpr UINT ID_SEPARATOR = 0;
// Button styles (low byte) and states.
inline constexpr UINT TBBS_BUTTON = 0x0;
inline constexpr UINT TBBS_SEPARATOR = 0x1;
inline constexpr UINT TBBS_CHECKBOX = 0x2;
inline constexpr UINT TBBS_GROUP = 0x4;
inline constexpr UINT TBBS_CHECKGROUP = TBBS_GROUP | TBBS_CHECKBOX;
inline constexpr UINT TBBS_DROPDOWN = 0x8;
inline constexpr UINT TBBS_CHECKED = 0x100;
inline constexpr UINT TBBS_PRESSED = 0x200;
inline constexpr UINT TBBS_DISABLED = 0x400;
inline constexpr UINT TBBS_HIDDEN = 0x800;
inline constexpr UINT TBBS_INDETERMINATE = 0x1000;
// Tool-bar window styles.
inline constexpr DWORD TBSTYLE_FLAT = 0x800;
inline constexpr DWORD TBSTYLE_LIST = 0x1000;

// WM_NOTIFY codes and record of a tool bar.
inline constexpr UINT TBN_FIRST = 0u - 700u;
inline constexpr UINT TBN_DROPDOWN = TBN_FIRST - 10;
inline constexpr UINT TBN_HOTITEMCHANGE = TBN_FIRST - 13;
// TBN_DROPDOWN answers.
inline constexpr LRESULT TBDDRET_DEFAULT = 0;
inline constexpr LRESULT TBDDRET_NODEFAULT = 1;
struct NMTOOLBAR {
    NMHDR hdr;
    int iItem = 0;  // the button's command
    RECT rcButton{};  // in the tool bar's client coordinates
};
using LPNMTOOLBAR = NMTOOLBAR*;
struct NMTBHOTITEM {
    NMHDR hdr;
    int idOld = 0;
    int idNew = 0;
    DWORD dwFlags = 0;
};

// A tool-bar button as the bar would paint it; a program-wide painter may
// take over the face of push buttons (returning true when it painted).
struct KxToolBarButtonPaint {
    CRect rect;
    std::string text;
    HIMAGELIST imageList;
    int image = -1;
    bool hot = false;
    bool down = false;
    bool enabled = true;
};
using KxToolBarButtonPainter = bool (*)(CDC& dc, const KxToolBarButtonPaint& button);
// Returns the previous painter; null restores the bar's own look.
KxToolBarButtonPainter KxSetToolBarButtonPainter(KxToolBarButtonPainter painter);

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                  UINT nID = AFX_IDW_TOOLBAR);

    // The buttons' commands in order; ID_SEPARATOR makes a separator. The
    // n-th button (not counting separators) shows the n-th picture.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    // Pictures of a bitmap resource: square cells of its height; pixels of
    // the light grey (192,192,192) are transparent.
    BOOL LoadBitmap(UINT nIDResource);
    // The buttons, sizes and pictures of a tool-bar resource.
    BOOL LoadToolBar(UINT nIDResource);
    // The bar uses the list; the caller keeps it alive.
    void SetImageList(HIMAGELIST imageList);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);

    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    HIMAGELIST GetImageList() const { return m_imageList; }
    CSize GetImageSize() const { return m_sizeImage; }
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    BOOL SetButtonText(int nIndex, LPCSTR lpszText);
    std::string GetButtonText(int nIndex) const;
    // -1: none.
    int GetHotItem() const { return m_nHot; }
    int SetHotItem(int nIndex);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // Places the buttons again before measuring.
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    // The style a button is placed with (TBBS_HIDDEN takes no room).
    virtual UINT GetLayoutStyle(int nIndex) const { return GetButtonStyle(nIndex); }
    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;

private:
    struct Button {
        UINT id = 0;
        UINT style = TBBS_BUTTON;  // style and state bits
        int image = -1;
        std::string text;
    };
    int HitTest(CPoint point) const;
    bool OnArrow(int index, CPoint point) const;
    void Layout();
    void PlaceButtons();
    void SendCommand(UINT id);
    void Notify(UINT code, NMHDR& header);

    std::vector<Button> m_buttons;
    std::vector<CRect> m_rects;  // of each button, after Layout
    HIMAGELIST m_imageList;
    CImageList m_ownImages;  // from LoadBitmap
    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};
    int m_nHot = -1;
    int m_nPressed = -1;
    bool m_trackingLeave = false;
};

#pragma GCC visibility pop
