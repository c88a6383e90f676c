// A document file with one stream that records are written to and read
// from, as the document file hands its streams to the record writers and
// readers. Writes go on at the stream's end; the first read after writing
// starts at the stream's start, and further reads go on from there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "bwvda/VdaData.h"
#include "bwvda/VdaStorage.h"
#include "files/DocStreams.h"
#include "files/RecordBuffer.h"
#include "win/Paths.h"

namespace panetest {

class VdaElement {
 public:
  VdaElement() {
    static int counter = 0;
    path_ = testsupport::TempRoot() + "/element-" + std::to_string(++counter) + ".bdd";
    VdaOpenFile(win::WindowsPathFromLinux(path_).c_str(), kVdaFileCreate, &file_);
    CreateDocStream(file_, u"Pag", &stream_, kDocStreamPlain);
  }
  ~VdaElement() {
    BwVdaSetTransferLimit(-1);
    VdaOrd73(stream_);
    VdaOrd61(file_);
    std::filesystem::remove(path_);
  }
  VdaElement(const VdaElement&) = delete;
  VdaElement& operator=(const VdaElement&) = delete;
  VdaHandle Writer() {
    if (reading_) VdaOrd76(stream_, 0, kVdaSeekFromEnd, nullptr);
    reading_ = false;
    return stream_;
  }
  VdaHandle Reader() {
    if (!reading_) VdaOrd76(stream_, 0, kVdaSeekFromStart, nullptr);
    reading_ = true;
    return stream_;
  }
  uint32_t Position() const {
    uint32_t at = 0;
    VdaOrd76(stream_, 0, kVdaSeekFromCurrent, &at);
    return at;
  }
  std::vector<uint8_t> Bytes() const {
    const uint32_t at = Position();
    uint32_t size = 0;
    VdaOrd76(stream_, 0, kVdaSeekFromEnd, &size);
    VdaOrd76(stream_, 0, kVdaSeekFromStart, nullptr);
    std::vector<uint8_t> bytes(size);
    uint32_t done = 0;
    VdaOrd78(stream_, bytes.data(), size, kVdaTransferAtPosition, &done);
    VdaOrd76(stream_, static_cast<int32_t>(at), kVdaSeekFromStart, nullptr);
    return bytes;
  }
  void Put(const std::vector<uint8_t>& bytes) {
    Writer();
    uint32_t done = 0;
    VdaOrd80(stream_, bytes.data(), static_cast<uint32_t>(bytes.size()), kVdaTransferAtPosition,
             &done);
  }

 private:
  std::string path_;
  VdaHandle file_ = kVdaNoHandle;
  VdaHandle stream_ = kVdaNoHandle;
  bool reading_ = false;
};

}  // namespace panetest
