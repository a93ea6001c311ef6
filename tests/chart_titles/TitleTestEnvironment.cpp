// Formula lines allocate their values through the typed object hooks, which
// the program installs at start-up.
#include <TypedHooks.h>
#include <TypedObject.h>

#include <gtest/gtest.h>

namespace {

class TypedHooksEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallTypedObjectHooks(&AllocTypedObject, &FreeTypedObject); }
};

[[maybe_unused]] ::testing::Environment* const g_typedHooks =
    ::testing::AddGlobalTestEnvironment(new TypedHooksEnvironment);

}  // namespace
