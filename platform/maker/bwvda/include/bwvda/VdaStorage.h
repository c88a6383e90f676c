// The typed-data library's document files: a file opened by path is a
// compound file (com/Storage.h) whose root is a storage; storages and
// streams below a storage are addressed through an element descriptor, a
// typed object of tag "VEI" (VdaCreateObject, kind 1, size 0 gives the
// descriptor's kVdaDescriptorBytes bytes).
//
// Descriptor (all other bytes 0):
//   u32 at 0: descriptor kind (kVdaDescribe... below);
//   at 4: the element's name, UTF-16 up to the first NUL (31 units at most);
//   i32 at 68: 1 for a storage, 2 for a stream;
//   u16 at 74 and 76: first and second number of an element named by a
//   number pair;
//   u16 at 80: the creation option + 1, kept with a created stream.
// An element named by a number pair is stored under a name of its own
// ("\3VEI" and the two numbers in four hexadecimal digits each).
//
// Rules of this stand-in:
// - Handles are the library's (VdaContainer.h), positive, checked on every
//   call (kVdaErrBadHandle for an unknown or closed one).
// - A file opened for writing is created empty, or opened to be changed,
//   in transacted mode: VdaCommitFile writes it whole into a temporary file
//   beside the target and renames it over the target, so the old file stays
//   whole until then; closing a file without a commit leaves it unchanged.
// - The probe logs the element calls (ordinals 60 and 72) with the parent,
//   the mode and the descriptor's kind, element type, first and second
//   number and option word, in that order.
// - Storage failures come back as the storage's HRESULT (STG_E_FILENOTFOUND
//   for a missing element or file, STG_E_DOCFILECORRUPT for a damaged
//   file, ...); the library's own as 0x800F0000 + n. Every entry can be
//   made to fail by the probe (BwVdaProbe, by entry name).
// - Reads and writes act at the stream's position and move it; a write past
//   the end grows the stream. The test facility's transfer limit
//   (BwVdaSetTransferLimit) cuts writes and reads to that many bytes.
// - The typed property of kind kVdaFormatProperty is kept as the stream
//   "\5VdaFormat" of its storage: a 156-byte object whose u16 words at 152
//   and 154 are the major and minor figure-data version.
#pragma once

#include <cstdint>

#include "bwvda/VdaContainer.h"

struct IStorage;
struct IStream;

inline constexpr uint32_t kVdaTagElement = VdaTag("VEI");
inline constexpr uint32_t kVdaDescriptorBytes = 84;
inline constexpr size_t kVdaDescriptorKindAt = 0;
inline constexpr size_t kVdaDescriptorNameAt = 4;
inline constexpr size_t kVdaDescriptorNameUnits = 32;
inline constexpr size_t kVdaDescriptorTypeAt = 68;
inline constexpr size_t kVdaDescriptorFirstNumberAt = 74;
inline constexpr size_t kVdaDescriptorSecondNumberAt = 76;
inline constexpr size_t kVdaDescriptorOptionAt = 80;

inline constexpr uint32_t kVdaDescribeOpenByName = 3;
inline constexpr uint32_t kVdaDescribeOpenByNumber = 26;
inline constexpr uint32_t kVdaDescribeCreateByName = 67;
inline constexpr uint32_t kVdaDescribeCreateByNumber = 90;
inline constexpr int32_t kVdaElementStorage = 1;
inline constexpr int32_t kVdaElementStream = 2;

// Modes of the element calls: the low bits say create (1 or 2) or open (3).
inline constexpr uint32_t kVdaModeByDescriptor = 0x10000;
inline constexpr uint32_t kVdaModeCreateStream = 0x10001;
inline constexpr uint32_t kVdaModeOpenStream = 0x10003;
inline constexpr uint32_t kVdaModeCreateStorage = 0x10002;
inline constexpr uint32_t kVdaModeOpenStorage = 0x10003;

// Modes of VdaOpenFile.
inline constexpr uint32_t kVdaFileRead = 0x10004;
inline constexpr uint32_t kVdaFileCreate = 0x10005;
inline constexpr uint32_t kVdaFileChange = 0x10006;

// Kinds of the storage interface of a handle (VdaOrd71).
inline constexpr int kVdaInterfaceWrite = 2;
inline constexpr int kVdaInterfaceRead = 3;

// Flags of reads and writes at the stream's position, and seek origins.
inline constexpr uint32_t kVdaTransferAtPosition = 0x3000;
inline constexpr uint32_t kVdaSeekFromStart = 0;
inline constexpr uint32_t kVdaSeekFromCurrent = 0x1000;
inline constexpr uint32_t kVdaSeekFromEnd = 0x2000;

