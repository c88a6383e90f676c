// Structured storage: compound files holding storages, streams and
// sub-storages, behind IStorage, IStream and ILockBytes.
//
// The compound file codec is our own. Rules this implementation keeps:
// - Files are written in version 3 (512-byte sectors); version 4 files
//   (4096-byte sectors) are read, and written back as version 4.
// - Every save writes a complete, compact file: the space of destroyed or
//   shrunk elements is reused at once, so a file never grows from changes
//   that do not add data. A file on disk is replaced by writing a new file
//   beside it and renaming it over the old one, so a failed save leaves the
//   old file whole and readable.
// - A direct-mode root storage writes its changes when it is committed and
//   when its last reference is released; a transacted storage changes its
//   parent (or the file) only on Commit, and Revert drops its changes.
// - An open element keeps its parent storage alive. Sub-elements are opened
//   exclusively (STGM_SHARE_EXCLUSIVE, else STG_E_INVALIDFLAG); opening an
//   element that is already open fails with STG_E_ACCESSDENIED. An element
//   that is destroyed, or whose transacted parent reverts, answers
//   STG_E_REVERTED from then on.
// - Opens of one file in this process respect each other's access and share
//   modes (STG_E_SHAREVIOLATION), as opens by two programs would.
// - Element names are 1 to 31 UTF-16 units without '/', '\', ':' or '!'
//   (else STG_E_INVALIDNAME), and compare without regard to case: a shorter
//   name sorts first, names of equal length compare unit by unit after
//   upper-casing (ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic and the
//   full-width Latin letters). EnumElements lists elements in that order.
// - A file that is not a compound file (no signature, or shorter than a
//   header) answers STG_E_FILEALREADYEXISTS from the open calls; a compound
//   file whose header is malformed STG_E_INVALIDHEADER; one whose sectors,
//   chains or directory are inconsistent STG_E_DOCFILECORRUPT. A stream whose
//   own sector chain is damaged fails only when it is opened.
// - Streams grow up to 2 GiB (STG_E_MEDIUMFULL beyond). Storages nest up to
//   256 deep below the root: CreateStorage deeper answers STG_E_ACCESSDENIED,
//   and a file nesting deeper is STG_E_DOCFILECORRUPT.
// - A null element name answers STG_E_INVALIDNAME, a null out pointer
//   STG_E_INVALIDPOINTER.
#pragma once

#include "com/Unknown.h"
#include "win/GlobalMemory.h"
#include "win/Registry.h"  // FILETIME

using SNB = OLECHAR**;
using CLIPFORMAT = WORD;

inline constexpr DWORD STGM_DIRECT = 0x00000000;
inline constexpr DWORD STGM_TRANSACTED = 0x00010000;
inline constexpr DWORD STGM_SIMPLE = 0x08000000;
inline constexpr DWORD STGM_READ = 0x00000000;
inline constexpr DWORD STGM_WRITE = 0x00000001;
inline constexpr DWORD STGM_READWRITE = 0x00000002;
inline constexpr DWORD STGM_SHARE_DENY_NONE = 0x00000040;
inline constexpr DWORD STGM_SHARE_DENY_READ = 0x00000030;
inline constexpr DWORD STGM_SHARE_DENY_WRITE = 0x00000020;
inline constexpr DWORD STGM_SHARE_EXCLUSIVE = 0x00000010;
inline constexpr DWORD STGM_PRIORITY = 0x00040000;
inline constexpr DWORD STGM_DELETEONRELEASE = 0x04000000;
inline constexpr DWORD STGM_NOSCRATCH = 0x00100000;
inline constexpr DWORD STGM_CREATE = 0x00001000;
inline constexpr DWORD STGM_CONVERT = 0x00020000;
inline constexpr DWORD STGM_FAILIFTHERE = 0x00000000;
inline constexpr DWORD STGM_NOSNAPSHOT = 0x00200000;

inline constexpr DWORD STGC_DEFAULT = 0;
inline constexpr DWORD STGC_OVERWRITE = 1;
inline constexpr DWORD STGC_ONLYIFCURRENT = 2;
inline constexpr DWORD STGC_DANGEROUSLYCOMMITMERELYTODISKCACHE = 4;

