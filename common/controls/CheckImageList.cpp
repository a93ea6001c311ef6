#include "CheckImageList.h"

#include <utility>

#include "ControlResources.h"
#include "kxplat/Resources.h"
#include "kxplat/SystemMetrics.h"

namespace checkimages {

constexpr int kImageSide = 9;
constexpr COLORREF kTransparent = RGB(255, 0, 255);

// The strip's greys and black and white become the system's button colours.
COLORREF Recoloured(COLORREF pixel)
{
    static const std::pair<COLORREF, int> kMap[] = {
        {RGB(0, 0, 0), COLOR_BTNTEXT},
        {RGB(128, 128, 128), COLOR_BTNSHADOW},
        {RGB(192, 192, 192), COLOR_BTNFACE},
        {RGB(255, 255, 255), COLOR_BTNHIGHLIGHT},
    };
    for (const auto& [from, index] : kMap)
        if (pixel == from)
            return ::GetSysColor(index);
    return pixel;
}

}  // namespace checkimages

CCheckImageList::CCheckImageList() = default;

bool CCheckImageList::PrepareCheckImages()
{
    if (m_strip.GetSafeHandle())
        return true;
    RegisterControlResources();
    CBitmap source;
    if (!source.Attach(KxLoadBitmapResource(kCheckImageStripId)))
        return false;
    m_imageSize = CSize(checkimages::kImageSide, checkimages::kImageSide);
    m_crTransparent = checkimages::kTransparent;
    m_nBitmapId = kCheckImageStripId;
    BITMAP info{};
    source.GetBitmap(&info);
    CDC from, to;
    from.CreateCompatibleDC(nullptr);
    to.CreateCompatibleDC(nullptr);
    m_strip.CreateCompatibleBitmap(&from, info.bmWidth, info.bmHeight);
    CBitmap* oldFrom = from.SelectObject(&source);
    CBitmap* oldTo = to.SelectObject(&m_strip);
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x)
            to.SetPixel(x, y, checkimages::Recoloured(from.GetPixel(x, y)));
    from.SelectObject(oldFrom);
    to.SelectObject(oldTo);
    m_nCount = info.bmWidth / m_imageSize.cx;
    return true;
}

void CCheckImageList::Draw(CDC* pDC, int nImage, POINT at)
{
    if (!pDC || !PrepareCheckImages() || nImage < 0 || nImage >= m_nCount)
        return;
    CDC memory;
    memory.CreateCompatibleDC(pDC);
    CBitmap* old = memory.SelectObject(&m_strip);
    pDC->TransparentBlt(at.x, at.y, m_imageSize.cx, m_imageSize.cy, &memory, nImage * m_imageSize.cx, 0,
                        m_imageSize.cx, m_imageSize.cy, m_crTransparent);
    memory.SelectObject(old);
}

CCheckImageList& GetCheckImageList()
{
    static CCheckImageList images;
    return images;
}

void DrawCheckImage(CDC* pDC, int nImage, POINT* pAt)
{
    if (pAt)
        GetCheckImageList().Draw(pDC, nImage, *pAt);
}
