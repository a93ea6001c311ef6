#include "PageInfo.h"

#include "FormixModule.h"

#include <KeyboardEntries.h>
#include <RunLog.h>
#include <SysPath.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>

#include <array>

namespace {

struct SystemPage {
    const char* name;
    int32_t pageType;
};

// The pages the program opens by type; user pages live in the registry file.
constexpr std::array<SystemPage, 11> kSystemPages{{
    {"动态显示牌", kPageTypeReport},
    {"技术分析", kPageTypeChart},
    {"两股对比", 30109},
    {"明细表", 26023},
    {"报表分析", 26024},
    {"多图组合", 30066},
    {"数据搜索页面", 26041},
    {"特色资料浏览", 26040},
    {"资料浏览", 28491},
    {"浏览器", 28691},
    {"信息树浏览", 28496},
}};

std::string WithoutExtension(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

int32_t ReadPageInt(const std::string& section, const char* key, int32_t fallback, const std::string& file)
{
    return static_cast<int32_t>(GetPrivateProfileInt(section.c_str(), key, fallback, file.c_str()));
}

std::string ReadPageText(const std::string& section, const char* key, const std::string& file)
{
    char buffer[256] = {};
    GetPrivateProfileString(section.c_str(), key, "", buffer, sizeof buffer, file.c_str());
    return buffer;
}

}  // namespace

int32_t GetSystemPageType(const std::string& name)
{
    const std::string bare = WithoutExtension(name);
    for (const SystemPage& page : kSystemPages)
        if (kx::CompareNoCase(bare, page.name) == 0)
            return page.pageType;
    return 0;
}

std::string GetSystemPageName(int32_t pageType)
{
    for (const SystemPage& page : kSystemPages)
        if (page.pageType == pageType)
            return page.name;
    return {};
}

int IsSystemPageName(const PageInfo* info, int)
{
    return info && GetSystemPageType(info->name) != 0 ? 1 : 0;
}

CPageSettingFile::CPageSettingFile(std::string path) : m_path(std::move(path)) {}

int CPageSettingFile::GetPageList(const std::string& key, std::vector<std::string>& out, const PageInfo* page) const
{
    out.clear();
    if (!page || page->name.empty())
        return 0;
    const std::string value = ReadPageText(page->name, key.c_str(), m_path);
    size_t start = 0;
    while (start < value.size()) {
        const size_t comma = value.find(',', start);
        const size_t end = comma == std::string::npos ? value.size() : comma;
        if (end > start)
            out.push_back(value.substr(start, end - start));
        start = end + 1;
    }
    return static_cast<int>(out.size());
}

void CPageSettingFile::SetPageList(const std::string& key, const std::string& value, const PageInfo* page) const
{
    if (page && !page->name.empty())
        WritePrivateProfileString(page->name.c_str(), key.c_str(), value.c_str(), m_path.c_str());
}

int CPageSettingFile::GetPageInfo(const std::string& name, PageInfo* info) const
{
    if (!info || name.empty())
        return 0;
    if (const int32_t type = GetSystemPageType(name)) {
        info->name = WithoutExtension(name);
        info->pageType = type;
        return 1;
    }
    char probe[8] = {};  // only whether the page has a section of its own
    if (!kx::FileExists(m_path) || GetPrivateProfileSection(name.c_str(), probe, sizeof probe, m_path.c_str()) == 0)
        return 0;
    info->name = name;
    // A page from before the page's kind was kept is a split page.
    const int32_t pageType = ReadPageInt(name, "页面ID", 0, m_path);
    info->pageType = pageType ? pageType : kPageTypeSplit;
    info->hotKey = ReadPageInt(name, "快键", 0, m_path);
    info->notOverwritable = ReadPageInt(name, "不可覆盖", 0, m_path);
    info->noResize = ReadPageInt(name, "不允许改变窗口大小", 0, m_path);
    info->autoZoom = ReadPageInt(name, "自动缩放", 1, m_path);
    info->showInMainMenu = ReadPageInt(name, "在主菜单里显示", 1, m_path);
    info->group = ReadPageInt(name, "所属组别", 0, m_path);
    info->openType = ReadPageInt(name, "打开类型", 0, m_path);
    info->description = ReadPageText(name, "描述", m_path);
    info->fixedTabName = ReadPageText(name, "固定分类页签名称", m_path);
    return 1;
}

int CPageSettingFile::PublishPageHotKeys(const PageInfo* page) const
{
    if (!IsFormixBound())
        return 0;
    KeyboardHotKeyList hotKeys;
    if (page) {
        hotKeys.push_back({page->hotKey, page->name});
    } else {
        std::vector<std::string> names;
        ReadProfileSectionNames(nullptr, names, m_path.c_str());
        for (const std::string& name : names) {
            PageInfo info;
            if (GetPageInfo(name, &info))
                hotKeys.push_back({info.hotKey, info.name});
        }
    }
    ExpressRequest request(kKeyboardListRequest);
    request.pObject = &hotKeys;
    return static_cast<int>(g_formixModule->OpenExpress(kKeyboardPageHotKeys, &request));
}

int CPageSettingFile::SavePage(const PageInfo* page, int force) const
{
    if (!page || page->name.empty() || (page->notOverwritable && !force))
        return 0;
    const char* section = page->name.c_str();
    const auto writeInt = [&](const char* key, int32_t value) {
        WritePrivateProfileString(section, key, std::to_string(value).c_str(), m_path.c_str());
    };
    writeInt("快键", page->hotKey);
    WritePrivateProfileString(section, "描述", page->description.c_str(), m_path.c_str());
    writeInt("页面ID", page->pageType);
    writeInt("不可覆盖", page->notOverwritable);
    WritePrivateProfileString(section, "固定分类页签名称", page->fixedTabName.c_str(), m_path.c_str());
    writeInt("不允许改变窗口大小", page->noResize);
    return 1;
}

int CPageSettingFile::DeletePage(const PageInfo* page) const
{
    if (!page || page->name.empty() || IsSystemPageName(page))
        return 0;
    PageInfo stored;
    if (!GetPageInfo(page->name, &stored) || (stored.group >= 1 && stored.group <= 20))
        return 0;
    WriteRunLog(kx::Format("删除页面:%s", page->name.c_str()));
    return WritePrivateProfileString(page->name.c_str(), nullptr, nullptr, m_path.c_str()) ? 1 : 0;
}

int CPageSettingFile::PageExists(const PageInfo* page) const
{
    if (!page)
        return 0;
    if (IsSystemPageName(page))
        return -1;
    PageInfo stored;
    return GetPageInfo(page->name, &stored) ? 1 : 0;
}

std::vector<std::string> CPageSettingFile::GetPageNames() const
{
    std::vector<std::string> names;
    if (kx::FileExists(m_path))
        ReadProfileSectionNames(nullptr, names, m_path.c_str());
    return names;
}

std::string GetPageFilePath(const std::string& pageName)
{
    if (pageName.empty() || pageName == "." || pageName == "..")
        return {};
    for (size_t i = 0; i < pageName.size(); i += kx::CharLength(pageName, i)) {
        const char c = pageName[i];
        if (c == '\\' || c == '/' || c == ':')
            return {};
    }
    return GetSysPath(SysPathSavePageInfo) + pageName + ".qte";
}

CPageSettingFile& GetPageSettingFile()
{
    static CPageSettingFile file(GetSysPath(SysPathSetting) + "页面设置.cfg");
    return file;
}
