/*
 * Edits the records of the selected figures so that they carry, or lose, up to four attached
 * blocks. The base class's check hook, overridden here, settles whether there is anything to
 * write; Execute then walks the selection, reads each record whole into memory, passes it through
 * WriteValues and puts the result back into the store. WriteValues understands composite records
 * only, so Execute first turns every other accepted figure into one, or fetches the composite a
 * reference points to. The optional values in values_ are set by the constructors and only read
 * afterwards.
 */
#include "edit/GroupInfoCommand.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "edit/CommandRecords.h"
#include "edit/CompositeTextCommand.h"
#include "edit/FigureDataUndo.h"
#include "edit/FigureListEditor.h"
#include "edit/UndoManager.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/ReferenceRecord.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SelectionRecords.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/services/DocumentError.h"

using shared::FigureKind;
using Record = std::vector<uint8_t>;

namespace {

using namespace command_records;

// What a plain figure adds when it is wrapped: the composite's head and
// one table entry.
constexpr int64_t kWrapBytes = 54;
// What the size check counts for blocks not yet present.
constexpr int64_t kNewNameBytes = 20;
constexpr int64_t kNewMacroBytes = 67;
constexpr int64_t kTextBlockHeadBytes = 4;
// Frames larger than a simple figure may carry the blocks up to this size.
constexpr int kLargeFrameLimit = 28000;

// The attached keys are a bit mask in one 16-bit word, so the record has to be a composite; in
// another kind those bytes mean something else.
bool HasKey(const Record& composite, int key) {
  return (shared::ReadU16LE(composite.data() + figures::kCompositeAttachedKeysAt) &
          figures::AttachedKeyBit(key)) != 0;
}

// Rounds an odd length up to the next even one: 5 gives 6, 8 stays 8.
int64_t Even(size_t n) { return static_cast<int64_t>(n + (n & 1)); }

// The composite's group name without its zero fill; empty without one.
std::string NameOf(HFDM store, const Record& composite) {
  if (!HasKey(composite, figures::kGroupNameKey)) return {};
  // The extra zero byte and the bounded strnlen cover a name that fills its block completely and
  // so has no terminator of its own.
  char name[figures::kGroupNameBytes + 1] = {};
  FdmGetFigureData(store, composite.data(), figures::kGroupNameKey, name, figures::kGroupNameBytes);
  return std::string(name, strnlen(name, figures::kGroupNameBytes));
}

}  // namespace

// Takes one flag at a time. A combination such as 3 matches no case and leaves all four values
// unset, which CheckTargetsExist answers with 0.
CGroupInfoCommand::CGroupInfoCommand(CDravDoc* document, std::string value, int which)
    : CEditCommand(document) {
  switch (which) {
    case kNameValue:
      values_.groupName = std::move(value);
      break;
    case kTextValue:
      values_.groupText = std::move(value);
      break;
    case kFigureMacroValue:
      values_.figureMacro = std::move(value);
      break;
    case kEditMacroValue:
      values_.editMacro = std::move(value);
      break;
    default:
      break;
  }
}

int CGroupInfoCommand::CheckTargetsExist() {
  // Tests whether a value was given, not whether it has characters: an empty string is a request
  // to remove the block and must go on.
  if (!values_.groupName && !values_.groupText && !values_.figureMacro && !values_.editMacro) {
    return 0;
  }
  CEditCommand::CheckTargetsExist();
  // Macros alone pass with any number of figures selected; only a name or a text is tied to a
  // single one.
  if ((values_.groupName || values_.groupText) && GetTarget()->GetCount() > 1) {
    ThrowDocumentError(kOneFigureOnlyError);
  }
  return 1;
}

// Reads the old name out of the record, so it must run before WriteValues changes that record. The
// order inside matters too: an unchanged name is accepted before the list is searched, or else
// writing the same name again could be refused as taken.
void CGroupInfoCommand::CheckReferenceName(const Record& referred) const {
  if (!values_.groupName) return;
  const std::string& name = *values_.groupName;
  if (name.empty()) ThrowDocumentError(kEmptyReferenceNameError);
  if (name == NameOf(GetDocument()->GetStore(), referred)) return;
  CFigureListEditor list(GetDocument());
  if (list.FindReferenceByName(name.data(), static_cast<int>(name.size())) >= 0) {
    ThrowDocumentError(kNameTakenError);
  }
}

