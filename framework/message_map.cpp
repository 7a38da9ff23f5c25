/*
 * Finds the handler for a message by walking the static tables from the object's own class up
 * through its bases. The first match wins, so a derived class's entry hides a base's entry for the
 * same message.
 */
#include "framework/message_map.h"

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The root of each chain: no entries, and a null base that ends the search.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, WPARAM wParam) const
{
    const bool command = message == WM_COMMAND;
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->base != nullptr ? map->base() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->entries; entry->call != nullptr; ++entry) {
            if (entry->message != message) continue;
            // Commands must also match identifier and notification code; other messages match by
            // number alone.
            if (!command || (entry->id == id && entry->code == code)) return entry;
        }
    }
    return nullptr;
}

bool CCmdTarget::OnCmdMsg(UINT id)
{
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_COMMAND, MAKEWPARAM(id, 0));
    if (entry == nullptr) return false;
    entry->call(this, MAKEWPARAM(id, 0), 0);
    return true;
}
