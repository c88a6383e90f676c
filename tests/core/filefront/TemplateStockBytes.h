// The stock template file's stream read and written as raw bytes, for the
// tests and the fuzz target: they check the layout byte by byte and hand
// the store files it did not write.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bwvda/VdaStorage.h"

namespace templatetest {

inline VdaObject StreamDescriptor(uint32_t kind) {
  VdaObject descriptor = nullptr;
  if (VdaCreateObject(1, kVdaTagElement, kVdaDescriptorBytes, &descriptor) < 0) return nullptr;
  auto* bytes = static_cast<uint8_t*>(descriptor);
  std::memcpy(bytes + kVdaDescriptorKindAt, &kind, sizeof kind);
  const int32_t type = kVdaElementStream;
  std::memcpy(bytes + kVdaDescriptorTypeAt, &type, sizeof type);
  const std::u16string name = u"TemplateGroups";
  std::memcpy(bytes + kVdaDescriptorNameAt, name.data(), 2 * name.size());
  return descriptor;
}

// A new file at path whose stream holds exactly bytes.
inline bool WriteStockStream(const std::u16string& path, const uint8_t* data, size_t size) {
  VdaHandle file = kVdaNoHandle;
  if (VdaOpenFile(path.c_str(), kVdaFileCreate, &file) != 0) return false;
  VdaObject descriptor = StreamDescriptor(kVdaDescribeCreateByName);
  VdaHandle stream = kVdaNoHandle;
  bool done = VdaOrd72(file, descriptor, kVdaModeCreateStream, &stream) == 0;
  VdaFreeObject(descriptor);
  uint32_t written = 0;
  done = done && (size == 0 || (VdaOrd80(stream, data, static_cast<uint32_t>(size),
                                         kVdaTransferAtPosition, &written) == 0 &&
                                written == size));
  if (stream != kVdaNoHandle) VdaOrd73(stream);
  done = done && VdaCommitFile(file) == 0;
  VdaOrd61(file);
  return done;
}

// The stream's bytes, or nothing when the file or stream cannot be opened.
inline std::vector<uint8_t> ReadStockStream(const std::u16string& path) {
  std::vector<uint8_t> bytes;
  VdaHandle file = kVdaNoHandle;
  if (VdaOpenFile(path.c_str(), kVdaFileRead, &file) != 0) return bytes;
  VdaObject descriptor = StreamDescriptor(kVdaDescribeOpenByName);
  VdaHandle stream = kVdaNoHandle;
  if (VdaOrd72(file, descriptor, kVdaModeOpenStream, &stream) == 0) {
    uint8_t chunk[4096];
    uint32_t done = 0;
    while (VdaOrd78(stream, chunk, sizeof chunk, kVdaTransferAtPosition, &done) == 0 && done > 0)
      bytes.insert(bytes.end(), chunk, chunk + done);
    VdaOrd73(stream);
  }
  VdaFreeObject(descriptor);
  VdaOrd61(file);
  return bytes;
}

}  // namespace templatetest
