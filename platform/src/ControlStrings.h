// The string items of list boxes and combo boxes: one model, one set of
// message handlers, each control naming its own message numbers.
#pragma once

#include <QStandardItemModel>

#include "ControlPeer.h"

namespace kx::controls {

// Where each item keeps its item data.
constexpr int kItemDataRole = Qt::UserRole + 1;

struct StringMessages {
    UINT add, insert, remove, reset, count, getText, getTextLength, find, findExact, getData, setData;
    int error;
};

class StringItems {
public:
    // An owner-drawn list without strings takes item data where others take
    // text (holdsData).
    StringItems(QStandardItemModel* model, bool sorted, bool holdsData = false)
        : model_(model), sorted_(sorted && !holdsData), holdsData_(holdsData)
    {
    }

    // The list messages of the table; true with *result when it was one.
    bool Handle(const StringMessages& messages, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    int Count() const { return model_->rowCount(); }
    std::string TextAt(int index) const;
    // The first item after startAfter (-1: from the top, wrapping round) that
    // begins with the text, or equals it when exact; case does not matter.
    int Find(int startAfter, const QString& text, bool exact) const;

private:
    int Insert(int index, const QString& text, ULONG_PTR data = 0);
    bool Valid(int index) const { return index >= 0 && index < Count(); }

    QStandardItemModel* model_;
    const bool sorted_;
    const bool holdsData_;
};

}  // namespace kx::controls
