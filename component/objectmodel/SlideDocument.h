// ISlideDocument and IPageSetupDocument: what the slide setup and the page
// setup ask of the document they belong to. The document control
// implements both; the objects reach them through SlideDocumentOf and
// PageSetupDocumentOf, which need only the control's declaration, so the
// two classes stay usable as plain records where no control is linked.
#pragma once

#include <cstdint>

class CDravDoc;
class IAttributeDocument;
class CDravView;

class ISlideDocument {
 public:
  // The view a show starts on: the document's active view, or null.
  virtual CDravView* GetSlideShowView() = 0;
  virtual int GetSlideBackPageCount() const = 0;
  virtual void FireSlideWaitGuidance(long mode) = 0;
  // Switches view to the slide show from page slot (on) or back to its
  // panes (off); an exception of the view passes on.
  virtual void SwitchSlideShow(CDravView* view, bool on, int slot) = 0;
  // The document's input mode; 1 when the mode was installed or kept.
  virtual int SwitchSlideInputMode(int type) = 0;
  virtual int GetSlidePreviousInputMode() const = 0;
  // Withdraws an update code and fires the repeat event of the current
  // input mode.
  virtual void WithdrawSlideUpdateCode(uint32_t code) = 0;
  virtual void FireSlideRepeat() = 0;
  // Whether the host asked to be told when an operation ends.
  virtual bool IsSlideHostNotifyMode() const = 0;
  // Posts WM_COMMAND with command to the view's window.
  virtual void PostSlideViewCommand(CDravView* view, uint16_t command) = 0;
  // The base colour of the view's panes; the current slide rendered and
  // shown again.
  virtual void SetSlideBaseColour(CDravView* view, bool white) = 0;
  virtual void ShowSlideAgain(CDravView* view) = 0;
  // Repaints the active pane without erasing it.
  virtual void RepaintActivePaneKeepingBackground() = 0;
  virtual void MarkSlideSetupModified() = 0;

 protected:
  ~ISlideDocument() = default;
};

struct DocumentPageFrame;

class IPageSetupDocument {
 public:
  // The document's page frame (DocumentUnit), read and written whole.
  virtual DocumentPageFrame GetPageFrame() const = 0;
  virtual void SetPageFrame(const DocumentPageFrame& frame) = 0;
  virtual void SetPaperChanged() = 0;
  virtual void SetPageChanged() = 0;
  // After the page setup changed the page: the unit digits refreshed,
  // every pane reset and the document marked modified with its redo state
  // cleared.
  virtual void RefreshAfterPageChange() = 0;
  // The use of the document's file (bwvda), kVdaNoHandle for none.
  virtual int32_t GetOpenDocumentFile() const = 0;

 protected:
  ~IPageSetupDocument() = default;
};

// The interfaces of the document control, for the document-level objects
// that keep the control (the attribute objects keep the interface itself).
ISlideDocument& SlideDocumentOf(CDravDoc* document);
IPageSetupDocument& PageSetupDocumentOf(CDravDoc* document);
// Null for no document.
IAttributeDocument* AttributeInterfaceOf(CDravDoc* document);
