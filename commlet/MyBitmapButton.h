// A picture button of the login window: one picture while the mouse is over
// it, another otherwise, nothing while pressed or disabled. It fires its
// command when the button goes down.
#pragma once

#include <kxplat/Button.h>
#include <kxplat/GdiObjects.h>

#include <string>

namespace commlet {

class CMyBitmapButton : public CButton {
    DECLARE_DYNAMIC(CMyBitmapButton)
public:
    // The hover picture is the file itself, the normal one the file with
    // ".bmp" appended; a file that cannot be read leaves that picture empty.
    void LoadImages(const std::string& path);
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    bool Hovering() const { return m_hovering; }

protected:
    void PreSubclassWindow() override;
    afx_msg void OnMouseMove(UINT flags, CPoint point) override;
    afx_msg void OnMouseLeave() override;
    afx_msg void OnLButtonDown(UINT flags, CPoint point) override;
    afx_msg void OnLButtonUp(UINT flags, CPoint point) override;
    DECLARE_MESSAGE_MAP()

private:
    void DrawPlainFace(CDC& dc, const CRect& rect);

    CBitmap m_hoverImage;
    CBitmap m_normalImage;
    bool m_hovering = false;
};

// Copies the bitmap at its own size to (x, y); FALSE when it is empty or no
// memory DC can be made.
BOOL DrawBitmapAtPoint(CBitmap& bitmap, CDC& dc, int x, int y);

} // namespace commlet
