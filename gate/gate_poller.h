// The gate region: the host's named shared memory, opened when the main
// window is created and released at its close command.
#pragma once

#include <windows.h>

constexpr const char* GATE_NAME = "KDERRIG_ZPUTS_3256860768121_583114_BHVU1";

extern HANDLE gateMapping; // null when creation failed
extern void* gateView;     // null when creation or mapping failed
