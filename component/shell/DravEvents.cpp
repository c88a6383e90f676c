/*
 * Declares the control's events in one table and fires them to the host. The table supplies each
 * event's id, name, parameter types and parameter names, and the type library description is built
 * from the same rows at compile time. The Fire methods turn document values into what the host
 * reads, such as user units, millimetres, page numbers, cut texts or boolean variants, and hand
 * them to FireEvent with a matching type string. Some events also bring an answer back through a
 * pointer argument. Buffers and objects made for an event live only until the firing returns, so
 * they rely on the host using them during the call. A small set of host switches is shared by all
 * documents.
 */
#include "shell/DravEvents.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/AppSettings.h"
#include "shell/ComponentIds.h"
#include "shell/services/DocumentError.h"
#include "shell/DocumentUnits.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "objectmodel/EditSetup.h"
#include "interaction/MouseMode.h"
#include "interaction/SelectionModeState.h"
#include "bwaprun/StringCollection.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscString.h"
#include "bwtex/TexConvert.h"
#include "com/Bstr.h"
#include "com/SimpleUnknown.h"
#include "com/TypeLib.h"
#include "com/Variant.h"
#include "shared/ByteOrder.h"
#include "win/PointerHandles.h"
#include "win/Text.h"
#include "win/Window.h"

