#include "edit/ApplyMeasureSetupCommand.h"

#include <memory>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTests.h"
#include "figures/MeasureLineFigure.h"
#include "interaction/items/SelectionItem.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"

namespace {

// Draw-mode bits of the kind word, which a stored measure line has clear.
constexpr uint16_t kMeasureSetupDrawModeBits = 0x0300;

// Rebuilds one measure line with the setup; false when it is not one to
// change or cannot be built (the figure's record is then of no use).
bool ApplyMeasureSetupTo(HFDM store, CMeasureLineFigure& figure, const CMLineSetup& setup,
                         bool guidePosts, const CApplyMeasureSetupCommand::Texts* texts) {
  uint8_t* record = figure.GetRecord();
  if (!CMeasureLineFigure::IsMeasureLineRecord(record)) return false;
  // A guide post is known by its tag, as everywhere else: its settings
  // name the measure line it was built as.
  if (figures::IsGuidePostFigure(store, record) != guidePosts) return false;
  const uint16_t length = shared::ReadU16LE(record + figures::kLengthAt);
  const std::vector<uint8_t> before(record, record + length);
  figure.LoadSettings(before.data());
  figure.ApplySetup(setup, false);
  figure.RestoreFromRecord(before.data());
  if (texts) {
    for (int i = 0; i < CApplyMeasureSetupCommand::kTextCount; ++i) {
      figure.SetLabelText(i, (*texts)[i].data());
    }
  }
  if (!figure.Build()) return false;
  figure.StoreSettings();
  figure.MergeAttachedBlocks(before.data());
  record = figure.GetRecord();
  record[figures::kCompositeSubtypeAt] = figures::kMeasureLine;
  record[figures::kPlaneAt] = before[figures::kPlaneAt];
  const uint16_t kindWord = shared::ReadU16LE(record + figures::kKindWordAt);
  shared::PutU16LE(record + figures::kKindWordAt,
                   static_cast<uint16_t>(kindWord & ~kMeasureSetupDrawModeBits));
  return true;
}

}  // namespace

int CApplyMeasureSetupCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  const CMLineSetup* setup = document->GetChangeMLineSetup();
  if (!setup) return 0;
  const Texts* texts = textMode_ == kKeptTexts || textMode_ == kSetupTexts ? nullptr : &texts_;
  const shared::PageSetRecord* set = &target->GetPageSet();
  const int16_t page = target->GetPage();
  int changed = 0;
  for (const auto& item : target->Items()) {
    const int number = item->GetNumber();
    std::unique_ptr<CFigureObject> loaded =
        document->LoadFigureObject(set, page, number, FDM_PART_WHOLE);
    auto* figure = dynamic_cast<CMeasureLineFigure*>(loaded.get());
    if (!figure) continue;
    const uint16_t oldLength = shared::ReadU16LE(figure->GetRecord() + figures::kLengthAt);
    if (!ApplyMeasureSetupTo(document->GetStore(), *figure, *setup, guidePost_ != 0, texts)) {
      continue;
    }
    uint8_t* record = figure->GetRecord();
    const bool written = shared::ReadU16LE(record + figures::kLengthAt) == oldLength
                             ? document->ReplaceFigureIn(set, page, number, record) != 0
                             : document->RewriteFigure(set, page, number, record) != 0;
    if (!written) return 0;
    ++changed;
  }
  SetResult(changed > 0 ? 1 : 0);
  return 1;
}
