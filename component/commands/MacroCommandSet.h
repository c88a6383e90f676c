// The document's numbered macro command object.
//
// A macro reaches the drawing through the document's hidden member "MC"
// with a command number, an argument object and a result object; Execute
// picks the command method of the number and runs it. The record also keeps
// the per-topic state the command methods remember from one command to the
// next (turtle state, paper settings, draw mode, arrow side and the rest).
//
// Rules kept here:
// - Execute raises 0x2020BE9 when the record has no document or either
//   interface is null; otherwise it stores both, resets the result, and an
//   unknown number raises 0x2020BE9 with nothing else done. args and result
//   are null again after every method, also one that throws. Execute takes
//   no references on the two interfaces.
// - The target pane is the active pane of the document's active view; when
//   the document has no active view, the active pane of any of its views
//   (the printing view first, then the first one); null without a view.
// - The "if auto" helpers act only while the component's automatic-redraw
//   setting is on (non-zero). Each answers 1 when it acted and 0 when the
//   setting kept it from acting, so that a caller can tell the two apart.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "shell/DocumentMacroCommands.h"
#include "shell/DocumentState.h"
#include "objectmodel/attributes/Gradation.h"
#include "objectmodel/attributes/HeldObject.h"
#include "bwfdm/FdmTypes.h"
#include "com/Guid.h"
#include "shared/DocumentErrorCode.h"
#include "shared/FigureKind.h"
#include "shared/ScriptValue.h"
#include "win/Geometry.h"

class CDravDoc;
class CDravView;
class CTextFrameEditor;
class COleUtlItem;
class CCompositeFigure;
class CEditCommand;
class CEditPane;
class CEditSetup;
class CFigureObject;
class CSelectionManager;
class CFigureOverlay;
class CMLineSetup;
class CMeasureLineFigure;
class CSpecialFigure;
class CPaneSplitter;
struct PagePlaneSettings;
class CSlideSetup;
struct PaperRecord;
class CUndoManager;
struct IMacroCommandArgs;
struct IMacroCommandParameters;
struct IScriptObject;
struct IMacroCommandResult;

// Objects the command set owns through their virtual destructors: the
// gradation and the extension object.
class CMacroOwnedObject {
 public:
  virtual ~CMacroOwnedObject() = default;
};

class CMacroCommandSet : public CDocumentMacroCommands {
 public:
  static constexpr int kCommandCount = 416;
  static constexpr int32_t kErrBadArgument = 0x2020BE9;
  static constexpr int32_t kErrMissingArgument = 0x2020BEC;
  static constexpr int32_t kErrNoTarget = 0x2020BC2;
  static constexpr int32_t kErrOutOfMemory = 0x20209BD;
  static constexpr int32_t kErrOutsideWorkArea = 0x2020BAE;
  static constexpr int kPaperBufferBytes = 64;

  struct CommandEntry {
    int32_t number;
    void (CMacroCommandSet::*method)();
  };

  explicit CMacroCommandSet(CDravDoc* document = nullptr);
  ~CMacroCommandSet() override;

  // 0 for a null document; else stores it and its undo manager, sets the
  // per-topic state to its starting values and, with reset nonzero, clears
  // args, result and the turtle objects; 1.
  int Init(CDravDoc* document, int reset) override;
  // Deletes the turtle objects, the paper buffer, the gradation and the
  // extension, leaving each null.
  void Cleanup() override;
  void Execute(int32_t number, IMacroCommandArgs* args, IMacroCommandResult* result) override;
  // Ends draw-only mode (the draw mode stays as set) and hides a shown
  // turtle marker.
  void EndMacroRun() override;

  // The entry of a number, null for an unknown one; the whole table, in
  // ascending order of number (kCommandCount entries).
  static const CommandEntry* FindCommand(int32_t number);
  static const CommandEntry* CommandTable();

  // The figure store's last error of the document's store as a document
  // error code.
  int32_t FigureStoreErrorCode() const;
  // The mapping itself, from a store code and the utility library's last
  // error; 0 where the class library's memory exception is due.
  static int32_t MapFigureStoreError(uint32_t storeCode, int32_t utilityError);
  // Raises the document error of the figure store's last error.
  [[noreturn]] void RaiseFigureStoreError() const;

  // Page slots and page numbers: kind 0 normal ("P"), 1 background ("B"),
  // 2 the special page ("R", number 1).
  struct PageNumber {
    int number;
    int kind;
  };
  int ParsePageArgument(const char16_t* text) const;
  int PageSlotFromNumber(int number, int kind) const;
  PageNumber PageNumberFromSlot(int slot) const;

  // One coordinate object as the macro gave it (flags and values in the
  // user's unit).
  using CoordinateInput = CoordinateRecord;
  // The largest figure record a command works on (a composite).
  static constexpr uint32_t kFigureBufferBytes = 28000;

  // Argument i as a coordinate object, every member present: 1, else 0 (a
  // run-time error while reading passes on, the object released).
  int ReadPointObject(int16_t i, CoordinateInput* out) const;
  // Element j of array argument i as a coordinate object; a missing member
  // reads as 0 or false, an error while reading answers 0.
  static int ReadPointElement(IMacroCommandArgs* args, int16_t i, int16_t j, CoordinateInput* out);
  // A new point object of a document point, in user units; the caller owns
  // it.
  IScriptObject* NewPointObject(POINT point) const;
  // A new vector object: the user-unit difference of two document points
  // (to minus from) as "X" and "Y"; the caller owns it.
  IScriptObject* NewVector(POINT from, POINT to) const;
  // New run-time objects of the record class and the figure data class; a
  // failure throws the class library's OLE exception.
  static IScriptObject* CreateScriptObjectByClsid(const CLSID& clsid);
  static IScriptObject* CreateScriptRecord();
  static IScriptObject* CreateFigureDataObject();
  // The figure record of figure data argument i copied into buffer
  // (kFigureBufferBytes); false when the argument is no figure data object
  // or holds no record.
  bool ReadFigureArg(int16_t i, uint8_t* buffer) const;
  // The copy of an OLE item a kept record was given: deleted again when it
  // goes unless Keep was called, so that a step failing after the copy was
  // made leaves no item that no record names.
  class OwnOleItem {
   public:
    explicit OwnOleItem(COleUtlItem* copy = nullptr) : copy_(copy) {}
    ~OwnOleItem();
    OwnOleItem(const OwnOleItem&) = delete;
    OwnOleItem& operator=(const OwnOleItem&) = delete;
    void Keep() { copy_ = nullptr; }

