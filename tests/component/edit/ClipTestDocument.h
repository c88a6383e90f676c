// A document for the clipping-transformation tests: the figure objects'
// test document with pages of figure records kept in order, the writes
// counted, a number of appends or inserts the store refuses, and a step
// run before each figure is read.
#pragma once

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "../figures/TestFigureDocument.h"
#include "edit/ClipDocument.h"
#include "figures/CompositeFigure.h"
#include "shared/ByteOrder.h"

namespace edittest {

using Bytes = std::vector<uint8_t>;

class ClipTestDocument : public figtest::TestFigureDocument, public IClipDocument {
 public:
  IFigureDocument* FigureDocument() override { return this; }
  uint16_t GetFigureCount(int page) override { return static_cast<uint16_t>(pages[page].size()); }
  int ReadFigure(int page, int index, uint8_t* buffer, int size, int) override {
    if (beforeRead) beforeRead(index);
    std::vector<Bytes>& figures = pages[page];
    if (index < 0 || index >= static_cast<int>(figures.size())) return 0;
    const Bytes& record = figures[index];
    if (static_cast<int>(record.size()) > size) return 0;
    std::memcpy(buffer, record.data(), record.size());
    return 1;
  }
  int AppendFigure(int page, uint8_t* record) override {
    return InsertFigure(page, GetFigureCount(page), record);
  }
  int InsertFigure(int page, int index, uint8_t* record) override {
    if (refusals > 0) {
      --refusals;
      return 0;
    }
    const int size = FdmGetRecordSize(FigureStore(), record, 1);
    std::vector<Bytes>& figures = pages[page];
    figures.insert(figures.begin() + index, Bytes(record, record + size));
    ++writes;
    return 1;
  }
  int DeleteFigure(int page, int index) override {
    std::vector<Bytes>& figures = pages[page];
    if (index < 0 || index >= static_cast<int>(figures.size())) return 0;
    figures.erase(figures.begin() + index);
    return 1;
  }
  void SetModified() override { ++modifiedMarks; }

  // A composite bound to this document holding the children (forced).
  std::unique_ptr<CCompositeFigure> NewComposite(const std::vector<Bytes>& children) {
    auto composite = std::make_unique<CCompositeFigure>();
    composite->SetDocument(this);
    for (const Bytes& child : children) composite->AddChild(child.data(), 1, 0, 1);
    return composite;
  }
  // The composite's record up to its length.
  static Bytes Whole(const CCompositeFigure& composite) {
    const uint8_t* r = composite.GetRecord();
    return Bytes(r, r + shared::ReadU16LE(r + 4));
  }
  bool GetActivePaneInputPlanes(uint16_t* mask) const override {
    if (!hasActivePane) return false;
    *mask = inputPlanes;
    return true;
  }

  std::map<int, std::vector<Bytes>> pages;
  int refusals = 0;
  int writes = 0;
  int modifiedMarks = 0;
  uint16_t inputPlanes = 1;
  std::function<void(int index)> beforeRead;
};

}  // namespace edittest