inline constexpr DWORD STGTY_STORAGE = 1;
inline constexpr DWORD STGTY_STREAM = 2;
inline constexpr DWORD STGTY_LOCKBYTES = 3;
inline constexpr DWORD STGTY_PROPERTY = 4;

inline constexpr DWORD STATFLAG_DEFAULT = 0;
inline constexpr DWORD STATFLAG_NONAME = 1;

inline constexpr DWORD STREAM_SEEK_SET = 0;
inline constexpr DWORD STREAM_SEEK_CUR = 1;
inline constexpr DWORD STREAM_SEEK_END = 2;

inline constexpr DWORD STGMOVE_MOVE = 0;
inline constexpr DWORD STGMOVE_COPY = 1;

inline constexpr HRESULT STG_E_INVALIDFUNCTION = MakeHResult(0x80030001u);
inline constexpr HRESULT STG_E_FILENOTFOUND = MakeHResult(0x80030002u);
inline constexpr HRESULT STG_E_PATHNOTFOUND = MakeHResult(0x80030003u);
inline constexpr HRESULT STG_E_TOOMANYOPENFILES = MakeHResult(0x80030004u);
inline constexpr HRESULT STG_E_ACCESSDENIED = MakeHResult(0x80030005u);
inline constexpr HRESULT STG_E_INVALIDHANDLE = MakeHResult(0x80030006u);
inline constexpr HRESULT STG_E_INSUFFICIENTMEMORY = MakeHResult(0x80030008u);
inline constexpr HRESULT STG_E_INVALIDPOINTER = MakeHResult(0x80030009u);
inline constexpr HRESULT STG_E_NOMOREFILES = MakeHResult(0x80030012u);
inline constexpr HRESULT STG_E_WRITEFAULT = MakeHResult(0x8003001Du);
inline constexpr HRESULT STG_E_READFAULT = MakeHResult(0x8003001Eu);
inline constexpr HRESULT STG_E_SHAREVIOLATION = MakeHResult(0x80030020u);
inline constexpr HRESULT STG_E_LOCKVIOLATION = MakeHResult(0x80030021u);
inline constexpr HRESULT STG_E_FILEALREADYEXISTS = MakeHResult(0x80030050u);
inline constexpr HRESULT STG_E_INVALIDPARAMETER = MakeHResult(0x80030057u);
inline constexpr HRESULT STG_E_MEDIUMFULL = MakeHResult(0x80030070u);
inline constexpr HRESULT STG_E_ABNORMALAPIEXIT = MakeHResult(0x800300FAu);
inline constexpr HRESULT STG_E_INVALIDHEADER = MakeHResult(0x800300FBu);
inline constexpr HRESULT STG_E_INVALIDNAME = MakeHResult(0x800300FCu);
inline constexpr HRESULT STG_E_UNKNOWN = MakeHResult(0x800300FDu);
inline constexpr HRESULT STG_E_UNIMPLEMENTEDFUNCTION = MakeHResult(0x800300FEu);
inline constexpr HRESULT STG_E_INVALIDFLAG = MakeHResult(0x800300FFu);
inline constexpr HRESULT STG_E_INUSE = MakeHResult(0x80030100u);
inline constexpr HRESULT STG_E_NOTCURRENT = MakeHResult(0x80030101u);
inline constexpr HRESULT STG_E_REVERTED = MakeHResult(0x80030102u);
inline constexpr HRESULT STG_E_CANTSAVE = MakeHResult(0x80030103u);
inline constexpr HRESULT STG_E_OLDFORMAT = MakeHResult(0x80030104u);
inline constexpr HRESULT STG_E_OLDDLL = MakeHResult(0x80030105u);
inline constexpr HRESULT STG_E_SHAREREQUIRED = MakeHResult(0x80030106u);
inline constexpr HRESULT STG_E_NOTFILEBASEDSTORAGE = MakeHResult(0x80030107u);
inline constexpr HRESULT STG_E_EXTANTMARSHALLINGS = MakeHResult(0x80030108u);
inline constexpr HRESULT STG_E_DOCFILECORRUPT = MakeHResult(0x80030109u);
inline constexpr HRESULT STG_E_DOCFILETOOLARGE = MakeHResult(0x80030111u);