// Estimates the final size before changing anything, then lets CCompositeTextCommand write block
// by block. For a 1000-byte composite with no blocks, a name and a 5-byte text count as 1000 + 20
// + 6 + 4 = 1030. The record is the caller's copy in memory, so a throw from here leaves the
// stored figure as it was.
void CGroupInfoCommand::WriteValues(Record& composite) const {
  HFDM store = GetDocument()->GetStore();
  int64_t size = shared::ReadU16LE(composite.data() + figures::kLengthAt);
  if (values_.groupName && !HasKey(composite, figures::kGroupNameKey)) size += kNewNameBytes;
  if (values_.figureMacro && !HasKey(composite, figures::kFigureMacroKey)) size += kNewMacroBytes;
  if (values_.editMacro && !HasKey(composite, figures::kEditMacroKey)) size += kNewMacroBytes;
  if (values_.groupText) {
    size += Even(values_.groupText->size());
    // An existing text block is replaced, so its present length comes off the total; a new one
    // costs its head as well.
    size += HasKey(composite, figures::kGroupInfoKey)
                ? -FdmGetFigureData(store, composite.data(), figures::kGroupInfoKey, nullptr, 0)
                : kTextBlockHeadBytes;
  }
  if (size > shared::kMaxCompositeBytes) {
    ThrowDocumentError(values_.groupText ? kNoRoomForTextError : kNoRoomError);
  }
  // The writer works in place through a bare pointer, so the buffer is given full size first and
  // cut back to the length word at the end.
  composite.resize(shared::kMaxCompositeBytes);
  // Holds pointers to the optionals, so no text is copied. Each pass works on the record as the
  // passes before it left it.
  const std::pair<const std::optional<std::string>*, int> blocks[] = {
      {&values_.groupName, kNameValue},
      {&values_.groupText, kTextValue},
      {&values_.figureMacro, kFigureMacroValue},
      {&values_.editMacro, kEditMacroValue}};
  for (const auto& [value, flag] : blocks) {
    if (!*value) continue;
    switch (CCompositeTextCommand(store, **value, flag).Run(composite.data())) {
      case CCompositeTextCommand::kWritten:
        break;
      case CCompositeTextCommand::kTooLargeText:
        ThrowDocumentError(kNoRoomForTextError);
      case CCompositeTextCommand::kTooLarge:
        ThrowDocumentError(kNoRoomError);
      default:
        ThrowDocumentError(edit_error::kCommandFailed);
    }
  }
  composite.resize(shared::ReadU16LE(composite.data() + figures::kLengthAt));
}

