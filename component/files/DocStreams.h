// The storage elements of a document file, opened and created through the
// typed-data library's element descriptors (bwvda/VdaStorage.h): streams
// and storages by name, streams by number pair. Each function sets *out to
// kVdaNoHandle first, frees its descriptor on every path and raises the
// translated error of a failing library call (an element that does not
// exist: 0x2020CC9).
//
// DocElement holds one open handle and closes it when it goes, so every
// reader and writer closes what it opened, also when an error passes.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "bwvda/VdaContainer.h"

// The creation option kept with a stream: the native file uses 1 for
// "ControlInfo", "Page", "AssistLine" and "ViewObjects", 0 for the rest.
inline constexpr int kDocStreamPlain = 0;
inline constexpr int kDocStreamTable = 1;
// Modes of OpenDocStorage.
inline constexpr int kDocStorageCreate = 2;
inline constexpr int kDocStorageOpen = 3;

void CreateDocStream(VdaHandle parent, std::u16string_view name, VdaHandle* out, int option);
void CreateDocStreamByNumber(VdaHandle parent, uint16_t first, uint16_t second, VdaHandle* out,
                             int option);
void OpenDocStream(VdaHandle parent, std::u16string_view name, VdaHandle* out);
void OpenDocStreamByNumber(VdaHandle parent, uint16_t first, uint16_t second, VdaHandle* out);
void OpenDocStorage(VdaHandle parent, std::u16string_view name, int mode, VdaHandle* out);
// The figure-data version property of a storage: its major and minor word.
void ReadFormatVersion(VdaHandle element, uint16_t* major, uint16_t* minor);
// A stream's length in bytes; its position goes back to the start.
uint32_t DocStreamLength(VdaHandle stream);

class DocElement {
 public:
  enum class Kind { kStream, kStorage };
  explicit DocElement(Kind kind) : kind_(kind) {}
  ~DocElement() { Close(); }
  DocElement(const DocElement&) = delete;
  DocElement& operator=(const DocElement&) = delete;

  VdaHandle* Out() { return &handle_; }
  VdaHandle get() const { return handle_; }
  bool IsOpen() const { return handle_ != kVdaNoHandle; }
  void Close();

 private:
  Kind kind_;
  VdaHandle handle_ = kVdaNoHandle;
};

// Opens an element that may be missing: true when it was opened; false,
// with the run time's error state cleared, when the open raised.
bool TryOpenDocStream(VdaHandle parent, std::u16string_view name, DocElement* element);
bool TryOpenDocStorage(VdaHandle parent, std::u16string_view name, DocElement* element);
