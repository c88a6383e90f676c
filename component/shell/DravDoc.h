// The document control "BW.Dravik.Ctrl.3": one drawing document with its
// figure store and page set, selection and undo managers, input mode and
// coordinate system. The host creates one per document window; the view
// control attaches to it and draws it.
//
// The document's data is created once, when the control first gets its
// client site or when a test asks for it (InitializeData). Pages are page
// slots of one page set: slot 0 is no page, the background pages follow
// from slot 1, then the pages, and the special page last.
//
// Coordinates: the store keeps points in internal units (1/40 mm) with the
// page's top-left corner at -16384; users see them in the document's unit
// (millimetre, inch or a custom unit) from the document's origin, with
// either axis possibly reversed (counted from the page's far edge).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <span>
#include <vector>

#include "objectmodel/attributes/AttributeDocument.h"
#include "edit/ClipDocument.h"
#include "geometry/CuttingDocument.h"
#include "shell/DocumentState.h"
#include "shell/DravDocMemberState.h"
#include "shell/DravEvents.h"
#include "shell/DravFrameItem.h"
#include "edit/EditDocument.h"
#include "figures/FigureDocument.h"
#include "shell/OperationCodeQueue.h"
#include "shell/services/DocumentCoordinateState.h"
#include "view/PagePlaneSettings.h"
#include "view/PaneDisplayState.h"
#include "files/PrintStyle.h"
#include "objectmodel/attributes/SetupDocument.h"
#include "objectmodel/SlideDocument.h"
#include "text/TextFrameDocument.h"
#include "bwfdm/FdmTypes.h"
#include "bwoleutl/OleUtlDoc.h"
#include "com/DataObject.h"
#include "shared/InterfacePart.h"
#include "shared/PageSetRecord.h"
#include "shared/ScriptValue.h"

class CBorder;
class CFigureObject;
class CInterior;
namespace figures {
struct DotAttributes;
}
class CDravControlApp;
class CDravView;
class CEditPane;
class PagePicture;
class CInputSetup;
class CModeOverlayManager;
class COleDataSource;
class CMouseMode;
class CSelectionManager;
class CUndoManager;
class CTextFrameEditor;
class CDocFileInfo;
class CDocFileTool;
class CDocumentMacroCommands;
class CDravDocFile;
class CDravDocMacrosSite;
class CShapeInfo;
class CommandMethodContext;
struct FigureEditRecord;
class EditStateBlock;

// The sizes of the control in its container. Until the data exists the
// control is 200 x 200 pixels; the data creation makes the natural extent
// (HIMETRIC) the displayed size in screen pixels.
struct DocumentExtents {
  static constexpr LONG kInitialPixels = 200;
  static constexpr LONG kInitialInternal = 2000;
  static constexpr LONG kNaturalHimetric = 5000;

  // The display extent: the size the control shows at zoom base 1000, the
  // displayed size of its edit area (pixels).
  SIZE display{kInitialPixels, kInitialPixels};
  // Its working copy: the same size at the document's base zoom.
  SIZE baseZoom{kInitialPixels, kInitialPixels};
  // The edit area of the container's position rectangle (the pane-area
  // sizes).
  SIZE editArea{kInitialPixels, kInitialPixels};
  // The outer size of the control the container gave last (the first
  // position change sets it).
  SIZE previousOuter{kInitialPixels, kInitialPixels};
  // The extent in internal units.
  SIZE internal{kInitialInternal, kInitialInternal};
  // The saved client rectangle.
  RECT position{};
  // The extent a container that does not host the control as the
  // application's gets (HIMETRIC).
  SIZE natural{kNaturalHimetric, kNaturalHimetric};
  // The fixed-extent flag the document's storage keeps.
  bool fixed = false;
};

// The document's object-model sub-objects and the application's shared
// objects it hands out.
class CArrowStyle;
class CAsLines;
class CCharStyle;
class CCoordinateUnit;
class CDotAppearance;
class CDravItemContainer;
class CDropTargetHelper;
class CEditSetup;
class CInterior;
class CMLineSetup;
class COLEObjects;
class CPages;
class CPageSetup;
class CRange;
class CSlideSetup;
class CStringSetup;
class CTextFrameStyle;
class CViewObjs;

