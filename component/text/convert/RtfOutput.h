// The byte output of the RTF writer: bytes gathered in a 512-byte buffer
// and written to the stream whenever it fills, and when detached. A write
// that fails marks the output failed; nothing after it is written.
#pragma once

#include <cstdint>
#include <string_view>

#include "com/Storage.h"

class RtfOutput {
 public:
  static constexpr int kBufferBytes = 512;
  static constexpr int kLineEnd = 1;  // CR LF after the bytes
  static constexpr int kEscape = 2;   // "\", "{" and "}" get a backslash

  explicit RtfOutput(IStream* stream);
  ~RtfOutput();
  RtfOutput(const RtfOutput&) = delete;
  RtfOutput& operator=(const RtfOutput&) = delete;

  // Bytes of 0x80 and above are written as "\'" and two lowercase digits.
  void Write(std::string_view bytes, int flags = 0);
  void WriteNumber(long n);
  // UTF-16 text converted to code page 932, then Write.
  void WriteText(const char16_t* text, int length, int flags);
  // Writes what the buffer holds and lets go of the stream; false when any
  // write failed.
  bool Detach();
  bool Failed() const { return failed_; }

 private:
  void Put(char byte);
  void Flush();

  IStream* stream_;
  char buffer_[kBufferBytes];
  int used_ = 0;
  bool failed_ = false;
};
