// What the text-frame editor asks of the document whose frames it edits:
// the figure store and the document's own page set (which the re-layout of
// a composite's frames swaps for a temporary one for a moment), the page
// counts and the current page, appending a figure to a page of a page set,
// and the styles new text takes. The document control implements it.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "shared/PageSetRecord.h"
#include "win/Handles.h"
#include "win/WinTypes.h"

class CCharStyle;
class CStringSetup;
class CTextFrameStyle;
class ITextFramePane;

class ITextFrameDocument {
 public:
  virtual HFDM FigureStore() const = 0;
  // The document's own page-set record, which the caller may overwrite and
  // must put back.
  virtual shared::PageSetRecord* EditablePageSet() = 0;
  virtual int GetCurrentPage() const = 0;
  virtual void SetCurrentPage(int page) = 0;
  virtual int GetBackPageCount() const = 0;
  virtual int GetNormalPageCount() const = 0;
  // Appends record as the last figure of a page of pageSet; non-zero when
  // appended.
  virtual int AppendFigureTo(const shared::PageSetRecord* pageSet, int page, uint8_t* record) = 0;
  // The styles new text takes; null when the document keeps none.
  virtual CCharStyle* GetCharStyle() = 0;
  virtual CTextFrameStyle* GetTextFrameStyle() = 0;
  // The program's string search setup; null when there is none.
  virtual CStringSetup* GetStringSetup() { return nullptr; }
  // The change styles whose given members the editor's text commands
  // apply; null when the document keeps none.
  virtual CCharStyle* GetChangeCharStyle() { return nullptr; }
  virtual CTextFrameStyle* GetChangeTextFrameStyle() { return nullptr; }
  // Asks the host to show a message (a message number, a button set, the
  // preset answer); the host's answer.
  virtual LONG FireInquire(LONG messageNo, LONG buttonSetNo, LONG initialResult,
                           std::initializer_list<const char16_t*> texts = {}) = 0;
  // The screen-updating switch (xbwUpdating): while off the editor neither
  // draws nor shows or hides the system caret.
  virtual bool IsScreenUpdating() const { return true; }
  // The pane whose window is window, while it lives; null otherwise.
  virtual ITextFramePane* TextPaneOfWindow(HWND) { return nullptr; }
  // Every pane of every view of the document.
  virtual void ForEachTextPane(const std::function<void(ITextFramePane*)>&) {}
  // Whether the document's input mode is text editing, in which the caret
  // reports the style it stands on; and that report (one bit per changed
  // item, Font first).
  virtual bool IsTextEditingMode() const { return false; }
  virtual void NotifyInputStyleChanged(uint32_t) {}
  // The pane of the active view the edit marks are drawn in (null without
  // one), and the switch that shows them (EditDisplay).
  virtual ITextFramePane* ActiveTextPane() { return nullptr; }
  virtual bool IsEditDisplay() const { return true; }
  // The page's rectangle in document units: how far a one-line frame that
  // follows its text may grow. False without a page (the frame then grows
  // as far as a frame can).
  virtual bool TextPageExtent(FDMRECT* /*rect*/) const { return false; }
  // Shows page in the active view's pane (a search moved to a frame there).
  virtual void ShowTextPage(int /*page*/) {}

  // ---- Opening a frame for editing and writing it back ----
  // Posting an update code greys the operations the host ties to it,
  // cancelling frees them.
  virtual void PostUpdateCode(uint32_t) {}
  virtual void CancelUpdateCode(uint32_t) {}
  virtual bool IsModified() const { return false; }
  virtual void SetModified() {}
  // Puts the modified flag back to was when it is false (a frame opened and
  // closed without a change leaves the document as it found it).
  virtual void RestoreModified(bool /*was*/) {}
  // Holds off (hold) or lets run again the automatic backup.
  virtual void HoldAutoBackup(bool /*hold*/) {}
  // Selection slot work for the open frame: slot emptied and given figure
  // index of page (index -1: left empty), the slot made the current
  // selection, the selection's feedback hidden.
  virtual void SelectFrameInSlot(int /*slot*/, int /*page*/, int /*index*/) {}
  virtual void MakeSlotCurrent(int /*slot*/) {}
  virtual void HideSelectionFeedback() {}
  // Invalidates rect (document units) in the panes that show page.
  virtual void InvalidateTextFrameArea(int /*page*/, const FDMRECT& /*rect*/) {}
  // Invalidates rect (document units) in every pane of every view, and
  // has every pane paint what is invalid at once.
  virtual void InvalidateAllPanes(const FDMRECT& /*rect*/) {}
  virtual void UpdateAllPaneWindows() {}
  // The first figure of the current selection when the selection holds
  // exactly one text frame, with its page; -1 otherwise.
  virtual int SoleSelectedTextFrame(int* /*page*/) { return -1; }
  // The undo step of writing a frame: with a before-image (the frame's
  // whole stored record as it was when opened) one group of the text-frame
  // edit; without one a plain operation. EndFrameUndo closes it, AbortFrameUndo
  // rolls it back.
  virtual void BeginFrameUndo(const std::vector<uint8_t>* /*beforeImage*/) {}
  virtual void EndFrameUndo(bool /*group*/) {}
  virtual void AbortFrameUndo() {}
  // The figures on page of the document's page set, and the plain undo
  // group a new frame enters the page in (closed by EndFrameUndo (true),
  // rolled back by AbortFrameUndo).
  virtual int CountFiguresOnPage(int /*page*/) { return 0; }
  virtual void BeginNewFrameUndo() {}

 protected:
  ~ITextFrameDocument() = default;
};
