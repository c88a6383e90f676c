/*
 * Opens a storage file through the Vda library and reads or writes its attributes, as raw objects,
 * text, numbers or time records. The object holds at most one file handle and one attribute
 * element; the element is opened from the file when first needed and kept until CloseStream. Reads
 * hand back library objects, which the converting methods free through ObjectScope. Library
 * statuses become small negative errors through MapStorageError, and busy_ makes Open, Attach,
 * Close and CloseStream refuse to change the handles.
 */
#include "StorageFile.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "bwvda/VdaAttributes.h"
#include "bwvda/VdaFileUse.h"
#include "bwvda/VdaLibrary.h"
#include "win/ByteOrder.h"

namespace {

struct StatusError {
  uint32_t status;
  int error;
};

// Several statuses may share one error: 0x80030008 and 0x8007000E both give -6, so the status
// cannot be recovered from the error.
constexpr StatusError kStatusErrors[] = {
    {0x80030002, -13}, {0x80030008, -6},  {0x8007000E, -6},  {0x80030050, -34}, {0x80030057, -37},
    {0x800300FC, -1},  {0x800F0022, -1},  {0x80030106, -17}, {0x800706F9, -25}, {0x800F0000, -8},
    {0x800F0006, -24}, {0x800F0007, -4},  {0x800F000D, -5},  {0x800F000E, -31}, {0x800F0016, -11},
    {0x800F001C, -16}, {0x800F001E, -2},  {0x800F001F, -3},  {0x800F0021, -19}, {0x800F0025, -15},
    {0x800F0029, -20}, {0x800F002B, -23}, {0x800F002C, -21}, {0x800F002D, -22}, {0x800F0033, -30},
    {0x800F0034, -27}, {0x800F0035, -28}, {0x800F0036, -29}, {0x800F0037, -33}, {0x800F0038, -32},
    {0x800F003A, -36}, {0x800FF000, -35},
};

// The codes of the text attributes as the file itself keeps them.
struct CodeTranslation {
  uint32_t asked;
  uint32_t kept;
};
// Two asked codes share 0x10000009, so the translation cannot be reversed. A code not listed here
// is used as it stands.
constexpr CodeTranslation kTextCodes[] = {
    {0x30000001, 0x10000009}, {0x30000003, 0x10000009}, {0x31000002, 0x1000000C},
    {0x31000011, 0x10000001}, {0x31000012, 0x10000002}, {0x31000013, 0x10000003},
};

uint32_t TranslatedCode(uint32_t code) {
  for (const CodeTranslation& t : kTextCodes) {
    if (t.asked == code) return t.kept;
  }
  return code;
}

constexpr uint32_t kReadFlags = 0x100000;
constexpr uint32_t kWriteFlags = 0x10000;
constexpr uint32_t kExtraFlagOf20 = 0x20000000;
constexpr uint32_t kExtraFlagOf30 = 0x10000000;
constexpr int kHighestShareCode = 11;
constexpr int kReadAccess = 1;
constexpr size_t kCodeBytes = 4;
constexpr int64_t kNumberScale = 100000;

// A read is refused as protected when the library marks the attribute so:
// a code of the 0x3xxxxxxx family with bit 5 of the request's sixth byte.
bool IsProtected(uint32_t code, VdaObject request) {
  // NewRequest writes the type as a little-endian word at offset 4, so byte 5 holds its bits 8 to
  // 15 and the tested bit is 0x2000 of that word. ReadThroughElement passes type 0, so a set bit
  // can only come from the library's read.
  const uint8_t flags = static_cast<const uint8_t*>(request)[5];
  return (code & 0xF0000000u) == 0x30000000u && (flags & 0x20) != 0;
}

// A new attribute request carrying code and type; null when the library
// gives none.
VdaObject NewRequest(uint32_t code, uint32_t type) {
  VdaObject request = nullptr;
  if (VdaCreateObject(1, kVdaTagAttribute, kVdaRequestBytes, &request) < 0) return nullptr;
  auto* bytes = static_cast<uint8_t*>(request);
  win::PutU32LE(bytes, code);
  win::PutU32LE(bytes + 4, type);
  return request;
}

// Frees a library object when the scope ends.
class ObjectScope {
 public:
  // Takes over the object. Copying is deleted because two scopes would free it twice.
  explicit ObjectScope(VdaObject object) : object_(object) {}
  ~ObjectScope() { VdaFreeObject(object_); }
  ObjectScope(const ObjectScope&) = delete;
  ObjectScope& operator=(const ObjectScope&) = delete;

