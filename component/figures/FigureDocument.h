// The least a figure object asks of the document that owns it: the figure
// store its records belong to, the raising of the store's last error, the
// insertion of a record into a page, the user unit, the work area, the
// document's figure-information object and the commands figures post to
// the view.
// The document implements it, so that the figure classes never depend on
// the document's own library.
#pragma once

#include <cstdint>
#include <memory>

#include "figures/SpecialFigureTextRelayout.h"
#include "bwfdm/FdmTypes.h"

class CBorder;
class CCharStyle;
class CCompositeFigure;
class CDotAppearance;
class CInputSetup;
class CInterior;
class CMLineSetup;
class CShapeInfo;
class CTextFrameStyle;
class IFrameItem;
class CTextSpecialFigure;
struct TraceSettingsRecord;

class IFigureDocument {
 public:
  virtual HFDM FigureStore() const = 0;
  // Raises the store's last error as the document's error; does not return.
  [[noreturn]] virtual void RaiseLastStoreError() = 0;
  // Inserts a copy of record as figure index of a page of the document's
  // page set; 0 when the store refuses.
  virtual int InsertFigure(int page, int index, uint8_t* record) = 0;

  // The document's user unit: positions and lengths to and from it, and the
  // axes counted from the page's far edge.
  virtual double ToUserXReal(int32_t x) const = 0;
  virtual double ToUserYReal(int32_t y) const = 0;
  virtual int32_t FromUserX(double value) const = 0;
  virtual int32_t FromUserY(double value) const = 0;
  virtual double LengthToUser(int32_t length) const = 0;
  // A length in the user unit as a document length, not rounded.
  virtual double LengthFromUser(double length) const = 0;
  virtual bool IsXAxisReversed() const = 0;
  virtual bool IsYAxisReversed() const = 0;
  virtual void GetWorkArea(FDMRECT* rect) const = 0;
  // The information object macros change before it is applied to a figure.
  virtual CShapeInfo* GetShapeInfo() = 0;

  // Posts a view command (WM_COMMAND with the command in wParam) to the
  // window of the document's view; nothing while no view has a window.
  virtual void PostViewCommand(uint16_t command) = 0;

  // Snaps a document point in place through the active pane's point
  // snapping, forced, with the pane's own snap kinds set to kinds for the
  // call and cleared to 0 afterwards; false without an active pane or when
  // the pane does not snap the point.
  virtual bool SnapPointInActivePane(FDMPOINT* point, uint32_t kinds) = 0;
  // The pane the document's selection is shown in: two screen lengths in
  // pixels (horizontal, vertical) converted in place into document lengths
  // at its zoom, and that zoom in tenths of a percent; false (nothing
  // changed) without such a pane.
  virtual bool SelectionPaneDocLengths(int32_t* width, int32_t* height, int16_t* zoom) = 0;

  // The figure information's attribute objects: the document's current
  // border, interior and dot appearance (the defaults copied first), and
  // the change-attribute objects the figure's own attributes are read into.
  // Null when the document has none.
  virtual const CBorder* GetCurrentBorder() = 0;
  virtual const CInterior* GetCurrentInterior() = 0;
  virtual const CDotAppearance* GetCurrentDotAppearance() = 0;
  virtual CBorder* GetChangeBorderObject() = 0;
  virtual CInterior* GetChangeInteriorObject() = 0;
  virtual CDotAppearance* GetChangeDotAppearanceObject() = 0;

  // The trace settings record that freehand input leaves in the document
  // (the smoothing of traces reads it). A document that keeps none answers
  // false, which fails the smoothing; so does the conversion of screen
  // millimetres (at the zoom of the active view's active pane) without an
  // active pane.
  virtual bool GetTraceSettings(TraceSettingsRecord* /*out*/) const { return false; }
  // The join writes its settings into the same record before it converts
  // figures; a document that keeps none ignores them.
  virtual void SetTraceSettings(const TraceSettingsRecord& /*settings*/) {}
  virtual bool ScreenMmToDocLength(double /*millimetres*/, int32_t* /*out*/) const { return false; }

