// Date-time pickers on QDateTimeEdit.
#include "kxplat/DateTime.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLocale>

#include "ControlPeer.h"

// Provides the date-time picker by turning DTM_ messages into calls on a QDateTimeEdit and the
// widget's signals and events into DTN_ notifications. CDateTimeCtrl packs its arguments into a
// message, and DateTimePeer::Handle answers it, converting between SYSTEMTIME and QDateTime on the
// way. The widget has no empty state, so none_ records "no date" beside it and is kept in step by
// SetTime and Changed. Setting the time or range by message blocks the widget's signals, so those
// calls send no change notification.
IMPLEMENT_DYNAMIC(CDateTimeCtrl, CControlWnd)

BOOL CDateTimeCtrl::SetRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange)
{
    // A null end leaves its flag out, and the handler then lifts that limit: SetRange(&min,
    // nullptr) removes an earlier maximum.
    SYSTEMTIME range[2]{};
    DWORD which = 0;
    if (pMinRange)
        range[0] = *pMinRange, which |= GDTR_MIN;
    if (pMaxRange)
        range[1] = *pMaxRange, which |= GDTR_MAX;
    return BOOL(SendMessage(DTM_SETRANGE, which, reinterpret_cast<LPARAM>(range)));
}

DWORD CDateTimeCtrl::GetRange(SYSTEMTIME* pMinRange, SYSTEMTIME* pMaxRange) const
{
    // The handler fills in only the limits that exist. The others reach the caller as all-zero
    // times, so the returned flags have to be checked before a time is used.
    SYSTEMTIME range[2]{};
    const DWORD which = DWORD(SendMessage(DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(range)));
    if (pMinRange)
        *pMinRange = range[0];
    if (pMaxRange)
        *pMaxRange = range[1];
    return which;
}

