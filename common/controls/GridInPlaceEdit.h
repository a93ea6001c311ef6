// A one-line edit in two modes. As a cell editor a grid opens it over a cell;
// when editing ends it tells its owner (the parent when no owner is set) with
// WM_NOTIFY code -106 and an InPlaceEditEnd record, then closes and deletes
// itself. As the input line of a keyboard window it hands its keys to that
// window (WM_USER+10, key and this edit) and keeps the text saved on Enter.
#pragma once

#include "QuorControls.h"

#include <cstdint>
#include <string>

struct InPlaceEditEnd {
    NMHDR hdr;
    int32_t row = 0;
    int32_t col = 0;
    std::string text;
    UINT lastKey = 0;  // the key that ended the editing
};

constexpr int kInPlaceEditEndCode = -106;
// A key of the keyboard input line, to its keyboard window: wParam the key,
// lParam the edit (CGridInPlaceEdit*).
constexpr UINT kInPlaceEditKeyMessage = WM_USER + 10;

class CGridInPlaceEdit : public CQuorEdit {
public:
    enum Mode : uint8_t { kCellMode = 1, kKeyboardMode = 2 };

    // A cell editor is made with new and Create; a keyboard input line is
    // made by its keyboard window, which creates its window.
    explicit CGridInPlaceEdit(Mode mode = kCellMode) : m_nMode(mode) {}

    // firstChar: VK_LBUTTON (opened by the mouse: arrows move the caret),
    // VK_RETURN, VK_BACK, a navigation key or a typed character.
    BOOL Create(CWnd* parent, const RECT& rect, DWORD style, UINT id, int row, int col, const std::string& initial,
                UINT firstChar);
    // The keyboard input line's window, with its keyboard window's style and id.
    using CQuorEdit::Create;
    BOOL PreTranslateMessage(MSG* msg) override;

    Mode GetMode() const { return Mode(m_nMode); }
    UINT GetLastKey() const { return m_nLastKey; }
    // Keyboard mode: the text entered when Enter was pressed.
    const std::string& GetSavedText() const { return m_strSaved; }
    void SetSavedText(const std::string& text) { m_strSaved = text; }
    // Keyboard mode: the window that gets the focus when Backspace on an
    // empty line closes the keyboard window.
    void SetTargetWindow(HWND target) { m_hTarget = target; }

protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    void OnChar(UINT ch, UINT repeat, UINT flags) override;
    void OnKillFocus(CWnd* newWnd) override;
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void EndEdit(UINT key);
    void TypeOpeningCharacter(UINT ch);
    // Grows the edit to its text, up to the parent's right edge.
    void WidenToText();
    void OnKeyboardKeyDown(UINT key, UINT repeat, UINT flags);

    int m_nRow = 0;
    int m_nCol = 0;
    std::string m_strInitial;
    UINT m_nLastKey = 0;
    BOOL m_bExitOnArrows = TRUE;
    bool m_bEnded = false;
    uint8_t m_nMode;
    std::string m_strSaved;
    HWND m_hTarget;
    bool m_bDropEnterChar = false;
};
