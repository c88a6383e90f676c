// A document in a view for the tests of the selection's edit commands: the
// numbered component methods called as a macro calls them, and records
// read back from the page.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "DocumentMemberCalls.h"
#include "UndoFixture.h"
#include "bwfdm/FdmGeometry.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"

namespace edittest {

using undotest::Bytes;

// The message numbers of the inquiries the sink heard, in order.
inline std::vector<LONG> InquiryMessages(const RouteEventSink& sink) {
  std::vector<LONG> messages;
  for (const RouteEvent& event : sink.events) {
    if (event.id == kEventXbwInquire) messages.push_back(event.args.at(0).lVal);
  }
  return messages;
}

// The record with the colour at byte 10.
inline Bytes Coloured(Bytes record, uint32_t colour) {
  shared::PutU32LE(record.data() + figures::kColourAt, colour);
  return record;
}

// A closed five-point polyline around the rectangle.
inline Bytes Box(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return seltest::Polyline(
      {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}}, 1);
}

// A figure's extent as the store's header keeps it.
struct StoredExtent {
  int32_t left, top, right, bottom;
  bool operator==(const StoredExtent&) const = default;
};

class EditCommandTest : public undotest::UndoViewTest {
 protected:
  // EC(number) as a macro calls it: the run-time error number, 0 when the
  // method raised none.
  int32_t EC(int16_t number) {
    shared::OwnedScriptValue ignored;
    return membercalls::Call(doc, u"EC", kSprInvokeMethod, {membercalls::S(number)}, &ignored);
  }
  // Makes the figures the current selection as a pick does: the document
  // hears of the change and updates the command states.
  void Select(std::initializer_list<int> figures) {
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int figure : figures) ASSERT_EQ(selection->AddToWorkingSelection(page, figure), 1);
    selection->CommitWorkingSelection(1, 1);
  }
  // A special figure (subtype 20 with a parameters block) made of the
  // children.
  Bytes SpecialFigure(const std::vector<Bytes>& children) {
    CCompositeFigure special;
    special.SetDocument(doc);
    const Bytes group = seltest::Composite(doc->GetStore(), figures::kSpecialFigure, children);
    EXPECT_TRUE(special.SetRecord(group.data()));
    uint8_t parameters[16] = {};
    shared::PutU16LE(parameters, 7);
    EXPECT_NE(FdmSetFigureData(doc->GetStore(), special.GetRecord(), figures::kParametersKey,
                               parameters, sizeof parameters),
              0);
    EXPECT_TRUE(special.IsSpecialFigure());
    const uint16_t length = shared::ReadU16LE(special.GetRecord() + figures::kLengthAt);
    return Bytes(special.GetRecord(), special.GetRecord() + length);
  }
  // The stored extent of figure n of page slot.
  StoredExtent HeaderExtent(int slot, int n) const {
    uint8_t header[24] = {};
    const FDMPAGESET set = ToStorePageSet(doc->GetPageSet());
    EXPECT_NE(FdmSelectPage(doc->GetStore(), &set, slot), 0);
    EXPECT_NE(FdmReadFigureHeader(doc->GetStore(), n, header), 0);
    return StoredExtent{shared::ReadI32LE(header + 6), shared::ReadI32LE(header + 14),
                        shared::ReadI32LE(header + 10), shared::ReadI32LE(header + 18)};
  }
  // Record n of the page, whole.
  Bytes RecordAt(int n) const { return PageRecords(page).at(static_cast<size_t>(n)); }
  int Count() const { return doc->GetFigureCount(page); }
  // Removes every figure and the history, so that a table's rows start
  // alike.
  void ClearPage() {
    selection->ClearSlot(CSelectionManager::kCurrentSlot);
    for (int n = Count() - 1; n >= 0; --n) doc->DeleteFigure(page, n);
    Manager()->ClearAll();
  }
};

}  // namespace edittest