namespace {

// Each of these arrays lists parameter names in the order of the types in its event's table row.
// The names end up in the type library, so a change here is visible to hosts.
constexpr const char16_t* kDravEventErrorParams[] = {
    u"Number", u"Description", u"Scode", u"Source", u"HelpFile", u"HelpContext", u"CancelDisplay"};
constexpr const char16_t* kDravEventInsertFigureParams[] = {u"Item"};
// A page, a rectangle on it, then two index and count pairs; the move and paste events use the
// same nine parameters.
constexpr const char16_t* kDravEventAfterDuplicateFigureParams[] = {
    u"Page", u"left", u"top", u"Right", u"Bottom", u"Index1", u"Count1", u"Index2", u"Count2"};
constexpr const char16_t* kDravEventBeforeDuplicateFigureParams[] = {u"Range", u"Cancel"};
constexpr const char16_t* kDravEventAfterMoveFigureParams[] = {
    u"Page", u"left", u"top", u"Right", u"Bottom", u"Index1", u"Count1", u"Index2", u"Count2"};
constexpr const char16_t* kDravEventBeforeMoveFigureParams[] = {u"Range", u"Cancel"};
constexpr const char16_t* kDravEventAfterModifyFigureParams[] = {u"left", u"top", u"Right",
                                                                 u"Bottom", u"Count"};
constexpr const char16_t* kDravEventBeforeModifyFigureParams[] = {u"Range", u"Cancel"};
constexpr const char16_t* kDravEventAfterDeleteFigureParams[] = {u"Count"};
constexpr const char16_t* kDravEventBeforeDeleteFigureParams[] = {u"Range", u"Cancel"};
constexpr const char16_t* kDravEventPasteFigureParams[] = {
    u"Page", u"left", u"top", u"Right", u"Bottom", u"Index1", u"Count1", u"Index2", u"Count2"};
constexpr const char16_t* kDravEventAfterGroupFigureParams[] = {u"Index"};
constexpr const char16_t* kDravEventBeforeGroupFigureParams[] = {u"Range", u"Cancel"};
constexpr const char16_t* kDravEventAfterUngroupFigureParams[] = {u"Index", u"Count"};
constexpr const char16_t* kDravEventBeforeUngroupFigureParams[] = {u"Index", u"Cancel"};
constexpr const char16_t* kDravEventBeginUngroupParams[] = {u"Range"};
constexpr const char16_t* kDravEventAfterChangeFigureIndexParams[] = {u"Index1", u"Count1",
                                                                      u"Index2", u"Count2"};
constexpr const char16_t* kDravEventBeforeChangeFigureIndexParams[] = {u"Range", u"Command",
                                                                       u"Cancel"};
constexpr const char16_t* kDravEventAfterChangeFigureParams[] = {u"left", u"top", u"Right",
                                                                 u"Bottom", u"Count"};
constexpr const char16_t* kDravEventBeforeChangeFigureParams[] = {u"Range", u"Cancel"};
constexpr const char16_t* kDravEventRequestDropFigureParams[] = {u"X", u"Y", u"Cancel"};
constexpr const char16_t* kDravEventPreSelectFigureParams[] = {u"X", u"Y"};
constexpr const char16_t* kDravEventQuerySnapPointParams[] = {u"X", u"Y"};
constexpr const char16_t* kDravEventInformDragStatusParams[] = {u"status", u"mode"};
constexpr const char16_t* kDravEventXbwErrorParams[] = {u"innerErrCode", u"bwErrCode"};
constexpr const char16_t* kDravEventQueryPastePointParams[] = {u"X", u"Y"};
constexpr const char16_t* kDravEventFrameUIActiveChangedParams[] = {u"active", u"frame"};
constexpr const char16_t* kDravEventDelegateParams[] = {u"Object", u"Event", u"Argc", u"Argv"};
constexpr const char16_t* kDravEventShortcutMenuRequiredParams[] = {u"kind", u"xpos", u"ypos",
                                                                    u"valign"};
constexpr const char16_t* kDravEventXbwInquireParams[] = {u"messageNo", u"buttonSetNo", u"result"};
constexpr const char16_t* kDravEventXbwInquireExParams[] = {u"messageNo", u"buttonSetNo", u"Argv",
                                                            u"result"};
constexpr const char16_t* kDravEventXbwInquirePasswordParams[] = {u"bwdocObj"};
constexpr const char16_t* kDravEventXbwOnHelpHitTestParams[] = {u"hitPosition", u"helpContextID"};
constexpr const char16_t* kDravEventGuidanceParams[] = {u"Message"};
constexpr const char16_t* kDravEventWaitGuidanceParams[] = {u"mode"};
constexpr const char16_t* kDravEventOperationGuidanceParams[] = {u"Message"};
constexpr const char16_t* kDravEventScreenButtonClickParams[] = {u"Button", u"xpos", u"ypos"};
constexpr const char16_t* kDravEventSelectParams[] = {u"Count", u"IncBorder", u"IncInterior",
                                                      u"IncDot"};
constexpr const char16_t* kDravEventMousePointParams[] = {u"Command", u"Type", u"SX",
                                                          u"SY",      u"EX",   u"EY"};
constexpr const char16_t* kDravEventPrintWarningParams[] = {u"kind", u"Cancel"};
constexpr const char16_t* kDravEventStartPartPrintParams[] = {u"SX", u"SY", u"EX",
                                                              u"EY", u"X",  u"Y"};
constexpr const char16_t* kDravEventMeasureParams[] = {u"mode", u"Type", u"string"};
// Fourteen names in the order of the change bits: bit 0 of FireInputStyleChanged's argument is
// Font, bit 13 is CharColor.
constexpr const char16_t* kDravEventXbwInputStyleChangedParams[] = {
    u"Font",      u"Point",   u"Bold",      u"Italic",        u"ParagraphStyle",
    u"UnderLine", u"Pattern", u"UpperLine", u"StrikeThrough", u"CharBorder",
    u"OpenFace",  u"Reverse", u"Rotate",    u"CharColor"};
constexpr const char16_t* kDravEventXbwPointStatusChangedParams[] = {u"Type", u"status",
                                                                     u"DlgType"};
constexpr const char16_t* kDravEventChangeEditModeParams[] = {u"NewMode", u"OldMode"};
// Ten names in bit order for FireAttributeChanged: bit 0 is LineColor, bit 9 is FontSize.
constexpr const char16_t* kDravEventXbwAttributeChangedParams[] = {
    u"LineColor", u"LineStyle", u"LineWeight", u"ArrowStyle", u"Interior",
    u"DotColor",  u"DotStyle",  u"DotWeight",  u"Font",       u"FontSize"};
constexpr const char16_t* kDravEventDecideCenterPartsParams[] = {u"MouseX", u"MouseY", u"AffineX",
                                                                 u"AffineY"};
constexpr const char16_t* kDravEventDecideCenterAffineParams[] = {u"PointX", u"PointY"};
// The spelling of the second name is what the type library shows to the host.
constexpr const char16_t* kDravEventXbwDropFilesParams[] = {u"Count", u"FIleNameArray", u"xpos",
                                                            u"ypos"};
constexpr const char16_t* kDravEventXbwEndDrawingParams[] = {u"Cancel"};
constexpr const char16_t* kDravEventXbwRangeUnitChangedParams[] = {u"status"};
constexpr const char16_t* kDravEventXbwRangeStatusChangedParams[] = {u"status"};
constexpr const char16_t* kDravEventMeasureLineRequestValueParams[] = {u"PointX", u"PointY"};
constexpr const char16_t* kDravEventXbwRequireFigMacroParams[] = {u"Type", u"macroName"};
constexpr const char16_t* kDravEventInputPointParams[] = {u"Decide", u"PointX", u"PointY"};
constexpr const char16_t* kDravEventInputRegionParams[] = {u"Decide", u"left", u"top", u"Right",
                                                           u"Bottom"};
constexpr const char16_t* kDravEventInputBoxPointParams[] = {u"Decide", u"PointX", u"PointY"};
constexpr const char16_t* kDravEventRegionParams[] = {u"Decide"};
constexpr const char16_t* kDravEventWaitMouseButtonParams[] = {u"Decide"};
constexpr const char16_t* kDravEventXbwRangeParams[] = {u"Decide"};
constexpr const char16_t* kDravEventXbwImageEditingParams[] = {u"status"};
constexpr const char16_t* kDravEventXbwRenewEditModeParams[] = {u"mode"};
constexpr const char16_t* kDravEventXbwMacroByPastePartsParams[] = {u"FigMacro", u"EditMacro"};
constexpr const char16_t* kDravEventXbwRepeatParams[] = {u"EM"};
constexpr const char16_t* kDravEventXbwCurrentWindowLockParams[] = {u"lock"};
constexpr const char16_t* kDravEventXbwShowCoordinateWindowParams[] = {u"bShow"};
constexpr const char16_t* kDravEventXbwChangeReferEditFigNumberParams[] = {u"FigNo"};
constexpr const char16_t* kDravEventXbwChangeMeasureValueParams[] = {u"InputMode", u"ManualString"};
constexpr const char16_t* kDravEventXbwReplaceReferenceParams[] = {u"ReferNo"};
constexpr const char16_t* kDravEventXbwReplaceTextParams[] = {u"ParamList"};
// Four rectangles, each as left, top, right and bottom. FireRedrawScrollPallet passes its sixteen
// values in exactly this order.
constexpr const char16_t* kDravEventXbwRedrawScrollPalletParams[] = {
    u"WorkLeft",    u"WorkTop",    u"WorkRight",    u"WorkBottom",
    u"PaperLeft",   u"PaperTop",   u"PaperRight",   u"PaperBottom",
    u"DisplayLeft", u"DisplayTop", u"DisplayRight", u"DisplayBottom",
    u"MarginLeft",  u"MarginTop",  u"MarginRight",  u"MarginBottom"};
constexpr const char16_t* kDravEventXbwEditMarkParams[] = {u"isEdit"};
constexpr const char16_t* kDravEventXbwApplyFigPropParams[] = {u"Type"};
constexpr const char16_t* kDravEventXbwStdFunctionParams[] = {u"Type"};
constexpr const char16_t* kDravEventXbwChangePageParams[] = {u"Type"};
constexpr const char16_t* kDravEventXbwStdFuncGuidanceParams[] = {u"Type"};

// One row per event: dispatch id, name, parameter types and parameter names. The VTS strings join
// by literal concatenation, so VTS_I4 VTS_PI4 is one string of two types. A Fire method that
// spells out its types must agree with its row, because the host sees the row's declaration while
// FireEvent reads its arguments by the string it is given.
constexpr DravEventInfo kDravEventTable[] = {
    {-608, u"Error", VTS_I2 VTS_PBSTR VTS_SCODE VTS_BSTR VTS_BSTR VTS_I4 VTS_PBOOL,
     kDravEventErrorParams},
    {1, u"InsertFigure", VTS_DISPATCH, kDravEventInsertFigureParams},
    {2, u"AfterDuplicateFigure", VTS_I2 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I2 VTS_I2 VTS_I2 VTS_I2,
     kDravEventAfterDuplicateFigureParams},
    {3, u"BeforeDuplicateFigure", VTS_DISPATCH VTS_PBOOL, kDravEventBeforeDuplicateFigureParams},
    {4, u"AfterMoveFigure", VTS_I2 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I2 VTS_I2 VTS_I2 VTS_I2,
     kDravEventAfterMoveFigureParams},
    {5, u"BeforeMoveFigure", VTS_DISPATCH VTS_PBOOL, kDravEventBeforeMoveFigureParams},
    {6, u"AfterModifyFigure", VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I2,
     kDravEventAfterModifyFigureParams},
    {7, u"BeforeModifyFigure", VTS_DISPATCH VTS_PBOOL, kDravEventBeforeModifyFigureParams},
    {8, u"AfterDeleteFigure", VTS_I2, kDravEventAfterDeleteFigureParams},
    {9, u"BeforeDeleteFigure", VTS_DISPATCH VTS_PBOOL, kDravEventBeforeDeleteFigureParams},
    {10, u"CopyFigure", VTS_NONE, {}},
    {11, u"PasteFigure", VTS_I2 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I2 VTS_I2 VTS_I2 VTS_I2,
     kDravEventPasteFigureParams},
    {12, u"AfterGroupFigure", VTS_I2, kDravEventAfterGroupFigureParams},
    {13, u"BeforeGroupFigure", VTS_DISPATCH VTS_PBOOL, kDravEventBeforeGroupFigureParams},
    {14, u"AfterUngroupFigure", VTS_I2 VTS_I2, kDravEventAfterUngroupFigureParams},
    {15, u"BeforeUngroupFigure", VTS_I2 VTS_PBOOL, kDravEventBeforeUngroupFigureParams},
    {16, u"BeginUngroup", VTS_DISPATCH, kDravEventBeginUngroupParams},
    {17, u"EndUngroup", VTS_NONE, {}},
    {18, u"AfterChangeFigureIndex", VTS_I2 VTS_I2 VTS_I2 VTS_I2,
     kDravEventAfterChangeFigureIndexParams},
    {19, u"BeforeChangeFigureIndex", VTS_DISPATCH VTS_I2 VTS_PBOOL,
     kDravEventBeforeChangeFigureIndexParams},
    {20, u"AfterChangeFigure", VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I2,
     kDravEventAfterChangeFigureParams},
    {21, u"BeforeChangeFigure", VTS_DISPATCH VTS_PBOOL, kDravEventBeforeChangeFigureParams},
    {22, u"RequestDropFigure", VTS_I4 VTS_I4 VTS_PBOOL, kDravEventRequestDropFigureParams},
    {23, u"PreSelectFigure", VTS_I4 VTS_I4, kDravEventPreSelectFigureParams},
    {24, u"QuerySnapPoint", VTS_PI4 VTS_PI4, kDravEventQuerySnapPointParams},
    {25, u"InformDragStatus", VTS_I2 VTS_I2, kDravEventInformDragStatusParams},
    {26, u"xbwError", VTS_I4 VTS_I4, kDravEventXbwErrorParams},
    {27, u"QueryPastePoint", VTS_PR8 VTS_PR8, kDravEventQueryPastePointParams},
    {28, u"CreateServerToolBars", VTS_NONE, {}},
    {29, u"BeforeInplaceClient", VTS_NONE, {}},
    {30, u"LeaveInplaceClient", VTS_NONE, {}},
    {31, u"FrameUIActiveChanged", VTS_BOOL VTS_DISPATCH, kDravEventFrameUIActiveChangedParams},
    {32, u"Delegate", VTS_DISPATCH VTS_BSTR VTS_I4 VTS_VARIANT, kDravEventDelegateParams},
    {33, u"ShortcutMenuRequired", VTS_I4 VTS_I4 VTS_I4 VTS_I4,
     kDravEventShortcutMenuRequiredParams},
    {34, u"xbwInquire", VTS_I4 VTS_I4 VTS_PI4, kDravEventXbwInquireParams},
    {35, u"xbwInquireEx", VTS_I4 VTS_I4 VTS_VARIANT VTS_PI4, kDravEventXbwInquireExParams},
    {36, u"xbwInquirePassword", VTS_DISPATCH, kDravEventXbwInquirePasswordParams},
    {37, u"xbwOnHelpHitTest", VTS_I4 VTS_PI4, kDravEventXbwOnHelpHitTestParams},
    {38, u"Guidance", VTS_I4, kDravEventGuidanceParams},
    {39, u"WaitGuidance", VTS_I4, kDravEventWaitGuidanceParams},
    {40, u"OperationGuidance", VTS_I4, kDravEventOperationGuidanceParams},
    {41, u"ScreenButtonClick", VTS_I4 VTS_I4 VTS_I4, kDravEventScreenButtonClickParams},
    {42, u"StartDrag", VTS_NONE, {}},
    {43, u"CancelDrag", VTS_NONE, {}},
    {44, u"Select", VTS_I4 VTS_BOOL VTS_BOOL VTS_BOOL, kDravEventSelectParams},
    {45, u"MousePoint", VTS_I4 VTS_I4 VTS_R8 VTS_R8 VTS_R8 VTS_R8, kDravEventMousePointParams},
    {46, u"PrintWarning", VTS_I2 VTS_PBOOL, kDravEventPrintWarningParams},
    {47, u"StartPartPrint", VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8,
     kDravEventStartPartPrintParams},
    {48, u"Measure", VTS_I4 VTS_I4 VTS_BSTR, kDravEventMeasureParams},
    {49, u"xbwInputStyleChanged",
     VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT
         VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT,
     kDravEventXbwInputStyleChangedParams},
    {50, u"xbwPointStatusChanged", VTS_I4 VTS_I4 VTS_I4, kDravEventXbwPointStatusChangedParams},
    {51, u"ChangeEditMode", VTS_I2 VTS_I2, kDravEventChangeEditModeParams},
    {52, u"xbwAttributeChanged",
     VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT
         VTS_VARIANT VTS_VARIANT,
     kDravEventXbwAttributeChangedParams},
    {53, u"DecideCenterParts", VTS_I4 VTS_I4 VTS_I4 VTS_I4, kDravEventDecideCenterPartsParams},
    {54, u"DecideCenterRefer", VTS_NONE, {}},
    {55, u"DecideCenterAffine", VTS_I4 VTS_I4, kDravEventDecideCenterAffineParams},
    {56, u"xbwDropFiles", VTS_I2 VTS_DISPATCH VTS_I4 VTS_I4, kDravEventXbwDropFilesParams},
    {57, u"xbwEndDrawing", VTS_BOOL, kDravEventXbwEndDrawingParams},
    {58, u"xbwRangeUnitChanged", VTS_I4, kDravEventXbwRangeUnitChangedParams},
    {59, u"xbwRangeStatusChanged", VTS_I4, kDravEventXbwRangeStatusChangedParams},
    {60, u"MeasureLineRequestValue", VTS_I4 VTS_I4, kDravEventMeasureLineRequestValueParams},
    {61, u"xbwRequireFigMacro", VTS_I4 VTS_BSTR, kDravEventXbwRequireFigMacroParams},
    {62, u"InputPoint", VTS_BOOL VTS_R8 VTS_R8, kDravEventInputPointParams},
    {63, u"InputRegion", VTS_BOOL VTS_R8 VTS_R8 VTS_R8 VTS_R8, kDravEventInputRegionParams},
    {64, u"InputBoxPoint", VTS_BOOL VTS_R8 VTS_R8, kDravEventInputBoxPointParams},
    {65, u"Region", VTS_BOOL, kDravEventRegionParams},
    {66, u"WaitMouseButton", VTS_BOOL, kDravEventWaitMouseButtonParams},
    {67, u"xbwRange", VTS_BOOL, kDravEventXbwRangeParams},
    {68, u"RedisplayRefFigPalette", VTS_NONE, {}},
    {69, u"xbwImageEditing", VTS_BOOL, kDravEventXbwImageEditingParams},
    {70, u"xbwRenewEditMode", VTS_I2, kDravEventXbwRenewEditModeParams},
    {71, u"xbwMacroByPasteParts", VTS_BSTR VTS_BSTR, kDravEventXbwMacroByPastePartsParams},
    {72, u"xbwRepeat", VTS_I2, kDravEventXbwRepeatParams},
    {73, u"xbwCurrentWindowLock", VTS_BOOL, kDravEventXbwCurrentWindowLockParams},
    {74, u"xbwHideCommandLine", VTS_NONE, {}},
    {75, u"xbwClearGadget", VTS_NONE, {}},
    {76, u"xbwShowCoordinateWindow", VTS_BOOL, kDravEventXbwShowCoordinateWindowParams},
    {77, u"xbwChangeReferEditFigNumber", VTS_I4, kDravEventXbwChangeReferEditFigNumberParams},
    {78, u"xbwChangeMeasureValue", VTS_I2 VTS_BSTR, kDravEventXbwChangeMeasureValueParams},
    {79, u"xbwReplacePicture", VTS_NONE, {}},
    {80, u"xbwReplaceVideo", VTS_NONE, {}},
    {81, u"xbwReplaceTelop", VTS_NONE, {}},
    {82, u"xbwReplaceImage", VTS_NONE, {}},
    {83, u"xbwReplaceReference", VTS_I2, kDravEventXbwReplaceReferenceParams},
    {84, u"xbwReplaceText", VTS_I4, kDravEventXbwReplaceTextParams},
    {85, u"xbwReplaceFigure", VTS_NONE, {}},
    {86, u"xbwRedrawScrollPallet",
     VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4
         VTS_I4 VTS_I4 VTS_I4,
     kDravEventXbwRedrawScrollPalletParams},
    {87, u"xbwEditMark", VTS_BOOL, kDravEventXbwEditMarkParams},
    {88, u"xbwApplyFigProp", VTS_I4, kDravEventXbwApplyFigPropParams},
    {89, u"xbwStdFunction", VTS_I4, kDravEventXbwStdFunctionParams},
    {90, u"xbwChangePage", VTS_I2, kDravEventXbwChangePageParams},
    {91, u"xbwStdFuncGuidance", VTS_I4, kDravEventXbwStdFuncGuidanceParams},
};

// The component's type library: the document control's event interface
// with the declared events, the view control's empty event interface, and
// the two controls with their default interfaces.
constexpr auto kDravEventMembers = [] {
  // The array takes its size from the table, so a new event row reaches the type library without a
  // change here. All of it is worked out at compile time.
  std::array<com::MemberDescription, std::size(kDravEventTable)> members{};
  for (size_t i = 0; i < members.size(); ++i) {
    const DravEventInfo& event = kDravEventTable[i];
    // INVOKE_FUNC describes the event as a method; the description carries its parameter names and
    // not the VTS types.
    members[i] = {event.id, INVOKE_FUNC, event.name, event.params};
  }
  return members;
}();
// The document class has two defaults, one for each direction: the interface the host calls, and
// the source interface through which the control calls the host.
constexpr com::ImplTypeDescription kDravDocImplTypes[] = {
    {IID_DDravDoc, IMPLTYPEFLAG_FDEFAULT},
    {IID_DDravDocEvents, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE},
};
// The view declares only a source interface, and kDravTypes gives that one no members.
constexpr com::ImplTypeDescription kDravViewImplTypes[] = {
    {IID_DDravViewEvents, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE},
};
// Both classes can be created by a client and are marked as controls, so hosts can list them as
// such.
constexpr WORD kDravControlTypeFlags = TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL;
// The interfaces are dispatch types with members; the classes carry no members and refer to their
// interfaces by id.
constexpr com::TypeDescription kDravTypes[] = {
    {IID_DDravDocEvents, TKIND_DISPATCH, u"IDravEvents", nullptr, 0, kDravEventMembers, {}},
    {IID_DDravViewEvents, TKIND_DISPATCH, u"IDravViewEvents", nullptr, 0, {}, {}},
    {CLSID_DravDoc, TKIND_COCLASS, u"Drav", nullptr, kDravControlTypeFlags, {}, kDravDocImplTypes},
    {CLSID_DravView,
     TKIND_COCLASS,
     u"DravView",
     nullptr,
     kDravControlTypeFlags,
     {},
     kDravViewImplTypes},
};
constexpr com::TypeLibDescription kDravTypeLib{
    kDravTypeLibId, kDravTypeLibMajor, kDravTypeLibMinor, 0,         LIBFLAG_FCONTROL,
    u"DRAVLib",     nullptr,           u"DRAV.HLP",       kDravTypes};
// Built from constant data, so its constructor does not depend on the order in which other static
// objects are initialised.
const com::ModuleTypeLib dravTypeLib(kDravTypeLib);

// An inclusive range of menu kinds and the kind that its first one becomes in full screen; the
// rest follow at the same distance.
struct ShortcutKindRange {
  int32_t first;
  int32_t last;
  int32_t fullScreenFirst;
};
// The first row sends 304 to 309 to 326 to 331, the second 311 to 320 to 332 to 341. Kinds between
// the ranges, such as 310, have no full-screen counterpart and keep their number.
constexpr ShortcutKindRange kFullScreenShortcutKinds[] = {
    {304, 309, 326}, {311, 320, 332}, {322, 325, 342}, {349, 349, 350}, {352, 354, 355}};
constexpr int32_t kFullScreenOnlyShortcutKind = 346;

// Inclusive ranges of input mode types after which no repeat event is fired; a single type is
// written as a range with equal ends.
constexpr std::pair<int, int> kUnrepeatableModeTypes[] = {{5, 9},   {63, 63},   {66, 67},  {69, 76},
                                                          {89, 96}, {100, 105}, {108, 109}};

// The placeholder texts of a question as an automation object: each text a
// string property under its key, and "Count" the number of texts.
class InquireTextsObject final : public com::SimpleUnknown<IDispatch, IID_IDispatch> {
 public:
  // The object owns its texts, so it stays valid if the host keeps a reference after the question
  // has been answered.
  explicit InquireTextsObject(std::vector<std::u16string> texts) : texts_(std::move(texts)) {}

