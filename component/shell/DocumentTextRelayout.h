// The special figures' text relayout as the document starts it: bound to
// the document and a text-frame editor prepared for the one placement.
//
// It hands the text-capable special figures the editor's services (new
// frame records, the rectangle buffer and the re-layout of their frames).
// For the composite's placement it tells the text part of a record (as the
// text frames' rectangle collection classes it).
// Not built yet: waits for the placement of composites, which brings taking
// the new top-left corner and the re-layout of a composite's text frames at
// a size percentage. Until then the corner is accepted and that re-layout
// does nothing.
#pragma once

#include <cstdint>

#include "figures/SpecialFigureTextRelayout.h"
#include "text/TextFrameEditor.h"

class CDravDoc;

class DocumentTextRelayout final : public SpecialFigureTextRelayout {
 public:
  // The editor has begun editing for document (see CDravDoc::
  // StartTextRelayout).
  explicit DocumentTextRelayout(CDravDoc* document);
  bool Begin() { return editor_.BeginEditing(); }

  int FindTextPart(const uint8_t* record) override;
  bool TakeTopLeft(int32_t x, int32_t y) override;
  void RelayoutText(int percent, int percentY) override;
  std::vector<uint8_t> CreateFrameRecord(const FDMRECT& rect) override;
  int AllocRectBuffer() override { return editor_.AllocRectBuffer(); }
  int FreeRectBuffer() override { return editor_.FreeRectBuffer(); }
  int16_t CollectTextFrameRects(const uint8_t* record, FDMRECT* out) override {
    return editor_.CollectTextFrameRects(record, out);
  }
  int16_t RelayoutTextFrames(uint8_t* record, size_t room, int mode, int sx, int sy,
                             const FDMRECT& rect) override {
    return editor_.RelayoutTextFrames(record, room, mode, sx, sy, rect);
  }

 private:
  CTextFrameEditor editor_;
};
