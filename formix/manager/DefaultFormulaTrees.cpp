/*
 * Builds the four starter formula files in memory and writes those that are missing. The tables
 * hold plain data; MakeFormula turns one entry into an expression with its parameters, TreeBytes
 * serializes a whole tree as a header, one group record and its formula records, and
 * InstallDefaultFormulaTrees walks kTrees to decide which files need writing. A file that already
 * exists is left alone, so formulas the user has changed survive later runs.
 */
#include "DefaultFormulaTrees.h"

#include "ExportFile.h"
#include "FormixState.h"

#include <Expression.h>
#include <FormulaFileHeader.h>
#include <Value.h>

#include <kxplat/Archive.h>
#include <kxplat/FileSystem.h>

#include <exception>
#include <vector>

namespace {

// The formula editor tests the same bit when it loads a formula: set selects the main chart, clear
// the sub chart.
constexpr uint32_t kOnMainChart = 8;  // drawn over the price bars

// The table rows follow this field order: {"M1", 1, 250, 5, 1} is a parameter M1 from 1 to 250
// that starts at 5 and moves in steps of 1.
struct DefaultParam {
    const char* name;
    double min, max, value, step;
};

// flags comes last with a default, so entries that leave it out belong on the sub chart.
struct DefaultFormula {
    const char* name;
    const char* description;
    const char* source;
    std::vector<DefaultParam> params;
    uint32_t flags = 0;
};

// kind is stamped on the group record and on each formula of the tree; caption is at once the
// header signature, the group name and the file name.
struct DefaultTree {
    uint8_t kind;
    const char* caption;
    std::vector<DefaultFormula> formulas;
};

// The K-line page's panes (MA over the bars, VOL, MACD), KDJ of the forex
// page, the common oscillators, and the host formula of the arbitrage
// analysis, which writes its two instruments' lines over this text and has
// it compiled (until then it shows the close).
const DefaultTree kIndicators{
    CExpression::kTech,
    kCaptionTech,
    {
        {"MA", "均线",
         "MA1:MA(CLOSE,M1);\r\nMA2:MA(CLOSE,M2);\r\nMA3:MA(CLOSE,M3);\r\nMA4:MA(CLOSE,M4);",
         {{"M1", 1, 250, 5, 1}, {"M2", 1, 250, 10, 1}, {"M3", 1, 250, 20, 1}, {"M4", 1, 250, 60, 1}},
         kOnMainChart},
        {"VOL", "成交量", "VOLUME:VOL,VOLSTICK;\r\nMA1:MA(VOLUME,5);\r\nMA2:MA(VOLUME,10);", {}},
        {"MACD", "平滑异同平均",
         "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);\r\nDEA:EMA(DIF,MID);\r\nMACD:(DIF-DEA)*2,COLORSTICK;",
         {{"SHORT", 2, 200, 12, 1}, {"LONG", 2, 200, 26, 1}, {"MID", 2, 200, 9, 1}}},
        {"KDJ", "随机指标",
         "RSV:=(CLOSE-LLV(LOW,N))/(HHV(HIGH,N)-LLV(LOW,N))*100;\r\nK:SMA(RSV,M1,1);\r\nD:SMA(K,M2,1);\r\nJ:3*K-2*D;",
         {{"N", 1, 100, 9, 1}, {"M1", 2, 40, 3, 1}, {"M2", 2, 40, 3, 1}}},
        {"RSI", "相对强弱指标",
         "LC:=REF(CLOSE,1);\r\nRSI1:SMA(MAX(CLOSE-LC,0),N1,1)/SMA(ABS(CLOSE-LC),N1,1)*100;\r\n"
         "RSI2:SMA(MAX(CLOSE-LC,0),N2,1)/SMA(ABS(CLOSE-LC),N2,1)*100;\r\n"
         "RSI3:SMA(MAX(CLOSE-LC,0),N3,1)/SMA(ABS(CLOSE-LC),N3,1)*100;",
         {{"N1", 2, 120, 6, 1}, {"N2", 2, 250, 12, 1}, {"N3", 2, 500, 24, 1}}},
        {"BOLL", "布林线", "BOLL:MA(CLOSE,N);\r\nUB:BOLL+2*STD(CLOSE,N);\r\nLB:BOLL-2*STD(CLOSE,N);",
         {{"N", 5, 300, 20, 1}},
         kOnMainChart},
        {"WR", "威廉指标", "WR:100*(HHV(HIGH,N)-CLOSE)/(HHV(HIGH,N)-LLV(LOW,N));", {{"N", 2, 100, 10, 1}}},
        {"BIAS", "乖离率",
         "BIAS1:(CLOSE-MA(CLOSE,N1))/MA(CLOSE,N1)*100;\r\nBIAS2:(CLOSE-MA(CLOSE,N2))/MA(CLOSE,N2)*100;\r\n"
         "BIAS3:(CLOSE-MA(CLOSE,N3))/MA(CLOSE,N3)*100;",
         {{"N1", 2, 250, 6, 1}, {"N2", 2, 250, 12, 1}, {"N3", 2, 250, 24, 1}}},
        {"CCI", "顺势指标", "TYP:=(HIGH+LOW+CLOSE)/3;\r\nCCI:(TYP-MA(TYP,N))/(0.015*AVEDEV(TYP,N));",
         {{"N", 2, 100, 14, 1}}},
        {"OBV", "能量潮", "OBV:SUM(IF(CLOSE>REF(CLOSE,1),VOL,IF(CLOSE<REF(CLOSE,1),-VOL,0)),0);", {}},
        {"TLFX", "套利分析", "计算结果:CLOSE;", {}},
    },
};

// In FLSZ the start values N=5 and M=2 ask for a close above the previous one and a volume more
// than twice its 5-bar average.
const DefaultTree kConditions{
    CExpression::kExplorer,
    kCaptionExplorer,
    {
        {"JXJC", "均线金叉", "CROSS(MA(CLOSE,S),MA(CLOSE,L));", {{"S", 1, 100, 5, 1}, {"L", 2, 250, 10, 1}}},
        {"FLSZ", "放量上涨", "CLOSE>REF(CLOSE,1) AND VOL>MA(VOL,N)*M;", {{"N", 1, 100, 5, 1}, {"M", 1, 10, 2, 0.5}}},
        {"CXG", "创新高", "CLOSE>=HHV(HIGH,N);", {{"N", 5, 250, 20, 1}}},
    },
};

// ENTERLONG and EXITLONG are the lines a trading system's test reads.
const DefaultTree kTradingSystems{
    CExpression::kSystem,
    kCaptionSystem,
    {
        {"MAJY", "均线交易系统",
         "ENTERLONG:CROSS(MA(CLOSE,S),MA(CLOSE,L));\r\nEXITLONG:CROSS(MA(CLOSE,L),MA(CLOSE,S));",
         {{"S", 1, 100, 5, 1}, {"L", 2, 250, 20, 1}}},
        {"MACDJY", "MACD交易系统",
         "DIF:=EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);\r\nDEA:=EMA(DIF,MID);\r\nENTERLONG:CROSS(DIF,DEA);\r\n"
         "EXITLONG:CROSS(DEA,DIF);",
         {{"SHORT", 2, 200, 12, 1}, {"LONG", 2, 200, 26, 1}, {"MID", 2, 200, 9, 1}}},
        {"KDJJY", "KDJ交易系统",
         "RSV:=(CLOSE-LLV(LOW,N))/(HHV(HIGH,N)-LLV(LOW,N))*100;\r\nK:=SMA(RSV,M1,1);\r\nD:=SMA(K,M2,1);\r\n"
         "ENTERLONG:CROSS(K,D);\r\nEXITLONG:CROSS(D,K);",
         {{"N", 1, 100, 9, 1}, {"M1", 2, 40, 3, 1}, {"M2", 2, 40, 3, 1}}},
    },
};

// SZX compares the body with a share of the bar's range: with P=10, open 10.00, close 10.05, high
// 10.40 and low 9.80, the body 0.05 is within 0.06 and the bar matches. HIGH>LOW keeps out bars
// without a range, for which 0<=0 would hold.
const DefaultTree kColouredBars{
    CExpression::kKColor,
    kCaptionKColor,
    {
        {"FLYX", "放量阳线", "CLOSE>OPEN AND VOL>MA(VOL,N)*M;", {{"N", 1, 100, 5, 1}, {"M", 1, 10, 2, 0.5}}},
        {"SZX", "十字星", "ABS(CLOSE-OPEN)<=(HIGH-LOW)*P/100 AND HIGH>LOW;", {{"P", 1, 50, 10, 1}}},
        {"DYX", "大阳线", "(CLOSE-OPEN)/OPEN*100>P;", {{"P", 1, 10, 5, 0.5}}},
    },
};

// A new tree has to be listed here to be installed; the order is the order of writing.
const DefaultTree* const kTrees[] = {&kIndicators, &kConditions, &kTradingSystems, &kColouredBars};

// Returns a new expression that the caller must take over; TreeBytes gives it to a CExpValue.
CExpression* MakeFormula(const DefaultFormula& entry, uint8_t kind)
{
    auto* formula = new CExpression;
    formula->SetName(entry.name);
    // The trees show the description; chart titles the full name.
    formula->SetFullName(entry.description);
    formula->SetDescription(entry.description);
    formula->SetSource(entry.source);
    formula->SetKind(kind);
    formula->SetFlag(entry.flags);
    for (const DefaultParam& param : entry.params) {
        auto* value = new CNumericValue;
        value->SetMin(param.min);
        value->SetMax(param.max);
        value->SetValue(param.value);
        value->SetStep(param.step);
        formula->AddParam(param.name, value);
    }
    return formula;
}

// The bytes are complete before the disk is touched, so a failure while serializing leaves no
// partial file.
std::string TreeBytes(const DefaultTree& tree)
{
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        FormulaFileHeader header;
        // The group record counts too: the eleven indicators give 12, the three conditions 4.
        header.count = int32_t(1 + tree.formulas.size());
        header.signature = tree.caption;
        header.Serialize(ar);
        FormulaExportItem::Write(ar, nullptr, tree.kind, tree.caption, FormulaExportItem::kGroup, 0, 0);
        for (const DefaultFormula& entry : tree.formulas) {
            CExpValue value(MakeFormula(entry, tree.kind));  // owns the formula
            FormulaExportItem::Write(ar, &value, tree.kind, entry.name, FormulaExportItem::kFormula, 0, 0);
        }
        // The archive buffers its output, so it is closed before the memory file's data and length
        // are read.
        ar.Close();
    }
    return std::string(reinterpret_cast<const char*>(memory.GetData()), memory.GetLength());
}

}  // namespace

// Stops at the first failure. Files written before it stay, and a later call skips them and
// carries on with the missing ones.
bool InstallDefaultFormulaTrees(const std::string& settingFolder)
{
    try {
        if (!kx::CreateFolderChain(settingFolder))
            return false;
        for (const DefaultTree* tree : kTrees) {
            // No separator is added, so settingFolder must end with one.
            const std::string path = settingFolder + tree->caption + ".exp";
            // The existence test comes first, so TreeBytes runs only for a missing file.
            if (!kx::FileExists(path) && !kx::ReplaceFileAtomically(path, TreeBytes(*tree)))
                return false;
        }
        return true;
    } catch (const std::exception&) {
        // Exceptions from serializing or file work become the same false as a failed write, so
        // callers have one result to check.
        return false;
    }
}
