#include "edit/FigureListEditor.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "figures/CompositeRecord.h"
#include "shell/DravDoc.h"
#include "edit/engines/GroupNameWriter.h"
#include "figures/ReferenceRecord.h"
#include "edit/UndoManager.h"
#include "edit/UndoRecord.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

namespace {

constexpr size_t kListNameBytes = 16;
// The kind byte of the store's figure information.
constexpr int kListInfoKindAt = 4;
constexpr size_t kListInfoBytes = 24;
constexpr uint8_t kListEntryPlane = 1;

// The list's figures and the references of the pages at one moment: what
// undo and redo put back. A list change rewrites the list page and only
// renumbers or deletes references, so the other figures of the pages keep
// their order and the references go back at their former numbers.
struct FigureListState {
  struct Reference {
    int16_t page;
    int16_t index;
    FigureCopy record;
  };
  std::vector<FigureCopy> entries;
  std::vector<Reference> references;  // by page, then ascending index
};

bool ListReferenceAt(CDravDoc* document, int page, int index) {
  uint8_t info[kListInfoBytes] = {};
  return document->ReadFigureHeader(page, index, info) &&
         info[kListInfoKindAt] == static_cast<uint8_t>(shared::FigureKind::Reference);
}

// The head of a list change's undo group: it keeps the list and the
// references as they were when the group opened and when it closed.
class CFigureListUndo : public CUndoRecord {
 public:
  explicit CFigureListUndo(int category) : category_(category) {}
  int GetCategory() override { return category_; }
  int Attach(CDravDoc* document) override { return Capture(document, &before_); }
  int Close(CDravDoc* document) override { return Capture(document, &after_); }
  int Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) override {
    return Restore(document, before_);
  }
  int Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) override {
    return Restore(document, after_);
  }

 private:
  int Capture(CDravDoc* document, FigureListState* state) {
    state->entries.clear();
    state->references.clear();
    const int count = document->GetFigureCount(CFigureListEditor::kListPage);
    for (int i = 0; i < count; ++i) {
      state->entries.push_back(
          ReadFigureCopy(document, CFigureListEditor::kListPage, static_cast<int16_t>(i), 0));
      if (state->entries.back().empty()) return 0;
    }
    for (int page = CFigureListEditor::kListPage + 1; page < document->GetPageSlotCount(); ++page) {
      const int figures = document->GetFigureCount(page);
      for (int i = 0; i < figures; ++i) {
        if (!ListReferenceAt(document, page, i)) continue;
        FigureCopy record =
            ReadFigureCopy(document, static_cast<int16_t>(page), static_cast<int16_t>(i), 0);
        if (record.empty()) return 0;
        state->references.push_back(
            {static_cast<int16_t>(page), static_cast<int16_t>(i), std::move(record)});
      }
    }
    return 1;
  }

  // Puts the state back: the list page's figures are replaced as a whole,
  // and on every page the references now there give way to the kept ones.
  static int Restore(CDravDoc* document, const FigureListState& state) {
    for (int i = document->GetFigureCount(CFigureListEditor::kListPage) - 1; i >= 0; --i) {
      if (!document->DeleteFigure(CFigureListEditor::kListPage, i)) return 0;
    }
    for (const FigureCopy& entry : state.entries) {
      FigureCopy copy = entry;
      if (!document->AppendFigure(CFigureListEditor::kListPage, copy.data())) return 0;
    }
    for (int page = CFigureListEditor::kListPage + 1; page < document->GetPageSlotCount(); ++page) {
      for (int i = document->GetFigureCount(page) - 1; i >= 0; --i) {
        if (ListReferenceAt(document, page, i) && !document->DeleteFigure(page, i)) return 0;
      }
    }
    for (const FigureListState::Reference& reference : state.references) {
      FigureCopy copy = reference.record;
      if (!document->InsertFigure(reference.page, reference.index, copy.data())) return 0;
    }
    document->RedrawAllPanes();
    document->FireRedisplayRefFigPalette();
    return 1;
  }

  int category_;
  FigureListState before_;
  FigureListState after_;
};

std::string ListNameOf(const char* name, int length) {
  if (!name || length <= 0) return std::string();
  return std::string(name, strnlen(name, static_cast<size_t>(length)));
}

}  // namespace

int CFigureListEditor::GetCount() const {
  return document_ ? document_->GetFigureCount(kListPage) : 0;
}

std::string CFigureListEditor::GetName(int index) const {
  return document_->GetReferenceMasterName(index);
}

