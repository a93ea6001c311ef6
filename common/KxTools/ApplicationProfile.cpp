#include "ApplicationProfile.h"

#include <atomic>

namespace {
std::atomic<ApplicationProfile*> g_profile{nullptr};
}

void SetApplicationProfile(ApplicationProfile* profile)
{
    g_profile = profile;
}

ApplicationProfile* GetApplicationProfile()
{
    return g_profile;
}
