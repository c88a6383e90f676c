// A document for the measure-line tests: the label styles, a measure-line
// setup and a change setup, and a coordinate unit the test chooses; plus
// readers of the children a measure line builds.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "objectmodel/attributes/CharStyle.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "figures/MeasureLineFigure.h"
#include "TestFigureDocument.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "shared/ByteOrder.h"

namespace mltest {

// Hands out pointers to its own public members, so a test edits a setup in place and a figure sees
// the edit the next time it asks. It must outlive the figures that were given its address.
class MeasureDocument : public figtest::TestFigureDocument {
 public:
  CMLineSetup* GetMLineSetup() override { return &setup; }
  CMLineSetup* GetChangeMLineSetup() override { return &change; }
  CTextFrameStyle* GetTextFrameStyle() override { return &frameStyle; }
  CCharStyle* GetChangeCharStyle() override { return &chars; }
  LabelUnit GetLabelUnit() const override { return unit; }

  CMLineSetup setup;
  CMLineSetup change;
  CTextFrameStyle frameStyle;
  CCharStyle chars;
  LabelUnit unit;
};

// A view of one child; bytes points into the record and is of no use once that record is rebuilt
// or freed.
struct Child {
  int index;
  uint16_t firstWord;
  shared::FigureKind kind;
  const uint8_t* bytes;
};

// Lists hidden children too, so index is the place among all of them. A count of zero or less
// gives an empty list.
inline std::vector<Child> ChildrenOf(const uint8_t* record) {
  std::vector<Child> out;
  const int n = shared::ReadI16LE(record + figures::kCompositeCountAt);
  for (int i = 0; i < n; ++i) {
    const uint8_t* c = CompositeChildAt(record, i);
    out.push_back({i, shared::ReadU16LE(c), shared::KindOfWord(shared::ReadU16LE(c + 2)), c});
  }
  return out;
}

// A child with this flag in its first word was generated as a part and is left out by LinesOf and
// CountKind.
inline bool IsHidden(const Child& c) { return (c.firstWord & figures::kFlagGeneratedPart) != 0; }

struct Segment {
  FDMPOINT a, b;
};

// The visible line children.
inline std::vector<Segment> LinesOf(const uint8_t* record) {
  std::vector<Segment> out;
  for (const Child& c : ChildrenOf(record)) {
    if (IsHidden(c) || c.kind != shared::FigureKind::Line) continue;
    out.push_back({figures::ReadRecordPoint(c.bytes + figures::kLineFirstAt),
                   figures::ReadRecordPoint(c.bytes + figures::kLineSecondAt)});
  }
  return out;
}

// Counts visible children only, so the result may be lower than a count made over ChildrenOf.
inline int CountKind(const uint8_t* record, shared::FigureKind kind) {
  int n = 0;
  for (const Child& c : ChildrenOf(record)) n += (!IsHidden(c) && c.kind == kind) ? 1 : 0;
  return n;
}

// Copies the label up to its ending zero; the segment number is not checked against the array.
inline std::string Label(const CMeasureLineFigure& f, int segment = 0) {
  return f.Data().labelText[segment].data();
}

}  // namespace mltest
