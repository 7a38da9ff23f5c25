// The gate region mapped into this process, host or reader alike:
// CreateFileMappingA and MapViewOfFile open it, UnmapViewOfFile and
// CloseHandle release it, at the latest when the object ends.
#pragma once

#include <windows.h>

#include "gate/poll_cycle.h"

constexpr const char* GATE_NAME = "KDERRIG_ZPUTS_3256860768121_583114_BHVU1";

class CGateMapping {
public:
    CGateMapping() = default;
    ~CGateMapping() { Close(); }
    CGateMapping(const CGateMapping&) = delete;
    CGateMapping& operator=(const CGateMapping&) = delete;

    // Creates the region (zero-filled), or opens the one that exists, and
    // maps its first GATE_SIZE bytes; false when either fails (see Error).
    bool Open()
    {
        mapping_ = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, GATE_SIZE,
                                        GATE_NAME);
        existed_ = ::GetLastError() == ERROR_ALREADY_EXISTS;
        view_ = static_cast<char*>(::MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, GATE_SIZE));
        error_ = view_ == nullptr ? ::GetLastError() : 0;
        return view_ != nullptr;
    }
    // Releasing a null view or handle has no effect.
    void Close()
    {
        ::UnmapViewOfFile(view_);
        ::CloseHandle(mapping_);
        view_ = nullptr;
        mapping_ = nullptr;
    }

    char* View() const { return view_; } // null when not open
    HANDLE Handle() const { return mapping_; }
    bool Existed() const { return existed_; } // the host, or another reader, had made it
    DWORD Error() const { return error_; }

private:
    HANDLE mapping_ = nullptr;
    char* view_ = nullptr;
    bool existed_ = false;
    DWORD error_ = 0;
};
