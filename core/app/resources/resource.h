// Resource types and descriptor words of the core's resource script.
#pragma once

#define PROFILE_RECORD 31745
#define RECORD_END 0xFFFF

#define FIELD_SHORT 1
#define FIELD_LONG 2
#define FIELD_TEXT 3
#define FIELD_WIDE_TEXT 4
#define FIELD_BLOCK 5
#define FIELD_SCALED 6
#define FIELD_LONG_LIST 8

// The icon editing dialog and its pattern control.
#define IDD_ICON_EDIT 31048
#define IDC_ICON_PATTERN 4175
