// The document's numbered macro command object, in its least form: the
// owning document and the redraw helpers the numbered command methods share.
//
// The command methods themselves, their argument conventions and their
// per-topic state come with their subsystem; these helpers only read the
// document pointer.
//
// Rules kept here:
// - The target pane is the active pane of the document's active view; when
//   the document has no active view, the active pane of any of its views
//   (the printing view first, then the first one); null without a view.
// - The "if auto" helpers act only while the component's automatic-redraw
//   setting is on (non-zero). Each answers 1 when it acted and 0 when the
//   setting kept it from acting, so that a caller can tell the two apart.
#pragma once

class CDravDoc;
class CEditPane;

class CMacroCommandSet {
 public:
  explicit CMacroCommandSet(CDravDoc* document) : document_(document) {}

  CDravDoc* GetDocument() const { return document_; }

  CEditPane* GetTargetPane() const;
  // Paints what every pane window has left to paint.
  int UpdateAllPaneWindowsIfAuto() const;
  // Marks every pane for a full repaint.
  int RedrawIfAuto() const;
  // Brings every pane up to date.
  int UpdateAllPanesIfAuto() const;
  // Places every pane's page afresh and repaints it.
  int ResetAllPanesIfAuto() const;

 private:
  bool AutoRedrawOn() const;

  CDravDoc* document_;
};
