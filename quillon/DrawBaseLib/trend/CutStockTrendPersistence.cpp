// What the minute trend region saves with a page, and the formulas and
// securities dropped on it.
#include "CutStockTrend.h"

#include <DrawTechKLine.h>
#include <DropRecord.h>
#include <Expression.h>
#include <KLineIndicator.h>
#include <KxView.h>
#include <MainDataManager.h>
#include <SharedRecords.h>
#include <StockManager.h>

#include <kxplat/Archive.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace trendpersistence {

// The page-file version from which the figures' formulas are saved.
constexpr int16_t kFormulaVersion = 3;
constexpr int32_t kSavedFigureCount = 5;
constexpr int kMostLineKeys = 64;
// Formula flag: drawn over the price.
constexpr uint32_t kMainFigureFormula = 8;
// Modes that take no drop: tick chart, multi-day, history day, a dated day.
constexpr uint32_t kNoDropModes = 0x684000;

TrendFormulaLookup g_formulaLookup = nullptr;

struct SavedFormula {
    std::string name;
    int32_t kind = 0;
};

}  // namespace trendpersistence

using namespace trendpersistence;

void SetTrendFormulaLookup(TrendFormulaLookup lookup)
{
    g_formulaLookup = lookup;
}

CExpression* CCutStockTrend::FigureFormula(FigureSlot slot) const
{
    const auto* figure = dynamic_cast<const CDrawTechKLine*>(m_figures[slot]);
    IKLineIndicator* indicator = figure ? figure->GetIndicator() : nullptr;
    if (!indicator || !g_formulaLookup)
        return nullptr;
    return g_formulaLookup(indicator->GetName().c_str(), indicator->GetKind());
}

void CCutStockTrend::Serialize(CArchive& ar)
{
    const bool withFormulas = GetPageFileVersion() >= kFormulaVersion;
    if (ar.IsStoring()) {
        CCutBase::Serialize(ar);
        std::array<int16_t, kMostLineKeys> keys{};
        const int32_t count = m_lineMaps[0].GetKeys(keys.data(), kMostLineKeys);
        ar << count;
        for (int32_t i = 0; i < count; ++i)
            ar << keys[size_t(i)];
        if (!withFormulas)
            return;
        ar << kSavedFigureCount;
        for (int32_t slot = 0; slot < kSavedFigureCount; ++slot) {
            const auto* figure = dynamic_cast<const CDrawTechKLine*>(m_figures[size_t(slot)]);
            const IKLineIndicator* indicator = figure ? figure->GetIndicator() : nullptr;
            ar << int32_t(indicator ? 1 : 0);
            if (indicator)
                ar << indicator->GetName() << int32_t(indicator->GetKind());
        }
        return;
    }
    // Everything is read before anything is applied: a damaged record
    // throws and leaves the region as it was.
    CCutBase base(CRect{});
    base.CCutBase::Serialize(ar);
    int32_t count = 0;
    ar >> count;
    ar.CheckAvailable(count, sizeof(int16_t));
    std::vector<int16_t> keys(size_t(std::max(count, 0)));
    for (int16_t& key : keys)
        ar >> key;
    std::array<SavedFormula, kSavedFigureCount> formulas{};
    if (withFormulas) {
        int32_t figures = 0;
        ar >> figures;
        if (figures != kSavedFigureCount)
            throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
        for (SavedFormula& formula : formulas) {
            int32_t carried = 0;
            ar >> carried;
            if (carried == 1)
                ar >> formula.name >> formula.kind;
        }
    }
    TakeBasePart(base);
    for (int16_t key : keys)
        m_lineMaps[0].AddLines({key});
    for (int32_t slot = 0; slot < kSavedFigureCount; ++slot) {
        const SavedFormula& saved = formulas[size_t(slot)];
        CExpression* formula = saved.name.empty() || !g_formulaLookup
                                   ? nullptr
                                   : g_formulaLookup(saved.name.c_str(), saved.kind);
        if (!formula)
            continue;
        TrendDropRecord restore;
        restore.code = kTrendDropRestoreFormula;
        restore.figure = slot;
        restore.formula = formula;
        OnDragData(kTrendDropRestoreFormula, &restore);
    }
}

int CCutStockTrend::OnDragData(int code, void* data)
{
    if (TestFlags(kNoDropModes))
        return 0;
    if (code == kTrendDropAskAccepted)
        return data ? 1 : 0;
    if (code == kTrendDropRefused || !data)
        return 0;
    // Both records start with their kind; a dragged formula comes in the
    // page's own drop record, the region's other drops in its own.
    int32_t kind = 0;
    std::memcpy(&kind, data, sizeof(kind));
    if (kind == DropRecord::kFormula) {
        if (auto* formula = static_cast<CExpression*>(static_cast<const DropRecord*>(data)->object)) {
            FigureSlot slot = kVolumeFigure;
            if (formula->GetFlags() & kMainFigureFormula)
                slot = kPriceFigure;
            else if (m_hoverFigure == m_figures[kRatioFigure] || m_hoverFigure == m_figures[kForceFigure] ||
                     m_hoverFigure == m_figures[kOpenInterestFigure])
                slot = FigureSlot(std::find(m_figures.begin(), m_figures.end(), m_hoverFigure) - m_figures.begin());
            DropFormula(slot, formula);
            ReloadFigureIndicators();
            ResetZoom();
        }
        return 0;
    }
    const auto& record = *static_cast<const TrendDropRecord*>(data);
    switch (record.code) {
    case kTrendDropRestoreFormula:
        if (record.figure >= 0 && record.figure < kSavedFigureCount && record.formula) {
            DropFormula(FigureSlot(record.figure), record.formula);
            ReloadFigureIndicators();
        }
        break;
    case kTrendDropSecurity: {
        const StockCodeInfo* stock = ::GetStock(&record.stock, false);
        if (!GetMainDataManager(m_pView) || !stock || !AddOverlay(stock, m_pView))
            break;
        ReattachToView();
        RequestData();
        break;
    }
    default:
        break;
    }
    return 0;
}

void CCutStockTrend::DropFormula(FigureSlot slot, CExpression* formula)
{
    if (auto* figure = dynamic_cast<CDrawTechKLine*>(m_figures[slot]))
        figure->ChangeIndicator(formula->GetName().c_str(), formula);
}

void CCutStockTrend::ReloadFigureIndicators()
{
    FillWorkRecords(m_series.filled, 0);
    LoadFigureIndicators();
}

void CCutStockTrend::LoadFigureIndicators()
{
    KLineReply reply;
    reply.count = m_series.filled;
    reply.records = m_workRecords.data();
    for (int32_t slot = 0; slot < kSavedFigureCount; ++slot)
        if (auto* figure = dynamic_cast<CDrawTechKLine*>(m_figures[size_t(slot)]); figure && figure->GetIndicator())
            figure->LoadIndicatorData(reply, m_pView, 1);
}

void CCutStockTrend::ExchangeState(CKxDrawObj* state, BOOL load)
{
    if (!load && state) {
        state->RemoveFlags(~0u);
        state->AddFlags(GetFlags());
    }
}
