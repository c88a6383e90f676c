// Metafiles as the clipboard and data objects carry them, and the playing
// of enhanced metafiles into a device context.
//
// A metafile handle holds the metafile's bytes; metafiles are made from
// bytes or recorded in memory (CreateMetaFileW). A Windows metafile is played by
// converting it to an enhanced one (SetWinMetaFileBits). Each handle is checked
// against the process-wide handle table: a stale or unknown one fails (null,
// 0 or FALSE).
#pragma once

#include "win/Geometry.h"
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

// Recording a Windows metafile in memory (file must be null): a device
// context whose drawing calls leave records instead of pixels. The calls
// recorded are SetWindowOrgEx, SetWindowExtEx, SetBkMode, SetBkColor,
// SetTextColor, SetTextAlign, the selection of a font (its creation the
// first time), ExtTextOutW and TextOutW (the text in the system code page),
// DrawIcon (the icon's mask with SRCAND, then its image with SRCINVERT, as
// stretched 32-bit bitmaps) and comment escapes; other drawing on it is
// lost. CloseMetaFile ends the recording, deletes the device context and
// answers the metafile (null for any other device context).
HDC CreateMetaFileW(LPCWSTR file);
HMETAFILE CloseMetaFile(HDC dc);
// MFCOMMENT on a recording device context records its bytes and answers 1;
// any other escape, or a device context that records nothing, answers 0.
int Escape(HDC dc, int escape, int count, LPCSTR in, LPVOID out);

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

// The header record of an enhanced metafile (its first 88 bytes).
// (RECT and SIZE hold 32-bit values: the record's own layout.)
struct ENHMETAHEADER {
  DWORD iType;
  DWORD nSize;
  RECT rclBounds;
  RECT rclFrame;
  DWORD dSignature;
  DWORD nVersion;
  DWORD nBytes;
  DWORD nRecords;
  WORD nHandles;
  WORD sReserved;
  DWORD nDescription;
  DWORD offDescription;
  DWORD nPalEntries;
  SIZE szlDevice;
  SIZE szlMillimeters;
};
inline constexpr DWORD ENHMETA_SIGNATURE = 0x464D4520;  // " EMF"

// Copies the header record (at most size bytes); with header null answers
// the header's size. 0 for a stale handle.
UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER* header);

// A Windows metafile's bytes converted to an enhanced metafile (the
// reference device and the picture record are not used: may be null).
// The records taken are the window origin and extent, the map, background
// and fill modes, the text and background colours, move and line, the
// rectangle, ellipse, polygon and polyline, the clipping rectangles, the
// text outs (text in the system code page) and text alignment, the
// device-independent bitmap blits and stretches, and the pens, brushes,
// fonts and regions made, selected (a region: clipped to) and deleted
// through the metafile's object table, with the region fills and paints;
// others are skipped. The enhanced metafile's bounds are the window's origin and
// extent when the metafile sets them, else the box of the points drawn.
// Null when the bytes are no whole Windows metafile (as EnumMetaFile
// checks them) or a record is shorter than its parameters.
HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE* bits, HDC reference,
                                const METAFILEPICT* picture);

// Plays the enhanced metafile into the rectangle (right and bottom
// included): the header's bounds are mapped onto it, the metafile's own
// window and viewport settings applied first. The fixed map modes
// (MM_LOMETRIC to MM_TWIPS) measure in their units with y going up, at the
// header's reference device resolution (96 pixels an inch without one). The records played are the
// ones SetWinMetaFileBits makes, EMR_POLYGON and EMR_POLYLINE, save and
// restore of the device context, EMR_EXTTEXTOUTA, EMR_BITBLT,
// EMR_STRETCHBLT and EMR_SETDIBITSTODEVICE; others are skipped. Every
// record's size is checked against the bytes and against its own
// parameters, and the text, bitmap and region a record carries against the
// record: one that passes them ends the play with FALSE, as does a stale
// handle. A bitmap is taken only with a plain header, 1, 4, 8, 24 or 32
// bits per pixel, RGB colours, a colour table and rows that fit the sizes
// the record gives, and a source inside it (else the record is skipped);
// a blit's raster operation must be a plain one. A blit whose target runs
// against an axis once mapped (a positive height where y goes up) draws
// its bitmap mirrored, as GDI does. Clipping records never
// reach past the device context's own clip. The device context's objects
// and settings are restored afterwards and the objects the records made
// are deleted.
BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect);
