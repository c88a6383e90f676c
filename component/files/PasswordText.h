// A password the file commands keep (the document's file state, a command's
// context): its characters are wiped from memory whenever it is replaced,
// cleared or dropped, so that no copy of it stays behind in freed memory.
// A password handed over as a temporary string is wiped there too.
#pragma once

#include <string.h>

#include <string>
#include <string_view>

class PasswordText {
 public:
  PasswordText() = default;
  ~PasswordText() { Wipe(text_); }
  PasswordText(const PasswordText&) = delete;
  PasswordText& operator=(const PasswordText&) = delete;
  // A move leaves the source wiped.
  PasswordText(PasswordText&& other) { *this = std::move(other); }
  PasswordText& operator=(PasswordText&& other) {
    if (this != &other) *this = std::move(other.text_);
    return *this;
  }

  PasswordText& operator=(std::u16string_view text) {
    Wipe(text_);
    text_.assign(text);
    return *this;
  }
  PasswordText& operator=(std::u16string&& text) {
    *this = std::u16string_view(text);
    Wipe(text);
    return *this;
  }

  void clear() { Wipe(text_); }
  bool empty() const { return text_.empty(); }
  size_t size() const { return text_.size(); }
  const char16_t* c_str() const { return text_.c_str(); }
  operator const std::u16string&() const { return text_; }
  operator std::u16string_view() const { return text_; }

  // Overwrites every unit the string's buffer holds, then empties it.
  static void Wipe(std::u16string& text) {
    explicit_bzero(text.data(), text.capacity() * sizeof(char16_t));
    text.clear();
  }

 private:
  std::u16string text_;
};
