#include "BlockDialogFixture.h"

#include "ModalLoopDriver.h"
#include "SettingsTestFolder.h"

#include <BlockFile.h>
#include <BlockLists.h>
#include <RegisteredMessages.h>
#include <SettingsFiles.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>

namespace blocktest {

std::vector<std::string> Texts(const CListCtrl& list)
{
    std::vector<std::string> texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts.push_back(list.GetItemText(row, 0));
    return texts;
}

std::vector<std::string> Texts(const CListBox& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetCount(); ++i) {
        std::string text;
        list.GetText(i, text);
        texts.push_back(text);
    }
    return texts;
}

// Compares column 0 only and gives the first match, or -1 if no row has the text.
int RowOf(const CListCtrl& list, const std::string& text)
{
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetItemText(row, 0) == text)
            return row;
    return -1;
}

std::vector<FakePageFrame::Received> FakePageFrame::Of(UINT message) const
{
    std::vector<Received> out;
    for (const Received& r : received)
        if (r.message == message)
            out.push_back(r);
    return out;
}

// Texts and records are copied, because lParam points to the sender's data, which need not outlive
// the call. A message with a null lParam or another wParam than the one expected falls through to
// the logging base.
LRESULT FakePageFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == g_msgDownloadKx) {
        received.push_back({message, wParam, {}, {}});
        return 0;
    }
    if (message == g_msgCompileData && wParam == blocks::kBlockChosen && lParam) {
        received.push_back({message, wParam, *reinterpret_cast<const std::string*>(lParam), {}});
        return blockChoiceAnswer;
    }
    if (message == g_msgCompileDragData && lParam) {
        const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
        received.push_back({message, wParam, record->text, record->stock});
        return 1;
    }
    return LoggingWnd::WindowProc(message, wParam, lParam);
}

void BlockDialogTest::SetUp()
{
    MakeTestStockTables();
    const std::pair<const char*, const char*> names[] = {
        {"600000", "东方材料"}, {"600001", "长河电力"}, {"600002", "远山科技"}};
    // sizeof measures the name array without evaluating the call, so each copy is bounded by the
    // field. The tables have to exist before this.
    kx::CopyTruncated(Shenzhen()->name, sizeof Shenzhen()->name, "深南实业");
    kx::CopyTruncated(Stock(0x1206, "300001")->name, sizeof Shenzhen()->name, "北岭生物");
    for (const auto& [code, name] : names)
        kx::CopyTruncated(Stock(0x1101, code)->name, sizeof Stock(0x1101, code)->name, name);
    // Files left by an earlier test would otherwise show up as blocks in this one.
    ClearBlockFolder();
    ASSERT_TRUE(frame.CreateAt(CRect(0, 0, 40, 40)));
    manager.active = &page;
    page.manager = &manager;
    GetBlockHostHooks().activeChildFrame = [this] { return static_cast<CWnd*>(&frame); };
}

void BlockDialogTest::TearDown()
{
    // The hooks hold this fixture, so they go before the frame they hand out is destroyed.
    GetBlockHostHooks() = {};
    frame.DestroyWindow();
}

void BlockDialogTest::WriteBlock(const std::string& name, const std::vector<StockCode>& codes)
{
    WriteBlockBytes(name, BlockBytes(codes));
}

void BlockDialogTest::WriteBlockBytes(const std::string& name, const std::string& bytes)
{
    // A failed ASSERT leaves only this helper; the calling test records the failure and runs on.
    ASSERT_TRUE(kx::ReplaceFileAtomically(GetBlockFilePath(name), bytes));
}

std::string BlockDialogTest::BlockFileBytes(const std::string& name)
{
    std::string bytes;
    kx::ReadWholeFile(GetBlockFilePath(name), bytes);
    return bytes;
}

bool BlockDialogTest::BlockFileExists(const std::string& name)
{
    return kx::FileExists(GetBlockFilePath(name));
}

void BlockDialogTest::WriteDefinitions(const std::string& blockDef, const std::string& userDef)
{
    WriteTestFile(GetBlockDefPath(), blockDef);
    WriteTestFile(GetUserBlockDefPath(), userDef);
    // The files were written past the profile cache, so without the flush a dialog could still
    // read the old definitions.
    kx::FlushProfileCache();
}

IniImage BlockDialogTest::ReadIni(const std::string& path)
{
    kx::FlushProfileCache();
    IniImage image;
    for (const std::string& section : blocks::KeysOf(nullptr, path))
        image[section] = blocks::KeysOf(section.c_str(), path);
    return image;
}

// DoModal blocks, so act is run by the driver once the dialog is visible. If act leaves the dialog
// open it is ended with IDCANCEL; if act closed it, the dialog's own result is returned. The check
// on Acted catches a dialog that never appeared, whose steps would otherwise be skipped unnoticed.
INT_PTR BlockDialogTest::RunModal(CDialog& dialog, const std::function<void()>& act)
{
    kxtest::ModalLoopDriver driver([&dialog] { return dialog.m_hWnd && dialog.IsWindowVisible(); },
                                   [&] {
                                       act();
                                       if (dialog.m_hWnd && dialog.IsWindowVisible())
                                           dialog.EndDialog(IDCANCEL);
                                   });
    const INT_PTR result = dialog.DoModal();
    EXPECT_TRUE(driver.Acted());
    return result;
}

}  // namespace blocktest
