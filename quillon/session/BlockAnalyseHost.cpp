#include "BlockAnalyseHost.h"

#include <BlockLists.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <WriteReadStandardConfig.h>
#include <kxplat/Window.h>

#include <algorithm>
#include <string>

namespace block_analyse_host {

enum Code : WPARAM { kGroups = 10, kRelease = 12, kRegister = 22 };
enum Answer : WPARAM { kAnswerGroups = 0, kAnswerBlocks = 2 };
constexpr char kAllBlocks[] = "所有板块";

BlockAnalyseBlock MakeBlock(const std::string& name)
{
    BlockAnalyseBlock block{name, {}};
    std::vector<StockCodeInfo*> members;
    GetPublicData()->LoadBlockFile(&members, name.c_str(), false, nullptr, nullptr, nullptr);
    block.stocks.assign(members.begin(), members.end());
    return block;
}

// Section names (or, with a section, its keys) of both definition files, first seen first.
std::vector<std::string> DefinitionNames(const char* section)
{
    std::vector<std::string> names;
    for (const std::string& file : {GetBlockDefPath(), GetUserBlockDefPath()}) {
        std::vector<std::string> read;
        ReadProfileSectionNames(section, read, file.c_str());
        for (std::string& name : read)
            if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(std::move(name));
    }
    return names;
}

}  // namespace block_analyse_host

bool BlockAnalyseHost::Answer(WPARAM code, LPARAM argument, LRESULT& answer)
{
    using namespace block_analyse_host;
    answer = 0;
    switch (code) {
    case kRegister:
        m_window = reinterpret_cast<CWnd*>(argument);
        return true;
    case kGroups:
        if (argument == 0)
            BuildGroups();
        else
            LoadCategory(size_t(argument));
        return true;
    case kRelease:
        Release();
        return true;
    default:
        return false;
    }
}

void BlockAnalyseHost::Release()
{
    m_groups.clear();
    m_owned.clear();
}

void BlockAnalyseHost::BuildGroups()
{
    using namespace block_analyse_host;
    Release();
    if (!GetPublicData())
        return;
    auto all = std::make_unique<BlockAnalyseGroup>();
    all->name = kAllBlocks;
    std::vector<std::string> names;
    GetPublicData()->ListBlocks(kListBlockFiles, &names, nullptr, nullptr);
    for (const std::string& name : names)
        all->blocks.push_back(MakeBlock(name));
    m_owned.push_back(std::move(all));
    for (const std::string& category : DefinitionNames(nullptr)) {
        auto group = std::make_unique<BlockAnalyseGroup>();
        group->name = category;  // its blocks come with the first selection of its tab
        m_owned.push_back(std::move(group));
    }
    for (const auto& group : m_owned)
        m_groups.push_back(group.get());
    if (m_window && ::IsWindow(m_window->m_hWnd))
        m_window->SendMessage(g_msgCompileData, kAnswerGroups, reinterpret_cast<LPARAM>(&m_groups));
}

void BlockAnalyseHost::LoadCategory(size_t index)
{
    using namespace block_analyse_host;
    if (index >= m_owned.size() || !GetPublicData())
        return;
    BlockAnalyseGroup& group = *m_owned[index];
    group.blocks.clear();
    for (const std::string& name : DefinitionNames(group.name.c_str()))
        group.blocks.push_back(MakeBlock(name));
    if (m_window && ::IsWindow(m_window->m_hWnd))
        m_window->SendMessage(g_msgCompileData, kAnswerBlocks, LPARAM(index));
}

BlockAnalyseHost& PageBlockAnalyse()
{
    static BlockAnalyseHost host;
    return host;
}
