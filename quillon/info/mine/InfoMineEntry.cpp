#include "InfoMineEntry.h"

#include "InfoUserRights.h"

#include <kxplat/ByteAccess.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr char kItemKeyTag[9] = {'T', 'A', 'M', 'R', 'O', 1, 2, 'K', 'x'};
constexpr int32_t kAttachmentBlock = 82;  // 80-byte name and CR LF
constexpr int32_t kStarBits[5] = {0x800000, 0x1000000, 0x2000000, 0x4000000, 0x8000000};

std::string FixedText(const InfoRecord& entry, size_t at, size_t width)
{
    const char* text = reinterpret_cast<const char*>(entry.bytes + at);
    return std::string(text, strnlen(text, width));
}

}  // namespace

int32_t EntryInt32(const InfoRecord& entry, size_t at) { return kx::ReadAt<int32_t>(entry.bytes, at); }

bool IsServiceEntry(const InfoRecord& entry) { return entry.bytes[0] == mineentry::kServiceMark; }

bool IsMineEntry(const InfoRecord& entry)
{
    const uint8_t state = entry.bytes[mineentry::kState];
    return IsServiceEntry(entry) && (state == 0 || state == 2);
}

bool IsMhtEntry(const InfoRecord& entry) { return entry.bytes[mineentry::kState] == 2; }

int MineAttachmentCount(const InfoRecord& entry)
{
    if (!IsMineEntry(entry))
        return 0;
    int count = 0;
    for (int i = 0; i < mineentry::kMaxAttachments; ++i)
        count += EntryInt32(entry, mineentry::kAttachmentStamps + 4 * size_t(i)) != 0;
    return count;
}

std::string EntryAuthor(const InfoRecord& entry) { return FixedText(entry, mineentry::kAuthor, 8); }
std::string EntrySource(const InfoRecord& entry) { return FixedText(entry, mineentry::kSource, 12); }

std::string FormatInfoEntryTitle(const InfoRecord& entry)
{
    std::string line;
    if (const int32_t date = entry.Date(); date != 0) {
        const int32_t time = entry.SecondKey() == 0 ? 1 : entry.SecondKey();
        line = kx::Format("%04d年%02d月%02d日%02d:%02d:%02d", date / 10000, date / 100 % 100, date % 100, time / 10000,
                          time / 100 % 100, time % 100);
    }
    return line + "  " + entry.Title();
}

void InfoItemKey::Reset()
{
    std::memset(this, ' ', sizeof *this);
    kind = 255;
    std::memcpy(tag, kItemKeyTag, sizeof tag);
}

void InfoItemKey::Set(uint8_t keyKind, const std::string& idText, const std::string& keyText)
{
    Reset();
    kind = keyKind;
    std::memcpy(id, idText.data(), std::min(idText.size(), sizeof id));
    std::memcpy(text, keyText.data(), std::min(keyText.size(), sizeof text));
}

bool InfoItemKey::HasTag() const { return std::memcmp(tag, kItemKeyTag, sizeof tag) == 0; }

int ParseInfoItemBody(const InfoRecord* entry, const uint8_t* data, int32_t length, std::string& text,
                      InfoAttachments* attachments, InfoItemKey* authorKey, InfoItemKey* linkedKey)
{
    if (!data || length < 1)
        return 1;
    text.assign(reinterpret_cast<const char*>(data), size_t(length));
    int32_t textEnd = length;
    if (entry) {
        if (attachments)
            attachments->clear();
        int32_t count = EntryInt32(*entry, mineentry::kIndexNumber) != 0
                            ? EntryInt32(*entry, mineentry::kAttachmentStamps)
                            : MineAttachmentCount(*entry);
        // The count comes from the server: never more blocks than the bytes hold.
        if (count < 0 || int64_t(count) * kAttachmentBlock > length)
            count = 0;
        textEnd = length - kAttachmentBlock * count;
        for (int32_t i = 0; attachments && count > 0 && textEnd > 0 && i < count; ++i) {
            auto attachment = std::make_unique<InfoAttachment>();
            attachment->stamp = i < mineentry::kMaxAttachments
                                    ? EntryInt32(*entry, mineentry::kAttachmentStamps + 4 * size_t(i))
                                    : 0;
            attachment->flags = uint8_t((i + 1) | 0x80);
            const char* name = reinterpret_cast<const char*>(data + textEnd + kAttachmentBlock * i);
            attachment->name.assign(name, strnlen(name, 80));
            attachments->push_back(std::move(attachment));
        }
    }
    int32_t end = textEnd - 2;  // before the CR LF
    if (authorKey && linkedKey) {
        while (end >= int32_t(sizeof(InfoItemKey))) {
            InfoItemKey key;
            std::memcpy(&key, data + end - sizeof key, sizeof key);
            if (!key.HasTag())
                break;
            if (key.kind == 1)
                *authorKey = key;
            else if (key.kind == 2)
                *linkedKey = key;
            end -= int32_t(sizeof key);
        }
    }
    if (end > 0)
        text.assign(reinterpret_cast<const char*>(data), size_t(end));
    return 1;
}

int32_t GetHighestStarFlag(int32_t rightsWord)
{
    if (rightsWord == 0)
        rightsWord = GetInfoUserRights().rightsWord;
    for (int i = 4; i >= 1; --i)
        if (rightsWord & kStarBits[i])
            return kStarBits[i];
    return rightsWord & kStarBits[0];
}

const char* const RankStarLabels[5] = {"★        ", "★★      ", "★★★    ", "★★★★  ", "★★★★★"};

RankStarCodeMap& RankStarMap()
{
    static RankStarCodeMap map;
    return map;
}

void RebuildRankStarMap()
{
    RankStarCodeMap& map = RankStarMap();
    map.clear();
    for (int i = 0; i < 5; ++i)
        map[kStarBits[i]] = RankStarLabels[i];
}

std::string GetStarCaptionOfRights(int32_t rightsWord, const RankStarCodeMap& map)
{
    const auto found = map.find(GetHighestStarFlag(rightsWord));
    return found == map.end() ? std::string() : found->second;
}

const char* const InfoLinkTemplate =
    "<DIV><STRONG><a href=\"TMKHTML_Replace_Info_Href\"><font color=\"red\">TMKHTML_Replace_Info</font></a>"
    "<STRONG></DIV>";
const char* const NoRightText = "对不起，目前您没有权限查看该信息。\r\n可以通过提升会员等级获得相应权限。\r\n";

InfoUserRights& GetInfoUserRights()
{
    static InfoUserRights rights;
    return rights;
}

int InfoUserRights::IsGradeDenied(int32_t number) const
{
    const auto found = gradeRights.find(number);
    return rightsLoaded && found != gradeRights.end() && found->second != 0 ? 0 : 1;
}

int InfoUserRights::IsServiceDenied(const std::string& service) const
{
    const auto found = serviceRights.find(service);
    return rightsLoaded && found != serviceRights.end() && found->second != 0 ? 0 : 1;
}