class CDravDoc : public COleUtlDoc,
                 public IFigureDocument,
                 public IEditDocument,
                 public ICuttingDocument,
                 public IClipDocument,
                 public ITextFrameDocument,
                 public ISetupDocument,
                 public IAttributeDocument,
                 public ISlideDocument,
                 public IPageSetupDocument {
  DECLARE_DYNCREATE(CDravDoc)

 public:
  static constexpr uint16_t kNewDocumentPages = 99;
  static constexpr uint16_t kNewDocumentBackPages = 8;
  static constexpr uint16_t kZoomBase = 1000;  // 100 % in tenths of a percent
  static constexpr int32_t kPageOrigin = -16384;
  // The rulers' width on the left and the top of the edit area (pixels).
  static constexpr LONG kRulerPixels = 18;
  // Operation codes an embedded document prohibits: the full-editing variant
  // and the plain embedded copy each lack one command.
  static constexpr uint32_t kEmbeddedFullEditingCode = 0x202006C;
  static constexpr uint32_t kEmbeddedCode = 0x2020052;
  // The operation code queued when the document's page set is made empty.
  static constexpr uint32_t kEmptyDocumentCode = 0x202005A;
  // The operation codes of entering and leaving the figure-edit execution.
  static constexpr uint32_t kFigureEditEnterCode = 0x202009A;
  static constexpr uint32_t kFigureEditLeaveCode = 0x202009B;
  // The event that reports a new edit mode: (new number, old number).
  static constexpr DISPID kEventChangeEditMode = 51;
  // The event that reports a changed selection: (count, holds figures with
  // a border, an interior, a dot appearance).
  static constexpr DISPID kEventSelect = 44;
  // Bit of the notice flags: the selection was reported for an edit-mode
  // change.
  static constexpr uint32_t kNoticeSelectionForEditMode = 1;
  // The operation code the active document prohibits while its view-object
  // table is emptied.
  static constexpr uint32_t kViewObjectsCode = 0x202003E;
  // The event that marks the document as edited (TRUE) or saved (FALSE).
  static constexpr DISPID kEventEditMark = 87;

  CDravDoc();
  ~CDravDoc() override;

  // Runs the data creation once; 0.
  int InitializeData();
  bool IsDataInitialised() const { return dataInitialised_; }

  // Sets the state a new document starts from (coordinates, page setup,
  // plane settings, emptied tables); the file reader runs it again before
  // it reads. Unless unconditional it runs only while the loaded-state word
  // is 0 (it answers true without changing anything otherwise). Answers
  // whether the plane settings and tables were set up.
  bool InitNewDocumentState(bool unconditional = true);
  // The word the file code sets while it has loaded the document.
  void SetLoadedState(uint16_t state) { loadedState_ = state; }

  // The last point given by input (document units) and its companion,
  // which starts one unit further out.
  POINT GetLastInputPoint() const { return lastInputPoint_; }
  POINT GetLastInputCompanion() const { return lastInputCompanion_; }
  // The companion is the drawing modes' last input point: they write it at
  // a press and at the end of a gesture, and a press with Ctrl starts from
  // it; (-16385, -16385) while none was drawn.
  void SetLastInputCompanion(POINT point) { lastInputCompanion_ = point; }
  // The start point of the last special figure drawn by dragging, where a
  // press with Ctrl starts the next one; (-16385, -16385) while none was.
  POINT GetSpecialFigureStart() const { return specialFigureStart_; }
  void SetSpecialFigureStart(POINT point) { specialFigureStart_ = point; }

  // Page sets.
  // Builds a page set of pages + backPages + 2 slots in new blocks; raises
  // 0x20209B9 when the store refuses. For the document's own set the empty
  // document's operation code is queued.
  int CreatePageSet(shared::PageSetRecord* pageSet, int pages, int backPages);
  int FreePageSet(shared::PageSetRecord* pageSet);
  int GetPageSlotCount() const { return pages_ + backPages_ + 2; }
  int GetBackPageCount() const override { return backPages_; }
  int GetNormalPageCount() const override { return pages_; }
  // The document's own page-set record, which the text-frame refit swaps
  // for a temporary one for a moment.
  shared::PageSetRecord* EditablePageSet() override { return &pageSet_; }
  int GetFirstBackPageIndex() const { return 1; }
  int GetFirstPageIndex() const { return backPages_ + 1; }
  HFDM GetStore() const { return store_; }
  // The figure objects' view of the document (DravDocFigureObjects.cpp).
  HFDM FigureStore() const override { return store_; }
  [[noreturn]] void RaiseLastStoreError() override;
  void PostViewCommand(uint16_t command) override;
  // The document's figure-information object, made on the first request.
  CShapeInfo* GetShapeInfo() override;
  // Forced snapping in the active view's active pane for the current mode.
  bool SnapPointInActivePane(FDMPOINT* point, uint32_t kinds) override;
  // The selection is shown in the active view's active pane.
  bool SelectionPaneDocLengths(int32_t* width, int32_t* height, int16_t* zoom) override;
  // Screen millimetres at the zoom of the active view's active pane.
  bool ScreenMmToDocLength(double millimetres, int32_t* out) const override;
  // The document's trace-fitting record, which is also its join settings
  // record: the join writes its five settings into it and the polyline's
  // curve fitting reads them back.
  bool GetTraceSettings(TraceSettingsRecord* out) const override;
  void SetTraceSettings(const TraceSettingsRecord& settings) override;
  // The group texts through the record tool and the group-name writer,
  // with the application's edit setup bound to this document.
  void TakeSelectedGroupTexts() override;
  void WriteGroupTexts(uint8_t* record) override;
  // Starts with a text-frame editor prepared for this document; null when
  // the editor cannot begin.
  std::unique_ptr<SpecialFigureTextRelayout> StartTextRelayout() override;
  // The application's repeat-mode word (0 or 2) is the text scaling mode.
  int GetTextScalingMode() const override;
  // The double click on a text-capable special figure (the first figure of
  // the current selection, loaded as figure): its text frame becomes a
  // figure of the page for a moment, is edited through the replace action
  // and goes back into the figure, as one undo group of category 49.
  // Raises 0x2020B21 without a current selection; nothing happens when the
  // figure holds no text frame or the loose frame cannot be appended. An
  // edited frame the figure can no longer hold raises 0x2020B3D with the
  // group rolled back: the figure keeps its text and its selection, and no
  // undo step is left.
  void EditSpecialFigureText(CTextSpecialFigure* figure) override;
  // The default commands' border, the shared interior and dot appearance,
  // and their change objects, bound to this document.
  const CBorder* GetCurrentBorder() override { return GetBorder(1); }
  const CInterior* GetCurrentInterior() override { return GetInterior(); }
  const CDotAppearance* GetCurrentDotAppearance() override { return GetDotAppearance(); }
  CBorder* GetChangeBorderObject() override { return GetChangeBorder(); }
  CInterior* GetChangeInteriorObject() override { return GetChangeInterior(); }
  CDotAppearance* GetChangeDotAppearanceObject() override { return GetChangeDotAppearance(); }
  // The attribute readers: 1 with the record's own attributes (present 1)
  // or none (present 0); fills and composites answer through their figure
  // objects. 0 for a null argument or an object that cannot be built.
  BOOL GetLineAttributes(const uint8_t* record, CBorder* border, int* present);
  BOOL GetDotAttributes(const uint8_t* record, figures::DotAttributes* dots, int* present);
  BOOL GetFillAttributes(const uint8_t* record, CInterior* interior, int* present);
  // A figure object holding figure index of a page of a page set, read with
  // the parts mask (bit 0 also reserves exactly the stored size); null for
  // a missing figure, a kind without a class or a failed read.
  std::unique_ptr<CFigureObject> LoadFigureObject(const shared::PageSetRecord* pageSet, int page,
                                                  int index, int parts);
  const shared::PageSetRecord& GetPageSet() const { return pageSet_; }
  uint16_t GetZoomBase() const { return zoomBase_; }

  // Figure access (DravDocFigures.cpp). Results are 1 for success and 0 for
  // failure unless said otherwise; the overloads without a page set work on
  // the document's own. Every write keeps the store's per-figure mark (bit
  // 14 of record word 0), the reference-edit change mark (writes to the
  // special page) and operation code 0x202005A (prohibited while the
  // document's page set holds no figure) in step.
  static constexpr int kFigureRecordBytes = 6500;
  static constexpr int kCompositeRecordBytes = 28000;
  static constexpr int kPlaneScanBytes = 7000;
  int GetLastBackPageIndex() const { return backPages_; }
  int GetLastPageIndex() const { return backPages_ + pages_; }
  int GetSpecialPageIndex() const { return GetPageSlotCount() - 1; }
  static bool IsSamePageSet(const shared::PageSetRecord& a, const shared::PageSetRecord& b);
  int AppendFigure(int page, uint8_t* record) override;
  int AppendFigureTo(const shared::PageSetRecord* pageSet, int page, uint8_t* record) override;
  int InsertFigure(int page, int index, uint8_t* record) override;
  int InsertFigureTo(const shared::PageSetRecord* pageSet, int page, int index, uint8_t* record);
  int ReplaceFigure(int page, int index, uint8_t* record);
  int ReplaceFigureIn(const shared::PageSetRecord* pageSet, int page, int index, uint8_t* record);
  // ReplaceFigureIn for several figures of one page, in the order given,
  // with the page selected once; stops at the first figure the store
  // refuses (0), the figures before it replaced.
  struct FigureWrite {
    int index;
    uint8_t* record;
  };
  int ReplaceFiguresIn(const shared::PageSetRecord* pageSet, int page,
                       std::span<const FigureWrite> writes);
  int ReadFigure(int page, int index, uint8_t* buffer, int size, int parts) override;
  // copied, when given, receives the bytes the store wrote into buffer (0
  // when the read fails).
  int ReadFigureFrom(const shared::PageSetRecord* pageSet, int page, int index, uint8_t* buffer,
                     int size, int parts, uint32_t* copied = nullptr);
  int DeleteFigure(int page, int index) override;
  int DeleteFigureFrom(const shared::PageSetRecord* pageSet, int page, int index);
  // Puts a record whose size changed in figure index's place: the figure
  // is deleted and the record inserted at index. The text areas its frames
  // (or a composite's member frames) name in the page set's text block go
  // with the deleted figure, so their texts are taken into a copy first and
  // the copy is stored with areas of their own. 0 when the store refuses
  // (nothing deleted when the texts cannot be read). With insertAt the
  // record goes in at that number instead (a figure moved in the page's
  // order).
  int RewriteFigure(const shared::PageSetRecord* pageSet, int page, int index,
                    const uint8_t* record, int insertAt = -1);
  // Deletes the listed figures (ascending, distinct) in one store call.
  int DeleteFigureListFrom(const shared::PageSetRecord* pageSet, int page,
                           const std::vector<int16_t>& numbers);
  // Figures on a page of the document's page set (0 for a page the store
  // refuses).
  uint16_t GetFigureCount(int page) override;
  bool HasFigures();
  // Raises the store's error when it cannot count the pages.
  int PageSetHasFigures(const shared::PageSetRecord& pageSet);
  // Figures whose plane bit is in the mask; -1 when a read fails.
  int CountFiguresInPlanes(int page, uint16_t planeMask);
  int ReadFigureHeader(int page, int index, uint8_t* header);
  // The store's bounding rectangle of a record in a bounds mode; 0 when the
  // store refuses it.
  int GetRecordBounds(const uint8_t* record, RECT* out, int boundsMode);
  // The union of the bounding rectangles of the page's figures in the plane
  // mask; unless unclipped, each is held to the paper (from the page origin
  // over the paper's width and height) and one wholly outside it is
  // skipped. 1 when any figure contributed; out starts as zeros.
  int GetFiguresExtent(int page, uint16_t planeMask, RECT* out, int boundsMode, bool unclipped);
  // Range 0: first background page to last page; 1: the pages; 2: the
  // background pages. The page found, or -1.
  int FindFirstNonEmptyPage(int range);
  int FindLastNonEmptyPage(int range);
  // The length of the run of marked figures at the start of a page; raises
  // the store's error when a header read fails.
  int CountLeadingMarkedFigures(const shared::PageSetRecord& pageSet, int page);
  // Creates the scratch page set (one page, no background pages) on first
  // use; later calls with clear 1 empty it.
  shared::PageSetRecord* GetScratchPageSet(shared::PageSetRecord* out, int clear);

  // Page pictures (DravDocPagePictures.cpp). Pages count from the first
  // normal page (1 = first).
  // The page of page + background pages drawn into picture: the rectangle
  // given, else the page rectangle in rectMode (GetPageRect), at the size
  // the request flags make of *size and of the rectangle's size in pixels
  // at the base zoom (picture_flags); *size becomes the picture's size.
  // Planes and background pages are the page's own with per-page plane
  // settings, else the picture pane's. 0 for a page outside the normal
  // pages, or without an active view or pane.
  int RenderPagePicture(uint32_t flags, SIZE* size, PagePicture* picture, int page,
                        const FDMRECT* rect, int rectMode);
  // The page slot of a page set drawn on white into a new picture, the
  // rectangle's top-left corner at the picture's origin; raises 0x20209BD
  // when the bitmap cannot be made and the store's error when it refuses
  // the drawing (the picture then empty). 0 for a size it cannot request.
  int RenderPageSetPicture(uint32_t flags, SIZE size, PagePicture* picture,
                           const shared::PageSetRecord& pageSet, int slot, const FDMRECT& rect,
                           SIZE pixelSize, uint16_t planeMask, uint16_t backPages);
  // Page 1's paper as a packed DIB (its byte count in *bytes); 0 with dib
  // empty when it cannot be drawn or packed.
  int RenderFirstPageToDib(uint32_t flags, SIZE size, std::vector<uint8_t>* dib, uint32_t* bytes);
  // The page's picture as GIF bytes; 0 with gif empty on failure.
  int RenderPageToGif(uint32_t flags, SIZE size, std::vector<uint8_t>* gif, int page,
                      const FDMRECT* rect, int rectMode);
  // The region of the figures of pages first to last (and of the background
  // pages they show) in their shown planes, held to the page and widened on
  // every side by a fiftieth of its shorter side; empty (all 0) when there
  // are none or no active view.
  FDMRECT* GetAnimationExtent(FDMRECT* rect, int first, int last);
  // Pages first to last as an animated GIF of width x height pixels, each
  // frame shown delay hundredths of a second, written to "~TmpDrav.gif" in
  // the private temporary folder and then copied to path (unless path is
  // that file). With extentFlag the frames show GetAnimationExtent, and an
  // empty extent writes nothing to path and answers 0. 1 when path holds
  // the animation.
  int SaveGifAnimation(const char16_t* path, int first, int last, int transparency,
                       COLORREF transparentColour, int extentFlag, int height, int width,
                       int delay);
  // The pane whose masks pictures take: the focus pane in figure stepping,
  // else the active view's active pane; null without an active view.
  CEditPane* GetPicturePane() const;
  // The view planes and background pages a picture of the slot shows.
  void GetPictureMasks(CEditPane* pane, int slot, uint16_t* planes, uint16_t* backPages) const;
  // Replaces the plane byte of record word 0 (plane 1 when no pane gives
  // one, the display flags kept).
  static void StampInputPlane(int inputPlane, uint8_t* record);
  // StampInputPlane with the input plane of the active view's active pane
  // (plane 1 without one).
  void StampInputPlaneOfActivePane(uint8_t* record) override;
  // The document's own page set as the store names it.
  bool GetFigurePageSet(FDMPAGESET* out) const override;
  // What paste frames ask of the active view and of the items
  // (DravDocPasteFrames.cpp): the item of a number, the item of the single
  // selected paste frame (null when there is none). The answer stays valid
  // until the next call of the same kind. The slide-show switch reads off.
  IFrameItem* FindFrameItem(uint32_t itemNumber) override;
  IFrameItem* GetSelectedFrameItem() override;
  bool HasActiveView() override;
  bool IsViewCommandProhibited(uint32_t operation) override;
  int GetEmbeddedControlsWord() override;
  void UpdateEmbeddedControls(int flag) override;
  void HideSelection() override;
  // Appends a copy of a figure (loaded whole as a figure object) to a page
  // of another (or the same) page set through the store; 0 when there is
  // no such figure or the store refuses.
  int CopyFigureTo(const shared::PageSetRecord* sourceSet, int sourcePage, int sourceIndex,
                   const shared::PageSetRecord* targetSet, int targetPage);
  // Takes over a page set another part of the system built (the caller
  // keeps owning it): hides the selection feedback and empties the current
  // selection, frees the document's own page set when it owns it, keeps
  // the handles and the page counts, rebuilds the per-page settings for
  // them, binds every pane to the new pages and redraws it. Nothing when a
  // handle is negative.
  void ChangePageSet(const std::array<int32_t, 4>& handles, int pages, int backPages);
  // Names pages and background pages of the page set the document holds
  // (a whole-document load gives back the full counts a taken-over page
  // set narrowed), never more than its slots hold; the per-page settings
  // are rebuilt when the counts change.
  void SetPageCounts(int pages, int backPages);
  bool OwnsPageSet() const { return ownsPageSet_; }
  // Drawn figures. The undo categories of inserting a drawn figure and of
  // applying it to picked targets.
  static constexpr int kUndoInsert = 2;
  static constexpr int kUndoReplace = 49;
  // Adds a figure the user finished drawing as one undoable step, makes it
  // the selection when SelectAfterDraw is 1 (else empties the selection),
  // and in every case posts the application's view command and the host
  // notice 0. The append's result.
  int AddNewFigure(int page, CFigureObject* figure);
  // A drawn figure of special kind 27, 57 or 58 is first applied to the
  // picked targets, else built into its special figure; kind 0 adds it as
  // it is. The view command and host notice are posted in every case.
  int AddDrawnFigure(int page, CFigureObject* figure, int specialKind);
  // Exchanges slot 3 (the special picks) with the working slot and, when it
  // holds figures, applies the record to them in an undo group of category
  // 49 (closed and the working selection committed on 1, else aborted).
  int ApplyDrawnFigureToTarget(uint8_t* record, int specialKind);
  // Builds the special figure of kind 27, 57 or 58 around the drawn one and
  // adds it with AddNewFigure; a kind-58 builder's error code is raised,
  // other kinds answer 0.
  int WrapDrawnFigure(int page, CFigureObject* figure, int specialKind);
  // The special figure of kind 27, 57 or 58 laid out along the path figure
  // with the input setup's values; null for another kind. A layout's error
  // code is raised.
  std::unique_ptr<CFigureObject> BuildDrawnSpecialFigure(CFigureObject* path, int specialKind);
  CInputSetup* GetInputSetup() override;
  // The special figures' view of the document (DravDocSpecialFigures.cpp):
  // the border of the current input, the application's SimpleDrag switch
  // and the join engine.
  const CBorder* GetInputBorder() override { return GetBorder(0); }
  bool IsSimpleDragOn() override;
  int JoinCompositeChildren(CCompositeFigure* composite) override;
  bool GetBorderOfFigureAt(FDMPOINT point, CBorder* out) override;
  const CBorder* GetCommandBorder(int group) override;

  // Edit-command hooks (DravDocEditHooks.cpp): what the edit commands call
  // around their changes. They fire no event. Each before hook answers
  // whether a range object over the document can be made (FALSE stops the
  // command); the after hooks have no effect.
  int ProbeRangeObject();
  BOOL OnBeforeDuplicateFigure() { return ProbeRangeObject(); }
  BOOL OnBeforeMoveFigure() { return ProbeRangeObject(); }
  BOOL OnBeforeModifyFigure() { return ProbeRangeObject(); }
  BOOL OnBeforeDeleteFigure() { return ProbeRangeObject(); }
  BOOL OnBeforeGroupFigure() { return ProbeRangeObject(); }
  BOOL OnBeforeUngroupFigure() { return ProbeRangeObject(); }
  BOOL OnBeforeChangeFigureIndex() { return ProbeRangeObject(); }
  BOOL OnBeforeChangeFigure() { return ProbeRangeObject(); }
  void OnAfterDuplicateFigure(int /*page*/, const FDMRECT& /*extent*/) {}
  void OnAfterMoveFigure(int /*page*/, const FDMRECT& /*extent*/) {}
  void OnAfterModifyFigure(const FDMRECT& /*extent*/, int /*count*/) {}
  void OnAfterChangeFigure(const FDMRECT& /*extent*/, int /*count*/) {}
  void OnAfterDeleteFigure(int /*count*/) {}
  // The selection notice (a view attaches, window members): with a
  // selection manager the container hears of the current selection's
  // count. TRUE.
  BOOL OnSelectionNotice();

  // Coordinates.
  DocumentCoordinateState& Coordinates() { return coordinates_; }
  const DocumentCoordinateState& Coordinates() const { return coordinates_; }
  // Internal units per user unit (unit -1: the document's); negative when
  // the axis is reversed.
  int32_t GetUnitScaleX(int unit = -1) const override;
  int32_t GetUnitScaleY(int unit = -1) const override;
  double ToUserXReal(int32_t x) const override;
  double ToUserYReal(int32_t y) const override;
  double FromUserXReal(double value) const;
  double FromUserYReal(double value) const;
  // Rounded half away from zero; 0x2020BAE beyond 32 bits.
  int32_t FromUserX(double value) const override;
  int32_t FromUserY(double value) const override;
  double LengthToUser(int32_t length) const override;
  double LengthFromUser(double length) const override;
  bool IsXAxisReversed() const override { return coordinates_.xReversed; }
  bool IsYAxisReversed() const override { return coordinates_.yReversed; }
  void UpdateUnitDigits() override;
  // The custom unit's exponent, the power of ten shown with it, which the
  // unit's sub-mode word holds.
  int16_t GetUnitExponent() const { return static_cast<int16_t>(coordinates_.unitSubMode); }
  // The application's angle snapping (SnapAngle 1 on, SnapAngleDegree the
  // step); holding Tab drags freely (DravDocSpecialFigures.cpp).
  bool IsAngleSnapOn() const override;
  void SetAngleSnapOn(bool on) override;
  void SnapPointToAngleStep(FDMPOINT reference, FDMPOINT* point) override;
  // The unit measure-line labels are written in.
  LabelUnit GetLabelUnit() const override {
    return {static_cast<int>(coordinates_.unit), coordinates_.customScale, GetUnitExponent()};
  }
  // Whoever changes the document's unit calls this: in the measure mode the
  // measure display shows its values again, in the new unit.
  static constexpr int kMeasureInputMode = 65;
  void OnUnitChanged();
  int32_t GetPageWidth() const { return printStyle_.PaperWidth(); }
  int32_t GetPageHeight() const { return printStyle_.PaperHeight(); }
  const PrintStyleBlock& GetPrintStyle() const { return printStyle_; }
  // The lengths of the work space around the page.
  const std::array<int32_t, 4>& GetWorkSpaceLengths() const { return workSpaceLengths_; }
  // Takes the four lengths when each lies in 0 to 48000, else keeps the
  // old ones.
  void TakeWorkSpaceLengths(const std::array<int32_t, 4>& lengths);
  bool HasPerPagePlaneSettings() const { return perPagePlaneSettings_ != 0; }
  // The PageRegist switch: plane settings kept per page (1) or per pane
  // (0). Also the default of new documents; the panes take the planes of
  // their pages.
  int32_t GetPageRegist() const { return perPagePlaneSettings_; }
  void SetPageRegist(int32_t on);

  // Operation codes: prohibited through the active view's window, queued
  // while there is none.
  void PostUpdateCode(uint32_t code) override;
  void CancelUpdateCode(uint32_t code) override;
  // The view window now exists: the queued codes, in queue order, go to it.
  void TakeQueuedCodes(const std::function<void(uint32_t)>& take) { codeQueue_.Drain(take); }
  const OperationCodeQueue& GetCodeQueue() const { return codeQueue_; }

  // The numbered component methods (the EC router: ECRouter*.cpp). EC
  // routes a number by range to one group; the groups read args1 and args2
  // from frame (arguments 1 and 2; a missing argument, or a null frame when
  // a group is called directly, reads as 0). A group's answer is its own:
  // EC writes no result.
  void BeforeCommand(int number);
  int RouteCommand(int number, shared::ArgFrame* frame);
  int RunCommandGroup700(int number, shared::ArgFrame* frame);
  int RunCommandGroup1000(int number);
  int RunCommandGroup2000(int number, shared::ArgFrame* frame);
  int RunCommandGroup3000(int number);
  int RunCommandGroup4000(int number);
  int RunCommandGroup5000(int number);
  int RunCommandGroup6000(int number, shared::ArgFrame* frame);
  int RunCommandGroup10000(int number, shared::ArgFrame* frame);
  // The text-frame commands' runner (group 5000).
  int ExecuteEditCommandNumber(int number);
  // The number of the EC call in progress, 0 outside a call.
  uint16_t GetCurrentCommand() const { return currentCommand_; }
  void SetCurrentCommand(uint16_t number) { currentCommand_ = number; }

  // Input and edit modes (the switch: DravDocInputMode.cpp).
  // Builds, starts and installs the mode of type through the mode factory
  // and ends the outgoing one; 1 when the mode is installed or kept, 0 when
  // the type builds nothing or the new mode is not usable (nothing changes
  // then). A new mode that does not start raises 0x2020BC2 and leaves the
  // installed one.
  int SetInputMode(int type);
  // The switch with the mode objects made by build (null: the type builds
  // nothing); SetInputMode passes the mode factory.
  using MouseModeBuilder = std::function<std::unique_ptr<CMouseMode>(int type)>;
  int SwitchInputMode(int type, const MouseModeBuilder& build);
  CMouseMode* GetCurrentMode() const { return mode_.get(); }
  int GetIncomingInputModeType() const { return incomingInputMode_; }
  // Fires ChangeEditMode(current edit-mode number, last reported number).
  // The active document entering or leaving a numbered selection mode
  // (types 23 to 43) reports its selection first.
  void NotifyEditModeChange();
  // After the selection changed: summarises the current selection
  // (CSelectionSummary, which fires the attribute-changed event when its
  // attributes changed) and fires Select with the count and the summary's
  // three mixed states; answers what the summary's notice answers.
  int NotifySelectionChanged(int count);
  // Refreshes the enabled state of the commands that follow the current
  // selection: the paste-frame and item commands, the text-frame commands
  // and the undo list's commands.
  void UpdateCommandStates();
  // UpdateCommandStates with the item commands that follow the document's
  // items as well (the link rules and the active view's item rule).
  void RefreshAllCommandStates();
  // The word of pending attribute notices (IAttributeDocument::kNoticeLines
  // ...): the attribute commands clear it when they are built and set the
  // groups they changed; the next selection summary reports those groups as
  // changed and clears them.
  uint16_t GetAttributeNotices() const { return attributeNotices_; }
  // The context of the popup palette window that is open, -1 while none is.
  int32_t GetPaletteContext() const { return paletteContext_; }
  void SetPaletteContext(int32_t context) { paletteContext_ = context; }
  void SetAttributeNotices(uint16_t notices) { attributeNotices_ = notices; }
  uint32_t GetNoticeFlags() const { return noticeFlags_; }
  uint16_t GetLastReportedEditMode() const { return lastReportedEditMode_; }
  int GetInputModeType() const { return inputMode_; }
  int GetPreviousInputModeType() const { return previousInputMode_; }
  // The number a type reports, from the application's setup objects as
  // they stand (types 14, 15, 51: the input setup; 62: the measure-line
  // setup; 77: the edit setup); a setup not made yet gives 100.
  uint16_t GetEditModeOf(int type) const;
  uint16_t GetEditMode() const { return GetEditModeOf(inputMode_); }

  // What the attribute objects ask of their document
  // (DravDocAttributeObjects.cpp). The pending attribute-change word
  // (PendingAttributeChange bits) collects the attribute puts until the
  // attribute report takes and clears it.
  CBorder* GetBorderSet(int editModeNumber) override;
  CBorder* GetCurrentBorderSet() override { return GetBorder(0); }
  int GetCurrentEditModeNumber() const override { return GetEditMode(); }
  int GetCurrentInputMode() const override { return inputMode_; }
  void AddPendingAttributeChanges(uint32_t flags) override { pendingAttributeChanges_ |= flags; }
  uint32_t GetPendingAttributeChanges() const { return pendingAttributeChanges_; }
  uint32_t TakePendingAttributeChanges();
  // What the attribute commands do to the word of pending attribute
  // notices.
  void ClearAttributeChangeWord() { attributeNotices_ = 0; }
  void AddAttributeChanges(uint16_t bits) { attributeNotices_ |= bits; }
  void RefreshSelectionAttributes(uint16_t groups) override;
  void PostAttributeUpdateCode(uint32_t code) override { PostUpdateCode(code); }
  void CancelAttributeUpdateCode(uint32_t code) override { CancelUpdateCode(code); }
  void FireAttributeGuidance(long message) override;
  [[noreturn]] void ThrowInvalidPropertyValue() override;
  void ReturnDocumentObject(shared::ScriptValue* result) override;
  void ReturnApplicationObject(shared::ScriptValue* result) override;
  void GetSignPostChar(shared::ScriptValue* result) override;
  bool FindAssistLineRecord(const char16_t* name, uint8_t* record, int32_t* index) override;
  void SetAssistLine(const uint8_t* record, int32_t index) override;
  void SetPaneScaleGuideColor(CEditPane* pane, int32_t color) override;
  void SetPaneScaleGuideStyle(CEditPane* pane, int16_t style) override;
  // pane while it is one of the panes of this document's views; raises
  // 0x20209B9 otherwise.
  CEditPane* LiveScaleGuidePane(CEditPane* pane) const;
  DocumentCoordinateState& CoordinateSettings() override { return coordinates_; }
  bool CalcScaleDigits(double scale, int* digits, int* places) const override;
  void RefreshCoordinateWindowTitle() override;

  // The figure-edit execution mode: 1 makes the figure-edit record (kept
  // when one exists) and prohibits leaving the mode's operation; any other
  // value frees it and prohibits entering.
  void SetFigureEditExecution(int32_t value);
  // The execution mode in which the document edits a figure for another
  // program's document and is named after that document.
  static constexpr int32_t kFigureEditForClient = 1;
  int32_t GetFigureEditExecution() const { return figureEditExecution_; }
  const FigureEditRecord* GetFigureEditRecord() const { return figureEdit_.get(); }
  FigureEditRecord* GetFigureEditRecord() { return figureEdit_.get(); }

  // Owned services.
  CSelectionManager* GetSelectionManager() const { return selection_.get(); }
  CUndoManager* GetUndoManager() const { return undo_.get(); }
  EditStateBlock* GetEditState() const { return editState_.get(); }
  // The document's text editor; without one of its own, the text input
  // mode's while that mode runs.
  CTextFrameEditor* GetTextEditor() const;
  void SetTextEditor(std::unique_ptr<CTextFrameEditor> editor);
  const std::vector<PagePlaneSettings>& GetPagePlaneSettings() const { return planeSettings_; }
  const PagePlaneSettings& GetExtraPlaneSettings() const { return extraPlaneSettings_; }
  // The movable blocks of the view-object table (16-byte header, count in
  // its first word, 96-byte entries) and the assist-line table (16-byte
  // header, 112-byte entries).
  uint32_t GetViewObjectTable() const { return viewObjectTable_; }
  uint32_t GetAssistLineTable() const { return assistLineTable_; }
  // The change-marks word the document file keeps: bits are only ever
  // added, 0x8008 when an assist line is added.
  static constexpr uint16_t kChangeMarkAssistLine = 0x8008;
  uint16_t GetChangeMarks() const { return changeMarks_; }
  void SetChangeMarks(uint16_t marks) { changeMarks_ = marks; }
  // The generation of the native document file being read (the "PageCount"
  // record's first word); 4 in a new document and after every save.
  int32_t GetFileGeneration() const { return fileGeneration_; }
  void SetFileGeneration(int32_t generation) { fileGeneration_ = generation; }
  CDravControlApp* GetApp() const;

  // The modified state. The first change after a save sets the edit-mark
  // latch and tells a container that shows the document by itself
  // (xbwEditMark TRUE); clearing resets both and tells such a container
  // (xbwEditMark FALSE) when the active view shows a page.
  void SetModified() override;
  // Marks the document changed for the user without setting the modified
  // flag: the undo history forgets its saved point.
  void SetModifiedAndNoteUndo();
  // Marks the document modified after the active undo list drops its redo
  // state.
  void SetModifiedAndClearUndo();
  void ClearModified(bool keepUndo);
  bool IsModified() const override { return modified_; }
  bool IsEditMarkLatched() const { return editMarkLatch_; }
  bool IsBackedUp() const { return !notBackedUp_; }
  // The changed-since-backup flag as xbwBackedUp puts it.
  void SetChangedSinceBackup(bool changed) { notBackedUp_ = changed; }
  // The member Saved: false while the edit mark is latched.
  bool GetSaved() const { return !editMarkLatch_; }
  void PutSaved(bool saved);

  // The view that last received the focus while it is one of the
  // document's views; null until a view sets it.
  CDravView* GetActiveView() const;
  void SetActiveView(CDravView* view) { activeView_ = view; }

  const DocumentExtents& GetExtents() const { return extents_; }
  CModeOverlayManager* GetOverlayManager() const { return overlays_.get(); }

  // The document's part of starting a new embedded object (after the base
  // keeps the storage): its data, and for an embedded document the
  // prohibition of the command a container's copy does not offer (0x202006C
  // in the full-editing variant, else 0x2020052).
  HRESULT InitNewStorage(IStorage* storage) override;

  // The document as an embedded object (DravDocEmbedding.cpp).
  // Storage kinds, decided before a load from the container.
  static constexpr int kStorageUndecided = 0;
  static constexpr int kStorageOwnClass = 1;
  static constexpr int kStorageConverted = 2;
  static constexpr int kStorageForeign = 4;
  // Extents in HIMETRIC; aspects other than content answer E_NOTIMPL. Hosted
  // by the application, a request that differs from the display extent by
  // more than 5 pixels on an axis becomes the display extent (and the
  // extent in internal units); the extent taken is handed back, the
  // document marked changed and the site asked to save the object. In any
  // other container the request becomes the natural extent.
  HRESULT SetExtent(DWORD aspect, SIZE* size) override;
  // Hosted: the display extent with the rulers and a scroll bar around it;
  // else the natural extent.
  HRESULT GetExtent(DWORD aspect, SIZE* size) override;
  // Leaving in-place activation (the view's window goes): the document is
  // marked to be saved back into the container (the flag the container
  // reads through IsDirty) when the container's full-editing variant keeps
  // every change or the document was changed, and a running text edit ends
  // without committing (end code 3).
  void LeaveInPlaceActivation();
  // The container placed the control (position in client pixels). Needs a
  // view (else E_FAIL). The panes' zoom follows the new size (each axis's
  // zoom held to 100 to 8000, the larger taken), the display extent follows
  // the zoom rounded to tens, and the views get the rectangle widened by the
  // rulers and the scroll bars. The full-editing variant restores the focus
  // pane's geometry saved at the load instead.
  HRESULT OnPositionRects(LPCRECT position, LPCRECT clip) override;
  // The container closes the control: the server items are let go (a
  // connected one disconnected first) and the active view forgotten before
  // the base's close lets the views and the site go.
  HRESULT CloseControl() override;
  // The drawing view the document renders its pages through for its
  // container, opened once on its page set and kept until the document's
  // data is released; a text frame being edited is ended first (edit
  // command 5005) and page 1 is selected for reading. 1 when the view
  // exists.
  int OpenRenderingView();
  int GetRenderingView() const { return renderingView_; }
  // The base keeps the storage, then LoadFromContainer; nothing loaded is no
  // failure (the document stays empty but usable), a failed data creation
  // is.
  HRESULT LoadStorage(IStorage* storage) override;
  // 0 loaded, 1 nothing loaded, or the data creation's error code.
  int LoadFromContainer();
  // The figures of the stream "BWNative000" of a storage of another class
  // onto the first normal page, with its extents: 0, 0x20209BD when the
  // stream is missing, shorter than its header or its figures cannot be
  // read, 0x2020BC2 when a figure cannot be placed.
  shared::DocumentErrorCode LoadNativeData(IStorage* storage);
  // "WindowExtentSize": the control extent, the document rectangle and the
  // fixed flag, each read whole (else false); a non-zero fourth value turns
  // the full-editing variant on.
  bool ReadWindowExtent(IStorage* storage, LONG extent[4], RECT* rect, LONG* fixed);
  // Examines the root storage: its convert flag gives kStorageConverted;
  // else its class, compared with CLSID_DravStorage, gives kStorageOwnClass
  // or kStorageForeign (the class is retained); no storage or a failed
  // class read changes nothing.
  void DetermineStorageKind();
  int GetStorageKind() const { return storageKind_; }
  // The class of the document's storages (written when it is saved,
  // answered by the storage's class query): the retained class while the
  // storage kind is kStorageForeign, else CLSID_DravStorage; 0 for a null
  // pointer, else 1.
  int GetClassID(CLSID* clsid) override;
  const CLSID& GetForeignStorageClass() const { return foreignClass_; }
  // Whether the base's view list holds a second view.
  bool HasServerView() const { return GetViewCount() > 1; }

  // Persistence in the container's storage and link sources
  // (DravDocContainerStorage.cpp).
  static constexpr char16_t kWindowExtentStream[] = u"WindowExtentSize";
  static constexpr size_t kWindowExtentBytes = 40;
  // Writes the native document and "WindowExtentSize" into the root
  // storage: S_OK (nothing written) when not hosted by the application or
  // without an active pane; E_FAIL when a write fails.
  HRESULT SaveToContainerStorage() override;
  // The base's two-argument step run by a temporary step object of the
  // base's factory in place of the current one (E_FAIL when there is no
  // current one, E_OUTOFMEMORY when the factory makes none). A successful
  // step of a document hosted by the application is saved into the
  // container's storage (the save's result is answered, else S_OK); an
  // error of the step is answered unchanged. The current object comes back
  // and the temporary one is deleted in every case.
  HRESULT RunBaseStepAndSave(WPARAM first, LPARAM second) override;
  // The drawing as a storage for data transfer; 1 in every case.
  int SaveToStorage(IStorage* storage, bool writeContent);
  // Fills the medium with a storage holding the drawing (a new temporary
  // compound file unless the medium brings one).
  void GetStorageData(STGMEDIUM* medium);
  // The 40 bytes of "WindowExtentSize"; 1 when all were written, else the
  // stream is destroyed again and 0.
  int WriteWindowExtentStream(IStorage* storage, const LONG extent[4], const RECT& rect, LONG fixed,
                              LONG fourth);
  // Item names of a region of the current page (the active pane's, else the
  // first normal page): "P%03d!..." for a normal page numbered from 1,
  // "B%03d!..." for a background page, then four 5-digit hexadecimal fields
  // (each held to 20 bits): the page item 0, 0, width and height, the region
  // item the region's edges plus 16384.
  std::string FormatPageItemName(const RECT& region) const;
  std::string FormatRegionItemName(const RECT& region) const;
  // Reads a region item name back: the page slot it names and the region
  // (each field taken as a signed 20-bit value less 16384). False for a name
  // of another form, an empty region or a page the document does not have.
  bool ParseRegionItemName(const std::string& name, int* page, RECT* region) const;
  // The link source of the document (itemName null) or of an item in it:
  // the moniker and the control's class into the medium's stream (a new one
  // on global memory when it brings none). 1, or 0 after releasing what was
  // made when the site names no moniker or a step fails.
  int GetLinkSourceData(STGMEDIUM* medium, const char* itemName);
  // The region item name offered last for linking.
  const std::string& GetLinkItemName() const { return linkItemName_; }
  void SetLinkItemName(std::string name) { linkItemName_ = std::move(name); }
  // The container moved or sized the control (client pixels): the rectangle
  // becomes the edit area (rulers and scroll bars taken off); a new outer
  // size rescales the size at the base zoom. 0.
  int OnPositionRectChanged(RECT* rect);
  // Offers the selection's text (CF_TEXT) for rendering when asked.
  void OfferTextData(COleDataSource* source);
  // Brings the container's view of the document up to date.
  void UpdateContainerView(int kind);
  // An ambient property of the container changed: UI dead is read again;
  // back colour, font and fore colour redraw the control; others are
  // ignored.
  void OnAmbientChanged(DISPID id);
  // Whether the container's UI-dead ambient was set when last read.
  bool IsContainerUIDead() const { return containerUIDead_; }
  // Around a drag of figures from a pane: the document's drag flags and the
  // application's remembered drag point.
  void BeginFigureDrag(POINT point);
  void EndFigureDrag();
  bool IsFigureDragOn() const { return figureDrag_; }

  // The file object and the file tool (made with the document's data).
  CDravDocFile* GetFile() const { return file_.get(); }
  CDocFileTool* GetFileTool() const { return fileTool_.get(); }
  // Whether Load or xbwLoad ran on this document.
  bool IsLoadedThroughMember() const { return loadedThroughMember_; }

  // The application's shared border for kind 1 (the default commands' one)
  // or for the current edit-mode number, bound to this document.
  CBorder* GetBorder(int kind);
  // The document's macro holder, which the file code gives it; null while
  // the document has no macros.
  CDravDocMacrosSite* GetMacroHolder() const { return macros_.get(); }
  void SetMacroHolder(std::unique_ptr<CDravDocMacrosSite> holder);
  // Whether the document's macros are changed and not saved.
  bool AreMacrosDirty() const;
  // Whether the document holds anything worth keeping: a macro (changed or
  // not), a figure, an assist line, a view object, a plane or background
  // page name, or a page's own name (kept from older documents).
  bool HasContent();

  // Object-model members of the control (bound by name).
  void GetBorderMember(shared::ArgFrame* frame, shared::ScriptValue* result);
  void LoadMember(shared::ArgFrame* frame, shared::ScriptValue* result);
  void XbwLoadMember(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetFullNameMember(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetNameMember(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetSavedMember(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetSavedMember(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetBamMember(shared::ArgFrame* frame, shared::ScriptValue* result);
  void AddMember(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetInplaceServerMember(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetRunEmbeddedMember(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetRunLinkedMember(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetEditMacroMember(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetEditMacroMember(shared::ArgFrame* frame, shared::ScriptValue* result);
  void StockPrinterInformationMember(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetDisplayRulerMember(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetDisplayRulerMember(shared::ArgFrame* frame, shared::ScriptValue* result);

  // The document as a run-time object (its members by name).
  shared::DeziInterfacePart m_xScript;
  // What the object-model members keep per document (DravDocMembers*.cpp).
  DravDocMemberState& MemberState() { return memberState_; }
  const DravDocMemberState& MemberState() const { return memberState_; }
  // The work page set: the scratch page set (GetScratchPageSet), made on
  // first request and freed with the document's data.
  const shared::PageSetRecord& GetWorkPageSet();

  // Container (ambient) queries through the custom ambient interface.
  LONG GetCustomAmbientLong(DISPID id);
  // The container's automation object of a custom ambient, with a reference
  // for the caller; null when not answered or not an object.
  IDispatch* GetCustomAmbientObject(DISPID id);
  // The container's automation object (GetHostDispatchObject) as an owned
  // object value; false (value left empty) when the container has none.
  bool GetHostObjectValue(shared::ScriptValue* value);
  bool IsHostedByApplication();
  bool IsRunEmbedded();
  bool IsRunLinked() const;
  bool IsInplaceServer();
  bool GetContainerFlag23();
  bool GetContainerFlag26();
  void SetContainerFlag26(bool flag);

  // The printer's own set-up dialog for the page setup's printer; the
  // printer library's answer.
  int StockPrinterInformation();

  // Document state (DocumentState.cpp). Rectangles are {left, top, right,
  // bottom} in internal coordinates.
  // Mode 1 (kPaperRectMode) gives the paper rectangle, any other the page
  // rectangle; null for a null out.
  static constexpr int kPaperRectMode = 1;
  FDMRECT* GetPageRect(FDMRECT* rect, int mode) const;
  void GetWorkArea(FDMRECT* rect) const override;
  // Whether the point lies in the work area, edges included.
  bool IsInsideDocumentArea(FDMPOINT point) const;
  // Each length must lie in 0 to 48000, else 0 and nothing changes; 1 after
  // storing them and noting the change.
  int SetWorkSpaceLengths(const FDMRECT& lengths);
  void GetWorkSpaceLengths(FDMRECT* lengths) const;
  int SetWorkSpaceLeftLength(int32_t length);
  int SetWorkSpaceTopLength(int32_t length);
  int SetWorkSpaceRightLength(int32_t length);
  int SetWorkSpaceBottomLength(int32_t length);
  int32_t GetWorkSpaceLeftLength() const { return workSpaceLengths_[0]; }
  int32_t GetWorkSpaceTopLength() const { return workSpaceLengths_[1]; }
  int32_t GetWorkSpaceRightLength() const { return workSpaceLengths_[2]; }
  int32_t GetWorkSpaceBottomLength() const { return workSpaceLengths_[3]; }
  int IsPointInWorkArea(FDMPOINT point) const;
  // kRectOutsideWorkArea, kRectInsideWorkArea or kRectCrossesWorkArea of
  // the normalised rectangle; the bounds form reads a figure-bounds header.
  int ClassifyRectInWorkArea(const FDMRECT& rect) const;
  int ClassifyBoundsInWorkArea(const uint8_t* boundsHeader) const;
  void SetLastPoint(FDMPOINT point) { inputState_.lastPoint = point; }
  FDMPOINT* GetLastPoint(FDMPOINT* point) const;
  double GetCurrentX() const;
  double GetCurrentY() const;
  // Raises 0x2020BAE, keeping the last point, beyond 32 bits.
  void PutCurrentX(double value);
  void PutCurrentY(double value);
  int32_t GetAngleUnit() const { return inputState_.angleUnit; }
  // Values outside 1 to 4 are ignored.
  void SetAngleUnit(int32_t unit);
  void SetRelativeBase(FDMPOINT point) { inputState_.relativeBase = point; }
  void SetRememberedCorner(FDMPOINT point) { inputState_.rememberedCorner = point; }
  std::optional<FDMPOINT> GetRememberedCorner() const { return inputState_.rememberedCorner; }
  // The proportional flag: 1 makes a corner resize keep the selection's
  // proportions (0 when the document is created).
  int32_t GetProportionalFlag() const { return inputState_.proportionalResize; }
  void SetProportionalFlag(int32_t on) { inputState_.proportionalResize = on; }
  void ClearModifiedFlag() { modified_ = false; }
  // In text-frame editing (input mode 50) with an editor: 0 when no frame
  // is open, else the editing ends (commit: end code 1, else 3) and 1.
  // Outside that mode nothing happens and the answer is 0.
  int EndTextEditing(bool commit);
  // Assist lines: 112-byte records in the assist-line table. Adding one
  // marks the change-marks word (kChangeMarkAssistLine) and shows the new
  // line on every page; with redraw 1 the panes are redrawn and the
  // document is marked changed. 1 when added; 0, nothing changed and
  // nothing raised, when the table holds 32 records already.
  int AddAssistLine(const uint8_t* record, int redraw);
  int FindAssistLineByName(uint8_t* record, int32_t* index, const char16_t* name) const;
  int ReadAssistLine(uint8_t* record, uint32_t index) const;
  uint32_t GetAssistLineCount() const;
  // The 16-byte table header; anything but 16 bytes moved raises the
  // memory-block error.
  static constexpr uint32_t GetAssistLineHeaderSize() { return 16; }
  void ReadAssistLineHeader(uint8_t* header) const;
  void WriteAssistLineHeader(const uint8_t* header);
  // Removes record n (0 when n is past the count); every page object drops
  // the line from its group mask and the panes are redrawn.
  int DeleteAssistLine(uint32_t index);
  // Overwrites record n with the rectangle put in order and the current
  // axis reversal flags; an unmarked record with a defining value of 0
  // raises 0x2020BE9 and changes nothing; 0 when n is past the count.
  int WriteAssistLine(const uint8_t* record, uint32_t index);

  // View objects: 96-byte records in the view-object table, a mark or a
  // rectangle on a page slot, with a name of up to 22 units.
  static constexpr uint16_t kChangeMarkViewObject = 0x8004;
  static constexpr uint32_t GetViewObjectHeaderSize() { return 16; }
  int ReadViewObjectHeader(uint8_t* header) const;
  int WriteViewObjectHeader(const uint8_t* header);
  uint32_t GetViewObjectCount() const;
  // Appends the record with its rectangle put in order (an empty side
  // becomes 1); the active document posts kViewObjectsCode. 1, or 0 when
  // the table cannot take it.
  int AddViewObject(const uint8_t* record);
  // 0 when n is past the count; the active document withdraws
  // kViewObjectsCode when the table becomes empty.
  int DeleteViewObject(uint32_t index);
  int ReadViewObject(uint8_t* record, uint32_t index) const;
  int WriteViewObject(const uint8_t* record, uint32_t index);
  // The first record whose name equals name (compared within the record's
  // name field), with its index; 0 when there is none.
  int FindViewObjectByName(uint8_t* record, int32_t* index, const char16_t* name) const;
  // Makes n the current view object and redraws the old and the new one
  // in the panes showing their pages; 0 when n is current already or lies
  // past the table (-1 clears the current one).
  int SetCurrentViewObject(int16_t index);
  int16_t GetCurrentViewObject() const { return currentViewObject_; }
  // Page slots removed, inserted or rearranged: the records follow their
  // pages (page is a background index when background is set, else a
  // normal page number). The map gives per slot 0 (unchanged), -1
  // (deleted) or the new slot.
  int ViewObjectsPageDeleted(int background, int page, int shift);
  int ViewObjectsPageInserted(int background, int page);
  int ViewObjectsPagesMoved(const std::vector<int16_t>& map);
  // The slot map of moving the page slots first..last (in either order)
  // before slot destination: one entry per slot, 0 unchanged,
  // kPageMapRemoved removed, else the new slot. Moving into the other
  // group (background or normal pages) takes at most the pages that fit
  // from destination to that group's end (CapPageMove), shifts the
  // destination group's pages from destination on down by the count,
  // removing those pushed past its end, and closes the gap in the source
  // group. Empty for a slot below 1 or past the last page, a range across
  // both groups or a destination inside the range.
  static constexpr int16_t kPageMapRemoved = -1;
  std::vector<int16_t> BuildPageMoveMap(int destination, int first, int last) const;
  // The last slot that a move of the slots first..last (in order) before
  // slot destination takes: last itself within one group; for a move into
  // the other group, no more slots than fit from destination to that
  // group's end, the rest staying where they are.
  int CapPageMove(int destination, int first, int last) const;
  // The view objects follow a move of the page slots first..last before
  // destination; 0 for a move BuildPageMoveMap refuses.
  int ViewObjectsPagesRearranged(int destination, int first, int last);

  // Window services (DravDocWindows.cpp). The container's custom ambient
  // when it is an interface (VT_UNKNOWN), with a reference for the caller;
  // null otherwise.
  IUnknown* GetCustomAmbientUnknown(DISPID id);
  // The host's application object (custom ambient 1) when the site offers
  // the custom ambient interface, with a reference; else null.
  IDispatch* GetHostApplicationObject();
  // The container's extended control through the site's IOleControlSite
  // (queried once per client site and kept), with a reference for the
  // caller; null without it.
  IDispatch* GetExtendedControl();
  // The pane under the mouse: the previous one, if different, is told the
  // mouse left; a pane of one of this document's views becomes the pane
  // under the mouse and is told the mouse entered; any other leaves none.
  void SetMousePane(CEditPane* pane);
  // The view's client size in screen pixels becomes the natural extent
  // (HIMETRIC at the screen's resolution, rounded to nearest).
  void SetNaturalExtentFromPixels(SIZE pixels);

  // Data transfer (DravDocDataTransfer.cpp).
  // A temporary compound file that is deleted when released; nonzero (and
  // *storage null) when it cannot be made.
  int CreateTempStorage(IStorage** storage);
  // The document's part of a data source of figures: CF_DIB,
  // CF_METAFILEPICT and the OLE control base's embed-source and
  // embedded-object formats are offered for delayed rendering, and the
  // object descriptor of the region's page item is cached. With link set
  // and outside the figure-edit execution, when the document-file
  // information does not forbid links, the link-source format is offered,
  // the region's item name becomes the link name and its link-source
  // descriptor is cached. Answers whether the last descriptor was cached
  // (0 without a data source).
  int OfferSelectionData(COleDataSource* source, const FDMRECT& region, int link);

  // The texts the document shows of its file (DravDocFileInfo.cpp), read
  // through its document-file information.
  CDocFileInfo GetFileInfo();
  // The title the OLE control base shows: the information's title.
  void GetTitleForContainer(CString& title) override;
  // The title of the server items: in figure-edit execution mode 1 the
  // client document's drawing ("name" + "の" + "図面"), as an in-place server
  // "図面", otherwise the information's first item (empty when unread).
  void GetItemTitleText(CString& title);
  // The information's sixth item, the heading; empty when unread.
  void GetInfoItem6Text(CString& text);

  // Pane services (PaneServices.cpp): the document's requests to redraw,
  // invalidate and update the panes of its views (every view in the order
  // it attached, the panes of each view's current layout in list order), to
  // find views and panes, to capture the mouse and to load a view's
  // accelerator table. "Drawing switched off program-wide" is the
  // application's auto-redraw switch at 0.
  // Every pane: InvalidateAll.
  void RedrawAllPanes() override;
  // Panes whose current page is page: InvalidateAll.
  void RedrawPanesOfPage(int page);
  // Every pane with a window: the rectangle invalidated (see
  // CEditPane::InvalidateDocRect).
  void InvalidateAllPanes(const FDMRECT& rect) override;
  // The panes a change of page reaches (PaneReachedForPage): invalidated,
  // or given the rectangle for their page-rectangle update.
  void InvalidatePanesOfPage(int page, const FDMRECT& rect);
  void UpdatePaneRectsOfPage(int page, const FDMRECT& rect);
  // Every pane: UpdateWindow on the pane; on its rulers, corner windows
  // and the pane.
  void UpdateAllPaneWindows() override;
  void UpdateAllPanes();
  // Every pane (a view in layout 1 re-arranged first): display state reset
  // for its current page and redrawn.
  void ResetAllPanes();
  // The rulers of every pane switched on or off (nothing while the display
  // is locked): per view, each pane's switch, the panes laid out again for
  // the view's client size, then each pane shows its page from the page's
  // top-left corner and is redrawn.
  void SetDisplayRuler(bool on);
  // The same for the scroll bars, without the final redraw.
  void SetDisplayScrollBar(bool on);
  // Every pane with a window, after a load: reset with the kind, placed
  // again, redrawn, the view's scroll controls recomputed; in host-notify
  // mode with the application's updating switch on, the pane's window is
  // updated at once.
  void RefreshPanesAfterLoad(int resetKind);
  // Every pane with a window: with per-page plane settings on, the plane
  // settings of its current page; redrawn.
  void RefreshPanePlanes();
  // Every view with a window: its pending layout steps finished in steps of
  // 100, then, outside the slide show, its panes re-arranged.
  void RelayoutAllViews();
  // Every view in layout 1: its page tab bar refreshed.
  void RefreshPageTabs();
  // The draft mode takes 0 or 1; any other value is refused with 0.
  int SetDraftMode(int32_t value);
  uint16_t GetDraftMode() const { return inputState_.draftMode; }
  // SetDraftMode, then every pane takes the value as its drawing mode and
  // is invalidated; 0 (nothing changes) when the value is refused.
  int ApplyDraftMode(int32_t value);
  // The page's class (PageClass of PaneTargets.h): 1 for a background
  // page, 0 for a page above them in the slots, 2 for the special page index
  // outside the slots, else 0.
  int ClassifyPage(int page) const;
  // Draws the figure's record into each pane that shows page (see
  // PaneDrawsFigure).
  void DrawFigureInPanes(int page, CFigureObject* figure);
  CEditPane* GetActiveViewPane() const;
  // The select-plane mask of GetActiveViewPane; false without one.
  bool GetActivePaneSelectPlanes(uint16_t* mask) const override;
  // The input-plane mask of GetActiveViewPane; false without one.
  bool GetActivePaneInputPlanes(uint16_t* mask) const override;
  // The clipping transformation's view of the document: its figure objects'.
  IFigureDocument* FigureDocument() override { return this; }
  // The printing view when set (and still one of the document's views),
  // else the active view, else the first view.
  CDravView* GetAnyView() const;
  void SetPrintingView(CDravView* view) { printingView_ = view; }
  // The active view's current page, or the first page without one.
  int GetCurrentPageNumber() const;
  // -1 without an active pane; a pane of kind 1 or 2 answers the first or
  // second page of its view's page tab bar (-1 without one); any other its
  // current page.
  int GetEditedPageOfActivePane() const;
  // The last mouse position of GetAnyView in document coordinates; (0, 0)
  // without a view.
  void GetMouseDocPoint(POINT* point) const;
  // Panes of the active view; null without one.
  CEditPane* GetPaneAtPoint(POINT screenPoint) const;
  CEditPane* GetPaneAtIndex(int index) const;
  // The active view's embedded-controls word; 0 without an active view.
  int32_t GetActiveViewState() const;
  // The active view loads the table; null without an active view.
  HACCEL LoadViewAccelerators(UINT id);
  // Capture to the active view's focus pane (flag 1) or active pane; 0
  // without an active view, else 1.
  int SetMouseCapture(int flag);
  // ReleaseCapture and 1 with an active view, else 0 without calling it.
  int ReleaseMouseCapture();
  HWND GetMouseCapture() const;

  // Document state (DocumentState.cpp), the rest of it.
  // Reference-figure editing: the change mark lives on the active pane of
  // the last view whose reference-edit flag is 1, and is set only while
  // the document is in reference-edit mode.
  int32_t GetReferenceEditMode() const { return referenceEditMode_; }
  void SetReferenceEditMode(int32_t mode) { referenceEditMode_ = mode; }
  void MarkReferenceEditChanged();
  // The view that shows the special page, where reference figures are
  // edited: the last view whose reference-edit flag is 1; null without one.
  CDravView* GetSpecialPageView() const;
  bool IsReferenceEditChanged() const;
  // Text editing (mode 50): the caret given back to the active view's
  // active pane (show) or taken away, while a frame is open.
  void ShowTextCaret(bool show);
  // Timer 1 goes to the current mode; other ids are ignored.
  void OnViewTimer(UINT_PTR id);
  // The view losing and gaining the focus goes to the current mode.
  void OnViewKillFocus();
  void OnViewSetFocus();
  // A text frame open in mode 50 is committed with the editor's state bit 1
  // (value 2) set for the call and restored afterwards.
  void CommitTextEditingOnDeactivate();
  // The host application's "DisplayFullScreen" through the core's script
  // object; false without one or when the call fails.
  bool IsDisplayFullScreen();
  // Ends a macro's command-method execution: markers cleared, a pending
  // step ended, the selection shown again, the cursor shown and the
  // selection summary rebuilt; nothing without a command-method context.
  void FinishMacroExecution();
  CommandMethodContext* GetCommandContext() const { return commandContext_.get(); }
  void SetCommandContext(std::unique_ptr<CommandMethodContext> context);
  // The numbered macro command object "MC" hands its commands to; null
  // when none could be made (DocumentMacroCommands.h).
  CDocumentMacroCommands* GetMacroCommandSet() const { return macroCommands_.get(); }

 private:
  // Makes and initialises the macro command object (after the undo
  // manager); cleans it up and deletes it.
  void CreateMacroCommands();
  void ReleaseMacroCommands();

  CDravView* printingView_ = nullptr;
  int32_t referenceEditMode_ = 0;
  std::unique_ptr<CommandMethodContext> commandContext_;
  std::unique_ptr<CDocumentMacroCommands> macroCommands_;

 public:
  // User units (DocumentUnits.cpp); unit kInternalUnit means internal
  // coordinates.
  static constexpr int kInternalUnit = -1;
  double ConvertUnit_PointX(double value, int source, int target) const override;
  double ConvertUnit_PointY(double value, int source, int target) const override;
  double ConvertUnit_LengthX(double value, int source, int target) const override;
  double ConvertUnit_LengthY(double value, int source, int target) const override;
  // Lengths in the user unit as internal lengths (|scale|), and offsets
  // whose sign follows a reversed axis (signed scale), rounded.
  int32_t LengthToInternalX(double length) const override;
  int32_t LengthToInternalY(double length) const override;
  int32_t OffsetToInternalX(double offset) const;
  int32_t OffsetToInternalY(double offset) const;
  // A polar record becomes Cartesian; a relative one is an offset from the
  // relative-input base, an absolute one a user coordinate.
  FDMPOINT CoordinateRecordToPoint(const CoordinateRecord& record) const;
  // Modes 0, 1, 2 round half away from zero, down and up to digits decimal
  // places (a negative count: the document's decimals, the third display
  // digit count); any other mode leaves the value.
  double RoundUserUnitValue(double value, int mode, int digits) const;
  static constexpr size_t kDefaultDecimalsIndex = 2;

 protected:
  DECLARE_INTERFACE_MAP()

  void OnSetClientSite() override;
  // Kind 11: the application reads the system colours again; 13 and 20:
  // the scroll-bar height, and every pane is redrawn.
  void OnContainerNotify(LONG kind) override;
  // Refused (COleException E_UNEXPECTED) while no container sites the
  // document; ends the in-place activation of the active OLE item, makes
  // the document's view and attaches it; refreshes the command states a new
  // view starts from.
  COleUtlView* CreateEditView() override;
  // The document's embedded server item (CDravServerItem); a link item
  // shown makes the document's view when it has none.
  friend class CDravServerItem;
  COleUtlServerItem* CreateServerItem() override;
  // The link item of a region item name, which a container binds through
  // the link moniker of the region: the item made for the name before, else
  // a new link item of the page and region the name gives; null for a name
  // that names no region of the document.
  COleUtlServerItem* OnGetLinkedItem(const CString& itemName) override;
  void OnAmbientPropertyChange(DISPID id) override { OnAmbientChanged(id); }
  DWORD GetMiscStatus() const override;
  const CLSID& GetClassID() const override;
  const IID& GetEventIID() const override;
  const GUID& GetTypeLibID() const override;

 private:
  static constexpr int kUnknown = -1;

  void ApplyDataDefaults();
  void CreateData();
  void ReleaseCreatedData();
  void ReleaseData();
  bool ResetTable(uint32_t* block);
  void ResetPagePlaneSettings();
  bool AmbientFlag(DISPID id);
  // The active view when its window exists, which takes operation codes.
  CDravView* ViewWithWindow() const;
  // The checks and marks Load and xbwLoad share; false when there is no
  // file object to load into.
  bool PrepareMemberLoad();
  int32_t UnitScale(int unit, bool reversed) const;

  CDravControlApp* app_;
  CDravView* activeView_ = nullptr;
  DocumentExtents extents_;
  // The embedded object's storage kind and a foreign storage's class.
  int storageKind_ = kStorageUndecided;
  CLSID foreignClass_{};
  std::string linkItemName_;
  int renderingView_ = 0;
  bool containerUIDead_ = false;
  // A drag of figures from a pane is under way.
  bool figureDrag_ = false;
  // Lets every view of the control be drawn again.
  void RefreshControl();
  // The extents become those of an area of the given size: the size in
  // internal units, and the pixels it shows at the zoom base as displayed
  // and base-zoom size.
  void TakeExtentOfArea(SIZE documentSize);
  // An embedded control's view brought up to date: in place, its site's
  // rectangle takes the displayed size; then the base's modified flag is
  // set and the control redrawn.
  void UpdateEmbeddedView();
  // In place and with nothing waiting for the container, the in-place
  // site's rectangle takes the displayed size at its top-left corner; false
  // when the site answers no rectangle interface (nothing is given).
  bool GiveSiteDisplayedSize();
  // The focus pane's geometry before a load from the container set it; the
  // full-editing variant's first position change puts it back.
  struct SavedPaneGeometry {
    CEditPane* pane = nullptr;
    PaneDisplayState state;
  };
  std::unique_ptr<SavedPaneGeometry> savedPaneGeometry_;
  // Sets the focus pane to show the stored document rectangle at the
  // display extent, keeping what it showed before.
  void ShowStoredRectangle(const RECT& rect);
  std::unique_ptr<CModeOverlayManager> overlays_;
  std::unique_ptr<CDravDocFile> file_;
  std::unique_ptr<CDocFileTool> fileTool_;
  std::unique_ptr<CDravDocMacrosSite> macros_;
  bool loadedThroughMember_ = false;
  DravDocMemberState memberState_;
  HFDM store_ = nullptr;
  shared::PageSetRecord pageSet_{};
  bool ownsPageSet_ = true;
  std::array<int16_t, 5> traceFitting_{};
  shared::PageSetRecord scratchPageSet_{};
  bool scratchCreated_ = false;
  std::unique_ptr<CSelectionManager> selection_;
  std::unique_ptr<CUndoManager> undo_;
  std::unique_ptr<EditStateBlock> editState_;
  std::unique_ptr<CTextFrameEditor> textEditor_;
  std::unique_ptr<uint8_t[]> modeBuffer_;
  int inputMode_ = 0;
  int previousInputMode_ = 0;
  // The input-mode switch's state: the installed mode and the type being
  // switched to. Which setup values the special-figure (51) and
  // measure-line (62) modes were built for the setup objects keep.
  void EndInputMode();
  bool RebuildsCurrentType(int type);
  void UpdateModeOperationCodes(int type);
  void ClearSelectionForDrawing(int type);
  std::unique_ptr<CMouseMode> mode_;
  int incomingInputMode_ = 0;
  uint16_t lastReportedEditMode_ = 0;
  uint32_t noticeFlags_ = 0;
  uint16_t attributeNotices_ = 0;
  uint16_t currentCommand_ = 0;
  int32_t paletteContext_ = -1;
  uint32_t pendingAttributeChanges_ = 0;
  uint16_t loadedState_ = 0;
  POINT lastInputPoint_{kPageOrigin, kPageOrigin};
  POINT lastInputCompanion_{kPageOrigin - 1, kPageOrigin - 1};
  POINT specialFigureStart_{kPageOrigin - 1, kPageOrigin - 1};
  int32_t figureEditExecution_ = 0;
  std::unique_ptr<FigureEditRecord> figureEdit_;
  CShapeInfo* shapeInfo_ = nullptr;
  uint16_t pages_ = kNewDocumentPages;
  uint16_t backPages_ = kNewDocumentBackPages;
  uint16_t zoomBase_ = kZoomBase;
  DocumentCoordinateState coordinates_;
  PrintStyleBlock printStyle_;
  bool paperChanged_ = false;
  bool pageChanged_ = false;
  std::vector<PagePlaneSettings> planeSettings_;
  PagePlaneSettings extraPlaneSettings_;
  uint16_t perPagePlaneSettings_ = 0;
  std::array<int32_t, 4> workSpaceLengths_{};
  DocumentInputState inputState_;
  uint32_t viewObjectTable_ = 0;
  uint32_t assistLineTable_ = 0;
  uint16_t changeMarks_ = 0;
  int32_t fileGeneration_ = 4;
  int16_t currentViewObject_ = -1;
  OperationCodeQueue codeQueue_;
  bool modified_ = false;
  bool editMarkLatch_ = false;
  bool editMarkEnabled_ = true;
  bool notBackedUp_ = false;

  int hostedByApplication_ = kUnknown;
  int runEmbedded_ = kUnknown;
  int fullEditing_ = kUnknown;
  bool dataInitialised_ = false;
  // The client site's control-site interface, queried once per site.
  IOleControlSite* controlSite_ = nullptr;
  bool controlSiteQueried_ = false;

  // Object getters and sub-objects (DravDocSubObjects.cpp). The
  // application's shared objects come bound to this document: each acts on
  // the document that asked for it last. The document's own are made on
  // first request (the framework's memory exception when one cannot be),
  // kept and released with the document.
 public:
  CEditSetup* GetEditSetup();
  CInterior* GetInterior();
  CInterior* GetChangeInterior();
  CInterior* GetSearchInterior();
  CInterior* GetReplaceInterior();
  CDotAppearance* GetDotAppearance();
  CArrowStyle* GetArrowStyle();
  CMLineSetup* GetMLineSetup() override;
  CBorder* GetChangeBorder();
  CDotAppearance* GetChangeDotAppearance();
  CArrowStyle* GetChangeArrowStyle();
  CMLineSetup* GetChangeMLineSetup() override;
  CMLineSetup* GetAtrMLineSetup();
  CBorder* GetSearchBorder();
  CBorder* GetReplaceBorder();
  CDotAppearance* GetSearchDotAppearance();
  CDotAppearance* GetReplaceDotAppearance();
  CCharStyle* GetCharStyle() override;
  CCharStyle* GetChangeCharStyle() override;
  CTextFrameStyle* GetTextFrameStyle() override;
  CTextFrameStyle* GetChangeTextFrameStyle() override;
  CStringSetup* GetStringSetup() override;
  // The panes and switches the text-frame editor asks for (PaneServices.cpp).
  bool IsScreenUpdating() const override;
  ITextFramePane* TextPaneOfWindow(HWND window) override;
  void ForEachTextPane(const std::function<void(ITextFramePane*)>& visit) override;
  bool IsTextEditingMode() const override;
  ITextFramePane* ActiveTextPane() override;
  bool IsEditDisplay() const override;
  bool TextPageExtent(FDMRECT* rect) const override;
  void ShowTextPage(int page) override;
  void NotifyInputStyleChanged(uint32_t changed) override { FireInputStyleChanged(changed); }
  // What the text-frame editor asks while it opens a frame and writes it
  // back (DravDocTextFrames.cpp).
  void RestoreModified(bool was) override;
  void HoldAutoBackup(bool hold) override;
  void SelectFrameInSlot(int slot, int page, int index) override;
  void MakeSlotCurrent(int slot) override;
  void HideSelectionFeedback() override;
  void InvalidateTextFrameArea(int page, const FDMRECT& rect) override {
    InvalidatePanesOfPage(page, rect);
  }
  int SoleSelectedTextFrame(int* page) override;
  void BeginFrameUndo(const std::vector<uint8_t>* beforeImage) override;
  void EndFrameUndo(bool group) override;
  void AbortFrameUndo() override;
  int CountFiguresOnPage(int page) override { return GetFigureCount(page); }
  void BeginNewFrameUndo() override;

  // What the setup and style objects ask of the document that borrowed
  // them (DravDocSetupServices.cpp); the Application and Parent results and
  // the unit conversions they share with the attribute objects are the
  // document's own (IObjectDocument).
  int GetSetupInputMode() const override { return inputMode_; }
  int32_t GetAppValue(SetupAppValue which) const override;
  void SetAppValue(SetupAppValue which, int32_t value) override;
  void NotifyInputSettingsChanged() override;
  void NotifySnapSettingsChanged() override;
  void SnapCursorPoint(int32_t kind) override;
  void SnapToSelectedFigure() override;
  void NotifyTracePlaneChanged() override;
  void FireSetupGuidance(int32_t guidance, int32_t operationGuidance) override;
  bool GetSelectionDataRegion(FDMRECT* region) override;
  int GetReferenceMasterCount() override;
  std::string GetReferenceMasterName(int index) override;
  bool RunAllPointsChamfer(int16_t type) override;
  uint32_t TakeSelectionPicture(int32_t* width, int32_t* height, int16_t* plane) override;
  void PlaceTracedOutlines(const TracedOutlines& outlines, int32_t width, int32_t height,
                           int16_t plane) override;
  bool HasTextEditor() const override { return textEditor_ != nullptr; }
  bool IsTextEditing() const override;
  int RunTextCommand(int command) override;
  void SetTextInputReference(int style) override;
  uint8_t IsCaretOnInfoChar() override;
  bool GetEditorKanjiFont(std::u16string* text) override;
  bool GetEditorCharSize(int32_t* tenths) override;
  bool GetEditedText(std::u16string* text) override;
  void TransferGroupText(bool superscript, bool write) override;
  // Component method 5613: the change text-frame style refreshed from the
  // text frames of the current selection.
  void RefreshChangeTextFrameStyle();
  int CountSelectedTextFrames() override;
  bool ReadSelectedTextFrame(std::vector<uint8_t>* record) override;
  CPageSetup* GetPageSetup();
  // What the slide setup and the page setup ask of their document
  // (DravDocSetups.cpp).
  CDravView* GetSlideShowView() override;
  int GetSlideBackPageCount() const override { return GetBackPageCount(); }
  void FireSlideWaitGuidance(long mode) override;
  void SwitchSlideShow(CDravView* view, bool on, int slot) override;
  int SwitchSlideInputMode(int type) override;
  int GetSlidePreviousInputMode() const override { return GetPreviousInputModeType(); }
  void WithdrawSlideUpdateCode(uint32_t code) override;
  void FireSlideRepeat() override;
  bool IsSlideHostNotifyMode() const override;
  void PostSlideViewCommand(CDravView* view, uint16_t command) override;
  void SetSlideBaseColour(CDravView* view, bool white) override;
  void ShowSlideAgain(CDravView* view) override;
  void RepaintActivePaneKeepingBackground() override;
  void MarkSlideSetupModified() override;
  DocumentPageFrame GetPageFrame() const override;
  void SetPageFrame(const DocumentPageFrame& frame) override;
  void SetPaperChanged() override { paperChanged_ = true; }
  void SetPageChanged() override { pageChanged_ = true; }
  void RefreshAfterPageChange() override;
  int32_t GetOpenDocumentFile() const override;
  // Whether the page setup changed the paper's size, or the page, since the
  // flags were cleared.
  bool IsPaperChanged() const { return paperChanged_; }
  bool IsPageChanged() const { return pageChanged_; }
  void ClearPageChangeFlags() { paperChanged_ = pageChanged_ = false; }
  CRange* GetRange();
  CSlideSetup* GetSlideSetup();
  // The slide setup when it has been made; null otherwise.
  const CSlideSetup* FindSlideSetup() const { return subObjects_.slideSetup; }
  CSlideSetup* FindSlideSetup() { return subObjects_.slideSetup; }
  COLEObjects* GetOLEObjects();
  CViewObjs* GetViewObjs();
  CAsLines* GetAssistLines();
  CPages* GetPages();
  CCoordinateUnit* GetCoordinateUnit();
  // The panes' drop handler, bound to the document and its selection
  // manager.
  CDropTargetHelper* GetDropHandler();
  // The container of the document's OLE items, made with the document's
  // data through the base's item-container hook; null before.
  CDravItemContainer* GetItemContainer() const;
  // Closes the running objects of the document's linked and embedded items
  // (a changed object saved into its item first); the items stay.
  void CloseAllOleItems();
  // After a load: the linked items whose link updates always take their
  // source again (a link updated on call, a locked one or one shown as an
  // icon stays as read); embedded items keep what the file held.
  void UpdateOleItems();
  // The OLE-object commands allowed or greyed again by the items the
  // document now holds (the link and item rules).
  void RefreshOleCommandStates();
  // Releases the document's own sub-objects in slot order (the macro
  // holder among them).
  void ReleaseSubObjects();
  // The container's automation object: custom ambient 2 when the site
  // offers the custom ambient interface, else the extended control; with a
  // reference for the caller, null when there is none.
  IDispatch* GetHostDispatch();

 protected:
  std::unique_ptr<COleUtlItemContainer> CreateItemContainer() override;
  // The data creation's makers: the figure store (null when it cannot be
  // made), the selection and undo managers, each of which must then
  // initialise, and the edit state block's initialisation. A failure of any
  // raises 0x20209B9 after what was built is released.
  virtual HFDM CreateFigureStore();
  virtual std::unique_ptr<CSelectionManager> CreateSelectionManager();
  virtual std::unique_ptr<CUndoManager> CreateUndoManager();
  virtual bool InitEditState(EditStateBlock& block);

 private:
  // The document's own sub-objects, each holding the document's reference.
  struct SubObjects {
    CPageSetup* pageSetup = nullptr;
    CPages* pages = nullptr;
    CRange* range = nullptr;
    COLEObjects* oleObjects = nullptr;
    CViewObjs* viewObjs = nullptr;
    CAsLines* assistLines = nullptr;
    CCoordinateUnit* coordinateUnit = nullptr;
    CSlideSetup* slideSetup = nullptr;
  };
  SubObjects subObjects_;
  std::unique_ptr<CDropTargetHelper> dropHandler_;
  std::unique_ptr<COleUtlItemContainer> itemContainer_;
  // Makes the item container when missing.
  void CreateItemContainerOnce();

  // Events to the container (DravEvents.cpp). Each fires synchronously and
  // answers the container's by-reference answer where the event has one.
 public:
  // A question: with no texts xbwInquire, else xbwInquireEx with the first
  // nine texts as placeholders; the result the container left, else the
  // initial result.
  LONG FireInquire(LONG messageNo, LONG buttonSetNo, LONG initialResult,
                   std::initializer_list<const char16_t*> texts = {}) override;
  LONG FireInquireEx(LONG messageNo, LONG buttonSetNo, LONG initialResult, int count,
                     const char16_t* const* texts);
  // The host application's "DisplayFullScreen"; false without one.
  bool IsHostFullScreen();
  void FireShortcutMenuRequired(LONG kind, LONG x, LONG y, LONG valign);
  // Points in document coordinates; type 1 is a single point (EX = EY = 0).
  void FireMousePoint(LONG command, LONG type, POINT start, POINT end);
  void FireRepeat();
  void FireGuidance(LONG message);
  void FireOperationGuidance(LONG message);
  void FireWaitGuidance(LONG mode);
  // xbwRenewEditMode with the edit-mode number of the mouse-mode type.
  void FireRenewEditMode(int type);
  void FireReplaceText(const ReplaceTextParams& params);
  // Locking prohibits the window-lock operation code and unlocking allows
  // it (when update is set and the document is no in-place server); then
  // xbwCurrentWindowLock fires.
  void FireCurrentWindowLock(bool lock, bool update);
  // Asks for the other basic edit mode (input mode 1 <-> 2; nothing from any
  // other mode) with the re-entrancy flag set while the event runs.
  void ToggleBasicEditMode();
  // Corners and reference point in user units.
  void FireStartPartPrint(double x1, double y1, double x2, double y2, double x, double y);
  PartPrintRegion ToPartPrintRegion(double x1, double y1, double x2, double y2, double x,
                                    double y) const;
  // The command-method context's current macro figure: the figure whose
  // macro the host runs while xbwRequireFigMacro is out; -1 otherwise.
  static constexpr int32_t kNoMacroFigure = -1;
  void SetMacroFigure(int32_t figure) { macroFigure_ = figure; }
  int32_t GetMacroFigure() const { return macroFigure_; }
  // Only for type 1 or 2 and a name; longer names are cut to 31 units.
  void FireRequireFigMacro(LONG type, const char16_t* name);
  // Reports the page slot shown as a number relative to the first ordinary
  // page (background pages count below 1).
  void FireChangePage(int pageIndex);
  // While host-notify mode is on: posts the end-of-drawing notice with
  // value to the active view's window (the view then fires xbwEndDrawing)
  // and sets the selection modes' state word to 31.
  void PostHostNotify(LPARAM value);
  void FireEndDrawing(BOOL cancel);
  // The help context the container leaves for the hit position (initially
  // helpContext).
  LONG FireOnHelpHitTest(LONG hitPosition, LONG helpContext);
  // One boolean per group, TRUE where the group's bit is set; attribute
  // changes fire only when one of bits 0 to 9 is set.
  void FireInputStyleChanged(uint32_t changedGroups);
  void FireAttributeChanged(uint32_t changedGroups);
  // Select: the count and whether the selected figures' own line, fill and
  // dot attributes are mixed.
  void FireSelect(LONG count, BOOL borderMixed, BOOL interiorMixed, BOOL dotMixed);
  // The macro-driven input modes' points, in user coordinates.
  void FireInputPoint(BOOL decide, double x, double y);
  void FireInputRegion(BOOL decide, double left, double top, double right, double bottom);
  void FireInputBoxPoint(BOOL decide, double x, double y);
  void FireRegion(BOOL decide);
  void FireWaitMouseButton(BOOL decide);
  // Plain events: fired with the values as given.
  void FireXbwError(LONG innerErrCode, LONG bwErrCode);
  void FireCreateServerToolBars();
  void FireBeforeInplaceClient();
  void FireLeaveInplaceClient();
  void FireInquirePassword(IDispatch* document);
  void FireScreenButtonClick(LONG button, LONG x, LONG y);
  void FireStartDrag();
  void FireCancelDrag();
  void FirePointStatusChanged(LONG type, LONG status, LONG dialogType);
  void FireDecideCenterParts(LONG mouseX, LONG mouseY, LONG affineX, LONG affineY);
  void FireDecideCenterRefer();
  void FireDecideCenterAffine(LONG x, LONG y);
  void FireRangeUnitChanged(LONG status);
  void FireRangeStatusChanged(LONG status);
  void FireMeasureLineRequestValue(LONG x, LONG y);
  void FireRange(BOOL decide);
  void FireRedisplayRefFigPalette();
  void FireImageEditing(BOOL status);
  void FireHideCommandLine();
  void FireClearGadget();
  void FireShowCoordinateWindow(BOOL show);
  void FireChangeReferEditFigNumber(LONG figureNumber);
  void FireReplacePicture();
  void FireReplaceVideo();
  void FireReplaceTelop();
  void FireReplaceImage();
  void FireReplaceReference(short referenceNumber);
  void FireReplaceFigure();
  void FireApplyFigProp(LONG type);
  void FireStdFunction(LONG type);
  void FireStdFuncGuidance(LONG type);
  // View command 32789: copies and clears the current mode's pending notice
  // and fires its event (see PendingPointNotice); 0 when none is pending.
  int FirePendingModeNotice();
  // Measuring's result text (code page 932), converted into 64 UTF-16 units
  // (longer results are cut).
  void FireMeasure(LONG mode, LONG type, const char* text);
  // A measure mode's new value text (code page 932, at most 52 bytes, cut at
  // a character boundary); InputMode is bit 6 of the mode's flags.
  void FireChangeMeasureValue(uint32_t modeFlags, const char* text);
  // Files dropped at a point in document coordinates: the names go to the
  // container in a new string collection, the point in user units x 100
  // (truncated). Raises 0x20209BD when the collection cannot be made.
  void FireDropFiles(int count, const char16_t* const* names, POINT point);
  // An ActiveX frame fired an event of its own: its object, the event's
  // name, the argument count and the arguments' collection.
  void FireDelegate(IDispatch* object, const char16_t* eventName, LONG argc, const VARIANT& argv);
  // The macros attached to a pasted part: the figure's attached blocks 3
  // and 4 (64 bytes each, UTF-16, a block without NUL gives its 32 units).
  void FireMacroByPasteParts(const uint8_t* figureMacro, const uint8_t* editMacro);
  // The same for a figure of a page of the document (records up to the
  // composite limit); 0 and nothing fired when the figure cannot be read.
  int FireMacroByPastePartsOf(int page, int figureIndex);
  // An OLE frame became UI-active or stopped being it: with an active view
  // and the frame's automation object, the view's operation codes follow
  // (a chart frame has its own) and the event fires.
  void FireFrameUIActiveChanged(bool active, IDispatch* frame, bool chartFrame);
  // The sheet, printable area, work area and display of a pane in document
  // coordinates (see ScrollPaletteRects); display is the pane's client
  // rectangle already converted.
  ScrollPaletteRects ComputeScrollPaletteRects(bool layoutDisplay, const RECT& display) const;
  void FireRedrawScrollPallet(const ScrollPaletteRects& rects);
  // The scroll palette of pane (null: the active pane) for the application's
  // active document: the pane must be the active view's active pane; fires
  // when force is set or a layout-changed flag of the document or of the
  // pane is set. Clears the pane's flag when it fired and both document
  // flags in any case; 1 when it fired.
  int FireRedrawScrollPallet(CEditPane* pane, bool force);
  // The document's two layout-changed flags: the work area changed (the
  // work-space setters set it) and the page layout changed.
  static constexpr int kLayoutChangedWorkArea = 0;
  static constexpr int kLayoutChangedPage = 1;
  void MarkLayoutChanged(int which) { layoutChanged_.at(static_cast<size_t>(which)) = 1; }
  bool IsLayoutChanged(int which) const { return layoutChanged_.at(static_cast<size_t>(which)); }
  DravEventState& EventState() { return eventState_; }

  // Display values the view states report. The document members that
  // change them (with their redraws) store through these.
  int32_t GetForePageOutline() const { return forePageOutline_; }
  void StoreForePageOutline(int32_t on) { forePageOutline_ = on; }
  int32_t GetDisplaySnapshot() const { return displaySnapshot_; }
  void StoreDisplaySnapshot(int32_t on) { displaySnapshot_ = on; }
  // xbwViewerMode: while set the document is only shown, and the views
  // report its margins as not shown.
  int32_t GetViewerMode() const { return viewerMode_; }
  void StoreViewerMode(int32_t on) { viewerMode_ = on; }

  // What the panes read of the document's display: the page lock (16-bit;
  // page changes are refused while it is set), DisplayContents (while 0
  // only records marked to be drawn regardless are drawn at once), the two
  // background-page switches (background pages are drawn behind a page
  // while both are on), the view-object switch (DisplayView, the panes keep
  // view marks while it is on), the slide mode, and the page the document
  // shows as its current one.
  int16_t GetPageLock() const { return pageLock_; }
  void SetPageLock(int16_t lock) { pageLock_ = lock; }
  // The mouse-input lock: while it is 1 the panes swallow every mouse
  // message (nothing reaches a mode, the view or default processing).
  uint8_t GetMouseInputLock() const { return mouseInputLock_; }
  void SetMouseInputLock(uint8_t lock) { mouseInputLock_ = lock; }
  int32_t GetDisplayContents() const { return displayContents_; }
  void SetDisplayContents(int32_t on) { displayContents_ = on; }
  int32_t GetShowBackPages() const { return showBackPages_; }
  void SetShowBackPages(int32_t on) { showBackPages_ = on; }
  int32_t GetBackPageSwitch() const { return backPageSwitch_; }
  void SetBackPageSwitch(int32_t on) { backPageSwitch_ = on; }
  int32_t GetDisplayView() const { return displayView_; }
  void SetDisplayView(int32_t on) { displayView_ = on; }
  bool IsSlideMode() const { return slideMode_; }
  void SetSlideMode(bool on) { slideMode_ = on; }
  int GetCurrentPage() const override { return currentPage_; }
  void SetCurrentPage(int page) override { currentPage_ = page; }
  // The plane settings of a page slot (the special page's own for the
  // special slot); null outside the slots.
  const PagePlaneSettings* GetPageObject(int page) const;
  PagePlaneSettings* GetPageObject(int page);
  // The scale guides of a page's object: entry index removed (the
  // document modified, its redo state dropped), 0 when the page or the
  // entry does not exist; and entry index, null when there is none.
  int RemoveScaleGuide(int page, int index);
  const ScaleGuide* GetScaleGuide(int page, int index) const;
  // The slot of a page object: the special page's slot for its object,
  // else its 1-based place in the page list; -1 for an object the
  // document does not hold.
  int GetPageObjectSlot(const PagePlaneSettings* settings) const;
  // What a page object's setter changed (PagePlanesChanged).
  static constexpr int kPagePlaneInput = 1;
  static constexpr int kPagePlaneView = 2;
  static constexpr int kPagePlaneSelect = 3;
  static constexpr int kPagePlaneBackPages = 4;
  // A page object of slot changed one of its masks: every pane showing
  // the slot takes the value over, panes of kind 3 excepted.
  void PagePlanesChanged(int slot, int what, uint16_t value);

  // Page operations (DravDocPageOperations.cpp). Pages are named by a group
  // (0 the pages, any other value the background pages) and a 1-based
  // position in it. The page and background-page counts never change: an
  // insertion pushes the group's last pages out, a deletion leaves empty
  // pages at its end. Each changing operation is one undo group holding its
  // record; a store refusal inside it rolls the page set back and
  // propagates. 1 for done, 0 for refused (nothing recorded then) or
  // failed.
  static constexpr int kPageGroup = 0;
  static constexpr int kBackPageGroup = 1;
  int GroupSlot(int group, int position) const {
    return group == kPageGroup ? position + backPages_ : position;
  }
  int GroupLastSlot(int group) const {
    return group == kPageGroup ? backPages_ + pages_ : backPages_;
  }
  int GetPageCount() const { return pages_; }
  int InsertPages(int group, int position, int count);
  // Delete mode 1 removes the pages (those behind move up), 0 empties them.
  int DeletePages(int group, int position, int count, int deleteMode);
  int MovePages(int destinationGroup, int destination, int sourceGroup, int first, int last,
                int markedCount);
  // Insert mode 1 inserts the copies before the destination, any other
  // value adds them to the destination pages' figures; with the OLE copy
  // flag the items of copied frames are duplicated.
  int CopyPages(int destinationGroup, int destination, int sourceGroup, int first, int last,
                int insertMode, int repeat, int oleCopy);
  // Deletes the figures of the planes in the mask (bit n-1 for plane n)
  // from count page slots from first; a page left empty is removed (delete
  // mode 1) or cleared. A mask of 0 raises 0x2020F20; with the ask flag the
  // container is asked first and any answer but 5 ends the call with 1.
  static constexpr shared::DocumentErrorCode kNoPlaneMaskError = 0x2020F20;
  static constexpr LONG kDeletePlanesQuestion = 0x2020F22;
  int DeletePlanes(int first, int count, uint16_t planeMask, int deleteMode, int ask);
  // Gives the figures of a page slot whose plane is an old number the
  // matching new number (low byte).
  int RenumberPlanes(int page, const int16_t* oldNumbers, const int16_t* newNumbers, int length);
  // Empties every page (one undo group of category 57 with undo 1).
  static constexpr int kClearPagesCategory = 57;
  int ClearAllPages(int undo, int redraw);
  // Starts the document over: every page cleared without undo, the undo
  // history dropped, the panes' display state reset, the document state
  // initialised again (even for a loaded document when documentState is
  // nonzero), the slide settings taken from the application's template
  // unless the document runs embedded, and the macros let go. 1, or 0 when
  // clearing or initialising fails.
  int ResetDocumentContents(int documentState, int redraw);
  // The four 16-bit values of a page's settings: input plane, view planes,
  // select planes, background pages; 0 for a slot without settings.
  int GetPageSettings(int page, uint16_t out[4]) const;
  // What a copied page takes over from its source's settings: input plane,
  // background pages, view planes, select planes, assist-line mask and the
  // ruler guides (bound to the target). The rest of the target stays.
  static void CopyPageSettings(PagePlaneSettings* target, const PagePlaneSettings& source);

  // Names of planes and background pages (16 characters at most, or up to
  // the limit given; longer texts are cut), numbered from 1; FALSE outside
  // 1-14, respectively the background-page count.
  static constexpr size_t kKeptNameUnits = 16;
  BOOL SetBackPageName(int n, std::u16string_view text, size_t limit = kKeptNameUnits);
  BOOL GetBackPageName(int n, std::u16string* text) const;
  BOOL SetPlaneName(int n, std::u16string_view text, size_t limit = kKeptNameUnits);
  BOOL GetPlaneName(int n, std::u16string* text) const;
  // Slot n (from 1) opens an empty name and the names behind move one slot
  // up (the last one is lost).
  void InsertBackPageName(int n);
  // With shift the names after n move one slot down and the last becomes
  // empty; without it only n is cleared.
  void DeleteBackPageName(int n, int shift);
  // The names of background pages first..last move to start at to (outside
  // first..last); the others close the gap.
  void MoveBackPageNames(int to, int first, int last);
  // With insert, empty names are opened at to first; then the names of
  // first..last are copied to the slots from to on.
  void CopyBackPageNames(int to, int first, int last, int insert);
  // A page designation: an integer value is the page number (the run
  // time's overflow error when it does not fit 16 bits); a string's
  // first four characters "P" and a page 1..P, "B" and a background page
  // k of 1..B (giving k - B), or digits alone (no range check). 1, or 0
  // for anything else.
  static int ParsePageDesignation(const shared::ScriptValue& value, int pages, int backPages,
                                  int16_t* out);
  int ParsePageDesignation(const shared::ScriptValue& value, int16_t* out) const {
    return ParsePageDesignation(value, pages_, backPages_, out);
  }
  // A plane value: an integer is its number; a string its first
  // character's code minus 64 ('A' is 1); other kinds FALSE.
  static BOOL ValueToPlaneNumber(const shared::ScriptValue& value, int* out);
  // The location text of a link source ("P%03d!%05X %05X %05X %05X" or the
  // "B" form) read from its end: the page slot (background pages first) and
  // the rectangle; false for a text too short, a bad digit or a page out of
  // its range.
  bool ParseLinkLocation(std::u16string_view text, int* page, RECT* rect) const;

 private:
  // The store and settings parts of inserting count empty pages at slot
  // first of the group; 1, or 0 (nothing changed) when the settings list
  // lacks entries.
  int InsertPageSlots(int group, int first, int count);
  // Whether the settings list holds an object for every slot up to slot.
  bool HasPageSettingsThrough(int slot) const;
  // Removes (delete mode 1) or clears a page DeletePlanes left empty.
  int RemoveEmptiedPage(int group, int position, int deleteMode);
  // The paste frames appended to page from figure first on get copies of
  // their items (requested ItemAdded), tied to the copied frames.
  void DuplicateCopiedFrameItems(int page, int first);
  static constexpr shared::DocumentErrorCode kPageCopyFailedError = 0x20209BD;

 public:
 private:
  DravEventState eventState_;
  int32_t macroFigure_ = kNoMacroFigure;
  std::array<int32_t, 2> layoutChanged_{};
  int32_t forePageOutline_ = 0;
  int32_t displaySnapshot_ = 1;
  int32_t viewerMode_ = 0;
  int16_t pageLock_ = 0;
  uint8_t mouseInputLock_ = 0;
  int32_t displayContents_ = 1;
  int32_t showBackPages_ = 1;
  int32_t backPageSwitch_ = 1;
  int32_t displayView_ = 0;
  bool slideMode_ = false;
  int currentPage_ = kNewDocumentBackPages + 1;
  CDravFrameItem foundFrameItem_;
  CDravFrameItem selectedFrameItem_;
};

// The container's automation object of document as a run-time object
// (wrapped when it is a plain automation object), with a reference for the
// caller; null without a document or without a container object.
IScriptObject* GetHostDispatchObject(CDravDoc* document);
