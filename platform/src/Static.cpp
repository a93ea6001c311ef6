// Static controls on QLabel (and QFrame for the rectangles and lines).
#include "kxplat/Static.h"

#include <QLabel>

#include "ControlPeer.h"
#include "PictureCodec.h"

IMPLEMENT_DYNAMIC(CStatic, CControlWnd)

namespace kx::controls {
namespace {

// Shows text or a picture in a QLabel. It remembers the handle of the picture last set, so the get
// messages can return it.
class StaticPeer final : public ControlPeer {
public:
    StaticPeer(HWND hwnd, DWORD style) : ControlPeer(hwnd, style)
    {
        auto* label = new QLabel;
        const DWORD type = style & SS_TYPEMASK;
        // Types other than SS_CENTER and SS_RIGHT align left, the frame and image types included.
        const Qt::Alignment horizontal = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
        label->setAlignment(horizontal | ((style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
        // Only the three plain text types wrap; text of the others stays on one line unless it has
        // its own breaks.
        label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
        // Without this Qt guesses the format, and text that looks like markup would be rendered as
        // such.
        label->setTextFormat(Qt::PlainText);
        if (type == SS_ETCHEDHORZ || type == SS_ETCHEDVERT || type == SS_ETCHEDFRAME || type == SS_BLACKFRAME)
            label->setFrameStyle(QFrame::Box | QFrame::Sunken);
        // Comes after the frame types, so SS_SUNKEN replaces their box with a sunken panel.
        if (style & SS_SUNKEN)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Clicks fall through the label to the window, which notifies.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        SetView(label);
    }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        switch (message) {
        case STM_SETICON: *result = LRESULT(SetImage(IMAGE_ICON, uint32_t(wParam))); return true;
        // One handle serves both get messages; the image type is not checked.
        case STM_GETICON: *result = LRESULT(image_); return true;
        case STM_SETIMAGE: *result = LRESULT(SetImage(UINT(wParam), uint32_t(lParam))); return true;
        case STM_GETIMAGE: *result = LRESULT(image_); return true;
        case WM_LBUTTONDOWN:
            if (style & SS_NOTIFY)
                Command(STN_CLICKED);
            // False leaves the click unhandled here even after the parent was notified, so normal
            // processing goes on.
            return false;
        case WM_LBUTTONDBLCLK:
            if (style & SS_NOTIFY)
                Command(STN_DBLCLK);
            return false;
        default:
            return ControlPeer::Handle(message, wParam, lParam, result);
        }
    }

private:
    QLabel* Label() const { return static_cast<QLabel*>(view()); }

    // Removes the mnemonic marker, so "&Name" shows as "Name".
    void SetText(const std::string& gbk) override { Label()->setText(FromGbk(gbk).remove('&')); }

    uint32_t SetImage(UINT type, uint32_t handle)
    {
        // Any type but IMAGE_ICON is read as a bitmap.
        const QImage image = type == IMAGE_ICON ? kxdraw::IconImage(HICON(handle)) : kxdraw::BitmapImage(HBITMAP(handle));
        // The pixmap holds its own copy of the pixels, so later drawing into the bitmap does not
        // show until it is set again. It also replaces any text in the label.
        Label()->setPixmap(QPixmap::fromImage(image));
        // The old handle goes back to the caller. Neither handle is destroyed here, so releasing
        // them remains the caller's task.
        const uint32_t previous = image_;
        image_ = handle;
        return previous;
    }

    uint32_t image_ = 0;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeStaticPeer(HWND hwnd, DWORD style) { return std::make_unique<StaticPeer>(hwnd, style); }

}  // namespace kx::controls
