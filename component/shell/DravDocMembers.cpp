// The document control's members by name: the class descriptor of the
// document (245 members) and the handlers that belong to the control
// itself. The other handlers live in DravDocMemberHandlers.h's files.
#include "shell/DravDocMembers.h"

#include "files/DocFileInfo.h"
#include "files/DocFileTool.h"
#include "files/DocumentFileState.h"
#include "files/DravDocFile.h"
#include "files/FigureEditRecord.h"
#include "files/FileCommandsHook.h"
#include "objectmodel/attributes/Border.h"
#include "shared/Binding.h"
#include "shared/DeziClass.h"
#include "shared/ScriptString.h"
#include "shell/ComponentIds.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravDocMemberHandlers.h"
#include "shell/DravDocMemberSupport.h"
#include "shell/services/HostCalls.h"
#include "view/EditPane.h"

namespace {

using namespace shared;
using namespace dravdoc_members;

// Builds at compile time the table that ties each member name of the document to its types, its
// parameters and the functions that read, write or run it, and hands that table out through
// DravDocDescriptor. The constants here describe parameters and are shared between entries. The
// second half holds the handlers that are methods of the control; they work on the document's own
// fields, chiefly the file object, the member state and the figure-edit mode. Loading has the
// longest path: it either goes to the core or is prepared here and then run as a file member.
constexpr DeziParam kBool = Arg(kDeziBoolean);
constexpr DeziParam kShort = Arg(kDeziShort);
constexpr DeziParam kLong = Arg(kDeziLong);
constexpr DeziParam kDouble = Arg(kDeziDouble);
constexpr DeziParam kText = Arg(kDeziString);
constexpr DeziParam kObject = Arg(kDeziObject);
// Leaves the value's type open, so the handler has to look at the type itself. The constant
// without Optional in its name marks an argument the caller must give.
constexpr DeziParam kAny = Arg(kDeziAny);
// Has no default, so the handler can tell an omitted argument from a given one and must deal with
// both. The constants made with DefaultArg differ: they name the value that stands in.
constexpr DeziParam kOptionalAny = OptionalArg(kDeziAny);
constexpr DeziParam kOptionalText = OptionalArg(kDeziString);
// Used for the six real numbers of xbwPartPrintOut. With no default, an omitted number stays
// distinct from a given 0.0.
constexpr DeziParam kOptionalReal = OptionalArg(kDeziDouble);
// Shared by the five handle size and distance properties. Their reads and writes go to
// DeziEmptyForwarder, so the range 0 to 100 is part of the declaration and no handler of the
// document sees the value.
constexpr DeziParam kHandleSize = Arg(kDeziDouble).InRealRange(0.0, 100.0);

// The file members' parameters.
constexpr DeziParam kFileName = Arg(kDeziAny);
// The file commands refuse a missing file name themselves (0x2020BEC).
constexpr DeziParam kCommandFileName = OptionalArg(kDeziAny);
// Describes the same thing as kOptionalText; the separate name only shows which argument of a file
// member is meant.
constexpr DeziParam kPassword = OptionalArg(kDeziString);
// The default names 14 planes, A to N, the same number as DravDocMemberState::kPlaneCount. If the
// number of planes changes, this text has to follow, or an omitted argument would no longer mean
// all of them.
constexpr DeziParam kFilePlane = DefaultTextArg(u"ABCDEFGHIJKLMN");
// Deliberately distinct from kFilePlane in having no default: an omitted input plane remains
// recognisable as missing. LoadMember keeps that difference when it hands the call on, by using
// kTextOrMissing for this position.
constexpr DeziParam kInputPlane = OptionalArg(kDeziString);
// The names kFalse and kTrue give the value used when the argument is omitted, not a fixed value;
// a caller may pass either.
constexpr DeziParam kFalse = DefaultArg(kDeziBoolean, 0);
constexpr DeziParam kTrue = DefaultArg(kDeziBoolean, 1);
// Declared without a range, so a mode other than the default 1 is not limited by the table and has
// to be judged by the code that runs the load.
constexpr DeziParam kLoadMode = DefaultArg(kDeziLong, 1);
// For SavePage and xbwSavePage, where the table itself declares the limits 1 and 2.
constexpr DeziParam kSavePlane = DefaultArg(kDeziLong, 1).InRange(1, 2);
// The same default as kSavePlane but without the range, for SaveAs, SaveCopyAs and their xbw
// forms. A value such as 3 is therefore not excluded by this declaration. Do not merge the two
// constants: that would move the point where a bad value is noticed.
constexpr DeziParam kCommandSavePlane = DefaultArg(kDeziLong, 1);
// Unlike the two plane constants, this one starts at 0, so an omitted argument means 0 and not 1.
constexpr DeziParam kArea = DefaultArg(kDeziLong, 0).InRange(0, 1);

// The nine leading options of the print members. The first is the target
// page or the record of named values that stands for all of them; the job
// checks it.
constexpr DeziParam kTargetPage = OptionalArg(kDeziAny);
// Together with kTo the defaults span 1 to 99, the whole declared range, so a call that gives
// neither is not restricted to some pages. Nothing here requires that the first number be no
// larger than the second.
constexpr DeziParam kFrom = DefaultArg(kDeziLong, 1).InRange(1, 99);
constexpr DeziParam kTo = DefaultArg(kDeziLong, 99).InRange(1, 99);
// Used in the shared print options and again by xbwPartPrintOut, so a new limit affects five print
// members.
constexpr DeziParam kCopies = DefaultArg(kDeziLong, 1).InRange(1, 999);
// Has a range but no default. Since 0 lies within -9 to 10000, zero is a real value here and
// cannot be used to mean that no number was given; the handler has to test for a missing argument.
constexpr DeziParam kInitialPageNumber = OptionalArg(kDeziLong).InRange(-9, 10000);
constexpr DeziParam kPageType = DefaultArg(kDeziShort, 1).InRange(1, 3);
// Appears twice in a row in xbwLayoutPrintOut, so omitting both gives 2 and 2, and the largest
// pair is 8 and 8.
constexpr DeziParam kDivision = DefaultArg(kDeziShort, 2).InRange(1, 8);
// Used for four successive arguments of xbwLayoutPrintOut. It has a default but no range, so
// negative and very large values are not limited by the declaration.
constexpr DeziParam kLayoutMargin = DefaultRealArg(1000.0);
// Has the same limits as kGifPage but is a long, where the GIF pages are shorts. The types have to
// match what the handlers read, so the two are not interchangeable.
constexpr DeziParam kHtmlPage = Arg(kDeziLong).InRange(1, 99);
constexpr DeziParam kGifPage = Arg(kDeziShort).InRange(1, 99);

// A macro because a list of template arguments cannot be kept in a constant. Four print members
// begin with these nine, and arguments are matched by position: the copies are fourth, and the
// three booleans at places five, seven and nine default to true, false and false. Inserting an
// option here moves the extra arguments of three of those members, for example the tenth one of
// xbwTackPrintOut. xbwPartPrintOut has a list of its own.
#define BW_PRINT_OPTIONS \
  kTargetPage, kFrom, kTo, kCopies, kTrue, kInitialPageNumber, kFalse, kPageType, kFalse

using DravDocTables = DeziObjectClass<
    IID_DDravDoc,
    // Display settings.
    DeziProperty<u"AutoScroll", kBool, &GetAutoScroll, &PutAutoScroll>,
    DeziProperty<u"AutoScrollRatio", kShort, &GetAutoScrollRatio, &PutAutoScrollRatio>,
    DeziProperty<u"DisplayScrollContents", kBool, &GetDisplayScrollContents,
                 &PutDisplayScrollContents>,
    DeziProperty<u"DisplayAssistLine", kBool, &DeziEmptyForwarder, &PutDisplayAssistLine>,
    DeziProperty<u"DisplayGrid", kBool, &GetDisplayGrid, &PutDisplayGrid>,
    DeziProperty<u"DisplayMargin", kBool, &GetDisplayMargin, &PutDisplayMargin>,
    DeziProperty<u"DisplayRuler", kBool, &CDravDoc::GetDisplayRulerMember,
                 &CDravDoc::SetDisplayRulerMember>,
    DeziProperty<u"DisplayScrollBar", kBool, &GetDisplayScrollBar, &PutDisplayScrollBar>,
    DeziProperty<u"DisplayContents", kBool, &GetDisplayContents, &PutDisplayContents>,
    DeziProperty<u"DisplayCoordinate", kBool, &GetDisplayCoordinate, &PutDisplayCoordinate>,
    DeziProperty<u"DisplaySimpleCoordinate", kBool, &GetDisplaySimpleCoordinate,
                 &PutDisplaySimpleCoordinate>,
    DeziProperty<u"DisplayCoordinateWindowTytle", kBool, &GetDisplayCoordinateWindowTytle,
                 &PutDisplayCoordinateWindowTytle>,
    DeziProperty<u"CoordinateWindowFontSize", kShort, &GetCoordinateWindowFontSize,
                 &PutCoordinateWindowFontSize>,
    DeziProperty<u"AutoRedraw", kBool, &GetAutoRedraw, &PutAutoRedraw>,
    DeziProperty<u"Split", Arg(kDeziShort).InRange(0, 2), &GetSplit, &PutSplit>,
    DeziProperty<u"SplitHorizontal", Arg(kDeziShort).InRange(10, 90), &GetSplitHorizontal,
                 &DeziEmptyForwarder>,
    DeziProperty<u"SplitVertical", Arg(kDeziShort).InRange(10, 90), &GetSplitVertical,
                 &DeziEmptyForwarder>,
    DeziProperty<u"Transparent", kBool, &DeziEmptyForwarder, &DeziEmptyForwarder>,
    DeziProperty<u"SimpleDraw", kBool, &DeziEmptyForwarder, &DeziEmptyForwarder>,
    DeziProperty<u"DisplayDeskTop", kBool, &DeziEmptyForwarder, &DeziEmptyForwarder>,
    DeziProperty<u"ExpandSimilar", kBool, &DeziEmptyForwarder, &DeziEmptyForwarder>,
    DeziProperty<u"SelectHandleSize", kHandleSize, &DeziEmptyForwarder, &DeziEmptyForwarder>,
    DeziProperty<u"ExpandHandleSize", kHandleSize, &DeziEmptyForwarder, &DeziEmptyForwarder>,
    DeziProperty<u"RotateHandleSize", kHandleSize, &DeziEmptyForwarder, &DeziEmptyForwarder>,
    DeziProperty<u"ExpandHandleDistance", kHandleSize, &DeziEmptyForwarder, &DeziEmptyForwarder>,
    DeziProperty<u"RotateHandleDistance", kHandleSize, &DeziEmptyForwarder, &DeziEmptyForwarder>,
    DeziProperty<u"DisplayEditMark", kBool, &GetDisplayEditMark, &PutDisplayEditMark>,
    DeziProperty<u"EditDisplay", kBool, &GetEditDisplay, &PutEditDisplay>,
    DeziProperty<u"DisplayDrag", kBool, &GetDisplayDrag, &PutDisplayDrag>,
    DeziProperty<u"EditContinue", kBool, &GetEditContinue, &PutEditContinue>,
    DeziProperty<u"DraftMode", kShort, &GetDraftMode, &PutDraftMode>,
    DeziProperty<u"PageRegist", kBool, &GetPageRegist, &PutPageRegist>,
    DeziProperty<u"CursorShape", Arg(kDeziShort).InRange(0, 1), &GetCursorShape, &PutCursorShape>,
    DeziProperty<u"PageJumpMode", kShort, &GetPageJumpMode, &PutPageJumpMode>,
    DeziProperty<u"ForePageOutline", kBool, &GetForePageOutline, &PutForePageOutline>,
    DeziProperty<u"PopupCommand", kBool, &GetPopupCommand, &PutPopupCommand>,
    DeziProperty<u"PopupType", kShort, &GetPopupType, &PutPopupType>,
    DeziProperty<u"ShowPopupType", kShort, &GetShowPopupType>,
    DeziProperty<u"SelectContinueKey", Arg(kDeziShort).InRange(0, 1), &GetSelectContinueKey,
                 &PutSelectContinueKey>,
    DeziProperty<u"SelectAfterDraw", kBool, &GetSelectAfterDraw, &PutSelectAfterDraw>,
    DeziProperty<u"IsEqualAttribute", kBool, &GetIsEqualAttribute, &PutIsEqualAttribute>,
    DeziProperty<u"xbwUpdating", kBool, &GetXbwUpdating, &PutXbwUpdating>,
    DeziProperty<u"xbwViewerMode", kBool, &GetXbwViewerMode, &PutXbwViewerMode>,
    DeziProperty<u"xbwIsDisplaySnapshot", kBool, &GetXbwIsDisplaySnapshot,
                 &PutXbwIsDisplaySnapshot>,
    DeziProperty<u"xbwIsLayoutMode", kBool, &GetXbwIsLayoutMode>,
    DeziMethod<u"Redraw", kDeziNone, &Redraw>,
    DeziMethod<u"PartRedraw", kDeziNone, &DeziEmptyForwarder, kShort, kDouble, kDouble, kDouble,
               kDouble>,
    DeziProperty<u"xbwWindow", kObject, &GetXbwWindow>,
    // Pages, planes, geometry and collections.
    DeziProperty<u"NormalPageNumber", kShort, &GetNormalPageNumber>,
    DeziProperty<u"BackGroundPageNumber", kShort, &GetBackGroundPageNumber>,
    DeziProperty<u"StartFigurePageNumber", kShort, &GetStartFigurePageNumber, nullptr, kShort>,
    DeziProperty<u"LastFigurePageNumber", kShort, &GetLastFigurePageNumber, nullptr, kShort>,
    DeziProperty<u"ReferPage", kShort, &GetReferPage>,
    DeziProperty<u"BackPageName", kText, &GetBackPageName, &PutBackPageName, kAny>,
    DeziProperty<u"PlaneName", kText, &GetPlaneName, &PutPlaneName, kAny>,
    DeziProperty<u"UsedPlane", kText, &GetUsedPlane, &PutUsedPlane>,
    DeziMethod<u"MovePlane", kDeziBoolean, &MovePlane, Arg(kDeziShort).InRange(1, 2), kShort,
               kShort, kShort>,
    DeziMethod<u"DeletePlane", kDeziBoolean, &DeletePlane, Arg(kDeziShort).InRange(1, 2), kShort,
               kShort, kShort>,
    DeziMethod<u"ChangePageNumber", kDeziBoolean, &DeziEmptyForwarder,
               Arg(kDeziShort).InRange(1, 99), Arg(kDeziShort).InRange(0, 8)>,
    DeziMethod<u"IsChangeablePage", kDeziBoolean, &DeziEmptyForwarder>,
    DeziProperty<u"IsExistFigure", kBool, &GetIsExistFigure>,
    DeziProperty<u"IsEmpty", kBool, &GetIsEmpty>, DeziProperty<u"WorkPlane", kShort, &GetWorkPlane>,
    DeziProperty<u"WorkSpaceLeftLength", kDouble, &GetWorkSpaceLeftLength, &PutWorkSpaceLeftLength>,
    DeziProperty<u"WorkSpaceTopLength", kDouble, &GetWorkSpaceTopLength, &PutWorkSpaceTopLength>,
    DeziProperty<u"WorkSpaceRightLength", kDouble, &GetWorkSpaceRightLength,
                 &PutWorkSpaceRightLength>,
    DeziProperty<u"WorkSpaceBottomLength", kDouble, &GetWorkSpaceBottomLength,
                 &PutWorkSpaceBottomLength>,
    DeziProperty<u"WorkSpaceLeft", kDouble, &GetWorkSpaceLeft>,
    DeziProperty<u"WorkSpaceTop", kDouble, &GetWorkSpaceTop>,
    DeziProperty<u"WorkSpaceRight", kDouble, &GetWorkSpaceRight>,
    DeziProperty<u"WorkSpaceBottom", kDouble, &GetWorkSpaceBottom>,
    DeziProperty<u"PaperLeft", kDouble, &GetPaperLeft>,
    DeziProperty<u"PaperTop", kDouble, &GetPaperTop>,
    DeziProperty<u"PaperRight", kDouble, &GetPaperRight>,
    DeziProperty<u"PaperBottom", kDouble, &GetPaperBottom>,
    DeziProperty<u"MarginLeft", kDouble, &GetMarginLeft>,
    DeziProperty<u"MarginTop", kDouble, &GetMarginTop>,
    DeziProperty<u"MarginRight", kDouble, &GetMarginRight>,
    DeziProperty<u"MarginBottom", kDouble, &GetMarginBottom>,
    DeziProperty<u"CurrentX", kDouble, &GetCurrentX, &PutCurrentX>,
    DeziProperty<u"CurrentY", kDouble, &GetCurrentY, &PutCurrentY>,
    DeziProperty<u"FigurePasteX", kDouble, &DeziEmptyForwarder>,
    DeziProperty<u"FigurePasteY", kDouble, &DeziEmptyForwarder>,
    DeziMethod<u"RoundUserUnitValue", kDeziDouble, &RoundUserUnitValue, kDouble,
               DefaultArg(kDeziLong, 0).InRange(0, 3), DefaultArg(kDeziLong, -1)>,
    DeziProperty<u"AngleUnit", kLong, &GetAngleUnit, &PutAngleUnit>,
    DeziMethod<u"GetEditMode", kDeziShort, &GetEditMode>,
    DeziMethod<u"CloseTextFrame", kDeziNone, &CloseTextFrame, kTrue>,
    DeziProperty<u"HWMM", kLong, &GetHWMM, nullptr, kShort>,
    DeziProperty<u"WorkWMM", kLong, &GetWorkWMM, nullptr, kShort>,
    DeziMethod<u"InitWorkWMM", kDeziNone, &InitWorkWMM>,
    DeziProperty<u"WorkNormalPageNumber", kShort, &GetWorkNormalPageNumber>,
    DeziProperty<u"WorkBackPageNumber", kShort, &GetWorkBackPageNumber>,
    DeziProperty<u"WorkPage", kShort, &GetWorkPage>,
    DeziMethod<u"ChangeHWMM", kDeziNone, &ChangeHWMM, kLong, kLong, kLong, kLong, kShort, kShort>,
    DeziProperty<u"ReferEditFigNumber", kShort, &GetReferEditFigNumber, &PutReferEditFigNumber>,
    DeziProperty<u"EditedReferFig", kBool, &GetEditedReferFig>,
    DeziProperty<u"IsOpenReferWnd", kBool, &GetIsOpenReferWnd>,
    DeziMethod<u"IsExistSameNameRefer", kDeziBoolean, &IsExistSameNameRefer, kText>,
    DeziMethod<u"CalcFigureDisplayRegion", kDeziRecord, &DeziEmptyForwarder, kShort,
               Arg(kDeziRecord)>,
    DeziMethod<u"RequestInsertFigureEvent", kDeziBoolean, &DeziEmptyForwarder, kShort, kShort>,
    DeziMethod<u"AbortDragFigure", kDeziNone, &DeziEmptyForwarder>,
    DeziMethod<u"Pages", kDeziObject, &Pages, kOptionalAny>,
    DeziMethod<u"AssistLines", kDeziObject, &AssistLines, kOptionalAny>,
    DeziMethod<u"ViewObjs", kDeziObject, &ViewObjs, kOptionalAny>,
    DeziMethod<u"OLEObjects", kDeziObject, &OLEObjects, kOptionalAny>,
    DeziMethod<u"Range", kDeziObject, &Range>,
    DeziMethod<u"Selections", kDeziObject, &DeziEmptyForwarder>,
    // Files.
    DeziMethod<u"Load", kDeziLong, &CDravDoc::LoadMember, kCommandFileName, kPassword, kFilePlane,
               kInputPlane, kFalse, kFalse, kLoadMode>,
    DeziMethod<u"xbwLoad", kDeziLong, &CDravDoc::XbwLoadMember, kCommandFileName, kPassword,
               kFilePlane, kInputPlane, kFalse, kFalse, kLoadMode>,
    DeziMethod<u"LoadCopy", kDeziLong, &LoadCopy, kFileName, kPassword, kFilePlane, kInputPlane>,
    DeziMethod<u"xbwLoadCopy", kDeziLong, &XbwLoadCopy, kFileName, kPassword, kFilePlane,
               kInputPlane>,
    DeziMethod<u"LoadFormat", kDeziLong, &LoadFormat, kFileName, kPassword, kTrue, kFalse, kFalse>,
    DeziMethod<u"xbwLoadFormat", kDeziLong, &XbwLoadFormat, kFileName, kPassword, kTrue, kFalse,
               kFalse>,
    DeziMethod<u"InsertDocumentOverlap", kDeziLong, &InsertDocumentOverlap, kFileName, kPassword,
               kOptionalAny, kOptionalAny, kOptionalAny, kOptionalAny, kOptionalAny, kFilePlane,
               kInputPlane>,
    DeziMethod<u"xbwInsertDocumentOverlap", kDeziLong, &XbwInsertDocumentOverlap, kFileName,
               kPassword, kOptionalAny, kOptionalAny, kOptionalAny, kOptionalAny, kOptionalAny,
               kFilePlane, kInputPlane>,
    DeziMethod<u"InsertDocumentPage", kDeziLong, &InsertDocumentPage, kFileName, kPassword,
               kOptionalAny, kOptionalAny, kOptionalAny, kFilePlane, kInputPlane>,
    DeziMethod<u"xbwInsertDocumentPage", kDeziLong, &XbwInsertDocumentPage, kFileName, kPassword,
               kOptionalAny, kOptionalAny, kOptionalAny, kFilePlane, kInputPlane>,
    DeziMethod<u"InsertReferFig", kDeziLong, &InsertReferFig, kFileName, kPassword>,
    DeziMethod<u"xbwInsertReferFig", kDeziLong, &XbwInsertReferFig, kFileName, kPassword>,
    DeziMethod<u"InsertDocumentText", kDeziLong, &InsertDocumentText, kFileName, kOptionalText>,
    DeziMethod<u"xbwInsertDocumentText", kDeziLong, &XbwInsertDocumentText, kFileName,
               kOptionalText>,
    DeziMethod<u"SaveAs", kDeziLong, &SaveAs, kCommandFileName, kOptionalText, kOptionalText,
               kOptionalText, kCommandSavePlane, kOptionalText, kFalse>,
    DeziMethod<u"xbwSaveAs", kDeziLong, &XbwSaveAs, kCommandFileName, kOptionalText, kOptionalText,
               kOptionalText, kCommandSavePlane, kOptionalText, kFalse>,
    DeziMethod<u"SaveCopyAs", kDeziLong, &SaveCopyAs, kCommandFileName, kOptionalText,
               kOptionalText, kOptionalText, kCommandSavePlane, kOptionalText, kFalse>,
    DeziMethod<u"xbwSaveCopyAs", kDeziLong, &XbwSaveCopyAs, kCommandFileName, kOptionalText,
               kOptionalText, kOptionalText, kCommandSavePlane, kOptionalText, kFalse>,
    DeziMethod<u"Save", kDeziLong, &Save>, DeziMethod<u"xbwSave", kDeziLong, &XbwSave>,
    DeziMethod<u"SaveBackUp", kDeziLong, &SaveBackUp>,
    DeziMethod<u"xbwSaveBackUp", kDeziLong, &XbwSaveBackUp>,
    DeziMethod<u"SaveArea", kDeziLong, &SaveArea, kFileName, kOptionalText, kOptionalText,
               kOptionalText, kArea, kOptionalText, kFalse>,
    DeziMethod<u"xbwSaveArea", kDeziLong, &XbwSaveArea, kFileName, kOptionalText, kOptionalText,
               kOptionalText, kArea, kOptionalText, kFalse>,
    DeziMethod<u"SavePage", kDeziLong, &SavePage, kFileName, kOptionalText, kOptionalText,
               kOptionalText, kOptionalAny, kOptionalAny, kSavePlane, kOptionalText, kFalse>,
    DeziMethod<u"xbwSavePage", kDeziLong, &XbwSavePage, kFileName, kOptionalText, kOptionalText,
               kOptionalText, kOptionalAny, kOptionalAny, kSavePlane, kOptionalText, kFalse>,
    DeziMethod<u"SaveReferFig", kDeziLong, &SaveReferFig, kFileName, kOptionalText, kOptionalText,
               kOptionalText, kOptionalText, kFalse>,
    DeziMethod<u"xbwSaveReferFig", kDeziLong, &XbwSaveReferFig, kFileName, kOptionalText,
               kOptionalText, kOptionalText, kOptionalText, kFalse>,
    DeziMethod<u"SaveText", kDeziLong, &SaveText, kFileName, kOptionalText, kOptionalText,
               kOptionalText, kFalse>,
    DeziMethod<u"xbwSaveText", kDeziLong, &XbwSaveText, kFileName, kOptionalText, kOptionalText,
               kOptionalText, kFalse>,
    DeziMethod<u"xbwOpen", kDeziLong, &XbwOpen, kFileName, kPassword, kFilePlane, kInputPlane,
               kFalse, kFalse, kLoadMode>,
    DeziMethod<u"xbwAdd", kDeziNone, &CDravDoc::AddMember>,
    DeziMethod<u"xbwReplaceDocumentInformation", kDeziLong, &XbwReplaceDocumentInformation,
               kFileName, kPassword, kLoadMode>,
    DeziMethod<u"xbwReleaseDocumentHandle", kDeziLong, &XbwReleaseDocumentHandle>,
    DeziProperty<u"Information", kObject, &GetInformation>,
    DeziProperty<u"FullName", kText, &CDravDoc::GetFullNameMember>,
    DeziProperty<u"Name", kText, &CDravDoc::GetNameMember>, DeziProperty<u"Path", kText, &GetPath>,
    DeziProperty<u"Title", kText, &GetTitle, &PutTitle>,
    DeziProperty<u"Template", kText, &GetTemplate>, DeziProperty<u"Type", kText, &GetType>,
    DeziProperty<u"xbwLastSaveType", kText, &GetXbwLastSaveType>,
    DeziProperty<u"ForceEditing", kBool, &GetForceEditing>,
    DeziProperty<u"ReferenceSave", kBool, &GetReferenceSave>,
    DeziProperty<u"IsNew", kBool, &GetIsNew>,
    DeziProperty<u"Saved", kBool, &CDravDoc::GetSavedMember, &CDravDoc::SetSavedMember>,
    DeziProperty<u"xbwMakeBackFile", kBool, &GetXbwMakeBackFile, &PutXbwMakeBackFile>,
    DeziProperty<u"xbwSpecialBAM", kBool, &GetXbwSpecialBAM, &PutXbwSpecialBAM>,
    DeziProperty<u"xbwProhibitURLCache", kBool, &GetXbwProhibitURLCache, &PutXbwProhibitURLCache>,
    DeziProperty<u"xbwBAM", kBool, &CDravDoc::GetBamMember, &PutXbwBAM>,
    DeziProperty<u"xbwBAM9Spec", kBool, &GetXbwBAM9Spec, &PutXbwBAM9Spec>,
    DeziProperty<u"xbwBAM9ExecMode", kLong, &GetXbwBAM9ExecMode, &PutXbwBAM9ExecMode>,
    DeziProperty<u"xbwCheckPasswordResult", kLong, &GetXbwCheckPasswordResult,
                 &PutXbwCheckPasswordResult>,
    DeziProperty<u"xbwHtmlSaveKind", kLong, &GetXbwHtmlSaveKind, &PutXbwHtmlSaveKind>,
    DeziProperty<u"xbwHtmlUploadKind", kLong, &GetXbwHtmlUploadKind, &PutXbwHtmlUploadKind>,
    DeziProperty<u"xbwHtmlImageSize", kLong, &GetXbwHtmlImageSize, &PutXbwHtmlImageSize>,
    DeziProperty<u"xbwHtmlPageStart", kHtmlPage, &GetXbwHtmlPageStart, &PutXbwHtmlPageStart>,
    DeziProperty<u"xbwHtmlPageEnd", kHtmlPage, &GetXbwHtmlPageEnd, &PutXbwHtmlPageEnd>,
    DeziProperty<u"xbwHtmlImageType", Arg(kDeziLong).InRange(0, 1), &GetXbwHtmlImageType,
                 &PutXbwHtmlImageType>,
    DeziProperty<u"xbwHtmlWordCode", Arg(kDeziLong).InRange(0, 3), &GetXbwHtmlWordCode,
                 &PutXbwHtmlWordCode>,
    DeziProperty<u"xbwHtmlSavePath", kText, &GetXbwHtmlSavePath, &PutXbwHtmlSavePath>,
    DeziProperty<u"xbwHtmlUploadURL", kText, &GetXbwHtmlUploadURL, &PutXbwHtmlUploadURL>,
    DeziProperty<u"xbwHtmlBackImage", kBool, &GetXbwHtmlBackImage, &PutXbwHtmlBackImage>,
    DeziProperty<u"xbwSaveWorkSpace", kBool, &GetXbwSaveWorkSpace, &PutXbwSaveWorkSpace>,
    DeziProperty<u"xbwSaveTemplate", kBool, &GetXbwSaveTemplate, &PutXbwSaveTemplate>,
    DeziProperty<u"xbwSaveUnusedReferFig", kBool, &GetXbwSaveUnusedReferFig,
                 &PutXbwSaveUnusedReferFig>,
    DeziProperty<u"xbwDravik", kBool, &GetXbwDravik, &PutXbwDravik>,
    DeziProperty<u"xbwInplaceServer", kBool, &CDravDoc::GetInplaceServerMember>,
    DeziProperty<u"xbwRunEmbedded", kBool, &CDravDoc::GetRunEmbeddedMember>,
    DeziProperty<u"xbwRunLinked", kBool, &CDravDoc::GetRunLinkedMember>,
    DeziProperty<u"xbwDocObject", kBool, &GetXbwDocObject>,
    DeziProperty<u"xdeVizarud9Exec", kBool, &GetXdeVizarud9Exec, &PutXdeVizarud9Exec>,
    DeziProperty<u"xdeVizarudName", kText, &GetXdeVizarudName, &PutXdeVizarudName>,
    DeziMethod<u"xbwStockPrinterInformation", kDeziNone, &CDravDoc::StockPrinterInformationMember>,
    DeziMethod<u"GetGraphics", kDeziLong, &DeziEmptyForwarder,
               DefaultArg(kDeziLong, 1).InRange(1, 29), DefaultArg(kDeziLong, 1).InRange(1, 2),
               DefaultArg(kDeziLong, 1).InRange(-7, 500), kFilePlane, DefaultArg(kDeziLong, 0),
               DefaultTextArg(u""), OptionalArg(kDeziShort), OptionalArg(kDeziShort),
               DefaultArg(kDeziShort, 24).InRange(1, 24)>,
    // Printing.
    DeziMethod<u"PrintOut", kDeziNone, &PrintOut, BW_PRINT_OPTIONS>,
    DeziMethod<u"xbwExpandPrintOut", kDeziNone, &XbwExpandPrintOut, BW_PRINT_OPTIONS, kOptionalText,
               OptionalArg(kDeziLong)>,
    DeziMethod<u"xbwLayoutPrintOut", kDeziNone, &XbwLayoutPrintOut, BW_PRINT_OPTIONS, kOptionalText,
               kDivision, kDivision, kLayoutMargin, kLayoutMargin, kLayoutMargin, kLayoutMargin,
               DefaultArg(kDeziShort, 1).InRange(1, 2), kFalse, kTrue, kFalse>,
    DeziMethod<u"xbwTackPrintOut", kDeziNone, &XbwTackPrintOut, BW_PRINT_OPTIONS,
               DefaultArg(kDeziLong, 1).InRange(1, 99)>,
    DeziMethod<u"xbwPartPrintOut", kDeziNone, &XbwPartPrintOut, kTargetPage,
               OptionalArg(kDeziLong).InRange(1, 99), kOptionalReal, kOptionalReal, kOptionalReal,
               kOptionalReal, kOptionalReal, kOptionalReal, kCopies, kFalse>,
    // Animated GIF.
    DeziMethod<u"SaveGIFAnimation", kDeziLong, &SaveGIFAnimation, kText, DefaultArg(kDeziShort, 1),
               DefaultArg(kDeziShort, 1), kFalse, DefaultArg(kDeziLong, 0), kFalse,
               DefaultArg(kDeziShort, 100), DefaultArg(kDeziShort, 100),
               DefaultArg(kDeziShort, 10)>,
    DeziProperty<u"AGifStartPage", kGifPage, &GetAGifStartPage, &PutAGifStartPage>,
    DeziProperty<u"AGifEndPage", kGifPage, &GetAGifEndPage, &PutAGifEndPage>,
    DeziProperty<u"AGifWidth", kShort, &GetAGifWidth, &PutAGifWidth>,
    DeziProperty<u"AGifHeight", kShort, &GetAGifHeight, &PutAGifHeight>,
    DeziProperty<u"AGifDelay", kShort, &GetAGifDelay, &PutAGifDelay>,
    DeziProperty<u"AGifTransparent", kBool, &GetAGifTransparent, &PutAGifTransparent>,
    DeziProperty<u"AGifRatio", kBool, &GetAGifRatio, &PutAGifRatio>,
    DeziProperty<u"AGifMinimumRect", kBool, &GetAGifMinimumRect, &PutAGifMinimumRect>,
    DeziProperty<u"AGifColor", kLong, &DeziEmptyForwarder, &DeziEmptyForwarder>,
    DeziProperty<u"AGifMinimumWidth", kLong, &GetAGifMinimumWidth, &DeziEmptyForwarder>,
    DeziProperty<u"AGifMinimumHeight", kLong, &GetAGifMinimumHeight, &DeziEmptyForwarder>,
    // Automatic backup and undo history.
    DeziProperty<u"xbwCanAutoBackUp", kBool, &GetXbwCanAutoBackUp>,
    DeziProperty<u"xbwBackedUp", kBool, &GetXbwBackedUp, &PutXbwBackedUp>,
    DeziProperty<u"xbwLapseOfTimeAfterOperation", kLong, &GetXbwLapseOfTimeAfterOperation>,
    DeziMethod<u"xbwStartProhibitAutoBackUp", kDeziNone, &XbwStartProhibitAutoBackUp>,
    DeziMethod<u"xbwEndProhibitAutoBackUp", kDeziNone, &XbwEndProhibitAutoBackUp>,
    DeziMethod<u"xbwBackupStart", kDeziNone, &XbwBackupStart, DefaultArg(kDeziLong, 0)>,
    DeziMethod<u"xbwBackupFinalize", kDeziNone, &XbwBackupFinalize>,
    DeziMethod<u"xbwBackupRecover", kDeziNone, &XbwBackupRecover>,
    DeziMethod<u"GetUndoHistory", kDeziLong, &GetUndoHistory>,
    DeziMethod<u"SetUndoHistory", kDeziNone, &SetUndoHistory, kLong>,
    DeziMethod<u"ClearUndoHistory", kDeziNone, &ClearUndoHistory>,
    // Macros.
    DeziProperty<u"DocumentMacros", kObject, &GetDocumentMacros, &DeziEmptyForwarder, kOptionalAny>,
    DeziProperty<u"xbwEditMacro", kBool, &CDravDoc::GetEditMacroMember,
                 &CDravDoc::SetEditMacroMember>,
    DeziMethod<u"xbwFinishExecMacro", kDeziNone, &XbwFinishExecMacro>,
    DeziMethod<u"MC", kDeziNone, &MC, kLong, Arg(kDeziInterface), Arg(kDeziInterface)>,
    DeziMethod<u"EC", kDeziShort, &EC, kShort, kOptionalAny, kOptionalAny>,
    // Objects the document hands out.
    DeziProperty<u"PageSetup", kObject, &GetPageSetup>,
    DeziProperty<u"SlideSetup", kObject, &GetSlideSetup>,
    DeziProperty<u"ShapeInfo", kObject, &GetShapeInfo>,
    DeziProperty<u"CoordinateUnit", kObject, &GetCoordinateUnit>,
    DeziProperty<u"InputSetup", kObject, &GetInputSetup>,
    DeziProperty<u"EditSetup", kObject, &GetEditSetup>,
    DeziProperty<u"Border", kObject, &CDravDoc::GetBorderMember>,
    DeziProperty<u"Interior", kObject, &GetInterior>,
    DeziProperty<u"DotAppearance", kObject, &GetDotAppearance>,
    DeziProperty<u"ArrowStyle", kObject, &GetArrowStyle>,
    DeziProperty<u"MLineSetup", kObject, &GetMLineSetup>,
    DeziProperty<u"CharStyle", kObject, &GetCharStyle>,
    DeziProperty<u"TextFrameStyle", kObject, &GetTextFrameStyle>,
    DeziProperty<u"StringSetup", kObject, &GetStringSetup>,
    DeziProperty<u"ChangeBorder", kObject, &GetChangeBorder>,
    DeziProperty<u"ChangeInterior", kObject, &GetChangeInterior>,
    DeziProperty<u"ChangeDotAppearance", kObject, &GetChangeDotAppearance>,
    DeziProperty<u"ChangeArrowStyle", kObject, &GetChangeArrowStyle>,
    DeziProperty<u"ChangeMLineSetup", kObject, &GetChangeMLineSetup>,
    DeziProperty<u"ChangeCharStyle", kObject, &GetChangeCharStyle>,
    DeziProperty<u"ChangeTextFrameStyle", kObject, &GetChangeTextFrameStyle>,
    DeziProperty<u"GetAtrMLineSetup", kObject, &GetAtrMLineSetup>,
    DeziProperty<u"SearchBorder", kObject, &GetSearchBorder>,
    DeziProperty<u"ReplaceBorder", kObject, &GetReplaceBorder>,
    DeziProperty<u"SearchInterior", kObject, &GetSearchInterior>,
    DeziProperty<u"ReplaceInterior", kObject, &GetReplaceInterior>,
    DeziProperty<u"SearchDotAppearance", kObject, &GetSearchDotAppearance>,
    DeziProperty<u"ReplaceDotAppearance", kObject, &GetReplaceDotAppearance>,
    DeziMethod<u"GetCreateShadow", kDeziObject, &GetCreateShadow>,
    DeziProperty<u"LastError", kLong, &DeziEmptyForwarder>>;

#undef BW_PRINT_OPTIONS

// Stops the build when an entry is added or dropped without this number being changed on purpose.
// It compares the count alone: a name entered twice in place of another, or an entry bound to the
// wrong handler, would still pass.
static_assert(DravDocTables::kCount == 245, "the document answers 245 members");

}  // namespace

