// The fields the broker's information service adds to an information index
// entry (mine entries), the item key and attachment records carried in an
// item body, and the display texts made of them.
#pragma once

#include <InfoRecords.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mineentry {
constexpr size_t kServiceNumber = 199;
constexpr size_t kStatusFlags = 203;
constexpr size_t kStarFlag = 207;
constexpr size_t kAttachmentStamps = 211;
constexpr size_t kDepartment = 231;
constexpr size_t kIndexNumber = 247;
constexpr size_t kState = 255;
constexpr size_t kAuthor = 163;  // 8 bytes
constexpr size_t kSource = 171;  // 12 bytes
constexpr int kMaxAttachments = 5;
constexpr uint8_t kServiceMark = 127;
}  // namespace mineentry

int32_t EntryInt32(const InfoRecord& entry, size_t at);
bool IsServiceEntry(const InfoRecord& entry);  // byte 0 is 127
// A service entry whose state byte is 0 or 2; 2 marks content in MHT form.
bool IsMineEntry(const InfoRecord& entry);
bool IsMhtEntry(const InfoRecord& entry);
// The non-zero attachment stamps of a mine entry; 0 for other entries.
int MineAttachmentCount(const InfoRecord& entry);
// The fixed-width author and source texts of the list's columns.
std::string EntryAuthor(const InfoRecord& entry);
std::string EntrySource(const InfoRecord& entry);

// "yyyy年mm月dd日" then "hh:mm:ss" (a time of 0 shows as 00:00:01), two blanks
// and the title; the date and time texts are left out for a date of 0.
std::string FormatInfoEntryTitle(const InfoRecord& entry);

#pragma pack(push, 1)
// A key carried inside an item body: who wrote it, or a linked item.
struct InfoItemKey {
    char tag[9];
    uint8_t kind;  // 1 author, 2 linked item, 255 empty
    char id[20];
    char text[40];

    void Reset();
    // Reset, then the kind and the first 20 and 40 bytes of the texts (a
    // double-byte character may be cut, as the stored form is).
    void Set(uint8_t keyKind, const std::string& idText, const std::string& keyText);
    std::string ToString() const { return std::string(reinterpret_cast<const char*>(this), sizeof *this); }
    bool HasTag() const;
};
#pragma pack(pop)
static_assert(sizeof(InfoItemKey) == 70);

// An attachment of a shown item; the data arrive later by their own request.
struct InfoAttachment {
    int32_t size = 0;
    int32_t stamp = 0;
    uint8_t flags = 0;  // bit 7: data not held; bits 0-6: 1-based number
    std::string name;   // at most 80 bytes
    std::vector<uint8_t> data;  // empty while not held
};
using InfoAttachments = std::vector<std::unique_ptr<InfoAttachment>>;

// Splits an item body into its HTML text, the item keys before the CR LF and
// the 82-byte attachment name blocks behind it. With an entry the attachment
// array is rebuilt from the entry's count.
int ParseInfoItemBody(const InfoRecord* entry, const uint8_t* data, int32_t length, std::string& text,
                      InfoAttachments* attachments, InfoItemKey* authorKey, InfoItemKey* linkedKey);

// The star levels: the highest set star bit of the rights word, labels of
// exactly ten bytes, and the map the browser rebuilds from them.
int32_t GetHighestStarFlag(int32_t rightsWord);
extern const char* const RankStarLabels[5];
using RankStarCodeMap = std::map<int32_t, std::string>;
RankStarCodeMap& RankStarMap();
void RebuildRankStarMap();
std::string GetStarCaptionOfRights(int32_t rightsWord, const RankStarCodeMap& map);

// The grade prompt's link line and the sentence before it.
extern const char* const InfoLinkTemplate;
extern const char* const NoRightText;