namespace kx::controls {
namespace {

QDateTime FromSystemTime(const SYSTEMTIME& t)
{
    // wDayOfWeek is ignored, since the date determines it. Impossible fields, such as month 13,
    // give an invalid QDateTime, which SetTime tests for.
    return QDateTime(QDate(t.wYear, t.wMonth, t.wDay), QTime(t.wHour, t.wMinute, t.wSecond, t.wMilliseconds));
}

SYSTEMTIME ToSystemTime(const QDateTime& value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    // Qt numbers the days Monday 1 to Sunday 7, SYSTEMTIME Sunday 0 to Saturday 6. The remainder
    // turns 7 into 0 and leaves 1 to 6 alone.
    return SYSTEMTIME{WORD(d.year()), WORD(d.month()), WORD(d.dayOfWeek() % 7), WORD(d.day()),
                      WORD(t.hour()), WORD(t.minute()), WORD(t.second()), WORD(t.msec())};
}

// The original's format letters in the widget's: they agree but for the
// AM/PM marker.
QString WidgetFormat(const QString& format)
{
    // replace edits the string in place, so it works on a copy: "hh:mm tt" becomes "hh:mm AP".
    QString result = format;
    return result.replace("tt", "AP");
}

// The widget's own range ends stand for "no limit".
const QDateTime kEarliest(QDate(1601, 1, 1), QTime(0, 0));
const QDateTime kLatest(QDate(9999, 12, 31), QTime(23, 59, 59));

class DateTimePeer final : public ControlPeer {
public:
    DateTimePeer(HWND hwnd, DWORD style) : ControlPeer(hwnd, style)
    {
        auto* edit = new QDateTimeEdit(QDateTime::currentDateTime());
        // Weekday and month names ("dddd", "MMMM") are the program's Chinese ones.
        edit->setLocale(QLocale(QLocale::Chinese, QLocale::China));
        edit->setDateTimeRange(kEarliest, kLatest);
        // DTS_TIMEFORMAT consists of two bits, one of them shared with DTS_UPDOWN. A plain
        // non-zero test would take a date picker with up-down arrows for a time picker.
        const bool timeOnly = (style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT;
        edit->setDisplayFormat(timeOnly ? QString("HH:mm:ss") : (style & DTS_LONGDATEFORMAT) ? FromGbk("yyyy年M月d日") : QString("yyyy-MM-dd"));
        edit->setCalendarPopup(!timeOnly && !(style & DTS_UPDOWN));
        // Connected after the value, range and format are set, so construction itself sends no
        // notification.
        QObject::connect(edit, &QDateTimeEdit::dateTimeChanged, edit, [this] { Changed(); });
        // The peer watches the calendar's show and hide events; eventFilter reports them as the
        // drop-down opening and closing.
        if (QCalendarWidget* calendar = edit->calendarPopup() ? edit->calendarWidget() : nullptr)
            calendar->installEventFilter(this);
        SetView(edit);
    }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        switch (message) {
        case DTM_GETSYSTEMTIME:
            // Without a date only the result says so, and the caller's SYSTEMTIME is left
            // unwritten.
            if (none_) {
                *result = GDT_NONE;
            } else {
                *reinterpret_cast<SYSTEMTIME*>(lParam) = ToSystemTime(Edit()->dateTime());
                *result = GDT_VALID;
            }
            return true;
        case DTM_SETSYSTEMTIME: *result = SetTime(wParam == GDT_NONE ? nullptr : reinterpret_cast<const SYSTEMTIME*>(lParam)); return true;
        case DTM_SETRANGE: {
            const auto* range = reinterpret_cast<const SYSTEMTIME*>(lParam);
            // A narrower range can move the current value, which would otherwise be reported as if
            // the user had changed it.
            const QSignalBlocker quiet(Edit());
            // Both ends are set on each call. Raising the minimum past the old maximum makes Qt
            // move the maximum along, and the next line then gives it its intended value.
            Edit()->setMinimumDateTime((wParam & GDTR_MIN) ? FromSystemTime(range[0]) : kEarliest);
            Edit()->setMaximumDateTime((wParam & GDTR_MAX) ? FromSystemTime(range[1]) : kLatest);
            *result = TRUE;
            return true;
        }
        case DTM_GETRANGE: {
            auto* range = reinterpret_cast<SYSTEMTIME*>(lParam);
            DWORD which = 0;
            // An end equal to the "no limit" constant is not reported, and its slot in the
            // caller's array stays as it was.
            if (Edit()->minimumDateTime() != kEarliest)
                range[0] = ToSystemTime(Edit()->minimumDateTime()), which |= GDTR_MIN;
            if (Edit()->maximumDateTime() != kLatest)
                range[1] = ToSystemTime(Edit()->maximumDateTime()), which |= GDTR_MAX;
            *result = which;
            return true;
        }
        case DTM_SETFORMAT:
            // A null format selects the plain date form, whatever the style of the picker.
            Edit()->setDisplayFormat(WidgetFormat(FromGbk(lParam ? reinterpret_cast<const char*>(lParam) : "yyyy-MM-dd")));
            *result = TRUE;
            return true;
        default: return ControlPeer::Handle(message, wParam, lParam, result);
        }
    }

private:
    QDateTimeEdit* Edit() const { return static_cast<QDateTimeEdit*>(view()); }

    BOOL SetTime(const SYSTEMTIME* time)
    {
        if (!time) {
            // "No date" is accepted only by pickers with DTS_SHOWNONE. The widget goes on showing
            // its last date; only none_ changes.
            if (!(style & DTS_SHOWNONE))
                return FALSE;
            none_ = true;
            return TRUE;
        }
        const QDateTime value = FromSystemTime(*time);
        if (!value.isValid())
            return FALSE;
        // With signals blocked Changed does not run, so none_ has to be cleared here by hand.
        const QSignalBlocker quiet(Edit());
        Edit()->setDateTime(value);
        none_ = false;
        return TRUE;
    }

    void Changed()
    {
        // A change made in the widget means there is a date again, so this comes before the
        // notification, whose receiver may ask for the time.
        none_ = false;
        NMDATETIMECHANGE info;
        info.dwFlags = GDT_VALID;
        info.st = ToSystemTime(Edit()->dateTime());
        Notify(info.nmhdr, DTN_DATETIMECHANGE);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // view() is tested first because Edit() only casts it and would be called through null
        // without one.
        if (view() && watched == Edit()->calendarWidget()) {
            if (event->type() == QEvent::Show) {
                NMHDR header;
                Notify(header, DTN_DROPDOWN);
            } else if (event->type() == QEvent::Hide) {
                NMHDR header;
                Notify(header, DTN_CLOSEUP);
            }
        }
        return ControlPeer::eventFilter(watched, event);
    }

    UINT ColorMessage() const override { return WM_CTLCOLOREDIT; }

    bool none_ = false;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeDateTimePeer(HWND hwnd, DWORD style) { return std::make_unique<DateTimePeer>(hwnd, style); }

}  // namespace kx::controls