   private:
    COleUtlItem* copy_;
  };
  // A paste frame (kinds 13 and 14) that a new figure data object or a new
  // composite keeps gets a copy of its OLE item, so that no two kept
  // records share one item; a record only read keeps the item it names.
  // The caller keeps the copy once the record holding it is handed on.
  [[nodiscard]] std::unique_ptr<OwnOleItem> GiveOwnOleItem(uint8_t* record) const;
  // A new figure data object holding a copy of record; the caller owns it.
  // A record the object refuses raises 0x2020BE9.
  IScriptObject* NewFigureData(const uint8_t* record) const;
  // The record of figure data argument i: required (0x2020BEC), readable
  // (0x2020BE9) and, unless kind is kAnyFigureKind, of that kind
  // (0x2020CF9).
  static constexpr int kAnyFigureKind = -1;
  std::vector<uint8_t> ReadFigureArgOfKind(int kind, int16_t i = 0) const;
  // Raises 0x2020BE9 unless the record's own length covers bytes: a record
  // a macro hands over may claim more points than it holds.
  static void RequireRecordBytes(const std::vector<uint8_t>& record, size_t bytes);

  // Argument i as a point in document units (relative input from the last
  // point as it was before the command): 1, or 0 when it is no coordinate
  // object. ReadOptionalPoint gives the last point for an omitted one and
  // raises 0x2020BE9 for an unreadable one.
  int ReadPointArgument(int16_t i, FDMPOINT* out) const;
  FDMPOINT ReadOptionalPoint(int16_t i) const;
  // The target pane; none raises 0x2020BC2.
  CEditPane* RequireTargetPane() const;
  // Stores a new figure on the pane's current page in an undo group of its
  // own and draws it; in draw-only mode only draws it. 0 or a document
  // error code; nothing stored and no group left open on an error.
  int32_t StoreNewFigure(CFigureObject* figure, CEditPane* pane);

  // An ellipse in document units and 1/64 degrees; BuildEllipseRecord
  // checks it (0x2020BE9) and makes its record on the pane's input plane:
  // 0 or the error code.
  struct EllipseGeometry {
    FDMPOINT centre;
    int32_t radiusX;
    int32_t radiusY;
    int32_t start;
    int32_t end;
    int32_t rotation;
  };
  int32_t BuildEllipseRecord(const EllipseGeometry& geometry, CEditPane* pane,
                             std::unique_ptr<CFigureObject>* out) const;

  // A Bezier curve's anchors and the positions of their handles (in of the
  // first and out of the last anchor are the anchors themselves).
  struct BezierNodes {
    std::vector<FDMPOINT> anchors;
    std::vector<FDMPOINT> in;
    std::vector<FDMPOINT> out;
    bool closed;
  };
  // The handles of a smooth curve through the anchors: with two, at one
  // and two thirds of the segment; an inner anchor's along the direction
  // between its neighbours, a third of the distance to each; the end
  // handles halfway to the neighbouring handle; a curve that ends where it
  // starts is closed across that point.
  static BezierNodes SmoothCurveHandles(const std::vector<FDMPOINT>& anchors);

  CDravDoc* GetDocument() const { return document_; }
  CUndoManager* GetUndoManager() const { return undoManager_; }
  IMacroCommandArgs* GetArgs() const { return args_; }
  IMacroCommandResult* GetResult() const { return result_; }
  int32_t GetDrawMode() const { return drawMode_; }
  int32_t GetDrawOnly() const { return drawOnly_; }

  // The first and the last slot of the kind of page the slot is: normal
  // pages, background pages, or the special page (background and special
  // start at slot 1).
  int FirstSlotOfKind(int slot) const;
  int LastSlotOfKind(int slot) const;
  // Whether the mask shares a plane with the target pane's input planes;
  // a pane without a window raises 0x20209B9.
  bool IncludesInputPlane(uint16_t mask) const;
  // Whether the client point lies in the pane's client area, edges
  // included.
  static bool IsInPaneClient(int x, int y, const CEditPane* pane);
  // The scale factor in percent that fits a figure's extent on one axis
  // into the target's: 100 for a figure of no extent there.
  static constexpr double kFullScale = 100.0;
  static double PasteFitFactor(int32_t targetExtent, int32_t figureExtent);
  // The arrow side the last arrow command kept (1 to 4).
  int16_t GetArrowSide() const { return arrowSide_; }
  // Calls the host's "Drav_OldMacIF" with the code and the value by
  // reference, which the host may read or overwrite: 1 when called, 0 when
  // there is no host or it does not know the name.
  int CallOldMacroInterface(int32_t code, shared::ScriptValue* value) const;

  CEditPane* GetTargetPane() const;
  // Pane n (1 to 4) of the target pane's view becomes the active pane
  // unless it is the target pane already. n outside 1..4 raises 0x2020BE9,
  // no target pane 0x2020BC2, a figure-stepping pane 0x2020C06, n above the
  // view's pane count 0x2020C05.
  void SelectPaneByNumber(int n) const;
  // How ShowPageAndPoint places the page: at the given point, keeping the
  // pane's visible top-left corner, or at the page's default position.
  static constexpr int kShowGivenPoint = 0;
  static constexpr int kShowKeepCorner = 1;
  static constexpr int kShowPageOrigin = 2;
  // The target pane shows slot (its own current page with useCurrentPage
  // 1; slot -1 does nothing) with the point placed at its top-left
  // (placement 0) or centre (1); the special page brings the window of
  // its view to the top instead (none: 0x2020C11). No target pane raises
  // 0x20209B9. With the program-wide PageJumpMode on, kShowKeepCorner
  // places the page at its default position.
  void ShowPageAndPoint(int slot, int32_t x, int32_t y, int placement, int useCurrentPage,
                        int mode) const;
  // Paints what every pane window has left to paint.
  int UpdateAllPaneWindowsIfAuto() const;
  // Marks every pane for a full repaint.
  int RedrawIfAuto() const;
  // Brings every pane up to date.
  int UpdateAllPanesIfAuto() const;
  // Places every pane's page afresh and repaints it.
  int ResetAllPanesIfAuto() const;