int CFigureListEditor::FindReferenceByName(const char* name, int length) const {
  const std::string wanted = ListNameOf(name, length);
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    if (GetName(i) == wanted) return i;
  }
  return -1;
}

template <typename Change>
bool CFigureListEditor::InUndoGroup(int category, Change change) {
  if (!document_) return false;
  CUndoManager* undo = document_->GetUndoManager();
  if (undo) undo->AddRecord(std::make_unique<CFigureListUndo>(category));
  bool done = false;
  try {
    done = change();
  } catch (...) {
    if (undo) undo->AbortGroup();
    throw;
  }
  if (undo) {
    if (done) {
      undo->EndGroup();
    } else {
      undo->AbortGroup();
    }
  }
  if (done) document_->FireRedisplayRefFigPalette();
  return done;
}

bool CFigureListEditor::ValidIndices(const int16_t* indices, int count) const {
  if (!indices || count <= 0) return false;
  const int entries = GetCount();
  return std::all_of(indices, indices + count, [&](int16_t i) { return i >= 0 && i < entries; });
}

bool CFigureListEditor::Add(const std::vector<std::vector<uint8_t>>& figures, const char* name,
                            int length, FDMPOINT corner1, FDMPOINT corner2, int index, int mode) {
  if (!document_ || figures.empty()) return false;
  const int count = GetCount();
  if (mode == kReplaceEntry ? (index < 0 || index >= count)
                            : (mode != kNewEntry || index < kAppend || index > count)) {
    return false;
  }
  std::vector<uint8_t> composite(shared::kMaxCompositeBytes, 0);
  figures::InitCompositeRecord(composite.data());
  composite[0] = kListEntryPlane;
  HFDM store = document_->FigureStore();
  for (const std::vector<uint8_t>& figure : figures) {
    if (!figures::AppendCompositeChild(store, composite.data(), figure.data())) return false;
  }
  GroupNameWriter(store, ListNameOf(name, length), std::string()).Write(composite.data());
  shared::PutI32LE(composite.data() + figures::kCompositeReferenceXAt, corner1.x);
  shared::PutI32LE(composite.data() + figures::kCompositeReferenceYAt, corner1.y);
  shared::PutI32LE(composite.data() + figures::kCompositeWidthAt, corner2.x);
  shared::PutI32LE(composite.data() + figures::kCompositeHeightAt, corner2.y);
  return InUndoGroup(kStoreCategory, [&] {
    if (mode == kReplaceEntry)
      return document_->ReplaceFigure(kListPage, index, composite.data()) != 0;
    if (index == kAppend || index == count) {
      return document_->AppendFigure(kListPage, composite.data()) != 0;
    }
    if (!document_->InsertFigure(kListPage, index, composite.data())) return false;
    std::vector<int> renumber(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) renumber[static_cast<size_t>(i)] = i < index ? i : i + 1;
    return RenumberReferences(renumber);
  });
}

bool CFigureListEditor::DeleteList(const int16_t* indices, int count) {
  if (!ValidIndices(indices, count)) return false;
  const std::set<int> doomed(indices, indices + count);
  std::vector<int> order;
  for (int i = 0; i < GetCount(); ++i) {
    if (!doomed.count(i)) order.push_back(i);
  }
  return InUndoGroup(kDeleteCategory, [&] { return Reorder(order); });
}

bool CFigureListEditor::DeleteUnused() {
  if (!document_) return false;
  const int count = GetCount();
  std::set<int> used;
  uint8_t info[kListInfoBytes] = {};
  uint8_t reference[figures::kReferenceBytes] = {};
  for (int page = kListPage + 1; page < document_->GetPageSlotCount(); ++page) {
    const int figures = document_->GetFigureCount(page);
    for (int i = 0; i < figures; ++i) {
      if (!document_->ReadFigureHeader(page, i, info) ||
          info[kListInfoKindAt] != static_cast<uint8_t>(shared::FigureKind::Reference) ||
          document_->ReadFigure(page, i, reference, sizeof reference, FDM_PART_WHOLE) <= 0) {
        continue;
      }
      used.insert(shared::ReadU16LE(reference + figures::kReferenceSourceAt));
    }
  }
  std::vector<int> order;
  for (int i = 0; i < count; ++i) {
    if (used.count(i)) order.push_back(i);
  }
  if (static_cast<int>(order.size()) == count) return true;
  return InUndoGroup(kDeleteCategory, [&] { return Reorder(order); });
}

