/*
 * Saves and loads control properties as a plain run of bytes, with the archive's direction
 * deciding between the two. The PX_ functions pass a value's address and a type code to
 * CPropExchange. CArchivePropExchange stores neither names nor defaults, so properties must be
 * loaded in exactly the order and with the types in which they were saved. Numbers are stored low
 * byte first, and strings and blocks begin with a 32-bit count.
 */
#include "zidu/PropExchange.h"

#include <cstring>

void CArchive::Read(void* out, size_t size) {
  // Tested before anything is copied, so a read past the end throws and leaves both the output and
  // the position as they were.
  if (size > Remaining()) AfxThrowFileException(CFileException::endOfFile);
  std::memcpy(out, data_.data() + position_, size);
  position_ += size;
}

void CArchive::Write(const void* data, size_t size) {
  const auto* bytes = static_cast<const BYTE*>(data);
  stored_.insert(stored_.end(), bytes, bytes + size);
}

namespace {

uint32_t ReadU32(CArchive& ar) {
  BYTE b[4];
  ar.Read(b, 4);
  // The bytes 78 56 34 12 give 0x12345678. The top byte is made unsigned first, since shifting it
  // as an int could run into the sign bit.
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

void WriteU32(CArchive& ar, uint32_t v) {
  const BYTE b[4] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                     static_cast<BYTE>(v >> 24)};
  ar.Write(b, 4);
}

void ExchangeString(CArchive& ar, CString& text) {
  if (ar.IsLoading()) {
    // Counts 16-bit units, not bytes, so the check below halves what is left: 7 remaining bytes
    // admit at most 3 units. Doubling the count instead could wrap around for a huge value.
    const uint32_t count = ReadU32(ar);
    // The count is checked against what is left before anything is made.
    if (count > ar.Remaining() / 2) AfxThrowFileException(CFileException::endOfFile);
    std::u16string units(count, u'\0');
    for (uint32_t i = 0; i < count; ++i) {
      BYTE b[2];
      ar.Read(b, 2);
      units[i] = static_cast<char16_t>(b[0] | (b[1] << 8));
    }
    text = CString(std::u16string_view(units));
    return;
  }
  const std::u16string& units = text.str();
  // "AB" is stored as 02 00 00 00 41 00 42 00: the count, then each unit low byte first, with no
  // terminator.
  WriteU32(ar, static_cast<uint32_t>(units.size()));
  for (char16_t u : units) {
    const BYTE b[2] = {static_cast<BYTE>(u), static_cast<BYTE>(u >> 8)};
    ar.Write(b, 2);
  }
}

void ExchangeBlob(CArchive& ar, std::vector<BYTE>& block) {
  if (ar.IsLoading()) {
    const uint32_t count = ReadU32(ar);
    // The count is checked against what is left before anything is made.
    if (count > ar.Remaining()) AfxThrowFileException(CFileException::endOfFile);
    std::vector<BYTE> bytes(count);
    // An empty block has no bytes after its count, and data() of an empty vector may be null, so
    // Read is skipped.
    if (count > 0) ar.Read(bytes.data(), count);
    // Replaced only after all bytes have arrived; a read that throws leaves the old block in
    // place.
    block = std::move(bytes);
    return;
  }
  WriteU32(ar, static_cast<uint32_t>(block.size()));
  if (!block.empty()) ar.Write(block.data(), block.size());
}

}  // namespace

BOOL CPropExchange::ExchangeVersion(DWORD& version, DWORD defaultVersion, BOOL convert) {
  (void)convert;
  ULONG value = defaultVersion;
  // The version travels as an ordinary property, so it takes up four bytes at its place in the
  // sequence. On failure neither version is changed.
  if (!PX_ULong(this, u"_Version", value, defaultVersion)) return FALSE;
  version_ = value;
  version = value;
  return TRUE;
}

