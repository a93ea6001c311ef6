/*
 * Lets Win32 owner-draw code paint the items of a Qt view. The delegate turns Qt's size and paint
 * calls into WM_MEASUREITEM and WM_DRAWITEM records, which go to the control's parent first and
 * then to the control's own object. Drawing happens in a memory DC on a bitmap the size of the
 * item, and the result is copied to Qt's painter.
 */
#include "ControlOwnerDraw.h"

#include <QPainter>

#include <type_traits>

#include "ControlStrings.h"
#include "PictureCodec.h"
#include "kxplat/ComboBox.h"
#include "kxplat/Dc.h"
#include "kxplat/ListBox.h"

namespace kx::controls {

ULONG_PTR ItemData(const QModelIndex& index) { return ULONG_PTR(index.data(kItemDataRole).toULongLong()); }

namespace {

// The parent measures and draws the items when it answers the message; else
// the control's own object does (a list or combo box class that draws itself).
template <class Record>
void OwnerDrawRequest(HWND control, UINT message, Record& record)
{
    // A nonzero answer means the parent has filled in or drawn the record.
    if (::SendMessage(::GetParent(control), message, record.CtlID, reinterpret_cast<LPARAM>(&record)))
        return;
    CControlWnd* self = SpeakingObject(control);
    auto call = [&](auto* owner) {
        // Decided at compile time, since each record type fits just one of the two calls.
        if constexpr (std::is_same_v<Record, DRAWITEMSTRUCT>)
            owner->DrawItem(&record);
        else
            owner->MeasureItem(&record);
    };
    // If the object is neither a list nor a combo box, the record keeps the values it came with.
    if (auto* list = dynamic_cast<CListBox*>(self))
        call(list);
    else if (auto* combo = dynamic_cast<CComboBox*>(self))
        call(combo);
}

}  // namespace

OwnerDrawDelegate::OwnerDrawDelegate(HWND control, UINT controlType, bool variableHeight, QObject* parent)
    : QStyledItemDelegate(parent), control_(control), type_(controlType), variable_(variableHeight)
{
}

int OwnerDrawDelegate::Measure(int row, ULONG_PTR data) const
{
    MEASUREITEMSTRUCT measure;
    measure.CtlType = type_;
    measure.CtlID = UINT(::GetDlgCtrlID(control_));
    measure.itemID = UINT(row);
    measure.itemData = data;
    // The height that stands if nobody answers.
    measure.itemHeight = 16;
    OwnerDrawRequest(control_, WM_MEASUREITEM, measure);
    return int(measure.itemHeight);
}

QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (variable_)
        return QSize(option.rect.width(), Measure(index.row(), ItemData(index)));
    // Without variable heights the parent is asked once, for row 0 with no data, and the answer
    // serves all rows.
    if (!fixedHeight_)
        fixedHeight_ = Measure(0, 0);
    return QSize(option.rect.width(), *fixedHeight_);
}

void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect rect = option.rect;
    if (rect.isEmpty())
        return;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // The item is drawn over what lies behind it, as on the list's own face.
    QImage behind = background_ ? background_(rect) : QImage();
    // Also true without a background source, as the null image has no size; the item then starts
    // on the palette's base colour.
    if (behind.size() != rect.size()) {
        behind = QImage(rect.size(), QImage::Format_RGB32);
        behind.fill(option.palette.color(QPalette::Base));
    }
    CBitmap bitmap;
    bitmap.Attach(kxdraw::MakeBitmap(behind));
    CBitmap* old = dc.SelectObject(&bitmap);
    DRAWITEMSTRUCT draw;
    draw.CtlType = type_;
    draw.CtlID = UINT(::GetDlgCtrlID(control_));
    draw.itemID = UINT(index.row());
    draw.itemAction = ODA_DRAWENTIRE;
    // The disabled flag is the reverse of Qt's: it is set when State_Enabled is missing.
    draw.itemState = ((option.state & QStyle::State_Selected) ? UINT(ODS_SELECTED) : 0u)
                     | ((option.state & QStyle::State_HasFocus) ? UINT(ODS_FOCUS) : 0u)
                     | ((option.state & QStyle::State_Enabled) ? 0u : UINT(ODS_DISABLED));
    draw.hwndItem = control_;
    draw.hDC = dc.GetSafeHdc();
    // The bitmap holds this item alone, so its rectangle starts at 0, 0; the position in the view
    // is applied in drawImage.
    draw.rcItem = RECT{0, 0, rect.width(), rect.height()};
    draw.itemData = ItemData(index);
    OwnerDrawRequest(control_, WM_DRAWITEM, draw);
    // The bitmap is deselected before it is read and before its destructor runs.
    dc.SelectObject(old);
    painter->drawImage(rect.topLeft(), kxdraw::BitmapImage(static_cast<HBITMAP>(bitmap)));
}

}  // namespace kx::controls