// The table type lives in the unnamed namespace, so this function is how code outside the file
// reaches it. It returns a reference to the one static descriptor and builds nothing on each call.
const DeziClassDescriptor& DravDocDescriptor() { return DravDocTables::descriptor; }

// The current border is the one from GetBorder(1). The change, search and replace borders are
// separate members with handlers of their own, so this one takes no argument to choose between
// them.
void CDravDoc::GetBorderMember(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(this);
  ReturnObject(result, GetBorder(1));
}

// The common first half of Load and xbwLoad, run before any file work. It returns false when the
// document has no file object, and the caller then does nothing more. The results of the two
// checks are not looked at, so a refusal can stop the load only by raising an error out of this
// method.
bool CDravDoc::PrepareMemberLoad() {
  // Both marks are set before the file object is tested and before the checks. They therefore stay
  // set when there is no file object or when a check raises: they record that a load was asked for
  // through a member, not that it succeeded.
  loadedThroughMember_ = true;
  memberState_.fileCommand = true;
  // Must come before the checks, since both of them go through file_.
  if (!file_) return false;
  // First asks the file state whether a command that replaces the document is allowed at all.
  // Whether the document runs embedded and whether it is in figure-edit mode (figureEditExecution_
  // equal to 1) are passed in from here.
  file_->State().CheckCommandAllowed(CDocumentFileState::kReplacingCommand, IsRunEmbedded(),
                                     figureEditExecution_ == 1);
  // The second check gets the same two facts but is made by the file object itself. It is reached
  // only if the first one did not raise, so when both would refuse, the caller sees the error of
  // the first.
  file_->CheckReplace(IsRunEmbedded(), figureEditExecution_ == 1);
  return true;
}

