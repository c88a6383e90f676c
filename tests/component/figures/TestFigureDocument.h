// A document for the figure-object tests: its own store, millimetres of 40
// units as the user unit (x and y counted from 0, either axis reversable),
// a work area, an information object, a page of inserted records, the
// view commands posted (in order), store errors thrown as StoreRefused, an
// active pane whose point snapping moves the points it is told to onto
// their targets (recording each request), a selection pane scale, and the
// attribute objects of the figure information.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "figures/FigureDocument.h"
#include "objectmodel/attributes/Interior.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "geometry/TraceSmoother.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"

namespace figtest {

struct StoreRefused {};

class TestFigureDocument : public IFigureDocument {
 public:
  static constexpr double kUnitsPerMm = 40.0;

  TestFigureDocument() : store_(FdmCreateStore()) {}
  ~TestFigureDocument() { FdmDestroyStore(store_); }
  HFDM FigureStore() const override { return store_; }
  [[noreturn]] void RaiseLastStoreError() override { throw StoreRefused{}; }
  // Keeps a copy of each record in inserted (page, index, record); refuses
  // from the refuseFrom-th insertion on.
  int InsertFigure(int page, int index, uint8_t* record) override {
    if (static_cast<int>(inserted.size()) >= refuseFrom) return 0;
    const int size = FdmGetRecordSize(store_, record, 1);
    inserted.push_back({page, index, std::vector<uint8_t>(record, record + size)});
    return 1;
  }

  double ToUserXReal(int32_t x) const override { return Sign(xReversed) * x / kUnitsPerMm; }
  double ToUserYReal(int32_t y) const override { return Sign(yReversed) * y / kUnitsPerMm; }
  int32_t FromUserX(double v) const override {
    return static_cast<int32_t>(std::lround(Sign(xReversed) * v * kUnitsPerMm));
  }
  int32_t FromUserY(double v) const override {
    return static_cast<int32_t>(std::lround(Sign(yReversed) * v * kUnitsPerMm));
  }
  double LengthToUser(int32_t length) const override { return length / kUnitsPerMm; }
  double LengthFromUser(double length) const override { return length * kUnitsPerMm; }
  bool IsXAxisReversed() const override { return xReversed; }
  bool IsYAxisReversed() const override { return yReversed; }
  void GetWorkArea(FDMRECT* rect) const override { *rect = workArea; }
  void PostViewCommand(uint16_t command) override { viewCommands.push_back(command); }
  CShapeInfo* GetShapeInfo() override { return &shapeInfo; }
  bool GetTraceSettings(TraceSettingsRecord* out) const override {
    if (!hasTraceSettings) return false;
    *out = traceSettings;
    return true;
  }
  // Screen millimetres at a zoom of 200 %; false without a pane.
  bool ScreenMmToDocLength(double millimetres, int32_t* out) const override {
    if (!hasActivePane) return false;
    *out = static_cast<int32_t>(millimetres * kUnitsPerMm / 2);
    return true;
  }

  bool SnapPointInActivePane(FDMPOINT* point, uint32_t kinds) override {
    snapRequests.push_back({*point, kinds});
    if (!hasActivePane) return false;
    const auto target = snapTargets.find({point->x, point->y});
    if (target == snapTargets.end()) return false;
    *point = target->second;
    return true;
  }
  bool SelectionPaneDocLengths(int32_t* width, int32_t* height, int16_t* zoom) override {
    if (!hasActivePane) return false;
    *width *= docUnitsPerPixel;
    *height *= docUnitsPerPixel;
    *zoom = paneZoom;
    return true;
  }
  const CBorder* GetCurrentBorder() override { return &currentBorder; }
  const CInterior* GetCurrentInterior() override { return &currentInterior; }
  const CDotAppearance* GetCurrentDotAppearance() override { return &currentDots; }
  CBorder* GetChangeBorderObject() override { return &changeBorder; }
  CInterior* GetChangeInteriorObject() override { return &changeInterior; }
  CDotAppearance* GetChangeDotAppearanceObject() override { return &changeDots; }

  struct Inserted {
    int page;
    int index;
    std::vector<uint8_t> record;
  };
  std::vector<Inserted> inserted;
  int refuseFrom = 1 << 30;
  CShapeInfo shapeInfo;

  bool xReversed = false;
  bool yReversed = false;
  FDMRECT workArea{-1000, -1000, 1000, 1000};
  std::vector<uint16_t> viewCommands;
  bool hasTraceSettings = false;
  TraceSettingsRecord traceSettings;

  struct SnapRequest {
    FDMPOINT point;
    uint32_t kinds;
  };
  bool hasActivePane = true;
  std::map<std::pair<int32_t, int32_t>, FDMPOINT> snapTargets;
  std::vector<SnapRequest> snapRequests;
  int32_t docUnitsPerPixel = 10;
  int16_t paneZoom = 1000;

  CBorder currentBorder;
  CInterior currentInterior;
  CDotAppearance currentDots;
  CBorder changeBorder;
  CInterior changeInterior;
  CDotAppearance changeDots;

 private:
  static double Sign(bool reversed) { return reversed ? -1.0 : 1.0; }
  HFDM store_;
};

}  // namespace figtest