 private:
  VdaObject object_;
};

// The bytes of an attribute object after its code.
const uint8_t* ValueOf(VdaObject attribute, uint32_t* size) {
  uint32_t bytes = 0;
  if (VdaGetAttributeSize(attribute, &bytes) < 0 || bytes < kCodeBytes) return nullptr;
  *size = bytes - static_cast<uint32_t>(kCodeBytes);
  // Points into the attribute, so it must not be used after the attribute is freed. An attribute
  // of just its code gives a size of 0 with a pointer that is not null.
  return static_cast<const uint8_t*>(attribute) + kCodeBytes;
}

}  // namespace

int MapStorageError(VdaResult status) {
  // Success values collapse to 0 here, so QueryState and TestState look at theirs before they
  // would be lost.
  if (status >= 0) return 0;
  const auto code = static_cast<uint32_t>(status);
  for (const StatusError& entry : kStatusErrors) {
    if (entry.status == code) return entry.error;
  }
  return kStorageBadArgument;
}

CStorageFile::CStorageFile() {
  VDAVERSION version{};
  // The library is initialized only when it reports version 1, and only the answer 1 counts as
  // success. A failure is not reported here; it shows when Open refuses.
  usable_ = VdaGetVersion(&version) >= 0 && version.version == 1 && VdaInitialize() == 1;
}

CStorageFile::~CStorageFile() {
  // Cleared first, because Close and CloseStream would otherwise refuse and leave the handles
  // open.
  busy_ = false;
  if (file_ != kVdaNoHandle) Close();
  if (!usable_) return;
  // A file whose close failed still gives up its element; the library's
  // use ends with the object.
  CloseStream();
  // Matches the VdaInitialize of the constructor, and so is reached only when that succeeded.
  VdaTerminate();
  usable_ = false;
}

// Forgets the handles without closing them, so closing must come first. usable_ is left alone,
// which lets the object open another file.
void CStorageFile::Reset() {
  file_ = kVdaNoHandle;
  element_ = kVdaNoHandle;
  borrowed_ = false;
  elementOpened_ = false;
  mode_ = 0;
  busy_ = false;
  written_ = false;
}

// Returns a negative error, 0, or 1 when the file was opened for more than reading and its state
// flag is clear.
int CStorageFile::Open(const CBxWString& path, int mode, int access) {
  if (busy_) return kStorageBusy;
  if (!usable_ || file_ != kVdaNoHandle) return kStorageBadArgument;
  const int share = mode & 0xF;
  if (share > kHighestShareCode) return kStorageBadArgument;
  // The share code moves from the low four bits to bits 4 to 7: mode 0x23 gives 0x30, and its 0x20
  // part adds 0x20000000 below.
  uint32_t flags = static_cast<uint32_t>(share) * 16;
  switch (mode & 0xF0) {
    case 0x00:
    case 0x10:
      break;
    case 0x20:
      flags |= kExtraFlagOf20;
      break;
    case 0x30:
      flags |= kExtraFlagOf30;
      break;
    default:
      return kStorageBadArgument;
  }
  if (access != kReadAccess) flags |= kVdaOpenWrite;
  flags |= kVdaOpenAttributes;
  VdaHandle opened = kVdaNoHandle;
  if (const VdaResult status = VdaOpenFileByFlags(-1, flags, path, &opened); status < 0) {
    return MapStorageError(status);
  }
  // Set before the opening is complete because GetStateFlag reads the state through file_; the
  // failure path has to undo it.
  file_ = opened;
  int result = 0;
  if (access != kReadAccess) {
    int flag = 0;
    if (const int error = GetStateFlag(&flag); error < 0) {
      VdaCloseFileUse(opened);
      file_ = kVdaNoHandle;
      return error;
    }
    result = flag == 0 ? 1 : 0;
  }
  borrowed_ = false;
  mode_ = mode;
  return result;
}

