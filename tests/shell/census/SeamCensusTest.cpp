// The census of the program's seams: after the program's own start-up and a
// login, every callable slot of the seam structs is filled and every
// registry the program looks things up in is complete, except the slots an
// open piece of work still owns (the pending list, which may only shrink)
// and the few left empty on purpose (the allow-list, each with its reason).
#include "LoggedInProgram.h"

#include <BuildPaths.h>

#include <KxDocTemplate.h>
#include <CutKinds.h>

#include <AlarmFlags.h>
#include <BarServices.h>
#include <BlockServices.h>
#include <CalcWorker.h>
#include <ChartToolServices.h>
#include <ClientStartup.h>
#include <CommandStates.h>
#include <ConfiguredLinks.h>
#include <DlgDisplayFields.h>
#include <DynNewsWnd.h>
#include <FrameSeams.h>
#include <GridBlockReport.h>
#include <GridHost.h>
#include <GridReportAnalysisBase.h>
#include <GridTableDetailBase.h>
#include <GridTableKeys.h>
#include <HistoryWindow.h>
#include <InfoBrowserServices.h>
#include <InfoMenuCommands.h>
#include <InfoTextCtrl.h>
#include <KxBaseView.h>
#include <KxFloatWnd.h>
#include <KxGridTable.h>
#include <KxHtmlView.h>
#include <LocalDataFiles.h>
#include <MainCommands.h>
#include <MemoInfoDataBrowseDlg.h>
#include <MenuRanges.h>
#include <NewsTreeCtrl.h>
#include <PageOpening.h>
#include <PanelServices.h>
#include <QuorCoolTab.h>
#include <QuoteWindowServices.h>
#include <CalcRouting.h>
#include <SettingsCommands.h>
#include <SettingsListBox.h>
#include <SettingsServices.h>
#include <TableBaseWnd.h>
#include <SettingsSheetServices.h>
#include <TableWindowHooks.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Slot {
    std::string name;
    bool filled;
};
using SlotList = std::vector<Slot>;

template <class T>
bool IsFilled(const T& slot)
{
    if constexpr (requires { slot.empty(); })
        return !slot.empty();
    else
        return static_cast<bool>(slot);
}
#define KX_SLOT(member) Slot{#member, IsFilled(seams.member)}

struct SeamStruct {
    const char* name;
    const char* header;
    std::function<SlotList()> slots;
};
#include "SeamStructs.inc"

// Seams kept as static function pointers of a class, filled by the start-up.
struct StaticSeam {
    const char* name;
    std::function<bool()> filled;
};
const StaticSeam kStaticSeams[] = {
    {"CTableBaseWnd::s_makeHtmlPane", [] { return CTableBaseWnd::s_makeHtmlPane != nullptr; }},
};

// Structs with callable members, and static function pointers, that are not
// process-wide seams, by reason.
const std::map<std::string, std::string> kNotSeams = {
    {"CQuorCoolTab::s_screenWidth", "the desktop's width by default; only a test replaces it"},
    {"CommTimerService", "a test's timer stand-in, installed whole; absent means the window timers"},
    {"FormulaValueAllocators", "installed whole by the formula engine of each deliverable: the program's start-up registers its own"},
    {"KxPictureResource", "a resource record: a picture's loader, not a call upward"},
    {"InfoIndexFill", "an argument record its caller fills for one call"},
    {"FormulaAlarmPage", "an argument record its caller fills for one call"},
    {"SelectionHostServices", "an argument record its caller fills for one call"},
    {"DataJobStarter", "an argument record its caller fills for one call"},
};

// Left empty on purpose: what this platform cannot have.
const std::map<std::string, std::string> kAllowedEmpty = {
    {"InfoBrowserHooks::createContentView", "optional: unset, the browser makes its HTML content pane itself"},
    {"CTableBaseWnd::s_makeReportGrid", "optional: unset, a report tab makes the report grid class by name"},
};

