// Data exchange between a dialog and its member objects.
#pragma once

#include <windows.h>

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};

// Binds a wrapper to the dialog's control of that identifier, once; a later
// exchange in either direction leaves it as it is.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