  // Zero tells the caller that there is no type information, in agreement with GetTypeInfo's
  // E_NOTIMPL; a host finds the members through GetIDsOfNames.
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // Looks up the member name in names[0] only, with an exact, case-sensitive comparison. With two
  // texts, PLACE01 gives 1, PLACE02 gives 2, PLACE03 is unknown, and Count gives its fixed id.
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!names || !ids || count == 0) return E_POINTER;
    const std::u16string_view name(names[0]);
    ids[0] = DISPID_UNKNOWN;
    if (name == kCountName) ids[0] = kCountId;
    for (size_t i = 0; i < texts_.size(); ++i) {
      if (name == InquireTextKey(static_cast<int>(i) + 1)) ids[0] = static_cast<DISPID>(i) + 1;
    }
    return ids[0] == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
  }
  // Answers property reads only, and ignores any arguments passed along. A write, a plain method
  // call or a call without a place for the result gives DISP_E_MEMBERNOTFOUND.
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                 UINT*) override {
    if (!(flags & DISPATCH_PROPERTYGET) || !result) return DISP_E_MEMBERNOTFOUND;
    // The result is output only: it is initialised without releasing what it held before.
    VariantInit(result);
    // Tested before the text ids, so this id means the count whatever the number of texts.
    if (id == kCountId) {
      result->vt = VT_I4;
      result->lVal = static_cast<LONG>(texts_.size());
      return S_OK;
    }
    // Ids count from 1 while texts_ counts from 0, so both ends are checked before the subtraction
    // below.
    if (id < 1 || static_cast<size_t>(id) > texts_.size()) return DISP_E_MEMBERNOTFOUND;
    result->vt = VT_BSTR;
    // The text is copied into a new BSTR that belongs to the caller, so clearing the result does
    // not touch texts_.
    result->bstrVal = SysAllocString(texts_[id - 1].c_str());
    return S_OK;
  }

 private:
  static constexpr std::u16string_view kCountName = u"Count";
  // Kept well above the text ids, which start at 1 and run up to the number of texts.
  static constexpr DISPID kCountId = 100;
  std::vector<std::u16string> texts_;
};

