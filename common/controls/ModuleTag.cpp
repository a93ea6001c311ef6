// The tag of one deliverable, chosen by KX_MODULE_TAG_KIND (0 the program,
// 1 the formula library, 2 the communication library); added to each
// deliverable by kx_add_module_tag.
#include "ModuleTag.h"

namespace {

#if KX_MODULE_TAG_KIND == 0
[[gnu::used, gnu::retain]] constexpr auto kModuleTag = kxmoduletag::MakeTag("客户端主程序", "E015.14.06.10");
#elif KX_MODULE_TAG_KIND == 1
[[gnu::used, gnu::retain]] constexpr auto kModuleTag = kxmoduletag::MakeTag("公式管理动态库", "D015.14.06.10");
#else
[[gnu::used, gnu::retain]] constexpr auto kModuleTag = kxmoduletag::MakeTag("通讯管理动态库", "D015.14.06.10");
#endif

}  // namespace
