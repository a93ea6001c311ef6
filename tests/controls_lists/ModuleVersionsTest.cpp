/*
 * Writes small files with and without an embedded module tag and checks how the tags are found,
 * listed and turned into the rows of the about dialog. A folder scan reads the tag of each
 * matching file and yields a text line, which the dialog splits into a numbered name and a
 * shortened version. The last two tests leave the made-up files aside and read the tags of the
 * built binaries, so these must exist at the expected paths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildPaths.h"
#include "GuiTestSupport.h"
#include "ModuleTag.h"
#include "ModuleVersions.h"
#include "VerInfoDlg.h"
#include "kxplat/File.h"
#include "kxplat/FileSystem.h"
#include "kxplat/ListCtrl.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/Picture.h"

namespace {

// Lays a tag out as marker, zero byte, name, zero byte, version, zero byte. The bytes around it
// make sure the marker is searched for and not expected at the start of the file.
std::string Tag(const std::string& name, const std::string& version)
{
    return "header bytes" + kxmoduletag::Marker() + std::string(1, '\0') + name + std::string(1, '\0') + version +
           std::string(1, '\0') + "trailing bytes";
}

class ModuleFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = kx::GetProgramFolder() + "module-scan\\";
        ASSERT_TRUE(kx::CreateFolderChain(folder));
        // The cases are two complete tags, a tag with empty fields, a file without a tag, an empty
        // file, and a tagged file that the "*.bin" pattern must leave out.
        const std::pair<const char*, std::string> files[] = {
            {"a.bin", Tag("甲模块", "E015.14.06.10")},
            {"b.bin", Tag("乙模块", "D015.14.06.11")},
            {"c.bin", "x" + kxmoduletag::Marker() + std::string(3, '\0')},  // the marker with an empty name
            {"d.bin", "no tag in here"},
            {"e.bin", ""},
            {"f.txt", Tag("丙模块", "D1")},  // another pattern
        };
        for (const auto& [name, bytes] : files)
            ASSERT_TRUE(kx::ReplaceFileAtomically(folder + name, bytes, false));
    }
    std::string folder;
};

TEST_F(ModuleFolder, TaggedFilesAreListedInNameOrder)
{
    std::vector<std::string> lines;
    // The result only tells that something was found: it is 1 although three lines are returned.
    EXPECT_EQ(ListModuleVersions(folder + "*.bin", &lines, 1), 1);
    // With 1 as the last argument a line reads name(file), tab, version; with 0 it is the version
    // alone. A tag with an empty name is still listed, whereas files without a tag do not appear.
    EXPECT_EQ(lines, (std::vector<std::string>{"甲模块(a.bin)\tE015.14.06.10", "乙模块(b.bin)\tD015.14.06.11", "(c.bin)\t"}));
    lines.clear();
    ListModuleVersions(folder + "*.bin", &lines, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"E015.14.06.10", "D015.14.06.11", ""}));

    std::vector<ModuleVersionRecord> records;
    EXPECT_EQ(ScanModuleVersions(folder + "*.bin", &records), 1);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].strFileName, "b.bin");
    EXPECT_STREQ(records[1].szVersion, "D015.14.06.11");

    lines.clear();
    EXPECT_EQ(ListModuleVersions(folder + "*.none", &lines, 1), 0) << "no file matches";
    EXPECT_TRUE(lines.empty());
}

TEST_F(ModuleFolder, AboutRowsNumberTheModulesAndHideTheKindOfTheVersion)
{
    std::vector<std::string> lines;
    ListModuleVersions(folder + "*.bin", &lines, 1);
    EXPECT_EQ(CVerInfoDlg::RowOfLine(1, lines[0]), (std::pair<std::string, std::string>{"1、甲模块(a.bin)", "5.14.06.10"}));
    EXPECT_EQ(CVerInfoDlg::RowOfLine(2, lines[1]).first, "2、乙模块(b.bin)");
    // An empty version must stay empty; there are no three characters to drop.
    EXPECT_EQ(CVerInfoDlg::RowOfLine(3, lines[2]), (std::pair<std::string, std::string>{"3、(c.bin)", ""}));
}

TEST(ModuleTag, LongNamesAndVersionsAreCutToTheirPlaces)
{
    const std::string path = kx::GetProgramFolder() + "long-tag.bin";
    std::string longName;
    for (int i = 0; i < 40; ++i)
        longName += "长";  // 80 bytes
    ASSERT_TRUE(kx::ReplaceFileAtomically(path, Tag(longName, "E015.14.06.10.99.99"), false));
    ModuleTagBuffer tag;
    ASSERT_EQ(ReadModuleTag(path, &tag), 1);
    // Each character takes two bytes, so the 63rd byte would be the first half of the 32nd
    // character. The name is cut back to 62 bytes to keep it readable.
    EXPECT_EQ(tag.Name().size(), 62u) << "63 bytes hold 31 whole characters";
    // The version has 19 characters, of which the first 15 are kept.
    EXPECT_EQ(tag.Version(), "E015.14.06.10.9");
    EXPECT_EQ(ReadModuleTag(kx::GetProgramFolder() + "missing.bin", &tag), 0);
    // A search in zero bytes finds nothing, even though the byte at the pointer would match.
    EXPECT_EQ(FindBytes(reinterpret_cast<const uint8_t*>("abc"), 0, "a"), nullptr);
}

TEST(ModuleTag, TheBuiltDeliverablesCarryTheirTags)
{
    struct Case {
        std::string file;
        const char* name;
        const char* version;
    };
    // The expected names and versions must be changed together with the tags built into these
    // binaries.
    const Case cases[] = {
        {kxtest::BuildPath("program-file"), "客户端主程序", "E015.14.06.10"},
        {kxtest::BuildPath("formix-file"), "公式管理动态库", "D015.14.06.10"},
        {kx::GetProgramFolder() + "libCommlet.so", "通讯管理动态库", "D015.14.06.10"},
    };
    for (const Case& c : cases) {
        ModuleTagBuffer tag;
        ASSERT_EQ(ReadModuleTag(c.file, &tag), 1) << c.file;
        EXPECT_EQ(tag.Name(), c.name);
        EXPECT_EQ(tag.Version(), c.version);
    }
}

TEST(VerInfoDlg, TheVersionFaceListsTheLibrariesBesideTheProgram)
{
    CVerInfoDlg dialog(kAboutVersionsTemplate);
    ASSERT_TRUE(dialog.Create(kAboutVersionsTemplate));
    auto* list = static_cast<CListCtrl*>(dialog.GetDlgItem(kAboutModuleList));
    ASSERT_NE(list, nullptr);
    // At least one row is required before the first one is read below.
    ASSERT_GE(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 0), "1、通讯管理动态库(libCommlet.so)");
    EXPECT_EQ(list->GetItemText(0, 1), "5.14.06.10");
    dialog.ShowWindow(SW_SHOW);
    // The condition is never true, so pumping ends by the time limit, which lets the dialog paint
    // before it is captured.
    KxPumpMessagesUntil([] { return false; }, 50);
    const auto canvas = kxtest::CaptureWindow(dialog.m_hWnd);
    EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, (kx::GetProgramFolder() + "about.png").c_str(), KxPictureFormat::Png));
    dialog.DestroyWindow();
}

}  // namespace
