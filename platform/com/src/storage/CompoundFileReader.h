// Reads a compound file (version 3 or 4) into an element tree whose streams
// stay in the file until they are changed.
//
// Every sector number, chain and directory link is checked before it is
// followed; a sector may belong to one chain only, which also ends every
// loop. Storages may nest kMaxStorageDepth deep.
#pragma once

#include <memory>

#include "storage/StorageElement.h"

namespace com::storage {

inline constexpr int kMaxStorageDepth = 256;

struct CompoundFile {
  uint16_t version = 0;
  std::shared_ptr<Element> root;
};

// Whether the bytes start with the compound file signature.
bool HasCompoundFileSignature(const ByteSource& source);
// STG_E_FILEALREADYEXISTS, STG_E_INVALIDHEADER or STG_E_DOCFILECORRUPT as
// com/Storage.h describes; STG_E_READFAULT when the medium fails.
HRESULT ReadCompoundFile(std::shared_ptr<const ByteSource> source, CompoundFile* file);

}  // namespace com::storage
