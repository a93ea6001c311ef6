#include "AnimatedPicture.h"

#include <chrono>

#include "GifBlocks.h"
#include "kxplat/Dc.h"
#include "kxplat/FileSystem.h"
#include "kxplat/Picture.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/WidgetWindow.h"
#include "kxplat/WindowDc.h"

namespace animatedpicture {

constexpr uint8_t kTrailer = 0x3B;

std::unique_ptr<CBitmap> ReadPicture(const uint8_t* data, size_t size)
{
    const HBITMAP decoded = KxDecodePicture(data, size);
    if (!decoded)
        return nullptr;
    auto picture = std::make_unique<CBitmap>();
    picture->Attach(decoded);
    return picture;
}

CSize BitmapSize(const CBitmap& bitmap)
{
    BITMAP info{};
    const_cast<CBitmap&>(bitmap).GetBitmap(&info);
    return CSize(info.bmWidth, info.bmHeight);
}

}  // namespace animatedpicture

BEGIN_MESSAGE_MAP(CAnimatedPicture, CQuorStatic)
    ON_MESSAGE(kStepMessage, &CAnimatedPicture::OnStep)
END_MESSAGE_MAP()

CAnimatedPicture::CAnimatedPicture() = default;

CAnimatedPicture::~CAnimatedPicture() { UnLoad(); }

BOOL CAnimatedPicture::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CQuorStatic::Create(lpszText, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    ShowOwnFace();
    return TRUE;
}

