// The attribute summary of a document's current selection, built on the
// stack when a document becomes the active one: it fills the change
// attribute sets from the selected figures and reports their attributes to
// the container.
//
// So far it holds its binding: Init succeeds for a document with a
// selection manager, and Run answers 1 after summarising (0 when not
// initialised). The attribute scan and the reports come with the attribute
// sets.
#pragma once

class CDravDoc;
class CSelectionManager;

class CSelectionSummary {
 public:
  CSelectionSummary(CDravDoc* document, CSelectionManager* selection)
      : document_(document), selection_(selection) {}

  bool Init();
  int Run();

 private:
  CDravDoc* document_;
  CSelectionManager* selection_;
  bool initialised_ = false;
};
