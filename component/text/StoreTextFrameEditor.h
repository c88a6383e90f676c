// CStoreTextFrameEditor: the text-frame editor over a figure store and page
// set given to it rather than the document's own (the shadow figures of the
// shadow-creation object live in a page set of their own). It opens a
// frame, changes its characters' attributes and writes it back, touching
// nothing of the view.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"
#include "shared/PageSetRecord.h"
#include "text/TextFrameEditor.h"

class CStoreTextFrameEditor : public CTextFrameEditor {
 public:
  // store and pageSet are not owned.
  CStoreTextFrameEditor(ITextFrameDocument* document, HFDM store,
                        const shared::PageSetRecord* pageSet);
  ~CStoreTextFrameEditor() override;

  // ReadFrameRecord of figure index of page slot page.
  int ReadFrameRecordAt(int index, int page);
  // Opens figure index (read by ReadFrameRecordAt): its text goes into the
  // blocks and the stored frame is marked as being edited. Whether a frame
  // is open afterwards.
  bool OpenFrame(int index);
  // Writes the open frame back as a new figure at its index and removes
  // the old figure after; when the write fails the old figure stays (its
  // text as it was at opening) and the editing is ended all the same.
  // Whether the frame was written (true when none was open).
  bool CloseFrame();
  // Sets the character colour (u32 at 12) or the decoration colour (u32 at
  // 16) of position's attributes; 1, or the memory-block error.
  int SetAttributeWord12(int position, uint32_t value);
  int SetAttributeWord16(int position, uint32_t value);
  // Both colours of positions first to last (included), written a block
  // of positions at a time; 1, or the memory-block error.
  int SetColoursOfRange(int first, int last, uint32_t value);

 protected:
  HFDM RecordStore() const override { return store_; }
  const FDMPAGESET* RecordPageSet() const override {
    return reinterpret_cast<const FDMPAGESET*>(pageSet_);
  }

 private:
  int SetAttributeWord(int position, int at, uint32_t value);
  HFDM store_;
  const shared::PageSetRecord* pageSet_;
};
