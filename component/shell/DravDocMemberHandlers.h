// The handlers of the document's members, grouped by the file that holds
// them: display settings (DravDocDisplayMembers.cpp), pages, planes and
// geometry (DravDocPageMembers.cpp), files, printing, backup and macros
// (DravDocFileMembers.cpp) and the objects the document hands out
// (DravDocObjectMembers.cpp). DravDocMembers.cpp binds them by name.
//
// Every handler first clears the run time's error state unless its
// declaration says otherwise; the document is the object itself, so there
// is no connection to test.
#pragma once

#include "shared/ScriptValue.h"

// Declares the free functions that the member table in DravDocMembers.cpp stores by address, one
// for each read, write or call of a member that the control class does not handle itself. They
// share one signature: the document arrives by reference, the caller's arguments in the frame, and
// the answer goes into the result value. No handler refers to another here; what they have in
// common is the document and the state it keeps. The forward declaration is enough because the
// signatures use the class only by reference.
class CDravDoc;

namespace dravdoc_members {

using shared::ArgFrame;
using shared::ScriptValue;

// One place fixes the signature, since the table takes these functions by address and a handler of
// another shape would not fit beside them. BW_DOC_HANDLER(Redraw) expands to void Redraw(CDravDoc&
// doc, ArgFrame* frame, ScriptValue* result). The macro is undefined again at the end of the
// header, so including files never see it.
#define BW_DOC_HANDLER(name) void name(CDravDoc& doc, ArgFrame* frame, ScriptValue* result)

// Display settings.
BW_DOC_HANDLER(GetAutoScroll);
BW_DOC_HANDLER(PutAutoScroll);
BW_DOC_HANDLER(GetAutoScrollRatio);
BW_DOC_HANDLER(PutAutoScrollRatio);
BW_DOC_HANDLER(GetDisplayScrollContents);
BW_DOC_HANDLER(PutDisplayScrollContents);
// There is no matching Get handler: the table binds reading DisplayAssistLine to
// DeziEmptyForwarder, so only a write reaches code of the document.
BW_DOC_HANDLER(PutDisplayAssistLine);
BW_DOC_HANDLER(GetDisplayGrid);
BW_DOC_HANDLER(PutDisplayGrid);
BW_DOC_HANDLER(GetDisplayMargin);
BW_DOC_HANDLER(PutDisplayMargin);
BW_DOC_HANDLER(GetDisplayScrollBar);
BW_DOC_HANDLER(PutDisplayScrollBar);
BW_DOC_HANDLER(GetDisplayContents);
BW_DOC_HANDLER(PutDisplayContents);
BW_DOC_HANDLER(GetDisplayCoordinate);
BW_DOC_HANDLER(PutDisplayCoordinate);
BW_DOC_HANDLER(GetDisplaySimpleCoordinate);
BW_DOC_HANDLER(PutDisplaySimpleCoordinate);
// The spelling Tytle is also the spelling of the member's name in the table. Scripts find members
// by that text, so correcting it there would break existing callers.
BW_DOC_HANDLER(GetDisplayCoordinateWindowTytle);
BW_DOC_HANDLER(PutDisplayCoordinateWindowTytle);
BW_DOC_HANDLER(GetCoordinateWindowFontSize);
BW_DOC_HANDLER(PutCoordinateWindowFontSize);
BW_DOC_HANDLER(GetAutoRedraw);
BW_DOC_HANDLER(PutAutoRedraw);
BW_DOC_HANDLER(GetSplit);
BW_DOC_HANDLER(PutSplit);
// SplitHorizontal and SplitVertical have no Put handler. The table declares them as 10 to 90 and
// sends writes to DeziEmptyForwarder, so an assignment is accepted by name but does not reach this
// group.
BW_DOC_HANDLER(GetSplitHorizontal);
BW_DOC_HANDLER(GetSplitVertical);
BW_DOC_HANDLER(GetDisplayEditMark);
BW_DOC_HANDLER(PutDisplayEditMark);
BW_DOC_HANDLER(GetEditDisplay);
BW_DOC_HANDLER(PutEditDisplay);
BW_DOC_HANDLER(GetDisplayDrag);
BW_DOC_HANDLER(PutDisplayDrag);
BW_DOC_HANDLER(GetEditContinue);
BW_DOC_HANDLER(PutEditContinue);
BW_DOC_HANDLER(GetDraftMode);
BW_DOC_HANDLER(PutDraftMode);
BW_DOC_HANDLER(GetPageRegist);
BW_DOC_HANDLER(PutPageRegist);
BW_DOC_HANDLER(GetCursorShape);
BW_DOC_HANDLER(PutCursorShape);
BW_DOC_HANDLER(GetPageJumpMode);
BW_DOC_HANDLER(PutPageJumpMode);
BW_DOC_HANDLER(GetForePageOutline);
BW_DOC_HANDLER(PutForePageOutline);
BW_DOC_HANDLER(GetPopupCommand);
BW_DOC_HANDLER(PutPopupCommand);
BW_DOC_HANDLER(GetPopupType);
BW_DOC_HANDLER(PutPopupType);
// Bound with no write entry at all, unlike SplitHorizontal, whose write goes to the empty
// forwarder.
BW_DOC_HANDLER(GetShowPopupType);
BW_DOC_HANDLER(GetSelectContinueKey);
BW_DOC_HANDLER(PutSelectContinueKey);
BW_DOC_HANDLER(GetSelectAfterDraw);
BW_DOC_HANDLER(PutSelectAfterDraw);
BW_DOC_HANDLER(GetIsEqualAttribute);
BW_DOC_HANDLER(PutIsEqualAttribute);
BW_DOC_HANDLER(GetXbwUpdating);
BW_DOC_HANDLER(PutXbwUpdating);
BW_DOC_HANDLER(GetXbwViewerMode);
BW_DOC_HANDLER(PutXbwViewerMode);
BW_DOC_HANDLER(GetXbwIsDisplaySnapshot);
BW_DOC_HANDLER(PutXbwIsDisplaySnapshot);
BW_DOC_HANDLER(GetXbwIsLayoutMode);
BW_DOC_HANDLER(Redraw);
// Without clearing the error state.
BW_DOC_HANDLER(GetXbwWindow);

// Pages, planes, geometry and collections.
BW_DOC_HANDLER(GetNormalPageNumber);
BW_DOC_HANDLER(GetBackGroundPageNumber);
// A property with a parameter: the table gives this and GetLastFigurePageNumber one short
// argument, which the handler finds in the frame although it is a read.
BW_DOC_HANDLER(GetStartFigurePageNumber);
BW_DOC_HANDLER(GetLastFigurePageNumber);
BW_DOC_HANDLER(GetReferPage);
// The table declares the index of BackPageName and PlaneName as a value of any type, so these
// handlers cannot count on receiving a number. In DravDocMemberState the name of background page k
// sits at index k - 1, and an entry that is missing there stands for an empty name.
BW_DOC_HANDLER(GetBackPageName);
BW_DOC_HANDLER(PutBackPageName);
BW_DOC_HANDLER(GetPlaneName);
BW_DOC_HANDLER(PutPlaneName);
// Scripts see this member as text, while DravDocMemberState holds the used planes as a 16-bit
// mask. Its starting value 0x3FFF has bits 0 to 13 set, one for each of the 14 planes A to N.
BW_DOC_HANDLER(GetUsedPlane);
BW_DOC_HANDLER(PutUsedPlane);
// MovePlane and DeletePlane take the same four shorts, of which the table limits just the first,
// to 1 or 2. The other three are declared without a range.
BW_DOC_HANDLER(MovePlane);
BW_DOC_HANDLER(DeletePlane);
BW_DOC_HANDLER(GetIsExistFigure);
BW_DOC_HANDLER(GetIsEmpty);
BW_DOC_HANDLER(GetWorkPlane);
BW_DOC_HANDLER(GetWorkSpaceLeftLength);
BW_DOC_HANDLER(PutWorkSpaceLeftLength);
BW_DOC_HANDLER(GetWorkSpaceTopLength);
BW_DOC_HANDLER(PutWorkSpaceTopLength);
BW_DOC_HANDLER(GetWorkSpaceRightLength);
BW_DOC_HANDLER(PutWorkSpaceRightLength);
BW_DOC_HANDLER(GetWorkSpaceBottomLength);
BW_DOC_HANDLER(PutWorkSpaceBottomLength);
BW_DOC_HANDLER(GetWorkSpaceLeft);
BW_DOC_HANDLER(GetWorkSpaceTop);
BW_DOC_HANDLER(GetWorkSpaceRight);
BW_DOC_HANDLER(GetWorkSpaceBottom);
BW_DOC_HANDLER(GetPaperLeft);
BW_DOC_HANDLER(GetPaperTop);
BW_DOC_HANDLER(GetPaperRight);
BW_DOC_HANDLER(GetPaperBottom);
BW_DOC_HANDLER(GetMarginLeft);
BW_DOC_HANDLER(GetMarginTop);
BW_DOC_HANDLER(GetMarginRight);
BW_DOC_HANDLER(GetMarginBottom);
BW_DOC_HANDLER(GetCurrentX);
BW_DOC_HANDLER(PutCurrentX);
BW_DOC_HANDLER(GetCurrentY);
BW_DOC_HANDLER(PutCurrentY);
// Takes the value and two optional numbers: the second argument is declared as 0 to 3 with default
// 0, the third has default -1 and no range.
BW_DOC_HANDLER(RoundUserUnitValue);
BW_DOC_HANDLER(GetAngleUnit);
BW_DOC_HANDLER(PutAngleUnit);
BW_DOC_HANDLER(GetEditMode);
// Without clearing the error state.
BW_DOC_HANDLER(CloseTextFrame);
BW_DOC_HANDLER(GetHWMM);
BW_DOC_HANDLER(GetWorkWMM);
BW_DOC_HANDLER(InitWorkWMM);
BW_DOC_HANDLER(GetWorkNormalPageNumber);
BW_DOC_HANDLER(GetWorkBackPageNumber);
BW_DOC_HANDLER(GetWorkPage);
BW_DOC_HANDLER(ChangeHWMM);
BW_DOC_HANDLER(GetReferEditFigNumber);
BW_DOC_HANDLER(PutReferEditFigNumber);
BW_DOC_HANDLER(GetEditedReferFig);
BW_DOC_HANDLER(GetIsOpenReferWnd);
BW_DOC_HANDLER(IsExistSameNameRefer);
// Pages, AssistLines, ViewObjs and OLEObjects are methods with one optional argument of any type,
// so each handler has to cope with a call that leaves it out. Range takes no argument.
BW_DOC_HANDLER(Pages);
BW_DOC_HANDLER(AssistLines);
BW_DOC_HANDLER(ViewObjs);
BW_DOC_HANDLER(OLEObjects);
BW_DOC_HANDLER(Range);

// Files, printing, export, backup and macros.
BW_DOC_HANDLER(LoadCopy);
// Each file member from here to SaveText comes as a plain and an xbw name, and the table gives
// both the same parameters. Keep the two lists alike: HandOffToCore passes a plain member's
// arguments on by position.
BW_DOC_HANDLER(XbwLoadCopy);
BW_DOC_HANDLER(LoadFormat);
BW_DOC_HANDLER(XbwLoadFormat);
BW_DOC_HANDLER(InsertDocumentOverlap);
BW_DOC_HANDLER(XbwInsertDocumentOverlap);
BW_DOC_HANDLER(InsertDocumentPage);
BW_DOC_HANDLER(XbwInsertDocumentPage);
BW_DOC_HANDLER(InsertReferFig);
BW_DOC_HANDLER(XbwInsertReferFig);
BW_DOC_HANDLER(InsertDocumentText);
BW_DOC_HANDLER(XbwInsertDocumentText);
BW_DOC_HANDLER(SaveAs);
BW_DOC_HANDLER(XbwSaveAs);
BW_DOC_HANDLER(SaveCopyAs);
BW_DOC_HANDLER(XbwSaveCopyAs);
BW_DOC_HANDLER(Save);
BW_DOC_HANDLER(XbwSave);
BW_DOC_HANDLER(SaveBackUp);
BW_DOC_HANDLER(XbwSaveBackUp);
BW_DOC_HANDLER(SaveArea);
BW_DOC_HANDLER(XbwSaveArea);
BW_DOC_HANDLER(SavePage);
BW_DOC_HANDLER(XbwSavePage);
BW_DOC_HANDLER(SaveReferFig);
BW_DOC_HANDLER(XbwSaveReferFig);
BW_DOC_HANDLER(SaveText);
BW_DOC_HANDLER(XbwSaveText);
// Without clearing the error state.
BW_DOC_HANDLER(XbwOpen);
BW_DOC_HANDLER(XbwReplaceDocumentInformation);
BW_DOC_HANDLER(XbwReleaseDocumentHandle);
BW_DOC_HANDLER(GetInformation);
BW_DOC_HANDLER(GetPath);
BW_DOC_HANDLER(GetTitle);
BW_DOC_HANDLER(PutTitle);
BW_DOC_HANDLER(GetTemplate);
BW_DOC_HANDLER(GetType);
BW_DOC_HANDLER(GetXbwLastSaveType);
BW_DOC_HANDLER(GetForceEditing);
BW_DOC_HANDLER(GetReferenceSave);
BW_DOC_HANDLER(GetIsNew);
BW_DOC_HANDLER(GetXbwMakeBackFile);
BW_DOC_HANDLER(PutXbwMakeBackFile);
BW_DOC_HANDLER(GetXbwSpecialBAM);
BW_DOC_HANDLER(PutXbwSpecialBAM);
BW_DOC_HANDLER(GetXbwProhibitURLCache);
BW_DOC_HANDLER(PutXbwProhibitURLCache);
// The read side of xbwBAM is CDravDoc::GetBamMember, which is why no Get handler is declared next
// to this one.
BW_DOC_HANDLER(PutXbwBAM);
BW_DOC_HANDLER(GetXbwBAM9Spec);
BW_DOC_HANDLER(PutXbwBAM9Spec);
BW_DOC_HANDLER(GetXbwBAM9ExecMode);
BW_DOC_HANDLER(PutXbwBAM9ExecMode);
BW_DOC_HANDLER(GetXbwCheckPasswordResult);
BW_DOC_HANDLER(PutXbwCheckPasswordResult);
BW_DOC_HANDLER(GetXbwHtmlSaveKind);
BW_DOC_HANDLER(PutXbwHtmlSaveKind);
BW_DOC_HANDLER(GetXbwHtmlUploadKind);
BW_DOC_HANDLER(PutXbwHtmlUploadKind);
BW_DOC_HANDLER(GetXbwHtmlImageSize);
BW_DOC_HANDLER(PutXbwHtmlImageSize);
BW_DOC_HANDLER(GetXbwHtmlPageStart);
BW_DOC_HANDLER(PutXbwHtmlPageStart);
BW_DOC_HANDLER(GetXbwHtmlPageEnd);
BW_DOC_HANDLER(PutXbwHtmlPageEnd);
BW_DOC_HANDLER(GetXbwHtmlImageType);
BW_DOC_HANDLER(PutXbwHtmlImageType);
BW_DOC_HANDLER(GetXbwHtmlWordCode);
BW_DOC_HANDLER(PutXbwHtmlWordCode);
BW_DOC_HANDLER(GetXbwHtmlSavePath);
BW_DOC_HANDLER(PutXbwHtmlSavePath);
BW_DOC_HANDLER(GetXbwHtmlUploadURL);
BW_DOC_HANDLER(PutXbwHtmlUploadURL);
BW_DOC_HANDLER(GetXbwHtmlBackImage);
BW_DOC_HANDLER(PutXbwHtmlBackImage);
BW_DOC_HANDLER(GetXbwSaveWorkSpace);
BW_DOC_HANDLER(PutXbwSaveWorkSpace);
BW_DOC_HANDLER(GetXbwSaveTemplate);
BW_DOC_HANDLER(PutXbwSaveTemplate);
BW_DOC_HANDLER(GetXbwSaveUnusedReferFig);
BW_DOC_HANDLER(PutXbwSaveUnusedReferFig);
// Reads the flag that decides whether a plain file member hands its work to the core;
// CDravDoc::LoadMember shows the test.
BW_DOC_HANDLER(GetXbwDravik);
BW_DOC_HANDLER(PutXbwDravik);
// Without clearing the error state.
BW_DOC_HANDLER(GetXbwDocObject);
BW_DOC_HANDLER(GetXdeVizarud9Exec);
BW_DOC_HANDLER(PutXdeVizarud9Exec);
BW_DOC_HANDLER(GetXdeVizarudName);
BW_DOC_HANDLER(PutXdeVizarudName);
BW_DOC_HANDLER(PrintOut);
BW_DOC_HANDLER(XbwExpandPrintOut);
BW_DOC_HANDLER(XbwLayoutPrintOut);
BW_DOC_HANDLER(XbwTackPrintOut);
BW_DOC_HANDLER(XbwPartPrintOut);
// The defaults the table gives for the pages, size and delay (1, 1, 100, 100 and 10) equal the
// starting values in AnimatedGifSettings. A change to one set should be made in the other as well,
// or an omitted argument and an untouched property would disagree.
BW_DOC_HANDLER(SaveGIFAnimation);
BW_DOC_HANDLER(GetAGifStartPage);
BW_DOC_HANDLER(PutAGifStartPage);
BW_DOC_HANDLER(GetAGifEndPage);
BW_DOC_HANDLER(PutAGifEndPage);
BW_DOC_HANDLER(GetAGifWidth);
BW_DOC_HANDLER(PutAGifWidth);
BW_DOC_HANDLER(GetAGifHeight);
BW_DOC_HANDLER(PutAGifHeight);
BW_DOC_HANDLER(GetAGifDelay);
BW_DOC_HANDLER(PutAGifDelay);
BW_DOC_HANDLER(GetAGifTransparent);
BW_DOC_HANDLER(PutAGifTransparent);
BW_DOC_HANDLER(GetAGifRatio);
BW_DOC_HANDLER(PutAGifRatio);
BW_DOC_HANDLER(GetAGifMinimumRect);
BW_DOC_HANDLER(PutAGifMinimumRect);
// The minimum width and height can be read here, but the table sends writes to DeziEmptyForwarder.
BW_DOC_HANDLER(GetAGifMinimumWidth);
BW_DOC_HANDLER(GetAGifMinimumHeight);
BW_DOC_HANDLER(GetXbwCanAutoBackUp);
BW_DOC_HANDLER(GetXbwBackedUp);
BW_DOC_HANDLER(PutXbwBackedUp);
BW_DOC_HANDLER(GetXbwLapseOfTimeAfterOperation);
BW_DOC_HANDLER(XbwStartProhibitAutoBackUp);
BW_DOC_HANDLER(XbwEndProhibitAutoBackUp);
BW_DOC_HANDLER(XbwBackupStart);
BW_DOC_HANDLER(XbwBackupFinalize);
BW_DOC_HANDLER(XbwBackupRecover);
BW_DOC_HANDLER(GetUndoHistory);
BW_DOC_HANDLER(SetUndoHistory);
BW_DOC_HANDLER(ClearUndoHistory);
BW_DOC_HANDLER(GetDocumentMacros);
BW_DOC_HANDLER(XbwFinishExecMacro);
BW_DOC_HANDLER(MC);
BW_DOC_HANDLER(EC);

// Objects the document hands out.
BW_DOC_HANDLER(GetPageSetup);
BW_DOC_HANDLER(GetSlideSetup);
BW_DOC_HANDLER(GetShapeInfo);
BW_DOC_HANDLER(GetCoordinateUnit);
BW_DOC_HANDLER(GetInputSetup);
BW_DOC_HANDLER(GetEditSetup);
BW_DOC_HANDLER(GetInterior);
BW_DOC_HANDLER(GetDotAppearance);
BW_DOC_HANDLER(GetArrowStyle);
BW_DOC_HANDLER(GetMLineSetup);
BW_DOC_HANDLER(GetCharStyle);
BW_DOC_HANDLER(GetTextFrameStyle);
BW_DOC_HANDLER(GetStringSetup);
BW_DOC_HANDLER(GetChangeBorder);
BW_DOC_HANDLER(GetChangeInterior);
BW_DOC_HANDLER(GetChangeDotAppearance);
BW_DOC_HANDLER(GetChangeArrowStyle);
BW_DOC_HANDLER(GetChangeMLineSetup);
BW_DOC_HANDLER(GetChangeCharStyle);
BW_DOC_HANDLER(GetChangeTextFrameStyle);
// Here the word Get belongs to the member's own name: the table binds it as the property
// GetAtrMLineSetup, whereas GetInterior is bound as Interior. GetCreateShadow also keeps its Get,
// as a method.
BW_DOC_HANDLER(GetAtrMLineSetup);
BW_DOC_HANDLER(GetSearchBorder);
BW_DOC_HANDLER(GetReplaceBorder);
BW_DOC_HANDLER(GetSearchInterior);
BW_DOC_HANDLER(GetReplaceInterior);
BW_DOC_HANDLER(GetSearchDotAppearance);
BW_DOC_HANDLER(GetReplaceDotAppearance);
BW_DOC_HANDLER(GetCreateShadow);

#undef BW_DOC_HANDLER

}  // namespace dravdoc_members
