// CStorageFile: a file opened through the typed-data library (bwvda) whose
// attributes (typed values named by 32-bit codes) the file dialogs, file
// commands and document property dialogs show and change. Attributes are
// read and written through the open file itself or through the attribute
// element opened inside it.
//
// Every operation answers 0 (or a result it names) or a small negative
// error number; nothing is raised. Library statuses become error numbers
// through MapStorageError; the object adds its own:
//   -7 nothing open, -9 the attribute element could not be opened, -10 busy,
//   -26 the attribute read is marked protected, -255 bad argument or state.
// Library objects taken for a request are freed before an operation returns.
#pragma once

#include <cstdint>

#include "WideString.h"
#include "bwvda/VdaAttributes.h"
#include "bwvda/VdaContainer.h"

inline constexpr int kStorageNothingOpen = -7;
inline constexpr int kStorageNoElement = -9;
inline constexpr int kStorageBusy = -10;
inline constexpr int kStorageProtected = -26;
inline constexpr int kStorageBadArgument = -255;

// The error number of a library status: 0 for one that is not negative.
int MapStorageError(VdaResult status);

class CStorageFile {
 public:
  // Element kinds of OpenAttributeElement.
  static constexpr int kElementRead = 2;
  static constexpr int kElementWrite = 3;
  // Routes of the text attributes: through the file when there is one, the
  // element, or the file with the text codes translated.
  static constexpr int kRouteFile = 0;
  static constexpr int kRouteElement = 1;
  static constexpr int kRouteTranslated = 2;
  static constexpr uint32_t kTextType = 12;

  // Usable when the typed-data library is version 1 and starts a use for
  // the object; the object holds that use until it goes, when it also
  // closes what it left open.
  CStorageFile();
  virtual ~CStorageFile();
  bool IsUsable() const { return usable_; }
  CStorageFile(const CStorageFile&) = delete;
  CStorageFile& operator=(const CStorageFile&) = delete;

  // Opens the file at path. mode: bits 0-3 the share code (0 to 11), bits
  // 4-7 0 or 0x10 (nothing more), 0x20 or 0x30 (two further library flags);
  // access 1 opens for reading. Answers an error, or (unless access is 1)
  // 1 when the file can be edited and 0 when it cannot.
  virtual int Open(const CBxWString& path, int mode, int access);
  // Takes a file handle opened elsewhere; Close does not close it.
  void Attach(VdaHandle handle);
  virtual int Close();
  virtual int CloseStream();
  int OpenAttributeElement(int kind);
  int GetStateFlag(int* flag);
  // 1 when the library reports that the file's attributes changed since it
  // was opened (asked of the element when no file is open), 0 when not, or
  // an error.
  int QueryState();
  // 1 when the element's file is the file of handle value, 0 when it is
  // another, or an error (-7 without an element).
  int TestState(VdaHandle value);

  // The attribute as a new library object (the caller frees it).
  int GetAttribute(uint32_t code, VdaObject* out);
  int SetAttribute(uint32_t code, uint32_t type, uint32_t size, const void* data);
  int GetAttributeText(CBxWString& out, uint32_t code, int route);
  int SetAttributeText(const CBxWString& text, uint32_t code, int route);
  // The attribute converted by the library into its 44-byte record. For
  // 0x10000008 the selector picks one of the two times it holds: 64 the
  // sub-record at its fifth word, 512 the one at its ninth, each present
  // when the attribute's first word has that bit; a missing attribute gives
  // the empty record. Other selectors, an absent time and a value too short
  // for the sub-record it names: -255.
  static constexpr uint32_t kTimesCode = 0x10000008;
  static constexpr int kFirstTime = 64;
  static constexpr int kSecondTime = 512;
  int GetAttributeRecord(VdaRecord* out, uint32_t code, int selector, int route);

  // Named accessors.
  int GetText31000011(CBxWString& out) {
    return GetAttributeText(out, 0x31000011, kRouteTranslated);
  }
  // The text of 0x31000012 as the library converts it for showing.
  int GetConvertedText31000012(CBxWString& out);
  int GetText31000013(CBxWString& out) {
    return GetAttributeText(out, 0x31000013, kRouteTranslated);
  }
  int GetText31000002(CBxWString& out) {
    return GetAttributeText(out, 0x31000002, kRouteTranslated);
  }
  int SetText31000002(const CBxWString& text) { return SetThroughElement(text, 0x31000002); }
  int GetText31000016(CBxWString& out) {
    return GetAttributeText(out, 0x31000016, kRouteTranslated);
  }
  int SetText31000016(const CBxWString& text) { return SetThroughElement(text, 0x31000016); }
  int GetText31000017(CBxWString& out) {
    return GetAttributeText(out, 0x31000017, kRouteTranslated);
  }
  int GetText31000004(CBxWString& out) { return GetAttributeText(out, 0x31000004, kRouteElement); }
  int GetText31000005(CBxWString& out) { return GetAttributeText(out, 0x31000005, kRouteElement); }
  int SetText31000005(const CBxWString& text) { return SetThroughElement(text, 0x31000005); }
  int GetText31000008(CBxWString& out) { return GetAttributeText(out, 0x31000008, kRouteElement); }
  // The printer name the page setup keeps in the document's file.
  int GetText3110000A(CBxWString& out) { return GetAttributeText(out, 0x3110000A, kRouteElement); }
  int GetText31100008(CBxWString& out) { return GetAttributeText(out, 0x31100008, kRouteElement); }
  int SetText31100008(const CBxWString& text) { return SetThroughElement(text, 0x31100008); }
  int GetValue31000009(VdaObject* out) { return GetThroughElement(0x31000009, out); }
  int GetValue3100000E(VdaObject* out) { return GetThroughElement(0x3100000E, out); }
  int GetObject3110000D(VdaObject* out) { return GetThroughElement(0x3110000D, out); }
  // The 64-bit value of 0x3100000A divided by 100000.
  int GetNumber3100000A(int64_t* out);
  int GetRecord3100000B(VdaRecord* out) {
    return GetAttributeRecord(out, 0x3100000B, 0, kRouteElement);
  }
  // selector kFirstTime or kSecondTime.
  int GetRecord10000008(VdaRecord* out, int selector) {
    return GetAttributeRecord(out, kTimesCode, selector, kRouteTranslated);
  }

  // While the owner runs a transfer with the file, Open, Close and
  // CloseStream answer -10.
  void SetBusy(bool busy) { busy_ = busy; }
  bool HasWritten() const { return written_; }
  VdaHandle FileHandle() const { return file_; }

 private:
  int ReadThroughElement(uint32_t code, VdaObject* out);
  int ReadByRoute(uint32_t code, int route, VdaObject* out);
  int GetThroughElement(uint32_t code, VdaObject* out);
  int SetThroughElement(const CBxWString& text, uint32_t code);
  void Reset();

  int reserved_ = 0;
  bool usable_ = false;
  VdaHandle file_ = kVdaNoHandle;
  VdaHandle element_ = kVdaNoHandle;
  bool borrowed_ = false;
  bool elementOpened_ = false;
  int mode_ = 0;
  bool busy_ = false;
  bool written_ = false;
};
