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
// - The file keeps some texts under codes of its own that the element knows
//   by others, and either code names the one text: 0x31000002 is
//   0x1000000C, 0x31000011 to 0x31000013 are 0x10000001 to 0x10000003, and
//   0x30000001 and 0x30000003 are 0x10000009 (so also for VdaWriteObject
//   and VdaReadAttribute). A read answers the code it was asked for.
// - An element opened for reading (kVdaAttributeRead) refuses writes with
//   STG_E_ACCESSDENIED; closing the file closes its elements.
// - State word: VdaFileUseState's word, with bit 0 set when the use only
//   reads (it does not hold the write).
// - Every entry is logged by the probe (BwVdaProbe) with its handle and
//   flags or code, and can be made to fail by its name.
// - Whether a use's attributes changed (95 on the file, 111 on the
//   element): 1 once an attribute was written through the use, its element
//   or VdaWriteObject since the use was opened, else 0.
// - Whether an element belongs to a file (104): 0 when the element's file
//   is the file of the handle given (the same use, or another use of the
//   same file on disk), 1 when it is another file.
// - A container file keeps its attributes: when a use that holds the write
//   and changed them is closed, they go into the stream "VdaFileAttributes"
//   of the file's root storage, and every later use starts with them. A
//   file that is not a container, that another use (of this or another
//   program) still has open, or that cannot be opened when the use ends
//   (open elsewhere as a container), keeps them only while the use is open.
// - The file's times (kVdaFileTimesCode) are the library's own: unless a
//   program wrote that attribute, a read answers the times the file system
//   keeps for the file, as local time: the first word holds
//   kVdaCreationTimeBit | kVdaUpdateTimeBit, the fifth to eighth words the
//   creation time (the file's birth time where the file system keeps one,
//   else its last write), the ninth to twelfth the last write, each a time
//   of kVdaTimeBytes (below). A saved document so answers when it was
//   saved.
// - Time records (89) and path texts (213): see their entries below.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "bwvda/VdaContainer.h"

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

// Ordinal 95: 1 when the use's attributes changed since it was opened, 0
// when not, or a failure.
VdaResult VdaFileAttributesChanged(VdaHandle file);
// Ordinal 111: the same for the file of an attribute element.
VdaResult VdaElementAttributesChanged(VdaHandle element);
// Ordinal 104: 0 when the element's file is the file of handle file, 1
// when it is not, or a failure (an unknown element or file handle).
VdaResult VdaElementIsOfFile(VdaHandle element, VdaHandle file);

// A time as the library keeps it in an attribute (16 bytes, little-endian
// 16-bit fields, the order of a Windows SYSTEMTIME): year, month, day of
// week (not read), day, hour, minute, second, milliseconds.
inline constexpr uint32_t kVdaTimeBytes = 16;
// The file's times attribute and the bits of its first word that tell
// which of its times it holds (the creation time at byte 16 of the value,
// the update time at byte 32).
inline constexpr uint32_t kVdaFileTimesCode = 0x10000008;
inline constexpr uint32_t kVdaCreationTimeBit = 64;
inline constexpr uint32_t kVdaUpdateTimeBit = 512;
// The record a time converts into (ordinal 89), 44 bytes, little-endian:
//   0 year, 2 month, 4 day, 6 hour, 8 minute, 10 second, 12 milliseconds
//   (16-bit each), 14 day of week (0 Sunday), 16 day of year (1 to 366),
//   18 1 when the record holds a time and 0 when it is empty, 20 the time
//   as 100-nanosecond intervals since 1601-01-01 (64-bit); bytes 28-43 are
//   0. An empty record is all 0.
inline constexpr size_t kVdaRecordBytes = 44;
inline constexpr size_t kVdaRecordYear = 0;
inline constexpr size_t kVdaRecordMonth = 2;
inline constexpr size_t kVdaRecordDay = 4;
inline constexpr size_t kVdaRecordHour = 6;
inline constexpr size_t kVdaRecordMinute = 8;
inline constexpr size_t kVdaRecordSecond = 10;
inline constexpr size_t kVdaRecordMilliseconds = 12;
inline constexpr size_t kVdaRecordDayOfWeek = 14;
inline constexpr size_t kVdaRecordDayOfYear = 16;
inline constexpr size_t kVdaRecordHoldsTime = 18;
inline constexpr size_t kVdaRecordTicks = 20;
using VdaRecord = std::array<uint8_t, kVdaRecordBytes>;
// Ordinal 89: the record of a time value of size bytes. A null value of
// size 0 gives the empty record; a value of any other size than
// kVdaTimeBytes, or one whose fields are no date and time of the years
// 1601 to 30827, is kVdaErrBadObject and leaves the record as it was.
VdaResult VdaConvertToRecord(const void* value, uint32_t size, VdaRecord* record);
// A date object (tag "VTM", 6 bytes: 16-bit year, month and day) converted
// into the library's time: the start of that day as 100-nanosecond
// intervals since 1601-01-01. An object the library does not know, of
// another tag or too small, or fields that are no date of the years 1601
// to 30827: kVdaErrBadObject.
inline constexpr uint32_t kVdaTagDate = VdaTag("VTM");
inline constexpr uint32_t kVdaDateBytes = 6;
VdaResult VdaTimeFromDate(VdaObject date, uint64_t* time);

// Ordinal 213: text converted into a new text object (tag "STR", which the
// caller frees). Kind 1 gives a path as the user sees it: a folder or file
// the library keeps by its Linux path (starting with "/") gets its Windows
// path; any other text comes back as it was. Other kinds, a null text or
// reserved not 0: kVdaErrBadObject.
inline constexpr int kVdaConvertDisplayPath = 1;
VdaResult VdaConvertText(int kind, const char16_t* text, int32_t reserved, VdaObject* out);
