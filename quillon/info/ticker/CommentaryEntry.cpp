/*
 * Turns one pushed commentary record into the two text parts a list line shows, and answers which
 * channels show and where a channel keeps its index, by way of shared setting and path helpers.
 */
#include "CommentaryEntry.h"

#include <DateTools.h>
#include <DlgRealTimeInfoSetting.h>
#include <InfoPath.h>

#include <kxplat/Text.h>

#include <cstring>

CommentaryEntry MakeCommentaryEntry(const CommentaryRecord& record)
{
    CommentaryEntry entry;
    entry.date = record.date;
    entry.time = record.item;
    entry.more = record.kind;
    entry.head = kx::Format("%s\r\n", FormatDateTime(record.date, record.item).c_str());
    // The text is NUL-terminated within its stated length.
    const std::string text(record.text.c_str(), strnlen(record.text.c_str(), record.text.size()));
    // Kind 1 shows the title and a click hint; the record's own text is left out then.
    entry.body = entry.more == 1 ? kx::Format("%s...\r\n(点击查看更多)\r\n", record.title.c_str())
                                 : kx::Format("%s\r\n", text.c_str());
    return entry;
}

bool IsCommentaryChannelShown(int channel, bool ignoreMaster)
{
    return IsCommentaryCategoryShown(channel, ignoreMaster);
}

std::string CommentaryIndexPath(const std::string& caption)
{
    return GetFavoritesPath(kCommentaryKeyName) + ToSafeFileComponent(caption.empty() ? std::string("none") : caption) +
           ".fav";
}
