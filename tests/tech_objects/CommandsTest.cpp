/*
 * Checks where an indicator's commands go and where its parameters come from. Commands for the
 * page arrive at a recording data manager, which the indicator finds without being handed it,
 * while parameters are read from a section of the main settings file.
 */
#include <MainDataManager.h>
#include <SettingsFiles.h>
#include <TechAnalysisKLine.h>

#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Records the page commands it is given with the title text they carry.
class RecordingDataManager : public CMainDataManager {
public:
    int RunPageCommand(UINT command, LPARAM parameter) override
    {
        // The parameter carries a pointer to the text set, so the title is copied out during the
        // call rather than kept as a pointer.
        commands.emplace_back(command, reinterpret_cast<const FigureTextSet*>(parameter)->text1);
        return 1;
    }
    std::vector<std::pair<UINT, std::string>> commands;
};

// A native indicator that names its settings section, as a subclass must.
class SectionedMike : public CTechAnalysisMIKE {
public:
    SectionedMike() { m_settingsSection = "NativeParams"; }
};

} // namespace

TEST(TechObjectCommands, IndicatorCommandsGoToThePageFrameWithTheTitle)
{
    RecordingDataManager manager;
    CTechAnalysisMIKE object;
    EXPECT_EQ(object.AdjustParams(), 1);
    EXPECT_EQ(object.RunCommand(28723, 0), 1);
    EXPECT_EQ(manager.commands, (std::vector<std::pair<UINT, std::string>>{{28721, "MIKE"}, {28723, "MIKE"}}));
    EXPECT_EQ(object.RunCommand(28719, 0), 0) << "the data copy runs here: no pane, nothing copied";
    EXPECT_EQ(manager.commands.size(), 2u);
}

TEST(TechObjectCommands, NativeParametersComeFromTheSettingsList)
{
    SectionedMike object;
    object.LoadParams("Missing");
    // A name without an entry leaves the built-in 25 in place and the key empty.
    EXPECT_EQ(object.GetMaxParam(), 25);
    EXPECT_EQ(object.GetParamKey(), "");
    // The entry must be in the file before the next LoadParams reads it.
    ASSERT_TRUE(WritePrivateProfileString("NativeParams", "MIKE", "12;40", GetMainSettingsFile().c_str()));
    object.LoadParams("MIKE");
    EXPECT_EQ(object.GetMaxParam(), 12) << "one parameter: the second value is not taken";
    EXPECT_EQ(object.GetParamKey(), "MIKE");
}
