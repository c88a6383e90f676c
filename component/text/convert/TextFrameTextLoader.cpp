/*
 * Turns a transfer block in global memory into filled text buffers, and a transfer source into a
 * new global object. The byte layout is left to ReadTransferBlock and BuildTransferBlock. Load
 * parses into vectors of its own and unlocks the object before it touches a buffer, so a refused
 * block leaves the buffers unchanged.
 */
#include "text/convert/TextFrameTextLoader.h"

#include <cstring>
#include <vector>

using namespace textconv;

namespace {

// Inserts at position 0, which amounts to appending only while the block is empty. Zero elements
// succeed without a call.
bool Append(MISCBLOCK block, const std::vector<uint8_t>& bytes, uint32_t elements) {
  return elements == 0 || MiscBlockInsert(block, 0, elements, bytes.data()) == elements;
}

void Empty(const TextBuffers& buffers) {
  for (MISCBLOCK block : {buffers.attributes, buffers.fontSlots, buffers.characters, buffers.fonts}) {
    MiscBlockClear(block);
  }
}

}  // namespace

int TextFrameTextLoader::Load(HGLOBAL transferObject, const TextBuffers& buffers) {
  const auto* data = static_cast<const uint8_t*>(GlobalLock(transferObject));
  if (!data) return 0;
  texttransfer::TransferContent content;
  const bool read = texttransfer::ReadTransferBlock(data, GlobalSize(transferObject), &content);
  GlobalUnlock(transferObject);
  if (!read) return 0;
  const auto count = static_cast<uint32_t>(content.units.size());
  std::vector<uint8_t> units(static_cast<size_t>(count) * 2);
  if (count) std::memcpy(units.data(), content.units.data(), units.size());
  // Characters and the font table are counted in bytes, the other two in whole records: 3
  // positions give 6, 3 and 3 elements.
  if (!Append(buffers.characters, units, count * 2) ||
      !Append(buffers.attributes, content.attributes, count) ||
      !Append(buffers.fontSlots, content.fontRecords, count) ||
      !Append(buffers.fonts, content.fontTable, static_cast<uint32_t>(content.fontTable.size()))) {
    Empty(buffers);
    return 0;
  }
  return 1;
}

HGLOBAL TextFrameTextLoader::MakeTransferObject(const texttransfer::TransferSource& source) {
  std::vector<uint8_t> image;
  if (!texttransfer::BuildTransferBlock(source, &image)) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, image.size());
  void* p = block ? GlobalLock(block) : nullptr;
  if (!p) {
    if (block) GlobalFree(block);
    return nullptr;
  }
  std::memcpy(p, image.data(), image.size());
  GlobalUnlock(block);
  return block;
}
