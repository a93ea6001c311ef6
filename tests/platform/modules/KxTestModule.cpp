// A tiny shared library for the dynamic-library tests: two flat exports and a
// hidden function that must not be found by name.
extern "C" __attribute__((visibility("default"))) int KxTestAdd(int a, int b) { return a + b; }

static int g_calls = 0;
extern "C" __attribute__((visibility("default"))) int KxTestCount() { return ++g_calls; }

__attribute__((visibility("hidden"))) int KxTestHidden() { return 42; }
