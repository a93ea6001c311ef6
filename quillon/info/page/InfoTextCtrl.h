// The read-only text view of the information page: plain information texts,
// coloured from the display settings or the page's profile values, scrolled
// automatically by lines or pages, printed with fixed margins. Keys and
// characters go on to the page frame so that the user can leave the text for
// the quote pages without clicking elsewhere first.
#pragma once

#include "InfoPageRules.h"

#include <kxplat/RichEdit.h>

#include <functional>
#include <string>

class CMenu;
class CViewInfo;
class StockCode;
struct CommNotify;

inline constexpr UINT kInfoTabTextMessage = WM_USER + 10003;
inline constexpr UINT kInfoTextQueryMessage = WM_USER + 10002;
inline constexpr WPARAM kInfoTabClearText = 11027;
inline constexpr WPARAM kInfoTabSetStock = 11028;
inline constexpr UINT kInfoTextMenuId = 7003;
inline constexpr UINT kInfoTextViewId = 256;

class CInfoTextCtrl : public CRichEditCtrl {
    DECLARE_DYNAMIC(CInfoTextCtrl)
public:
    CInfoTextCtrl();
    ~CInfoTextCtrl() override;

    BOOL CreateView(CWnd* parent, const RECT& rect);

    void ShowText(const std::string& text);
    void ApplyBackground(BOOL white);
    void ApplyTextFormat(BOOL black);
    int ApplyDisplaySettings();
    void StartAutoScroll(int step);
    int GetScrollStep() const { return m_scrollStep; }
    UINT GetTimerInterval() const { return m_timerInterval; }
    // Lines per page of "向下自动翻页".
    int PageStep() const;
    bool RestFits() const;
    int FirstVisibleLine() const;

    // Greys the items of the menu "__RICHEDIT__" the text cannot run now.
    void EnableMenuItems(CMenu& popup);
    // "返回": Esc to the page, or closes the dialog that holds it.
    void GoBack();
    // Preview guides at the four margins, in device pixels of the dpi.
    void DrawMarginGuides(CDC* dc, SIZE paper, int dpi) const;
    // The text in pages inside the margins of the paper (device pixels);
    // returns the page count.
    UINT BeginPrinting(CDC* dc, const RECT& paper);
    void PrintPage(CDC* dc, UINT page) const;
    void EndPrinting() { m_pages.Clear(); }
    const CRichEditPages& PrintedPages() const { return m_pages; }

    const PageMargins& Margins() const { return m_margins; }
    RECT GetFormatRect() const { return m_formatRect; }
    void SetPrinting(bool on) { m_printing = on; }
    bool IsPrinting() const { return m_printing; }

    // The memo browser and its "add from text" (built by the memo notes).
    struct MemoSeams {
        std::function<CWnd*(CWnd* owner, const StockCode* code)> openBrowser;
        std::function<void(CWnd* browser, const std::string& title, const std::string& text)> addFromText;
    };
    static MemoSeams& Memo();

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnContextMenu(CWnd* pWnd, CPoint pos) override;
    void OnDropFiles(HDROP) override {}

private:
    LRESULT OnInfoAnswer(const CommNotify* notify);
    LRESULT OnTabText(WPARAM wParam, LPARAM lParam);
    bool RunCommand(UINT id);
    void OpenMemo();
    void OpenTechnicalPage(UINT key);
    CViewInfo* ParentPage() const;
    bool InHelpPick() const;

    std::string m_tabText;
    int m_scrollStep = 0;
    UINT m_timerInterval = 0;
    PageMargins m_margins = kDefaultPageMargins;
    RECT m_formatRect{};
    bool m_printing = false;
    CRichEditPages m_pages;
};

void RegisterInfoPageResources();

// A colour item of the display settings, or the fallback without one.
COLORREF InfoSettingsColour(int id, COLORREF fallback);

// The page colour of the profile ("system", key) on the information page,
// else the default.
COLORREF ReadPageColour(CWnd* frame, const char* section, const char* key, COLORREF defaultColour);
