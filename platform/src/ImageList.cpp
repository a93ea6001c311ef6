// Image lists: pictures of one size with transparency, drawn by index.
#include "DcState.h"
#include "PictureCodec.h"

#include <QLabel>
#include <QPointer>

#include <mutex>
#include <unordered_map>

#include "kxplat/ImageList.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/Window.h"

namespace kxdraw {
namespace {

// Keeps lists of equally sized pictures behind numeric handles, and offers them through the
// ImageList functions and the CImageList class. Each call looks its handle up in one shared table
// and then works on the list found. Added bitmaps are cut into cells and the mask is turned into
// alpha at once, so drawing needs no separate mask. Dragging uses a second shared state: BeginDrag
// prepares a floating label, DragEnter shows it, DragMove moves it, DragLeave hides it and EndDrag
// deletes it.
struct ImageListObject {
    QSize size;
    COLORREF bkColor = CLR_NONE;
    std::vector<QImage> images;  // ARGB32: transparent where the mask is
};

// Maps handle numbers to lists. A handle holds a number rather than an address, so one kept after
// erase finds nothing. The mutex guards the map, not the contents of the lists.
class ImageListTable {
public:
    // Never destroyed: a static CImageList may outlive this file's statics.
    static ImageListTable& instance()
    {
        static ImageListTable* table = new ImageListTable;
        return *table;
    }

    HIMAGELIST insert(std::shared_ptr<ImageListObject> list)
    {
        std::lock_guard lock(m_mutex);
        // Numbers start at 1, which keeps 0 free for the null handle, and an erased number is not
        // handed out again while the counter runs on.
        const uint32_t id = m_nextId++;
        m_lists.emplace(id, std::move(list));
        return HIMAGELIST(id);
    }

    std::shared_ptr<ImageListObject> find(HIMAGELIST list)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_lists.find(list.id);
        // The shared pointer keeps a list alive for the caller even if it is erased from the table
        // meanwhile.
        return it == m_lists.end() ? nullptr : it->second;
    }

    bool erase(HIMAGELIST list)
    {
        std::lock_guard lock(m_mutex);
        return m_lists.erase(list.id) > 0;
    }

private:
    std::mutex m_mutex;
    uint32_t m_nextId = 1;
    std::unordered_map<uint32_t, std::shared_ptr<ImageListObject>> m_lists;
};

// Cuts a picture into images of the list's size; transparent(x, y) tells
// which pixels of the picture the mask leaves out.
template <class Transparent>
int AddCut(ImageListObject& list, const QImage& picture, Transparent transparent)
{
    // A picture lower than one cell is refused. In a taller one only the top rows are used.
    if (picture.isNull() || list.size.width() <= 0 || picture.height() < list.size.height())
        return -1;
    const int first = int(list.images.size());
    // Whole cells only: a strip 70 pixels wide cut at 16 gives 4 images, and the last 6 columns
    // are dropped. A strip narrower than one cell gives none, and the result is then -1.
    const int count = picture.width() / list.size.width();
    for (int i = 0; i < count; ++i) {
        QImage image = picture.copy(i * list.size.width(), 0, list.size.width(), list.size.height())
                           .convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (transparent(i * list.size.width() + x, y, row[x]))
                    row[x] = 0;
        }
        list.images.push_back(std::move(image));
    }
    return count > 0 ? first : -1;
}

QImage Tinted(const QImage& image, int percent)
{
    QImage result = image;
    const QColor tint = ToQColor(GetSysColor(COLOR_HIGHLIGHT));
    for (int y = 0; y < result.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            // Fully transparent pixels are skipped, or the tint would fill in the shape's
            // surroundings.
            if (!qAlpha(row[x]))
                continue;
            // A weighted mean of the two colours: a channel of 200 against a highlight of 0 at 25
            // percent gives 150.
            auto mix = [&](int c, int t) { return (c * (100 - percent) + t * percent) / 100; };
            row[x] = qRgb(mix(qRed(row[x]), tint.red()), mix(qGreen(row[x]), tint.green()), mix(qBlue(row[x]), tint.blue()));
        }
    }
    return result;
}

// The picture an image draws as in a style.
QImage StyledImage(const ImageListObject& list, const QImage& image, UINT style)
{
    // A mask request is answered first and ignores blending and background. Transparent pixels
    // come out white and the rest black, the same convention ImageList_Add reads.
    if (style & ILD_MASK) {
        QImage mask(image.size(), QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                mask.setPixel(x, y, qAlpha(image.pixel(x, y)) ? 0xFF000000u : 0xFFFFFFFFu);
        return mask;
    }
    QImage drawn = image;
    // The stronger blend wins if both are set. Tinting comes before the background is filled in,
    // so the background keeps its own colour.
    if (style & ILD_BLEND50)
        drawn = Tinted(drawn, 50);
    else if (style & ILD_BLEND25)
        drawn = Tinted(drawn, 25);
    if (!(style & ILD_TRANSPARENT) && list.bkColor != CLR_NONE) {
        QImage filled(drawn.size(), QImage::Format_ARGB32);
        filled.fill(ToQColor(list.bkColor));
        QPainter painter(&filled);
        painter.drawImage(0, 0, drawn);
        return filled;
    }
    return drawn;
}

}  // namespace
}  // namespace kxdraw

