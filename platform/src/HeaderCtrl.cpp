// Header controls on a horizontal QHeaderView over a model of one row; the
// header messages and notifications are shared with a list view's header.
#include "kxplat/HeaderCtrl.h"

#include <QStandardItemModel>

#include "HeaderPeer.h"

IMPLEMENT_DYNAMIC(CHeaderCtrl, CControlWnd)

namespace kx::controls {
namespace {

// The item's lParam and format are kept as header data under roles of their own, beside the title,
// so that Get can return them.
constexpr int kHeaderDataRole = Qt::UserRole + 1;
constexpr int kHeaderFormatRole = Qt::UserRole + 2;

}  // namespace

// Translates the view's signals into header notifications. The item number sent is Qt's logical
// index, which stays the same when the user drags a section elsewhere.
HeaderPeerBase::HeaderPeerBase(HWND hwnd, DWORD style, QHeaderView* header) : ControlPeer(hwnd, style), header_(header)
{
    QObject::connect(header, &QHeaderView::sectionClicked, this, [this](int index) {
        NMHEADER info;
        info.iItem = index;
        Notify(info.hdr, HDN_ITEMCLICK);
    });
    QObject::connect(header, &QHeaderView::sectionResized, this, [this](int index, int, int size) {
        HDITEM item;
        item.mask = HDI_WIDTH;
        item.cxy = size;
        // Both structures live on this stack frame, so pitem is valid only until Notify returns.
        NMHEADER info;
        info.iItem = index;
        info.pitem = &item;
        Notify(info.hdr, HDN_ITEMCHANGED);
    });
    QObject::connect(header, &QHeaderView::sectionMoved, this, [this](int index, int, int to) {
        HDITEM item;
        item.mask = HDI_ORDER;
        // Here the order is the new visual position, the same meaning that Set and Get give to
        // iOrder.
        item.iOrder = to;
        NMHEADER info;
        info.iItem = index;
        info.pitem = &item;
        Notify(info.hdr, HDN_ENDDRAG);
    });
}

// Answers the header messages and passes others to the base class. Returning true means the
// message was dealt with, even if *result is 0 for a bad index.
bool HeaderPeerBase::Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // For the item messages wParam is an index; for the two order-array messages it is the number
    // of array entries.
    const int index = int(wParam);
    // header_ is a QPointer and turns null when the view is destroyed; messages arriving after
    // that must not touch it.
    if (!header_)
        return ControlPeer::Handle(message, wParam, lParam, result);
    switch (message) {
    case HDM_GETITEMCOUNT: *result = Count(); return true;
    case HDM_INSERTITEM: *result = Insert(index, *reinterpret_cast<const HDITEM*>(lParam)); return true;
    case HDM_DELETEITEM: *result = Valid(index) && RemoveSection(index); return true;
    case HDM_GETITEM: *result = Valid(index) && Get(index, *reinterpret_cast<HDITEM*>(lParam)); return true;
    case HDM_SETITEM: *result = Valid(index) && Set(index, *reinterpret_cast<const HDITEM*>(lParam)); return true;
    case HDM_GETITEMRECT:
        *result = Valid(index);
        if (*result) {
            // Viewport coordinates follow scrolling. Sections of 100 and 60, unscrolled, put item
            // 1 at left 100 and right 160.
            const int left = header_->sectionViewportPosition(index);
            *reinterpret_cast<RECT*>(lParam) = RECT{left, 0, left + header_->sectionSize(index), header_->height()};
        }
        return true;
    // The caller's array must have exactly one entry per item, or nothing is written. Entry i
    // receives the item shown at position i: with item 2 dragged to the front of three, it reads
    // 2, 0, 1.
    case HDM_GETORDERARRAY:
        *result = index == Count();
        for (int visual = 0; *result && visual < Count(); ++visual)
            reinterpret_cast<int*>(lParam)[visual] = header_->logicalIndex(visual);
        return true;
    case HDM_SETORDERARRAY: *result = SetOrder(index, reinterpret_cast<const int*>(lParam)); return true;
    default: return ControlPeer::Handle(message, wParam, lParam, result);
    }
}

// Without a model the count is 0, which makes every index invalid and keeps Get and Set away from
// a null model.
int HeaderPeerBase::Count() const { return header_->model() ? header_->model()->columnCount() : 0; }

int HeaderPeerBase::Insert(int index, const HDITEM& item)
{
    // An index past the end appends: 99 among 3 items becomes 3. The section must exist before Set
    // can fill it.
    const int at = InsertSection(std::clamp(index, 0, Count()));
    if (at >= 0)
        Set(at, item);
    return at;
}