  // What special figures read while they are drawn and rebuilt: the input
  // setup with their parameters (a document that keeps none answers null,
  // and no special figure can be begun), the border the current input
  // gives new figures, and the application's SimpleDrag switch (on: new
  // children keep the attributes of a fresh record).
  virtual CInputSetup* GetInputSetup() { return nullptr; }
  virtual const CBorder* GetInputBorder() { return GetCurrentBorder(); }
  virtual bool IsSimpleDragOn() { return false; }
  // Joins the children of a composite end to end into curves, in place,
  // with the edit commands' join engine (no undo, every option 0): lines
  // and arcs that meet become one curve. Nonzero on success; a document
  // without the engine answers 0.
  virtual int JoinCompositeChildren(CCompositeFigure* /*composite*/) { return 0; }
  // The group texts of a composite's information. Take: the group name and
  // group text of the document's selected figure become the edit setup's.
  // Write: the edit setup's group name and text go into a composite
  // record's attached blocks (raising the writer's errors when they do not
  // fit). A document that keeps no edit setup does neither.
  virtual void TakeSelectedGroupTexts() {}
  virtual void WriteGroupTexts(uint8_t* /*record*/) {}
  // The special figures' text relayout for one placement; null when it
  // cannot start (a document without text frames never starts it).
  virtual std::unique_ptr<SpecialFigureTextRelayout> StartTextRelayout() { return nullptr; }
  // The component's text scaling mode: 0 characters scale with their
  // frames, 1 they keep their size, 2 as 1 with the axes apart.
  virtual int GetTextScalingMode() const { return 0; }
  // Opens the text frame of a text-capable special figure (the figure of
  // the current selection) for editing through the application, as one
  // undo step; a document without selections does nothing.
  virtual void EditSpecialFigureText(CTextSpecialFigure* /*figure*/) {}
  // The line attributes of the figure under a point of the active pane's
  // current page (picked through the working selection); false when no
  // figure with a line lies there or the document has no active pane.
  virtual bool GetBorderOfFigureAt(FDMPOINT /*point*/, CBorder* /*out*/) { return false; }
  // The application's border kept for a group of input commands; null
  // when the document has none.
  virtual const CBorder* GetCommandBorder(int /*group*/) { return nullptr; }
  // The styles measure-line labels take their defaults from: the
  // measure-line setup, the text-frame style and the change character
  // style; null when the document keeps none.
  virtual CMLineSetup* GetMLineSetup() { return nullptr; }
  // The setup the commands that change measure lines take their settings
  // from; null when the document keeps none.
  virtual CMLineSetup* GetChangeMLineSetup() { return nullptr; }
  // The coordinate unit measure-line labels are written in: mode 0
  // millimetres, 1 inches, 2 a custom unit of customScale document units
  // with a power of ten (exponent) shown beside it.
  struct LabelUnit {
    int mode = 0;
    double customScale = 1200.0;
    int16_t exponent = 0;
  };
  virtual LabelUnit GetLabelUnit() const { return {}; }
  // The application's angle snapping: whether it is on, switching it, and
  // a point snapped in place to the nearest step around a reference point
  // (nothing while snapping is off).
  virtual bool IsAngleSnapOn() const { return false; }
  virtual void SetAngleSnapOn(bool /*on*/) {}
  virtual void SnapPointToAngleStep(FDMPOINT /*reference*/, FDMPOINT* /*point*/) {}
  virtual CTextFrameStyle* GetTextFrameStyle() { return nullptr; }
  virtual CCharStyle* GetChangeCharStyle() { return nullptr; }
  // Reads figure index of a page of the document's own page set into
  // buffer with the store's part mask; 0 without such a figure or when it
  // does not fit. Reference figures read the figures they show (page 0).
  virtual int ReadFigure(int /*page*/, int /*index*/, uint8_t* /*buffer*/, int /*size*/,
                         int /*parts*/) {
    return 0;
  }
  // The document's own page set as the store names it (text frames read
  // their fonts and names from its text block); false when it has none.
  virtual bool GetFigurePageSet(FDMPAGESET* /*out*/) const { return false; }
  // Paste frames: the OLE item of an item number, and the item of the
  // single selected paste frame; null when there is none.
  virtual IFrameItem* FindFrameItem(uint32_t /*itemNumber*/) { return nullptr; }
  virtual IFrameItem* GetSelectedFrameItem() { return nullptr; }
  // The state of the document's active view that activating a paste frame
  // reads and changes: whether it has one, whether it prohibits an
  // operation, its slide-show switch and embedded-controls word, hiding its
  // embedded controls, the play state of the document's slide setup and
  // hiding the selection feedback.
  virtual bool HasActiveView() { return false; }
  virtual bool IsViewCommandProhibited(uint32_t /*operation*/) { return false; }
  virtual bool IsSlideShowOn() { return false; }
  virtual int GetEmbeddedControlsWord() { return 0; }
  virtual void UpdateEmbeddedControls(int /*flag*/) {}
  virtual void SetSlidePlayState(int /*state*/) {}
  virtual void HideSelection() {}
  // Writes the input plane of the active view's active pane into the plane
  // byte of record (plane 1 without one).
  virtual void StampInputPlaneOfActivePane(uint8_t* record) { record[0] = 1; }

 protected:
  ~IFigureDocument() = default;
};