// Chooses between two ways of loading. With the dravik flag on, the core does the work and its
// answer becomes the result; otherwise the load is prepared and run in this document. The flag is
// tested before PrepareMemberLoad, so a call that is handed off does not set the two marks here
// and does not run the checks here.
void CDravDoc::LoadMember(ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(this);
  // This test is what separates Load from xbwLoad, which has the same parameters but does not look
  // at the flag.
  if (memberState_.dravik) {
    using enum HandOffArg;
    // The list needs one kind for each of the seven parameters the table declares for Load, in the
    // same order, because HandOffToCore reads argument i for the i-th kind. It then appends the
    // container's object, so the core's xbwLoad receives eight arguments. A password or file plane
    // travels as a string in any case, while an omitted input plane is passed on as missing. If
    // the member's parameters change, this list must change with them.
    HandOffToCore(*this, u"xbwLoad", frame, result,
                  {kFileName, kText, kText, kTextOrMissing, kBoolean, kBoolean, kLong});
    // Without this return the document would go on to load the file itself after the core had
    // already been asked to.
    return;
  }
  // When the preparation returns false, RunFileMember is skipped and the result value is left as
  // it came in; no error is raised at this point.
  if (PrepareMemberLoad()) RunFileMember(*this, FileMember::kLoad, frame, result);
}

