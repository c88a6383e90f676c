// Resource ids of the drawing component.
#pragma once

#define IDS_DRAV_TYPENAME 1
#define IDB_DRAV_TOOLBOX 1

// The names of the component's own clipboard formats, in the order of its
// format table.
#define IDS_CF_NATIVE_DOCUMENT_CURRENT 138
#define IDS_CF_NATIVE_DOCUMENT 139
#define IDS_CF_FRAME_DATA 140
#define IDS_CF_DOCUMENT_CLASS 141
#define IDS_CF_PHOTO_RETOUCH_IMAGE 142
#define IDS_CF_NATIVE_TEXT 143
#define IDS_CF_RICH_TEXT 144
#define IDS_CF_WORD_PROCESSOR_OBJECT 145
#define IDS_CF_CSV 146
