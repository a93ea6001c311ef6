/*
 * Draws the program's strip of small icons and fills the array of shared pointers that is read by
 * position. SharedImageStripResource describes the strip under the id kSharedImageListBitmap, and
 * InitSharedObjectArray builds the image list from that same id, so the picture has to be in the
 * resource table by then. The array holds plain addresses, while CPublicData owns the maps and the
 * image list.
 */
#include "SharedObjectArray.h"

#include "BottomIndicators.h"
#include "PublicData.h"

#include <ExpressionMap.h>

#include <kxplat/Dc.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/ImageList.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Resources.h>

namespace sharedobjects {

constexpr int kImageWidth = 16;
// Pixels of this colour become transparent in the image list, so an icon must not use it for a
// visible part.
constexpr COLORREF kImageMaskColour = RGB(0, 128, 128);

// A security: a red and a green candle.
void DrawStockImage(CDC& dc, int x)
{
    // The one-pixel wick goes first, and the three-pixel body, centred on the same column (x + 4),
    // covers its middle.
    dc.FillSolidRect(x + 4, 2, 1, 12, RGB(160, 0, 0));
    dc.FillSolidRect(x + 3, 4, 3, 7, RGB(220, 0, 0));
    dc.FillSolidRect(x + 11, 3, 1, 11, RGB(0, 120, 0));
    dc.FillSolidRect(x + 10, 6, 3, 6, RGB(0, 160, 0));
}

// A block: a list of securities on a sheet.
void DrawBlockImage(CDC& dc, int x)
{
    dc.FillSolidRect(x + 2, 2, 12, 12, RGB(255, 255, 255));
    // The frame shares the sheet's rectangle and has to come after the fill, which would cover it.
    dc.Draw3dRect(x + 2, 2, 12, 12, RGB(64, 96, 160), RGB(64, 96, 160));
    for (int row = 0; row < 3; ++row) {
        dc.FillSolidRect(x + 4, 4 + row * 3, 2, 2, RGB(220, 0, 0));
        dc.FillSolidRect(x + 7, 4 + row * 3, 5, 2, RGB(64, 96, 160));
    }
}

// Any other item: a plain sheet.
void DrawItemImage(CDC& dc, int x)
{
    dc.FillSolidRect(x + 3, 2, 10, 12, RGB(255, 255, 255));
    dc.Draw3dRect(x + 3, 2, 10, 12, RGB(96, 96, 96), RGB(96, 96, 96));
    for (int row = 0; row < 3; ++row)
        dc.FillSolidRect(x + 5, 5 + row * 3, 6, 1, RGB(128, 128, 128));
}

// A pane's button: a small window with its title bar.
void DrawPaneImage(CDC& dc, int x)
{
    dc.Draw3dRect(x + 2, 3, 12, 10, RGB(192, 192, 192), RGB(192, 192, 192));
    dc.FillSolidRect(x + 3, 4, 10, 2, RGB(64, 96, 160));
}

// A pane's close button: a cross in a frame.
void DrawPaneCloseImage(CDC& dc, int x)
{
    dc.Draw3dRect(x + 2, 2, 12, 12, RGB(192, 192, 192), RGB(192, 192, 192));
    // The two strokes cross at i = 3, where both start at x + 7 in row 7.
    for (int i = 0; i < 7; ++i) {
        dc.FillSolidRect(x + 4 + i, 4 + i, 2, 1, RGB(220, 220, 220));
        dc.FillSolidRect(x + 10 - i, 4 + i, 2, 1, RGB(220, 220, 220));
    }
}

// The title button that does nothing: a dot in a frame.
void DrawPaneSpareImage(CDC& dc, int x)
{
    dc.Draw3dRect(x + 2, 2, 12, 12, RGB(192, 192, 192), RGB(192, 192, 192));
    dc.FillSolidRect(x + 7, 7, 2, 2, RGB(220, 220, 220));
}

// The information mine's sign: an "i" on a yellow tag.
void DrawInformationImage(CDC& dc, int x)
{
    dc.FillSolidRect(x + 4, 1, 8, 13, RGB(255, 220, 0));
    dc.FillSolidRect(x + 7, 3, 2, 2, RGB(160, 0, 0));
    dc.FillSolidRect(x + 7, 6, 2, 6, RGB(160, 0, 0));
}

void DrawImageStrip(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, kImageMaskColour);
    for (int image = 0; image < kSharedImageCount; ++image) {
        const int x = image * kImageWidth;
        switch (image) {
        case kStockImage: DrawStockImage(dc, x); break;
        case kBlockImage: DrawBlockImage(dc, x); break;
        case kPaneImage: DrawPaneImage(dc, x); break;
        case kPaneCloseImage: DrawPaneCloseImage(dc, x); break;
        case kInformationImage: DrawInformationImage(dc, x); break;
        case kPaneSpareImage: DrawPaneSpareImage(dc, x); break;
        default:
            // Positions 1 to 8 get the plain sheet; unassigned ones further on, such as 10, 11 or
            // 13, keep the mask colour and stay empty.
            if (image < kBlockImage)
                DrawItemImage(dc, x);
            break;
        }
    }
}

// The member owns the map and the array keeps only its raw address, so replacing the member later
// would leave a dangling pointer in the array. The order of the calls decides the positions.
void AddMap(CPublicData& data, std::unique_ptr<CExpressionMap>& member)
{
    member = std::make_unique<CExpressionMap>();
    data.m_sharedObjects.push_back(member.get());
}

}  // namespace sharedobjects

KxPictureResource SharedImageStripResource()
{
    KxPictureResource picture;
    picture.id = kSharedImageListBitmap;
    picture.draw = &sharedobjects::DrawImageStrip;
    picture.width = sharedobjects::kImageWidth * kSharedImageCount;
    picture.height = sharedobjects::kImageWidth;
    return picture;
}

int InitSharedObjectArray(CPublicData& data, std::initializer_list<void*> extra)
{
    std::vector<void*>& shared = data.m_sharedObjects;
    // A filled array marks the work as done, so the extra pointers of a later call are ignored.
    if (!shared.empty())
        return int(shared.size());
    sharedobjects::AddMap(data, data.m_pFormulaMap);
    sharedobjects::AddMap(data, data.m_pNamedValueMap);
    sharedobjects::AddMap(data, data.m_pFunctionMap);
    shared.push_back(reinterpret_cast<void*>(HostNotifyFn(&NotifyBottomIndicators)));
    shared.push_back(&data.m_dataSource);
    shared.push_back(&data.m_indicatorLineColors);

    data.m_pImageList = std::make_unique<CImageList>();
    if (!data.m_pImageList->Create(kSharedImageListBitmap, sharedobjects::kImageWidth, 0, sharedobjects::kImageMaskColour))
        AfxMessageBox("图片装入不成功,和图片相关的显示将无法进行!", MB_OK);
    // Pushed even when Create has failed, so that the caller's pointers still start at position 7.
    shared.push_back(data.m_pImageList.get());

    // With {a, nullptr, b} only a is added after the seven fixed entries, and the result is 8.
    for (void* object : extra) {
        if (!object)
            break;
        shared.push_back(object);
    }
    return int(shared.size());
}