// The load that stays in this document whatever the dravik flag says. The core's function of the
// same name is what LoadMember calls for a hand-off, so testing the flag here too could send a
// request back to where it came from.
void CDravDoc::XbwLoadMember(ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(this);
  // Uses the same FileMember::kLoad as the plain member, so beyond the hand-off the two names do
  // not differ.
  if (PrepareMemberLoad()) RunFileMember(*this, FileMember::kLoad, frame, result);
}

// Answers from the file information in each mode. The special title that GetNameMember gives
// during figure editing has no counterpart here, so Name and FullName need not match then.
void CDravDoc::GetFullNameMember(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(this);
  ReturnText(result, GetFileInfo().ReportedFullName());
}

// In figure-edit mode the document is the client document's drawing.
void CDravDoc::GetNameMember(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(this);
  // Three conditions have to hold. An embedded document keeps its ordinary name even in
  // figure-edit mode, and the test of figureEdit_ guards the dereference on the next line: without
  // a record the code falls through to the ordinary name.
  if (!IsRunEmbedded() && figureEditExecution_ == 1 && figureEdit_) {
    // The name is built in two steps: the client's name is read from the figure-edit record and
    // then turned into the title of its drawing.
    ReturnText(result, FigureEditDrawingTitle(FigureEditClientName(*figureEdit_)));
    return;
  }
  ReturnText(result, GetFileInfo().ReportedName());
}

