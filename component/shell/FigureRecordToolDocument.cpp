// The record tool bound to a document: group data and macro names of the
// figures of the document's current selection, and running those macros
// through the host.
#include <algorithm>
#include <string>
#include <vector>

#include "figures/CompositeRecord.h"
#include "shell/DravDoc.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "shell/services/HostCalls.h"
#include "geometry/PlaneMasks.h"
#include "figures/ReferenceRecord.h"
#include "interaction/SelectionManager.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/Value.h"
#include "shared/ByteOrder.h"
#include "win/Text.h"

namespace {

// The member names of the run time's point objects.
constexpr const char* kPointRelativeMember = "IsRelative";
constexpr const char* kPointXMember = "X";
constexpr const char* kPointYMember = "Y";

// Reference figures name their source figure on this page.
constexpr int kToolReferenceSourcePage = 0;

// The document's current macro figure while a macro event runs; back to
// none afterwards, also when the event throws.
class MacroFigureScope {
 public:
  MacroFigureScope(CDravDoc* document, int figure) : document_(document) {
    // Scopes do not nest: the destructor sets no figure and does not bring back an earlier one.
    document_->SetMacroFigure(figure);
  }
  ~MacroFigureScope() { document_->SetMacroFigure(CDravDoc::kNoMacroFigure); }
  MacroFigureScope(const MacroFigureScope&) = delete;
  MacroFigureScope& operator=(const MacroFigureScope&) = delete;

 private:
  CDravDoc* document_;
};

// A reference on the document while its macro events are out: a sink may
// close the document, and the run still has to finish with it.
class ToolDocumentHold {
 public:
  explicit ToolDocumentHold(CDravDoc* document) : document_(document) {
    document_->InternalAddRef();
  }
  ~ToolDocumentHold() { document_->InternalRelease(); }
  ToolDocumentHold(const ToolDocumentHold&) = delete;
  ToolDocumentHold& operator=(const ToolDocumentHold&) = delete;

 private:
  CDravDoc* document_;
};

// The length must not exceed the size of the buffer. Text without a NUL is kept whole; the four
// bytes A, B, NUL, C give "AB".
std::string ToolTrimmedAtNul(const std::vector<char>& bytes, int length) {
  std::string text(bytes.data(), static_cast<size_t>(length));
  return text.substr(0, text.find('\0'));
}

// The page and the figure numbers of a document's current selection, in
// selection order; no figures while the selection is empty or not made.
struct CurrentFigures {
  int page = 0;
  std::vector<int> figures;
};
// Copies the numbers out, so the caller's list stays the same even if the selection changes while
// it is being worked through.
CurrentFigures CurrentSelectionFigures(CDravDoc* document) {
  CurrentFigures current;
  const CSelection* selection =
      document->GetSelectionManager()->GetSelection(CSelectionManager::kCurrentSlot);
  if (!selection) return current;
  current.page = selection->GetPage();
  for (const auto& item : selection->Items()) current.figures.push_back(item->GetNumber());
  return current;
}

}  // namespace

// A null document unbinds the tool; the methods that need a document then return 0 or do nothing.
void FigureRecordTool::Bind(CDravDoc* document) {
  document_ = document;
  store_ = document ? document->GetStore() : nullptr;
}

// Reads the figure's head to decide where the part is stored, then reads the part from there.
// Returns false when the figure is of another kind or the part is missing or empty.
bool FigureRecordTool::ReadGroupPart(int page, int figure, int part, size_t capacity,
                                     std::string* out) const {
  if (!document_) return false;
  FDMPAGESET set = ToStorePageSet(document_->GetPageSet());
  std::vector<uint8_t> head(FDM_HEAD_BYTES);
  // The page has to be selected first, because the read names only the figure and not its page.
  if (!FdmSelectPage(store_, &set, page) ||
      !FdmReadFigure(store_, figure, head.data(), FDM_HEAD_BYTES, FDM_PART_HEAD)) {
    return false;
  }
  switch (shared::KindOfWord(shared::ReadU16LE(head.data() + figures::kKindWordAt))) {
    case shared::FigureKind::Composite:
      // A composite without attached keys is turned away before any part is read.
      if (shared::ReadU16LE(head.data() + figures::kCompositeAttachedKeysAt) == 0) return false;
      break;
    case shared::FigureKind::Reference:
      // A reference has its part read from its source figure, so figure and page are redirected
      // and the source's page is selected before the read below.
      figure = shared::ReadU16LE(head.data() + figures::kReferenceSourceAt);
      page = kToolReferenceSourcePage;
      if (!FdmSelectPage(store_, &set, page)) return false;
      break;
    default:
      return false;
  }
  std::vector<char> bytes(capacity);
  int length = 0;
  // The reported length is capped at the capacity below, so no more than the buffer holds is
  // copied out.
  if (!FdmReadFigurePart(store_, figure, part, bytes.data(), static_cast<int>(capacity), &length) ||
      length <= 0) {
    return false;
  }
  *out = part == kFigureMacroPart || part == kEditMacroPart
             ? ToolTrimmedAtNul(bytes, std::min<int>(length, static_cast<int>(capacity)))
             : std::string(bytes.data(), std::min<size_t>(size_t(length), capacity));
  // Macro names are cut at their first NUL, while the other parts keep their bytes, NULs included.
  // A name that begins with NUL therefore ends up empty and counts as not found, although out has
  // been overwritten by then.
  return !out->empty();
}

