// The edit box a grid opens over a cell for in-place editing. When editing
// ends it tells its owner (the parent when no owner is set) with WM_NOTIFY
// code -106 and an InPlaceEditEnd record, then closes and deletes itself.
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

class CGridInPlaceEdit : public CQuorEdit {
public:
    // firstChar: VK_LBUTTON (opened by the mouse: arrows move the caret),
    // VK_RETURN, VK_BACK, a navigation key or a typed character.
    BOOL Create(CWnd* parent, const RECT& rect, DWORD style, UINT id, int row, int col, const std::string& initial,
                UINT firstChar);
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    void OnChar(UINT ch, UINT repeat, UINT flags) override;
    void OnKillFocus(CWnd* newWnd) override;
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()

private:
    void EndEdit(UINT key);

    int m_nRow = 0;
    int m_nCol = 0;
    std::string m_strInitial;
    UINT m_nLastKey = 0;
    BOOL m_bExitOnArrows = TRUE;
    bool m_bEnded = false;
};
