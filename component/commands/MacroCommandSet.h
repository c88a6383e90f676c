// The document's numbered macro command object.
//
// A macro reaches the drawing through the document's hidden member "MC"
// with a command number, an argument object and a result object; Execute
// picks the command method of the number and runs it. The record also keeps
// the per-topic state the command methods remember from one command to the
// next (turtle state, paper settings, draw mode, arrow side and the rest).
//
// Methods of topics not built yet are the Pending instances: each number
// has its own, which raises 0x2020BC2 ("no target or failed document
// operation") until the topic's commands are built.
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

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "DocumentMacroCommands.h"
#include "DocumentState.h"
#include "bwfdm/FdmTypes.h"
#include "com/Guid.h"
#include "shared/DocumentErrorCode.h"
#include "shared/ScriptValue.h"
#include "win/Geometry.h"

class CDravDoc;
class CTextFrameEditor;
class COleUtlItem;
class CEditPane;
class CFigureObject;
class CUndoManager;
struct IMacroCommandArgs;
struct IScriptObject;
struct IMacroCommandResult;

// Objects the command set owns through their virtual destructors: the
// turtle marker and shape and the extension object.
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

  explicit CMacroCommandSet(CDravDoc* document = nullptr) : document_(document) {}
  ~CMacroCommandSet() override;

  // 0 for a null document; else stores it and its undo manager, sets the
  // per-topic state to its starting values and, with reset nonzero, clears
  // args, result and the turtle objects; 1.
  int Init(CDravDoc* document, int reset) override;
  // Deletes the turtle objects, the paper buffer, the gradation and the
  // extension, leaving each null.
  void Cleanup() override;
  void Execute(int32_t number, IMacroCommandArgs* args, IMacroCommandResult* result) override;
  // Ends draw-only mode; the draw mode stays as set.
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
  // The record of figure data argument 0: required (0x2020BEC), readable
  // (0x2020BE9) and, unless kind is kAnyFigureKind, of that kind
  // (0x2020CF9).
  static constexpr int kAnyFigureKind = -1;
  std::vector<uint8_t> ReadFigureArgOfKind(int kind) const;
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
  template <int32_t kNumber>
  void Pending();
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
  std::unique_ptr<CMacroOwnedObject> turtleMarker_;
  std::unique_ptr<CMacroOwnedObject> turtleShape_;
  int32_t pasteFitLinkMode_ = -1;
  int32_t pasteFitFormat_ = -1;
  std::unique_ptr<uint8_t[]> paperBuffer_;
  int32_t drawMode_ = 0;
  int32_t drawOnly_ = 0;
  int16_t selectionStep_ = 0;
  int16_t arrowSide_ = 1;
  std::unique_ptr<CMacroOwnedObject> gradation_;
  std::unique_ptr<CMacroOwnedObject> extension_;
};

template <int32_t kNumber>
void CMacroCommandSet::Pending() {
  Raise(kErrNoTarget);
}
