// Named page styles of Setting\windowstyle.ini: the colour and hot-key
// templates, the page opened first after a connection, a default security
// and the index-bar setting. Every call reads the file.
#pragma once

#include "IniProfile.h"
#include "MarketRecords.h"

#include <cstdint>
#include <string>

struct WindowStyle {
    std::string name;
    std::string colourTemplate;
    std::string hotKeyTemplate;
    std::string defaultPage;
    StockCode defaultStock{};
    uint16_t indexBar = 0;
};

class CWindowStyleProfile : public CIniProfile {
public:
    // An empty name binds the profile to Setting\windowstyle.ini.
    explicit CWindowStyleProfile(const std::string& fileName = {});

    std::string GetProfileFileName() override { return m_fileName; }
    std::string GetCurrentStyleName();
    // True when the style names a default page; an empty name leaves the
    // record unchanged.
    bool LoadStyle(const std::string& name, WindowStyle& style);
    bool LoadCurrentStyle(WindowStyle& style) { return LoadStyle(GetCurrentStyleName(), style); }

private:
    std::string m_fileName;
};

// The process-wide profile, made on first use and kept to the end.
CWindowStyleProfile* GetWindowStyleProfile();