using namespace kxdraw;

HIMAGELIST ImageList_Create(int cx, int cy, UINT, int, int)
{
    // Each side must be from 1 to 4096 pixels. The flags and the two counts are ignored, since
    // images carry alpha in any case and the vector grows as needed.
    if (cx <= 0 || cy <= 0 || cx > (1 << 12) || cy > (1 << 12))
        return nullptr;
    auto list = std::make_shared<ImageListObject>();
    list->size = QSize(cx, cy);
    return ImageListTable::instance().insert(list);
}

BOOL ImageList_Destroy(HIMAGELIST list) { return ImageListTable::instance().erase(list); }

int ImageList_GetImageCount(HIMAGELIST handle)
{
    const auto list = ImageListTable::instance().find(handle);
    return list ? int(list->images.size()) : 0;
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP bitmap, COLORREF maskColor)
{
    const auto list = ImageListTable::instance().find(handle);
    if (!list)
        return -1;
    // Both sides of the comparison drop the alpha byte, so a pixel matches by colour alone. With
    // CLR_NONE nothing is keyed out.
    const QRgb key = ToQColor(maskColor).rgb() & 0xFFFFFF;
    const bool masked = maskColor != CLR_NONE;
    return AddCut(*list, BitmapImage(bitmap), [&](int, int, QRgb pixel) { return masked && (pixel & 0xFFFFFF) == key; });
}