// Saved combines two sources, the document's own saved state and its macros. A document whose
// drawing is saved but whose macros have changed answers False, so a container that relies on this
// member will not drop the macro changes unnoticed.
void CDravDoc::GetSavedMember(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(this);
  // During figure editing changed macros do not count. With GetSaved() true and AreMacrosDirty()
  // true the answer is False in normal use, but True when figureEditExecution_ is 1.
  const bool macrosUnsaved = figureEditExecution_ != 1 && AreMacrosDirty();
  result->SetBoolean(GetSaved() && !macrosUnsaved);
}

// Writes the document's saved state through PutSaved. The macros are not handled here although the
// read takes them into account, so a written True is not by itself a promise that the next read
// gives True.
void CDravDoc::SetSavedMember(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(this);
  PutSaved(frame->GetBooleanArg(0));
}

// Reads the ruler from the active pane, not from a setting of the document, so the answer can
// change when another pane becomes active.
void CDravDoc::GetDisplayRulerMember(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(this);
  const CEditPane* pane = GetActiveViewPane();
  // With no active pane the answer is False, and the order of the test keeps the null pointer from
  // being used. The pane's value is a number; whatever is not 0 counts as displayed.
  result->SetBoolean(pane && pane->GetDisplayScale() != 0);
}

// The write goes through the document and not through the pane that the read asks, so it does not
// need an active pane at this point.
void CDravDoc::SetDisplayRulerMember(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(this);
  SetDisplayRuler(frame->GetBooleanArg(0));
}

