// CCopyCommand: the selection put on the clipboard as a figure data source
// (see ClipboardCommands.h).
#include <cstring>

#include "edit/ClipboardCommands.h"
#include "edit/FigureTransferSource.h"
#include "edit/WaitGuidance.h"
#include "figures/FrameRecord.h"
#include "interaction/FigureDataSource.h"
#include "interaction/MouseMode.h"
#include "interaction/Selection.h"
#include "interaction/items/SelectionItem.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/SelectionRendering.h"
#include "text/TextFrameEditor.h"
#include "win/Clipboard.h"
#include "win/GlobalMemory.h"

namespace {

// The data source the last copy put on the clipboard.
CFigureDataSource* pendingSource = nullptr;

void ForgetPendingSource() { pendingSource = nullptr; }

// A new copy takes the rendering from the data source before it: what it
// still offers renders no more.
void DetachPendingSource() {
  if (!pendingSource) return;
  pendingSource->SetRenderCallback(nullptr);
  pendingSource->SetDestroyCallback(nullptr);
  pendingSource = nullptr;
}

CLIPFORMAT Own(DravClipboardFormat format) {
  return static_cast<CLIPFORMAT>(TheDravApp().GetClipboardFormat(format));
}

// A copy of the block in a new movable global memory object.
HGLOBAL CopyOf(HGLOBAL block) {
  const SIZE_T size = GlobalSize(block);
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
  void* to = copy ? GlobalLock(copy) : nullptr;
  const void* from = to ? GlobalLock(block) : nullptr;
  if (!from) {
    if (to) GlobalUnlock(copy);
    if (copy) GlobalFree(copy);
    return nullptr;
  }
  std::memcpy(to, from, size);
  GlobalUnlock(block);
  GlobalUnlock(copy);
  return copy;
}

// The open frame's selected text in the own text format; the data source
// keeps a copy of the block to render RTF and the plain texts from.
bool FillWithText(CTextFrameEditor* editor, CFigureDataSource* source) {
  HGLOBAL block = nullptr;
  if (!editor->BuildSelectionTransferObject(&block) || !block) return false;
  HGLOBAL kept = CopyOf(block);
  if (!kept) {
    GlobalFree(block);
    return false;
  }
  STGMEDIUM medium{TYMED_HGLOBAL, {}, nullptr};
  medium.hGlobal = kept;
  source->SetStorageMedium(medium);
  source->CacheGlobalData(Own(DravClipboardFormat::NativeText), block);
  source->DelayRenderData(Own(DravClipboardFormat::RichText));
  source->DelayRenderData(CF_UNICODETEXT);
  source->DelayRenderData(CF_TEXT);
  return true;
}

bool IsSinglePasteFrame(CSelection* target) {
  std::vector<uint8_t> record;
  if (target->GetCount() != 1 || !target->ReadRecord(target->Items().front()->GetNumber(), &record) ||
      record.size() < 4) {
    return false;
  }
  const shared::FigureKind kind = shared::KindOfWord(shared::ReadU16LE(record.data() + 2));
  return kind == shared::FigureKind::PasteFrame || kind == shared::FigureKind::OleFrame;
}

}  // namespace

CCopyCommand::CCopyCommand(CDravDoc* document) : CEditCommand(document) {
  // A copy changes nothing of the document.
  SetOwnsUndoGroup(false);
}

CFigureDataSource* CCopyCommand::GetPendingSource() { return pendingSource; }

int CCopyCommand::CheckTargets() {
  if (CTextFrameEditor* editor = OpenTextFrameEditor(GetDocument())) return editor->HasTextSelection() ? 1 : 0;
  return CEditCommand::CheckTargets();
}

int CCopyCommand::CheckTargetsExist() {
  return OpenTextFrameEditor(GetDocument()) ? 1 : CEditCommand::CheckTargetsExist();
}

bool CCopyCommand::FillSource(CDravDoc* document, CSelection* target, CFigureDataSource* source) {
  source->SetRenderCallback(RenderDataCallback);
  if (CTextFrameEditor* editor = OpenTextFrameEditor(document)) return FillWithText(editor, source);
  FDMRECT region{};
  if (!target->GetRegion(&region) ||
      !figuretransfer::FillWithFigures(document, target, region, source)) {
    return false;
  }
  // The native document is offered in its storage at once (as frame data
  // for one paste frame), in document memory on request.
  const CLIPFORMAT stored = Own(IsSinglePasteFrame(target) ? DravClipboardFormat::FrameData
                                                           : DravClipboardFormat::NativeDocumentCurrent);
  STGMEDIUM cached = source->GetStorageMedium();
  cached.pstg->AddRef();  // the cache's own reference beside the data source's
  FORMATETC offered{stored, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
  source->CacheData(stored, &cached, &offered);
  source->DelayRenderData(Own(DravClipboardFormat::NativeDocument));
  document->OfferSelectionData(source, region, document->IsSlideMode() ? 0 : 1);
  return true;
}

int CCopyCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  if (!TheDravApp().RegisterClipboardFormats()) return 0;
  DetachPendingSource();
  WaitGuidance wait(document);
  auto* source = new CFigureDataSource;
  bool filled = false;
  try {
    filled = FillSource(document, GetTarget(), source);
  } catch (...) {
    source->InternalRelease();
    throw;
  }
  // The clipboard owns the data source from here on.
  if (!filled || FAILED(source->SetClipboard())) {
    source->InternalRelease();
    return 0;
  }
  source->SetDestroyCallback(ForgetPendingSource);
  pendingSource = source;
  FDMRECT region{};
  if (!OpenTextFrameEditor(document) && GetTarget()->GetRegion(&region)) {
    document->SetLastPoint(FDMPOINT{region.left + (region.right - region.left) / 2,
                                    region.top + (region.bottom - region.top) / 2});
  }
  return 1;
}
