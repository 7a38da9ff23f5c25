// The program's entry point: drives the one application object.
#include "framework/application.h"

// The application's start-up runs its window modally and answers false, so
// there is no message loop here: the exit step follows at once.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return 1;
    app->InitInstance();
    return app->ExitInstance();
}
