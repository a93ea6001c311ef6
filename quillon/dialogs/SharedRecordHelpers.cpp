/*
 * Streams a four-integer header in either direction and judges a save's age from packed date and
 * time numbers.
 */
#include "SharedRecordHelpers.h"

#include <DateTools.h>

#include <kxplat/Archive.h>

void ArchiveFileHeader::SerializeFourInts(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << first << second << further[0] << further[1];
        return;
    }
    ar >> first >> second >> further[0] >> further[1];
}

BlockReportData::BlockReportData() : date(GetTodayDate()), time(GetNowTime()) {}

BOOL BlockReportData::IsTimeElapsed(int minutes) const
{
    return IsTimeElapsedAt(minutes, GetTodayDate(), GetNowTime());
}

BOOL BlockReportData::IsTimeElapsedAt(int minutes, int today, int now) const
{
    if (today != date)
        return TRUE;
    // 60 minutes give 100, so a save at 93000 counts as elapsed from 103000 on: (103000 - 93000) /
    // 100 = 100.
    const int threshold = (minutes / 60) * 100 + minutes % 60;
    return (now - time) / 100 >= threshold;
}

BlockReportEntry::~BlockReportEntry() { blockData = nullptr; }
