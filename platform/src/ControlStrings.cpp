/*
 * Answers the string-list messages of list boxes and combo boxes from one Qt item model, with
 * strings kept as Unicode and passed in and out as GBK bytes. Handle compares a message with the
 * numbers in the control's table, then reads or changes the model through Insert, Find and TextAt.
 * Bad indexes give the table's error value, and a message outside the table is left to the caller.
 */
#include "ControlStrings.h"

namespace kx::controls {

std::string StringItems::TextAt(int index) const
{
    return Valid(index) ? ToGbk(model_->item(index)->text()) : std::string();
}

// Adding count before the remainder keeps the index from going negative: with 3 items, startAfter
// -1 begins at (-1 + 1 + 3) % 3 = 0, and startAfter 2 wraps to 0 too. The starting item itself is
// tried last, and an empty list gives -1 without dividing.
int StringItems::Find(int startAfter, const QString& text, bool exact) const
{
    const int count = Count();
    for (int step = 1; step <= count; ++step) {
        const int index = (startAfter + step + count) % count;
        const QString item = model_->item(index)->text();
        if (exact ? item.compare(text, Qt::CaseInsensitive) == 0 : item.startsWith(text, Qt::CaseInsensitive))
            return index;
    }
    return -1;
}

int StringItems::Insert(int index, const QString& text, ULONG_PTR data)
{
    // Going past equal strings puts a new duplicate after the old ones: "apple" added to "Apple",
    // "Pear" lands at 1.
    if (sorted_ && index < 0) {
        index = 0;
        while (index < Count() && model_->item(index)->text().compare(text, Qt::CaseInsensitive) <= 0)
            ++index;
    }
    if (index < 0 || index > Count())
        index = Count();
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setData(QVariant::fromValue<qulonglong>(data), kItemDataRole);
    model_->insertRow(index, item);
    return index;
}

bool StringItems::Handle(const StringMessages& m, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const int index = int(wParam);
    const char* text = reinterpret_cast<const char*>(lParam);
    // Must come before the text branches, which would read lParam as a string pointer.
    if (holdsData_ && (message == m.add || message == m.insert)) {
        *result = message == m.insert && index != -1 && !Valid(index) && index != Count()
                      ? m.error
                      : Insert(message == m.add || index == -1 ? Count() : index, QString(), ULONG_PTR(lParam));
    } else if (message == m.add) {
        *result = Insert(-1, FromGbk(text ? text : ""));
    } else if (message == m.insert) {
        // An explicit place is kept even in sorted lists; -1 appends.
        *result = index == -1 ? Insert(Count(), FromGbk(text ? text : "")) : Valid(index) || index == Count() ? Insert(index, FromGbk(text ? text : "")) : m.error;
    } else if (message == m.remove) {
        if (!Valid(index)) {
            *result = m.error;
        } else {
            model_->removeRow(index);
            *result = Count();
        }
    } else if (message == m.reset) {
        model_->removeRows(0, Count());
        *result = 0;
    } else if (message == m.count) {
        *result = Count();
    } else if (message == m.getText) {
        if (!Valid(index) || !text) {
            *result = m.error;
        } else {
            // The caller passes no size, so its buffer must hold the getTextLength bytes plus the
            // terminator.
            const std::string item = TextAt(index);
            std::copy(item.begin(), item.end(), reinterpret_cast<char*>(lParam));
            reinterpret_cast<char*>(lParam)[item.size()] = '\0';
            *result = LRESULT(item.size());
        }
    } else if (message == m.getTextLength) {
        *result = Valid(index) ? LRESULT(TextAt(index).size()) : m.error;
    } else if (message == m.find || message == m.findExact) {
        *result = Find(index, FromGbk(text ? text : ""), message == m.findExact);
    } else if (message == m.getData) {
        *result = Valid(index) ? LRESULT(model_->item(index)->data(kItemDataRole).toULongLong()) : m.error;
    } else if (message == m.setData) {
        if (!Valid(index)) {
            *result = m.error;
        } else {
            model_->item(index)->setData(QVariant::fromValue<qulonglong>(qulonglong(lParam)), kItemDataRole);
            *result = 0;
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace kx::controls
