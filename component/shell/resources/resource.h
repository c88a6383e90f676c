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

// The view's accelerator tables: mouse modes that take points load the
// first, the other modes the second.
#define IDR_VIEW_POINT_INPUT_ACCEL 202
#define IDR_VIEW_MODE_ACCEL 203
#define ID_VIEW_DELETE_LAST_POINT 58114
#define ID_VIEW_CANCEL_INPUT 32768
#define ID_VIEW_END_INPUT 32769
#define ID_VIEW_NEXT_INPUT 32770

// The texts of the pane's status box, rulers, ruler corner and split boxes:
// the words of the cell labels and the tool tips.
#define IDS_PANE_PAGE_WORD 101
// The coordinate window's labels.
#define IDS_COORD_MOUSE 117
#define IDS_COORD_START 118
#define IDS_COORD_WIDTH 119
#define IDS_COORD_CENTRE 120
#define IDS_COORD_RADIUS 121
#define IDS_COORD_LENGTH 122
#define IDS_COORD_ANGLE 123
#define IDS_COORD_START_ANGLE 124
#define IDS_COORD_END_ANGLE 125
#define IDS_COORD_RADII 126
#define IDS_PANE_PERCENT 102
#define IDS_PANE_PLANE_WORD 103
#define IDS_PANE_FIGURE_NUMBER 133
#define IDS_PANE_REGISTER 134
#define IDS_PANE_CALL 135
#define IDS_PANE_BACKGROUND_PAGE 137
#define IDS_TIP_MOVE_ORIGIN 148
#define IDS_TIP_MOVE_ORIGIN_X 149
#define IDS_TIP_MOVE_ORIGIN_Y 150
#define IDS_TIP_SWITCH_PAGE 151
#define IDS_TIP_SET_ZOOM 152
#define IDS_TIP_SWITCH_PLANE 153
#define IDS_TIP_SWITCH_UNIT 154
#define IDS_TIP_MOVE_SPLIT 155
#define IDS_TIP_FIGURE_NUMBER 156
#define IDS_TIP_CALL_FIGURE 157
#define IDS_TIP_REGISTER_FIGURE 158
// The tip texts of the snap mark by the kind of point found.
#define IDS_SNAP_END_POINT 104
#define IDS_SNAP_MIDPOINT 105
#define IDS_SNAP_INTERSECTION 106
#define IDS_SNAP_ON_LINE 107
#define IDS_SNAP_CIRCLE_CENTRE 108
#define IDS_SNAP_TANGENT 109
#define IDS_SNAP_PERPENDICULAR 110
#define IDS_SNAP_GRID 111
#define IDS_SNAP_CENTRE 112

// The framework's description of the automation error "invalid property
// value" (0x800A017E).
#define AFX_IDP_E_INVALIDPROPERTYVALUE 65211
