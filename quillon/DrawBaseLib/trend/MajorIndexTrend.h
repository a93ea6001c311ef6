// The price figure of the index minute regions: the index's minute line on a
// scale centred on the previous close whose half range is rounded up to whole
// percents, with the lead pages' average line and lead sticks when given.
#pragma once

#include "MinuteFigures.h"

#include <DrawTechKLine.h>
#include <MinuteRecord.h>

#include <cstdint>

// The half range of an index scale: a distance that is not a whole percent
// of the previous close is rounded up to the next whole percent; without a
// previous close the distance itself.
double IndexHalfRange(int32_t prevClose, int32_t maxDeviation);

// The serial of information requests (8-bit, wraps), kept beside the
// request serial; the HTML views advance it when they land.
int AdvanceInformationSerial(int step);
int GetInformationSerial();

class CDrawTMajorIndexTrend : public CDrawTechKLine {
public:
    CDrawTMajorIndexTrend(const RECT& rect, const RECT& inset, uint32_t painterFlags);
    ~CDrawTMajorIndexTrend() override;

    void SetPrevClose(int32_t price) { m_nPrevClose = price; }
    // arrays: the price records, then the average line and the lead sticks
    // when the update carries them.
    void OnUpdate(const FigureUpdate& update, CKxView* view);

    void Serialize(CArchive& ar) override;
    void Draw(CChartDC* dc, const RECT* clip) override;
    void RecalAxisScalePos() override;
    // The region draws the title line; the figure keeps no name.
    void SetIndicatorName(const char* name) override;
    int CanDrawTools() override { return 0; }

    int32_t GetMaxDeviation() const { return m_nMaxDeviation; }
    double GetHalfRange() const { return m_dHalfRange; }
    int32_t GetPrevClose() const { return m_nPrevClose; }
    int32_t GetCount() const { return m_nCount; }
    const MinuteRecord* GetRecords() const { return m_pRecords; }
    const int32_t* GetAverageLine() const { return m_pAverageLine; }
    const int32_t* GetLeadSticks() const { return m_pLeadSticks; }

private:
    void ApplyUpdate(const FigureUpdate& update, CKxView* view);
    int32_t LargestDeviation(const FigureUpdate& update, int32_t atLeast) const;
    void UpdateRowStep();

    int32_t m_nMaxDeviation = 0;
    double m_dHalfRange = 0.0;
    int32_t m_nPrevClose = 0;
    int32_t m_nCount = 0;
    const MinuteRecord* m_pRecords = nullptr;
    const int32_t* m_pAverageLine = nullptr;
    const int32_t* m_pLeadSticks = nullptr;
};
