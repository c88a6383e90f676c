// Fills of several outlines split into one fill per outline.
#include <algorithm>
#include <memory>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "edit/CommandRecords.h"
#include "edit/ShapeCommands.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "figures/FillRecord.h"
#include "geometry/PlaneMasks.h"
#include "interaction/Selection.h"
#include "interaction/SelectionRecords.h"
#include "objectmodel/attributes/Interior.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/services/DocumentError.h"

using shared::FigureKind;
using Record = std::vector<uint8_t>;

namespace {

using namespace command_records;

// What a piece takes of the split fill's head: the kind word's store bits
// (bits 5 to 15), the words at 8 and 10, the fill flags but bits 0 to 2,
// the high byte of the gradation code word.
constexpr uint16_t kKindWordStoreBits = 0xFFE0;
// Offset in the fill record of a 16-bit word that CopyFillHead hands on to the pieces unchanged.
constexpr int kFillWord8At = 8;
constexpr int kFillWord10At = 10;
// Mask of the fill flags taken from the split fill, bits 3 to 15; bits 0 to 2 stay as the new
// piece has them.
constexpr uint16_t kFillFlagsKeptBits = 0xFFF8;
constexpr uint16_t kHighByte = 0xFF00;
// Special figures of these kinds are drawn from their parameters: their
// fill children stay as they are.
constexpr int kFirstKeptSpecialKind = 44;
constexpr int kLastKeptSpecialKind = 55;
// The test adds the outline count while the fill itself still counts as a child, so the largest
// allowed sum of 201 leaves 200 children. With 150 children and a fill of 51 outlines the sum is
// 201, and 150 - 1 + 51 = 200 remain.
constexpr int kMaxChildrenAfterSplit = 201;

int OutlineCount(const uint8_t* fill) {
  return shared::ReadU16LE(fill + figures::kFillOutlineCountAt);
}

bool IsFill(const uint8_t* record) { return RecordKind(record) == KindCode(FigureKind::Fill); }

// Both arguments are whole fill records, and the target must already be a valid new fill, because
// the masked words are merged into what it holds. Length, outline count and outlines are left
// alone.
void CopyFillHead(const uint8_t* from, uint8_t* to) {
  to[figures::kPlaneAt] = from[figures::kPlaneAt];
  to[figures::kDisplayFlagsAt] = from[figures::kDisplayFlagsAt];
  // Merges under the mask: a piece's word 0x0003 and a source word 0xA025 give 0x0003 | 0xA020 =
  // 0xA023, so the low five bits stay the piece's own.
  const uint16_t kindWord = shared::ReadU16LE(to + figures::kKindWordAt);
  shared::PutU16LE(
      to + figures::kKindWordAt,
      static_cast<uint16_t>((kindWord & ~kKindWordStoreBits) |
                            (shared::ReadU16LE(from + figures::kKindWordAt) & kKindWordStoreBits)));
  shared::PutU16LE(to + kFillWord8At, shared::ReadU16LE(from + kFillWord8At));
  shared::PutU16LE(to + kFillWord10At, shared::ReadU16LE(from + kFillWord10At));
  const uint16_t flags = shared::ReadU16LE(to + figures::kFillFlagsAt);
  shared::PutU16LE(to + figures::kFillFlagsAt,
                   static_cast<uint16_t>(
                       (flags & ~kFillFlagsKeptBits) |
                       (shared::ReadU16LE(from + figures::kFillFlagsAt) & kFillFlagsKeptBits)));
  // Here the low byte stays the piece's own and the high byte comes from the split fill.
  const uint16_t code = shared::ReadU16LE(to + figures::kFillGradationCodeAt);
  shared::PutU16LE(
      to + figures::kFillGradationCodeAt,
      static_cast<uint16_t>((code & ~kHighByte) |
                            (shared::ReadU16LE(from + figures::kFillGradationCodeAt) & kHighByte)));
}

}  // namespace

// Builds one complete fill record per outline, in outline order, without writing to the store. On
// false the list may hold the pieces made so far, so callers must not use it.
bool CSplitFillCommand::SplitFillToBuffer(const uint8_t* fill, std::vector<Record>* pieces) const {
  CDravDoc* document = GetDocument();
  CFillFigure source;
  source.SetDocument(document);
  HeldObject<CInterior> interior(CreateInteriorObject(document));
  if (!interior || !source.SetRecord(fill)) return false;
  int present = 0;
  // The interior is read once from the source and applied to each piece below.
  if (!source.GetInterior(interior.get(), &present)) return false;
  pieces->clear();
  for (int k = 0; k < source.GetOutlineCount(); ++k) {
    Record outline;
    if (!CopyContainerChild(document->GetStore(), fill, k, &outline)) return false;
    std::unique_ptr<CFigureObject> made =
        CreateFigureObject(document, KindCode(FigureKind::Fill), 0, 0);
    // A failed creation gives a null pointer, which the cast passes on, so the one test covers
    // both that and a wrong class.
    auto* piece = dynamic_cast<CFillFigure*>(made.get());
    if (!piece) return false;
    // The head goes in first; whatever SetOutline and ApplyInterior write to the same fields
    // afterwards stands.
    CopyFillHead(fill, piece->GetRecord());
    if (!piece->SetOutline(outline.data()) || !piece->ApplyInterior(*interior)) return false;
    // The bytes are copied out by the record's own length word, because the piece object ends with
    // this pass of the loop.
    const uint8_t* r = piece->GetRecord();
    pieces->emplace_back(r, r + shared::ReadU16LE(r + figures::kLengthAt));
  }
  return true;
}

