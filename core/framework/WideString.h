// CBxWString: the framework's UTF-16 string. Copies share one
// reference-counted buffer; a write to a shared buffer copies it first; the
// owner may lock the buffer for direct writing (GetBuffer ... ReleaseBuffer).
//
// The buffer is one heap block: three signed 32-bit words (reference count,
// length in units without the NUL, capacity in units without the NUL), then
// the text, always NUL-terminated. Every empty string shares one process-wide
// empty buffer that is never counted or freed. A negative count marks a
// buffer locked by GetBuffer: it is never shared, a copy of its string copies
// the text.
//
// Also here: the readers of the text items of dialog data, which hold either
// inline text or 0xFFFF and the id of a string resource.
#pragma once

#include <cstdint>
#include <string>

#include "win/WinTypes.h"

class CBxWString {
 public:
  CBxWString();
  CBxWString(const CBxWString& other);
  // A value below 0x10000 is the id of a string resource (LoadString);
  // otherwise a copy of the NUL-terminated text. Null gives the empty string.
  CBxWString(LPCWSTR textOrId);
  // Multibyte text of the ANSI code page, converted.
  explicit CBxWString(const char* text);
  // count copies of ch; a count of 0 or below gives the empty string.
  CBxWString(WCHAR ch, int count);
  ~CBxWString();

  CBxWString& operator=(const CBxWString& other);
  CBxWString& operator=(LPCWSTR text) {
    Assign(text);
    return *this;
  }

  void Assign(LPCWSTR text);
  void AssignAnsi(const char* text);
  // Loads string resource id from the module that holds its block; the
  // string becomes the loaded text (empty when none). True when it is not
  // empty.
  BOOL LoadString(UINT id);

  // The writable text, at least minimum units long (its NUL past them); a
  // shared buffer is first copied. The buffer stays locked until
  // ReleaseBuffer.
  LPWSTR GetBuffer(int minimum);
  // Fixes the length after a direct write: length units, or up to the NUL
  // with -1 (never beyond the capacity); unlocks the buffer. A shared
  // buffer is first copied, so the other copies keep their text.
  void ReleaseBuffer(int length = -1);

  // Gives a string whose buffer is shared a private copy of its text.
  void CopyBeforeWrite();
  // The string becomes count1 units of text1 followed by count2 units of
  // text2 (nothing changes when both counts are 0).
  void ConcatCopy(int count1, LPCWSTR text1, int count2, LPCWSTR text2);

  // The first count units, count clamped to 0..length.
  CBxWString Left(int count) const;
  friend CBxWString operator+(const CBxWString& string, LPCWSTR text);
  // The text (null counts as empty) followed by the string.
  friend CBxWString operator+(LPCWSTR text, const CBxWString& string);
  // The comparison with multibyte text, as wcscmp answers it.
  int Compare(const char* text) const;

  int GetLength() const { return Data()->length; }
  bool IsEmpty() const { return GetLength() == 0; }
  operator LPCWSTR() const { return text_; }
  std::u16string str() const { return std::u16string(text_, static_cast<size_t>(GetLength())); }

 private:
  struct Header {
    int32_t refs;
    int32_t length;
    int32_t capacity;
  };

  Header* Data() const { return reinterpret_cast<Header*>(text_) - 1; }
  bool IsEmptyRepresentation() const;
  void AllocBuffer(int units);
  void Release();
  void PrepareWrite(int units);
  void AssignCopy(int units, LPCWSTR text);
  void AllocCopy(CBxWString& destination, int count, int start, int extra) const;
  void ShareOrCopy(const CBxWString& other);

  WCHAR* text_;
};

// The text item of dialog data at item, byteLength bytes long (0: unknown,
// the text then ends at its NUL): 0xFFFF and a string resource id load that
// string; an item whose last unit is not NUL gives exactly byteLength / 2
// units and nothing past them is read; otherwise the NUL-terminated text. The
// bytes used: with byteLength 0, the text's units and NUL (length x 2 + 2);
// otherwise byteLength. A negative byteLength (a damaged record's length)
// reads nothing: out becomes empty and the result is 0.
int ReadTextItemW(const void* item, int byteLength, CBxWString& out);
// The same for multibyte text: 0xFFFF and an id, a byteLength whose last
// byte is not NUL (that many bytes), or the NUL-terminated text (with
// byteLength 0 the result is length + 1).
int ReadTextItemA(const void* item, int byteLength, std::string& out);
