// A data object for tests: it offers formats each in one medium, renders
// them from bytes on demand and counts its renderings and references.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "com/DataObject.h"

namespace comtest {

class TestDataObject final : public IDataObject {
 public:
  struct Offer {
    DWORD tymed;
    std::string bytes;
    int renders = 0;
  };

  // A storage offer holds its bytes in a stream of this name.
  static constexpr char16_t kContentsStream[] = u"Contents";

  void Offer(CLIPFORMAT format, DWORD tymed, std::string bytes) {
    order_.push_back(format);
    offers_[format] = {tymed, std::move(bytes), 0};
  }
  int Renders(CLIPFORMAT format) const { return offers_.at(format).renders; }
  ULONG References() const { return refs_; }

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override { return --refs_; }  // lives on the test's stack

  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* format) override;
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  std::vector<CLIPFORMAT> order_;
  std::map<CLIPFORMAT, struct Offer> offers_;
  ULONG refs_ = 1;
};

// The bytes of a global block, of a stream from its start, or of the
// contents stream of a storage.
std::string BlockText(HGLOBAL block);
std::string StreamText(IStream* stream);
std::string StorageText(IStorage* storage);

}  // namespace comtest