  // Command methods.
  void ActivatePaneByNumber();
  void ShowNextPage();
  void ShowPageAtPoint();
  void ShowPreviousPage();
  void MakeColorString();
  void MakePageString();
  void MakePlaneString();
  void GetFigureKindName();
  void GetCompositeChildCount();
  void GetPointX();
  void GetPointY();
  void GetPointPosition();
  void GetLineEnds();
  void GetPenPosition();
  void SetPenPosition();
  void NewLine();
  void GetPolylinePoints();
  void NewPoint();
  void NewPointSet();
  void GetPointSetPoints();
  void CreatePoint();
  void CreatePointSet();
  void CreateRegularPolygon();
  void NewBezier();
  void GetBezierNodes();
  void NewComposite();
  void GetFigureExtent();
  void SetDrawMode();
  void BeginDrawOnly();
  void EndDrawOnly();
  void CreateLine();
  void CreateRectangle();
  void NewCircle();
  void NewEllipse();
  void GetEllipseGeometry();
  void CreateCircle();
  void CreateEllipse();
  void NewPolyline();
  void CreatePolyline();
  void SetCompositeText();
  void GetCompositeText();
  void CreateSmoothCurve();
  void CreateBezierByAnchors();
  // Edit operations: document commands, undo and redo, deletion, paste and
  // the edit commands the edit setup parametrises.
  template <int32_t kNumber>
  void RunFixedDocumentCommand();
  void RunOrderCommand();
  void AlignFigures();
  void SpaceFigures();
  void TearAndMoveRectangle();
  void DeleteSelection();
  void DivideFigures();
  void JoinFigures();
  void PasteClipboard();
  void SetCorners();
  void SetSelectionRestriction();
  void RepeatCopy();
  void RemoveCorners();
  void MoveRectangleFigures();
  void ApplyTransparency();
  void UndoOrRedo();
  // Reference figures: the document's list and its editing mode.
  void PlaceReferenceFigure();
  void MoveReferenceFigure();
  void EndReferenceEditing();
  void DeleteAllReferenceFigures();
  void DeleteReferenceFigures();
  void DeleteUnusedReferenceFigures();
  void OpenReferenceFigure();
  void IsReferenceEditing();
  void MoveReferenceRange();
  void RegisterSelectionAsReference();
  void RegisterEditedReference();
  void RenameReferenceFigure();
  // Measure lines, measure-line settings and turtle drawing.
  // The record of the one selected figure, read whole from its page into
  // bytes: no selection manager or a failed read 0x2020BC2, no selection
  // 0x2020E94, more than one figure 0x2020B35.
  std::vector<uint8_t> ReadSelectedFigure(uint32_t bytes) const;
  // ReadSelectedFigure's figure, whose kind must be one of kinds
  // (0x2020CF9 otherwise).
  void RequireSelectedFigureOfKind(std::initializer_list<shared::FigureKind> kinds) const;
  void CreateAngleMeasureLine();
  void CreateDistanceMeasureLine();
  void CreateDiameterMeasureLine();
  void CreateRadiusMeasureLine();
  void CreateSerialHorizontalMeasureLine();
  void CreateSerialVerticalMeasureLine();
  void CreateSerialObliqueMeasureLine();
  void CreateParallelHorizontalMeasureLine();
  void CreateParallelVerticalMeasureLine();
  void CreateParallelObliqueMeasureLine();
  void CreateLeaderMeasureLine();
  void CreateArcMeasureLine();
  void ChangeSelectedMeasureLines();
  void CopyMeasureLineToSetup();
  void CopyMeasureLineToChangeSetup();
  void GetSelectedFigureLength();
  void GetSelectedFigureArea();
  void SetMeasureArrows();
  void SetChangeMeasureArrows();
  void SetMeasureLines();
  void SetChangeMeasureLines();
  void SetMeasureCharacters();
  void SetChangeMeasureCharacters();
  void SetMeasureGeometry();
  void SetChangeMeasureGeometry();
  void SetMeasureUnits();
  void SetChangeMeasureUnits();
  void SetMeasureTolerance();
  void SetChangeMeasureTolerance();
  void SetMeasureLineKind();
  void SetValueAutoChange();
  void TurtlePenDown();
  void TurtlePenUp();
  void TurtleForward();
  void TurtleBackward();
  void TurtleTurn();
  void TurtleTurnBack();
  void TurtleSetHeading();
  void TurtleMoveTo();
  void ShowTurtle();
  void HideTurtle();
  // The end of a macro run hides a shown turtle marker.
  void HideTurtleIfShown();
  // Deletes the marker and its shape.
  void ReleaseTurtle();
  int32_t GetTurtleHeading() const { return turtleHeading_; }
  CFigureOverlay* GetTurtleMarker() const { return turtleMarker_.get(); }
  // Selection, figures on pages and composites, and transforms.
  void SetSelectionDisplay();
  void GetSelectionDisplay();
  void SetSelectOneObject();
  void SetSelectPriority();
  void SetSelectAperture();
  void SetSelectMethod();
  void CheckSelectionOption();
  void SelectByMethod();
  void SelectByMethodExtended();
  void SelectAllOnActivePage();
  void AddFiguresToSelection();
  void SelectFiguresByNumber();
  void ClearSelection();
  void GetSelectedFigureNumbers();
  void GetSelectionPage();
  void GetFigureCount();
  void GetFigureOnPage();
  void InsertFigureOnPage();
  void DrawFigureInViews();
  void GetCompositeChild();
  void InsertIntoComposite();
  void SetCompositeName();
  void GetCompositeName();
  void CopySelectionToPoint();
  void MoveSelectionToPoint();
  void ScaleSelection();
  void RotateSelection();
  void MirrorSelection();
  void SetLineCapsAndJoins();
  void ClearProtectionMark();
  // Line, fill, arrow and dot attributes (of the selection, of new figures
  // and of figure data values), special figures, OLE verbs, paste-to-fit
  // and the program switches.
  void PutArrows();
  void ChangeDotAppearance();
  void DefineGradation();
  void ChangeFill();
  void ChangeLine();
  void FillWithAttributes();
  void SetInputLineStyle();
  void SetInputLineWeight();
  void SetInputLineColor();
  void SetInputLineAttributes();
  void GetInputLineAttributes();
  void SetInputInterior();
  void GetInputInterior();
  void SetInputGradation();
  void GetInputGradation();
  void SetInputDotAppearance();
  void GetInputDotAppearance();
  void TakeLineAttributesFromChange();
  void TakeInteriorFromChange();
  void TakeDotAppearanceFromChange();
  void SetPointAttributes();
  void GetPointAttributes();
  void SetLineAttributes();
  void GetLineAttributes();
  void SetFillAttributes();
  void GetFillAttributes();
  void CreateParallelogram();
  void CreateViewBox();
  void CreateSlantedCuboid();
  void CreateObliqueBox();
  void CreateCone();
  void CreateCylinder();
  void CreatePrism();
  void CreatePyramid();
  void CreateRhombus();
  void CreateTrapezoid();
  void CreateCross();
  void CreateSpiral();
  void CreateStar();
  template <int kKind>
  void CreateBlockArrow();
  void CreateParallelLines();
  void CreateRailLine();
  void DoOleVerb();
  void InsertOleObject();
  void SetPasteFitOptions();
  void PasteToFit();
  void PasteToFitPlain();
  void SetSimpleDrag();
  void SetSnapAngle();
  void SetSnapRegionCorner();
  template <int32_t kNumber>
  void RedrawPanes();
  void GetEditStateWord();
  // Pages and planes.
  void CopyPages();
  void MovePages();
  void ClearPages();
  void ChangeFigurePlanes();
  void SetBackPageName();
  void GetBackPageName();
  void SetPlaneName();
  void GetPlaneName();
  void SetBackPagesShown();
  void GetBackPagesShown();
  void ShowPageBehind();
  void SetInputPlanes();
  void GetInputPlanes();
  void SetViewPlanes();
  void GetViewPlanes();
  void SetSelectPlanes();
  void GetSelectPlanes();
  void SetPerPagePlanes();
  void GetPerPagePlanes();
  void SetEditRegion();
  void GetEditRegion();
  void SetCurrentPage();
  void GetCurrentPage();
  // "P" and the number, "B" and the number, or "R".
  static std::u16string FormatPageString(PageNumber page);
  // Views, display and the mouse cursor.
  void GetPaneUnderMouse();
  void GetMousePosition();
  void GetMouseButtonState();
  void HideMouseCursor();
  void ShowMouseCursor();
  void IsMouseCursorShown();
  void MoveMouseCursor();
  void SetAutoScroll();
  void SetAutoScrollRatio();
  void SetCursorShapeSetting();
  void HandDisplayDefaultsToHost();
  void SetDraftModeSetting();
  void GetDraftModeSetting();
  void SetAngleUnitSetting();
  void SetPageJumpModeSetting();
  void SetPaneBackground();
  void GetPaneBackground();
  void GetZoomRatio();
  void SetZoomRatio();
  void RedrawTargetPane();
  void RedrawAllPanes();
  void RedrawPageRegion();
  void ScrollDown();
  void ScrollHome();
  void ScrollLeft();
  void ScrollRight();
  void ScrollUp();
  void ShowFirstPageWithFigures();
  void ShowLastPageWithFigures();
  void ShowPointOfPage();
  void GetVisibleRectangle();
  void GetActivePaneNumber();
  // Numbers kept for old macros that do nothing; each has its own instance.
  template <int32_t kNumber>
  void NoOperation() {}
  // Grid, unit and pane display.
  void SetCoordinateUnit();
  void GetCoordinateUnit();
  void SetGridSettings();
  void GetGridSettings();
  void SetSnapSettings();
  void GetSnapSettings();
  void SetDisplayScale();
  void GetDisplayScale();
  void SetDesktop();
  void GetDesktop();
  void ShowCoordinateWindow();
  void GetCoordinateWindowShown();
  void GetLayoutSubMode();
  void SetLayoutSubMode();
  void SetPaneLink();
  void SplitActivePane();
  void ShowFigurePosition();
  // The largest origin a user unit takes: integerDigits nines before the
  // point and fractionDigits after it (99.9 for 2 and 1).
  static double LargestUserOrigin(int integerDigits, int fractionDigits);
  // Assist lines and view objects.
  void AddAssistLine();
  void DeleteAssistLine();
  void SetAssistLineDefaults();
  void MakeAssistLineFigure();
  void AddViewObject();
  void RecallViewObject();
  void DeleteViewObject();
  // Slide show.
  void EnterSlideShow();
  void LeaveSlideShow();
  void SwitchSlideEffect();
  void SetSlideEffectByName();
  void SetSlideBackgroundKind();
  void SetSlideBackgroundColour();
  void SetSlideWallpaper();
  void SetSlideGradation();
  void SetSlideMarker();
  // Print and page setup.
  void SetBottomOrnament();
  void SetTopOrnament();
  void SetPrintMargins();
  void SetPageNumbering();
  void SetPageNumberPosition();
  void SetDocumentPaper();
  void ChoosePrintPaper();
  void GetBottomOrnament();
  void GetTopOrnament();
  void GetPrintMargins();
  void GetPageNumbering();
  void GetPageNumberPosition();
  void GetDocumentPaper();
  void PrintPages();
  void PrintOnChosenPaper();
  void OldMacroPrintRequest();
  void PrintRegion();
  // A point argument in 1/100 mm from the page origin, as a region print
  // takes it.
  FDMPOINT PointArgToHundredths(const CoordinateInput& point) const;
  // The reduction 1319 chose for 1844 (0: none); -1 while none is chosen.
  int PaperReduction() const;
  // Text frame editing, text attributes, text search and document files.
  template <int kDirection>
  void MoveCaretInDirection();
  template <int kCode>
  void MoveCaretByCodeCounted();
  template <int kCode>
  void StepCaretByCode();
  void InsertText();
  void InsertLineBreaks();
  void InsertTabs();
  void DeleteBeforeCaret();
  void DeleteFromCaret();
  void RepeatTextRange();
  void SelectTextLines();
  void MoveCaretToLineColumn();
  void GetCaretLine();
  void GetCaretColumn();
  void GetCaretPosition();
  void GetCaretCharacterKind();
  void CancelTextSelection();
  void SelectFromStartMark();
  void ClearFrameText();
  void CheckTextEditing();
  void BeginRangeSelection();
  void MarkRangeStart();
  void CompleteRangeSelection();
  void EndTextFrameEditing();
  template <int kNumber>
  void NoTextOperation();
  void CreateTextFrame();
  void OpenTextFrameByNumber();
  void OpenTextFrameByName();
  void CommitTextFrame();
  void SetTextFrameName();
  void GetTextFrameName();
  void TextFrameNameExists();
  void SetTextFrameStyle();
  void GetTextFrameStyle();
  void SetParagraphSpacing();
  void MoveToPreviousTextFrame();
  void SetWritingDirection();
  void GetWritingDirection();
  void SetCharSize();
  void GetCharSize();
  void SetCharColor();
  void GetCharColor();
  void SetCharShape();
  void GetCharShape();
  void SetCharDecoration();
  void GetCharDecoration();
  void ResetTextFonts();
  void SetWidthConversion();
  void SetTextAlignment();
  void SetSuperscriptKind();
  void SetBaseShift();
  void GetBaseShift();
  void SetCharSpacing();
  void GetCharSpacing();
  void SetEditorLineSpacing();
  void GetEditorLineSpacing();
  void SetEvenSpaceColumns();
  void GetEvenSpaceColumns();
  void SetIndentPositions();
  void GetIndentPositions();
  void IsCaretOnSuperscript();
  void SetTextFonts();
  void GetCaretFont();
  void ListTextFonts();
  void FindText();
  void ReplaceText();
  void FindAgain();
  void ReplaceAgain();
  void MoveToNextTextFrame();
  void GetTextFrameCount();
  void GetLastSearchText();
  void GetSearchStateFlag();
  void SetSearchOptions();
  void GetSearchOptions();
  void GetCaretCharacter();
  void GetCaretCharacterClass();
  void AnswerOne();
  void LoadDocument();
  void LoadDocumentFormat();
  void InsertDocumentOverlap();
  void InsertDocumentOverlapHere();
  void InsertDocumentPage();
  void InsertDocumentText();
  void InsertReferFig();
  void SaveDocumentAs();
  void SaveArea();
  void SavePage();
  void SaveText();
  void SaveReferFig();
  void SaveDxf();
  void GetDocumentFileName();
  void SetDocumentInformation();
  void GetDocumentInformation();
  void SetBackupOptions();
  void GetBackupOptions();

