// The real-time commentary the servers push (0x0A08): each item is kept as a
// text file of its source's folder under the favourites folder "实时解盘",
// and listed in the source's day index (<source>.fav, 520-byte records).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One record of a commentary push, read within the push's bytes.
struct CommentaryRecord {
    int32_t date = 0;
    int32_t item = 0;
    std::string title;
    uint8_t kind = 0;  // 1: the text is an address
    std::string text;
};

// The source name of a source id from Setting\serversetting.ini, and its
// login kind (-1 when unknown); list receives every source name.
std::string LookupCommentarySource(int id, std::vector<std::string>* list, int& kind);
void SaveCommentaryRecord(const CommentaryRecord& record, const std::string& sourceName, int kind);
// The records of a push; stops at the first record that is cut short.
std::vector<CommentaryRecord> ParseCommentaryPush(const uint8_t* answer, size_t length);
void SaveCommentaryPush(const uint8_t* answer, size_t length);
