// The two report fields the star field plots, kept in the application
// profile with the candidate lists of the axis menus.
#pragma once

#include <cstdint>

class CMenu;
class CWinApp;

enum StarFieldCommand : uint32_t {
    kStarPriceField = 29389,   // 价盘星空图
    kStarChangeField = 29390,  // 涨盘星空图
    kStarXCandidateFirst = 29400,
    kStarXCandidateLast = 29419,
    kStarYCandidateFirst = 29421,
    kStarYCandidateLast = 29440,
};

class StarFieldAxes {
public:
    static constexpr uint16_t kDefaultX = 11157;  // 流通A股
    static constexpr uint16_t kDefaultY = 10049;  // 现价
    static constexpr uint16_t kChangeY = 10057;   // 涨幅%

    // Reads the current fields; a section with at most one key first gets
    // the ten default candidates.
    explicit StarFieldAxes(CWinApp* app);

    uint16_t XField() const { return m_xField; }
    uint16_t YField() const { return m_yField; }

    // True for the axis commands; a candidate that holds 0 changes no field,
    // but the caller still reloads and requests.
    bool OnCommand(uint32_t id);
    // Radio mark on the first X candidate equal to the X field, check mark on
    // the first Y candidate equal to the Y field and on the matching preset.
    void MarkMenu(CMenu* menu) const;

private:
    void WriteCurrent();

    CWinApp* m_app;
    uint16_t m_xField = kDefaultX;
    uint16_t m_yField = kDefaultY;
};
