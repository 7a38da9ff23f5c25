// The application object: loads the settings, runs the main window until it
// ends, saves the settings.
#pragma once

#include "framework/application.h"

class CStrikeApp : public CWinApp {
public:
    CStrikeApp();
    ~CStrikeApp() override;

protected:
    DECLARE_MESSAGE_MAP()

public:
    BOOL InitInstance() override;
};

extern CStrikeApp theApp;
