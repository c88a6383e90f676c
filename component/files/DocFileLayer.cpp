/*
 * Wraps the typed-data and document-property libraries so that their failures surface as document
 * errors. ThrowIfFailedResult and ThrowIfFailedDocProp use tables to turn a negative result into
 * an error code. The functions that open or create library objects free their temporaries on
 * success as well as on failure, and the closing helpers reset the handle they are given, so
 * cleanup can run on partly built state. CreateDataContainer starts the use of the typed-data
 * library and FreeRootAndEndLibraryUse ends it; CreateSummaryObject and ReleaseDocProperties pair
 * up in the same way.
 */
#include "files/DocFileLayer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "bwmisc32/MiscString.h"
#include "bwpre/ScriptObject.h"
#include "bwvda/VdaFormats.h"
#include "bwvda/VdaLibrary.h"
#include "com/ComApi.h"
#include "com/Storage.h"
#include "shared/DocumentError.h"
#include "shared/ScriptString.h"
#include "win/Input.h"
#include "zidu/Wnd.h"

namespace {

struct ResultRow {
  int32_t result;
  shared::DocumentErrorCode code;
};

// Storage and system results the typed-data library passes on.
constexpr ResultRow kSystemResults[] = {
    {STG_E_FILENOTFOUND, 0x2020CC9}, {STG_E_INSUFFICIENTMEMORY, 0x20209BD},
    {E_OUTOFMEMORY, 0x20209BD},      {STG_E_MEDIUMFULL, 0x2020CCD},
    {STG_E_INVALIDNAME, 0x2020CC5},  {STG_E_SHAREREQUIRED, 0x2020CCE},
    {E_ACCESSDENIED, 0x2020CCE},
};

// The library's own failures by n of 0x800F0000 + n.
constexpr ResultRow kLibraryFailures[] = {
    {0x05, 0x2020CC6}, {0x06, 0x2020CC6}, {0x07, 0x2020CC5},   {0x22, 0x2020CC5}, {0x29, 0x2020CC5},
    {0x2C, 0x2020CC5}, {0x2D, 0x2020CC5}, {0x12, 0x2020CCF},   {0x13, 0x2020CCF}, {0x16, 0x2020CC8},
    {0x1B, 0x2020CC7}, {0x1C, 0x2020D01}, {0x1E, 0x2020CCA},   {0x1F, 0x2020CCB}, {0x20, 0x2020CE6},
    {0x21, 0x2020CE6}, {0x24, 0x2020CE6}, {0xF000, 0x2020CE6}, {0x25, 0x2020D02}, {0x2B, 0x2020CCC},
    {0x36, 0x2020CE9}, {0x3A, 0x2020CE5},
};
constexpr uint32_t kLibraryFailureMask = 0xFFFF0000u;
constexpr uint32_t kLibraryFailureBase = 0x800F0000u;
constexpr shared::DocumentErrorCode kOtherLibraryFailure = 0x2020CDF;

constexpr ResultRow kDocPropFailures[] = {
    {-1, 0x2020CC5},  {-4, 0x2020CC5},  {-20, 0x2020CC5}, {-21, 0x2020CC5}, {-22, 0x2020CC5},
    {-2, 0x2020CCA},  {-3, 0x2020CCB},  {-6, 0x20209BD},  {-10, 0x2020CDF}, {-11, 0x2020CC8},
    {-13, 0x2020CC9}, {-15, 0x2020D02}, {-16, 0x2020D01}, {-17, 0x2020CCE}, {-19, 0x2020CD0},
    {-23, 0x2020CCC}, {-24, 0x2020CC6}, {-27, 0x2020CD4}, {-28, 0x2020CD2}, {-29, 0x2020CE9},
    {-33, 0x2020CD6}, {-35, 0x2020CE6}, {-36, 0x2020CE5},
};
constexpr shared::DocumentErrorCode kOtherDocPropFailure = 0x2020CF2;

constexpr shared::DocumentErrorCode kErrOutOfMemory = 0x20209BD;
constexpr shared::DocumentErrorCode kErrInvalidArgument = 0x2020CE7;
constexpr shared::DocumentErrorCode kErrInvalidState = 0x2020CF1;
constexpr shared::DocumentErrorCode kErrCommandFailed = 0x2020BC2;
constexpr shared::DocumentErrorCode kErrSaveFailed = 0x2020CE8;
constexpr uint32_t kLastLoadKind = 6;
constexpr uint32_t kFirstSaveKind = 16;
constexpr uint32_t kLastSaveKind = 22;

template <size_t N>
const ResultRow* FindRow(const ResultRow (&rows)[N], int32_t result) {
  const auto* row = std::find_if(std::begin(rows), std::end(rows),
                                 [result](const ResultRow& r) { return r.result == result; });
  return row == std::end(rows) ? nullptr : row;
}

constexpr uint16_t kSupportedLibraryVersion = 1;
constexpr int kTextObjectKind = 1;
constexpr int kNameObjectKind = 0;
constexpr int kContainerKind = 2;
constexpr int kElementNameKind = 8;
constexpr int kClassNameKind = 6;
constexpr uint32_t kOpenByNameMode = 0x10000;
constexpr int kOwnerWindowOption = 0;

// Format tags and file extensions are compared alike: the whole texts,
// ASCII letters without regard to case, as the library's format table
// finds its formats by name.
bool SameFileText(std::u16string_view a, std::u16string_view b) { return VdaSameName(a, b); }

}  // namespace

