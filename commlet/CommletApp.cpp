#include "CommletApp.h"

#include "CommManager.h"
#include "LibraryTime.h"

#include <RunLog.h>
#include <SysPath.h>

#include <kxplat/Profile.h>
#include <kxplat/Sockets.h>

#include <vector>

namespace commlet {

namespace {

constexpr const char* kForwardingSection = "外部验证连接转发";
constexpr const char* kLoginSection = "行情登录参数";

std::string StarProfileText(const std::string& file, const char* key, const char* defaultValue)
{
    std::vector<char> text(256);
    const DWORD read = GetPrivateProfileString(kLoginSection, key, defaultValue, text.data(),
                                               static_cast<DWORD>(text.size()), file.c_str());
    return std::string(text.data(), read);
}

} // namespace

CCommletApp::CCommletApp() { InitInstance(); }

bool CCommletApp::InitInstance()
{
    if (!AfxSocketInit())
        return false;
    SetRunLogClock(commlet::LibraryNow);
    m_site = SiteCommonRecord{};
    m_starProfile = GetSysPath(SysPathSetting) + "JovixStar.ini";
    ReadSiteCommon(m_site);
    m_cookieLogin = static_cast<int>(
        GetPrivateProfileInt(kForwardingSection, kForwardingSection, 0, m_starProfile.c_str()));
    m_secrets.queryToken = StarProfileText(m_starProfile, "查询登录标识", "73A0C5E9D41B0F86mexopril");
    m_secrets.queryPasswordText = StarProfileText(m_starProfile, "查询登录密码", "7C3E1A5B9D2F4086E1B7C95A3D0F6284");
    m_secrets.passwordKey = StarProfileText(m_starProfile, "密码密钥", "pexumorlint");
    return true;
}

void CCommletApp::ExitInstance()
{
    CommManager().CloseAllSessions();
    FreeRasApi();
}

CCommletApp& CommletApp()
{
    static CCommletApp app;
    return app;
}

} // namespace commlet