  // The text-editing preconditions: input mode 50 with a frame open
  // (unless allowClosed), else 0x2020D81; a selected range as well, else
  // 0x2020E06, and 0x2020E07 while a range is being marked (step 2).
  CTextFrameEditor* RequireTextEdit(int allowClosed) const;
  CTextFrameEditor* RequireTextSelection() const;
  // Sends the 22 fuzzy-search options to the core (code 23).
  void PushSearchOptions() const;
  // The save-format table: the format name of a code, the extension and
  // format of a name (see MacroDocumentFiles.cpp).
  static bool EnsureExtension(std::u16string* name, const char16_t* extension);
  static bool SaveFormatTable(std::u16string* name, int32_t code, int mode,
                              std::u16string* formatName);

 private:
  bool AutoRedrawOn() const;
  [[noreturn]] static void Raise(int32_t code);
  std::unique_ptr<CFigureObject> NewFigureOfKind(int kind, uint16_t length) const;
  void SetInputPlane(CFigureObject* figure, CEditPane* pane) const;
  // A radius in user units as a document length: > 0 (0x2020BE9), 16-bit
  // and with the centre within 32 bits (0x2020BAE); truncated.
  int32_t RadiusFromUser(double radius, int32_t centre) const;
  // Angle argument i in 1/64 degrees; missing when omitted.
  int32_t AngleArgument(int16_t i, int32_t missing) const;
  void NewEllipseValue(bool circle);
  // A line between two document points on the pane's input plane, with
  // the current line attributes.
  std::unique_ptr<CFigureObject> BuildLine(FDMPOINT start, FDMPOINT end, CEditPane* pane) const;
  // The line as an arrow line (a composite holding it and its heads) when
  // the document's arrow style asks for heads; else the line itself.
  std::unique_ptr<CFigureObject> WithArrowHeads(std::unique_ptr<CFigureObject> line) const;
  // The outline wrapped in a fill figure on the pane's input plane, filled
  // with a copy of the document's interior (InteriorType 0 taken as 1; a
  // nonzero arcFillMode replaces ArcFillMode); 0x2020BC2 when the outline
  // cannot be taken.
  std::unique_ptr<CFigureObject> WrapInFill(std::unique_ptr<CFigureObject> outline, CEditPane* pane,
                                            int16_t arcFillMode = 0) const;
  // A rectangle of two corners with cut (corner kind 1) or rounded (2)
  // corners of the given length: the special figure of its kind with the
  // current border and, with fill 1, the current interior (0x2020BC2 when
  // the figure cannot be built or filled), on the pane's input plane.
  std::unique_ptr<CFigureObject> BuildCorneredRectangle(FDMPOINT first, FDMPOINT second,
                                                        int16_t corner, int32_t cornerLength,
                                                        int16_t fill, CEditPane* pane) const;
  // An arc kept as curve data closed for a fill: with the lines from its
  // end to the centre and back to its start (pie, fill mode 2) or between
  // its ends (chord, 1), joined into one closed curve on the pane's input
  // plane; 0x2020BC2 when they do not join into one.
  std::unique_ptr<CFigureObject> CloseCurveArc(std::unique_ptr<CFigureObject> arc, FDMPOINT centre,
                                               int16_t fillMode, CEditPane* pane) const;
  // A point (the first of points) or a point set on the pane's input plane
  // with the current dot appearance. A point set value's record has room
  // for the most points a value takes; a point set figure's is as long as
  // its points.
  enum class PointsRecord { kPoint, kSetValue, kSetFigure };
  std::unique_ptr<CFigureObject> BuildPoints(const std::vector<FDMPOINT>& points,
                                             PointsRecord shape, CEditPane* pane) const;
  // The rows of the two-dimensional array argument 0 (2 to 233: anchor,
  // handle before, handle after; handles relative to their anchor) as
  // Bezier nodes, closed when the first anchor is the last.
  BezierNodes ReadBezierRows() const;
  std::unique_ptr<CFigureObject> BuildBezier(const BezierNodes& nodes, CEditPane* pane) const;
  // Element [row][column] of the two-dimensional array argument 0 as a
  // coordinate (0x2020BE9 when missing or no object; members that cannot
  // be read count as 0).
  CoordinateInput ReadCoordinateAt(int32_t row, int32_t column) const;
  // Argument 1 as a text kind 1 to 3 (0x2020BE9 otherwise).
  int16_t ReadTextKind() const;
  // Array argument i of minCount to maxCount coordinate objects (0x2020BEC
  // missing, 0x2020BE9 a count out of range or an unreadable element) in
  // document units.
  std::vector<FDMPOINT> ReadPointArray(int16_t i, int minCount, int maxCount) const;
  // A polyline through the points on the pane's input plane, closed when
  // its first and last points are equal.
  std::unique_ptr<CFigureObject> BuildPolyline(const std::vector<FDMPOINT>& points,
                                               CEditPane* pane) const;
  // Optional fill argument i, 0 or 1 (0x2020BE9 otherwise); omitted, 1
  // when the document's interior fills (InteriorType nonzero).
  int16_t ReadFillArgument(int16_t i) const;
  void CreateEllipseFigure(bool circle);
  void DrawNewFigureInPanes(const uint8_t* record, int page, const uint8_t* bounds);
  // Whether a figure's bounding rectangle (the store's bounds block) is not
  // entirely outside the document's work area.
  bool TouchesWorkArea(const uint8_t* bounds) const;

