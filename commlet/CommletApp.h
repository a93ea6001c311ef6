// The library's application object: what the library sets up when it loads
// and takes down when it unloads, and the library-wide settings it keeps.
#pragma once

#include <IniProfile.h>

#include <string>

namespace commlet {

// Login texts that hosts may replace in JovixStar.ini; the defaults are the
// values the servers expect.
struct LoginSecrets {
    std::string queryToken;         // 24 characters in the query login
    std::string queryPasswordText;  // 32 hexadecimal digits in the query login
    std::string passwordKey;        // key text of the enciphered password
};

// The settings store is Setting\Communication.ini (the base's profile file).
class CCommletApp : public CIniProfile {
public:
    CCommletApp();

    bool InitInstance();
    void ExitInstance();

    SiteCommonRecord& SiteRecord() { return m_site; }
    const std::string& StarProfilePath() const { return m_starProfile; }
    bool CookieLogin() const { return m_cookieLogin != 0; }
    const LoginSecrets& Secrets() const { return m_secrets; }

private:
    SiteCommonRecord m_site{};
    std::string m_starProfile;
    int m_cookieLogin = 0;
    LoginSecrets m_secrets;
};

// The one application object; it is initialised on first use.
CCommletApp& CommletApp();

} // namespace commlet
