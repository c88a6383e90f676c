// The help, version and web commands: the help in its forms (context help
// 169, contents 170, search 171, what's this 176), the version dialog
// (175), the product's web pages (2768, 3268, 3808 and the internet disk's
// 3868; the introduction 3888 is StartupCommands.h's) and the local tips
// pages (3353 the first page, 3708 the page of the document's pop-up
// type).
//
// The tips folder is the value "Dravik11Tips" of "Common\Setup" (1 to 255
// bytes); its "D11Tips.ini" names the first page ("TipsTop", "File1") and a
// page per pop-up type ("TipsFile", the type in decimal), each "Index.htm"
// when not set. A pop-up type's page that the data-container library takes
// as an address or a complete path (ProbeDataFileKind) opens as it is, any
// other as a file below the tips folder.
//
// Context help (169) shows the help context that the command information
// table holds for the current help id as a pop-up, and the contents when
// there is no help id or the table holds no context for it.
#pragma once

#include <cstdint>

namespace core {

// The help topic of the contents and the help context of the status-bar
// function-key items.
inline constexpr int32_t kHelpContentsTopic = 50675;
inline constexpr int32_t kFunctionKeyHelpContext = 40009;

int HelpCommand(uint32_t command);
int VersionCommand(uint32_t command);
int WebPageCommand(uint32_t command);
int TipsCommand(uint32_t command);

// Puts "HelpContextID" on the twelve function-key items of the status bar
// ("F1_12" to "F12_12") the first time only (what's this, command 176).
void SetStatusBarHelpIds();
// Makes the next SetStatusBarHelpIds put the ids again.
void ResetStatusBarHelpIds();

}  // namespace core
