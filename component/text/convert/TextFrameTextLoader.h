// The text converter's side of the transfer block (TextTransferBlock.h): a
// block held in a global memory object read into a set of text buffers,
// and a block made into a new global memory object.
#pragma once

#include <cstdint>

#include "text/convert/TextBuffers.h"
#include "text/convert/TextTransferBlock.h"
#include "win/GlobalMemory.h"

class TextFrameTextLoader {
 public:
  // Fills buffers (made, empty) from the block in the object. 1, also for
  // a block whose size field is 0 (the buffers stay empty); 0 when the
  // block passes the object or a buffer cannot grow (the buffers are
  // emptied again then).
  static int Load(HGLOBAL transferObject, const textconv::TextBuffers& buffers);
  // The block of source in a new movable global memory object; null when
  // it cannot be built or allocated.
  static HGLOBAL MakeTransferObject(const texttransfer::TransferSource& source);
};
