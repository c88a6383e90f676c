// CString: the class library's string, over UTF-16 (TCHAR is WCHAR here).
#pragma once

#include <string>
#include <string_view>

#include "win/WinTypes.h"

using TCHAR = WCHAR;
using LPTSTR = LPWSTR;
using LPCTSTR = LPCWSTR;

class CString {
 public:
  CString() = default;
  CString(LPCWSTR text) : text_(text ? text : u"") {}
  CString(std::u16string_view text) : text_(text) {}

  int GetLength() const { return static_cast<int>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }
  operator LPCWSTR() const { return text_.c_str(); }
  const std::u16string& str() const { return text_; }

  // Loads string resource id from the current module's resources; FALSE
  // (and the string unchanged) when it does not exist.
  BOOL LoadString(UINT id);

  CString& operator+=(const CString& other) {
    text_ += other.text_;
    return *this;
  }
  friend CString operator+(CString a, const CString& b) { return a += b; }
  friend bool operator==(const CString& a, const CString& b) { return a.text_ == b.text_; }

 private:
  std::u16string text_;
};