BOOL CArchivePropExchange::ExchangeProp(LPCTSTR name, VARTYPE type, void* value,
                                        const void* defaultValue) {
  (void)name;
  (void)defaultValue;
  // value is untyped, so the type code must match what it points to: uint32_t for VT_I4, short for
  // VT_I2, BOOL for VT_BOOL, CString for VT_BSTR and a byte vector for VT_BLOB. A mismatch would
  // overwrite or misread the caller's memory.
  switch (type) {
    case VT_I4: {
      auto* v = static_cast<uint32_t*>(value);
      if (loading_) {
        *v = ReadU32(archive_);
      } else {
        WriteU32(archive_, *v);
      }
      return TRUE;
    }
    case VT_I2: {
      auto* v = static_cast<short*>(value);
      if (loading_) {
        BYTE b[2];
        archive_.Read(b, 2);
        *v = static_cast<short>(b[0] | (b[1] << 8));
      } else {
        // The unsigned cast makes the high byte come from the plain bit pattern: -2 is stored as
        // FE FF.
        const BYTE b[2] = {static_cast<BYTE>(*v),
                           static_cast<BYTE>(static_cast<uint16_t>(*v) >> 8)};
        archive_.Write(b, 2);
      }
      return TRUE;
    }
    case VT_BOOL: {
      auto* v = static_cast<BOOL*>(value);
      if (loading_) {
        *v = ReadU32(archive_) != 0;
      } else {
        // Any nonzero value is saved as 1, so 5 comes back as 1. The flag takes four bytes, not
        // the two of VT_I2.
        WriteU32(archive_, *v ? 1 : 0);
      }
      return TRUE;
    }
    case VT_BSTR:
      ExchangeString(archive_, *static_cast<CString*>(value));
      return TRUE;
    case VT_BLOB:
      ExchangeBlob(archive_, *static_cast<std::vector<BYTE>*>(value));
      return TRUE;
    default:
      // An unknown type moves no bytes, so the archive stays in step for the next property.
      return FALSE;
  }
}

BOOL CArchivePropExchange::ExchangeFontProp(LPCTSTR name, CFontDesc& font,
                                            const CFontDesc* defaultFont) {
  (void)name;
  (void)defaultFont;
  // The face name comes before the size when loading and when saving; this order is part of the
  // stored format.
  ExchangeString(archive_, font.face);
  auto size = static_cast<uint32_t>(font.sizeTenThousandths);
  if (loading_) {
    size = ReadU32(archive_);
    font.sizeTenThousandths = static_cast<LONG>(size);
  } else {
    WriteU32(archive_, size);
  }
  return TRUE;
}

BOOL PX_Long(CPropExchange* px, LPCTSTR name, LONG& value, LONG defaultValue) {
  return px->ExchangeProp(name, VT_I4, &value, &defaultValue);
}

BOOL PX_ULong(CPropExchange* px, LPCTSTR name, ULONG& value, ULONG defaultValue) {
  return px->ExchangeProp(name, VT_I4, &value, &defaultValue);
}

BOOL PX_Short(CPropExchange* px, LPCTSTR name, short& value, short defaultValue) {
  return px->ExchangeProp(name, VT_I2, &value, &defaultValue);
}

BOOL PX_Bool(CPropExchange* px, LPCTSTR name, BOOL& value, BOOL defaultValue) {
  return px->ExchangeProp(name, VT_BOOL, &value, &defaultValue);
}

BOOL PX_String(CPropExchange* px, LPCTSTR name, CString& value, LPCTSTR defaultValue) {
  // The default is already a pointer to characters, so it is passed as it is, whereas the numeric
  // functions pass the address of theirs.
  return px->ExchangeProp(name, VT_BSTR, &value, defaultValue);
}

BOOL PX_Blob(CPropExchange* px, LPCTSTR name, std::vector<BYTE>& value) {
  return px->ExchangeProp(name, VT_BLOB, &value, nullptr);
}

BOOL PX_Color(CPropExchange* px, LPCTSTR name, DWORD& value, DWORD defaultValue) {
  return px->ExchangeProp(name, VT_I4, &value, &defaultValue);
}

BOOL PX_Font(CPropExchange* px, LPCTSTR name, CFontDesc& font, const CFontDesc* defaultFont) {
  return px->ExchangeFontProp(name, font, defaultFont);
}