// 0x800F001C is in no system row; its upper half matches the base, n becomes 0x1C and the answer
// is 0x2020D01. A failure found in neither table becomes kOtherLibraryFailure.
shared::DocumentErrorCode DocumentErrorFromResult(int32_t result) {
  if (result >= 0) return 0;
  if (const ResultRow* row = FindRow(kSystemResults, result)) return row->code;
  const auto bits = static_cast<uint32_t>(result);
  if ((bits & kLibraryFailureMask) == kLibraryFailureBase) {
    const auto n = static_cast<int32_t>(bits & ~kLibraryFailureMask);
    if (const ResultRow* row = FindRow(kLibraryFailures, n)) return row->code;
  }
  return kOtherLibraryFailure;
}

int ThrowIfFailedResult(int32_t result) {
  if (result >= 0) return 0;
  ThrowDocumentError(DocumentErrorFromResult(result));
}

shared::DocumentErrorCode DocumentErrorFromDocProp(int32_t result) {
  if (result >= 0) return 0;
  const ResultRow* row = FindRow(kDocPropFailures, result);
  return row ? row->code : kOtherDocPropFailure;
}

int ThrowIfFailedDocProp(int32_t result) {
  if (result >= 0) return 0;
  ThrowDocumentError(DocumentErrorFromDocProp(result));
}

void RaiseOutOfMemory() { ThrowDocumentError(kErrOutOfMemory); }
void RaiseInvalidArgument() { ThrowDocumentError(kErrInvalidArgument); }
void RaiseInvalidState() { ThrowDocumentError(kErrInvalidState); }
void RaiseCommandFailed() { ThrowDocumentError(kErrCommandFailed); }

// Kind 3 raises the invalid-argument error, 18 the save error, and 10 or 40 the general command
// error; no kind returns normally.
void RaiseByKind(uint32_t kind) {
  if (kind <= kLastLoadKind) ThrowDocumentError(kErrInvalidArgument);
  if (kind >= kFirstSaveKind && kind <= kLastSaveKind) ThrowDocumentError(kErrSaveFailed);
  ThrowDocumentError(kErrCommandFailed);
}

// A null tag equals nothing, not even another null.
bool EqualVersionTag(const char16_t* a, const char16_t* b) {
  return a && b && SameFileText(a, b);
}

void ObjectFromName(const char* name, shared::CScriptString* target) {
  VdaObject text = nullptr;
  ThrowIfFailedResult(VdaObjectFromName(name, kClassNameKind, 0, &text));
  try {
    target->SetText(static_cast<const char16_t*>(text));
  } catch (...) {
    FreeVdaObject(&text);
    throw;
  }
  FreeVdaObject(&text);
}