struct STATSTG {
  LPOLESTR pwcsName;  // task memory (CoTaskMemFree), null with STATFLAG_NONAME
  DWORD type;
  ULARGE_INTEGER cbSize;
  FILETIME mtime;
  FILETIME ctime;
  FILETIME atime;
  DWORD grfMode;
  DWORD grfLocksSupported;
  CLSID clsid;
  DWORD grfStateBits;
  DWORD reserved;
};

inline constexpr IID IID_ISequentialStream = com::MakeGuid("0C733A30-2A1C-11CE-ADE5-00AA0044773D");
inline constexpr IID IID_IStream = com::MakeGuid("0000000C-0000-0000-C000-000000000046");
inline constexpr IID IID_IStorage = com::MakeGuid("0000000B-0000-0000-C000-000000000046");
inline constexpr IID IID_IEnumSTATSTG = com::MakeGuid("0000000D-0000-0000-C000-000000000046");
inline constexpr IID IID_ILockBytes = com::MakeGuid("0000000A-0000-0000-C000-000000000046");

struct ISequentialStream : IUnknown {
  // Reads what there is: S_OK with fewer bytes at the end of the stream.
  virtual HRESULT Read(void* buffer, ULONG bytes, ULONG* read) = 0;
  virtual HRESULT Write(const void* buffer, ULONG bytes, ULONG* written) = 0;

 protected:
  ~ISequentialStream() = default;
};

struct IStream : ISequentialStream {
  // STG_E_INVALIDFUNCTION for a position before the start.
  virtual HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) = 0;
  virtual HRESULT SetSize(ULARGE_INTEGER size) = 0;
  virtual HRESULT CopyTo(IStream* target, ULARGE_INTEGER bytes, ULARGE_INTEGER* read,
                         ULARGE_INTEGER* written) = 0;
  virtual HRESULT Commit(DWORD flags) = 0;
  virtual HRESULT Revert() = 0;
  virtual HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER bytes, DWORD lockType) = 0;
  virtual HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER bytes, DWORD lockType) = 0;
  virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;
  // A second stream on the same bytes with its own seek position.
  virtual HRESULT Clone(IStream** clone) = 0;

 protected:
  ~IStream() = default;
};
using LPSTREAM = IStream*;

struct IEnumSTATSTG : IUnknown {
  // S_FALSE when fewer than asked were left.
  virtual HRESULT Next(ULONG count, STATSTG* items, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumSTATSTG** clone) = 0;

 protected:
  ~IEnumSTATSTG() = default;
};

struct IStorage : IUnknown {
  // With STGM_CREATE an existing element of that name is replaced; without
  // it, STG_E_FILEALREADYEXISTS.
  virtual HRESULT CreateStream(LPCOLESTR name, DWORD mode, DWORD reserved1, DWORD reserved2,
                               IStream** stream) = 0;
  virtual HRESULT OpenStream(LPCOLESTR name, void* reserved1, DWORD mode, DWORD reserved2,
                             IStream** stream) = 0;
  virtual HRESULT CreateStorage(LPCOLESTR name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                IStorage** storage) = 0;
  virtual HRESULT OpenStorage(LPCOLESTR name, IStorage* priority, DWORD mode, SNB exclude,
                              DWORD reserved, IStorage** storage) = 0;
  // Copies every element (but those excluded by name, or all streams or all
  // storages when IID_IStream or IID_IStorage is excluded), merging into
  // storages of the same name, and the class identifier.
  virtual HRESULT CopyTo(DWORD excludedIidCount, const IID* excludedIids, SNB exclude,
                         IStorage* target) = 0;
  virtual HRESULT MoveElementTo(LPCOLESTR name, IStorage* target, LPCOLESTR newName,
                                DWORD flags) = 0;
  virtual HRESULT Commit(DWORD flags) = 0;
  virtual HRESULT Revert() = 0;
  virtual HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3,
                               IEnumSTATSTG** elements) = 0;
  virtual HRESULT DestroyElement(LPCOLESTR name) = 0;
  virtual HRESULT RenameElement(LPCOLESTR oldName, LPCOLESTR newName) = 0;
  // A null name sets this storage's own times; a null time is left as is.
  // The format keeps no access time, and no times for streams: those are
  // accepted and dropped.
  virtual HRESULT SetElementTimes(LPCOLESTR name, const FILETIME* ctime, const FILETIME* atime,
                                  const FILETIME* mtime) = 0;
  virtual HRESULT SetClass(REFCLSID clsid) = 0;
  virtual HRESULT SetStateBits(DWORD bits, DWORD mask) = 0;
  virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;

 protected:
  ~IStorage() = default;
};
using LPSTORAGE = IStorage*;