bool HeaderPeerBase::Set(int index, const HDITEM& item)
{
    QAbstractItemModel* model = header_->model();
    // Silences the header while the program itself changes it, so the lambdas above send
    // notifications for the user's actions and not for this call.
    const QSignalBlocker quiet(header_.data());
    if (item.mask & HDI_TEXT)
        model->setHeaderData(index, Qt::Horizontal, FromGbk(item.pszText ? item.pszText : ""));
    if (item.mask & HDI_WIDTH)
        header_->resizeSection(index, item.cxy);
    if (item.mask & HDI_LPARAM)
        model->setHeaderData(index, Qt::Horizontal, qlonglong(item.lParam), kHeaderDataRole);
    if (item.mask & HDI_FORMAT) {
        // The whole format is stored so that Get returns it unchanged; Qt's alignment is derived
        // from the justify bits alone.
        model->setHeaderData(index, Qt::Horizontal, item.fmt, kHeaderFormatRole);
        const int justify = item.fmt & HDF_JUSTIFYMASK;
        const Qt::Alignment align = justify == HDF_RIGHT ? Qt::AlignRight : justify == HDF_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
        model->setHeaderData(index, Qt::Horizontal, int(align | Qt::AlignVCenter), Qt::TextAlignmentRole);
    }
    // moveSection takes visual positions, so the logical index is translated first. An order of 9
    // among 4 items is clamped to 3.
    if (item.mask & HDI_ORDER)
        header_->moveSection(header_->visualIndex(index), std::clamp(item.iOrder, 0, Count() - 1));
    return true;
}

bool HeaderPeerBase::Get(int index, HDITEM& item) const
{
    const QAbstractItemModel* model = header_->model();
    if (item.mask & HDI_TEXT)
        CopyText(ToGbk(model->headerData(index, Qt::Horizontal).toString()), item.pszText, size_t(std::max(item.cchTextMax, 0)));
    if (item.mask & HDI_WIDTH)
        item.cxy = header_->sectionSize(index);
    if (item.mask & HDI_LPARAM)
        item.lParam = LPARAM(model->headerData(index, Qt::Horizontal, kHeaderDataRole).toLongLong());
    if (item.mask & HDI_FORMAT)
        item.fmt = model->headerData(index, Qt::Horizontal, kHeaderFormatRole).toInt();
    if (item.mask & HDI_ORDER)
        item.iOrder = header_->visualIndex(index);
    return true;
}

// Checks the whole array before the first move, so a rejected one leaves the order untouched.
// {1,1,2} fails because item 1 appears twice.
bool HeaderPeerBase::SetOrder(int count, const int* order)
{
    if (count != Count() || !order)
        return false;
    std::vector<bool> seen(size_t(count), false);
    for (int i = 0; i < count; ++i) {
        if (!Valid(order[i]) || seen[size_t(order[i])])
            return false;  // not a permutation of the items
        seen[size_t(order[i])] = true;
    }
    const QSignalBlocker quiet(header_.data());
    // Fills positions from the left; each wanted item is at this position or further right, so
    // earlier positions stay settled. For {2,0,1}, moving item 2 to the front gives 2, 0, 1, and
    // the other steps change nothing.
    for (int visual = 0; visual < count; ++visual)
        header_->moveSection(header_->visualIndex(order[visual]), visual);
    return true;
}

namespace {

// A header control of its own: the titles live in a model of one row.
class HeaderPeer final : public HeaderPeerBase {
public:
    HeaderPeer(HWND hwnd, DWORD style) : HeaderPeerBase(hwnd, style, MakeView(style)), model_(new QStandardItemModel(0, 0))
    {
        // The header owns the model from here on, so model_ is a plain pointer that is valid as
        // long as the header lives.
        model_->setParent(Header());
        Header()->setModel(model_);
        SetView(Header());
    }

private:
    // Static because it runs to supply the base constructor's argument, before this object has any
    // members.
    static QHeaderView* MakeView(DWORD style)
    {
        auto* header = new QHeaderView(Qt::Horizontal);
        // Qt emits sectionClicked only for clickable sections, so HDN_ITEMCLICK depends on
        // HDS_BUTTONS.
        header->setSectionsClickable(style & HDS_BUTTONS);
        header->setSectionsMovable(style & HDS_DRAGDROP);
        // Otherwise the last section would fill the free space and not keep the width set through
        // HDI_WIDTH.
        header->setStretchLastSection(false);
        header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return header;
    }

    int InsertSection(int index) override { return model_->insertColumn(index) ? index : -1; }
    bool RemoveSection(int index) override { return model_->removeColumn(index); }

    QStandardItemModel* model_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeHeaderCtrlPeer(HWND hwnd, DWORD style) { return std::make_unique<HeaderPeer>(hwnd, style); }

}  // namespace kx::controls
