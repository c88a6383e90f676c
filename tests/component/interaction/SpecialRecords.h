// Special figures for the tests of their handles: drawn as their input
// mode draws them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/SpecialFigure.h"
#include "figures/SpecialFigureFactory.h"
#include "figures/SpecialFigureParameterBlock.h"
#include "shared/ByteOrder.h"

namespace specialtest {

// A trapezoid drawn between two points as its input mode draws it, its
// parameter block then naming the special kind.
inline std::vector<uint8_t> SpecialRecord(CDravDoc* doc, uint16_t kind, FDMPOINT start,
                                          FDMPOINT end) {
  constexpr int kTrapezoid = 4;
  std::unique_ptr<CSpecialFigure> made = CSpecialFigureFactory(doc).CreateSpecialFigure(kTrapezoid);
  EXPECT_NE(made, nullptr);
  if (!made) return {};
  made->ResetRecord();
  EXPECT_TRUE(made->BeginShape(start));
  FDMPOINT origin{};
  made->GetDragOrigin(&origin, start, &end);
  made->FitToRect(origin, end);
  EXPECT_TRUE(made->FinishShape(origin, end));
  uint8_t* record = made->GetRecord();
  shared::PutU16LE(record + figures::kKindWordAt,
                   shared::ReadU16LE(record + figures::kKindWordAt) & ~figures::kContainerKindBits);
  record[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  made->StoreParameters();
  figures::SpecialFigureParameterBlock block;
  EXPECT_TRUE(block.Read(doc->GetStore(), record));
  block.SetKind(kind);
  EXPECT_TRUE(block.Write(doc->GetStore(), record));
  FdmRefreshFigure(doc->GetStore(), record, 0);
  return std::vector<uint8_t>(record, record + figures::RecordByteSize(doc->GetStore(), record));
}

}  // namespace specialtest