struct ILockBytes : IUnknown {
  virtual HRESULT ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG bytes, ULONG* read) = 0;
  virtual HRESULT WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG bytes,
                          ULONG* written) = 0;
  virtual HRESULT Flush() = 0;
  virtual HRESULT SetSize(ULARGE_INTEGER size) = 0;
  virtual HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER bytes, DWORD lockType) = 0;
  virtual HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER bytes, DWORD lockType) = 0;
  virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;

 protected:
  ~ILockBytes() = default;
};
using LPLOCKBYTES = ILockBytes*;

// A null name creates a temporary file (in $TMPDIR, else /tmp), which is
// normally used with STGM_DELETEONRELEASE. Without STGM_CREATE an existing
// file fails with STG_E_FILEALREADYEXISTS; with it the existing file stays
// as it was until the new root is first written (its first commit, or a
// direct root's release), which replaces it whole, so a save that fails
// before or during that write leaves the old file. A direct-mode root must be opened
// exclusively (read-only: STGM_SHARE_DENY_WRITE suffices), else
// STG_E_INVALIDFLAG.
HRESULT StgCreateDocfile(LPCOLESTR name, DWORD mode, DWORD reserved, IStorage** storage);
HRESULT StgOpenStorage(LPCOLESTR name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                       IStorage** storage);
HRESULT StgCreateDocfileOnILockBytes(ILockBytes* bytes, DWORD mode, DWORD reserved,
                                     IStorage** storage);
HRESULT StgOpenStorageOnILockBytes(ILockBytes* bytes, IStorage* priority, DWORD mode, SNB exclude,
                                   DWORD reserved, IStorage** storage);
// S_OK for a compound file, S_FALSE for another file, STG_E_FILENOTFOUND.
HRESULT StgIsStorageFile(LPCOLESTR name);
HRESULT StgIsStorageILockBytes(ILockBytes* bytes);

// The clock that stamps the creation and change times of new storages: the
// system's, or a fixed time that a test holds (null gives the system's clock
// back), so that two saves of one document write the same bytes.
void BwSetStorageClock(const FILETIME* fixed);

// A stream over a global memory block (a new movable one when block is
// null); the stream's size is the block's size, and the block is resized
// with the stream. With deleteOnRelease the block is freed with the last
// stream on it.
HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream);
HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* block);
HRESULT CreateILockBytesOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, ILockBytes** bytes);
HRESULT GetHGlobalFromILockBytes(ILockBytes* bytes, HGLOBAL* block);

// The class identifier of a storage.
HRESULT WriteClassStg(IStorage* storage, REFCLSID clsid);
HRESULT ReadClassStg(IStorage* storage, CLSID* clsid);
// A class identifier at a stream's position, in the 16 bytes of the
// compound file format; a short read answers STG_E_READFAULT.
HRESULT WriteClassStm(IStream* stream, REFCLSID clsid);
HRESULT ReadClassStm(IStream* stream, CLSID* clsid);
// The clipboard format and user type of an object's storage, kept in its
// "\1CompObj" stream (with the storage's class identifier). The format is
// written as its number; the user type in both code page 932 and UTF-16.
// ReadFmtUserTypeStg gives the user type in task memory (null when userType
// is null).
HRESULT WriteFmtUserTypeStg(IStorage* storage, CLIPFORMAT format, LPCOLESTR userType);
HRESULT ReadFmtUserTypeStg(IStorage* storage, CLIPFORMAT* format, LPOLESTR* userType);
// The "convert" flag (bit 2) of the storage's "\1Ole" stream: S_OK when set,
// S_FALSE when clear or when the stream is absent.
HRESULT GetConvertStg(IStorage* storage);
HRESULT SetConvertStg(IStorage* storage, BOOL convert);
