/*
 * Remembers the application object constructed last, so that AfxGetApp can hand it out; destroying
 * a different one leaves it registered.
 */
#include "framework/application.h"

namespace {
CWinApp* theOneApp = nullptr;
}

CWinApp::CWinApp(const char*)
{
    theOneApp = this;
}

CWinApp::~CWinApp()
{
    if (theOneApp == this) theOneApp = nullptr;
}

CWinApp* AfxGetApp()
{
    return theOneApp;
}
