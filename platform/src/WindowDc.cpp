// Device contexts over a window's back buffer.
#include "kxplat/WindowDc.h"

#include "Surface.h"
#include "WidgetBackend.h"

namespace {

using kx::gui::BackBuffer;
using kx::gui::WidgetBackend;

// What a window DC draws into: the client area or the whole window of the
// back buffer, inside the window region, and for a paint DC inside the
// update region it took. Every change asks the widget to show it.
class WindowSurface final : public KxSurface {
public:
    enum class Part { Client, Window };

    WindowSurface(std::shared_ptr<BackBuffer> buffer, Part part, std::optional<QRegion> paintRegion)
        : buffer_(std::move(buffer)), part_(part), paintRegion_(std::move(paintRegion))
    {
    }

    QImage* image() override { return buffer_->image.isNull() ? nullptr : &buffer_->image; }

    QRect area() override { return part_ == Part::Client ? buffer_->client : buffer_->image.rect(); }

    QRegion visibleRegion() override
    {
        QRegion visible = paintRegion_ ? *paintRegion_ : QRegion(QRect(QPoint(0, 0), area().size()));
        if (!buffer_->shape.isEmpty())
            visible &= buffer_->shape.translated(-area().topLeft());
        // An empty region would mean "everything" to the DC.
        return visible.isEmpty() ? kNowhere : visible;
    }

    void changed(const QRect& imageRect) override
    {
        if (buffer_->widget)
            buffer_->widget->update(imageRect);
    }

private:
    static inline const QRegion kNowhere{QRect(-2, -2, 1, 1)};

    std::shared_ptr<BackBuffer> buffer_;
    Part part_;
    std::optional<QRegion> paintRegion_;
};

// A DC of the window's buffer; one of the screen (measures, draws nowhere)
// for a window without a widget.
HDC OpenDC(HWND hwnd, WindowSurface::Part part, std::optional<QRegion> paintRegion = std::nullopt)
{
    WidgetBackend* b = WidgetBackend::Of(hwnd);
    if (!b)
        return CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    return KxCreateSurfaceDC(std::make_shared<WindowSurface>(b->buffer(), part, std::move(paintRegion)));
}

} // namespace

HDC GetDC(HWND hwnd) { return OpenDC(hwnd, WindowSurface::Part::Client); }

HDC GetWindowDC(HWND hwnd) { return OpenDC(hwnd, WindowSurface::Part::Window); }

int ReleaseDC(HWND, HDC dc) { return DeleteDC(dc) ? 1 : 0; }

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    if (!paint)
        return nullptr;
    *paint = PAINTSTRUCT{};
    WidgetBackend* b = WidgetBackend::Of(hwnd);
    if (!b) {
        paint->hdc = OpenDC(hwnd, WindowSurface::Part::Client);
        return paint->hdc;
    }
    bool eraseRequested = false;
    const QRegion region = b->takeUpdate(&eraseRequested);
    const QRect bounds = region.boundingRect();
    paint->rcPaint = RECT{bounds.left(), bounds.top(), bounds.left() + bounds.width(), bounds.top() + bounds.height()};
    paint->hdc = OpenDC(hwnd, WindowSurface::Part::Client, region);
    if (eraseRequested)
        paint->fErase = ::SendMessage(hwnd, WM_ERASEBKGND, paint->hdc.id, 0) ? FALSE : TRUE;
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint)
{
    if (paint)
        DeleteDC(paint->hdc);
    return TRUE;
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(KxSafeHwnd(wnd)) { Attach(::BeginPaint(m_hWnd, &m_ps)); }

CPaintDC::~CPaintDC() { ::EndPaint(m_hWnd, &m_ps); }

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(KxSafeHwnd(wnd)) { Attach(::GetDC(m_hWnd)); }

CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(KxSafeHwnd(wnd)) { Attach(::GetWindowDC(m_hWnd)); }

CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
