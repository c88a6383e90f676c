// The small layer the document files stand on: opening elements of the
// typed-data library (bwvda) by name, the document's new in-memory data
// container, the document-property host, and the translation of the
// failures of the typed-data library and of the document-property library
// (BWDOC) into the component's errors, raised at once.
//
// Every library call whose result the component tests goes through
// ThrowIfFailedResult (typed-data library) or ThrowIfFailedDocProp
// (document-property library). What an operation built before it failed
// is released before the failure passes on; the clean-up helpers below set
// what they release to its empty value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bwdoc/DocProp.h"
#include "bwvda/VdaContainer.h"
#include "shared/DocumentErrorCode.h"

struct IScriptObject;
namespace shared {
class CScriptString;
}

// The version tag of a new document's data container.
inline constexpr char16_t kDataContainerTag[] = u"DravikV11.0";

// The code of a failed typed-data result (not negative: 0): storage and
// system results by their meaning, the library's own 0x800F0000 + n by n,
// anything else 0x2020CDF.
shared::DocumentErrorCode DocumentErrorFromResult(int32_t result);
// 0 for a result that is not negative; raises the translated code
// otherwise.
int ThrowIfFailedResult(int32_t result);
// The same for the document-property library's negative results (any not
// in its table: 0x2020CF2).
shared::DocumentErrorCode DocumentErrorFromDocProp(int32_t result);
int ThrowIfFailedDocProp(int32_t result);

// The file layer's raising helpers.
[[noreturn]] void RaiseOutOfMemory();      // 0x20209BD
[[noreturn]] void RaiseInvalidArgument();  // 0x2020CE7
[[noreturn]] void RaiseInvalidState();     // 0x2020CF1
[[noreturn]] void RaiseCommandFailed();    // 0x2020BC2
// The failure of a file command of its kind: 0x2020CE7 for the load family
// (kinds 0 to 6), 0x2020CE8 for the save family (16 to 22), 0x2020BC2 for
// any other kind.
[[noreturn]] void RaiseByKind(uint32_t kind);
// Two format tags are the same when their whole texts are, ASCII letters
// without regard to case: the comparison HasExtension makes and the one
// the format table finds formats by.
bool EqualVersionTag(const char16_t* a, const char16_t* b);

// The library's text object of an 8-bit name, its text assigned to
// target.
void ObjectFromName(const char* name, shared::CScriptString* target);
// The library's object made from text, copied into the 104 bytes at dst:
// a text object holds the text and its NUL, so a text shorter than 52
// units is followed by zeros, and a longer one fills dst without its NUL.
inline constexpr size_t kTextObjectCopyBytes = 104;
void CopyObjectFromText(const char16_t* text, void* dst);

// The parts of a format the library knows by name: 0 its name, 1 the
// extension of its files, 2 the extension of their backup copies. The
// part's text goes to out, empty when the format has none or the library
// does not know the format; 1 when there was text, else 0. Another part
// number raises 0x2020CE7.
inline constexpr int kFormatNamePart = 0;
inline constexpr int kFormatExtensionPart = 1;
inline constexpr int kFormatBackupExtensionPart = 2;
int GetPathPart(std::u16string_view format, int part, std::u16string* out);
// Whether the path's extension (behind the last dot of its last component)
// is ext, without regard to case; a path without one has none.
bool HasExtension(std::u16string_view path, std::u16string_view ext);

// A new data container made from kDataContainerTag, with the library's use
// started (VdaInitialize) and the active window's handle given to it when
// the framework knows a window object for it. A library of a version other
// than 1 raises 0x2020CE7 before anything is started; a failure after the
// start frees what was made and ends the library's use again.
void CreateDataContainer(VdaObject* root);

// Opens the element name below parent in root. With create 0 the mode gets
// kVdaOpenAlways. className (may be null) receives the element's class
// name (empty when it has none); isShared (may be null) whether the class
// carries the shared flag. On failure the element is closed again.
void OpenNamedElement(VdaHandle parent, const char16_t* name, std::u16string* className,
                      uint32_t mode, int create, VdaHandle* element, int16_t* isShared,
                      VdaObject root);
// Opens the path of the first length units of name.
void OpenElementByName(VdaHandle* handle, const char16_t* name, int32_t length);
// The property host and the property object it hands out; 0x20209BD when
// the host cannot be made or hands out none (both then null).
void CreateSummaryObject(IScriptObject** host, HDOCPROP* properties);

// Clean-up helpers: each releases what is held and sets it empty.
void CloseVdaElement(VdaHandle* element);
void CloseVdaFile(VdaHandle* file);
void FreeVdaObject(VdaObject* object);
// Switches the property object out of write mode, closes and frees it,
// then releases the host.
void ReleaseDocProperties(IScriptObject** host, HDOCPROP* properties);
// Frees the root object and ends one use of the library.
void FreeRootAndEndLibraryUse(VdaObject* root);