// The handle stays the caller's: Close forgets it without closing it, though it still closes an
// element opened from it. The call is ignored without notice when a file is already held.
void CStorageFile::Attach(VdaHandle handle) {
  if (!usable_ || file_ != kVdaNoHandle || busy_) return;
  file_ = handle;
  borrowed_ = true;
}

int CStorageFile::Close() {
  if (busy_) return kStorageBusy;
  if (file_ == kVdaNoHandle) return kStorageNothingOpen;
  if (!borrowed_) {
    // A failed close returns before anything is reset, so the handle is still held and Close can
    // be called again.
    if (const VdaResult status = VdaCloseFileUse(file_); status < 0) return MapStorageError(status);
  }
  CloseStream();
  Reset();
  return 0;
}

int CStorageFile::CloseStream() {
  if (busy_) return kStorageBusy;
  // Closes only an element this object opened; another is merely forgotten. On failure the element
  // stays held.
  if (element_ != kVdaNoHandle && elementOpened_) {
    if (const VdaResult status = VdaCloseAttributeElement(element_); status < 0) {
      return MapStorageError(status);
    }
  }
  element_ = kVdaNoHandle;
  elementOpened_ = false;
  return 0;
}

int CStorageFile::OpenAttributeElement(int kind) {
  uint32_t mode = 0;
  if (kind == kElementRead) {
    mode = kVdaAttributeRead;
  } else if (kind == kElementWrite) {
    mode = kVdaAttributeWrite;
  } else {
    return kStorageBadArgument;
  }
  // An element already held is kept in the mode it was opened with, whatever kind asks for.
  // CloseStream must come first to get one in another mode.
  if (element_ != kVdaNoHandle) return 0;
  if (file_ == kVdaNoHandle) return kStorageNoElement;
  VdaHandle opened = kVdaNoHandle;
  if (VdaOpenAttributeElement(mode, file_, 0, nullptr, &opened, 0) < 0) return kStorageNoElement;
  element_ = opened;
  elementOpened_ = true;
  return 0;
}

int CStorageFile::GetStateFlag(int* flag) {
  uint32_t state = 0;
  VdaResult status = 0;
  // The element is asked before the file, the opposite order to QueryState. On an error *flag is
  // not written.
  if (element_ != kVdaNoHandle) {
    status = VdaGetElementStateWord(element_, &state);
  } else if (file_ != kVdaNoHandle) {
    status = VdaGetFileStateWord(file_, &state);
  } else {
    return kStorageNothingOpen;
  }
  if (status < 0) return MapStorageError(status);
  *flag = static_cast<int>(state & 1);
  return 0;
}

int CStorageFile::ReadThroughElement(uint32_t code, VdaObject* out) {
  *out = nullptr;
  if (const int error = OpenAttributeElement(kElementRead); error < 0) return error;
  VdaObject request = NewRequest(code, 0);
  if (!request) return kStorageBadArgument;
  ObjectScope freed(request);
  const VdaResult status = VdaReadElementAttribute(element_, kReadFlags, request, out, 0);
  if (status < 0) return MapStorageError(status);
  // The mark is in the request, so it can be tested only after the read and before the scope frees
  // the request. The value has been read by then and is freed rather than handed out.
  if (IsProtected(code, request)) {
    VdaFreeObject(*out);
    *out = nullptr;
    return kStorageProtected;
  }
  return 0;
}

int CStorageFile::GetAttribute(uint32_t code, VdaObject* out) {
  if (!out) return kStorageBadArgument;
  *out = nullptr;
  // Without a file this works only if an element is already held, as OpenAttributeElement needs a
  // file to open one. The protected check belongs to the element path and is not made for a read
  // from the file.
  if (file_ == kVdaNoHandle) return ReadThroughElement(code, out);
  return MapStorageError(VdaReadFileAttribute(file_, kReadFlags, code, out, 0));
}

int CStorageFile::GetThroughElement(uint32_t code, VdaObject* out) {
  if (!out) return kStorageBadArgument;
  return ReadThroughElement(code, out);
}

