// The figure tests' document with what special figures read (an input
// setup, the input border, the SimpleDrag switch) and the join engine of
// the edit commands, and a driver that draws a special figure in the order
// the special-figure input mode follows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "objectmodel/attributes/Border.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "objectmodel/attributes/InputSetup.h"
#include "objectmodel/attributes/Interior.h"
#include "edit/engines/JoinEngine.h"
#include "figures/SpecialFigureFactory.h"
#include "TestFigureDocument.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

namespace figtest {

// The special-figure kinds the tests draw.
enum SpecialKind : int {
  kRoundedKind = 1,
  kChamferKind = 2,
  kParallelogramKind = 3,
  kTrapezoidKind = 4,
  kRhombusKind = 5,
  kCrossKind = 6,
};

class SpecialFigureDocument : public TestFigureDocument {
 public:
  CInputSetup* GetInputSetup() override { return &inputSetup; }
  const CBorder* GetInputBorder() override { return &inputBorder; }
  bool IsSimpleDragOn() override { return simpleDrag; }
  int JoinCompositeChildren(CCompositeFigure* composite) override {
    return JoinEngine::JoinComposite(this, composite, JoinSettings{});
  }
  // The figure a pick at a point finds: its border when one was placed
  // there.
  bool GetBorderOfFigureAt(FDMPOINT point, CBorder* out) override {
    picks.push_back(point);
    if (!figureUnderPick) return false;
    out->CopyFrom(*figureUnderPick);
    return true;
  }
  const CBorder* GetCommandBorder(int group) override {
    commandBorderGroups.push_back(group);
    return &commandBorder;
  }

  CInputSetup inputSetup;
  CBorder inputBorder;
  bool simpleDrag = false;
  const CBorder* figureUnderPick = nullptr;
  std::vector<FDMPOINT> picks;
  CBorder commandBorder;
  std::vector<int> commandBorderGroups;
};

// The steps after a figure's last drag: the kind word's bits 8-9 cleared,
// the input border and (when the current interior fills) the interior
// applied, subtype 20 on a record that is still a composite, the
// parameters stored and the bounds refreshed.
inline void FinishSpecialFigure(SpecialFigureDocument& document, CSpecialFigure* figure) {
  uint8_t* record = figure->GetRecord();
  shared::PutU16LE(record + figures::kKindWordAt,
                   shared::ReadU16LE(record + figures::kKindWordAt) & ~figures::kContainerKindBits);
  figure->ApplyLineAttributes(*document.GetInputBorder());
  if (document.currentInterior.m_interiorType != 0) {
    figure->ApplyFillAttributes(document.currentInterior);
  }
  // A figure that became a plain record of its own has no subtype byte.
  if (figures::RecordKindOf(record) == shared::FigureKind::Composite) {
    record[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  }
  figure->StoreParameters();
  FdmRefreshFigure(document.FigureStore(), record, 0);
}

// Draws a figure of a kind from start to end as the input mode does:
// button-down, one drag step, button-up with the finishing steps. Null when
// the figure cannot be begun, is too small or its finish refuses it.
inline std::unique_ptr<CSpecialFigure> DrawSpecialFigure(SpecialFigureDocument& document, int kind,
                                                         FDMPOINT start, FDMPOINT end,
                                                         bool shift = false) {
  std::unique_ptr<CSpecialFigure> figure =
      CSpecialFigureFactory(&document).CreateSpecialFigure(kind);
  if (!figure) return nullptr;
  figure->ResetRecord();
  if (!figure->BeginShape(start)) return nullptr;
  auto corner = [&](FDMPOINT* origin) {
    FDMPOINT p = end;
    if (shift || figure->IsSquare()) {
      figure->ConstrainProportional(start, &p);
      figure->SetProportional(1);
    }
    figure->GetDragOrigin(origin, start, &p);
    return p;
  };
  FDMPOINT origin{};
  FDMPOINT p = corner(&origin);
  figure->FitToRect(origin, p);
  if (!figure->CanFinish()) return nullptr;
  p = corner(&origin);
  if (!figure->FinishShape(origin, p)) return nullptr;
  FinishSpecialFigure(document, figure.get());
  return figure;
}

// Draws a solid in its two stages as the two-stage input mode does: a
// first-stage object begun at press and fitted to current, then the figure
// that stays, begun at secondPress, fitted to secondCurrent over the first
// stage's record and finished. Null when a stage refuses.
inline std::unique_ptr<CSpecialFigure> DrawTwoStageFigure(SpecialFigureDocument& document, int kind,
                                                          FDMPOINT press, FDMPOINT current,
                                                          FDMPOINT secondPress,
                                                          FDMPOINT secondCurrent) {
  CSpecialFigureFactory factory(&document);
  std::unique_ptr<CSpecialFigure> first = factory.CreateSpecialFigure(kind);
  std::unique_ptr<CSpecialFigure> figure = factory.CreateSpecialFigure(kind);
  if (!first || !figure) return nullptr;
  first->ResetRecord();
  first->BeginShape(press);
  if (!first->FitToRect(press, current)) return nullptr;
  figure->ResetRecord();
  figure->BeginSecondStage(secondPress);
  if (!figure->FitSecondStage(secondPress, secondCurrent, first->GetStageOneRecord())) {
    return nullptr;
  }
  FinishSpecialFigure(document, figure.get());
  return figure;
}

// A figure as one drag step leaves it: begun at from and fitted to the
// frame from-to, neither finished nor stored.
inline std::unique_ptr<CSpecialFigure> DragSpecialFigure(SpecialFigureDocument& document, int kind,
                                                         FDMPOINT from, FDMPOINT to) {
  std::unique_ptr<CSpecialFigure> figure =
      CSpecialFigureFactory(&document).CreateSpecialFigure(kind);
  if (!figure) return nullptr;
  figure->ResetRecord();
  EXPECT_EQ(figure->BeginShape(from), 1);
  EXPECT_EQ(figure->FitToRect(from, to), 1);
  return figure;
}

// Reading stored figures back.
inline std::vector<FDMPOINT> PolylinePointsOf(const uint8_t* polyline) {
  std::vector<FDMPOINT> points;
  const int n = shared::ReadU16LE(polyline + figures::kCountAt);
  for (int i = 0; i < n; ++i) points.push_back(figures::ReadRecordPoint(polyline + 18 + 8 * i));
  return points;
}

inline std::vector<uint8_t> ParameterBlockOf(HFDM store, const uint8_t* record) {
  std::vector<uint8_t> block(192);
  const int length = FdmGetFigureData(store, record, figures::kParametersKey, block.data(), 192);
  block.resize(length > 0 ? length : 0);
  return block;
}

inline std::vector<uint8_t> CopyOf(const uint8_t* record) {
  return {record, record + shared::ReadU16LE(record + figures::kLengthAt)};
}

// A record copied into a buffer of a whole composite's size, as the store
// hands records to the handle operations.
inline std::vector<uint8_t> StoredCopy(const uint8_t* record) {
  std::vector<uint8_t> buffer(shared::kMaxCompositeBytes);
  const std::vector<uint8_t> bytes = CopyOf(record);
  std::copy(bytes.begin(), bytes.end(), buffer.begin());
  return buffer;
}

}  // namespace figtest

inline bool operator==(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }
inline std::ostream& operator<<(std::ostream& out, FDMPOINT p) {
  return out << "(" << p.x << ", " << p.y << ")";
}
