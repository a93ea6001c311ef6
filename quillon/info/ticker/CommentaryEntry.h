// The texts the floating commentary window shows for one pushed record.
#pragma once

#include <Commentary.h>

#include <cstdint>
#include <string>

// The entry each list line carries.
struct CommentaryEntry {
    int32_t date = 0;
    int32_t time = 0;
    std::string head;  // date and time, "\r\n"
    uint16_t more = 0;  // 1: only announced; the full item opens
    std::string body;   // the line's text

    std::string Text() const { return head + body; }
};

CommentaryEntry MakeCommentaryEntry(const CommentaryRecord& record);

// Whether the channel shows: not while "RealtimeInfoOpen" is 0 (unless
// ignoreMaster), nor when "实时解盘" lists it as switched off.
bool IsCommentaryChannelShown(int channel, bool ignoreMaster);

// The channel's day index, named as the store names it: "InfoData\实时解盘\"
// + the caption as one safe file-name component ("none" when empty) + ".fav".
std::string CommentaryIndexPath(const std::string& caption);
