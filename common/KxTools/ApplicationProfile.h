// The application object's profile (Setting\JovixStar.ini), as far as the
// helpers here read it. The application installs its profile at start-up;
// until then (and in the libraries, which have no application object) the
// helpers behave as without an application object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ApplicationProfile {
public:
    virtual ~ApplicationProfile() = default;
    virtual int GetProfileInt(const char* section, const char* key, int defaultValue) = 0;
    virtual std::string GetProfileString(const char* section, const char* key, const char* defaultValue) = 0;
    // A profile that cannot be written answers false.
    virtual bool WriteProfileString(const char* /*section*/, const char* /*key*/, const char* /*value*/)
    {
        return false;
    }
    // Bytes as letters of the unsigned form, read back from either form.
    bool GetProfileBinary(const char* section, const char* key, std::vector<uint8_t>& bytes);
    bool WriteProfileBinary(const char* section, const char* key, const void* bytes, size_t length);
};

// The profile stays owned by the caller and must outlive its installation.
void SetApplicationProfile(ApplicationProfile* profile);
ApplicationProfile* GetApplicationProfile();