// Slots and registry entries that open work fills, with its area; this list only shrinks.
const std::map<std::string, std::string> kPending = {
    {"page template 28497", "no open issue names it yet: the forum page's view CViewNewSplit"},
    {"BarServices::infoPromptLayout",
     "no Part gives where the information configuration carries the hover prompts' \"%d,%d,%s\" texts; unset, a "
     "prompt shows the item's text at 400 x 300"},
    {"LocalStoreHooks::convertFuturesCode", "no Part gives the program's futures code form; unset, codes are filed as given"},
    {"LocalStoreHooks::formatMarketName", "the Parts name only the two securities markets, which the store names itself; the other markets' names are not given"},
};


const std::string& SourceRoot()
{
    static const std::string root = kxtest::BuildPath("source-root");
    return root;
}

// The body of the struct's declaration in the header text, or empty.
std::string StructBody(const std::string& text, const std::string& name)
{
    const std::regex opening("\\bstruct\\s+" + name + "\\s*(?:final\\s*)?\\{");
    std::smatch found;
    if (!std::regex_search(text, found, opening))
        return {};
    size_t end = size_t(found.position(0) + found.length(0));
    const size_t begin = end;
    for (int depth = 1; end < text.size() && depth; ++end)
        depth += text[end] == '{' ? 1 : text[end] == '}' ? -1 : 0;
    return text.substr(begin, end - begin);
}

// The callable members a struct body declares: std::function members and function pointers.
std::set<std::string> CallableMembers(const std::string& body)
{
    static const std::regex function("std::function<[^;{}]*?>\\s+(\\w+)\\s*(=[^;]*|\\{[^;]*\\})?;");
    static const std::regex pointer("\\(\\s*\\*\\s*(\\w+)\\s*\\)\\s*\\([^;]*\\)\\s*(=[^;]*)?;");
    std::set<std::string> names;
    for (const std::regex* form : {&function, &pointer})
        for (std::sregex_iterator it(body.begin(), body.end(), *form), end; it != end; ++it)
            names.insert((*it)[1]);
    return names;
}

// Every struct with callable members in the program's headers, with its header.
std::map<std::string, std::string> DeclaredSeamStructs()
{
    namespace fs = std::filesystem;
    static const std::regex opening("\\bstruct\\s+(\\w+)\\s*(?:final\\s*)?\\{");
    std::map<std::string, std::string> found;
    for (const char* folder : {"platform", "common", "quillon"})
        for (const auto& entry : fs::recursive_directory_iterator(SourceRoot() + "/" + folder)) {
            if (entry.path().extension() != ".h")
                continue;
            const std::string relative = fs::relative(entry.path(), SourceRoot()).string();
            const std::string text = kxtest::ReadSourceFile(relative);
            for (std::sregex_iterator it(text.begin(), text.end(), opening), end; it != end; ++it) {
                const std::string name = (*it)[1];
                if (name.rfind("AFX_", 0) != 0 && !CallableMembers(StructBody(text, name)).empty())
                    found.emplace(name, relative);
            }
        }
    return found;
}

// Every static function pointer a class of the program's headers declares,
// as "Class::member".
std::set<std::string> DeclaredStaticSeams()
{
    namespace fs = std::filesystem;
    static const std::regex pointer("\\bstatic\\s+[^;{}()]*\\(\\s*\\*\\s*(\\w+)\\s*\\)\\s*\\([^;{}]*\\)\\s*;");
    static const std::regex owner("\\b(?:class|struct)\\s+(\\w+)\\s*(?:final\\s*)?[:{]");
    std::set<std::string> found;
    for (const char* folder : {"platform", "common", "quillon"})
        for (const auto& entry : fs::recursive_directory_iterator(SourceRoot() + "/" + folder)) {
            if (entry.path().extension() != ".h")
                continue;
            const std::string text = kxtest::ReadSourceFile(fs::relative(entry.path(), SourceRoot()).string());
            for (std::sregex_iterator it(text.begin(), text.end(), pointer), end; it != end; ++it) {
                // The class is the last one opened before the declaration.
                const std::string before = text.substr(0, size_t(it->position(0)));
                std::string className;
                for (std::sregex_iterator c(before.begin(), before.end(), owner), stop; c != stop; ++c)
                    className = (*c)[1];
                found.insert(className + "::" + (*it)[1].str());
            }
        }
    return found;
}

class SeamCensus : public ::testing::Test {
protected:
    kxshelltest::LoggedInProgram program;
};

