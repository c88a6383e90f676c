// CSpecialFigureFactory: maps a special-figure kind to its class, makes
// objects of stored special figures and answers the handle query and the
// handle move on stored records. A small object made on the stack, bound
// to one document; the handle points it answers stay valid while it lives.
//
// Kinds and classes (SpecialFigureFactory.cpp holds the table; a new kind
// is one row there): 1 rounded rectangle, 2 chamfered rectangle, 3
// parallelogram, 4 trapezoid, 5 rhombus, 6 cross, 7 star, 9 spiral, 10
// cylinder, 11 cone, 12 view box, 13 slanted cuboid, 14 oblique box, 15
// regular prism, 16 regular pyramid, 17-20 block arrows, 21 and 22 double block arrows, 26 parallel
// lines, 27 railway, 30 and 31 the rounded and chamfered squares (the classes of 1 and 2 in square
// mode), 32-35 parentheses, 36-39 braces, 40-43 square brackets, 56 bridge, 57 road line, 58
// private railway. Kinds without a class answer null; the callers then do nothing (handle queries
// and moves answer 0, loading keeps a plain composite).
#pragma once

#include <cstdint>
#include <memory>

#include "figures/SpecialFigure.h"

namespace shared {
struct PageSetRecord;
}

class CSpecialFigureFactory {
 public:
  // Key-state bits of a handle drag: Shift keeps the frame proportional,
  // Ctrl is handed to the figure.
  static constexpr int kShiftKey = 0x4;
  static constexpr int kControlKey = 0x8;

  explicit CSpecialFigureFactory(IFigureDocument* document) : document_(document) {}

  // A new object of the kind's class bound to the document, or null.
  std::unique_ptr<CSpecialFigure> CreateSpecialFigure(int kind) const;
  // The object of a stored special figure holding a copy of the record;
  // null for a record that is no special figure or of a kind without a
  // class.
  std::unique_ptr<CSpecialFigure> CreateFromRecord(const uint8_t* record) const;
  // The object of figure index of a page of a page set of the factory's
  // document, read whole; null for a figure that is no special figure of a
  // class, or a factory bound to no document with a store
  // (SpecialFigureFactoryStore.cpp, built with the document).
  std::unique_ptr<CSpecialFigure> CreateFromStore(const shared::PageSetRecord* pageSet, int page,
                                                  int index) const;
  // The shape handles of a stored special figure, turned with its
  // rotation about its frame centre: 1 with *out pointing into the
  // factory's buffer, 0 when no object can be made or it has no handles.
  // offset is half a handle mark in DocumentUnit.
  int GetSpecialFigureHandles(const uint8_t* record, FDMPOINT** out, int16_t* count,
                              int32_t offset);
  // Drags handle index of a stored special figure to point: the figure is
  // unrotated about its frame centre (the point with it), rebuilt for the
  // handle and turned back; the rebuilt record is copied over the caller's
  // record, which must hold 28000 bytes. 1, or 0 when no object can be
  // made (the record unchanged).
  int MoveSpecialFigureHandle(uint8_t* record, FDMPOINT point, int index, int keys) const;

 private:
  // CreateFromRecord, turned back about its frame centre when it carries a
  // rotation (given out with the centre); null when the turn fails.
  std::unique_ptr<CSpecialFigure> CreateUnrotated(const uint8_t* record, int32_t* rotation,
                                                  FDMPOINT* centre) const;

  IFigureDocument* document_;
  FDMPOINT handles_[CSpecialFigure::kMaxShapeHandles] = {};
};
