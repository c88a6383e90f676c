/*
 * Both network drive dialogs show nothing and answer ERROR_CANCELLED.
 */
#include "win/Network.h"

DWORD WNetConnectionDialog(HWND, DWORD) { return ERROR_CANCELLED; }

DWORD WNetDisconnectDialog(HWND, DWORD) { return ERROR_CANCELLED; }
