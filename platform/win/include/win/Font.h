// Fonts and text.
//
// Faces are found through fontconfig and drawn with FreeType through cairo,
// without anti-aliasing. The Japanese faces the system names resolve to the
// IPA fonts: the Mincho faces ("ＭＳ 明朝", "ＭＳ Ｐ明朝", "MS Mincho", ...) to
// IPA Mincho / IPA P Mincho, the Gothic faces ("ＭＳ ゴシック",
// "ＭＳ Ｐゴシック", "MS UI Gothic", ...) to IPA Gothic / IPA P Gothic; a
// ",標準"-style suffix is ignored. Latin faces ("Arial", "MS Sans Serif",
// "System", ...) go to fontconfig's match for the name, which on a plain
// Debian machine is a DejaVu face.
//
// Metrics are whole pixels: tmAscent and tmDescent are the font's rounded up,
// tmHeight their sum; advances are rounded. A negative lfHeight is the em
// size in pixels, a positive one the cell height (ascent + descent), 0 is 16
// pixels of cell height. Text ignores the raster operation: glyph pixels take
// the text colour; with OPAQUE background mode the text cell (its advance by
// tmHeight) is filled with the background colour first.
#pragma once

#include "win/Gdi.h"

inline constexpr int LF_FACESIZE = 32;
inline constexpr int LF_FULLFACESIZE = 64;
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SYMBOL_CHARSET = 2;
inline constexpr BYTE SHIFTJIS_CHARSET = 128;
inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_BOLD = 700;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;

struct LOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
};

struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};

HFONT CreateFontIndirectW(const LOGFONTW* font);
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCWSTR face);
BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics);
// The extent is the sum of the advances by tmHeight: the cell the text takes
// when drawn at (x, y) with TA_TOP | TA_LEFT; glyphs that do not overhang
// their advance (upright text in the IPA and DejaVu faces) lie inside it.
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size);
int GetTextFaceW(HDC hdc, int count, LPWSTR face);

inline constexpr UINT TA_NOUPDATECP = 0;
inline constexpr UINT TA_UPDATECP = 1;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count);
inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;
// dx: the advance of each character (null: the font's).
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx);

inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;
// Lines break at "\n" (and, with DT_WORDBREAK, before a word, or a
// character, that would pass the right edge); "&" marks a mnemonic and is
// not drawn ("&&" draws one) unless DT_NOPREFIX: the first character so
// marked is underlined in the text colour. Answers the text height.
int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format);

struct ENUMLOGFONTEXW {
  LOGFONTW elfLogFont;
  WCHAR elfFullName[LF_FULLFACESIZE];
  WCHAR elfStyle[LF_FACESIZE];
  WCHAR elfScript[LF_FACESIZE];
};
struct NEWTEXTMETRICEXW {
  TEXTMETRICW ntmTm;
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
  DWORD fsUsb[4];
  DWORD fsCsb[2];
};
inline constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;
using FONTENUMPROCW = int (*)(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM);
// Calls proc once per family and character set: the installed families
// (ANSI_CHARSET when the family covers English, SHIFTJIS_CHARSET when it
// covers Japanese) and the Japanese face names above, which are served by
// installed fonts. lfCharSet DEFAULT_CHARSET lists all character sets,
// another value only that one; a nonempty lfFaceName lists only that
// family. The LOGFONTW passed is an ENUMLOGFONTEXW and the TEXTMETRICW a
// NEWTEXTMETRICEXW. Stops when proc answers 0 and answers proc's last answer.
int EnumFontFamiliesExW(HDC hdc, const LOGFONTW* filter, FONTENUMPROCW proc, LPARAM param,
                        DWORD flags);

// As Win32: the fonts of a font file held in memory become available to
// this process (not listed by EnumFontFamiliesExW): faces asked for by their
// family name are found among them from now on. The bytes are copied.
// Answers a handle for RemoveFontMemResourceEx and the number of fonts
// added in *count, or null (and *count 0) when the bytes hold no font.
HANDLE AddFontMemResourceEx(LPVOID data, DWORD size, LPVOID reserved, DWORD* count);
// Takes the fonts of an AddFontMemResourceEx away again; FALSE for a handle
// it did not give or already took back.
BOOL RemoveFontMemResourceEx(HANDLE fonts);
