// The program's entry point. The application object and the rest of the start-up live in App.cpp.
#include "App.h"

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int)
{
    return VarnholdMain(hInstance);
}