// The variant of a question's texts; cleared (the object released) on every
// way out of the firing.
class InquireArgv {
 public:
  // Copies the texts, so the caller's pointers are needed only during construction. Texts beyond
  // kMaxInquireTexts are dropped.
  InquireArgv(int count, const char16_t* const* texts) {
    std::vector<std::u16string> kept;
    for (int i = 0; i < std::min(count, kMaxInquireTexts); ++i) kept.emplace_back(texts[i]);
    VariantInit(&value_);
    value_.vt = VT_DISPATCH;
    // The variant holds the new object's reference, which VariantClear in the destructor gives up.
    value_.pdispVal = new InquireTextsObject(std::move(kept));
  }
  ~InquireArgv() { VariantClear(&value_); }
  // A copy would hold the same pointer without a reference of its own, and the two destructors
  // would release it twice.
  InquireArgv(const InquireArgv&) = delete;
  InquireArgv& operator=(const InquireArgv&) = delete;
  // The pointer is good only while this InquireArgv lives, so the firing must finish before it
  // goes out of scope.
  const VARIANT* Get() const { return &value_; }

 private:
  VARIANT value_;
};

// Asks the host application by name for its DisplayFullScreen property. A host without it, a
// failed read or a value that cannot become a boolean all count as not full screen.
bool ReadDisplayFullScreen(IDispatch* application) {
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR name = const_cast<LPOLESTR>(u"DisplayFullScreen");
  if (FAILED(application->GetIDsOfNames(IID_NULL, &name, 1, 0, &id))) return false;
  VARIANT value;
  VARIANT converted;
  // Both are made empty first, so the clearing at the end is valid even when the property read or
  // the conversion fails.
  VariantInit(&value);
  VariantInit(&converted);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  bool fullScreen = false;
  if (SUCCEEDED(application->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr,
                                    nullptr)) &&
      SUCCEEDED(VariantChangeType(&converted, &value, 0, VT_BOOL))) {
    fullScreen = converted.boolVal != VARIANT_FALSE;
  }
  VariantClear(&value);
  VariantClear(&converted);
  return fullScreen;
}

// The change bits of count groups as boolean variants, group 0 first.
template <size_t kCount>
std::array<VARIANT, kCount> GroupFlags(uint32_t changedGroups) {
  // For changedGroups 5, binary 101, elements 0 and 2 become VARIANT_TRUE and the others
  // VARIANT_FALSE. Bits from kCount upwards are ignored. Booleans own nothing, so the variants
  // need no clearing.
  std::array<VARIANT, kCount> flags{};
  for (size_t i = 0; i < kCount; ++i) {
    VariantInit(&flags[i]);
    flags[i].vt = VT_BOOL;
    flags[i].boolVal = (changedGroups >> i) & 1 ? VARIANT_TRUE : VARIANT_FALSE;
  }
  return flags;
}

std::array<char16_t, kReplaceFontNameUnits> FontNameBuffer(const std::u16string& name) {
  std::array<char16_t, kReplaceFontNameUnits> buffer{};
  // One unit is held back from the copy, and the buffer starts as zeros, so the name is
  // zero-terminated even when it had to be cut.
  std::copy_n(name.begin(), std::min(name.size(), buffer.size() - 1), buffer.begin());
  return buffer;
}

struct HostSwitches {
  // The starting values come from kInitialHostNotifyState, so a fresh HostSwitches is also the
  // state that ResetHostSwitches restores.
  bool hostNotify = kInitialHostNotifyState.notifyMode != 0;
  int32_t hostNotifyValue = kInitialHostNotifyState.notifyValue;
  int32_t hideCommandLine = kInitialHostNotifyState.settingsCode31Value;
};
HostSwitches& TheHostSwitches() {
  // Created on first use, so it is ready even for a call made during static initialisation. There
  // is a single copy for the whole module, not one per document.
  static HostSwitches switches;
  return switches;
}

}  // namespace

// Switching off keeps the last value, which GetHostNotifyValue goes on returning.
void SetHostNotifyMode(bool on, int32_t value) {
  TheHostSwitches().hostNotify = on;
  if (on) TheHostSwitches().hostNotifyValue = value;
}
int IsHostNotifyMode() { return TheHostSwitches().hostNotify ? 1 : 0; }
int32_t GetHostNotifyValue() { return TheHostSwitches().hostNotifyValue; }
void SetHideCommandLine(int32_t value) { TheHostSwitches().hideCommandLine = value; }
int32_t GetHideCommandLine() { return TheHostSwitches().hideCommandLine; }
void ResetHostSwitches() { TheHostSwitches() = HostSwitches{}; }

