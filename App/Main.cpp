// The program's entry point. The application object and the rest of the start-up live in App.cpp.
#include "App.h"
#include "DelayLoad.h"

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int)
{
    RestrictDllSearchToSystemFolder(); // done before the static initialisers already; the call links it in
    return VarnholdMain(hInstance);
}