// The write side is PutXbwBAM, a free handler. This read looks directly at the bit in the file
// state.
void CDravDoc::GetBamMember(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(this);
  // A document without a file object answers False and raises nothing; the && also keeps State()
  // from being called on a null pointer.
  result->SetBoolean(file_ && file_->State().Has(CDocumentFileState::kBAM));
}

// The core adds the document through its own function, given the
// container's automation object; without one there is nothing to add to.
// It runs without clearing the error state.
void CDravDoc::AddMember(ArgFrame*, ScriptValue*) {
  // Fetched first because a document that is not run by an application with a script object has
  // nobody to call, and then the container need not be asked for.
  IScriptObject* host = GetApp()->GetHostScriptObject();
  // Leaves quietly, as does the failed lookup of the container below. HandOffToCore raises
  // kErrNotConnected in the same two situations, since there a caller waits for the outcome of
  // file work; this method has no result that could be mistaken for success.
  if (!host) return;
  // Declared in the function's scope so that it lives until after the call: the argument below
  // only copies the object pointer out of it.
  OwnedScriptValue container;
  if (!GetHostObjectValue(&container)) return;
  // The braces set the whole argument to zero first, so fields that are not filled in below do not
  // hold leftover stack contents.
  ScriptArg arg{};
  // The kind tells the receiver which part of the payload to read, so it has to agree with the
  // pointer stored next.
  arg.kind = static_cast<uint32_t>(ScriptType::Object);
  // Copies the bare pointer and takes no reference of its own. The argument is valid only as long
  // as container is, and nothing has to be released here for it.
  arg.payload.ptr = container.payload.object;
  // The call expects an array of pointers to arguments, even for a single one; the count 1 passed
  // below must match its length.
  const ScriptArg* args[] = {&arg};
  // A null result pointer says that no answer is wanted, which fits the table, where xbwAdd is
  // declared as a method without a result.
  CallMethodByName(host, u"xbwAdd", nullptr, 1, args);
}