// dst must have room for kTextObjectCopyBytes, since that many bytes are written whatever the
// text's length. A text of 3 units counts 8 bytes with its NUL, and zeros fill the rest; a longer
// text is cut at the limit.
void CopyObjectFromText(const char16_t* text, void* dst) {
  VdaObject object = nullptr;
  ThrowIfFailedResult(VdaObjectFromText(text, kElementNameKind, 0, &object));
  // Never read past the object: it is as long as the text and its NUL.
  const size_t objectBytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t);
  const size_t copied = std::min(objectBytes, kTextObjectCopyBytes);
  std::memcpy(dst, object, copied);
  std::memset(static_cast<uint8_t*>(dst) + copied, 0, kTextObjectCopyBytes - copied);
  FreeVdaObject(&object);
}

// A part out of range raises before out is cleared. 0 means an unknown format or one without that
// text, and out is then empty.
int GetPathPart(std::u16string_view format, int part, std::u16string* out) {
  if (part < kFormatNamePart || part > kFormatBackupExtensionPart) RaiseInvalidArgument();
  out->clear();
  const VdaFormatRecord* record = VdaFindFormat(format);
  if (!record) return 0;
  // part is the index here, so this order has to follow the part constants.
  const char16_t* texts[] = {record->name, record->extension, record->backupExtension};
  if (texts[part]) out->assign(texts[part]);
  return out->empty() ? 0 : 1;
}

// Only the last path component is searched for a dot: for C:\a.b\file the extension is empty, and
// for x.tar.gz it is gz. ext is given without its dot.
bool HasExtension(std::u16string_view path, std::u16string_view ext) {
  const size_t component = path.find_last_of(u"\\/:");
  const std::u16string_view name =
      component == std::u16string_view::npos ? path : path.substr(component + 1);
  const size_t dot = name.rfind(u'.');
  const std::u16string_view own =
      dot == std::u16string_view::npos ? std::u16string_view() : name.substr(dot + 1);
  return SameFileText(own, ext);
}

// Resetting the handle makes a repeated call do nothing, so error paths may close without knowing
// whether the open succeeded.
void CloseVdaElement(VdaHandle* element) {
  if (*element != kVdaNoHandle) VdaCloseElement(*element);
  *element = kVdaNoHandle;
}

void CloseVdaFile(VdaHandle* file) {
  if (*file != kVdaNoHandle) VdaCloseFile(*file);
  *file = kVdaNoHandle;
}

void FreeVdaObject(VdaObject* object) {
  if (*object) VdaFreeObject(*object);
  *object = nullptr;
}

// The property handle comes from the host (CreateSummaryObject), so it is closed and freed before
// the host is released. Without a host the handle is only set to null.
void ReleaseDocProperties(IScriptObject** host, HDOCPROP* properties) {
  if (*host) {
    if (*properties) {
      DocPropSetMode(*properties, 0);
      DocPropClose(*properties);
      DocPropFree(*properties);
    }
    (*host)->Release();
    *host = nullptr;
  }
  *properties = nullptr;
}

// The root goes before VdaTerminate, since it is an object of the library being ended.
void FreeRootAndEndLibraryUse(VdaObject* root) {
  FreeVdaObject(root);
  VdaSetOption218(kOwnerWindowOption, nullptr);
  VdaTerminate();
}

