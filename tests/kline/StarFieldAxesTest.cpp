/*
 * Checks the pair of fields plotted on the star field's axes: how they load from the profile,
 * change by menu command and show up as menu marks. Each test gets its own profile file, and a
 * StarFieldAxes built on it reads the sections 星空图X and 星空图Y, filling a nearly empty one. Commands
 * then change the fields and write them back under "Current". The tests read the file directly, so
 * they see what was stored as well as what the object holds.
 */
#include "StarFieldAxes.h"

#include <WriteReadStandardConfig.h>

#include <kxplat/Menu.h>
#include <kxplat/WinApp.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The application profile pointed at a fresh file for each test.
class StarFieldAxesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = AfxGetApp();
        if (!app) {
            ownApp = std::make_unique<CWinApp>("Quillon");
            app = ownApp.get();
        }
        path = ::testing::TempDir() + "star-axes.ini";
        // A file left by an earlier run would already hold keys and could stop the default
        // filling.
        std::remove(path.c_str());
        oldProfile = app->m_pszProfileName;
        app->m_pszProfileName = strdup(path.c_str());
    }
    void TearDown() override
    {
        // The fixture owns the strdup copy, so it frees that and then puts the old pointer back.
        std::free(const_cast<char*>(app->m_pszProfileName));
        app->m_pszProfileName = oldProfile;
        std::remove(path.c_str());
    }

    // A missing key and a key holding 0 both read as 0.
    int Read(const char* section, const char* key) { return GetProfileIntFrom(section, key, 0, path.c_str()); }

    std::unique_ptr<CWinApp> ownApp;
    CWinApp* app = nullptr;
    std::string path;
    const char* oldProfile = nullptr;
};

TEST_F(StarFieldAxesTest, FillsNearlyEmptySectionsWithTheDefaults)
{
    WriteProfileIntTo("星空图Y", "Current", 10050, path.c_str());  // one key: still filled
    WriteProfileIntTo("星空图X", "Current", 11151, path.c_str());
    WriteProfileIntTo("星空图X", "29400", 11190, path.c_str());  // two keys: left alone
    StarFieldAxes axes(app);
    EXPECT_EQ(axes.XField(), 11151);
    EXPECT_EQ(axes.YField(), 10050);
    // Section X kept its two keys, so 29401 is still absent. Section Y was filled, with 29430
    // present and 29431 absent.
    EXPECT_EQ(Read("星空图X", "29401"), 0);
    EXPECT_EQ(Read("星空图Y", "29421"), 10055);
    EXPECT_EQ(Read("星空图Y", "29430"), 10072);
    EXPECT_EQ(Read("星空图Y", "29431"), 0);

    std::remove(path.c_str());
    StarFieldAxes fresh(app);
    EXPECT_EQ(fresh.XField(), StarFieldAxes::kDefaultX);
    EXPECT_EQ(fresh.YField(), StarFieldAxes::kDefaultY);
    EXPECT_EQ(Read("星空图X", "29405"), 11182);
    EXPECT_EQ(Read("星空图X", "29406"), 11182);
}

TEST_F(StarFieldAxesTest, CommandsChangeAndStoreTheFields)
{
    StarFieldAxes axes(app);
    EXPECT_TRUE(axes.OnCommand(kStarChangeField));
    EXPECT_EQ(axes.YField(), 10057);
    EXPECT_EQ(Read("星空图X", "Current"), 11157);
    EXPECT_EQ(Read("星空图Y", "Current"), 10057);

    EXPECT_TRUE(axes.OnCommand(29401));
    EXPECT_EQ(axes.XField(), 11172);
    EXPECT_EQ(Read("星空图X", "Current"), 11172);
    EXPECT_TRUE(axes.OnCommand(29424));
    EXPECT_EQ(axes.YField(), 10057);

    WriteProfileIntTo("星空图X", "29410", 0, path.c_str());
    EXPECT_TRUE(axes.OnCommand(29410));  // handled, field unchanged
    EXPECT_EQ(axes.XField(), 11172);
    // 29420 and 29441 are not candidates, so the caller is told the command was not handled.
    EXPECT_FALSE(axes.OnCommand(29420));
    EXPECT_FALSE(axes.OnCommand(29441));
}

TEST_F(StarFieldAxesTest, MenuMarksTheFirstMatchingCandidates)
{
    StarFieldAxes axes(app);
    axes.OnCommand(29406);  // 11182, also held by 29405
    axes.OnCommand(kStarPriceField);
    axes.OnCommand(29405);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    for (UINT id : {29389u, 29390u, 29400u, 29405u, 29406u, 29421u, 29424u})
        menu.AppendMenu(MF_STRING, id, "x");
    axes.MarkMenu(&menu);
    const auto checked = [&](UINT id) { return (menu.GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0; };
    // Both 29405 and 29406 hold 11182, and the lower id gets the mark.
    EXPECT_TRUE(checked(29405));
    EXPECT_FALSE(checked(29406));
    EXPECT_FALSE(checked(29400));
    EXPECT_FALSE(checked(29389));  // X is no longer 流通A股

    axes.OnCommand(kStarChangeField);
    CMenu second;
    ASSERT_TRUE(second.CreatePopupMenu());
    for (UINT id : {29389u, 29390u, 29424u})
        second.AppendMenu(MF_STRING, id, "x");
    axes.MarkMenu(&second);
    // X is 11157 again and Y is 10057, which candidate 29424 holds too, so both entries are
    // marked.
    EXPECT_TRUE((second.GetMenuState(29390, MF_BYCOMMAND) & MF_CHECKED) != 0);
    EXPECT_TRUE((second.GetMenuState(29424, MF_BYCOMMAND) & MF_CHECKED) != 0);
    EXPECT_FALSE((second.GetMenuState(29389, MF_BYCOMMAND) & MF_CHECKED) != 0);
}

} // namespace
