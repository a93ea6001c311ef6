// List boxes on QListView over the shared string items.
#include "kxplat/ListBox.h"

#include <QItemSelectionModel>
#include <QListView>

#include "ControlOwnerDraw.h"
#include "ControlStrings.h"

IMPLEMENT_DYNAMIC(CListBox, CControlWnd)

void CListBox::GetText(int nIndex, std::string& rString) const
{
    const int length = GetTextLen(nIndex);
    rString.assign(size_t(std::max(length, 0)) + 1, '\0');
    rString.resize(size_t(std::max(GetText(nIndex, rString.data()), 0)));
}

namespace kx::controls {
namespace {

constexpr StringMessages kListMessages{LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT,
                                       LB_GETCOUNT, LB_GETTEXT, LB_GETTEXTLEN, LB_FINDSTRING,
                                       LB_FINDSTRINGEXACT, LB_GETITEMDATA, LB_SETITEMDATA, LB_ERR};

bool OwnerDrawn(DWORD style) { return style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE); }

class ListBoxPeer final : public ControlPeer {
public:
    ListBoxPeer(HWND hwnd, DWORD style)
        : ControlPeer(hwnd, style), model_(new QStandardItemModel),
          items_(model_, style & LBS_SORT, OwnerDrawn(style) && !(style & LBS_HASSTRINGS))
    {
        auto* list = new QListView;
        model_->setParent(list);
        list->setModel(model_);
        if (OwnerDrawn(style))
            list->setItemDelegate(new OwnerDrawDelegate(hwnd, ODT_LISTBOX, style & LBS_OWNERDRAWVARIABLE, list));
        list->setSelectionMode((style & LBS_NOSEL)         ? QAbstractItemView::NoSelection
                               : (style & LBS_EXTENDEDSEL) ? QAbstractItemView::ExtendedSelection
                               : (style & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                           : QAbstractItemView::SingleSelection);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setFrameShape(QFrame::NoFrame);
        list->setUniformItemSizes(!(style & LBS_OWNERDRAWVARIABLE));
        QObject::connect(list, &QListView::clicked, list, [this] { Notify(LBN_SELCHANGE); });
        QObject::connect(list, &QListView::doubleClicked, list, [this] { Notify(LBN_DBLCLK); });
        SetView(list);
    }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (items_.Handle(kListMessages, message, wParam, lParam, result))
            return true;
        switch (message) {
        case LB_GETCURSEL: *result = Current(); return true;
        case LB_SETCURSEL: *result = SetCurrent(int(wParam)); return true;
        case LB_GETSEL: *result = Valid(int(wParam)) ? LRESULT(Selection()->isRowSelected(int(wParam))) : LRESULT(LB_ERR); return true;
        case LB_SETSEL: *result = SetSelected(int(lParam), wParam != 0); return true;
        case LB_GETSELCOUNT: *result = LRESULT(Selection()->selectedRows().size()); return true;
        case LB_GETSELITEMS: *result = SelectedItems(int(wParam), reinterpret_cast<int*>(lParam)); return true;
        case LB_SELECTSTRING: {
            const int found = items_.Find(int(wParam), FromGbk(reinterpret_cast<const char*>(lParam)), false);
            *result = found < 0 ? LRESULT(LB_ERR) : SetCurrent(found);
            return true;
        }
        case LB_SETTABSTOPS: *result = TRUE; return true;  // tabs are shown as the widget spaces them
        case LB_GETTOPINDEX: *result = std::max(0, List()->indexAt(QPoint(1, 1)).row()); return true;
        case LB_SETTOPINDEX:
            if (!Valid(int(wParam))) {
                *result = LB_ERR;
            } else {
                List()->scrollTo(model_->index(int(wParam), 0), QAbstractItemView::PositionAtTop);
                *result = LB_OKAY;
            }
            return true;
        default: return ControlPeer::Handle(message, wParam, lParam, result);
        }
    }

private:
    QListView* List() const { return static_cast<QListView*>(view()); }
    QItemSelectionModel* Selection() const { return List()->selectionModel(); }
    bool Valid(int row) const { return row >= 0 && row < items_.Count(); }
    bool Multiple() const { return style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }

    void Notify(UINT code)
    {
        if (style & LBS_NOTIFY)
            Command(code);
    }

    int Current() const
    {
        if (Multiple())
            return List()->currentIndex().row();
        const auto rows = Selection()->selectedRows();
        return rows.isEmpty() ? LB_ERR : rows.front().row();
    }

    LRESULT SetCurrent(int row)
    {
        if (!Valid(row)) {
            Selection()->clearSelection();
            return row == -1 ? LB_ERR : LB_ERR;
        }
        const QModelIndex index = model_->index(row, 0);
        Selection()->setCurrentIndex(index, Multiple() ? QItemSelectionModel::NoUpdate
                                                       : QItemSelectionModel::ClearAndSelect);
        List()->scrollTo(index);
        return row;
    }

    LRESULT SetSelected(int row, bool selected)
    {
        const auto flag = selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
        if (row == -1) {
            for (int r = 0; r < items_.Count(); ++r)
                Selection()->select(model_->index(r, 0), flag);
            return LB_OKAY;
        }
        if (!Valid(row) || !Multiple())
            return LB_ERR;
        Selection()->select(model_->index(row, 0), flag);
        return LB_OKAY;
    }

    LRESULT SelectedItems(int max, int* out) const
    {
        if (!out)
            return LB_ERR;
        std::vector<int> rows;
        for (const QModelIndex& index : Selection()->selectedRows())
            rows.push_back(index.row());
        std::sort(rows.begin(), rows.end());
        const int count = std::min(max, int(rows.size()));
        std::copy_n(rows.begin(), count, out);
        return count;
    }

    UINT ColorMessage() const override { return WM_CTLCOLORLISTBOX; }

    QStandardItemModel* model_;
    StringItems items_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeListBoxPeer(HWND hwnd, DWORD style) { return std::make_unique<ListBoxPeer>(hwnd, style); }

}  // namespace kx::controls
