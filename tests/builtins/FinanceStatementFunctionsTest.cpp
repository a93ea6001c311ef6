// PROFFINON and BLOCKCALC over statement and block files of a scratch
// program folder.
#include "BuiltinTestSupport.h"

#include <BlockFile.h>
#include <CalcStockItem.h>
#include <FinanceStatement.h>
#include <SysPath.h>
#include <TextTools.h>

#include <kxplat/FileSystem.h>

#include <cstdlib>
#include <cstring>

namespace {

// Evaluates PROFFINON and BLOCKCALC against real files: one statement file for each of two stocks
// and a block file that lists both. Statement makes a record with only the first column filled,
// the one the formulas ask for as '1'. The suite writes the files once and the tests only read
// them. The stock, block and key range come either from the formula's arguments or from a
// CalcStockItem handed over by EvaluateFor.
FinanceStatementRecord Statement(int32_t key, float column1)
{
    FinanceStatementRecord record{};
    record.reportKey = key;
    record.values[0] = column1;
    return record;
}

class FinanceStatementFunctionsTest : public BuiltinTest {
protected:
    static void SetUpTestSuite()
    {
        // mkdtemp writes the final name into this buffer, so it must be a writable array.
        char pattern[] = "/tmp/statement_builtinsXXXXXX";
        s_folder = kx::WithTrailingSeparator(kx::FromNativePath(mkdtemp(pattern)));
        // Must come before the files are written, as their paths are taken from the program folder
        // set here.
        InitAppPath(s_folder);
        WriteStatements("600010", {Statement(20230331, 1.0f), Statement(20230630, 3.0f)});
        WriteStatements("600011", {Statement(20230331, 5.0f)});
        StockCode members[2] = {{0x1101, {'6', '0', '0', '0', '1', '0'}}, {0x1101, {'6', '0', '0', '0', '1', '1'}}};
        // A block file is the mark followed directly by the StockCode structures; no member count
        // is written.
        std::string block(reinterpret_cast<const char*>(&kBlockFileMark), sizeof kBlockFileMark);
        block.append(reinterpret_cast<const char*>(members), sizeof members);
        kx::ReplaceFileAtomically(GetBlockFilePath("BANKS"), block, false);
    }
    static void TearDownTestSuite() { kx::RemoveFolderTree(s_folder); }

    static void WriteStatements(const std::string& code, const std::vector<FinanceStatementRecord>& records)
    {
        const std::string bytes(reinterpret_cast<const char*>(records.data()),
                                records.size() * sizeof(FinanceStatementRecord));
        kx::ReplaceFileAtomically(GetSysPath(SysPathFinancialData) + code + ".dat", bytes, false);
    }

    // Unlike Evaluate, this sets the context from which a formula takes what its arguments leave
    // out.
    Evaluation EvaluateFor(const std::string& text, const CalcStockItem* stock)
    {
        CalcParam param(0u);
        param.pDataSource = m_bars.get();
        param.pContext = const_cast<CalcStockItem*>(stock);
        Evaluation evaluation;
        CExpression* line = Compiled(text);
        evaluation.number = line ? line->Calc(line->GetRoot(), &param) : kInvalid;
        for (int32_t i = 0; i < param.nCount; ++i)
            evaluation.series.push_back(param.pResult[i].value);
        return evaluation;
    }

    static inline std::string s_folder;
    std::unique_ptr<CKxDataSource> m_bars = Closes({1, 2, 3});
};

// The series has one value per report key in the range, not one per bar. For the block, key
// 20230331 gives (1 + 5) / 2 = 3; key 20230630 exists for 600010 only and gives 3 / 1 = 3, so a
// member without a record is not counted.
TEST_F(FinanceStatementFunctionsTest, StockAndBlockSeries)
{
    EXPECT_SERIES(Series("PROFFINON('1',20230101,20231231,0,0,'600010')", m_bars.get()), 1.0, 3.0);
    // The block averages its members per key.
    EXPECT_SERIES(Series("BLOCKCALC('1','BANKS',20230101,20231231,0,0)", m_bars.get()), 3.0, 3.0);

    // A stock item supplies the code, the block name and the key range.
    CalcStockItem item;
    // The range starts after 20230331, so only the record of 20230630 is left.
    item.first = 20230601;
    item.second = 20231231;
    std::memcpy(item.stock.code, "600010", 6);
    item.name = "BANKS";
    EXPECT_SERIES(EvaluateFor("PROFFINON('1')", &item).series, 3.0);
    EXPECT_SERIES(EvaluateFor("BLOCKCALC('1','')", &item).series, 3.0);
}

// A failed lookup can still return kSeriesMarker as its number, so only the empty series shows
// that nothing was found.
TEST_F(FinanceStatementFunctionsTest, FailuresLeaveNoSeries)
{
    struct Case {
        const char* text;
        double number;
    };
    const Case cases[] = {
        {"PROFFINON('99',20230101,20231231,0,0,'600010')", kSeriesMarker},  // unknown column
        {"PROFFINON('1',20240101,20241231,0,0,'600010')", kSeriesMarker},   // empty key range
        {"PROFFINON('1',0,20991231,0,0,'..\\600010')", kSeriesMarker},      // not one file name
        {"BLOCKCALC('1','../BANKS',0,20991231,0,0)", kSeriesMarker},
        {"BLOCKCALC('1','',0,20991231,0,0)", kInvalid},                     // no block
    };
    for (const Case& c : cases) {
        const Evaluation evaluation = Evaluate(c.text, m_bars.get());
        EXPECT_EQ(evaluation.number, c.number) << c.text;
        EXPECT_TRUE(evaluation.series.empty()) << c.text;
    }
    // The statement exists and the arguments are valid; the missing data source alone makes the
    // result invalid.
    EXPECT_EQ(Evaluate("PROFFINON('1',0,20991231,0,0,'600010')", nullptr).number, kInvalid);
}

}  // namespace
