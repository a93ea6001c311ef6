// Favourite groups in the application profile: the value's text form, key
// order, and nothing written without an application object.
#include "BarProfileFixture.h"
#include "FavoriteStore.h"
#include "GuiTestSupport.h"

#include <kxplat/ComboBox.h>
#include <kxplat/Profile.h>

namespace {

using bartest::ProfileTest;

// Runs the favourite group functions against the fixture's profile file, writing a value there and
// reading it back through the store. Loading splits a value into groups and items, saving joins
// them again, and reading the keys feeds a string list and a combo box. The store reaches the file
// only while the fixture's application object lives, so the last test drops it and compares the
// file's text.
class FavoriteStoreTest : public ProfileTest {};

TEST_F(FavoriteStoreTest, GroupsLoadFromTheValueAndSaveBackTheSameText)
{
    WritePrivateProfileString(kFavoriteSection, "趋势", "A,x,y;B", profile.c_str());
    std::vector<FavoriteGroup> groups;
    ASSERT_EQ(LoadFavoriteGroups("趋势", groups), 2);
    EXPECT_EQ(groups[0].name, "A");
    EXPECT_EQ(groups[0].items, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(groups[1].name, "B");
    EXPECT_TRUE(groups[1].items.empty());

    ASSERT_EQ(SaveFavoriteGroups("副本", groups), 1);
    char value[64] = {};
    GetPrivateProfileString(kFavoriteSection, "副本", "", value, sizeof value, profile.c_str());
    EXPECT_STREQ(value, "A,x,y;B");
}

TEST_F(FavoriteStoreTest, GroupsWithoutANameAreLeftOutAndALastOneLeavesTheSeparator)
{
    // A separator follows a named group once another group comes after it, even a nameless one
    // that is then skipped: A with x gives "A,x;". A nameless group in front leaves no mark.
    struct Case {
        std::vector<FavoriteGroup> groups;
        const char* value;
    } cases[] = {
        {{{"A", {"x"}}, {"", {"lost"}}}, "A,x;"},
        {{{"", {}}, {"B", {}}}, "B"},
        {{{"MA", {}}, {"KDJ", {}}}, "MA;KDJ"},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinFavoriteGroups(c.groups), c.value);
    EXPECT_EQ(SaveFavoriteGroups("", {{"A", {}}}), 0);
    EXPECT_FALSE(kx::FileExists(profile));
}

TEST_F(FavoriteStoreTest, KeysComeInFileOrderIntoListsAndBoxes)
{
    bartest::WriteWholeFile(profile, "[其他]\r\nk=1\r\n[我的收藏夹]\r\n乙=MA\r\n甲=KDJ\r\n缺省=VOL;MACD\r\n");
    std::vector<std::string> keys{"已有"};
    // Keys are appended and the list's new size is returned: 1 entry already there plus 3 keys
    // makes 4.
    EXPECT_EQ(ReadFavoriteKeys(keys), 4);
    EXPECT_EQ(keys, (std::vector<std::string>{"已有", "乙", "甲", "缺省"}));

    kxtest::LoggingWnd parent;
    ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 200, 200)));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 200), &parent, 1));
    combo.AddString("旧的");
    FillFavoriteCombo(&combo);
    // Filling empties the box first, so the old entry is gone and only the 3 keys count.
    ASSERT_EQ(combo.GetCount(), 3);
    std::string first;
    combo.GetLBText(0, first);
    EXPECT_EQ(first, "乙");
    parent.DestroyWindow();
}

TEST_F(FavoriteStoreTest, WithoutAnApplicationObjectNothingIsReadOrWritten)
{
    WritePrivateProfileString(kFavoriteSection, "趋势", "MA", profile.c_str());
    const std::string before = bartest::ReadWholeFile(profile);
    app.reset();
    WriteFavoriteEntry("新", "KDJ");
    std::vector<std::string> keys;
    EXPECT_EQ(ReadFavoriteKeys(keys), 0);
    std::vector<FavoriteGroup> groups;
    EXPECT_EQ(LoadFavoriteGroups("趋势", groups), 0);
    EXPECT_EQ(bartest::ReadWholeFile(profile), before);
}

}  // namespace