std::span<const DravEventInfo> DravEventTable() { return kDravEventTable; }

// Returns a pointer into the constant table, valid for the life of the module, or null for an id
// that is not declared.
const DravEventInfo* FindDravEvent(DISPID id) {
  for (const DravEventInfo& event : kDravEventTable) {
    if (event.id == id) return &event;
  }
  return nullptr;
}

// Translates a menu kind for the host's display state. Outside full screen only 346 changes, to no
// menu at all. In full screen, 305 falls in the first range and becomes 326 + 305 - 304 = 327, and
// a kind in no range, 346 among them, stays as it is.
int32_t MapShortcutMenuKind(int32_t kind, bool fullScreen) {
  if (!fullScreen) return kind == kFullScreenOnlyShortcutKind ? kNoShortcutMenu : kind;
  for (const ShortcutKindRange& range : kFullScreenShortcutKinds) {
    if (kind >= range.first && kind <= range.last)
      return range.fullScreenFirst + kind - range.first;
  }
  return kind;
}

// Both ends of a range count as unrepeatable: type 9 gives false and type 10 gives true.
bool IsRepeatableModeType(int type) {
  return std::none_of(
      std::begin(kUnrepeatableModeTypes), std::end(kUnrepeatableModeTypes),
      [type](const auto& range) { return type >= range.first && type <= range.second; });
}

// Only the last digit is replaced, so index 1 gives PLACE01 and the index must stay within 1 to 9.
std::u16string InquireTextKey(int index) {
  std::u16string key = u"PLACE00";
  key.back() = static_cast<char16_t>(u'0' + index);
  return key;
}

// The list's array lives until the call returns, which is long enough because FireInquireEx
// finishes the firing before it returns.
LONG CDravDoc::FireInquire(LONG messageNo, LONG buttonSetNo, LONG initialResult,
                           std::initializer_list<const char16_t*> texts) {
  return FireInquireEx(messageNo, buttonSetNo, initialResult, static_cast<int>(texts.size()),
                       texts.begin());
}

// Asks the host a question and returns its answer. Without texts the plain event is fired; with
// texts, the extended one carries them as an object. The type strings differ, so the two calls
// cannot be merged.
LONG CDravDoc::FireInquireEx(LONG messageNo, LONG buttonSetNo, LONG initialResult, int count,
                             const char16_t* const* texts) {
  // The host answers by writing through the pointer passed with the event, so this preset is what
  // the caller gets when nobody writes.
  LONG result = initialResult;
  if (count <= 0) {
    FireEvent(kEventXbwInquire, VTS_I4 VTS_I4 VTS_PI4, messageNo, buttonSetNo, &result);
    return result;
  }
  InquireArgv argv(count, texts);
  FireEvent(kEventXbwInquireEx, VTS_I4 VTS_I4 VTS_VARIANT VTS_PI4, messageNo, buttonSetNo,
            argv.Get(), &result);
  return result;
}

// Returns false when the host offers no application object. The object comes with a reference,
// given up here once the property has been read.
bool CDravDoc::IsHostFullScreen() {
  IDispatch* application = GetCustomAmbientObject(kBwAmbientApplicationObject);
  if (!application) return false;
  const bool fullScreen = ReadDisplayFullScreen(application);
  application->Release();
  return fullScreen;
}

void CDravDoc::FireShortcutMenuRequired(LONG kind, LONG x, LONG y, LONG valign) {
  // Checked before anything else, so a swallowed menu costs no call into the host for its display
  // state.
  if (eventState_.swallowShortcutMenu) return;
  const int32_t shown = MapShortcutMenuKind(kind, IsHostFullScreen());
  // The mapping can say that the menu does not exist in the current display state; then the host
  // is not told at all.
  if (shown == kNoShortcutMenu) return;
  FireEvent(kEventShortcutMenuRequired, VTS_I4 VTS_I4 VTS_I4 VTS_I4, static_cast<LONG>(shown), x, y,
            valign);
}

// A cancel (type -1) carries no points: the host reads zeros.
void CDravDoc::FireMousePoint(LONG command, LONG type, POINT start, POINT end) {
  constexpr LONG kSinglePoint = 1;
  constexpr LONG kCancelled = -1;
  const bool cancelled = type == kCancelled;
  const double sx = cancelled ? 0.0 : ToUserXReal(start.x);
  const double sy = cancelled ? 0.0 : ToUserYReal(start.y);
  // A single point (type 1) fills only the start; the end goes out as zeros. Other types, apart
  // from a cancel, send both points in user units.
  const double ex = type == kSinglePoint || cancelled ? 0.0 : ToUserXReal(end.x);
  const double ey = type == kSinglePoint || cancelled ? 0.0 : ToUserYReal(end.y);
  FireEvent(kEventMousePoint, VTS_I4 VTS_I4 VTS_R8 VTS_R8 VTS_R8 VTS_R8, command, type, sx, sy, ex,
            ey);
}

void CDravDoc::FireRepeat() {
  // The input mode decides whether the operation can be repeated, while the event itself carries
  // the edit mode.
  if (eventState_.repeatLock || !IsRepeatableModeType(inputMode_)) return;
  FireEvent(kEventXbwRepeat, VTS_I2, static_cast<short>(GetEditMode()));
}

void CDravDoc::FireGuidance(LONG message) {
  // Stored before the event goes out, so a handler that looks at the document's current guidance
  // finds the new message and not the previous one.
  eventState_.guidance = message;
  FireEvent(kEventGuidance, VTS_I4, message);
}

void CDravDoc::FireOperationGuidance(LONG message) {
  // Kept apart from the plain guidance, so neither message overwrites the other.
  eventState_.operationGuidance = message;
  FireEvent(kEventOperationGuidance, VTS_I4, message);
}

void CDravDoc::FireWaitGuidance(LONG mode) { FireEvent(kEventWaitGuidance, VTS_I4, mode); }

void CDravDoc::FireRenewEditMode(int type) {
  // The type is an input mode and the host expects an edit mode, so it is converted; the
  // document's own mode is not changed here.
  FireEvent(kEventXbwRenewEditMode, VTS_I2, static_cast<short>(GetEditModeOf(type)));
}

// The event has a single 32-bit parameter, so the values travel as a block of 32-bit words and the
// event carries a handle to it. The texts inside the block are handles as well. All the handles
// and buffers end with this method, so the host must read them during the event.
void CDravDoc::FireReplaceText(const ReplaceTextParams& params) {
  // A local copy, so the handle refers to a buffer of this call and not to the caller's
  // parameters.
  std::u16string text = params.text;
  // The fonts go into fixed-size buffers, so a name that is too long arrives cut; the replacement
  // text is passed at full length.
  auto japaneseFont = FontNameBuffer(params.japaneseFont);
  auto otherFont = FontNameBuffer(params.otherFont);
  const win::ScopedPointerHandle textHandle(text.data());
  const win::ScopedPointerHandle japaneseHandle(japaneseFont.data());
  const win::ScopedPointerHandle otherHandle(otherFont.data());
  // Zeroed first, so words of the block that are not set below read as 0.
  std::array<uint32_t, kReplaceTextWords> block{};
  block[kReplaceTextText] = textHandle.Get();
  block[kReplaceTextJapaneseFont] = japaneseHandle.Get();
  block[kReplaceTextOtherFont] = otherHandle.Get();
  block[kReplaceTextSize] = static_cast<uint32_t>(params.sizeTenthPoints);
  block[kReplaceTextColour] = static_cast<uint32_t>(params.colour);
  block[kReplaceTextAttributeBits] = static_cast<uint32_t>(params.attributeBits);
  block[kReplaceTextStyle] = static_cast<uint32_t>(params.styleIsMinusTwo);
  // Declared last, so it is the first to go: the handle to the block ends before the handles that
  // the block contains.
  const win::ScopedPointerHandle blockHandle(block.data());
  FireEvent(kEventXbwReplaceText, VTS_I4, static_cast<LONG>(blockHandle.Get()));
}

