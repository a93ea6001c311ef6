// The registry record of a page, the page registry file 页面设置.cfg and the
// names of the system pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Page-type ids the shell itself names.
enum PageTypeId : int32_t {
    kPageTypeChart = -1,        // 技术分析: the chart pages
    kPageTypeReport = 26201,    // 动态显示牌: the start page
    kPageTypeSplit = 26043,     // split pages
    kPageTypeSplitFrame = 28497,
};

struct PageInfo {
    std::string name;
    int32_t pageType = kPageTypeSplit;  // 页面ID: the page comes back as the kind it was saved as
    int32_t openType = 0;          // 打开类型; 2: opened through the market menu
    int32_t noResize = 0;          // 不允许改变窗口大小
    int32_t notOverwritable = 0;   // 不可覆盖
    int32_t group = 0;             // 所属组别
    int32_t showInMainMenu = 1;    // 在主菜单里显示
    int32_t autoZoom = 1;          // 自动缩放
    int32_t styleMask = 0xFFFF;    // 适用风格
    int32_t minWidth = 600;
    int32_t minHeight = 400;
    int32_t menuId = 0;            // the page's menu resource; 0: the default page menu
    int32_t hotKey = 0;            // 快键
    std::string description;       // 描述
    std::string fixedTabName;      // 固定分类页签名称
};

// The page type of a system page name (an extension is ignored, case is
// not), 0 when the name is no system page.
int32_t GetSystemPageType(const std::string& name);
// The system page name of a page type, empty when there is none.
std::string GetSystemPageName(int32_t pageType);
int IsSystemPageName(const PageInfo* info, int unused = 0);

class CPageSettingFile {
public:
    explicit CPageSettingFile(std::string path);

    const std::string& GetFileName() const { return m_path; }
    // 1 and the record filled when the name is a system page or a registered
    // user page; 0 otherwise (the record keeps what it had).
    int GetPageInfo(const std::string& name, PageInfo* info) const;
    // Hands the hot key and name of the page (of every registered page when
    // null) to the formula library's keyboard wizard.
    int PublishPageHotKeys(const PageInfo* page) const;
    // The value of the key in the page's section split at ","; the number
    // of entries, 0 without a page or value.
    int GetPageList(const std::string& key, std::vector<std::string>& out, const PageInfo* page) const;
    // Writes the value under the key in the page's section; nothing without a page.
    void SetPageList(const std::string& key, const std::string& value, const PageInfo* page) const;
    // Writes the page's own keys; nothing for an empty name, or for a page
    // marked not overwritable unless forced. 1 when written.
    int SavePage(const PageInfo* page, int force) const;
    // Removes a user page's section (pages of groups 1-20 are kept). 1 when removed.
    int DeletePage(const PageInfo* page) const;
    // -1 for a system page name, 1 for a registered user page, else 0.
    int PageExists(const PageInfo* page) const;
    // The registered user pages, in file order.
    std::vector<std::string> GetPageNames() const;

private:
    std::string m_path;
};

// 页面设置.cfg in the settings folder.
CPageSettingFile& GetPageSettingFile();

// The page file of a user page in the page folder; empty when the name
// could leave that folder (a separator, a drive colon or a dot name).
std::string GetPageFilePath(const std::string& pageName);
