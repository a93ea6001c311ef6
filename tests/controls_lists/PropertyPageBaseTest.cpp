/*
 * Checks the runtime class of the property page base and the parent window that each of its two
 * constructors leaves behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "GuiTestSupport.h"
#include "KxPropertyPageBase.h"

namespace {

// Reads the parent the page will run over.
struct InspectedPage : CKxPropertyPageBase {
    using CKxPropertyPageBase::CKxPropertyPageBase;
    CWnd* Parent() const { return m_pParentWnd; }
};

TEST(PropertyPageBaseTest, KnownByNameAndRunsOverTheGivenWindow)
{
    kxtest::LoggingWnd owner;
    ASSERT_TRUE(owner.CreateAt(CRect(0, 0, 100, 100)));
    InspectedPage modal(0, &owner);
    // The derived helper declares no runtime class of its own, so the base's name is reported.
    EXPECT_STREQ(modal.GetRuntimeClass()->m_lpszClassName, "CKxPropertyPageBase");
    EXPECT_TRUE(modal.IsKindOf(RUNTIME_CLASS(CQuorPropertyPage)));
    EXPECT_EQ(modal.Parent(), &owner);
    // The unsigned second argument selects the other constructor, which sets no parent.
    InspectedPage inSheet(0, 0u);
    EXPECT_EQ(inSheet.Parent(), nullptr);
}

}  // namespace
