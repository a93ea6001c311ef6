#include "WindowStyle.h"

#include "SysPath.h"

#include <cstring>
#include <new>
#include <vector>

namespace {
constexpr const char* kStyleSection = "页面风格";
constexpr const char* kDefaultPage = "动态显示牌";
constexpr int kDefaultIndexBar = 4096;
}  // namespace

CWindowStyleProfile::CWindowStyleProfile(const std::string& fileName)
    : m_fileName(fileName.empty() ? GetSysPath(SysPathSetting) + "windowstyle.ini" : fileName)
{
}

std::string CWindowStyleProfile::GetCurrentStyleName() { return GetProfileString(kStyleSection, "当前风格", ""); }

bool CWindowStyleProfile::LoadStyle(const std::string& name, WindowStyle& style)
{
    if (name.empty())
        return false;
    const char* section = name.c_str();
    style.name = name;
    style.colourTemplate = GetProfileString(kStyleSection, "配色模板", "");
    style.hotKeyTemplate = GetProfileString(section, "快键模板", "");
    style.defaultPage = GetProfileString(section, "默认页面", kDefaultPage);
    style.indexBar = static_cast<uint16_t>(GetProfileInt(section, "指数条", kDefaultIndexBar));
    if (style.defaultPage.empty())
        return false;
    std::vector<uint8_t> bytes;
    if (GetProfileBinary(section, "默认股票", bytes) && bytes.size() == sizeof(StockCode))
        std::memcpy(&style.defaultStock, bytes.data(), sizeof(StockCode));
    return true;
}

CWindowStyleProfile* GetWindowStyleProfile()
{
    static CWindowStyleProfile* instance = new (std::nothrow) CWindowStyleProfile;  // kept to process exit
    return instance;
}
