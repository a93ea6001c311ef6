// Formula files: export of what is checked, import with the same-name note
// and the conflict prompt, the import at once, and formula files of another
// program read from byte images.
#include "FormixTestSupport.h"

#include <DlgFormulaMan.h>
#include <FormulaFileImport.h>
#include <FormulaLibExports.h>
#include <FormulaPrompt.h>
#include <FormulaSelectDlg.h>
#include <OpenRequests.h>

#include <ExchangeRecords.h>
#include <Expression.h>
#include <GuiTestSupport.h>
#include <ModalLoopDriver.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>

namespace {

// A formula file of another program, built record by record.
class ForeignFileBuilder {
public:
    // With the defaults a record is one the scan offers: type 3, a short source and no group. A
    // negative override means the length of text 1 is written as it really is.
    struct Record {
        int32_t type = 3;
        std::string name;
        std::string source = "CLOSE;";
        std::string group;
        int32_t textLengthOverride = -1;  // forces text 1's length
    };

    // Lays out a 20-byte header with the record count at offset 8, then one 4-byte table entry per
    // record, then the bodies back to back. An entry holds the offset where its body ends, less 4:
    // a single body of 100 bytes starts at 24 and ends at 124, so its entry is 120.
    std::vector<uint8_t> Build(const std::vector<Record>& records, int32_t tableEndShift = 0) const
    {
        std::vector<std::vector<uint8_t>> bodies;
        for (const Record& record : records)
            bodies.push_back(Body(record));
        std::vector<uint8_t> file(20 + 4 * records.size(), 0);
        Put(file, 8, int32_t(records.size()));
        // Bodies begin right after the table, so the running offset starts at the size of header
        // and table together.
        size_t at = file.size();
        for (size_t k = 0; k < bodies.size(); ++k) {
            at += bodies[k].size();
            // Only the last entry takes the shift, so a test can push the table past the file's
            // end while the earlier entries stay correct.
            Put(file, 20 + 4 * k, int32_t(at - 4) + (k + 1 == bodies.size() ? tableEndShift : 0));
        }
        for (const auto& body : bodies)
            file.insert(file.end(), body.begin(), body.end());
        return file;
    }

private:
    // Copies bytes instead of casting a pointer because offsets such as 26 are not aligned for an
    // int32_t. The four bytes must already exist; nothing is grown here.
    static void Put(std::vector<uint8_t>& bytes, size_t at, int32_t value) { std::memcpy(&bytes[at], &value, 4); }
    static void Append(std::vector<uint8_t>& bytes, int32_t value)
    {
        bytes.resize(bytes.size() + 4);
        Put(bytes, bytes.size() - 4, value);
    }
    // Writes a length and then the text without a terminator. The whole text is written whatever
    // length is claimed, so an override makes the length disagree with the bytes that follow.
    static void AppendText(std::vector<uint8_t>& bytes, const std::string& text, int32_t length = -1)
    {
        Append(bytes, length < 0 ? int32_t(text.size()) : length);
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    // Order matters, since fields after the fixed 30-byte head are found by walking the lengths
    // before them: value block, full name, source, description, notes block, group, and 16 closing
    // zero bytes.
    static std::vector<uint8_t> Body(const Record& record)
    {
        std::vector<uint8_t> body(30, 0);
        Put(body, 4, record.type);
        // The name field starts at 8 and takes at most 17 bytes, so byte 25 stays zero and ends
        // even a cut name before the parameter count at 26.
        std::memcpy(&body[8], record.name.data(), std::min<size_t>(record.name.size(), 17));
        Put(body, 26, 0);  // no parameter entries
        // One value block: a count of 1 and the value 1.0.
        Append(body, 1);
        const float one = 1.0f;
        // The value block is 28 bytes with the float at its front; the other 24 bytes stay zero.
        body.resize(body.size() + 28, 0);
        std::memcpy(&body[body.size() - 28], &one, 4);
        // Only this first text takes the override, so a false length throws off the reading of
        // everything behind it in the same body.
        AppendText(body, "全名" + record.name, record.textLengthOverride);
        AppendText(body, record.source);
        AppendText(body, "描述");
        // Block 4: the mark 9, then at offset 9 the notes' length and at 13 the notes.
        std::vector<uint8_t> block4(13, 0);
        Put(block4, 0, 9);
        const std::string notes = "用法";
        Put(block4, 9, int32_t(notes.size()));
        block4.insert(block4.end(), notes.begin(), notes.end());
        body.insert(body.end(), block4.begin(), block4.end());
        // Without a group, three fixed integers stand where the length and text of a group would
        // be. The scan has to read them as an empty name.
        if (record.group.empty()) {
            for (int32_t marker : {0, 8, 784})
                Append(body, marker);
        } else {
            AppendText(body, record.group);
        }
        body.resize(body.size() + 16, 0);
        return body;
    }
};

// Keeps the order of the scan, so the tests also check that formulas come out in file order.
std::vector<std::string> NamesOf(const ForeignFormulas& formulas)
{
    std::vector<std::string> names;
    for (const auto& formula : formulas)
        names.push_back(formula->name);
    return names;
}

TEST(ForeignFormulaFile, RecordsAreOfferedOnlyWhenTheyStayInsideTheirBounds)
{
    using Names = std::vector<std::string>;
    const ForeignFileBuilder builder;
    // The type-1 record sits between two others to show that skipping it does not lose the place
    // of the next one.
    const auto good = builder.Build({{3, "AAA", "MA(C,5);", "均线组"}, {1, "SKIP"}, {5, "COLOR"}});
    const ForeignFormulas formulas = ScanForeignFile(good);
    EXPECT_EQ(NamesOf(formulas), (Names{"AAA", "COLOR"})) << "a type-1 record is not offered";
    ASSERT_FALSE(formulas.empty());
    const ForeignFormula& first = *formulas[0];
    // The texts are a pointer with a length, so both are needed to make a string. Index 0 is the
    // full name, 1 the source, 2 the description and 3 the notes.
    EXPECT_EQ(std::string(first.texts[1].chars, size_t(first.texts[1].length)), "MA(C,5);");
    EXPECT_EQ(std::string(first.texts[3].chars, size_t(first.texts[3].length)), "用法");
    EXPECT_EQ(first.group, "均线组");
    EXPECT_EQ(formulas[1]->group, "") << "the empty-group marker";

    ForeignFileBuilder::Record overrun{3, "LONG"};
    overrun.textLengthOverride = 100000;
    EXPECT_EQ(NamesOf(ScanForeignFile(builder.Build({{3, "AAA"}, overrun}))), (Names{"AAA"}))
        << "the record that overruns is dropped, the others offered";
    // Here AAA is lost as well, though its own entry is right: a bad table refuses the whole file,
    // while a bad text length costs only its record.
    EXPECT_TRUE(ScanForeignFile(builder.Build({{3, "AAA"}, {3, "BBB"}}, 1000)).empty())
        << "a table past the file's end";

    std::vector<uint8_t> noRecords(64, 0);
    EXPECT_EQ(RecogniseFormulaFile(noRecords), FormulaFileKind::Unrecognised);
    EXPECT_EQ(RecogniseFormulaFile(good), FormulaFileKind::Foreign);
    std::vector<uint8_t> huge = good;
    // Multiplied by the 4-byte entry size in 32 bits this count wraps to -4, so a size check done
    // in that width would let it through.
    const int32_t count = 0x7FFFFFFF;
    std::memcpy(&huge[8], &count, 4);
    EXPECT_TRUE(ScanForeignFile(huge).empty()) << "a count the file cannot hold";
}

class FormulaFileTest : public FormixCoreTest {
protected:
    // A failed assertion in here makes the test framework skip the test body, so the tests can use
    // the manager without checking it again.
    void SetUp() override
    {
        FormixCoreTest::SetUp();
        // MACD gets a source of its own so that a later test can tell the exported text from a
        // changed one.
        host->AddFormula("MACD", 1, "平滑异同平均")->GetExp()->SetSource("DIF:CLOSE-OPEN;");
        host->AddFormula("KDJ", 1, "随机指标");
        host->AddFormula("XG", 2, "选股");
        CFormulaLibExports::OpenCompileWindow(host->m_hWnd, nullptr, 0);
        manager = Formix().manager;
        ASSERT_TRUE(manager);
        path = SettingPath("导出测试.exp");
        // A file left by an earlier run could pass for a fresh export, so it goes before the test
        // starts.
        kx::DeleteFilePath(path);
    }
    void TearDown() override
    {
        kx::DeleteFilePath(path);
        kx::DeleteFilePath(SettingPath("外来.fnc"));
        FormixCoreTest::TearDown();
    }
    // Answers the file dialog with the path, then acts in the selection dialog.
    void RunFileCommand(UINT command, const std::function<void(CFormulaSelectDlg&)>& act)
    {
        KxCommonDialogHookScope files([this](KxCommonDialogRequest& request) {
            // Message boxes are answered with OK and their text is kept; any other request is
            // taken as a file dialog and gets the path.
            if (request.kind == KxCommonDialogKind::MessageBox) {
                notices.push_back(request.text);
                return IDOK;
            }
            request.path = path;
            return IDOK;
        });
        kxtest::ModalLoopDriver driver([] { return ShownSelection() != nullptr; },
                                       [&] { act(*ShownSelection()); });
        manager->SendMessage(WM_COMMAND, command, 0);
    }
    // The cast gives null when another window is active, such as the conflict prompt, so the
    // driver waits until the selection dialog itself is in front.
    static CFormulaSelectDlg* ShownSelection()
    {
        auto* dialog = dynamic_cast<CFormulaSelectDlg*>(CWnd::FromHandle(::GetActiveWindow()));
        return dialog && dialog->IsWindowVisible() ? dialog : nullptr;
    }
    // Every item of the tree, top level first.
    static std::vector<HTREEITEM> AllItems(CFormulaTree& tree)
    {
        std::vector<HTREEITEM> items;
        for (HTREEITEM top = tree.GetRootItem(); top; top = tree.GetNextSiblingItem(top))
            items.push_back(top);
        // The list grows while it is walked, which yields the tree level by level. An index is
        // used because push_back may move the storage and invalidate iterators.
        for (size_t i = 0; i < items.size(); ++i)
            for (HTREEITEM child = tree.GetChildItem(items[i]); child; child = tree.GetNextSiblingItem(child))
                items.push_back(child);
        return items;
    }
    // Ticks the named formulas of a check-box tree as the user does.
    static void Tick(CFormulaTree& tree, const std::set<std::string>& names)
    {
        for (HTREEITEM item : AllItems(tree)) {
            const FormulaTreeItem* record = tree.RecordOf(item);
            if (record && record->IsFormula() && names.count(record->GetExpression()->GetName()))
                tree.ToggleCheck(item);
        }
    }
    // Checks exactly the named formulas of a check-box tree.
    static void CheckOnly(CFormulaTree& tree, const std::set<std::string>& names)
    {
        // Everything is cleared first because Tick only flips; after this the result does not
        // depend on how the dialog set the boxes when it opened.
        for (HTREEITEM item : AllItems(tree))
            tree.SetCheck(item, CFormulaTree::kUnchecked);
        Tick(tree, names);
    }
    static std::vector<std::string> FormulasIn(CFormulaTree& tree)
    {
        std::vector<std::string> names;
        // Walks with a stack on which missing siblings and children land as null and are dropped
        // when popped, so an empty tree gives an empty list. The names are sorted to make the
        // result independent of tree order.
        std::vector<HTREEITEM> items{tree.GetRootItem()};
        while (!items.empty()) {
            const HTREEITEM item = items.back();
            items.pop_back();
            if (!item)
                continue;
            if (const FormulaTreeItem* record = tree.RecordOf(item); record && record->IsFormula())
                names.push_back(record->GetExpression()->GetName());
            items.push_back(tree.GetNextSiblingItem(item));
            items.push_back(tree.GetChildItem(item));
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string ExportChecked(const std::set<std::string>& names)
    {
        RunFileCommand(CDlgFormulaMan::kExport, [&](CFormulaSelectDlg& dialog) {
            CheckOnly(dialog.GetTree(), names);
            // Posted rather than sent, so the action has returned before the dialog handles OK and
            // closes.
            dialog.PostMessage(WM_COMMAND, IDOK, 0);
        });
        return ReadBytes(path);
    }
    // Gives null both when the lookup fails and when it finds no value. The kind must match the
    // one used in AddFormula: 1 for MACD and KDJ, 2 for XG.
    CExpression* Stored(const std::string& name, int kind) const
    {
        CValue* value = nullptr;
        return host->formulas->LookupExpression(name, kind, value) && value ? value->GetExp() : nullptr;
    }

    // Read once in SetUp and not refreshed when a test opens the window again.
    CDlgFormulaMan* manager = nullptr;
    // The answer to each file dialog, for export and import alike. The hook reads it at call time,
    // so a test may change it between commands.
    std::string path;
    // Collects over all commands of a test; clear it before checking a later one.
    std::vector<std::string> notices;
};

TEST_F(FormulaFileTest, ExportWritesWhatIsCheckedTheSameWayEachTime)
{
    const std::string first = ExportChecked({"MACD", "XG"});
    ASSERT_FALSE(first.empty());
    // Compared byte for byte, so nothing that changes between two runs, such as a time, may get
    // into the file.
    EXPECT_EQ(ExportChecked({"MACD", "XG"}), first);

    // What the file offers when it is imported again.
    std::vector<std::string> offered;
    // The import is cancelled after reading the tree, so looking at what is offered does not touch
    // the library.
    RunFileCommand(CDlgFormulaMan::kImport, [&](CFormulaSelectDlg& dialog) {
        offered = FormulasIn(dialog.GetTree());
        dialog.PostMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(offered, (std::vector<std::string>{"MACD", "XG"}));
    const std::optional<std::vector<uint8_t>> content = ReadFormulaFile(path);
    ASSERT_TRUE(content);
    EXPECT_EQ(RecogniseFormulaFile(*content), FormulaFileKind::OwnArchive);
}

// The boxes of a fresh export tree are drawn unchecked and are so: one tick
// exports that formula alone.
TEST_F(FormulaFileTest, AFreshExportTreeIsUncheckedAndOneTickExportsOneFormula)
{
    std::vector<int> states;
    RunFileCommand(CDlgFormulaMan::kExport, [&](CFormulaSelectDlg& dialog) {
        CFormulaTree& tree = dialog.GetTree();
        for (HTREEITEM item : AllItems(tree))
            states.push_back(tree.GetCheck(item));
        // Tick is used without CheckOnly, which would clear the boxes first and hide one that was
        // wrongly checked from the start.
        Tick(tree, {"MACD"});
        dialog.PostMessage(WM_COMMAND, IDOK, 0);
    });
    // Without this an empty tree would pass the next line, where 0 unchecked items would equal 0
    // items.
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(std::count(states.begin(), states.end(), int(CFormulaTree::kUnchecked)), int(states.size()));
    std::vector<std::string> offered;
    RunFileCommand(CDlgFormulaMan::kImport, [&](CFormulaSelectDlg& dialog) {
        offered = FormulasIn(dialog.GetTree());
        dialog.PostMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(offered, (std::vector<std::string>{"MACD"}));
}

// Overwriting a formula that was deleted into the recycle bin brings it back
// to a group, where the pickers find it.
TEST_F(FormulaFileTest, AnOverwriteImportTakesTheFormulaOutOfTheRecycleBin)
{
    // The file has to be written while the formula still sits in its group, before the deletion
    // below.
    ExportChecked({"MACD"});
    CFormulaTree* tree = manager->GetTreeByType(1);
    ASSERT_TRUE(tree);
    // Looks the item up afresh on each call, since a move into or out of the recycle bin may leave
    // an earlier handle stale.
    const auto shownItem = [&] {
        const FormulaTreeItem* record = tree->FindItemByFormula(Stored("MACD", 1), 0);
        return record ? record->item : HTREEITEM();
    };
    ASSERT_TRUE(tree->DeleteItem(shownItem(), true));
    ASSERT_TRUE(tree->IsInRecycleBin(shownItem()));
    RunFileCommand(CDlgFormulaMan::kImport, [&](CFormulaSelectDlg& dialog) {
        CheckOnly(dialog.GetTree(), {"MACD"});
        // The prompt opens while the selection dialog is still handling OK, so a second driver is
        // set up before that message is sent.
        kxtest::ModalLoopDriver prompt(
            [] { return dynamic_cast<CDlgImportConflict*>(CWnd::FromHandle(::GetActiveWindow())) != nullptr; },
            [] {
                auto* shown = static_cast<CDialog*>(CWnd::FromHandle(::GetActiveWindow()));
                // CheckDlgButton changes just the button it names, so the other two radios are
                // cleared explicitly to leave one choice.
                for (int option = 0; option < 3; ++option)
                    shown->CheckDlgButton(CDlgImportConflict::kFirstRadio + option,
                                          option == CDlgImportConflict::kOverwrite ? BST_CHECKED : BST_UNCHECKED);
                shown->PostMessage(WM_COMMAND, IDOK, 0);
            });
        // Sent, not posted: the call returns after the prompt is done, which keeps its driver
        // alive for as long as it is needed.
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
    });
    ASSERT_TRUE(shownItem());
    EXPECT_FALSE(tree->IsInRecycleBin(shownItem()));
    EXPECT_FALSE(Stored("MACD(1)", 1)) << "overwritten, not renamed";
}

TEST_F(FormulaFileTest, ImportNotesTwinsAndRenamesOnTheConflictPromptsChoice)
{
    ExportChecked({"MACD", "XG"});
    std::string note;
    bool goBackKeptOpen = false;
    RunFileCommand(CDlgFormulaMan::kImport, [&](CFormulaSelectDlg& dialog) {
        CFormulaTree& tree = dialog.GetTree();
        CheckOnly(tree, {"MACD", "XG"});
        // Selecting the twin shows the note.
        for (HTREEITEM top = tree.GetRootItem(); top; top = tree.GetNextSiblingItem(top))
            for (HTREEITEM child = tree.GetChildItem(top); child; child = tree.GetNextSiblingItem(child))
                for (HTREEITEM item = child; item; item = tree.GetChildItem(item))
                    if (const FormulaTreeItem* record = tree.RecordOf(item); record && record->IsFormula() &&
                                                                             record->GetExpression()->GetName() == "MACD")
                        dialog.SendMessage(WM_USER + 103, 0, LPARAM(record));
        note = dialog.GetStatusText();
        tree.ExpandAll();
        // Lets the expanded tree paint before it is captured. The picture is only a by-product; a
        // missing capture does not fail the test.
        KxPumpMessagesFor(30);
        const auto canvas = kxtest::CaptureWindow(dialog.m_hWnd);
        if (canvas)
            KxSavePictureFile(canvas->bitmap, (kx::GetProgramFolder() + "formula-import.png").c_str(),
                              KxPictureFormat::Png);
        // "返回。" keeps the dialog; "自动命名方式引入。" imports under a new name.
        for (int choice : {CDlgImportConflict::kGoBack, CDlgImportConflict::kRename}) {
            // Each round has its own driver. Going back comes first because that round must leave
            // the dialog open for the second OK, while renaming finishes the import.
            kxtest::ModalLoopDriver prompt(
                [] { return dynamic_cast<CDlgImportConflict*>(CWnd::FromHandle(::GetActiveWindow())) != nullptr; },
                [choice] {
                    CWnd* shown = CWnd::FromHandle(::GetActiveWindow());
                    for (int option = 0; option < 3; ++option)
                        static_cast<CDialog*>(shown)->CheckDlgButton(CDlgImportConflict::kFirstRadio + option,
                                                                     option == choice ? BST_CHECKED : BST_UNCHECKED);
                    shown->PostMessage(WM_COMMAND, IDOK, 0);
                });
            dialog.SendMessage(WM_COMMAND, IDOK, 0);
            if (choice == CDlgImportConflict::kGoBack)
                goBackKeptOpen = dialog.IsWindowVisible() != FALSE;
        }
    });
    EXPECT_EQ(note, CFormulaSelectDlg::kSameNameNote);
    EXPECT_TRUE(goBackKeptOpen);
    EXPECT_TRUE(Stored("MACD(1)", 1)) << "renamed beside the library's MACD";
    EXPECT_TRUE(Stored("MACD", 1));
    EXPECT_TRUE(Stored("XG(1)", 2)) << "every twin is renamed";
}

TEST_F(FormulaFileTest, CancellingLeavesTheLibraryAndTheImportAtOnceOverwrites)
{
    ExportChecked({"MACD"});
    const int32_t before = host->formulas->GetCount();
    RunFileCommand(CDlgFormulaMan::kImport,
                   [](CFormulaSelectDlg& dialog) { dialog.PostMessage(WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(host->formulas->GetCount(), before);

    // The library's text is made to differ from the file's, so that an import which did nothing
    // would be noticed at the end.
    Stored("MACD", 1)->SetSource("CHANGED;");
    FormulaImportRequest file{path, 1};
    ExpressRequest request(0x910);
    // The request only points at the file data, which therefore has to outlive the call below.
    request.pSecond = &file;
    // No hook or driver is set up here, so this way of importing must get by without a dialog.
    CFormulaLibExports::OpenExpress(0, &request);
    EXPECT_EQ(host->formulas->GetCount(), before) << "overwritten, not added";
    EXPECT_EQ(std::string(Stored("MACD", 1)->GetSource().c_str()), "DIF:CLOSE-OPEN;");
}

TEST_F(FormulaFileTest, UnreadableFilesShowTheirNoticeOrNothing)
{
    std::vector<uint8_t> noRecords(64, 0);
    kx::ReplaceFileAtomically(path, std::string(noRecords.begin(), noRecords.end()));
    // The action is there only in case the dialog opens after all: the test then fails on the
    // missing notice instead of hanging.
    RunFileCommand(CDlgFormulaMan::kImport, [](CFormulaSelectDlg& dialog) { dialog.EndDialog(IDCANCEL); });
    EXPECT_EQ(notices, (std::vector<std::string>{"不可识别的文件格式"}));

    // An export file whose packed body is damaged imports nothing and says nothing.
    ExportChecked({"MACD"});
    std::string bytes = ReadBytes(path);
    // Guards the index 290 used next.
    ASSERT_GT(bytes.size(), 300u);
    // XOR with a nonzero value always changes the byte, and the file keeps its size.
    bytes[290] = char(bytes[290] ^ 0x5A);
    kx::ReplaceFileAtomically(path, bytes);
    notices.clear();
    bool shown = false;
    RunFileCommand(CDlgFormulaMan::kImport, [&](CFormulaSelectDlg& dialog) {
        shown = true;
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_FALSE(shown);
    EXPECT_TRUE(notices.empty());
}

TEST_F(FormulaFileTest, AForeignFileIsOfferedAndImportedIntoItsGroup)
{
    // Type 3 in the foreign file ends up as kind 1 in the library, which is why the lookup below
    // asks for kind 1.
    const std::vector<uint8_t> file = ForeignFileBuilder().Build({{3, "FOREIGN", "MA(CLOSE,5);", "外来组"}});
    path = SettingPath("外来.fnc");
    kx::ReplaceFileAtomically(path, std::string(file.begin(), file.end()));
    RunFileCommand(CDlgFormulaMan::kImport, [](CFormulaSelectDlg& dialog) {
        CheckOnly(dialog.GetTree(), {"FOREIGN"});
        dialog.PostMessage(WM_COMMAND, IDOK, 0);
    });
    CExpression* imported = Stored("FOREIGN", 1);
    ASSERT_TRUE(imported);
    EXPECT_EQ(std::string(imported->GetSource().c_str()), "MA(CLOSE,5);");
    CFormulaTree* tree = manager->GetTreeByType(1);
    ASSERT_TRUE(tree);
    const FormulaTreeItem* record = tree->FindItemByFormula(imported, 0);
    ASSERT_TRUE(record);
    // The group named in the record shows up as the parent item of the imported formula.
    EXPECT_EQ(tree->GetItemText(tree->GetParentItem(record->item)), "外来组");
}

TEST_F(FormulaFileTest, ATemporaryImportStaysOutOfTheTreeFilesAndALaterImportIsKept)
{
    ExportChecked({"KDJ"});
    const auto importRenamed = [this](UINT command) {
        RunFileCommand(command, [](CFormulaSelectDlg& dialog) {
            CheckOnly(dialog.GetTree(), {"KDJ"});
            // This prompt is confirmed with the choice it opens with, and the tests below rely on
            // that being the rename.
            kxtest::ModalLoopDriver prompt(
                [] { return dynamic_cast<CDlgImportConflict*>(CWnd::FromHandle(::GetActiveWindow())) != nullptr; },
                [] { CWnd::FromHandle(::GetActiveWindow())->PostMessage(WM_COMMAND, IDOK, 0); });  // renames
            dialog.SendMessage(WM_COMMAND, IDOK, 0);
        });
    };
    importRenamed(CDlgFormulaMan::kTemporaryImport);
    ASSERT_TRUE(Stored("KDJ(1)", 1));
    EXPECT_TRUE(Stored("KDJ(1)", 1)->TestFlag(0x8000));
    EXPECT_EQ(manager->m_importFlags & 0x8000, 0) << "later imports are kept again";

    // KDJ and KDJ(1) are both taken by now, so the next free name is KDJ(2).
    importRenamed(CDlgFormulaMan::kImport);
    ASSERT_TRUE(Stored("KDJ(2)", 1));
    EXPECT_FALSE(Stored("KDJ(2)", 1)->TestFlag(0x8000));

    // Read back from the saved tree file over an empty host map.
    manager->SaveTrees();
    ResetCore();
    // Nothing is added to the new host, so whatever the lookups find now can only have come from
    // what was saved.
    host = std::make_unique<FormixTestHost>();
    ASSERT_TRUE(host->Make());
    CFormulaLibExports::OpenCompileWindow(host->m_hWnd, nullptr, 0);
    EXPECT_FALSE(Stored("KDJ(1)", 1)) << "the temporary import was not saved";
    EXPECT_TRUE(Stored("KDJ(2)", 1));
}

}  // namespace