void CDravDoc::FireCurrentWindowLock(bool lock, bool update) {
  // The posted code follows the lock only when the caller asks for it and the document is not an
  // in-place server. The event is fired in either case.
  if (update && !IsInplaceServer()) {
    if (lock) {
      PostUpdateCode(kWindowLockCode);
    } else {
      CancelUpdateCode(kWindowLockCode);
    }
  }
  FireEvent(kEventXbwCurrentWindowLock, VTS_BOOL, lock ? TRUE : FALSE);
}

// Offers the other of input modes 1 and 2 to the host: in mode 1 it announces mode 2 and the
// reverse. In another mode it does nothing. inputMode_ is not written here.
void CDravDoc::ToggleBasicEditMode() {
  constexpr int kFirstBasicMode = 1;
  constexpr int kSecondBasicMode = 2;
  int other;
  if (inputMode_ == kFirstBasicMode) {
    other = kSecondBasicMode;
  } else if (inputMode_ == kSecondBasicMode) {
    other = kFirstBasicMode;
  } else {
    return;
  }
  struct ReentrancyFlag {
    int32_t& flag;
    // The destructor clears the flag on every way out, also when the firing throws; a flag left at
    // 1 would outlast the call.
    ~ReentrancyFlag() { flag = 0; }
  } reentrancy{eventState_.renewingEditMode};
  reentrancy.flag = 1;
  FireRenewEditMode(other);
}

// Converts a rectangle and a point from user units to page millimetres. The corners may come in
// either order.
PartPrintRegion CDravDoc::ToPartPrintRegion(double x1, double y1, double x2, double y2, double x,
                                            double y) const {
  auto millimetresX = [this](double value) { return PageMillimetres(FromUserX(value)); };
  auto millimetresY = [this](double value) { return PageMillimetres(FromUserY(value)); };
  const double ax = millimetresX(x1);
  const double bx = millimetresX(x2);
  const double ay = millimetresY(y1);
  const double by = millimetresY(y2);
  // Sorted after the conversion, so sx <= ex and sy <= ey hold for the millimetres even where the
  // conversion reverses an axis. The separate point is converted but not sorted or held inside the
  // rectangle.
  return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx),
          std::max(ay, by), millimetresX(x),  millimetresY(y)};
}

void CDravDoc::FireStartPartPrint(double x1, double y1, double x2, double y2, double x, double y) {
  const PartPrintRegion r = ToPartPrintRegion(x1, y1, x2, y2, x, y);
  FireEvent(kEventStartPartPrint, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8, r.sx, r.sy, r.ex, r.ey,
            r.x, r.y);
}

void CDravDoc::FireRequireFigMacro(LONG type, const char16_t* name) {
  constexpr LONG kFigureMacro = 1;
  constexpr LONG kEditMacro = 2;
  // Macro types other than 1 and 2, and a missing name, are dropped without an event.
  if ((type != kFigureMacro && type != kEditMacro) || !name) return;
  std::array<char16_t, kFigureMacroNameUnits> buffer{};
  const std::u16string_view given(name);
  // A long name is cut to one unit less than the buffer; the zero fill supplies the terminator.
  std::copy_n(given.begin(), std::min(given.size(), buffer.size() - 1), buffer.begin());
  FireEvent(kEventXbwRequireFigMacro, VTS_I4 VTS_BSTR, type, buffer.data());
}

void CDravDoc::FireChangePage(int pageIndex) {
  // The host counts normal pages from 1: with two back pages, index 5 goes out as 3. Back pages
  // therefore arrive as 0 or below, index 1 as -1.
  FireEvent(kEventXbwChangePage, VTS_I2, static_cast<short>(pageIndex - GetBackPageCount()));
}

void CDravDoc::PostHostNotify(LPARAM value) {
  if (!IsHostNotifyMode()) return;
  if (CDravView* view = GetActiveView(); view && view->GetSafeHwnd()) {
    // Posted and not sent, so the view handles it later from its message queue and the caller does
    // not wait.
    PostMessageW(view->GetSafeHwnd(), kHostNotifyMessage, 0, value);
  }
  // The macro mode and the selection state are updated even when there was no view window to post
  // to.
  if (CEditSetup* setup = app_->GetEditSetup()) setup->m_macroMode = 0;
  SetSelectionModeState(kSelectionModeStateHostNotified);
}

void CDravDoc::FireEndDrawing(BOOL cancel) { FireEvent(kEventXbwEndDrawing, VTS_BOOL, cancel); }

void CDravDoc::FireXbwError(LONG innerErrCode, LONG bwErrCode) {
  FireEvent(kEventXbwError, VTS_I4 VTS_I4, innerErrCode, bwErrCode);
}
void CDravDoc::FireCreateServerToolBars() { FireEvent(kEventCreateServerToolBars, VTS_NONE); }
void CDravDoc::FireBeforeInplaceClient() { FireEvent(kEventBeforeInplaceClient, VTS_NONE); }
void CDravDoc::FireLeaveInplaceClient() { FireEvent(kEventLeaveInplaceClient, VTS_NONE); }
void CDravDoc::FireInquirePassword(IDispatch* document) {
  FireEvent(kEventXbwInquirePassword, VTS_DISPATCH, document);
}
void CDravDoc::FireScreenButtonClick(LONG button, LONG x, LONG y) {
  FireEvent(kEventScreenButtonClick, VTS_I4 VTS_I4 VTS_I4, button, x, y);
}
void CDravDoc::FireStartDrag() { FireEvent(kEventStartDrag, VTS_NONE); }
void CDravDoc::FireCancelDrag() { FireEvent(kEventCancelDrag, VTS_NONE); }
void CDravDoc::FirePointStatusChanged(LONG type, LONG status, LONG dialogType) {
  FireEvent(kEventXbwPointStatusChanged, VTS_I4 VTS_I4 VTS_I4, type, status, dialogType);
}
// The values go out as given, whereas FireMousePoint converts its points to user units.
void CDravDoc::FireDecideCenterParts(LONG mouseX, LONG mouseY, LONG affineX, LONG affineY) {
  FireEvent(kEventDecideCenterParts, VTS_I4 VTS_I4 VTS_I4 VTS_I4, mouseX, mouseY, affineX, affineY);
}
void CDravDoc::FireDecideCenterRefer() { FireEvent(kEventDecideCenterRefer, VTS_NONE); }
void CDravDoc::FireDecideCenterAffine(LONG x, LONG y) {
  FireEvent(kEventDecideCenterAffine, VTS_I4 VTS_I4, x, y);
}
void CDravDoc::FireRangeUnitChanged(LONG status) {
  FireEvent(kEventXbwRangeUnitChanged, VTS_I4, status);
}
void CDravDoc::FireRangeStatusChanged(LONG status) {
  FireEvent(kEventXbwRangeStatusChanged, VTS_I4, status);
}
void CDravDoc::FireMeasureLineRequestValue(LONG x, LONG y) {
  FireEvent(kEventMeasureLineRequestValue, VTS_I4 VTS_I4, x, y);
}
void CDravDoc::FireRange(BOOL decide) { FireEvent(kEventXbwRange, VTS_BOOL, decide); }
void CDravDoc::FireRedisplayRefFigPalette() { FireEvent(kEventRedisplayRefFigPalette, VTS_NONE); }
void CDravDoc::FireImageEditing(BOOL status) { FireEvent(kEventXbwImageEditing, VTS_BOOL, status); }
void CDravDoc::FireHideCommandLine() { FireEvent(kEventXbwHideCommandLine, VTS_NONE); }
void CDravDoc::FireClearGadget() { FireEvent(kEventXbwClearGadget, VTS_NONE); }
void CDravDoc::FireShowCoordinateWindow(BOOL show) {
  FireEvent(kEventXbwShowCoordinateWindow, VTS_BOOL, show);
}
void CDravDoc::FireChangeReferEditFigNumber(LONG figureNumber) {
  FireEvent(kEventXbwChangeReferEditFigNumber, VTS_I4, figureNumber);
}
void CDravDoc::FireReplacePicture() { FireEvent(kEventXbwReplacePicture, VTS_NONE); }
void CDravDoc::FireReplaceVideo() { FireEvent(kEventXbwReplaceVideo, VTS_NONE); }
void CDravDoc::FireReplaceTelop() { FireEvent(kEventXbwReplaceTelop, VTS_NONE); }
void CDravDoc::FireReplaceImage() { FireEvent(kEventXbwReplaceImage, VTS_NONE); }
void CDravDoc::FireReplaceReference(short referenceNumber) {
  FireEvent(kEventXbwReplaceReference, VTS_I2, referenceNumber);
}
void CDravDoc::FireReplaceFigure() { FireEvent(kEventXbwReplaceFigure, VTS_NONE); }
void CDravDoc::FireApplyFigProp(LONG type) { FireEvent(kEventXbwApplyFigProp, VTS_I4, type); }
void CDravDoc::FireStdFunction(LONG type) { FireEvent(kEventXbwStdFunction, VTS_I4, type); }
void CDravDoc::FireStdFuncGuidance(LONG type) { FireEvent(kEventXbwStdFuncGuidance, VTS_I4, type); }

