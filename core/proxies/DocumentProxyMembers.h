// The member tables of the document proxy (CDocumentProxy): the
// properties, sub-objects and methods of the drawing document that the core
// reaches by name. Rows: X(Name, Access, Kind, ArgumentKinds...) as
// ProxyMembers.h describes; names exactly as the component knows them,
// misspellings included. A property with arguments passes them on its get
// and, before the value, on its put.
#pragma once

// Three X-macro lists that generate nothing until a caller supplies X, which is then expanded once
// per row, so several expansions can share one list and stay in step. Rows carry differing numbers
// of argument kinds, so X has to be variadic. For example, LastFigurePageNumber answers a short
// and takes one short, while BackPageName is read with one kAny argument and written with that
// argument followed by the text. A kNone result marks a method that answers nothing. Each row
// except a list's last needs its trailing backslash, and a line comment inside a list would
// swallow the rows after it.
#define BW_DOCUMENT_PROPERTIES(X)                \
  X(Saved, GetPut, kBool)                        \
  X(xbwRunLinked, Get, kBool)                    \
  X(xbwRunEmbedded, Get, kBool)                  \
  X(xbwIsLayoutMode, Get, kBool)                 \
  X(xbwSaveTemplate, GetPut, kBool)              \
  X(xbwBackedUp, Get, kBool)                     \
  X(IsEmpty, Get, kBool)                         \
  X(Type, Get, kText)                            \
  X(FullName, Get, kText)                        \
  X(Name, Get, kText)                            \
  X(Path, Get, kText)                            \
  X(xbwReadOnlyNo, GetPut, kLong)                \
  X(xbwWindowCount, GetPut, kLong)               \
  X(xbwDravik, Put, kBool)                       \
  X(RunEmbedded, Get, kLong)                     \
  X(AutoScroll, Put, kBool)                      \
  X(AutoScrollRatio, Put, kShort)                \
  X(DisplayScrollContents, GetPut, kBool)        \
  X(DisplayCoordinate, GetPut, kBool)            \
  X(DisplaySimpleCoordinate, GetPut, kBool)      \
  X(DisplayCoordinateWindowTytle, GetPut, kBool) \
  X(CoordinateWindowFontSize, Put, kShort)       \
  X(NormalPageNumber, Get, kShort)               \
  X(BackGroundPageNumber, Get, kShort)           \
  X(LastFigurePageNumber, Get, kShort, kShort)   \
  X(ReferPage, Get, kShort)                      \
  X(HWMM, Get, kLong, kShort)                    \
  X(WorkWMM, Get, kLong, kShort)                 \
  X(WorkNormalPageNumber, Get, kShort)           \
  X(WorkBackPageNumber, Get, kShort)             \
  X(WorkPage, Get, kShort)                       \
  X(DisplayDrag, GetPut, kBool)                  \
  X(EditContinue, Put, kBool)                    \
  X(ReferEditFigNumber, GetPut, kShort)          \
  X(EditedReferFig, Get, kBool)                  \
  X(Title, GetPut, kText)                        \
  X(xbwMakeBackFile, Put, kBool)                 \
  X(ForceEditing, Get, kBool)                    \
  X(ReferenceSave, Get, kBool)                   \
  X(IsNew, Get, kBool)                           \
  X(xbwBAM, GetPut, kBool)                       \
  X(xbwSpecialBAM, GetPut, kBool)                \
  X(xbwBAM9Spec, GetPut, kBool)                  \
  X(xbwBAM9ExecMode, GetPut, kLong)              \
  X(xbwProhibitURLCache, Put, kBool)             \
  X(xbwLastSaveType, Get, kText)                 \
  X(xbwHtmlPageStart, Put, kLong)                \
  X(xbwHtmlPageEnd, Put, kLong)                  \
  X(xbwHtmlImageType, GetPut, kLong)             \
  X(xbwHtmlImageSize, GetPut, kLong)             \
  X(xbwHtmlWordCode, GetPut, kLong)              \
  X(xbwHtmlBackImage, GetPut, kBool)             \
  X(xbwSaveWorkSpace, Put, kBool)                \
  X(BackPageName, GetPut, kText, kAny)           \
  X(PlaneName, GetPut, kText, kAny)              \
  X(PageRegist, GetPut, kBool)                   \
  X(CursorShape, GetPut, kShort)                 \
  X(PageJumpMode, GetPut, kShort)                \
  X(WorkSpaceLeftLength, GetPut, kDouble)        \
  X(WorkSpaceTopLength, GetPut, kDouble)         \
  X(WorkSpaceRightLength, GetPut, kDouble)       \
  X(WorkSpaceBottomLength, GetPut, kDouble)      \
  X(WorkSpaceLeft, Get, kDouble)                 \
  X(WorkSpaceTop, Get, kDouble)                  \
  X(WorkSpaceRight, Get, kDouble)                \
  X(WorkSpaceBottom, Get, kDouble)               \
  X(MarginLeft, Get, kDouble)                    \
  X(MarginTop, Get, kDouble)                     \
  X(MarginRight, Get, kDouble)                   \
  X(MarginBottom, Get, kDouble)                  \
  X(AngleUnit, Put, kLong)                       \
  X(SelectContinueKey, Put, kShort)              \
  X(SelectAfterDraw, Put, kBool)                 \
  X(AutoRedraw, Put, kBool)                      \
  X(xdeVizarud9Exec, GetPut, kBool)              \
  X(xdeVizarudName, Get, kText)                  \
  X(xbwIsDisplaySnapshot, GetPut, kBool)         \
  X(xbwTEMngMasterWnd, GetPut, kLong)            \
  X(xbwTEMngMessageID, GetPut, kLong)            \
  X(xbwTEMngIACorRT, GetPut, kBool)              \
  X(StartFigurePageNumber, Get, kShort, kShort)  \
  X(PaperLeft, Get, kDouble)                     \
  X(PaperTop, Get, kDouble)                      \
  X(PaperRight, Get, kDouble)                    \
  X(PaperBottom, Get, kDouble)                   \
  X(xbwSaveUnusedReferFig, Put, kBool)           \
  X(IsExistFigure, Get, kBool)                   \
  X(PopupCommand, GetPut, kBool)                 \
  X(ForePageOutline, GetPut, kBool)              \
  X(AGifStartPage, Put, kShort)                  \
  X(AGifEndPage, Put, kShort)                    \
  X(AGifWidth, GetPut, kShort)                   \
  X(AGifHeight, GetPut, kShort)                  \
  X(AGifDelay, GetPut, kShort)                   \
  X(AGifTransparent, GetPut, kBool)              \
  X(AGifRatio, GetPut, kBool)                    \
  X(PopupType, Put, kShort)                      \
  X(AGifMinimumWidth, Get, kLong)                \
  X(AGifMinimumHeight, Get, kLong)               \
  X(AGifMinimumRect, GetPut, kBool)              \
  X(ShowPopupType, Get, kShort)

