// Date-time pickers: a date (or with DTS_TIMEFORMAT a time) field, with a
// calendar that drops down unless DTS_UPDOWN. A user's change reaches the
// parent as DTN_DATETIMECHANGE; the calendar closing as DTN_CLOSEUP.
#pragma once

#include "kxplat/ControlWnd.h"

#pragma GCC visibility push(default)

class CDateTimeCtrl : public CControlWnd {
    DECLARE_DYNAMIC(CDateTimeCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CreateControl("SysDateTimePick32", "", dwStyle, rect, pParentWnd, nID);
    }
    // GDT_VALID, or GDT_NONE when a DTS_SHOWNONE picker holds no date.
    DWORD GetTime(SYSTEMTIME* pTimeDest) const
    {
        return DWORD(SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(pTimeDest)));
    }
    // Null clears a DTS_SHOWNONE picker.
    BOOL SetTime(const SYSTEMTIME* pTimeNew = nullptr)
    {
        return BOOL(SendMessage(DTM_SETSYSTEMTIME, pTimeNew ? GDT_VALID : GDT_NONE, reinterpret_cast<LPARAM>(pTimeNew)));
    }
    // The two ends of the range: GDTR_MIN and GDTR_MAX say which are set.
    BOOL SetRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange);
    DWORD GetRange(SYSTEMTIME* pMinRange, SYSTEMTIME* pMaxRange) const;
    // The original's format letters (yyyy, MM, dd, HH, mm, ss, tt, 'text').
    BOOL SetFormat(LPCSTR pstrFormat) { return BOOL(SendMessage(DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(pstrFormat))); }
};

#pragma GCC visibility pop
