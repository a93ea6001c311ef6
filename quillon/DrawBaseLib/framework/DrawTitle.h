// A one-line caption of a chart page, drawn in the current value of a
// display-settings colour.
#pragma once

#include "KxDrawObj.h"

class CDrawTitle : public CKxDrawObj {
    DECLARE_SERIAL(CDrawTitle)
public:
    // colour points at a settings colour value, read at every paint.
    CDrawTitle(const RECT& rect, const char* text, const COLORREF* color, UINT format);

    BOOL IsKindOfOwnClass() const override;
    void Draw(CChartDC* dc, const RECT* clip) override;
    // Null empties the title.
    void SetText(const char* text, CKxView* view);
    const std::string& GetText() const { return m_text; }
    // The display-settings font item the title is drawn in.
    void SetFontItem(int16_t id) { m_fontId = id; }

protected:
    CDrawTitle();

    std::string m_text;
    const COLORREF* m_color = nullptr;
    UINT m_format = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    int16_t m_fontId = 2013;
};
