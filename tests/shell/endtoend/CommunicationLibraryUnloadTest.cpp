// The communication library's resources leave with the library: the program
// loads and unloads it with its sessions, and a resource lookup after an
// unload must not read the table the library's memory held.
#include <ModalLoopDriver.h>

#include <kxplat/Dialog.h>
#include <kxplat/DynamicLibrary.h>
#include <kxplat/Resources.h>

#include <gtest/gtest.h>

namespace {

using ZovExpressCheck = int (*)(const char*, const char*, int, int32_t*);

TEST(CommunicationLibrary, ItsResourcesLeaveTheRegistryWhenItIsUnloaded)
{
    {
        kx::DynamicLibrary library;
        ASSERT_TRUE(library.Load("Commlet.dll")) << kx::GetLastLoadError();
        ZovExpressCheck check = nullptr;
        ASSERT_TRUE(library.Bind("CheckZovExpress", check));
        // Its dialog registers the library's resource table.
        kxtest::ModalLoopDriver cancel([] { return CWnd::GetActiveWindow() != nullptr; },
                                       [] { CWnd::GetActiveWindow()->PostMessage(WM_COMMAND, IDCANCEL, 0); });
        int32_t out = 0;
        check("a", "b", 1, &out);
        EXPECT_TRUE(cancel.Acted());
    }
    // Every registered table is searched for an id none of them holds.
    EXPECT_EQ(KxFindDialog(0xFFFFFFF0u), nullptr);
    EXPECT_EQ(KxFindMenu(0xFFFFFFF0u), nullptr);
}

}  // namespace