// On entry root must hold null or a library object, because a failure after VdaInitialize frees
// it. On success the library stays in use until FreeRootAndEndLibraryUse is called.
void CreateDataContainer(VdaObject* root) {
  VDAVERSION version{};
  ThrowIfFailedResult(VdaGetVersion(&version));
  // Checked before VdaInitialize, so a refusal here leaves nothing to undo.
  if (version.version != kSupportedLibraryVersion) RaiseInvalidArgument();
  ThrowIfFailedResult(VdaInitialize());
  VdaObject tag = nullptr;
  try {
    ThrowIfFailedResult(VdaCreateObject(kTextObjectKind, kVdaTagText,
                                        static_cast<uint32_t>(std::size(kDataContainerTag)), &tag));
    MiscStrCpyW(static_cast<LPWSTR>(tag), kDataContainerTag);
    ThrowIfFailedResult(VdaCreateContainer(kContainerKind, tag, root));
    // A window without a permanent CWnd gives null, and the library is then given no owner window.
    if (CWnd* active = CWnd::FromHandlePermanent(GetActiveWindow())) {
      VdaSetOption218(kOwnerWindowOption, active->m_hWnd);
    }
    FreeVdaObject(&tag);
  } catch (...) {
    FreeVdaObject(&tag);
    FreeRootAndEndLibraryUse(root);
    throw;
  }
}

// Without className no class object is asked for, and isShared then answers 0. element is
// kVdaNoHandle after any failure.
void OpenNamedElement(VdaHandle parent, const char16_t* name, std::u16string* className,
                      uint32_t mode, int create, VdaHandle* element, int16_t* isShared,
                      VdaObject root) {
  VdaObject nameObject = nullptr;
  VdaObject classObject = nullptr;
  VdaObject classText = nullptr;
  *element = kVdaNoHandle;
  try {
    ThrowIfFailedResult(VdaObjectFromText(name, kElementNameKind, 0, &nameObject));
    if (!create) mode |= kVdaOpenAlways;
    ThrowIfFailedResult(VdaOpenElement(mode, parent, root, nameObject, create, element,
                                       className ? &classObject : nullptr));
    if (className) {
      className->clear();
      if (classObject) {
        ThrowIfFailedResult(VdaObjectFromName(classObject, kClassNameKind, 0, &classText));
        *className = static_cast<const char16_t*>(classText);
      }
    }
    // The flag lies in the first byte of the class object, so it is read before that object is
    // freed below.
    if (isShared) {
      *isShared = className && classObject &&
                          (static_cast<const uint8_t*>(classObject)[0] & kVdaClassFlagShared)
                      ? 1
                      : 0;
    }
  } catch (...) {
    FreeVdaObject(&nameObject);
    FreeVdaObject(&classObject);
    FreeVdaObject(&classText);
    // The element may already be open when converting the class name fails.
    CloseVdaElement(element);
    throw;
  }
  FreeVdaObject(&nameObject);
  FreeVdaObject(&classObject);
  FreeVdaObject(&classText);
}

// length counts char16_t units without a terminator. Only that many are copied, so name needs no
// NUL.
void OpenElementByName(VdaHandle* handle, const char16_t* name, int32_t length) {
  VdaObject text = nullptr;
  *handle = kVdaNoHandle;
  try {
    ThrowIfFailedResult(
        VdaCreateObject(kNameObjectKind, kVdaTagText, static_cast<uint32_t>(length) + 1, &text));
    std::memcpy(text, name, static_cast<size_t>(length) * sizeof(char16_t));
    ThrowIfFailedResult(VdaOpenByName(kOpenByNameMode, text, handle, &length));
  } catch (...) {
    FreeVdaObject(&text);
    CloseVdaFile(handle);
    throw;
  }
  FreeVdaObject(&text);
}

// The caller owns both results and gives them back with ReleaseDocProperties.
void CreateSummaryObject(IScriptObject** host, HDOCPROP* properties) {
  *host = nullptr;
  *properties = nullptr;
  // Each failure of the creation is reported as out of memory, whatever its result says.
  if (FAILED(CoCreateInstance(CLSID_DocPropertyHost, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IScriptObject, reinterpret_cast<void**>(host)))) {
    *host = nullptr;
    RaiseOutOfMemory();
  }
  *properties = static_cast<HDOCPROP>((*host)->GetOwnerObject());
  if (!*properties) {
    // The property handle is null here, so this only releases the host and clears it.
    ReleaseDocProperties(host, properties);
    RaiseOutOfMemory();
  }
}