int FigureRecordTool::GetGroupItem(std::string* out) const {
  if (!document_ || !out) return 0;
  const CurrentFigures current = CurrentSelectionFigures(document_);
  // Group data is given for exactly one selected figure; none or several give 0.
  if (current.figures.size() != 1) return 0;
  return ReadGroupPart(current.page, current.figures[0], kGroupItemPart, kGroupItemBytes, out);
}

int FigureRecordTool::GetGroupBlock(std::string* out) const {
  if (!document_ || !out) return 0;
  const CurrentFigures current = CurrentSelectionFigures(document_);
  if (current.figures.size() != 1) return 0;
  return ReadGroupPart(current.page, current.figures[0], kGroupBlockPart,
                       shared::kMaxCompositeBytes, out);
}

// Succeeds only if every selected figure has a macro name and all the names are equal. For the
// names A, A, B it returns 0 at the third figure, and out is left as it was.
int FigureRecordTool::GetCommonGroupMacroName(std::string* out, int edit) const {
  if (!document_ || !out) return 0;
  const CurrentFigures current = CurrentSelectionFigures(document_);
  if (current.figures.empty()) return 0;
  int part = edit ? kEditMacroPart : kFigureMacroPart;
  std::string common;
  for (int figure : current.figures) {
    std::string name;
    if (!ReadGroupPart(current.page, figure, part, kMacroNameBytes, &name)) return 0;
    // A successful read never gives an empty name, so common is empty only at the first figure,
    // which has nothing to be compared with.
    if (!common.empty() && name != common) return 0;
    common = name;
  }
  *out = common;
  return 1;
}

int FigureRecordTool::HasGroupMacro(int edit) const {
  if (!document_) return 0;
  const CurrentFigures current = CurrentSelectionFigures(document_);
  int part = edit ? kEditMacroPart : kFigureMacroPart;
  std::string name;
  for (int figure : current.figures) {
    // One figure with a macro is enough, unlike GetCommonGroupMacroName, which needs one on each
    // figure.
    if (ReadGroupPart(current.page, figure, part, kMacroNameBytes, &name)) return 1;
  }
  return 0;
}

int FigureRecordTool::GetFigureMacro(int page, int figure, std::string* out) const {
  // The check for a bound document is made in ReadGroupPart.
  return out && ReadGroupPart(page, figure, kFigureMacroPart, kMacroNameBytes, out) ? 1 : 0;
}

void FigureRecordTool::RunGroupMacro(int page, int figure, int part) const {
  std::string name;
  if (!ReadGroupPart(page, figure, part, kMacroNameBytes, &name)) return;
  // A name that is not valid ANSI text goes out with the code page's
  // replacement characters rather than not at all.
  int units =
      MultiByteToWideChar(CP_SHIFT_JIS, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
  // The first conversion call only counts the UTF-16 units, and the second fills the string. The
  // length is passed explicitly, so the count has no terminator; the string supplies its own for
  // c_str.
  std::u16string wide(static_cast<size_t>(units), u'\0');
  MultiByteToWideChar(CP_SHIFT_JIS, 0, name.data(), static_cast<int>(name.size()), wide.data(),
                      units);
  // Declared before the scope so that it is released after it: the scope's destructor still writes
  // to the document once the event has returned.
  ToolDocumentHold hold(document_);
  MacroFigureScope scope(document_, figure);
  document_->FireRequireFigMacro(part == kEditMacroPart ? kEditMacroMode : kFigureMacroMode,
                                 wide.c_str());
}

void FigureRecordTool::RunSelectedGroupMacros(int part) const {
  if (!document_) return;
  const CurrentFigures current = CurrentSelectionFigures(document_);
  const int page = current.page;
  const std::vector<int>& figures = current.figures;
  // Holds the document across the whole loop. The hold in RunGroupMacro ends after each figure,
  // and a sink that closes the document during one event would leave the next figure's read
  // without it.
  ToolDocumentHold hold(document_);
  for (int figure : figures) RunGroupMacro(page, figure, part);
}

int FigureRecordTool::ReadPointArgument(const shared::ArgFrame* frame, int index,
                                        FDMPOINT* out) const {
  // The index counts from 0 and must lie below the frame's argument count.
  if (!document_ || !frame || !out || index < 0 || index >= frame->count) return 0;
  const shared::ScriptValue& argument = frame->GetArg(static_cast<uint32_t>(index));
  // Only a point object that is not null is accepted; other argument types give 0.
  if (SprTypeOf(argument.tag) != kSprTypePointObject || !argument.payload.object) return 0;
  IScriptObject* point = argument.payload.object;
  shared::OwnedScriptValue relative, x, y;
  // All three members are fetched before out is written, so a point that lacks one gives 0 and
  // leaves out unchanged.
  for (auto [name, value] : {std::pair{kPointRelativeMember, &relative},
                             std::pair{kPointXMember, &x}, std::pair{kPointYMember, &y}}) {
    value->SetEmpty();
    if (!GetPropertyById(point, name, value)) return 0;
  }
  // A relative point is an offset from the document's last point: the offset is converted to
  // internal units without the origin's part and then added, so a last x of 1000 and a converted
  // offset of 250 give 1250. An absolute point is converted as a position.
  if (relative.ToBoolean()) {
    FDMPOINT last{};
    document_->GetLastPoint(&last);
    // Summed wide: a sum beyond 32 bits is refused as the conversions do.
    *out = {RoundToInt32(double(last.x) + document_->OffsetToInternalX(x.ToReal())),
            RoundToInt32(double(last.y) + document_->OffsetToInternalY(y.ToReal()))};
  } else {
    *out = {document_->FromUserX(x.ToReal()), document_->FromUserY(y.ToReal())};
  }
  return 1;
}
