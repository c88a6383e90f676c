// Writes an element tree as a complete, compact compound file.
//
// Layout: header; allocation table sectors; their index (DIFAT) sectors
// when there are more than the header holds; directory; mini allocation
// table; mini stream; then each stream of 4096 bytes or more, each in
// consecutive sectors. The siblings of each storage form a balanced binary
// tree in the format's name order, coloured as a valid red-black tree (the
// nodes of the deepest level red, all others black).
#pragma once

#include "storage/StorageElement.h"

namespace com::storage {

class ImageSink {
 public:
  virtual ~ImageSink() = default;
  virtual HRESULT Write(const void* bytes, size_t count) = 0;
};

class MemoryImageSink : public ImageSink {
 public:
  HRESULT Write(const void* bytes, size_t count) override;
  std::vector<uint8_t> bytes;
};

// version is 3 (512-byte sectors) or 4 (4096-byte sectors).
// STG_E_DOCFILECORRUPT when a stream could not be read from its file;
// STG_E_DOCFILETOOLARGE when the tree does not fit the format.
HRESULT WriteCompoundFile(const Element& root, uint16_t version, ImageSink& sink);

}  // namespace com::storage