inline constexpr uint32_t kVdaFormatProperty = 0x40000001;
inline constexpr uint32_t kVdaFormatPropertyBytes = 156;
inline constexpr size_t kVdaFormatMajorAt = 152;
inline constexpr size_t kVdaFormatMinorAt = 154;

// Opens the file at a Windows path (kVdaFileRead), makes a new one
// (kVdaFileCreate) or opens one to be changed (kVdaFileChange); a new or
// changed file is written by VdaCommitFile. The handle is the root
// storage's.
VdaResult VdaOpenFile(const char16_t* path, uint32_t mode, VdaHandle* file);
// Writes every change of the file through a temporary file renamed over it.
VdaResult VdaCommitFile(VdaHandle file);
// A storage of the caller's as an element of the library (ordinal 31 with
// kVdaModeByDescriptor): the handle holds a reference on the storage until
// VdaOrd61 closes it; with writable its elements open for writing. The
// caller commits the storage itself.
VdaResult VdaOrd31(IStorage* storage, uint32_t mode, int writable, VdaHandle* element);
// A plain file's bytes as a stream handle, the file's "Text" element
// (ordinal 20): kVdaPlainRead reads the bytes the file holds when it is
// opened; kVdaPlainCreate (kVdaPlainCreateRemote for the local copy of a
// remote file) starts empty, and VdaOrd53 writes what was written into the
// file, through a temporary file renamed over it. Closed with VdaOrd73.
inline constexpr uint32_t kVdaPlainRead = 0x10000004;
inline constexpr uint32_t kVdaPlainCreate = 0x100000B5;
inline constexpr uint32_t kVdaPlainCreateRemote = 0x200000B5;
VdaResult VdaOrd20(const char16_t* path, uint32_t mode, VdaHandle* stream);
VdaResult VdaOrd53(VdaHandle stream, uint32_t flags);
// The stream interface of a stream handle (ordinal 87), with a reference
// for the caller.
VdaResult VdaOrd87(VdaHandle stream, int kind, IStream** out);
// Deletes the file at the path (ordinal 35); STG_E_FILENOTFOUND when none.
VdaResult VdaOrd35(const char16_t* path, uint32_t flags);
// Test facility of this stand-in: the most bytes one stream write
// (VdaOrd80) moves, reads left alone (-1: no limit), to show a write that
// comes out shorter than its read.
void BwVdaSetStreamWriteLimit(int32_t bytes);
// A temporary container (ordinal 91): a new empty storage in memory, open
// for writing, gone when VdaOrd61 closes it.
VdaResult VdaOrd91(VdaHandle* container);

// Opens or creates a storage (ordinal 60) or a stream (ordinal 72) below the
// storage parent as the descriptor names it; *element is kVdaNoHandle on
// failure.
VdaResult VdaOrd60(VdaHandle parent, VdaObject descriptor, uint32_t mode, VdaHandle* storage);
VdaResult VdaOrd72(VdaHandle parent, VdaObject descriptor, uint32_t mode, VdaHandle* stream);
// Closes a storage (61, the root of a file too) or a stream (73).
VdaResult VdaOrd61(VdaHandle storage);
VdaResult VdaOrd73(VdaHandle stream);
// The storage interface of a storage handle, with a reference for the
// caller.
VdaResult VdaOrd71(VdaHandle storage, int kind, IStorage** out);
// Moves a stream's position; *position (may be null) the new one.
VdaResult VdaOrd76(VdaHandle stream, int32_t move, uint32_t origin, uint32_t* position);
// Reads up to bytes at the position: *done the bytes read (fewer at the
// stream's end).
VdaResult VdaOrd78(VdaHandle stream, void* buffer, uint32_t bytes, uint32_t flags, uint32_t* done);
// Writes bytes at the position: *done the bytes written.
VdaResult VdaOrd80(VdaHandle stream, const void* buffer, uint32_t bytes, uint32_t flags,
                   uint32_t* done);
// The typed property of a storage as a new typed object (the caller frees
// it); STG_E_FILENOTFOUND when the storage has none.
VdaResult VdaOrd184(VdaHandle element, int reserved, uint32_t kind, VdaObject* object,
                    int reserved2);
// Gives a storage its figure-data version property.
VdaResult VdaSetFormatVersion(VdaHandle storage, uint16_t major, uint16_t minor);
// Creates a stream below a storage interface (ordinal 152): mode holds the
// storage flags of the creation (STGM_...), kind is kVdaElementStream, the
// two reserved words are 0. *stream (null on failure) holds a reference for
// the caller.
VdaResult VdaCreateStreamOnStorage(IStorage* storage, const char16_t* name, uint32_t mode,
                                   int reserved, int reserved2, int32_t kind, IStream** stream);