// Sub-objects: each answers the child object AddRef'd. The collections
// take one argument; their binders pass the omitted argument, which gives
// the whole collection.
#define BW_DOCUMENT_SUB_OBJECTS(X)      \
  X(Information, Get, kObject)          \
  X(DotAppearance, Get, kObject)        \
  X(ChangeCharStyle, Get, kObject)      \
  X(ChangeTextFrameStyle, Get, kObject) \
  X(TextFrameStyle, Get, kObject)       \
  X(EditSetup, Get, kObject)            \
  X(InputSetup, Get, kObject)           \
  X(ArrowStyle, Get, kObject)           \
  X(Border, Get, kObject)               \
  X(Interior, Get, kObject)             \
  X(OLEObjects, Method, kObject, kAny)  \
  X(CharStyle, Get, kObject)            \
  X(StringSetup, Get, kObject)          \
  X(ChangeArrowStyle, Get, kObject)     \
  X(ShapeInfo, Get, kObject)            \
  X(SlideSetup, Get, kObject)           \
  X(CoordinateUnit, Get, kObject)       \
  X(ChangeDotAppearance, Get, kObject)  \
  X(ChangeBorder, Get, kObject)         \
  X(ChangeMLineSetup, Get, kObject)     \
  X(GetAtrMLineSetup, Get, kObject)     \
  X(ChangeInterior, Get, kObject)       \
  X(Pages, Method, kObject, kAny)       \
  X(AssistLines, Method, kObject, kAny) \
  X(ViewObjs, Method, kObject, kAny)    \
  X(SearchBorder, Get, kObject)         \
  X(SearchInterior, Get, kObject)       \
  X(SearchDotAppearance, Get, kObject)  \
  X(ReplaceBorder, Get, kObject)        \
  X(ReplaceInterior, Get, kObject)      \
  X(ReplaceDotAppearance, Get, kObject) \
  X(GetCreateShadow, Method, kObject)   \
  X(MLineSetup, Get, kObject)           \
  X(Windows, Get, kObject)              \
  X(Range, Method, kObject)

