// CDialog: a dialog from a template, run modally, with the default
// handling of OK, Cancel and help that a plain dialog has.
#pragma once

#include "framework/data_exchange.h"
#include "framework/window.h"

class CDialog : public CWnd {
public:
    CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

    // Creates the window from the template, runs it until it ends, and
    // returns the code it ended with (-1 when it could not be created).
    INT_PTR DoModal();
    void EndDialog(int result) { ::EndDialog(m_hWnd, result); }
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

protected:
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange*) {}
    virtual void OnOK();
    virtual void OnCancel();
    void OnPaint() { Default(); }

    LRESULT OnUnmappedMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void CenterIfUnmoved(POINT firstPlace);

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
};
