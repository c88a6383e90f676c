// A document for the figure-object tests: its own store, millimetres of 40
// units as the user unit (x and y counted from 0, either axis reversable),
// a work area, an information object, a page of inserted records, the
// view commands posted (in order), and store errors thrown as
// StoreRefused.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "FigureDocument.h"
#include "ShapeInfo.h"
#include "TraceSmoother.h"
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
  bool hasActivePane = false;

 private:
  static double Sign(bool reversed) { return reversed ? -1.0 : 1.0; }
  HFDM store_;
};

}  // namespace figtest