int CStorageFile::SetAttribute(uint32_t code, uint32_t type, uint32_t size, const void* data) {
  if (element_ == kVdaNoHandle && file_ == kVdaNoHandle) return kStorageNothingOpen;
  VdaObject request = NewRequest(code, type);
  if (!request) return kStorageBadArgument;
  ObjectScope freed(request);
  // A held element takes the write even when a file is open too. The request carries just the code
  // and type; the value goes separately as data and size.
  if (element_ != kVdaNoHandle) {
    const VdaResult status = VdaWriteElementAttribute(element_, kWriteFlags, request, data, size);
    if (status >= 0) written_ = true;
    return MapStorageError(status);
  }
  return MapStorageError(VdaWriteFileAttribute(file_, kWriteFlags, request, data, size));
}

int CStorageFile::ReadByRoute(uint32_t code, int route, VdaObject* out) {
  *out = nullptr;
  switch (route) {
    case kRouteFile:
      return GetAttribute(code, out);
    case kRouteElement:
      return ReadThroughElement(code, out);
    case kRouteTranslated:
      if (file_ == kVdaNoHandle) return kStorageNothingOpen;
      // Reads from the file under its own code: 0x31000012 is asked for as 0x10000002.
      return MapStorageError(VdaReadFileAttribute(file_, kReadFlags, TranslatedCode(code), out, 0));
    default:
      return kStorageBadArgument;
  }
}

int CStorageFile::GetAttributeText(CBxWString& out, uint32_t code, int route) {
  VdaObject attribute = nullptr;
  const int error = ReadByRoute(code, route, &attribute);
  if (error < 0) return error;
  ObjectScope freed(attribute);
  uint32_t size = 0;
  const uint8_t* value = ValueOf(attribute, &size);
  if (!value) return kStorageBadArgument;
  // The text ends at its NUL or at the end of the value, whichever comes
  // first.
  std::u16string text;
  // The bound leaves out an odd last byte: with a size of 5, units are read at 0 and 2 and the
  // fifth byte is ignored.
  for (uint32_t at = 0; at + 1 < size; at += 2) {
    const char16_t unit = win::ReadU16LE(value + at);
    if (unit == 0) break;
    text.push_back(unit);
  }
  out = text.c_str();
  return 0;
}

int CStorageFile::SetAttributeText(const CBxWString& text, uint32_t code, int route) {
  const auto units = static_cast<uint32_t>(text.GetLength());
  VdaObject object = nullptr;
  // An empty text still takes an object (of one unit, its NUL); none of it
  // is written.
  if (VdaCreateObject(1, kVdaTagText, std::max(units, 1u), &object) < 0 || !object) {
    return kStorageBadArgument;
  }
  ObjectScope freed(object);
  auto* bytes = static_cast<uint8_t*>(object);
  for (uint32_t i = 0; i < units; ++i) win::PutU16LE(bytes + 2 * i, static_cast<LPCWSTR>(text)[i]);
  // In bytes and without a NUL: a text of 2 units is written as 4 bytes, an empty one as 0.
  const uint32_t size = units * static_cast<uint32_t>(sizeof(char16_t));
  // Any other route writes straight to the file, even while an element is held, and under the code
  // as given, without translation.
  if (route == kRouteElement) return SetAttribute(code, kTextType, size, object);
  if (file_ == kVdaNoHandle) return kStorageNothingOpen;
  VdaObject request = NewRequest(code, kTextType);
  if (!request) return kStorageBadArgument;
  ObjectScope freedRequest(request);
  return MapStorageError(VdaWriteFileAttribute(file_, kWriteFlags, request, object, size));
}

int CStorageFile::SetThroughElement(const CBxWString& text, uint32_t code) {
  // Opened first so that SetAttribute finds an element and does not turn to the file.
  if (const int error = OpenAttributeElement(kElementWrite); error < 0) return error;
  return SetAttributeText(text, code, kRouteElement);
}

