// The typed-data library's data containers, as far as the document's file
// set-up needs them: typed objects, in-memory containers made from a version
// tag, named elements opened in a container below a path opened by name, the
// enumeration of an element's values, and the library's owner-window option.
//
// Results are VdaResult values, not negative on success. The library's own
// failures are 0x800F0000 + n (the kVdaErr... codes below).
//
// Rules of this stand-in:
// - A typed object (VdaObject) is a pointer to its bytes; the library knows
//   every live object by that pointer and refuses any other
//   (kVdaErrBadObject). An object of tag "STR" holds size UTF-16 units, any
//   other size bytes; both start zeroed. VdaFreeObject of null does nothing
//   and succeeds.
// - A typed object is counted: it is made with one reference,
//   VdaAddObjectReference (ordinal 17) adds one, and VdaFreeObject
//   (ordinal 15) drops one; the object goes with its last reference.
// - A list (tag "LST") holds a 32-bit count, four bytes kept zero and then
//   count object pointers. VdaCreateList takes a reference on each object
//   it lists; when the list goes, it drops one reference of each object its
//   bytes hold (never more entries than its size holds, whatever its count
//   says, and only objects the library knows).
// - A container is a typed object of its own (tag "VDC"), made from a tag
//   object holding its version tag; freeing it closes the elements still
//   open in it.
// - Handles (VdaHandle) are positive numbers; kVdaNoHandle (-1) is none.
//   Unknown or closed handles fail with kVdaErrBadHandle.
// - VdaOpenByName opens the path its text names (the first length units);
//   the path is not looked up, it only names where elements are opened.
// - An element is found by its parent (the path of a file handle, an
//   element, or the top for kVdaNoHandle) and its name. With create flag 1
//   a new empty element replaces one of that name. With create flag 0 an
//   existing element is opened; one that does not exist is made when the
//   mode holds kVdaOpenAlways, else the open fails with kVdaErrNotFound.
//   Every open hands out a new handle on the element.
// - Asked for its class, an element answers a class object (its first byte
//   holds the class flags, its UTF-16 class name starts at byte 4) when it
//   has a class, else null. VdaObjectFromName turns a class object into a
//   text object of its name; given a name of 8-bit characters instead, it
//   makes the text object of that name, each byte one unit.
// - An element opened in a file with no container given (root null) lives
//   in the file's own container, kept by the file its path names while the
//   process runs (every spelling of that path reaches it: drive letter
//   case, either separator, "." and ".." steps, drive Z for drive C's
//   folder); elements opened below it stay there. They are not written
//   into the file.
// - An element is named by a text object or by an element descriptor (tag
//   "VFK", four 32-bit fields): two descriptors of the same fields name one
//   element, which no text name names.
// - Elements hold no values in this form: VdaEnumAll calls back for none.
#pragma once

#include <cstdint>
#include <string>

#include "bwvda/VdaData.h"
#include "win/Handles.h"
#include "win/StandInProbe.h"
#include "win/WinTypes.h"

using VdaResult = int32_t;
using VdaHandle = int32_t;
using VdaObject = void*;

inline constexpr VdaHandle kVdaNoHandle = -1;

// The library's own failures, 0x800F0000 + n.
inline constexpr VdaResult kVdaErrorBase = static_cast<VdaResult>(0x800F0000u);
inline constexpr VdaResult kVdaErrBadHandle = kVdaErrorBase + 0x05;
inline constexpr VdaResult kVdaErrBadObject = kVdaErrorBase + 0x06;
inline constexpr VdaResult kVdaErrBadName = kVdaErrorBase + 0x07;
inline constexpr VdaResult kVdaErrNotFound = kVdaErrorBase + 0x16;
inline constexpr VdaResult kVdaErrPathNotFound = kVdaErrorBase + 0x1F;

// Mode bit of VdaOpenElement: open the element, making it when missing.
inline constexpr uint32_t kVdaOpenAlways = 0x400;

// A tag of three characters as the 32-bit value the library stores.
constexpr uint32_t VdaTag(const char (&text)[4]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) |
         static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 16;
}
inline constexpr uint32_t kVdaTagText = VdaTag("STR");
// An attribute of a file (its first 32-bit word names it).
inline constexpr uint32_t kVdaTagAttribute = VdaTag("VII");

inline constexpr size_t kVdaClassNameOffset = 4;
inline constexpr uint8_t kVdaClassFlagShared = 0x02;

struct VDAVERSION {
  uint16_t version;
  uint16_t revision;
};

// The library's version record; its first word is the version.
VdaResult VdaGetVersion(VDAVERSION* record);

