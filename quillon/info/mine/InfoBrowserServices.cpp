#include "InfoBrowserServices.h"

#include "InfoAnswer.h"

#include <CommConnection.h>
#include <CommDataManager.h>
#include <CommRecords.h>
#include <CompressedPacket.h>
#include <IniProfile.h>
#include <SysPath.h>

#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Time.h>

#include <cstring>

InfoBrowserHooks& GetInfoBrowserHooks()
{
    static InfoBrowserHooks hooks;
    return hooks;
}

int32_t& InfoEntryToOpenIndex()
{
    static int32_t index = -1;
    return index;
}

bool& InfoTreePromptSwitch()
{
    static bool on = false;
    return on;
}

const uint8_t* UnpackCompressedPacket(const uint8_t* packet, CommNotify& notify, std::vector<uint8_t>& buffer)
{
    if (!packet || notify.currentLength < int32_t(sizeof(uint16_t)) ||
        kx::ReadAt<uint16_t>(packet, 0) != kCompressedPacketType)
        return packet;
    if (notify.currentLength < int32_t(sizeof(CompressedPacketHead)))
        return nullptr;
    const auto head = kx::ReadAt<CompressedPacketHead>(packet, 0);
    if (head.compressedLength <= 0 || head.originalLength <= 0 || head.originalLength > kMaxExpandedPacket)
        return nullptr;
    if (!ExpandCompressedPacket(packet, size_t(notify.currentLength), buffer)) {
        // Lengths that fit the bytes but a stream that does not expand: a broken packet.
        if (int64_t(head.compressedLength) + int64_t(sizeof head) <= int64_t(notify.currentLength))
            AfxMessageBox("数据解开！", MB_OK);
        return nullptr;
    }
    notify.data = buffer.data();
    notify.totalLength = notify.currentLength = int32_t(buffer.size());
    return buffer.data();
}

bool FillSiteLoginRecord(ExplicitLogin& login)
{
    const std::string file = CommSettingsPath().empty() ? GetSysPath(SysPathSetting) + "Communication.ini"
                                                        : CommSettingsPath();
    CIniProfile profile;
    SiteCommonRecord site{};
    ServerRecord server{};
    if (!profile.ReadSiteCommon(site, file.c_str()) ||
        !profile.ReadServerRecord(CIniProfile::GetCurrentServerName(site, GetSiteSwitchCount()).c_str(), server,
                                  GetSiteSwitchCount(), file.c_str()))
        return false;
    login.port = server.port;
    std::memcpy(login.address, server.address, sizeof login.address);
    std::memcpy(login.user, server.user, sizeof login.user);
    std::memcpy(login.password, server.password, sizeof login.password);
    std::memset(server.password, 0, sizeof server.password);
    return true;
}

const uint8_t* CompleteInfoAnswer(const CommNotify* notify)
{
    if (!notify || notify->event != infoanswer::kCompleteEvent || !notify->data ||
        notify->currentLength < int32_t(infoanswer::kData))
        return nullptr;
    return static_cast<const uint8_t*>(notify->data);
}

int32_t CheckedInfoDataLength(const uint8_t* answer, int32_t available)
{
    const int32_t length = kx::ReadAt<int32_t>(answer, infoanswer::kDataLength);
    if (length < 0 || int64_t(length) > int64_t(available) - int64_t(infoanswer::kData))
        return -1;
    return length;
}

int32_t TodayYmd()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now.wYear * 10000 + now.wMonth * 100 + now.wDay;
}
