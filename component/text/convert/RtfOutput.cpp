/*
 * Escapes and buffers RTF bytes on their way to a stream. WriteText and WriteNumber turn their
 * values into bytes for Write, which escapes them and passes them singly to Put, and Put calls
 * Flush when the buffer is full. The failure mark they share is not cleared again, so a caller may
 * write on and ask once at the end through Detach or Failed.
 */
#include "text/convert/RtfOutput.h"

#include <charconv>
#include <string>
#include <vector>

#include "bwtex/TexConvert.h"
#include "shell/services/StreamUtilities.h"
#include "win/Text.h"

RtfOutput::RtfOutput(IStream* stream) : stream_(stream) {
  if (stream_) stream_->AddRef();
}

RtfOutput::~RtfOutput() { Detach(); }

void RtfOutput::Put(char byte) {
  if (used_ == kBufferBytes) Flush();
  buffer_[used_++] = byte;
}

void RtfOutput::Flush() {
  if (used_ > 0 && !failed_ && stream_) {
    ULONG written = 0;
    const HRESULT result = StreamWrite(stream_, buffer_, static_cast<ULONG>(used_), &written);
    if (FAILED(result) || written != static_cast<ULONG>(used_)) failed_ = true;
  }
  // Emptied after a failure too, so that Put has room again.
  used_ = 0;
}

void RtfOutput::Write(std::string_view bytes, int flags) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto hex = [this](uint8_t byte) {
    Put('\\');
    Put('\'');
    Put(kHex[byte >> 4]);
    Put(kHex[byte & 0xF]);
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<uint8_t>(bytes[i]);
    // A double-byte character is written as two escapes, whatever its
    // trail byte.
    if (byte >= 0x80 && IsDBCSLeadByte(byte) && i + 1 < bytes.size()) {
      hex(byte);
      // The trail byte can be 0x5C, a backslash to an RTF reader, so 83 5C goes out as \'83\'5c.
      hex(static_cast<uint8_t>(bytes[++i]));
      continue;
    }
    if (byte >= 0x80) {
      hex(byte);
      continue;
    }
    const char c = bytes[i];
    if ((flags & kEscape) && (c == '\\' || c == '{' || c == '}')) Put('\\');
    Put(c);
  }
  if (flags & kLineEnd) {
    Put('\r');
    Put('\n');
  }
}

void RtfOutput::WriteNumber(long n) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  Write(std::string_view(digits, static_cast<size_t>(end - digits)));
}

void RtfOutput::WriteText(const char16_t* text, int length, int flags) {
  // A negative length stands for text that ends in a 0 unit.
  if (length < 0) length = static_cast<int>(std::char_traits<char16_t>::length(text));
  if (length == 0) return;
  // A unit of code page 932 text takes at most two bytes.
  std::vector<char> bytes(static_cast<size_t>(length) * 2);
  const int size = TexConvertWideText(text, length, bytes.data(), static_cast<int>(bytes.size()));
  if (size < 0) {
    failed_ = true;
    return;
  }
  Write(std::string_view(bytes.data(), static_cast<size_t>(size)), flags);
}

bool RtfOutput::Detach() {
  // A second call, such as the destructor's after an explicit one, finds no stream and only
  // repeats the result.
  if (stream_) {
    Flush();
    stream_->Release();
    stream_ = nullptr;
  }
  return !failed_;
}