int CGroupInfoCommand::Execute(void* argument) {
  CSelection* target = GetTarget();
  CDravDoc* document = GetDocument();
  if (!target || !document) return 0;
  if (!document->OnBeforeChangeFigure()) return 0;
  HFDM store = document->GetStore();
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  const FDMPAGESET set = ToStorePageSet(pageSet);
  bool skippedForSize = false;
  bool skippedFrames = false;
  for (CSelection::Position node = target->Head(); node != target->End();) {
    // Also moves node on to the next figure, which is why the loop head has no step and the
    // continue statements below are enough.
    const int n = target->NextFigureNumber(node);
    if (n < 0) return 0;
    int kind = 0;
    int size = 0;
    if (!FdmGetFigureInfo(store, &set, page, n, &kind, &size)) return 0;
    if (IsFrameKind(kind)) {
      skippedFrames = true;
      continue;
    }
    const bool composite = kind == KindCode(FigureKind::Composite);
    const bool reference = kind == KindCode(FigureKind::Reference);
    const bool largeFrame =
        kind >= KindCode(FigureKind::TextFrame) && kind <= KindCode(FigureKind::LargeTextFrame);
    const int limit =
        largeFrame ? kLargeFrameLimit : static_cast<int>(shared::kMaxSimpleFigureBytes);
    // Composites and references are exempt because they are not wrapped. A size equal to the limit
    // still passes.
    if (!composite && !reference && size > limit) {
      if (!argument) ThrowDocumentError(kFigureTooLargeError);
      skippedForSize = true;
      continue;
    }
    Record record;
    if (!ReadWholeFigure(document, pageSet, page, n, &record)) return 0;
    if (reference) {
      // The referred figure carries the values; the reference stays.
      const int source = shared::ReadU16LE(record.data() + figures::kReferenceSourceAt);
      Record referred;
      // The referred figure is looked up in the document's own page set, on kReferredPage, and not
      // on the page of the selection.
      if (!ReadWholeFigure(document, document->GetPageSet(), kReferredPage, source, &referred))
        return 0;
      if (RecordKind(referred.data()) != KindCode(FigureKind::Composite)) return 0;
      CheckReferenceName(referred);
      WriteValues(referred);
      if (!document->ReplaceFigure(kReferredPage, source, referred.data())) {
        document->RaiseLastStoreError();
      }
      continue;
    }
    if (!composite) {
      // Has to come before the splice, which writes into a buffer of exactly the maximum size. A
      // record of 1000 bytes is counted as 1054.
      if (static_cast<int64_t>(record.size()) + kWrapBytes > shared::kMaxCompositeBytes) {
        ThrowDocumentError(kNoRoomForTextError);
      }
      // The wrapping composite keeps the figure's plane and store mark.
      Record wrap(shared::kMaxCompositeBytes, 0);
      figures::InitCompositeRecord(wrap.data());
      wrap[figures::kPlaneAt] = record[figures::kPlaneAt];
      // Only the store mark is taken from the figure's first word; the other bits stay as
      // InitCompositeRecord set them.
      shared::PutU16LE(wrap.data(), static_cast<uint16_t>(shared::ReadU16LE(wrap.data()) |
                                                          (shared::ReadU16LE(record.data()) &
                                                           figures::kFlagStoreMark)));
      if (!figures::SpliceCompositeChild(store, wrap.data(), 0, record.data(),
                                         figures::kChildFirstWord) ||
          !FdmRefreshFigure(store, wrap.data(), 0)) {
        ThrowDocumentError(edit_error::kCommandFailed);
      }
      wrap.resize(shared::ReadU16LE(wrap.data() + figures::kLengthAt));
      // From here on a wrapped figure is handled like any other composite.
      record = wrap;
    }
    WriteValues(record);
    const uint16_t keys = shared::ReadU16LE(record.data() + figures::kCompositeAttachedKeysAt);
    // Holds when no block besides the kept one is left and there is exactly one child. Giving a
    // plain figure an empty name therefore wraps it and unwraps it again. The test does not ask
    // who made the composite, so a selected one with a single child and no blocks is dissolved as
    // well.
    if ((keys & ~command_records::kKeptBlockBit) == 0 &&
        shared::ReadU16LE(record.data() + figures::kCompositeCountAt) == 1) {
      record.resize(shared::kMaxCompositeBytes);
      figures::UnwrapSingleChild(store, record.data());
      // The record is now the former child's and may be of another kind, so its size is asked for
      // instead of being read from the composite's length word.
      record.resize(figures::RecordByteSize(store, record.data()));
    }
    if (!document->ReplaceFigureIn(&pageSet, page, n, record.data())) {
      document->RaiseLastStoreError();
    }
  }
  // Reported once after the loop, however many figures were skipped.
  if (skippedForSize) document->FireInquire(kSkippedForSizeMessage, 1, 1);
  if (skippedFrames) document->FireInquire(kSkippedFramesMessage, 1, 1);
  return 1;
}

void CGroupInfoCommand::BeginUndoGroup(void*) {
  // A command running inside another's undo group adds no record of its own.
  if (OwnsUndoGroup() && GetUndoManager()) {
    GetUndoManager()->AddRecord(std::make_unique<CFigureDataUndo>(values_));
  }
}
