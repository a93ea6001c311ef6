// The block menus of a page: the user's blocks and the system block groups
// under consecutive command ids, and a block command turned back into the
// report item of its block.
#include "ViewCutPage.h"

#include <BlockLists.h>
#include <PublicData.h>
#include <SettingsFiles.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TextTools.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/Menu.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace cutpageblockmenu {

constexpr int kUserList = 241;
constexpr int kSystemList = 242;
constexpr UINT kFirstUserBlock = 26237;
constexpr UINT kFirstUserBlockToAdd = 26258;
constexpr UINT kFirstUserBlockSecondSet = 27476;
constexpr UINT kFirstSystemBlock = 26265;
constexpr UINT kFirstSystemBlockSecondSet = 27497;
constexpr UINT kSystemBlocksCommand = 30099;
constexpr size_t kMaxUserBlocksInMenu = 20;
constexpr size_t kSystemBlocksPerColumn = 20;

struct BlockGroup {
    std::string name;
    std::vector<std::string> blocks;
};

std::vector<std::string> UserBlocks()
{
    std::vector<std::string> names;
    if (CPublicData* data = GetPublicData())
        data->ListBlocks(0xF0 | kListUserBlocks, &names, nullptr, nullptr);
    return names;
}

std::vector<BlockGroup> SystemGroups()
{
    std::vector<BlockGroup> groups;
    std::vector<std::string> names;
    ReadIniKeys(nullptr, names, GetBlockDefPath());
    for (const std::string& name : names) {
        if (name == kUserBlockSection)
            continue;
        BlockGroup group{name, {}};
        ReadIniKeys(name.c_str(), group.blocks, GetBlockDefPath());
        groups.push_back(std::move(group));
    }
    return groups;
}

// The block's line of the report-tab set: the user's file when its section
// has any keys, else the program's.
std::string TabLine(const std::string& section, const std::string& key)
{
    std::string file = GetSysPath(SysPathSetting) + "ReportTabUsr.ini";
    std::vector<std::string> keys;
    if (ReadIniKeys(section.c_str(), keys, file) == 0 || keys.empty())
        file = GetSysPath(SysPathSetting) + "ReportTab.ini";
    return ReadProfileStringGrow(section.c_str(), key.c_str(), "", file.c_str());
}

// A line's third part names the block's market when it is one hex number.
void ApplyTabLine(PageItem& item, const std::string& line)
{
    std::vector<std::string> parts;
    CPublicData::SplitText(line, ";", &parts);
    if (parts.size() < 3 || parts[2].find(',') != std::string::npos)
        return;
    item.code.marketType = static_cast<uint16_t>(std::strtoul(parts[2].c_str(), nullptr, 16));
}

void SetName(PageItem& item, const std::string& name)
{
    std::memset(item.name, 0, sizeof item.name);
    std::strncpy(item.name, name.c_str(), sizeof item.name - 1);
}

int ResolveBlock(PageItem& item, UINT id, int listKind)
{
    char section[16];
    std::snprintf(section, sizeof section, "%hx", static_cast<unsigned short>(item.code.marketType & 0xF000));
    if (listKind == kUserList) {
        const std::vector<std::string> users = UserBlocks();
        if (id < kFirstUserBlock || id - kFirstUserBlock >= users.size())
            return 0;
        const std::string& name = users[id - kFirstUserBlock];
        SetName(item, name);
        std::string line = TabLine(section, name);
        if (line.empty())
            line = TabLine(section, kOwnBlockName);
        ApplyTabLine(item, line);
        return 1;
    }
    UINT next = kFirstSystemBlock;
    for (const BlockGroup& group : SystemGroups()) {
        if (id >= next + group.blocks.size()) {
            next += static_cast<UINT>(group.blocks.size());
            continue;
        }
        if (id < next)
            return 0;
        const std::string& name = group.blocks[id - next];
        SetName(item, name);
        std::string line = TabLine(section, name);
        if (line.empty())
            line = TabLine(section, group.name);
        ApplyTabLine(item, line);
        return 1;
    }
    return 0;
}

int AppendUserBlocks(CMenu& menu, UINT firstId, const std::string& current)
{
    const std::vector<std::string> users = UserBlocks();
    if (!users.empty())
        menu.AppendMenu(MF_SEPARATOR);
    const size_t count = std::min(users.size(), kMaxUserBlocksInMenu);
    for (size_t i = 0; i < count; ++i) {
        const UINT checked = !current.empty() && kx::EqualsNoCase(users[i], current) ? UINT(MF_CHECKED) : 0u;
        menu.AppendMenu(MF_STRING | checked, firstId + i, users[i].c_str());
    }
    return static_cast<int>(count);
}

int AppendSystemGroups(CMenu& menu, UINT firstId, const std::string& current)
{
    const std::vector<BlockGroup> groups = SystemGroups();
    if (groups.empty())
        return 0;
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, kSystemBlocksCommand, "系统板块...");
    menu.AppendMenu(MF_SEPARATOR);
    UINT id = firstId;
    for (const BlockGroup& group : groups) {
        CMenu popup;
        popup.CreatePopupMenu();
        for (size_t i = 0; i < group.blocks.size(); ++i, ++id) {
            UINT flags = MF_STRING;
            if (i > 0 && i % kSystemBlocksPerColumn == 0)
                flags |= MF_MENUBARBREAK;
            if (!current.empty() && kx::EqualsNoCase(group.blocks[i], current))
                flags |= MF_CHECKED;
            popup.AppendMenu(flags, id, group.blocks[i].c_str());
        }
        // The menu owns its popups and frees them with itself.
        menu.AppendMenu(MF_POPUP, popup.Detach().id, group.name.c_str());
    }
    return static_cast<int>(groups.size());
}

}  // namespace cutpageblockmenu

int CViewCutPage::BuildBlockMenu(PageItem* item, CMenu* menu, UINT firstId,
                                 std::vector<std::unique_ptr<CMenu>>* created, int listKind,
                                 const std::string& currentName, int idSet, const std::string& file, int extra)
{
    using namespace cutpageblockmenu;
    (void)created, (void)file, (void)extra;
    if (!menu)
        return item ? ResolveBlock(*item, firstId, listKind) : 0;
    if (firstId == kFirstUserBlock || firstId == kFirstUserBlockToAdd)
        return AppendUserBlocks(*menu, firstId == kFirstUserBlock && idSet == 1 ? kFirstUserBlockSecondSet : firstId,
                                currentName);
    if (firstId == kFirstSystemBlock || firstId == 26566 || (firstId >= 41223 && firstId <= 41225)) {
        UINT first = firstId;
        if (firstId == kFirstSystemBlock && idSet == 1)
            first = kFirstSystemBlockSecondSet;
        else if (firstId >= 41223)
            first = 41237;
        return AppendSystemGroups(*menu, first, currentName);
    }
    return 0;
}
