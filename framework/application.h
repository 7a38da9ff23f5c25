// CWinApp: the one application object, and the start-up protocol the
// entry point drives.
#pragma once

#include "framework/window.h"

#ifndef ID_HELP
#define ID_HELP 0xE146
#endif

class CWinApp : public CCmdTarget {
public:
    // The name is kept for the base's sake only; null takes the default.
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }

    // The standard Help command; the program has no help topics to show.
    void OnHelp() {}

    CWnd* m_pMainWnd = nullptr;
};

CWinApp* AfxGetApp();

// The program hosts no ActiveX controls, so there is nothing to enable.
inline void AfxEnableControlContainer() {}
