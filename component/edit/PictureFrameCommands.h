// The commands that put a picture handed over by the host into the
// document as an image frame: one replaces the selected figure by a frame
// holding the picture (execute code 42), the other pastes the picture as
// a new frame in the middle of the active pane (execute code 46, also the
// scanner's insert). The picture is a packed DIB the caller keeps; each
// frame holds a copy of it in a block of its own.
#pragma once

#include <cstdint>

#include "edit/EditCommand.h"
#include "shared/DocumentErrorCode.h"

class CEditPane;

namespace picture_frame {
// A block for the picture cannot be made (or the picture not read).
inline constexpr shared::DocumentErrorCode kPictureBlockError = 0x20209BE;
// No document to paste into.
inline constexpr shared::DocumentErrorCode kNoDocumentError = 0x20209B9;

// A frame narrower or lower than one pixel of the pane at the document's
// zoom base is widened (lowered) by that length, so that it can be seen
// and picked.
void WidenToOnePixel(CEditPane* pane, uint16_t zoomBase, FDMRECT* frame);
}  // namespace picture_frame

// The last selected figure replaced by an image frame over the selection's
// region, on that figure's plane, at the lowest of the selected numbers;
// the other selected figures are deleted. A single image frame passes its
// transparency on. The new frame is selected. One undo group of category
// 49.
class CReplaceWithPictureCommand : public CEditCommand {
 public:
  CReplaceWithPictureCommand(CDravDoc* document, const uint8_t* picture)
      : CEditCommand(document), picture_(picture) {}

  int GetRedrawMode() override { return kRedrawBoth; }
  int Execute(void* argument) override;

 private:
  const uint8_t* picture_;
};

// A new image frame of the picture's size at the active pane's zoom,
// centred in the pane, appended to the pane's page on its input plane and
// selected alone; one undo group of category 2.
class CPastePictureCommand : public CEditCommand {
 public:
  CPastePictureCommand(CDravDoc* document, const uint8_t* picture)
      : CEditCommand(document), picture_(picture) {}

  // The paste without the run protocol, as the execute code calls it.
  void Paste();
  // The paste inside an extra group of category 2.
  int Execute(void* argument) override;

 private:
  const uint8_t* picture_;
};
