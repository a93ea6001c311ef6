#include "DefaultFormulaTrees.h"

#include "ExportFile.h"
#include "FormixState.h"

#include <Expression.h>
#include <FormulaFileHeader.h>
#include <Value.h>

#include <kxplat/Archive.h>
#include <kxplat/FileSystem.h>

#include <cstring>
#include <exception>
#include <vector>

namespace {

constexpr uint8_t kIndicatorKind = 1;  // the technical-indicator tree's kind

struct DefaultFormula {
    const char* name;
    const char* fullName;
    const char* source;
};

// The K-line page's panes: price averages over the bars, the volume pane and
// the MACD pane, and KDJ, the forex page's third pane; and the host formula
// of the arbitrage analysis.
constexpr DefaultFormula kTechnicalIndicators[] = {
    {"MA", "均线", "MA1:MA(CLOSE,5);\r\nMA2:MA(CLOSE,10);\r\nMA3:MA(CLOSE,20);\r\nMA4:MA(CLOSE,60);"},
    {"VOL", "成交量", "VOLUME:VOL,VOLSTICK;\r\nMA1:MA(VOLUME,5);\r\nMA2:MA(VOLUME,10);"},
    {"MACD", "平滑异同平均",
     "DIF:EMA(CLOSE,12)-EMA(CLOSE,26);\r\nDEA:EMA(DIF,9);\r\nMACD:(DIF-DEA)*2,COLORSTICK;"},
    {"KDJ", "随机指标",
     "RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;\r\nK:SMA(RSV,3,1);\r\nD:SMA(K,3,1);\r\nJ:3*K-2*D;"},
    // The arbitrage dialog's host formula: it writes its two instruments'
    // lines over this text and has it compiled; until then it shows the close.
    {"TLFX", "套利分析", "计算结果:CLOSE;"},
};

std::vector<uint8_t> TechnicalTreeBytes()
{
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        FormulaFileHeader header;
        header.count = int32_t(1 + std::size(kTechnicalIndicators));
        header.signature = kCaptionTech;
        header.Serialize(ar);
        FormulaExportItem::Write(ar, nullptr, kIndicatorKind, kCaptionTech, FormulaExportItem::kGroup, 0, 0);
        for (const DefaultFormula& entry : kTechnicalIndicators) {
            auto* formula = new CExpression;
            formula->SetName(entry.name);
            formula->SetFullName(entry.fullName);
            formula->SetSource(entry.source);
            formula->SetKind(kIndicatorKind);
            CExpValue value(formula);  // owns the formula
            FormulaExportItem::Write(ar, &value, kIndicatorKind, entry.name, FormulaExportItem::kFormula, 0, 0);
        }
        ar.Close();
    }
    return std::vector<uint8_t>(memory.GetData(), memory.GetData() + memory.GetLength());
}

}  // namespace

bool InstallDefaultFormulaTrees(const std::string& settingFolder)
{
    const std::string path = settingFolder + kCaptionTech + ".exp";
    if (kx::FileExists(path))
        return true;
    try {
        const std::vector<uint8_t> bytes = TechnicalTreeBytes();
        return kx::CreateFolderChain(settingFolder) &&
               kx::ReplaceFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const std::exception&) {
        return false;
    }
}