// helpContext is this call's own copy: the host may overwrite it through the pointer, and the
// value returned is either the host's or the one passed in.
LONG CDravDoc::FireOnHelpHitTest(LONG hitPosition, LONG helpContext) {
  FireEvent(kEventXbwOnHelpHitTest, VTS_I4 VTS_PI4, hitPosition, &helpContext);
  return helpContext;
}

// Fires even when no bit is set, and the host then sees fourteen false flags; FireAttributeChanged
// stays silent in that case.
void CDravDoc::FireInputStyleChanged(uint32_t changedGroups) {
  const auto f = GroupFlags<kInputStyleGroups>(changedGroups);
  // The long type string is taken from the table row, so it cannot differ from the declaration.
  // The number of flags listed must still equal the number of types in that row.
  FireEvent(kEventXbwInputStyleChanged, FindDravEvent(kEventXbwInputStyleChanged)->declaredTypes,
            &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8], &f[9], &f[10], &f[11],
            &f[12], &f[13]);
}

void CDravDoc::FireAttributeChanged(uint32_t changedGroups) {
  // Has one bit set per attribute group: ten groups give 1023. Bits above them must not cause an
  // event on their own.
  constexpr uint32_t kAttributeBits = (1u << kAttributeGroups) - 1;
  if ((changedGroups & kAttributeBits) == 0) return;
  const auto f = GroupFlags<kAttributeGroups>(changedGroups);
  FireEvent(kEventXbwAttributeChanged, FindDravEvent(kEventXbwAttributeChanged)->declaredTypes,
            &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8], &f[9]);
}

// The host sees the three flags under the names IncBorder, IncInterior and IncDot.
void CDravDoc::FireSelect(LONG count, BOOL borderMixed, BOOL interiorMixed, BOOL dotMixed) {
  FireEvent(kEventSelect, VTS_I4 VTS_BOOL VTS_BOOL VTS_BOOL, count, borderMixed, interiorMixed,
            dotMixed);
}

void CDravDoc::FireInputPoint(BOOL decide, double x, double y) {
  FireEvent(kEventInputPoint, VTS_BOOL VTS_R8 VTS_R8, decide, x, y);
}

void CDravDoc::FireInputRegion(BOOL decide, double left, double top, double right, double bottom) {
  FireEvent(kEventInputRegion, VTS_BOOL VTS_R8 VTS_R8 VTS_R8 VTS_R8, decide, left, top, right,
            bottom);
}

// Carries the same arguments as FireInputPoint; only the event id tells the host which kind of
// input was decided.
void CDravDoc::FireInputBoxPoint(BOOL decide, double x, double y) {
  FireEvent(kEventInputBoxPoint, VTS_BOOL VTS_R8 VTS_R8, decide, x, y);
}

void CDravDoc::FireRegion(BOOL decide) { FireEvent(kEventRegion, VTS_BOOL, decide); }

void CDravDoc::FireWaitMouseButton(BOOL decide) {
  FireEvent(kEventWaitMouseButton, VTS_BOOL, decide);
}

namespace {

// A dropped file's collection cannot be made.
constexpr shared::DocumentErrorCode kErrNoDropCollection = 0x20209BD;

// The longest prefix of text within limit bytes that ends at a character
// boundary of code page 932.
std::string_view CutMultiByteText(const char* text, size_t limit) {
  // strnlen stops at the limit, so a text without a terminator within it is not read any further.
  // The text must not be null.
  const std::string_view whole(text, strnlen(text, limit));
  size_t end = 0;
  while (end < whole.size()) {
    // A lead byte takes the byte after it along. With a limit of 5 and three two-byte characters,
    // the walk stops at 4 because the third one would end at 6.
    const size_t width = MiscIsLeadByte(static_cast<BYTE>(whole[end])) ? 2 : 1;
    if (end + width > whole.size()) break;
    end += width;
  }
  return whole.substr(0, end);
}

// A drop position in hundredths of user units, truncated and held to the
// 32-bit range (NaN, from a zero scale, gives 0): the drop point is the
// dropping program's and may lie anywhere.
LONG DropPointLong(double value) {
  // Must come before the clamp, which lets NaN through; converting NaN to an integer is undefined.
  if (std::isnan(value)) return 0;
  constexpr double kLowest = std::numeric_limits<LONG>::min();
  constexpr double kHighest = std::numeric_limits<LONG>::max();
  // Truncated towards zero, so -1.7 gives -1. The clamp comes before the cast, because a double
  // outside the range of LONG has no defined conversion.
  return static_cast<LONG>(std::clamp(std::trunc(value), kLowest, kHighest));
}

// The collection of a drop, released on every way out of the firing.
class DropCollection {
 public:
  DropCollection() : collection_(AprCreateStringCollection()) {
    // Throwing from the constructor means the destructor does not run, so it can release
    // collection_ without a null check.
    if (!collection_) ThrowDocumentError(kErrNoDropCollection);
  }
  ~DropCollection() { collection_->Release(); }
  // Copies are ruled out because each would release the one reference held here.
  DropCollection(const DropCollection&) = delete;
  DropCollection& operator=(const DropCollection&) = delete;
  IDispatch* Get() const { return collection_; }

 private:
  IDispatch* collection_;
};

}  // namespace

