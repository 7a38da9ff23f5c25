// Wrappers of the controls the program drives: each call names one message.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "framework/window.h"

class CButton : public CWnd {
public:
    // The BST_ values: 0 clears the mark and 1 sets it. The message itself raises no BN_CLICKED.
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check), 0); }
};

class CListCtrl : public CWnd {
public:
    // LVM_INSERTCOLUMNA with format, width and heading.
    int InsertColumn(int column, const char* heading, int format, int width)
    {
        LVCOLUMNA info{};
        // The control reads only the fields named in mask, so another field filled in here needs
        // its flag too.
        info.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
        info.fmt = format;
        info.cx = width;
        info.pszText = const_cast<char*>(heading);
        return static_cast<int>(
            SendMessage(LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&info)));
    }
    BOOL SetColumn(int column, const LVCOLUMNA* info)
    {
        return static_cast<BOOL>(
            SendMessage(LVM_SETCOLUMNA, column, reinterpret_cast<LPARAM>(info)));
    }
    // In a list of the LVS_OWNERDATA style this sets how many items it claims to have; in others
    // it only reserves room for them.
    void SetItemCountEx(int count, DWORD flags = 0) { SendMessage(LVM_SETITEMCOUNT, count, flags); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    // Items after the deleted one move up by one, so a loop removing several should run from the
    // highest index down.
    BOOL DeleteItem(int item) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, item)); }
    // LVM_INSERTITEMA of an item with its text only.
    int InsertItem(int item, const char* text)
    {
        LVITEMA info{};
        info.mask = LVIF_TEXT;
        info.iItem = item;
        info.pszText = const_cast<char*>(text);
        // The answer is the item's actual index, which a sorting list may choose differently from
        // the one asked for, or -1 on failure.
        return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&info)));
    }
    BOOL SetItemText(int item, int subItem, const char* text)
    {
        // The row travels in wParam, and the message needs no mask; subItem 0 is the item's own
        // text.
        LVITEMA info{};
        info.iSubItem = subItem;
        info.pszText = const_cast<char*>(text);
        return static_cast<BOOL>(
            SendMessage(LVM_SETITEMTEXTA, item, reinterpret_cast<LPARAM>(&info)));
    }
};