int ImageList_Add(HIMAGELIST handle, HBITMAP bitmap, HBITMAP mask)
{
    const auto list = ImageListTable::instance().find(handle);
    if (!list)
        return -1;
    const QImage shape = mask ? BitmapImage(mask) : QImage();
    return AddCut(*list, BitmapImage(bitmap), [&](int x, int y, QRgb) {
        // White in the mask means transparent. Pixels beyond the mask's edge, or with no mask
        // given, keep what the bitmap has.
        return shape.valid(x, y) && (shape.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    });
}

int ImageList_ReplaceIcon(HIMAGELIST handle, int index, HICON icon)
{
    const auto list = ImageListTable::instance().find(handle);
    const QImage picture = IconImage(icon);
    // The count is cast to int because against an unsigned size the index -1 would become a huge
    // number and appending would be refused.
    if (!list || picture.isNull() || index < -1 || index >= int(list->images.size()))
        return -1;
    // The icon is stretched to the list's size without keeping its proportions, so that the images
    // stay of one size.
    QImage image = picture.scaled(list->size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32);
    if (index == -1) {
        list->images.push_back(std::move(image));
        return int(list->images.size()) - 1;
    }
    list->images[size_t(index)] = std::move(image);
    return index;
}

BOOL ImageList_Remove(HIMAGELIST handle, int index)
{
    const auto list = ImageListTable::instance().find(handle);
    if (!list || index < -1 || index >= int(list->images.size()))
        return FALSE;
    // An index of -1 empties the list. Removing a single image moves the later ones down: after
    // removing 1, the former 2 is found at 1.
    if (index == -1)
        list->images.clear();
    else
        list->images.erase(list->images.begin() + index);
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF color)
{
    const auto list = ImageListTable::instance().find(handle);
    if (!list)
        return CLR_NONE;
    // Returns the colour that was set before, so that a caller can restore it.
    return std::exchange(list->bkColor, color);
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle)
{
    const auto list = ImageListTable::instance().find(handle);
    return list ? list->bkColor : CLR_NONE;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy)
{
    const auto list = ImageListTable::instance().find(handle);
    // Both pointers are required, and neither is written unless the call succeeds.
    if (!list || !cx || !cy)
        return FALSE;
    *cx = list->size.width();
    *cy = list->size.height();
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC dcHandle, int x, int y, UINT style)
{
    const auto list = ImageListTable::instance().find(handle);
    const auto dc = FindDc(dcHandle);
    if (!list || !dc || index < 0 || index >= int(list->images.size()))
        return FALSE;
    const QImage drawn = StyledImage(*list, list->images[size_t(index)], style);
    dc->paint([&](QPainter& painter) {
        // Source-over makes the image's alpha count, so transparent pixels leave the target as it
        // was.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(x, y, drawn);
    });
    return TRUE;
}

HICON ImageList_GetIcon(HIMAGELIST handle, int index, UINT)
{
    const auto list = ImageListTable::instance().find(handle);
    if (!list || index < 0 || index >= int(list->images.size()))
        return nullptr;
    auto icon = std::make_shared<IconObject>();
    // The icon gets its own converted picture, so later changes to the list do not reach it. Its
    // hot spot is the centre: 16, 16 for a 32-pixel image.
    icon->image = list->images[size_t(index)].convertToFormat(QImage::Format_ARGB32_Premultiplied);
    icon->hotSpot = QPoint(list->size.width() / 2, list->size.height() / 2);
    return MakeIcon(icon);
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    // The old list goes first, so if creation fails the object holds no list at all.
    DeleteImageList();
    m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
    return m_hImageList ? TRUE : FALSE;
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF maskColor)
{
    CBitmap bitmap;
    // Loading comes before the old list is deleted, so a missing bitmap leaves the object as it
    // was. The height is the bitmap's own, which makes the bitmap a single row of images.
    if (!bitmap.LoadBitmap(bitmapId))
        return FALSE;
    const CSize size = bitmap.GetBitmapDimension();
    if (!Create(cx, size.cy, ILC_COLOR32 | ILC_MASK, 0, grow))
        return FALSE;
    return Add(&bitmap, maskColor) >= 0;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    const BOOL destroyed = ImageList_Destroy(m_hImageList);
    // Clearing the handle makes a second call return FALSE instead of destroying again.
    m_hImageList = nullptr;
    return destroyed;
}

int CImageList::Add(CBitmap* bitmap, COLORREF maskColor)
{
    return bitmap ? ImageList_AddMasked(m_hImageList, *bitmap, maskColor) : -1;
}

int CImageList::Add(CBitmap* bitmap, CBitmap* mask)
{
    return bitmap ? ImageList_Add(m_hImageList, *bitmap, mask ? HBITMAP(*mask) : HBITMAP()) : -1;
}

BOOL CImageList::Draw(CDC* dc, int index, POINT pt, UINT style)
{
    return dc ? ImageList_Draw(m_hImageList, index, dc->GetSafeHdc(), pt.x, pt.y, style) : FALSE;
}

namespace kx::controls {

int AddImageListPicture(HIMAGELIST handle, const QImage& picture)
{
    const auto list = kxdraw::ImageListTable::instance().find(handle);
    // Nothing is masked out, so the picture keeps the transparency it came with.
    return list ? kxdraw::AddCut(*list, picture, [](int, int, QRgb) { return false; }) : -1;
}

}  // namespace kx::controls

// ---- the drag image: one image of a list following the mouse in a window of its own

namespace {

// The guarded pointer turns null if the label is deleted elsewhere, and the drag functions test it
// before use.
struct DragImageState {
    QPointer<QLabel> label;
    QPoint hotSpot;
};

// One state serves all image lists, so there is a single drag image at a time.
DragImageState& DragImage()
{
    static DragImageState state;
    return state;
}

void MoveDragLabel(POINT screen)
{
    // The hot spot stays under the pointer: a pointer at 200, 150 with hot spot 8, 8 puts the
    // label's corner at 192, 142.
    if (QLabel* label = DragImage().label)
        label->move(QPoint(screen.x, screen.y) - DragImage().hotSpot);
}

}  // namespace

BOOL CImageList::BeginDrag(int nImage, CPoint ptHotSpot)
{
    const auto list = kxdraw::ImageListTable::instance().find(m_hImageList);
    if (!list || nImage < 0 || size_t(nImage) >= list->images.size())
        return FALSE;
    // Comes after the checks, so a refused call leaves a running drag alone.
    EndDrag();
    // The label must let the mouse through, or it would cover the window being dropped on, and it
    // must not take activation when shown. It stays hidden until DragEnter.
    auto* label = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
    label->setAttribute(Qt::WA_ShowWithoutActivating);
    label->setPixmap(QPixmap::fromImage(list->images[size_t(nImage)]));
    label->setWindowOpacity(0.7);
    DragImage() = {label, QPoint(ptHotSpot.x, ptHotSpot.y)};
    return TRUE;
}

BOOL CImageList::DragEnter(CWnd* pWndLock, CPoint point)
{
    QLabel* label = DragImage().label;
    if (!label)
        return FALSE;
    // The point is in the window's client coordinates, or already in screen coordinates when no
    // window is given.
    POINT screen = point;
    if (pWndLock && pWndLock->m_hWnd)
        ::ClientToScreen(pWndLock->m_hWnd, &screen);
    MoveDragLabel(screen);
    label->show();
    return TRUE;
}

BOOL CImageList::DragMove(CPoint pt)
{
    if (!DragImage().label)
        return FALSE;
    MoveDragLabel(pt);
    return TRUE;
}

BOOL CImageList::DragLeave(CWnd*)
{
    // The label is only hidden, so DragEnter can show it again in the same drag.
    if (QLabel* label = DragImage().label)
        label->hide();
    return TRUE;
}

void CImageList::EndDrag()
{
    // Deleting a null pointer does nothing, so this may be called with no drag running.
    delete DragImage().label.data();
    DragImage() = {};
}