// Reads little-endian UTF-16 units up to the first zero or the end of the block. A text that fills
// the block needs no terminator, and block must hold kPartMacroBlockBytes bytes.
std::u16string PartMacroText(const uint8_t* block) {
  std::u16string text;
  for (size_t offset = 0; offset + 1 < kPartMacroBlockBytes; offset += 2) {
    const char16_t unit = shared::ReadU16LE(block + offset);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

// Fires the event that the current input mode has left for the document. Returns 1 when one was
// fired, and 0 without a mode, without a notice or for an unknown code.
int CDravDoc::FirePendingModeNotice() {
  PendingPointNotice notice;
  if (!mode_ || !mode_->TakeCarriedState(&notice)) return 0;
  switch (notice.code) {
    case PendingPointNotice::kNoticePointStatus:
      // Which fields of the notice count depends on its code: point status uses a, b and c, centre
      // parts use the two points, and a mouse point uses a, b and both points.
      FirePointStatusChanged(notice.a, notice.b, notice.c);
      break;
    case PendingPointNotice::kNoticeCenterParts:
      FireDecideCenterParts(notice.p1.x, notice.p1.y, notice.p2.x, notice.p2.y);
      break;
    case PendingPointNotice::kNoticeCenterRefer:
      FireDecideCenterRefer();
      break;
    case PendingPointNotice::kNoticeMousePoint:
      // FireMousePoint converts the points to user units, so the notice must hold them in document
      // coordinates.
      FireMousePoint(notice.a, notice.b, notice.p1, notice.p2);
      break;
    default:
      return 0;
  }
  return 1;
}

void CDravDoc::FireMeasure(LONG mode, LONG type, const char* text) {
  // Zero-filled and of fixed size; its size is also passed to the conversion as the limit on what
  // may be written.
  std::array<char16_t, kMeasureTextUnits> buffer{};
  TexConvertText(kTexConvertMultiByteToWide, text, -1, buffer.data(), kMeasureTextUnits);
  FireEvent(kEventMeasure, VTS_I4 VTS_I4 VTS_BSTR, mode, type, buffer.data());
}

void CDravDoc::FireChangeMeasureValue(uint32_t modeFlags, const char* text) {
  // Cut while still in bytes, so that a two-byte character is never split before the conversion. A
  // null text counts as empty.
  const std::string_view cut = text ? CutMultiByteText(text, kMeasureValueBytes) : "";
  // A text that cannot be converted goes out as an empty string, and the event is still fired.
  const std::u16string value = win::AnsiToWide(cut).value_or(u"");
  const short inputMode = (modeFlags & kMeasureInputModeBit) ? 1 : 0;
  FireEvent(kEventXbwChangeMeasureValue, VTS_I2 VTS_BSTR, inputMode, value.c_str());
}

void CDravDoc::FireDropFiles(int count, const char16_t* const* names, POINT point) {
  // If the collection cannot be made, the constructor throws and no event is fired.
  DropCollection collection;
  for (int i = 0; i < count; ++i) AprStringCollectionAdd(collection.Get(), names[i]);
  // User units are scaled up before truncation to keep two decimals in an integer: 12.345 arrives
  // as 1234.
  const LONG x = DropPointLong(ToUserXReal(point.x) * kDropPointScale);
  const LONG y = DropPointLong(ToUserYReal(point.y) * kDropPointScale);
  // The collection's reference here ends when this method returns, so a host that wants to keep
  // the object must add one of its own, as COM requires.
  FireEvent(kEventXbwDropFiles, VTS_I2 VTS_DISPATCH VTS_I4 VTS_I4, static_cast<short>(count),
            collection.Get(), x, y);
}

void CDravDoc::FireDelegate(IDispatch* object, const char16_t* eventName, LONG argc,
                            const VARIANT& argv) {
  FireEvent(kEventDelegate, VTS_DISPATCH VTS_BSTR VTS_I4 VTS_VARIANT, object, eventName, argc,
            &argv);
}

void CDravDoc::FireMacroByPasteParts(const uint8_t* figureMacro, const uint8_t* editMacro) {
  // Held in locals so that the character pointers passed below stay valid until the firing
  // returns.
  const std::u16string figure = PartMacroText(figureMacro);
  const std::u16string edit = PartMacroText(editMacro);
  FireEvent(kEventXbwMacroByPasteParts, VTS_BSTR VTS_BSTR, figure.c_str(), edit.c_str());
}

// Reads the figure's record, takes its two macro texts and fires the event with them. Returns 0
// without an event when the figure cannot be read.
int CDravDoc::FireMacroByPastePartsOf(int page, int figureIndex) {
  constexpr int kFigureMacroKey = 3;
  constexpr int kEditMacroKey = 4;
  std::vector<uint8_t> record(kCompositeRecordBytes);
  if (!ReadFigure(page, figureIndex, record.data(), kCompositeRecordBytes, FDM_PART_RECORD)) {
    return 0;
  }
  // Zeroed first, so if nothing is written for a key, its text comes out empty.
  std::array<uint8_t, kPartMacroBlockBytes> figure{};
  std::array<uint8_t, kPartMacroBlockBytes> edit{};
  FdmGetFigureData(store_, record.data(), kFigureMacroKey, figure.data(), kPartMacroBlockBytes);
  FdmGetFigureData(store_, record.data(), kEditMacroKey, edit.data(), kPartMacroBlockBytes);
  FireMacroByPasteParts(figure.data(), edit.data());
  return 1;
}

// Updates which operations the active view allows and then tells the host. Nothing happens without
// an active view or a frame. The same chartFrame value should be passed for activation and
// deactivation, since it selects the codes to switch.
void CDravDoc::FireFrameUIActiveChanged(bool active, IDispatch* frame, bool chartFrame) {
  CDravView* view = GetActiveView();
  if (!view || !frame) return;
  view->SetFrameUIActive(active);
  if (active) {
    if (chartFrame) {
      // A chart frame swaps the inactive chart code for the active ones; another frame only
      // prohibits kFrameActiveCode.
      view->ProhibitOperation(kChartInactiveCode);
      view->AllowOperation(kChartActiveCode);
      view->AllowOperation(kChartActiveAlsoCode);
    } else {
      view->ProhibitOperation(kFrameActiveCode);
    }
  } else {
    // Allowed again for either kind of frame; a chart frame also swaps its codes back.
    view->AllowOperation(kFrameActiveCode);
    if (chartFrame) {
      view->ProhibitOperation(kChartActiveCode);
      view->AllowOperation(kChartInactiveCode);
    }
  }
  // Fired last, so a handler finds the view's permissions already switched.
  FireEvent(kEventFrameUIActiveChanged, VTS_BOOL VTS_DISPATCH, active ? TRUE : FALSE, frame);
}

// Builds nested rectangles in document coordinates, all offset by kPageOrigin: the area inside the
// margins, the paper around it and the work area around that. The display rectangle is passed
// through.
ScrollPaletteRects CDravDoc::ComputeScrollPaletteRects(bool layoutDisplay,
                                                       const RECT& display) const {
  const auto& m = printStyle_.margins;  // left, right, top, bottom
  const LONG width = GetPageWidth();
  const LONG height = GetPageHeight();
  ScrollPaletteRects rects{};
  rects.margin = {kPageOrigin, kPageOrigin, width + kPageOrigin, height + kPageOrigin};
  // The page size excludes the margins, so the paper grows outwards. With width 170, left margin
  // 20 and right margin 10, the paper runs from -20 to 180 relative to the origin.
  rects.paper = {-m[0] + kPageOrigin, -m[2] + kPageOrigin, width + m[1] + kPageOrigin,
                 height + m[3] + kPageOrigin};
  // Outside layout display there is no extra space, so the work area equals the paper.
  rects.work = rects.paper;
  if (layoutDisplay) {
    const auto& work = workSpaceLengths_;  // left, top, right, bottom
    // The side lengths are ordered left, top, right, bottom here, unlike the margins. With 50 on
    // the left and right, a paper from -20 to 180 gives a work area from -70 to 230.
    rects.work = {rects.paper.left - work[0], rects.paper.top - work[1],
                  rects.paper.right + work[2], rects.paper.bottom + work[3]};
  }
  rects.display = display;
  return rects;
}

// The order of the sides follows the event's parameter names: work, paper, display, margin.
void CDravDoc::FireRedrawScrollPallet(const ScrollPaletteRects& r) {
  FireEvent(kEventXbwRedrawScrollPallet, FindDravEvent(kEventXbwRedrawScrollPallet)->declaredTypes,
            r.work.left, r.work.top, r.work.right, r.work.bottom, r.paper.left, r.paper.top,
            r.paper.right, r.paper.bottom, r.display.left, r.display.top, r.display.right,
            r.display.bottom, r.margin.left, r.margin.top, r.margin.right, r.margin.bottom);
}

// Fires the event for the active pane of the active document and returns 1 if it did. A null pane
// stands for the active one; another pane gives 0. Without force, something must have changed in
// the document's layout or in the pane's.
int CDravDoc::FireRedrawScrollPallet(CEditPane* pane, bool force) {
  // Read before the fill below clears the flags.
  const bool documentChanged =
      IsLayoutChanged(kLayoutChangedWorkArea) || IsLayoutChanged(kLayoutChangedPage);
  layoutChanged_.fill(0);
  CDravView* view = GetActiveView();
  if (app_->GetActiveDocument() != this || !view) return 0;
  CEditPane* active = view->GetActivePane();
  if (!pane) pane = active;
  if (!pane || pane != active || !pane->GetSafeHwnd()) return 0;
  if (!force && !documentChanged && !pane->IsLayoutChanged()) return 0;
  RECT client{};
  ::GetClientRect(pane->GetSafeHwnd(), &client);
  // The client area is in pixels; its corners are converted through this pane, so its scroll
  // position and zoom are reflected in the display rectangle.
  const RECT display{pane->ClientToDocX(client.left), pane->ClientToDocY(client.top),
                     pane->ClientToDocX(client.right), pane->ClientToDocY(client.bottom)};
  // Cleared before the event, so a layout change that the handler causes is marked anew and not
  // lost.
  pane->SetLayoutChanged(false);
  FireRedrawScrollPallet(
      ComputeScrollPaletteRects(view->GetLayout() == CDravView::kLayoutDisplay, display));
  return 1;
}
