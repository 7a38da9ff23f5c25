// Message maps: a static table per class binding messages and command
// notifications to handlers, searched derived class first, then the base.
#pragma once

#include <windows.h>

class CCmdTarget;

// Calls one handler with the message's arguments unpacked to its signature.
using AFX_PMSG = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
    UINT message; // WM_COMMAND for command entries
    UINT code;    // notification code, command entries only
    UINT id;      // control or command identifier, command entries only
    AFX_PMSG call;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*base)();
    const AFX_MSGMAP_ENTRY* entries; // ends with an entry whose call is null
};

// Anything that owns a message map: windows and the application.
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }

    // The first entry for this message in this class's map or a base's.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, WPARAM wParam) const;
    // Runs the handler of a command (ID_HELP, say); false when none is bound.
    bool OnCmdMsg(UINT id);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
};

#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }              \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                \
    {                                                                                              \
        using ThisClass = theClass;                                                                \
        using TheBaseClass = baseClass;                                                            \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                                          \
        {0, 0, 0, nullptr}};                                                                       \
        static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries};                 \
        return &map;                                                                               \
    }

#define AFX_HANDLER(...)                                                                           \
    [](CCmdTarget* target, [[maybe_unused]] WPARAM wParam,                                         \
       [[maybe_unused]] LPARAM lParam) -> LRESULT {                                                \
        [[maybe_unused]] ThisClass* self = static_cast<ThisClass*>(target);                        \
        __VA_ARGS__;                                                                               \
    }

#define ON_COMMAND(id, memberFxn)                                                                  \
    {WM_COMMAND, 0, static_cast<UINT>(id), AFX_HANDLER((self->*(memberFxn))(); return 0)},

#define ON_BN_CLICKED(id, memberFxn)                                                               \
    {WM_COMMAND, BN_CLICKED, static_cast<UINT>(id), AFX_HANDLER((self->*(memberFxn))(); return 0)},

#define ON_WM_PAINT() {WM_PAINT, 0, 0, AFX_HANDLER(self->OnPaint(); return 0)},

#define ON_WM_QUERYDRAGICON()                                                                      \
    {WM_QUERYDRAGICON, 0, 0,                                                                       \
     AFX_HANDLER(return reinterpret_cast<LRESULT>(self->OnQueryDragIcon()))},

#define ON_WM_SIZE()                                                                               \
    {WM_SIZE, 0, 0,                                                                                \
     AFX_HANDLER(self->OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));          \
                 return 0)},

#define ON_WM_TIMER()                                                                              \
    {WM_TIMER, 0, 0, AFX_HANDLER(self->OnTimer(static_cast<UINT_PTR>(wParam)); return 0)},

#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, AFX_HANDLER(self->OnClose(); return 0)},
