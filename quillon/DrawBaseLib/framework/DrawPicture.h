// A small picture over a chart: an off-screen bitmap that its owner paints
// into, shown stretched into the object's rectangle with a white frame.
#pragma once

#include <KxDrawObj.h>

#include <kxplat/GdiObjects.h>

#include <cstdint>
#include <memory>

// Frame lines in the flag word.
enum PictureFrame : uint32_t {
    kPictureFrameLeft = 0x0100,
    kPictureFrameRight = 0x0200,
    kPictureFrameTop = 0x0400,
    kPictureFrameBottom = 0x0800,
    kPictureFrameAll = 0x0F00,
};

class CDrawPicture : public CKxDrawObj {
public:
    // Hidden (state 0) with all four frame lines.
    explicit CDrawPicture(const RECT& rect);
    ~CDrawPicture() override;

    // A bitmap compatible with the screen, as large as the rectangle.
    int CreateBitmap(CKxView* view, uint32_t style);
    // Draws into the DC over the previous rectangle, or has the view redraw.
    void Refresh(CKxView* view, CChartDC* dc);
    void SetState(int8_t state, CKxView* view) override;
    // Stretches the bitmap 4 pixels past the rectangle, then the frame.
    void Draw(CChartDC* dc, const RECT* clip) override;

    CBitmap* Bitmap() const { return m_bitmap.get(); }
    uint32_t PictureStyle() const { return m_pictureStyle; }

private:
    void DrawFrame(CChartDC* dc) const;

    uint32_t m_pictureStyle = 0x800;
    std::unique_ptr<CBitmap> m_bitmap;
};
