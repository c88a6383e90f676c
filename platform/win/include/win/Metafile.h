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

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* bits);
UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE bits);
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
HENHMETAFILE CopyEnhMetaFileW(HENHMETAFILE metafile, LPCWSTR file);
