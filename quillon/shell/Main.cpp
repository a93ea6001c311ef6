#include <cstdio>

int main()
{
    std::puts("Quillon: no pages are built yet.");
    return 0;
}