bool CFigureListEditor::Move(const int16_t* indices, int count, int destination) {
  const int entries = GetCount();
  if (!ValidIndices(indices, count) || destination < 0 || destination >= entries) return false;
  const std::set<int> moved(indices, indices + count);
  if (moved.count(destination)) return false;
  const bool before = destination < *moved.begin();
  std::vector<int> order;
  for (int i = 0; i < entries; ++i) {
    if (moved.count(i)) continue;
    if (i == destination && before) order.insert(order.end(), moved.begin(), moved.end());
    order.push_back(i);
    if (i == destination && !before) order.insert(order.end(), moved.begin(), moved.end());
  }
  return InUndoGroup(kMoveCategory, [&] { return Reorder(order); });
}

bool CFigureListEditor::MoveRange(const int16_t* indices, int count, int destination) {
  if (!ValidIndices(indices, count)) return false;
  for (int i = 1; i < count; ++i) {
    if (indices[i] != indices[i - 1] + 1) return false;
  }
  return Move(indices, count, destination);
}

bool CFigureListEditor::Rename(int index, const char* name, int length) {
  if (!document_ || index < 0 || index >= GetCount()) return false;
  const std::string newName = ListNameOf(name, length);
  if (newName.size() > kListNameBytes) return false;
  std::vector<uint8_t> composite(shared::kMaxCompositeBytes);
  if (document_->ReadFigure(kListPage, index, composite.data(), static_cast<int>(composite.size()),
                            FDM_PART_WHOLE) <= 0) {
    return false;
  }
  GroupNameWriter(document_->FigureStore(), newName, std::string()).Write(composite.data());
  return InUndoGroup(kRenameCategory, [&] {
    return document_->ReplaceFigure(kListPage, index, composite.data()) != 0;
  });
}

bool CFigureListEditor::Reorder(const std::vector<int>& order) {
  const int count = GetCount();
  // Copies of the entries that change places, read before any is written
  // over.
  std::vector<std::vector<uint8_t>> copies(static_cast<size_t>(count));
  for (size_t position = 0; position < order.size(); ++position) {
    const int old = order[position];
    if (old == static_cast<int>(position)) continue;
    std::vector<uint8_t>& copy = copies[static_cast<size_t>(old)];
    copy.resize(shared::kMaxCompositeBytes);
    if (document_->ReadFigure(kListPage, old, copy.data(), static_cast<int>(copy.size()),
                              FDM_PART_WHOLE) <= 0) {
      return false;
    }
  }
  std::vector<int> renumber(static_cast<size_t>(count), -1);
  for (size_t position = 0; position < order.size(); ++position) {
    const int old = order[position];
    renumber[static_cast<size_t>(old)] = static_cast<int>(position);
    if (old != static_cast<int>(position) &&
        !document_->ReplaceFigure(kListPage, static_cast<int>(position),
                                  copies[static_cast<size_t>(old)].data())) {
      return false;
    }
  }
  for (int i = count - 1; i >= static_cast<int>(order.size()); --i) {
    if (!document_->DeleteFigure(kListPage, i)) return false;
  }
  return RenumberReferences(renumber);
}

bool CFigureListEditor::RenumberReferences(const std::vector<int>& renumber) {
  uint8_t info[kListInfoBytes] = {};
  uint8_t reference[figures::kReferenceBytes] = {};
  for (int page = kListPage + 1; page < document_->GetPageSlotCount(); ++page) {
    for (int i = document_->GetFigureCount(page) - 1; i >= 0; --i) {
      if (!document_->ReadFigureHeader(page, i, info) ||
          info[kListInfoKindAt] != static_cast<uint8_t>(shared::FigureKind::Reference)) {
        continue;
      }
      if (document_->ReadFigure(page, i, reference, sizeof reference, FDM_PART_WHOLE) <= 0) {
        return false;
      }
      const int old = shared::ReadU16LE(reference + figures::kReferenceSourceAt);
      const int now =
          old < static_cast<int>(renumber.size()) ? renumber[static_cast<size_t>(old)] : old;
      if (now == old) continue;
      if (now < 0) {
        if (!document_->DeleteFigure(page, i)) return false;
        continue;
      }
      shared::PutU16LE(reference + figures::kReferenceSourceAt, static_cast<uint16_t>(now));
      if (!document_->ReplaceFigure(page, i, reference)) return false;
    }
  }
  return true;
}
