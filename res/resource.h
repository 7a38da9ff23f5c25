// Identifiers of Corvane's resources and controls.
#pragma once

#define IDD_STRIKE_DIALOG 102
#define IDI_MAIN 128

#ifndef IDC_STATIC
// Windows' own headers may define it already. Controls that share -1 cannot be told apart by it.
#define IDC_STATIC (-1)
#endif
#define IDC_STRIKE_LIST 1000
#define IDC_HEARTBEAT 1001
#define IDC_CLEAR 1002
#define IDC_INCLUDE_NOISE 1003
#define IDC_LOG_CSV 1004
#define IDC_DIST_MILE 1006
#define IDC_SPARE_TEXT 1007