VdaResult VdaCreateObject(int kind, uint32_t tag, uint32_t size, VdaObject* object);
VdaResult VdaFreeObject(VdaObject object);
VdaResult VdaAddObjectReference(VdaObject object);
// The object's size in bytes (units of two bytes for a text object).
VdaResult VdaGetObjectSize(VdaObject object, uint32_t* size);
// The tag of a live object.
VdaResult VdaGetObjectTag(VdaObject object, uint32_t* tag);
// Both at once (one look-up, for callers that check many objects).
VdaResult VdaGetObjectTagAndSize(VdaObject object, uint32_t* tag, uint32_t* size);

inline constexpr uint32_t kVdaTagList = VdaTag("LST");
inline constexpr uint32_t kVdaListHeaderBytes = 8;
// A new list (kind 1) of count objects, each taking a reference; every
// object must be live (kVdaErrBadObject, and no list, otherwise).
VdaResult VdaCreateList(const VdaObject* objects, uint32_t count, VdaObject* list);
// A text object (tag "STR") holding text and its NUL.
VdaResult VdaObjectFromText(LPCWSTR text, int kind, int flags, VdaObject* object);
// The text object of a class object's name.
VdaResult VdaObjectFromName(VdaObject classObject, int kind, int flags, VdaObject* text);
// The text object of a name of 8-bit characters (a null name:
// kVdaErrBadName).
VdaResult VdaObjectFromName(const char* name, int kind, int flags, VdaObject* text);

VdaResult VdaCreateContainer(int kind, VdaObject tagObject, VdaObject* root);

// Option 0 is the window the library's messages belong to (null: none).
VdaResult VdaSetOption218(int option, HWND window);
// The window an option holds (null when none was set).
VdaResult VdaGetOption218(int option, HWND* window);

// A new object of the same kind, tag and bytes, with one reference. A
// list's copy takes a reference on each object it lists; in any other
// object a pointer into the object's own bytes (the texts of the catalog's
// records) is moved to the same place in the copy's bytes.
VdaResult VdaDuplicateObject(VdaObject object, VdaObject* copy);
// Adds size bytes behind the object's bytes (zeros when bytes is null, a
// text object's size counting units). The object may move: *object is the
// object afterwards, and pointers into its own bytes move with it. Only the
// caller may know the old address: other holders would be left behind, so
// an object held more than once is refused (kVdaErrBadObject).
VdaResult VdaObjectAppend(VdaObject* object, const void* bytes, uint32_t size);

VdaResult VdaOpenByName(uint32_t mode, VdaObject text, VdaHandle* file, const int32_t* length);

// An element descriptor: tag "VFK", four 32-bit fields.
inline constexpr uint32_t kVdaTagChildDescriptor = VdaTag("VFK");
inline constexpr uint32_t kVdaChildDescriptorBytes = 16;

// Information about an open handle, as a new object the caller frees:
// - kVdaInfoSystemPath of a file handle: a text object of the path the
//   system knows the file by (its Linux path); kVdaErrNotFound for a path
//   that names no place of the system.
// - kVdaInfoFlagWord: an object of tag "VII" holding the code and the
//   handle's flag word: for a file handle bit 0 (kVdaFlagFile) when its
//   path names an existing file, bit 1 (kVdaFlagFolder) an existing folder;
//   0 for an element.
// Other codes: kVdaErrNotFound; an unknown handle: kVdaErrBadHandle.
inline constexpr uint32_t kVdaInfoSystemPath = 0x1000000E;
inline constexpr uint32_t kVdaInfoFlagWord = 0x10000017;
inline constexpr uint32_t kVdaFlagFile = 0x1;
inline constexpr uint32_t kVdaFlagFolder = 0x2;
VdaResult VdaQueryInformation(VdaHandle handle, uint32_t code, VdaObject* out);
VdaResult VdaCloseFile(VdaHandle file);

// classObject, when given, receives the element's class object or null;
// the caller frees it.
VdaResult VdaOpenElement(uint32_t mode, VdaHandle parent, VdaObject root, VdaObject name,
                         int create, VdaHandle* element, VdaObject* classObject);
VdaResult VdaCloseElement(VdaHandle element);

// Calls proc once per value of the element, in order, while it answers a
// result that is not negative; a negative answer ends the enumeration with
// that result.
using VdaEnumProc = VdaResult (*)(VdaHandle element, LPCWSTR name, const void* value, int32_t bytes,
                                  void* context);
VdaResult VdaEnumAll(VdaHandle element, int flags, VdaEnumProc proc, void* context);

// Test facilities of this stand-in: the probe of the entries above and of
// VdaInitialize and VdaTerminate (planned failures by entry name, and the
// log of the calls with their integer arguments: VdaOpenElement logs mode,
// parent, create; VdaSetOption218 option and whether a window was given;
// the close and free entries their handle or whether an object was given);
// the version tag of a container; the value of an option; a class given to
// an element.
win::StandInProbe& BwVdaProbe();
std::u16string BwVdaContainerTag(VdaObject root);
HWND BwVdaOption218(int option);
VdaResult BwVdaSetElementClass(VdaHandle element, LPCWSTR name, uint8_t flags);