// Methods. Each file member exists under its plain name and with the
// prefix xbw, with the same arguments; the print methods answer nothing, and
// neither does the printer's own set-up dialog (xbwStockPrinterInformation).
#define BW_DOCUMENT_METHODS(X)                                                                    \
  X(SetUndoHistory, Method, kNone, kLong)                                                         \
  X(Activate, Method, kNone)                                                                      \
  X(RegisterMonikerRot, Method, kNone, kText)                                                     \
  X(xbwStockPrinterInformation, Method, kNone)                                                    \
  X(xbwLoad, Method, kLong, kLong, kAny, kAny, kText, kBool, kBool, kLong)                        \
  X(Load, Method, kLong, kLong, kAny, kAny, kText, kBool, kBool, kLong)                           \
  X(InitWorkWMM, Method, kNone)                                                                   \
  X(Redraw, Method, kNone)                                                                        \
  X(LoadCopy, Method, kLong, kAny, kAny, kText, kAny)                                             \
  X(xbwLoadCopy, Method, kLong, kAny, kAny, kText, kAny)                                          \
  X(LoadFormat, Method, kLong, kAny, kAny, kBool, kBool, kBool)                                   \
  X(xbwLoadFormat, Method, kLong, kAny, kAny, kBool, kBool, kBool)                                \
  X(InsertDocumentOverlap, Method, kLong, kAny, kAny, kAny, kAny, kAny, kAny, kAny, kText, kAny)  \
  X(xbwInsertDocumentOverlap, Method, kLong, kAny, kAny, kAny, kAny, kAny, kAny, kAny, kText,     \
    kAny)                                                                                         \
  X(InsertDocumentPage, Method, kLong, kAny, kAny, kAny, kAny, kAny, kText, kAny)                 \
  X(xbwInsertDocumentPage, Method, kLong, kAny, kAny, kAny, kAny, kAny, kText, kAny)              \
  X(InsertReferFig, Method, kLong, kAny, kAny)                                                    \
  X(xbwInsertReferFig, Method, kLong, kAny, kAny)                                                 \
  X(InsertDocumentText, Method, kLong, kAny, kAny)                                                \
  X(xbwInsertDocumentText, Method, kLong, kAny, kAny)                                             \
  X(SaveAs, Method, kLong, kAny, kAny, kAny, kAny, kLong, kAny, kBool)                            \
  X(xbwSaveAs, Method, kLong, kAny, kAny, kAny, kAny, kLong, kAny, kBool)                         \
  X(SaveCopyAs, Method, kLong, kAny, kAny, kAny, kAny, kLong, kAny, kBool)                        \
  X(xbwSaveCopyAs, Method, kLong, kAny, kAny, kAny, kAny, kLong, kAny, kBool)                     \
  X(Save, Method, kLong)                                                                          \
  X(xbwSave, Method, kLong)                                                                       \
  X(SaveBackUp, Method, kLong)                                                                    \
  X(xbwSaveBackUp, Method, kLong)                                                                 \
  X(SaveArea, Method, kLong, kAny, kAny, kAny, kAny, kLong, kAny, kBool)                          \
  X(xbwSaveArea, Method, kLong, kAny, kAny, kAny, kAny, kLong, kAny, kBool)                       \
  X(SavePage, Method, kLong, kAny, kAny, kAny, kAny, kAny, kAny, kLong, kAny, kBool)              \
  X(xbwSavePage, Method, kLong, kAny, kAny, kAny, kAny, kAny, kAny, kLong, kAny, kBool)           \
  X(SaveReferFig, Method, kLong, kAny, kAny, kAny, kAny, kAny, kBool)                             \
  X(xbwSaveReferFig, Method, kLong, kAny, kAny, kAny, kAny, kAny, kBool)                          \
  X(SaveText, Method, kLong, kAny, kAny, kAny, kAny, kBool)                                       \
  X(xbwSaveText, Method, kLong, kAny, kAny, kAny, kAny, kBool)                                    \
  X(xbwReplaceDocumentInformation, Method, kLong, kAny, kAny, kLong)                              \
  X(xbwReleaseDocumentHandle, Method, kLong)                                                      \
  X(xbwExpandPrintOut, Method, kNone, kShort, kLong, kLong, kLong, kBool, kAny, kBool, kShort,    \
    kBool, kAny, kAny)                                                                            \
  X(xbwLayoutPrintOut, Method, kNone, kShort, kLong, kLong, kLong, kBool, kAny, kBool, kShort,    \
    kBool, kAny, kShort, kShort, kDouble, kDouble, kDouble, kDouble, kShort, kBool, kBool, kBool) \
  X(xbwTackPrintOut, Method, kNone, kShort, kLong, kLong, kLong, kBool, kAny, kBool, kShort,      \
    kBool, kLong)                                                                                 \
  X(xbwPartPrintOut, Method, kNone, kShort, kLong, kDouble, kDouble, kDouble, kDouble, kDouble,   \
    kDouble, kLong, kBool)                                                                        \
  X(IsExistSameNameRefer, Method, kBool, kText)                                                   \
  X(MovePlane, Method, kBool, kShort, kShort, kShort, kShort)                                     \
  X(DeletePlane, Method, kBool, kShort, kShort, kShort, kShort)                                   \
  X(RoundUserUnitValue, Method, kDouble, kDouble, kLong, kLong)                                   \
  X(xbwBackupStart, Method, kNone, kLong)                                                         \
  X(xbwBackupFinalize, Method, kNone)                                                             \
  X(xbwBackupRecover, Method, kNone)                                                              \
  X(SaveGIFAnimation, Method, kLong, kText, kShort, kShort, kBool, kLong, kBool, kShort, kShort,  \
    kShort)                                                                                       \
  X(GetUndoHistory, Method, kLong)                                                                \
  X(ClearUndoHistory, Method, kNone)                                                              \
  X(GetEditMode, Method, kShort)
