// The two pages of a drawn line's "属性" sheet: its pen and its values.
// They hold what the sheet copies in and reads back; their controls edit
// these fields.
#pragma once

#include <LineToolDefaults.h>
#include <QuorPropertyPage.h>

#include <array>

inline constexpr UINT kLineStylePageTemplate = 203;
inline constexpr UINT kLineStatPageTemplate = 205;

class CLineStylePage : public CQuorPropertyPage {
    DECLARE_DYNCREATE(CLineStylePage)
public:
    CLineStylePage();
    LineStyleRecord m_style;
};

class CLineStatPage : public CQuorPropertyPage {
    DECLARE_DYNCREATE(CLineStatPage)
public:
    CLineStatPage();
    // Two rows of six; a value counts when it is above 0.
    std::array<double, kLineValueCount> m_values{};
};