int CStorageFile::GetNumber3100000A(int64_t* out) {
  if (!out) return kStorageBadArgument;
  VdaObject attribute = nullptr;
  if (const int error = ReadThroughElement(0x3100000A, &attribute); error < 0) return error;
  ObjectScope freed(attribute);
  uint32_t size = 0;
  const uint8_t* value = ValueOf(attribute, &size);
  // The number is the first 8 bytes of the value, low word first. It is divided by kNumberScale,
  // dropping the fraction: a stored 250000 gives 2.
  if (!value || size < sizeof(int64_t)) return kStorageBadArgument;
  const uint64_t low = win::ReadU32LE(value);
  const uint64_t high = win::ReadU32LE(value + 4);
  *out = static_cast<int64_t>(low | high << 32) / kNumberScale;
  return 0;
}

int CStorageFile::QueryState() {
  VdaResult result = 0;
  if (file_ != kVdaNoHandle) {
    result = VdaFileAttributesChanged(file_);
  } else if (element_ != kVdaNoHandle) {
    result = VdaElementAttributesChanged(element_);
  } else {
    return kStorageNothingOpen;
  }
  if (result < 0) return MapStorageError(result);
  // The library's 0 or 1 is passed on unchanged, and any other success value is treated as an
  // error.
  return result == 0 || result == 1 ? result : kStorageBadArgument;
}

int CStorageFile::TestState(VdaHandle value) {
  if (element_ == kVdaNoHandle) return kStorageNothingOpen;
  const VdaResult result = VdaElementIsOfFile(element_, value);
  if (result < 0) return MapStorageError(result);
  // The answer is turned round: 0 when the library says the element belongs to the file, 1 when it
  // does not.
  if (result == 0) return 1;
  return result == 1 ? 0 : kStorageBadArgument;
}

int CStorageFile::GetAttributeRecord(VdaRecord* out, uint32_t code, int selector, int route) {
  if (!out) return kStorageBadArgument;
  const bool picksTime = code == kTimesCode;
  if (picksTime && selector != kFirstTime && selector != kSecondTime) return kStorageBadArgument;
  VdaObject attribute = nullptr;
  const int error = ReadByRoute(code, route, &attribute);
  ObjectScope freed(attribute);
  VdaRecord record{};
  // Missing times are not an error: the record is then made from an empty value. This is why error
  // is not returned right after the read. The comparison is between mapped errors, so a status
  // sharing that error counts as missing too.
  if (picksTime && error == MapStorageError(kVdaErrNotFound)) {
    if (const VdaResult status = VdaConvertToRecord(nullptr, 0, &record); status < 0) {
      return MapStorageError(status);
    }
    *out = record;
    return 0;
  }
  if (error < 0) return error;
  uint32_t size = 0;
  const uint8_t* value = ValueOf(attribute, &size);
  if (!value) return kStorageBadArgument;
  if (picksTime) {
    // The times lie at the fifth and ninth words, each a whole time value.
    const uint32_t at = selector == kFirstTime ? 4 * 4 : 8 * 4;
    // The first word is a set of bits telling which times are present, and the selector is its own
    // bit. The offsets are 16 and 32 bytes, so the second time needs a value of at least 32 +
    // kVdaTimeBytes bytes.
    if (size < 4 || (win::ReadU32LE(value) & static_cast<uint32_t>(selector)) == 0 ||
        size < at + kVdaTimeBytes) {
      return kStorageBadArgument;
    }
    value += at;
    size = kVdaTimeBytes;
  }
  if (const VdaResult status = VdaConvertToRecord(value, size, &record); status < 0) {
    return MapStorageError(status);
  }
  *out = record;
  return 0;
}

int CStorageFile::GetConvertedText31000012(CBxWString& out) {
  CBxWString kept;
  // The translated route reads the file itself, so this fails with kStorageNothingOpen when only
  // an element is held.
  if (const int error = GetAttributeText(kept, 0x31000012, kRouteTranslated); error < 0) {
    return error;
  }
  VdaObject converted = nullptr;
  if (const VdaResult status = VdaConvertText(kVdaConvertDisplayPath, kept, 0, &converted);
      status < 0) {
    return MapStorageError(status);
  }
  ObjectScope freed(converted);
  // Assigned while the converted object still exists; the scope frees it on return.
  out = static_cast<const char16_t*>(converted);
  return 0;
}
