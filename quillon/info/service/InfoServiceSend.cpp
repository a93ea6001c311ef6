#include "InfoServiceSend.h"

#include <CommConnection.h>
#include <CommDataManager.h>
#include <IniProfile.h>
#include <InfoBrowserServices.h>
#include <InfoServiceRequest.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/Time.h>

#include <cstring>

namespace infoservicesend {

constexpr DWORD kServerPacingMs = 40;
constexpr size_t kActionHead = 30;

void SendPacket(const std::vector<uint8_t>& packet)
{
    if (packet.empty())
        return;
    if (CCommDataManager* manager = InfoConnectionManager()) {
        if (CCommConnection* connection = manager->GetConnection(GetSiteSwitchCount()))
            connection->SendData(packet.data(), int(packet.size()));
    } else if (const auto& send = GetInfoBrowserHooks().sendServerRequest) {
        send(packet.data(), int(packet.size()), 1, 1);
    }
    Sleep(kServerPacingMs);
}

}  // namespace infoservicesend

CCommDataManager*& InfoConnectionManager()
{
    static CCommDataManager* manager = nullptr;
    return manager;
}

void SendInfoRequest(const std::vector<uint8_t>& record, uint32_t requesterKey)
{
    infoservicesend::SendPacket(MakeUserCenterRequest(record, requesterKey));
}

void SendInfoRequestQuote(const std::vector<uint8_t>& record, uint32_t requesterKey)
{
    const std::vector<uint8_t> packet = MakeUserCenterRequest(record, requesterKey);
    if (packet.empty())
        return;
    if (CCommConnection* connection = GetCommDataManager().GetConnection(1))
        connection->SendData(packet.data(), int(packet.size()));
    Sleep(infoservicesend::kServerPacingMs);
}

std::vector<uint8_t> PackActionRecord(const std::string& text, uint32_t requesterKey)
{
    std::vector<uint8_t> packet(infoservicesend::kActionHead + text.size(), 0);
    kx::WriteAt(packet.data(), 0, kUserCenterPacketType);
    kx::WriteAt(packet.data(), 4, requesterKey);
    kx::WriteAt(packet.data(), 16, uint16_t(packet.size()));
    kx::WriteAt(packet.data(), 20, int32_t(text.size() + 6));
    kx::WriteAt(packet.data(), 24, kActionRecordCode);
    kx::WriteAt(packet.data(), 26, int32_t(text.size()));
    std::memcpy(packet.data() + infoservicesend::kActionHead, text.data(), text.size());
    return packet;
}

void SendActionText(const std::string& text, uint32_t requesterKey)
{
    infoservicesend::SendPacket(PackActionRecord(text, requesterKey));
}

std::string QuoteLoginUserName()
{
    const CCommConnection* connection = GetCommDataManager().GetConnection(1);
    return connection ? std::string(connection->Params().user,
                                    strnlen(connection->Params().user, sizeof connection->Params().user))
                      : std::string();
}