  // Edit operations and reference figures: the edit setup a command needs
  // (0x2020BC2 without).
  CEditSetup* RequireEditSetup() const;
  // Optional 16-bit argument i in min..max (0x2020BE9 outside); fallback
  // when omitted.
  int16_t OptionalShortInRange(int16_t i, int16_t min, int16_t max, int16_t fallback) const;
  // The page of argument i, or the target pane's current page when it is
  // omitted (0x2020BC2 without a pane then).
  int PageArgumentOrPanes(int16_t i) const;
  // Runs an edit command on the current selection.
  void RunOnSelection(CEditCommand& command) const;
  // The corner kind (argument 0) and vertex (argument 1, 0 for every
  // vertex) of 618 and 688.
  struct CornerChoice {
    int16_t kind;
    int16_t vertex;
  };
  CornerChoice ReadCornerChoice() const;
  // 693 and 94: the page and points A, B, C of a rectangle move.
  struct RectangleMove {
    int page;
    FDMPOINT a;
    FDMPOINT b;
    FDMPOINT c;
    int16_t flag;
  };
  RectangleMove ReadRectangleMove() const;
  // A reference-figure name of argument i in the multibyte code page:
  // false when omitted; longer than 16 bytes raises 0x2020E30.
  bool ReadReferenceName(int16_t i, std::string* name) const;
  // Arguments 0 (name) and 1 (number) naming one entry of the list: its
  // number from 1, with the name when one was given.
  int ResolveReferenceArgs(std::string* name) const;
  // Arguments 0 (name), 1 and 2 (corners) of a registration; the name is
  // empty with false when omitted.
  struct RegisterArgs {
    bool named;
    std::string name;
    FDMPOINT corner1;
    FDMPOINT corner2;
  };
  RegisterArgs ReadRegisterArgs() const;
  void RegisterAsMaster(const std::vector<std::vector<uint8_t>>& figures, const std::string& name,
                        FDMPOINT corner1, FDMPOINT corner2, int position, int mode) const;
  // 0x2020CFA while reference-figure editing is on.
  void RefuseWhileReferenceEditing() const;
  // Tells the application core that the list changed (request 1).
  void NotifyReferenceListChanged() const;
  // Asks the document's inquiry; true for the answer that goes on.
  bool ConfirmReferenceDeletion(int32_t message) const;
  // Measure lines, measure-line settings and turtle drawing.
  CMLineSetup* RequireMeasureSetup(bool change) const;
  void CopyMeasureLineSettings(bool change);
  // Shared steps of the creation commands: a new measure line of a type
  // with the setup applied; its label text from argument i; storing it.
  std::unique_ptr<CMeasureLineFigure> NewMeasureLine(uint8_t type) const;
  void ReadMeasureLabelText(int16_t i, CMeasureLineFigure* figure, int segment) const;
  void StoreMeasureLine(CMeasureLineFigure* figure);
  void CreateFourPointMeasureLine(uint8_t type);
  void CreateCircleMeasureLine(uint8_t type);
  void CreateChainMeasureLine(uint8_t type);
  void TurtleMove(bool forward);
  void TurtleTurnBy(int kind);
  // 0 or the error code.
  int32_t PrepareTurtle();
  void MoveTurtleTo(FDMPOINT point);
  void RefreshTurtle();
  // Selection, figures on pages and transforms.
  // Page argument i (0x2020BE9 when it is no text).
  int ReadPageArgument(int16_t i) const;
  // Point argument i in document units, omitted when missing: no point
  // object raises 0x2020BE9, a point outside the work area 0x2020C04.
  FDMPOINT ReadPointInDocument(int16_t i, FDMPOINT omitted) const;
  // The document's selection manager; none raises 0x2020BC2.
  CSelectionManager* RequireSelectionManager() const;
  // 653 and 1540: the extended form hands methods 257 and 1024 on as they
  // are and keeps the method for two equal points.
  void SelectBySelectionMethod(bool extended);
  // Whether figure index (from 0) of the page is left out of selections by
  // number: while figure editing runs, the first figure after the page's
  // leading marked figures.
  bool IsExcludedFigure(int index, int page) const;
  // The figure numbers (from 1) of array argument i, each within the
  // figures of the page (0x2020BE9 otherwise).
  std::vector<int> ReadFigureNumbers(int16_t i, int page) const;
  // Hides the feedback, commits the working selection, shows the feedback
  // and makes the selection's data origin the last point.
  void CommitSelection(CSelectionManager* selection) const;
  // The composite figure object of a composite record (0x2020BC2 when none
  // can be made).
  std::unique_ptr<CCompositeFigure> CompositeObjectOf(const std::vector<uint8_t>& record) const;
  // The selection manager of a transform: a target pane (0x2020BC2) and a
  // current selection (0x2020E94) are needed.
  CSelectionManager* RequireTransformSelection() const;
  // The top-left corner of the current selection's data region.
  static FDMPOINT SelectionDataOrigin(const CSelectionManager* selection);
  // Runs the edit command on the current selection and updates the pane
  // windows.
  void RunTransform(CSelectionManager* selection, CEditCommand& command, void* argument);
  void CopyOrMoveSelection(bool copy);
  // Attribute helpers. A user line style n of the macro as the 6-byte item
  // {u16 length, 4 pattern bytes} (0x2020BE9 when there is none).
  void ReadUserLineStyle(int32_t n, uint8_t* item) const;
  // The bitmaps of a user pattern object by size (8, 16, 24, 32), with a
  // mask of the sizes whose text is not empty. A text too short for its
  // rows raises 0x2020BE9 before anything is taken.
  struct UserPatternBitmaps {
    int mask = 0;
    std::vector<uint8_t> bitmaps[4];
  };
  UserPatternBitmaps ReadUserPatternBitmaps(IScriptObject* object) const;
  // The four shape values of user gradation n (type, centre x, centre y,
  // slant); false when the macro has none.
  bool ReadUserGradation(int32_t n, int16_t values[4]) const;
  // Style argument i into the current border (0x2020BE9 for an invalid
  // number); weight index argument i with the millimetres of argument j.
  void SetBorderStyleFromArg(int16_t i);
  void SetBorderWeightFromArg(int16_t i, int16_t j);
  // The weight the core keeps as the default custom weight.
  double DefaultCustomWeight() const;
  // A query's descriptor of parameter i of the setting command.
  const void* ParameterOf(IMacroCommandParameters* parameters, int16_t i) const;
  void ApplyFillArguments(bool change);
  // A special figure of kind on the pane's input plane, built by build
  // (raising refused when it refuses), with the current border and, with
  // fill 1, the current interior (0x2020BC2 when refused).
  using SpecialFigureBuild = std::function<int(CSpecialFigure&)>;
  std::unique_ptr<CFigureObject> MakeSpecialFigure(int kind, int16_t fill, CEditPane* pane,
                                                   const SpecialFigureBuild& build,
                                                   int32_t refused = kErrBadArgument) const;
  // MakeSpecialFigure turned by rotation (1/64 degree) about p and stored;
  // second, when given, becomes the last input point.
  void StoreSpecialFigure(int kind, int16_t fill, FDMPOINT p, const FDMPOINT* second,
                          int32_t rotation, const SpecialFigureBuild& build);
  // A special figure command's angle argument i in degrees within [min,
  // max] (max excluded when openEnd); missing, fallback degrees.
  double SpecialAngleArgument(int16_t i, double fallback, double min, double max,
                              bool openEnd) const;
  // A depression argument i: -90 to 90 degrees, a negative one plus 360.
  double DepressionArgument(int16_t i) const;
  // The turn of the whole figure, argument i (0 to 360 degrees, missing 0)
  // in 1/64 degree.
  int32_t RotationArgument(int16_t i) const;
  // A required length argument i in document units (0x2020BEC missing,
  // 0x2020BE9 negative).
  int32_t SpecialLengthArgument(int16_t i) const;
  // An integer argument i in [min, max]; missing, fallback.
  int32_t SpecialIntegerArgument(int16_t i, int32_t fallback, int32_t min, int32_t max) const;
  // P (argument 0, the last input point when missing; a given one becomes
  // the last input point) and the required point Q of argument 1.
  FDMPOINT SpecialBasePoint() const;
  FDMPOINT SpecialSecondPoint() const;
  void CreateSpecialByCorners(int kind, int16_t fillArg, const std::array<int32_t, 4>& integers);
  void CreateRegularSolid(int kind);
  int32_t RunPasteToFit();
  // Pages and planes: a page argument as its slot and its number within
  // its kind (the pane's current page when omitted).
  struct PageRun {
    int slot;
    int number;
    int kind;
  };
  PageRun ReadPageRunStart(int16_t i, CEditPane* pane) const;
  // The document's question with the buttons that go on (answer 5) or stop.
  bool AskGoOn(LONG question) const;
  // The target pane (0x2020BC2), not one stepping through figures
  // (0x2020C06).
  CEditPane* RequireEditingPane() const;
  // Argument 0 as a background page number 1..B (0x2020BEC, 0x2020BE9).
  int16_t ReadBackPageNumber() const;
  // Argument 0 as exactly one letter of planes A to N (0x2020BE9).
  int ReadPlaneLetterArgument() const;
  // The current page's plane settings while they are kept per page, else
  // null.
  PagePlaneSettings* PerPageSettings(CEditPane* pane) const;
  // View and select planes on the pane and, per page, on its page.
  void SetPanePlanes(CEditPane* pane, uint16_t view, uint16_t select) const;
  // Argument 0 as plane letters sharing a plane with the input planes
  // (0x2020BE9); omitted, the mask given.
  uint16_t ReadPlaneMaskArgument(uint16_t omitted) const;
  void ReturnPlaneLetters(uint16_t mask) const;
  // The document's view while it shows its page layout, else null.
  CDravView* PageLayoutView() const;
  // Views: the number (1 to 4) of the active pane when the view's last
  // mouse position lies in it, else -1; a view without a window raises
  // 0x2020BC2.
  int PaneNumberUnderMouse() const;
  // The host's old-macro settings interface with one number.
  void TellHost(int32_t code, int32_t value, bool asShort) const;
  // Invalidates and updates one pane while automatic redraw is on.
  void UpdatePaneIfAuto(CEditPane* pane) const;
  // Point argument i in document units inside the work area (0x2020BE9,
  // 0x2020C04); omitted, (omitted, omitted).
  FDMPOINT ReadRegionCorner(int16_t i, int32_t omitted) const;
  void KeyScrollTargetPane(int code);
  // Grid: the core's grid and snap defaults, prefilled with the pane's.
  struct CoreGridValues {
    int16_t pattern;
    int32_t displayGrid;
    int32_t snapMode;
    POINT origin;
    SIZE interval;
    int16_t divideX;
    int16_t divideY;
  };
  void FillGridRecord(CoreGridValues* values, CEditPane* pane) const;
  CoreGridValues ReadCoreGrid(CEditPane* pane) const;
  static void WriteGridKeys(const CoreGridValues& values, shared::ScriptValue* value);
  void WriteCoreGrid(const CoreGridValues& values) const;
  // Switch argument i, 0 or 1 (0x2020BE9); omitted, the opposite of current.
  int32_t ReadSwitchArgument(int16_t i, int32_t current) const;
  // 0 margin off, 1 margin on, 2 margin and desktop on.
  static int16_t DesktopState(const CEditPane* pane);
  static CPaneSplitter* SplitterOfPane(const CEditPane* pane);
  // Assist lines and view objects: argument 0 as a name of 1 to fieldUnits
  // characters (0x2020BEC missing, 0x2020BE9 empty or too long).
  std::u16string ReadTableName(uint32_t fieldUnits) const;
  // Slide show helpers: the document's slide setup (none raises
  // 0x2020BC2); required short argument i in low..high (0x2020BEC missing,
  // 0x2020BE9 outside).
  CSlideSetup* RequireSlideSetup() const;
  int16_t RequireShortInRange(int16_t i, int16_t low, int16_t high) const;
  // Print argument readers: a missing argument reads as -10 and succeeds;
  // false for a value out of range or of the wrong form. Hundredths are
  // millimetres x 100, truncated, not negative; page references "P" 1..99
  // or "B" 1..8 (number and kind 0 or 1); paper lengths 50..1200 mm in
  // 1/40 mm (a missing one leaves out unchanged).
  static constexpr int32_t kSetBottomOrnamentCommand = 1097;
  static constexpr int32_t kSetTopOrnamentCommand = 1098;
  static constexpr int32_t kSetMarginsCommand = 1102;
  static constexpr int32_t kSetPageNumberingCommand = 1103;
  static constexpr int32_t kSetPageNumberPositionCommand = 1104;
  static constexpr int32_t kSetDocumentPaperCommand = 1105;
  static constexpr size_t kPaperBufferReductionAt = 62;
  bool ReadShortArg(int16_t i, int16_t* out, int16_t low, int16_t high) const;
  bool ReadHundredthsArg(int16_t i, int32_t* out) const;
  bool ReadPageReference(int16_t i, int* number, int* kind) const;
  bool ReadPaperLength(int16_t i, uint16_t* out) const;
  // The paper record of the document's page setup changed by arguments 0
  // to 4 (paper number, orientation, custom width, height and class).
  bool ReadPaperArgs(PaperRecord* record) const;
  PaperRecord CurrentPaperRecord() const;
  void SetOrnament(bool top);
  void GetOrnament(bool top);
  std::vector<shared::ScriptValue> BuildPrintRangeValues(bool pageNumbersSet) const;
  void RunPrintRequest(const std::vector<shared::ScriptValue>& values, int kind) const;

