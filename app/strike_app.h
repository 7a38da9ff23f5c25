// The application object: loads the settings, runs the main window until it
// ends, saves the settings.
#pragma once

#include "framework/application.h"

class CStrikeApp : public CWinApp {
public:
    CStrikeApp();
    ~CStrikeApp() override;
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CStrikeApp theApp;