// The list of each struct names exactly what its header declares, and every
// struct with callable members is listed or said not to be a seam.
TEST(SeamCensusLists, NameEveryDeclaredSlot)
{
    std::set<std::string> listed;
    for (const SeamStruct& seams : kSeamStructs) {
        listed.insert(seams.name);
        std::set<std::string> names;
        // The lists are read without the program: a default-constructed
        // accessor is enough to learn the names.
        for (const Slot& slot : seams.slots())
            names.insert(slot.name);
        const std::set<std::string> declared = CallableMembers(StructBody(kxtest::ReadSourceFile(seams.header), seams.name));
        EXPECT_EQ(names, declared) << seams.name << " in " << seams.header << ": regenerate SeamStructs.inc";
    }
    for (const auto& [name, header] : DeclaredSeamStructs())
        EXPECT_TRUE(listed.count(name) || kNotSeams.count(name))
            << name << " (" << header << ") has callable members but is neither checked nor said not to be a seam";
    std::set<std::string> checked;
    for (const StaticSeam& seam : kStaticSeams)
        checked.insert(seam.name);
    const std::set<std::string> declared = DeclaredStaticSeams();
    for (const std::string& name : declared)
        EXPECT_TRUE(checked.count(name) || kNotSeams.count(name) || kAllowedEmpty.count(name))
            << name << " is a static function pointer but is neither checked nor said not to be a seam";
    for (const std::string& name : checked)
        EXPECT_TRUE(declared.count(name)) << name << " is checked but no header declares it";
}

TEST_F(SeamCensus, EverySlotIsFilledByTheProgramsStartUp)
{
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    std::vector<std::string> empty;
    std::set<std::string> seen;
    int total = 0;
    for (const SeamStruct& seams : kSeamStructs)
        for (const Slot& slot : seams.slots()) {
            const std::string name = std::string(seams.name) + "::" + slot.name;
            seen.insert(name);
            ++total;
            const bool excused = kAllowedEmpty.count(name) || kPending.count(name);
            if (!slot.filled && !excused)
                empty.push_back(name);
            EXPECT_FALSE(slot.filled && excused) << name << " is filled now: take it off its list";
        }
    for (const StaticSeam& seam : kStaticSeams) {
        ++total;
        const bool excused = kAllowedEmpty.count(seam.name) || kPending.count(seam.name);
        if (!seam.filled() && !excused)
            empty.push_back(seam.name);
        EXPECT_FALSE(seam.filled() && excused) << seam.name << " is filled now: take it off its list";
    }
    for (const std::string& name : empty)
        ADD_FAILURE() << name << " is empty after the program's start-up";
    std::cout << "[ census ] " << total << " slots, " << empty.size() << " empty, " << kPending.size()
              << " pending, " << kAllowedEmpty.size() << " allowed empty\n";
}

TEST_F(SeamCensus, EveryRegistryIsComplete)
{
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    std::vector<std::string> missing;
    // The chart view makes a region for these page types through its factories.
    for (int type = -1; type <= 400; ++type) {
        CutKind kind{};
        if (CutKindOfPageType(type, &kind) && !GetCutFactory(kind))
            missing.push_back("cut factory " + std::to_string(int(kind)) + " (page type " + std::to_string(type) + ")");
    }
    // The page types the program opens by type.
    for (int type : {-1, 26201, 30331, 28491, 28691, 30066, 28496, 28497, 26041, 26024, 26023, 26040, 30109, 26043})
        if (!FindPageTemplate(type))
            missing.push_back("page template " + std::to_string(type));
    // The commands whose action is a dialog.
    const auto& dialogs = CurrentMainCommandSeams().dialogs;
    for (UINT id : DialogCommandIds()) {
        const auto found = dialogs.find(id);
        if (found == dialogs.end() || !found->second)
            missing.push_back("dialog " + std::to_string(id));
    }
    for (const std::string& name : missing)
        if (!kPending.count(name) && !kAllowedEmpty.count(name))
            ADD_FAILURE() << name << " is missing after the program's start-up";
    for (const auto& [name, owner] : kPending)
        if (name.find("::") == std::string::npos)
            EXPECT_NE(std::find(missing.begin(), missing.end(), name), missing.end())
                << name << " is there now: take it off the pending list";
}

}  // namespace
