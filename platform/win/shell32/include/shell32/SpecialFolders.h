// The shell's special folders by their CSIDL number, and the names the
// shell gives the places an identifier list names.
//
// The SendTo folder is "C:\WINDOWS\SendTo", inside the Windows folder
// (WindowsDirectory.h), as the system keeps it for its users: the shortcuts
// placed there are the targets of "send to". The desktop's folder, which
// holds the files shown on the desktop, is "C:\WINDOWS\Desktop" beside it.
// Printers are named by lists of two items, the printers' folder marker
// "::Printers" and the printer's name; such lists name no path.
#pragma once

#include <string>

#include "win/ShellIdList.h"
#include "win/Handles.h"
#include "win/WinTypes.h"
#include "com/HResult.h"

inline constexpr int CSIDL_SENDTO = 9;
inline constexpr char kSendToFolder[] = "C:\\WINDOWS\\SendTo";
inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x10;
inline constexpr char kDesktopFolder[] = "C:\\WINDOWS\\Desktop";

// S_OK with a new list (freed by ILFree) of the folder when it exists;
// E_FAIL, with *list null, for a folder that does not exist or a number
// this layer does not keep.
HRESULT SHGetSpecialFolderLocation(HWND owner, int folder, LPITEMIDLIST* list);

// The list of a printer by its name; null for an empty name.
LPITEMIDLIST BwCreatePrinterIdList(const std::u16string& printer);
// The name the shell parses the list from: the path of a place of the file
// system, the name of a printer. FALSE, with name empty, for other lists.
BOOL BwGetParsingName(LPCITEMIDLIST list, std::u16string* name);
