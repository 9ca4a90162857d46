// A program that dies of an unhandled access violation at once, for the check that a crash of a
// test program ends it (with the crash's code) instead of leaving it waiting.
#include <cstdio>

int main()
{
    std::puts("crashing on purpose");
    std::fflush(stdout);
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 0;
}
