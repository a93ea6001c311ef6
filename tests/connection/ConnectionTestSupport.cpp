#include "ConnectionTestSupport.h"

#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/GlobalMemory.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The tests' program folder is their own: they start and end without a
// Setting folder.
class SettingFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override { RemoveFolderTree(GetSysPath(SysPathSetting)); }
    void TearDown() override { RemoveFolderTree(GetSysPath(SysPathSetting)); }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new SettingFolderEnvironment);

template <size_t N>
void Store(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

} // namespace

std::string TestSettingFolder()
{
    // Made again when an earlier test removed it.
    return GetSysPath(SysPathSetting);
}

void WriteCommSettings(const SiteCommonRecord& site, const std::vector<TestServer>& servers)
{
    const std::string file = TestSettingFolder() + "Communication.ini";
    kx::DeleteFilePath(file);
    CIniProfile profile;
    ASSERT_TRUE(profile.WriteSiteCommon(site, file.c_str()));
    for (const TestServer& entry : servers) {
        ServerRecord server{};
        Store(server.key, entry.key);
        Store(server.address, entry.address);
        Store(server.user, "user");
        Store(server.password, "server-password");
        server.savePassword = 1;
        server.port = entry.port;
        ASSERT_TRUE(profile.WriteServerRecord(entry.key.c_str(), server, file.c_str()));
    }
}

SiteCommonRecord ReadSiteFromFile()
{
    SiteCommonRecord site{};
    CIniProfile profile;
    profile.ReadSiteCommon(site, (TestSettingFolder() + "Communication.ini").c_str());
    return site;
}

void WriteMarketSwitches(const std::map<std::string, int>& switches)
{
    const std::string file = TestSettingFolder() + "JovixStar.ini";
    kx::DeleteFilePath(file);
    for (const auto& [key, value] : switches)
        WritePrivateProfileString(kMarketSwitchSection, key.c_str(), std::to_string(value).c_str(), file.c_str());
}

SiteCommonRecord SiteWithCurrentQuoteServer(const std::string& key)
{
    SiteCommonRecord site{};
    Store(site.currentServer[0], key);
    site.mainLogin[0] = 1;
    site.autoConnect = 1;
    return site;
}

// ---------------------------------------------------------------- library

FakeCommLibrary* FakeCommLibrary::s_current = nullptr;

FakeCommLibrary::FakeCommLibrary()
{
    s_current = this;
    m_exports.commInit = CommInit;
    m_exports.connect = Connect;
    m_exports.isConnect = IsConnect;
    m_exports.disconnect = Disconnect;
    m_exports.sendData = SendData;
    m_exports.sendFile = SendFile;
    m_exports.getConnectStatus = GetConnectStatus;
    SetCommExportsOverride(&m_exports);
}

FakeCommLibrary::~FakeCommLibrary()
{
    SetCommExportsOverride(nullptr);
    s_current = nullptr;
}

int FakeCommLibrary::CommInit(const char*, ConnectParams*)
{
    return 1;
}

int FakeCommLibrary::Connect(ConnectParams* params)
{
    FakeCommLibrary& self = *s_current;
    self.connectedAddresses.push_back(RecordText(params->address));
    self.connectedUsers.push_back(RecordText(params->user));
    self.liveHandle = self.m_nextHandle++;
    const HGLOBAL variable(params->handleVariable);
    if (void* memory = GlobalLock(variable)) {
        std::memcpy(memory, &self.liveHandle, sizeof self.liveHandle);
        GlobalUnlock(variable);
    }
    return 1;
}

int FakeCommLibrary::IsConnect(uint32_t handle)
{
    return handle != 0 && handle == s_current->liveHandle;
}

int FakeCommLibrary::Disconnect(uint32_t handle)
{
    ++s_current->disconnects;
    if (handle == s_current->liveHandle)
        s_current->liveHandle = 0;
    return 0;
}

int FakeCommLibrary::SendData(uint32_t handle, const void* data, int length)
{
    if (!IsConnect(handle))
        return 0;
    if (!data && length == -1) {
        ++s_current->probes;
        return s_current->probeAnswers;
    }
    return 1;
}

int FakeCommLibrary::SendFile(uint32_t handle, int)
{
    Disconnect(handle);
    return 0;
}

int FakeCommLibrary::GetConnectStatus(uint32_t handle, int)
{
    return IsConnect(handle) ? 3 : -1;
}

// ---------------------------------------------------------------- timers

std::set<UINT_PTR> FakeTimers::s_running;

FakeTimers::FakeTimers() : m_service{Start, Stop}
{
    s_running.clear();
    SetCommTimerService(&m_service);
}

FakeTimers::~FakeTimers()
{
    SetCommTimerService(nullptr);
    s_running.clear();
}

UINT_PTR FakeTimers::Start(HWND, UINT_PTR id, UINT, TIMERPROC)
{
    s_running.insert(id);
    return id;
}

BOOL FakeTimers::Stop(HWND, UINT_PTR id)
{
    return s_running.erase(id) != 0;
}

// ---------------------------------------------------------------- receiver

int ReceiverSpy::OnQuoteNotify(WPARAM, CommNotify* notify)
{
    slots.push_back(1);
    notifications.push_back(*notify);
    return result;
}

int ReceiverSpy::OnInfoNotify(WPARAM, CommNotify* notify)
{
    slots.push_back(2);
    notifications.push_back(*notify);
    return result;
}