  // Text frame editing, text attributes, text search and document files.
  int16_t ReadStepCount(int16_t i) const;
  void RunTextCommand(CTextFrameEditor* editor, int command) const;
  void RunSearchCommand(bool replace);
  int16_t TextFrameTarget() const;
  bool ForwardFileCommand(const char16_t* function, std::vector<shared::ScriptArg> args) const;
  std::u16string ReadFileName(const char16_t* extension) const;
  shared::ScriptArg StringArgument(int16_t i, std::deque<std::u16string>* keep,
                                   const char16_t* fallback = nullptr) const;
  std::u16string SaveFormatOf(std::u16string* file, int16_t codeArg, int32_t code, int mode) const;
  enum class OverwriteRule { kAskSameOrOther, kAskWhenOther, kAlwaysAsk };
  bool ConfirmSave(const std::u16string& target, int16_t readOnlyArg, OverwriteRule rule) const;
  CDravDoc* document_ = nullptr;
  IMacroCommandArgs* args_ = nullptr;
  IMacroCommandResult* result_ = nullptr;
  CUndoManager* undoManager_ = nullptr;
  int16_t editStateWord_ = -1;
  int16_t copyRepeatMode_ = 0;
  int16_t copyRepeatCount_ = 1;
  int16_t pageCopyCount_ = 1;
  int16_t reservedShort_ = 0;
  int32_t reservedWords_[8] = {};
  int32_t turtleHeading_ = 0;
  int32_t turtlePenDown_ = 1;
  int32_t turtleShown_ = 0;
  int32_t turtleWord_ = 1;
  int32_t lastPointX_ = 0;
  int32_t lastPointY_ = 0;
  std::unique_ptr<CFigureOverlay> turtleMarker_;
  std::unique_ptr<CFigureObject> turtleShape_;
  int32_t pasteFitLinkMode_ = -1;
  int32_t pasteFitFormat_ = -1;
  std::unique_ptr<uint8_t[]> paperBuffer_;
  int32_t drawMode_ = 0;
  int32_t drawOnly_ = 0;
  int16_t selectionStep_ = 0;
  int16_t arrowSide_ = 1;
  // The gradation 55 defines, made on its first use.
  HeldObject<CGradation> gradation_;
  std::unique_ptr<CMacroOwnedObject> extension_;
};
