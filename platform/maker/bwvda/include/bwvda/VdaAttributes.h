// The typed-data library's file attributes as the file-information objects
// reach them: a file opened by flags (ordinal 20 with the reserved -1), the
// attribute element opened inside it (50, closed by 51), attribute reads and
// writes through the file (180, 30) or the element (58, 59), and the state
// words of both (105, 106). The file is a use of the file (VdaFileUse.h,
// closed by VdaCloseFileUse, ordinal 25); its attributes are the use's, the
// ones VdaWriteObject and VdaReadAttribute also reach.
//
// Rules of this stand-in:
// - Open flags: bit 0 asks for writing (the use's access 5, else 1), bit 2
//   is set by every caller, bits 4-11 are the share code (VdaFileUse.h's
//   0, 0x10, 0x20), 0x10000000 and 0x20000000 are accepted and change
//   nothing here.
// - A request is a typed object of tag "VII" and at least 8 bytes: the
//   attribute's code in its first 32-bit word, its type word in the second.
//   A write keeps the data's bytes under the code with the request's type
//   word; a read answers a new "VII" object (kind 1) holding the code and
//   the bytes, which the caller frees, and puts the kept type word into the
//   request's second word. A missing attribute is kVdaErrNotFound.
// - An element opened for reading (kVdaAttributeRead) refuses writes with
//   STG_E_ACCESSDENIED; closing the file closes its elements.
// - State word: VdaFileUseState's word, with bit 0 set when the use only
//   reads (it does not hold the write).
// - Every entry is logged by the probe (BwVdaProbe) with its handle and
//   flags or code, and can be made to fail by its name.
#pragma once

#include <cstdint>

#include "bwvda/VdaContainer.h"

inline constexpr uint32_t kVdaTagList = VdaTag("LST");

inline constexpr uint32_t kVdaOpenWrite = 0x1;
inline constexpr uint32_t kVdaOpenAttributes = 0x4;
inline constexpr uint32_t kVdaShareMask = 0xFF0;
inline constexpr uint32_t kVdaAttributeRead = 0x82;
inline constexpr uint32_t kVdaAttributeWrite = 0x4;
inline constexpr uint32_t kVdaStateReadsOnly = 0x1;
inline constexpr uint32_t kVdaRequestBytes = 8;
inline constexpr VdaResult kVdaAccessDenied = static_cast<VdaResult>(0x80030005u);

// Ordinal 20 with the reserved -1: a use of the file at a Windows path.
VdaResult VdaOpenFileByFlags(int32_t reserved, uint32_t flags, const char16_t* path,
                             VdaHandle* file);
// Ordinal 30: writes an attribute through the file.
VdaResult VdaWriteFileAttribute(VdaHandle file, uint32_t flags, VdaObject request, const void* data,
                                uint32_t size);
// Ordinal 50: the attribute element of the file, for reading
// (kVdaAttributeRead) or writing (kVdaAttributeWrite).
VdaResult VdaOpenAttributeElement(uint32_t mode, VdaHandle file, int32_t reserved,
                                  VdaObject reserved2, VdaHandle* element, int32_t reserved3);
// Ordinal 51.
VdaResult VdaCloseAttributeElement(VdaHandle element);
// Ordinal 58: reads the attribute the request names through the element.
VdaResult VdaReadElementAttribute(VdaHandle element, uint32_t flags, VdaObject request,
                                  VdaObject* out, int32_t reserved);
// Ordinal 59: writes an attribute through the element.
VdaResult VdaWriteElementAttribute(VdaHandle element, uint32_t flags, VdaObject request,
                                   const void* data, uint32_t size);
// Ordinals 105 and 106: the state word of the file or of the element's
// file.
VdaResult VdaGetFileStateWord(VdaHandle file, uint32_t* state);
VdaResult VdaGetElementStateWord(VdaHandle element, uint32_t* state);
// Ordinal 180: reads attribute code directly from the file.
VdaResult VdaReadFileAttribute(VdaHandle file, uint32_t flags, uint32_t code, VdaObject* out,
                               int32_t reserved);
// The size in bytes of an attribute object (tag "VII": its code and its
// bytes); kVdaErrBadObject for anything else.
VdaResult VdaGetAttributeSize(VdaObject attribute, uint32_t* bytes);
// Attribute elements open now (for tests that check nothing is left open).
int VdaAttributeElementCount();
