// Header controls on a horizontal QHeaderView over a model of one row.
#include "kxplat/HeaderCtrl.h"

#include <QHeaderView>
#include <QStandardItemModel>

#include "ControlPeer.h"

IMPLEMENT_DYNAMIC(CHeaderCtrl, CControlWnd)

namespace kx::controls {
namespace {

constexpr int kDataRole = Qt::UserRole + 1;
constexpr int kFormatRole = Qt::UserRole + 2;

class HeaderPeer final : public ControlPeer {
public:
    HeaderPeer(HWND hwnd, DWORD style) : ControlPeer(hwnd, style), model_(new QStandardItemModel(0, 0))
    {
        auto* header = new QHeaderView(Qt::Horizontal);
        model_->setParent(header);
        header->setModel(model_);
        header->setSectionsClickable(style & HDS_BUTTONS);
        header->setSectionsMovable(style & HDS_DRAGDROP);
        header->setStretchLastSection(false);
        header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QObject::connect(header, &QHeaderView::sectionClicked, header, [this](int index) {
            NMHEADER info;
            info.iItem = index;
            Notify(info.hdr, HDN_ITEMCLICK);
        });
        QObject::connect(header, &QHeaderView::sectionResized, header, [this](int index, int, int size) {
            HDITEM item;
            item.mask = HDI_WIDTH;
            item.cxy = size;
            NMHEADER info;
            info.iItem = index;
            info.pitem = &item;
            Notify(info.hdr, HDN_ITEMCHANGED);
        });
        QObject::connect(header, &QHeaderView::sectionMoved, header, [this](int index, int, int to) {
            HDITEM item;
            item.mask = HDI_ORDER;
            item.iOrder = to;
            NMHEADER info;
            info.iItem = index;
            info.pitem = &item;
            Notify(info.hdr, HDN_ENDDRAG);
        });
        SetView(header);
    }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        const int index = int(wParam);
        switch (message) {
        case HDM_GETITEMCOUNT: *result = Count(); return true;
        case HDM_INSERTITEM: *result = Insert(index, *reinterpret_cast<const HDITEM*>(lParam)); return true;
        case HDM_DELETEITEM: *result = Valid(index) && model_->removeColumn(index); return true;
        case HDM_GETITEM: *result = Valid(index) && Get(index, *reinterpret_cast<HDITEM*>(lParam)); return true;
        case HDM_SETITEM: *result = Valid(index) && Set(index, *reinterpret_cast<const HDITEM*>(lParam)); return true;
        case HDM_GETITEMRECT:
            *result = Valid(index);
            if (*result) {
                const int left = Header()->sectionViewportPosition(index);
                *reinterpret_cast<RECT*>(lParam) = RECT{left, 0, left + Header()->sectionSize(index), Header()->height()};
            }
            return true;
        case HDM_GETORDERARRAY:
            *result = index == Count();
            for (int visual = 0; *result && visual < Count(); ++visual)
                reinterpret_cast<int*>(lParam)[visual] = Header()->logicalIndex(visual);
            return true;
        case HDM_SETORDERARRAY: *result = SetOrder(index, reinterpret_cast<const int*>(lParam)); return true;
        default: return ControlPeer::Handle(message, wParam, lParam, result);
        }
    }

private:
    QHeaderView* Header() const { return static_cast<QHeaderView*>(view()); }
    int Count() const { return model_->columnCount(); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }

    int Insert(int index, const HDITEM& item)
    {
        const int at = std::clamp(index, 0, Count());
        model_->insertColumn(at);
        Set(at, item);
        return at;
    }

    bool Set(int index, const HDITEM& item)
    {
        const QSignalBlocker quiet(Header());
        if (item.mask & HDI_TEXT)
            model_->setHeaderData(index, Qt::Horizontal, FromGbk(item.pszText ? item.pszText : ""));
        if (item.mask & HDI_WIDTH)
            Header()->resizeSection(index, item.cxy);
        if (item.mask & HDI_LPARAM)
            model_->setHeaderData(index, Qt::Horizontal, qlonglong(item.lParam), kDataRole);
        if (item.mask & HDI_FORMAT) {
            model_->setHeaderData(index, Qt::Horizontal, item.fmt, kFormatRole);
            const int justify = item.fmt & HDF_JUSTIFYMASK;
            const Qt::Alignment align = justify == HDF_RIGHT ? Qt::AlignRight : justify == HDF_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
            model_->setHeaderData(index, Qt::Horizontal, int(align | Qt::AlignVCenter), Qt::TextAlignmentRole);
        }
        if (item.mask & HDI_ORDER)
            Header()->moveSection(Header()->visualIndex(index), std::clamp(item.iOrder, 0, Count() - 1));
        return true;
    }

    bool Get(int index, HDITEM& item) const
    {
        if (item.mask & HDI_TEXT)
            CopyText(ToGbk(model_->headerData(index, Qt::Horizontal).toString()), item.pszText, size_t(std::max(item.cchTextMax, 0)));
        if (item.mask & HDI_WIDTH)
            item.cxy = Header()->sectionSize(index);
        if (item.mask & HDI_LPARAM)
            item.lParam = LPARAM(model_->headerData(index, Qt::Horizontal, kDataRole).toLongLong());
        if (item.mask & HDI_FORMAT)
            item.fmt = model_->headerData(index, Qt::Horizontal, kFormatRole).toInt();
        if (item.mask & HDI_ORDER)
            item.iOrder = Header()->visualIndex(index);
        return true;
    }

    bool SetOrder(int count, const int* order)
    {
        if (count != Count() || !order)
            return false;
        std::vector<bool> seen(size_t(count), false);
        for (int i = 0; i < count; ++i) {
            if (!Valid(order[i]) || seen[size_t(order[i])])
                return false;  // not a permutation of the items
            seen[size_t(order[i])] = true;
        }
        const QSignalBlocker quiet(Header());
        for (int visual = 0; visual < count; ++visual)
            Header()->moveSection(Header()->visualIndex(order[visual]), visual);
        return true;
    }

    UINT ColorMessage() const override { return 0; }

    QStandardItemModel* model_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeHeaderCtrlPeer(HWND hwnd, DWORD style) { return std::make_unique<HeaderPeer>(hwnd, style); }

}  // namespace kx::controls