// This and the next two members are declared without a write function, as they report how the
// document is being run. The answer is worked out anew on each read.
void CDravDoc::GetInplaceServerMember(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(this);
  result->SetBoolean(IsInplaceServer());
}

// Gives scripts the same IsRunEmbedded() that the load checks and GetNameMember use, so a script
// can tell beforehand which of those branches applies.
void CDravDoc::GetRunEmbeddedMember(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(this);
  result->SetBoolean(IsRunEmbedded());
}

// Linked and embedded are asked through separate functions and reported separately; the answer of
// one is not derived from the other.
void CDravDoc::GetRunLinkedMember(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(this);
  result->SetBoolean(IsRunLinked());
}

// Reports changed macros without regard to figure editing. Because GetSavedMember leaves them out
// in that mode, xbwEditMacro and Saved can both be True at the same time there.
void CDravDoc::GetEditMacroMember(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(this);
  result->SetBoolean(AreMacrosDirty());
}

// A write is accepted and clears the error state, but the value is not read or stored. The
// member's answer continues to come from AreMacrosDirty(), so a script cannot mark the macros as
// changed or unchanged this way.
void CDravDoc::SetEditMacroMember(ArgFrame*, ScriptValue*) { DeziHandlerPrologue(this); }

// A method without a result, which runs without clearing the error state.
void CDravDoc::StockPrinterInformationMember(ArgFrame*, ScriptValue*) { StockPrinterInformation(); }
