// The class library's property exchange of controls: a control's
// DoPropExchange names each persistent property with a PX_ call, which
// loads or stores it.
//
// The archive exchange (CArchivePropExchange) moves the properties through
// a CArchive in the order the calls name them; the names are not stored.
// Values are little-endian: long, unsigned long and colour 4 bytes, short
// 2 bytes, boolean 4 bytes (0 or 1), a string its UTF-16 unit count
// (4 bytes) and its units, a font its face name (as a string) and its size
// in ten-thousandths of a point (4 bytes), a block its byte count (4 bytes)
// and its bytes. The version is an unsigned long stored first by
// ExchangeVersion.
//
// A load that runs past the archive's data raises
// CFileException(endOfFile) and reads nothing beyond the data.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "com/Variant.h"
#include "zidu/Exceptions.h"
#include "zidu/ZString.h"

// A byte stream of the class library: loading reads a block it does not
// own, storing appends to its own bytes.
class CArchive {
 public:
  enum Mode { store = 0, load = 1 };

  // A loading archive over data (which must outlive it).
  explicit CArchive(std::span<const BYTE> data) : mode_(load), data_(data) {}
  // A storing archive.
  CArchive() : mode_(store) {}

  BOOL IsLoading() const { return mode_ == load; }
  BOOL IsStoring() const { return mode_ == store; }

  // Reads size bytes; raises CFileException(endOfFile) when fewer are left.
  void Read(void* out, size_t size);
  void Write(const void* data, size_t size);
  // The bytes stored so far.
  const std::vector<BYTE>& Stored() const { return stored_; }
  // Bytes not read yet.
  size_t Remaining() const { return data_.size() - position_; }

 private:
  Mode mode_;
  std::span<const BYTE> data_;
  size_t position_ = 0;
  std::vector<BYTE> stored_;
};

// The stock font of a control: its face and size.
struct CFontDesc {
  CString face;
  LONG sizeTenThousandths = 0;  // 1/10000 point
};

class CPropExchange {
 public:
  virtual ~CPropExchange() = default;
  BOOL IsLoading() const { return loading_; }
  // The version read or written by ExchangeVersion.
  DWORD GetVersion() const { return version_; }
  // Exchanges the control's version (defaultVersion when storing);
  // convert: older data is converted on load (kept for callers).
  virtual BOOL ExchangeVersion(DWORD& version, DWORD defaultVersion, BOOL convert);
  virtual BOOL ExchangeProp(LPCTSTR name, VARTYPE type, void* value, const void* defaultValue) = 0;
  virtual BOOL ExchangeFontProp(LPCTSTR name, CFontDesc& font, const CFontDesc* defaultFont) = 0;

 protected:
  explicit CPropExchange(BOOL loading) : loading_(loading) {}
  BOOL loading_;
  DWORD version_ = 0;
};

class CArchivePropExchange : public CPropExchange {
 public:
  explicit CArchivePropExchange(CArchive& archive)
      : CPropExchange(archive.IsLoading()), archive_(archive) {}
  BOOL ExchangeProp(LPCTSTR name, VARTYPE type, void* value, const void* defaultValue) override;
  BOOL ExchangeFontProp(LPCTSTR name, CFontDesc& font, const CFontDesc* defaultFont) override;

 private:
  CArchive& archive_;
};

BOOL PX_Long(CPropExchange* px, LPCTSTR name, LONG& value, LONG defaultValue = 0);
BOOL PX_ULong(CPropExchange* px, LPCTSTR name, ULONG& value, ULONG defaultValue = 0);
BOOL PX_Short(CPropExchange* px, LPCTSTR name, short& value, short defaultValue = 0);
BOOL PX_Bool(CPropExchange* px, LPCTSTR name, BOOL& value, BOOL defaultValue = FALSE);
BOOL PX_String(CPropExchange* px, LPCTSTR name, CString& value, LPCTSTR defaultValue = u"");
// A block of bytes (VT_BLOB; the value is a std::vector<BYTE>); a default
// block is empty.
BOOL PX_Blob(CPropExchange* px, LPCTSTR name, std::vector<BYTE>& value);
// An OLE colour (OLE_COLOR).
BOOL PX_Color(CPropExchange* px, LPCTSTR name, DWORD& value, DWORD defaultValue = 0);
BOOL PX_Font(CPropExchange* px, LPCTSTR name, CFontDesc& font,
             const CFontDesc* defaultFont = nullptr);