// Returns the number of pieces, or 0 when the figure cannot be read or split, in which case the
// page is unchanged. The pieces take the numbers from the given one up, so figures above it move
// up by the piece count less one: three pieces at 5 become 5, 6 and 7, and the former 6 becomes 8.
int CSplitFillCommand::SplitFillAt(int number) {
  CDravDoc* document = GetDocument();
  const shared::PageSetRecord pageSet = GetTarget()->GetPageSet();
  const int page = GetTarget()->GetPage();
  Record fill;
  std::vector<Record> pieces;
  if (!ReadWholeFigure(document, pageSet, page, number, &fill) ||
      !SplitFillToBuffer(fill.data(), &pieces)) {
    return 0;
  }
  // The figure is deleted after all its pieces exist in memory, so a split that fails while
  // building them loses nothing.
  if (!document->DeleteFigureFrom(&pageSet, page, number)) document->RaiseLastStoreError();
  for (size_t k = 0; k < pieces.size(); ++k) {
    if (!document->InsertFigureTo(&pageSet, page, number + static_cast<int>(k), pieces[k].data())) {
      document->RaiseLastStoreError();
    }
  }
  return static_cast<int>(pieces.size());
}

// Works on two copies: read stays as stored and gives the children, while composite takes the
// changes. The store is written once at the end, so an error thrown in the loop leaves the stored
// composite as it was.
bool CSplitFillCommand::SplitCompositeAt(int number) {
  CDravDoc* document = GetDocument();
  HFDM store = document->GetStore();
  const shared::PageSetRecord pageSet = GetTarget()->GetPageSet();
  const int page = GetTarget()->GetPage();
  Record read;
  if (!ReadWholeFigure(document, pageSet, page, number, &read)) return false;
  const int specialKind = GetCompositeFigureType(read.data());
  if (specialKind >= kFirstKeptSpecialKind && specialKind <= kLastKeptSpecialKind) return false;
  // Sized for the largest composite because the record grows in place as pieces are inserted.
  Record composite(shared::kMaxCompositeBytes, 0);
  std::copy(read.begin(), read.end(), composite.begin());
  bool split = false;
  // Going from the last child down keeps index i valid in both copies, since a split moves just
  // the children behind it. With fills at 1 and 3, splitting 3 first leaves 1 where it was.
  for (int i = ContainerChildCount(read.data()) - 1; i >= 0; --i) {
    const uint8_t* child = CompositeChildAt(read.data(), i);
    if (!IsFill(child) || OutlineCount(child) < 2) continue;
    if (ContainerChildCount(composite.data()) + OutlineCount(child) > kMaxChildrenAfterSplit) {
      ThrowDocumentError(kTooManyChildrenError);
    }
    Record fill;
    std::vector<Record> pieces;
    if (!CopyContainerChild(store, read.data(), i, &fill) ||
        !SplitFillToBuffer(fill.data(), &pieces) ||
        !figures::RemoveCompositeChild(store, composite.data(), i)) {
      ThrowDocumentError(edit_error::kCommandFailed);
    }
    // Consecutive positions from i put the pieces where the fill was, in outline order.
    for (size_t k = 0; k < pieces.size(); ++k) {
      if (!figures::InsertCompositeChild(store, composite.data(), i + static_cast<int>(k),
                                         pieces[k].data(), {.forced = true})) {
        ThrowDocumentError(figures::kCompositeTooLargeError);
      }
    }
    split = true;
  }
  // Nothing split means no rewrite, so the bounds and the stored record stay untouched.
  if (!split) return false;
  figures::RefreshCompositeBounds(store, composite.data());
  if (!document->RewriteFigure(&pageSet, page, number, composite.data())) {
    document->RaiseLastStoreError();
  }
  return true;
}

// Splits the selected fills and the fills inside selected composites, then selects the results.
// Figures of other kinds and fills of one outline drop out of the selection.
int CSplitFillCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!document || !target) ThrowDocumentError(kNoDocumentError);
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  const FDMPAGESET set = ToStorePageSet(pageSet);
  std::vector<int> numbers;
  for (const auto& item : target->Items()) numbers.push_back(item->GetNumber());
  // Highest number first, so that the figures a split adds do not shift the numbers still to be
  // handled.
  std::sort(numbers.rbegin(), numbers.rend());
  std::vector<int> selected;
  for (int number : numbers) {
    Record record;
    // A figure that cannot be read ends the loop, but the splits done before it stay and are
    // selected below.
    if (!ReadWholeFigure(document, pageSet, page, number, &record)) break;
    if (IsFill(record.data())) {
      const int outlines = OutlineCount(record.data());
      if (outlines < 2) continue;
      // A split replaces one figure by as many as it has outlines, so the page grows by one less
      // than that.
      if (FdmGetFigureCount(document->GetStore(), &set, page) + outlines - 1 > kMaxPageFigures) {
        ThrowDocumentError(kPageFullError);
      }
      const int made = SplitFillAt(number);
      if (made == 0) break;
      // The numbers collected so far are all higher and move up with the split. With fills 2
      // (three outlines) and 5 (two), 5 first gives 5 and 6; then 2 gives 2, 3 and 4, and 5 and 6
      // become 7 and 8.
      for (int& kept : selected) kept += made - 1;
      for (int k = 0; k < made; ++k) selected.push_back(number + k);
    } else if (RecordKind(record.data()) == KindCode(FigureKind::Composite)) {
      // A composite stays selected also when it held nothing to split.
      SplitCompositeAt(number);
      selected.push_back(number);
    }
  }
  // A composite counts here even when it held nothing to split, so the error comes when no fill
  // was split and no composite was reached.
  if (selected.empty()) ThrowDocumentError(kNothingToSplitError);
  std::sort(selected.begin(), selected.end());
  target->RemoveAll();
  for (int number : selected) target->AddFigure(number, kItemAtTail, 1);
  target->InvalidateCaches();
  document->SetModified();
  return 1;
}
