// Dialog-initialisation data (resource type 240) for built-in controls:
// records {u16 control id, u16 message, u32 length, length bytes} ended by
// a control id of 0. The records that load a built-in control's properties
// (0x376 load from stream, 0x377 from storage, 0x378 initialise new) are
// consumed here; every other record is kept, in order, for the class
// library's own initialisation of the dialog.
#pragma once

#include <span>
#include <vector>

#include "win/Window.h"

inline constexpr WORD kDlgInitLoadStream = 0x376;
inline constexpr WORD kDlgInitLoadStorage = 0x377;
inline constexpr WORD kDlgInitNew = 0x378;

// Hands each property record of a built-in control of dialog to the
// control's LoadProperties; kept receives the other records followed by a
// 0 word. FALSE, with nothing handed on, when a record's length passes
// the end of the data or the data does not end with a 0 control id; a
// property record whose name count passes its own end stops the walk
// there (FALSE), nothing of it read.
BOOL ExecuteBuiltInDlgInit(HWND dialog, std::span<const BYTE> data, std::vector<BYTE>* kept);
