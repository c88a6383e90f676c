// Metafiles as the clipboard and data objects carry them.
//
// A metafile handle holds the metafile's bytes; metafiles are made from
// bytes and handed on, not recorded or played here. Each handle is checked
// against the process-wide handle table: a stale or unknown one fails (null,
// 0 or FALSE).
#pragma once

#include "win/Handles.h"

struct HMETAFILE__;
using HMETAFILE = HMETAFILE__*;
struct HENHMETAFILE__;
using HENHMETAFILE = HENHMETAFILE__*;

// CF_METAFILEPICT data: a global memory block holding this record.
struct METAFILEPICT {
  LONG mm;
  LONG xExt;
  LONG yExt;
  HMETAFILE hMF;
};

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* bits);
// The bytes copied (at most size), or the size needed when bits is null.
UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, LPVOID bits);
BOOL DeleteMetaFile(HMETAFILE metafile);
// Only copies in memory: file must be null.
HMETAFILE CopyMetaFileW(HMETAFILE metafile, LPCWSTR file);

// A record of a metafile: its size in 16-bit words (the six bytes of size
// and function included), its function, then its parameter words.
struct METARECORD {
  DWORD rdSize;
  WORD rdFunction;
  WORD rdParm[1];
};
// The objects a metafile's records made while it is played: not kept here,
// every slot null.
struct HANDLETABLE {
  HGDIOBJ objectHandle[1];
};
inline constexpr WORD META_EOF = 0x0000;
inline constexpr WORD META_ESCAPE = 0x0626;
// The escape of a comment record: its byte count, then its bytes.
inline constexpr WORD MFCOMMENT = 15;

// Answers nonzero to go on with the next record.
using MFENUMPROC = int (*)(HDC dc, HANDLETABLE* table, METARECORD* record, int objects,
                           LPARAM data);
// Hands each record of the metafile to proc in order, up to the end record,
// without drawing anything on dc (which may be null). The walk checks the
// bytes it holds: the 18-byte header (a header size of 9 words), then
// records of at least 3 words that lie wholly inside the bytes; a record
// that does not ends the walk with FALSE, as does proc answering 0. TRUE when
// the end record was reached, or the bytes end with a whole record. FALSE for a stale
// or unknown handle.
BOOL EnumMetaFile(HDC dc, HMETAFILE metafile, MFENUMPROC proc, LPARAM data);

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* bits);
UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE bits);
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
HENHMETAFILE CopyEnhMetaFileW(HENHMETAFILE metafile, LPCWSTR file);
