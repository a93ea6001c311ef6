#include "InfoHelpers.h"

#include "InfoPath.h"
#include "InfoRecords.h"

#include <kxplat/ByteAccess.h>
#include <kxplat/Text.h>

#include <cstring>

namespace {

constexpr int kInformationServerKey = 3;
constexpr int kQuoteServerKey = 1;

// A text that fills its field has no terminator; the packet starts zeroed,
// so a shorter one ends in a NUL.
void PutText(std::vector<uint8_t>& packet, size_t at, size_t size, const std::string& text)
{
    std::memcpy(packet.data() + at, text.data(), kx::TruncatedLength(text, size));
}


void PutCode(std::vector<uint8_t>& packet, const StockCode* code)
{
    if (code)
        kx::WriteAt(packet, 8, *code);
}

}  // namespace

bool IsInformationTreeFile(const std::string& iniFile)
{
    return kx::EqualsNoCase(iniFile, "secrettree.ini") || kx::EqualsNoCase(iniFile, "baseinfotree.ini");
}

std::vector<uint8_t> BuildInfoRequest(const StockCode* code, uint8_t index, uint16_t type,
                                      const std::string& keyFormat, int32_t requesterKey, const InfoRecord* record,
                                      const std::string& keyName, const std::string& vendor,
                                      const std::string& iniFile)
{
    if ((type & 0x1F00) != 0x0500)
        return {};
    std::vector<uint8_t> packet(kInfoRequestSize, 0);
    kx::WriteAt(packet, 0, type);
    packet[2] = index;
    packet[3] = static_cast<uint8_t>((IsInformationTreeFile(iniFile) ? kInformationServerKey : kQuoteServerKey) << 2);
    kx::WriteAt(packet, 4, requesterKey);
    kx::WriteAt<uint16_t>(packet, 16, 50);
    std::string remote;
    std::string localFolder;
    switch (type) {
    case 0x0501:
    case 0x0502:
        if (!ResolveInfoIndexPath(code, keyFormat, &remote, &localFolder, vendor, keyName, iniFile))
            return {};
        break;
    case 0x0503:
    case 0x0507:
        if (!ResolveInfoContentPath(code, record, keyFormat, &remote, &localFolder, vendor, keyName, iniFile))
            return {};
        // Commentary items travel on the connection their entry names.
        if (vendor == kCommentaryKeyName && iniFile.empty() && record)
            SetPacketMarket(packet.data(), packet.size(), record->ConnectionKind());
        if (record) {
            PutText(packet, 164, 64, record->Title());
            kx::WriteAt(packet, 24, record->Start());
            kx::WriteAt(packet, 28, record->Start() + record->Length());
        }
        break;
    case 0x0504:
        // User-defined pages ask without an entry; their title field stays zero.
        if (record)
            PutText(packet, 164, 64, record->Title());
        PutText(packet, 228, 192, keyFormat);  // carries the remote path here
        GetUserInfoPath();
        return packet;
    default:
        return {};
    }
    PutText(packet, 228, 192, remote);
    PutCode(packet, code);
    PutText(packet, 36, 128, JoinInfoKey(keyFormat, keyName, vendor, iniFile));
    return packet;
}
