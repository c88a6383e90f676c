#include "edit/ReplaceTextCommand.h"

#include <algorithm>
#include <string>

#include "bwfdm/FdmStore.h"
#include "interaction/Selection.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "text/TextFrameEditor.h"
#include "win/PointerHandles.h"

namespace {

// Silent opening by a worker, and the end of a worker after a command.
constexpr int kOpenByWorker = 3;
constexpr int kEndAfterCommand = 7;
// An empty text asks to remove a frame of this fit mode (one that follows
// its text) rather than to restyle it.
constexpr int kFollowsTextFitMode = 2;

const void* Pointed(uint32_t handle) { return BwPointerFromHandle(static_cast<DWORD>(handle)); }

std::u16string TextAt(uint32_t handle, size_t limit) {
  const auto* units = static_cast<const char16_t*>(Pointed(handle));
  if (!units) return {};
  size_t n = 0;
  while (n < limit && units[n] != 0) ++n;
  return std::u16string(units, n);
}

bool IsTextFrameKind(int kind) {
  return kind == static_cast<int>(shared::FigureKind::TextFrame) ||
         kind == static_cast<int>(shared::FigureKind::LargeTextFrame);
}

}  // namespace

int CReplaceTextCommand::Execute(void* argument) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!argument || !document || !target) return 0;
  const auto* words = static_cast<const uint32_t*>(argument);
  // Only the first target figure (the lowest number) is edited.
  int number = -1;
  for (const auto& item : target->Items()) {
    const int n = item->GetNumber();
    if (n >= 0 && (number < 0 || n < number)) number = n;
  }
  if (number < 0) return 0;
  const int page = target->GetPage();
  HFDM store = document->GetStore();
  const FDMPAGESET pageSet = ToStorePageSet(target->GetPageSet());
  int kind = 0;
  int size = 0;
  if (!FdmGetFigureInfo(store, &pageSet, page, number, &kind, &size) || !IsTextFrameKind(kind)) {
    return 0;
  }
  uint8_t header[FDM_HEAD_BYTES] = {};
  if (!FdmSelectPage(store, &pageSet, page) || !FdmReadFigureHeader(store, number, header)) {
    return 0;
  }
  // The store's header keeps left, right, top, bottom.
  const FDMRECT oldArea{shared::ReadI32LE(header + 6), shared::ReadI32LE(header + 14),
                        shared::ReadI32LE(header + 10), shared::ReadI32LE(header + 18)};

  const std::u16string text = TextAt(words[kTextWord], std::u16string::npos);
  CTextFrameEditor::WholeTextSettings settings;
  settings.japaneseFont = TextAt(words[kJapaneseFontWord], kFontNameUnits);
  settings.latinFont = TextAt(words[kLatinFontWord], kFontNameUnits);
  settings.sizeTenths = static_cast<int32_t>(words[kSizeWord]);
  settings.alignment = static_cast<int32_t>(words[kAlignmentWord]);

  CTextFrameEditor editor(document);
  editor.SetOpenedByCommand(true);
  if (!editor.OpenFrameAt(page, number, kOpenByWorker)) {
    editor.SetOpenedByCommand(false);
    return 0;
  }
  bool done = true;
  if (text.empty() && editor.OpenFrameFitMode() == kFollowsTextFitMode) {
    target->RemoveAll();
  } else {
    done = editor.ReplaceWholeText(text, settings);
  }
  document->InvalidatePanesOfPage(page, oldArea);
  editor.EndEditing(kEndAfterCommand);
  editor.SetOpenedByCommand(false);
  if (!done) return 0;
  target->InvalidateRegions();
  document->CancelUpdateCode(kUndoCommandCode);
  // The host's request reads the result word to learn whether the frame
  // was edited.
  SetResult(1);
  return 1;
}