int CAnimatedPicture::Load(const std::string& strPath)
{
    std::string bytes;
    if (!kx::ReadWholeFile(strPath, bytes))
        return 0;
    return Load(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

int CAnimatedPicture::Load(const uint8_t* pData, size_t nSize)
{
    UnLoad();
    if (!pData || nSize == 0)
        return 0;
    const bool gif = nSize >= 3 && pData[0] == 'G' && pData[1] == 'I' && pData[2] == 'F';
    const bool loaded = gif ? LoadGif(pData, nSize) : LoadSingle(pData, nSize, false);
    return loaded && PrepareCanvas() ? 1 : 0;
}

bool CAnimatedPicture::LoadSingle(const uint8_t* pData, size_t nSize, bool keepSize)
{
    m_pSingle = animatedpicture::ReadPicture(pData, nSize);
    if (!m_pSingle)
        return false;
    if (!keepSize) {
        const CSize size = animatedpicture::BitmapSize(*m_pSingle);
        m_nWidth = size.cx;
        m_nHeight = size.cy;
    }
    return true;
}

bool CAnimatedPicture::LoadGif(const uint8_t* pData, size_t nSize)
{
    m_bGif = true;
    GifBlockWalker walker(pData, nSize);
    size_t colorTable = 0;
    if (!walker.ReadHeader(&m_nWidth, &m_nHeight, &colorTable))
        return false;
    const size_t blocksStart = GifBlockWalker::kScreenEnd + colorTable;
    walker.Rewind(blocksStart);
    int graphicBlocks = 0;
    while (walker.SkipNextGraphicBlock())
        ++graphicBlocks;
    if (graphicBlocks == 0)
        return false;
    if (graphicBlocks == 1)
        return LoadSingle(pData, nSize, true);

    walker.Rewind(blocksStart);
    GifGraphicBlock block;
    while (walker.GetNextGraphicBlock(&block)) {
        // A file of its own for the frame: the header, the frame, the trailer.
        std::vector<uint8_t> single(pData, pData + blocksStart);
        single.insert(single.end(), block.bytes.begin(), block.bytes.end());
        single.push_back(animatedpicture::kTrailer);
        GifFrame frame;
        frame.picture = animatedpicture::ReadPicture(single.data(), single.size());
        if (!frame.picture)
            continue;
        frame.width = block.width;
        frame.height = block.height;
        frame.left = block.left;
        frame.top = block.top;
        frame.delay = block.delay;
        frame.disposal = block.disposal;
        m_frames.push_back(std::move(frame));
    }
    return !m_frames.empty();
}

bool CAnimatedPicture::PrepareCanvas()
{
    if (m_nWidth <= 0 || m_nHeight <= 0)
        return false;
    if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOMOVE | SWP_NOZORDER);
    if (!m_dc.CreateCompatibleDC(nullptr) || !m_canvas.CreateCompatibleBitmap(&m_dc, m_nWidth, m_nHeight))
        return false;
    m_pOldCanvas = m_dc.SelectObject(&m_canvas);
    m_dc.FillSolidRect(0, 0, m_nWidth, m_nHeight, ::GetSysColor(COLOR_MENU));
    m_crBackground = ::GetSysColor(COLOR_BTNFACE);
    m_bReady = true;
    return true;
}

int CAnimatedPicture::Draw()
{
    if (!m_bReady)
        return 0;
    if (m_bGif && m_frames.size() > 1) {
        if (!m_bRunning && m_hWnd) {
            m_bRunning = true;
            m_thread = std::thread([this, window = m_hWnd, first = m_nCurrentFrame] { Play(window, first); });
        }
        return 0;
    }
    // A GIF of which only one frame decoded shows that frame still.
    if (m_bGif && m_frames.size() == 1) {
        DrawFrame(m_frames.front());
    } else {
        if (!m_pSingle)
            return 0;
        CDC source;
        source.CreateCompatibleDC(&m_dc);
        CBitmap* old = source.SelectObject(m_pSingle.get());
        const CSize size = animatedpicture::BitmapSize(*m_pSingle);
        m_dc.StretchBlt(0, 0, m_nWidth, m_nHeight, &source, 0, 0, size.cx, size.cy, SRCCOPY);
        source.SelectObject(old);
    }
    if (m_hWnd)
        Invalidate(FALSE);
    return 1;
}

// The worker only keeps the time: each step goes to the window's thread,
// which alone draws into the picture.
void CAnimatedPicture::Play(HWND window, int nFirstFrame)
{
    const int count = int(m_frames.size());
    int frame = nFirstFrame;
    ::PostMessage(window, kStepMessage, kPrepare, frame);
    std::unique_lock lock(m_exitLock);
    while (!m_bExit) {
        ::PostMessage(window, kStepMessage, kShow, frame);
        const auto delay = std::chrono::milliseconds(FrameDelayMs(m_frames[size_t(frame)].delay));
        if (m_exitEvent.wait_for(lock, delay, [this] { return m_bExit; }))
            break;
        ::PostMessage(window, kStepMessage, kDispose, frame);
        if (++frame == count) {
            frame = 0;
            ::PostMessage(window, kStepMessage, kClearAll, 0);
        }
    }
    m_bRunning = false;
}

void CAnimatedPicture::DrawFrame(const GifFrame& frame)
{
    CDC source;
    source.CreateCompatibleDC(&m_dc);
    CBitmap* old = source.SelectObject(frame.picture.get());
    const CSize size = animatedpicture::BitmapSize(*frame.picture);
    // A decoded frame of the screen's size holds the frame at its offset.
    const bool wholeScreen = size == CSize(m_nWidth, m_nHeight);
    m_dc.BitBlt(frame.left, frame.top, frame.width, frame.height, &source, wholeScreen ? frame.left : 0,
                wholeScreen ? frame.top : 0, SRCCOPY);
    source.SelectObject(old);
}

void CAnimatedPicture::FillFrame(const GifFrame& frame, COLORREF color)
{
    m_dc.FillSolidRect(frame.left, frame.top, frame.width, frame.height, color);
}

LRESULT CAnimatedPicture::OnStep(WPARAM wParam, LPARAM lParam)
{
    const size_t index = size_t(lParam);
    if (!m_bReady || index >= m_frames.size())
        return 0;
    const GifFrame& frame = m_frames[index];
    m_nCurrentFrame = int(index);
    switch (int(wParam)) {
    case kPrepare:
        if (frame.disposal == 2)
            FillFrame(frame, m_crBackground);
        break;
    case kShow: {
        if (frame.disposal == 3 && m_saveDc.CreateCompatibleDC(&m_dc)
            && m_saved.CreateCompatibleBitmap(&m_dc, frame.width, frame.height)) {
            m_pOldSaved = m_saveDc.SelectObject(&m_saved);
            m_saveDc.BitBlt(0, 0, frame.width, frame.height, &m_dc, frame.left, frame.top, SRCCOPY);
        }
        DrawFrame(frame);
        Invalidate(FALSE);
        break;
    }
    case kDispose:
        if (frame.disposal == 2) {
            FillFrame(frame, m_crBackground);
        } else if (frame.disposal == 3 && m_saveDc.GetSafeHdc()) {
            m_dc.BitBlt(frame.left, frame.top, frame.width, frame.height, &m_saveDc, 0, 0, SRCCOPY);
            m_saveDc.SelectObject(m_pOldSaved);
            m_saved.DeleteObject();
            m_saveDc.DeleteDC();
        }
        break;
    case kClearAll:
        m_dc.FillSolidRect(0, 0, m_nWidth, m_nHeight, m_crBackground);
        Invalidate(FALSE);
        break;
    default: break;
    }
    return 0;
}

void CAnimatedPicture::Stop()
{
    {
        std::lock_guard lock(m_exitLock);
        m_bExit = true;
    }
    m_exitEvent.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    m_bRunning = false;
    std::lock_guard lock(m_exitLock);
    m_bExit = false;
}

void CAnimatedPicture::UnLoad()
{
    Stop();
    m_pSingle.reset();
    m_frames.clear();
    if (m_saveDc.GetSafeHdc()) {
        m_saveDc.SelectObject(m_pOldSaved);
        m_saveDc.DeleteDC();
    }
    m_saved.DeleteObject();
    if (m_dc.GetSafeHdc()) {
        m_dc.SelectObject(m_pOldCanvas);
        m_dc.DeleteDC();
    }
    m_canvas.DeleteObject();
    m_pOldCanvas = m_pOldSaved = nullptr;
    m_rcPaint.SetRectEmpty();
    m_bGif = m_bReady = false;
    m_nWidth = m_nHeight = m_nCurrentFrame = 0;
    m_crBackground = 0xFFFFFF;
}

BOOL CAnimatedPicture::OnEraseBkgnd(CDC*) { return TRUE; }

void CAnimatedPicture::OnPaint()
{
    CPaintDC dc(this);
    if (!m_bReady)
        return;
    const CRect area = m_rcPaint.IsRectEmpty() ? CRect(0, 0, m_nWidth, m_nHeight) : m_rcPaint;
    dc.BitBlt(area.left, area.top, area.Width(), area.Height(), &m_dc, area.left, area.top, SRCCOPY);
}

void CAnimatedPicture::OnDestroy()
{
    Stop();
    CQuorStatic::OnDestroy();
}
