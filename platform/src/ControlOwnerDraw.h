// Items of list boxes and combo boxes that the parent measures and draws
// (the owner-draw styles): WM_MEASUREITEM once for fixed heights, once per
// item for variable ones; WM_DRAWITEM for every item shown, into a memory DC
// whose picture the widget then shows.
#pragma once

#include <QStyledItemDelegate>

#include <functional>
#include <optional>

#include "ControlPeer.h"

namespace kx::controls {

class OwnerDrawDelegate final : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(HWND control, UINT controlType, bool variableHeight, QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // What lies behind an item (a rectangle of the view's viewport); a null
    // image leaves the view's base colour.
    void SetBackground(std::function<QImage(const QRect&)> background) { background_ = std::move(background); }

private:
    int Measure(int row, ULONG_PTR data) const;

    const HWND control_;
    const UINT type_;
    const bool variable_;
    mutable std::optional<int> fixedHeight_;
    std::function<QImage(const QRect&)> background_;
};

// The item data a list keeps beside each item's text.
ULONG_PTR ItemData(const QModelIndex& index);

}  // namespace kx::controls
