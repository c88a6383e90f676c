// The OLE clipboard, one with the Win32 clipboard (win/Clipboard.h).
//
// OleSetClipboard empties the Win32 clipboard and offers there every format
// the data object lists (EnumFormatEtc, DATADIR_GET) for delayed rendering,
// owned by a hidden window of this library: a Win32 reader asking for one of
// them makes the data object render it (GetData with the offer's FORMATETC)
// into the Win32 form of the format (global memory, a bitmap or a metafile;
// a stream's bytes, or a storage as the bytes of a compound file), with the
// Win32 clipboard's conversions between CF_TEXT and CF_UNICODETEXT and
// between CF_DIB and CF_BITMAP. The data object is held until the clipboard
// is emptied or set again, OleSetClipboard(nullptr) is called, or
// OleFlushClipboard renders every format and lets it go.
//
// OleGetClipboard gives a data object that reads the clipboard: while a data
// object set here is current, it is asked first (in every medium it offers);
// otherwise, and for formats it lacks, the Win32 clipboard answers, in a copy
// the receiver owns: global memory also as a stream over it, or as a storage
// when it holds a compound file. Its format list is the formats offered here
// with their media while this library still owns the clipboard, then the
// other Win32 formats in their own medium.
//
// A format offered twice (in two media) is rendered and listed by its first
// offer. The data object of OleGetClipboard opens and closes the Win32
// clipboard within each call that reads it.
//
// These calls belong to the thread that runs the windows (as the clipboard
// owner is a window). Errors: CLIPBRD_E_CANT_OPEN when the clipboard is open
// on another thread; whatever the data object's EnumFormatEtc answers.
#pragma once

#include "com/DataObject.h"

inline constexpr HRESULT CLIPBRD_E_CANT_OPEN = MakeHResult(0x800401D0u);
inline constexpr HRESULT CLIPBRD_E_CANT_EMPTY = MakeHResult(0x800401D1u);
inline constexpr HRESULT CLIPBRD_E_CANT_SET = MakeHResult(0x800401D2u);
inline constexpr HRESULT CLIPBRD_E_BAD_DATA = MakeHResult(0x800401D3u);
inline constexpr HRESULT CLIPBRD_E_CANT_CLOSE = MakeHResult(0x800401D4u);

// The data object can give an object that only shows its picture.
inline constexpr HRESULT OLE_S_STATIC = MakeHResult(0x00040001u);

// Whether an OLE object can be made from the data object's data (asked with
// QueryGetData): S_OK when it offers "Embedded Object", "Embed Source" or
// "FileName"; OLE_S_STATIC when it offers a picture (CF_METAFILEPICT,
// CF_ENHMETAFILE, CF_DIB or CF_BITMAP) only; S_FALSE otherwise, and for a
// null data object.
HRESULT OleQueryCreateFromData(IDataObject* data);
// Whether a link can be made to its source: S_OK when it offers "Link
// Source" or "FileName", else S_FALSE.
HRESULT OleQueryLinkFromData(IDataObject* data);

// A null data object empties the clipboard.
HRESULT OleSetClipboard(IDataObject* data);
HRESULT OleGetClipboard(IDataObject** data);
// For tests of callers: a failure code makes OleGetClipboard answer it with
// a null data object, as when the clipboard cannot be read; S_OK restores
// the ordinary answers.
void BwSetOleGetClipboardFailure(HRESULT failure);
// S_OK also when no data object is current.
HRESULT OleFlushClipboard();
// S_OK when data is the current clipboard data object, S_FALSE otherwise.
HRESULT OleIsCurrentClipboard(IDataObject* data);
