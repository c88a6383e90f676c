#include "files/WindowLayout.h"

#include <vector>

#include "files/DocStreams.h"
#include "files/DocumentFileContext.h"
#include "files/RecordBuffer.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPaneViewState.h"

namespace {

constexpr uint32_t kCountBytes = 4;
constexpr int16_t kUnsplit = 0;
constexpr int16_t kSplitSideBySide = 1;
constexpr int16_t kSplitOneAboveTheOther = 2;

uint32_t WriteCount(VdaHandle stream, uint32_t count) {
  CRecordBuffer b;
  b.Reserve(kCountBytes);
  b.PutU32(count);
  return b.WriteTo(stream);
}

bool ReadCount(VdaHandle stream, uint32_t* count) {
  CRecordBuffer b;
  b.Reserve(kCountBytes);
  if (b.ReadFrom(stream, kCountBytes) != kCountBytes) return false;
  *count = b.GetU32();
  return true;
}

std::vector<CEditPane*> PanesOf(const CDravView& view) {
  std::vector<CEditPane*> panes;
  for (POSITION p = view.GetFirstPanePosition(); p;) panes.push_back(view.GetNextPane(p));
  return panes;
}

// The panes and split managers a file keeps are those of the normal
// layout, the one split managers hold and edit panes join: while the view
// shows another layout (thumbnails, a slide show, a figure-stepping
// display), its normal list is the one written and read all the same. The
// view's pane services work on the list of the layout it shows, so the
// normal one is shown to them for as long as this lives.
class NormalLayoutShown {
 public:
  explicit NormalLayoutShown(CDravView& view) : view_(view), shown_(view.GetLayout()) {
    view_.SetLayout(CDravView::kLayoutNormal);
  }
  ~NormalLayoutShown() { Restore(); }
  NormalLayoutShown(const NormalLayoutShown&) = delete;
  NormalLayoutShown& operator=(const NormalLayoutShown&) = delete;
  void Restore() { view_.SetLayout(shown_); }

 private:
  CDravView& view_;
  int16_t shown_;
};

}  // namespace

int WriteWindowLayout(CDravView& view, const DocumentTransferOptions& options, VdaHandle storage) {
  const bool single = options.transferKind == transfer_kind::kInternal || view.GetLayout() == 1;
  NormalLayoutShown normal(view);
  {
    DocElement split(DocElement::Kind::kStream);
    CreateDocStream(storage, kSplitStream, split.Out(), kDocStreamPlain);
    if (!view.WriteSplitElement(split.get(), single)) return 0;
  }
  DocElement pane(DocElement::Kind::kStream);
  CreateDocStream(storage, kPaneStream, pane.Out(), kDocStreamPlain);
  ViewStateSaveOptions saveOptions;
  saveOptions.saveKind = options.transferKind == transfer_kind::kWholeDocument
                             ? ViewStateSaveOptions::kSaveKindDocument
                             : ViewStateSaveOptions::kSaveKindTemplate;
  std::vector<CEditPane*> panes = PanesOf(view);
  if (single) {
    CEditPane* active = view.GetActivePane();
    if (!active) return 0;
    panes = {active};
  }
  WriteCount(pane.get(), static_cast<uint32_t>(panes.size()));
  for (CEditPane* p : panes) {
    if (!p->WriteViewState(saveOptions, pane.get())) return 0;
  }
  return 1;
}

int ReadWindowLayout(CDravView& view, VdaHandle storage, int generation) {
  DocElement pane(DocElement::Kind::kStream);
  if (!TryOpenDocStream(storage, kPaneStream, &pane)) return 1;
  DocElement split(DocElement::Kind::kStream);
  if (!TryOpenDocStream(storage,
                        generation >= kFirstCurrentGeneration ? kSplitStream : kOlderSplitStream,
                        &split)) {
    return 1;
  }
  NormalLayoutShown normal(view);
  uint32_t count = 0;
  if (!ReadCount(pane.get(), &count) || count > kMostLayoutPanes) return 0;
  while (static_cast<uint32_t>(view.GetPaneCount()) < count) {
    if (!view.CreatePane(CEditPane::kKindEdit)) return 0;
  }
  if (view.m_hWnd && !view.CreatePaneWindows()) return 0;
  std::vector<CEditPane*> panes = PanesOf(view);
  for (uint32_t i = 0; i < count; ++i) {
    if (!panes[i]->ReadViewState(pane.get(), generation)) return 0;
  }
  pane.Close();
  if (!view.ReadSplitElement(split.get())) return 0;
  split.Close();
  if (view.GetFirstSplitterPosition()) {
    for (CEditPane* p : PanesOf(view)) {
      if (!view.FindSplitterOfPane(p)) view.RemovePane(p);
    }
  }
  normal.Restore();
  CDravDoc* document = view.GetDocument();
  if (document && document->GetViewerMode()) document->RedrawAllPanes();
  if (view.m_hWnd) {
    RECT client{};
    view.GetClientRect(&client);
    view.RecalcPaneLayout(0, client.right - client.left, client.bottom - client.top);
    // The panes have their final sizes only now: each is scrolled back to
    // where the file had it.
    for (CEditPane* p : PanesOf(view)) p->ShowRestoredPosition();
  }
  return 1;
}

int16_t ViewSplitState(const CDravView* view) {
  if (!view || !view->GetFirstSplitterPosition()) return kUnsplit;
  return view->GetSplitOrientation() == 0 ? kSplitSideBySide : kSplitOneAboveTheOther;
}

void ApplySplitState(CDravView& view, int32_t state) {
  if (state == kSplitSideBySide) view.SetSplitOrientation(0);
  if (state == kSplitOneAboveTheOther) view.SetSplitOrientation(1);
}
