// A document with its item container for the OLE item tests, paste-frame
// records naming items, and a stand-in server object that counts its
// closes and notes whether its item was being updated at each.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "shell/OleItems.h"
#include "com/ComApi.h"
#include "com/OleContainer.h"
#include "com/OleControl.h"
#include "com/SimpleUnknown.h"
#include "outside/EmbedServer.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "StandInServerFile.h"

namespace ole_item_test {

struct ReleaseDoc {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};
using DocPtr = std::unique_ptr<CDravDoc, ReleaseDoc>;

inline DocPtr NewDocument() {
  DocPtr doc(new CDravDoc);
  doc->InitializeData();
  return doc;
}

// The item number the frame of a placed item carries.
inline int32_t FrameItemNumber(CDravDoc& doc, COleUtlItem* item) {
  int32_t page = 0;
  int32_t index = 0;
  GetOleItemFrameLocation(item, &page, &index);
  paste_frame::Record record{};
  EXPECT_EQ(
      doc.ReadFigure(page, index, record.data(), paste_frame::kRecordSize, paste_frame::kReadParts),
      1);
  return shared::ReadI32LE(record.data() + paste_frame::kItemNumberAt);
}

// A paste frame (kind 13) naming item `number`, its rectangles (l, t, r, b).
inline paste_frame::Record FrameRecord(int32_t number, RECT rect = {0, 0, 100, 100}) {
  paste_frame::Record r{};
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6000 | static_cast<int>(shared::FigureKind::PasteFrame));
  shared::PutU32LE(r.data() + paste_frame::kLengthAt, paste_frame::kRecordSize);
  for (int at : {paste_frame::kRectAt, paste_frame::kBoundsAt}) {
    shared::PutI32LE(r.data() + at, rect.left);
    shared::PutI32LE(r.data() + at + 4, rect.top);
    shared::PutI32LE(r.data() + at + 8, rect.right);
    shared::PutI32LE(r.data() + at + 12, rect.bottom);
  }
  shared::PutI32LE(r.data() + paste_frame::kItemNumberAt, number);
  return r;
}

// The server's object of an item: answers IOleObject and reports each close.
class StandInObject : public com::SimpleUnknown<IOleObject, IID_IOleObject> {
 public:
  explicit StandInObject(std::function<void()> onClose) : onClose_(std::move(onClose)) {}
  HRESULT SetClientSite(IOleClientSite*) override { return S_OK; }
  HRESULT GetClientSite(IOleClientSite** site) override {
    *site = nullptr;
    return E_FAIL;
  }
  HRESULT SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  HRESULT Close(DWORD) override {
    onClose_();
    return S_OK;
  }
  HRESULT DoVerb(LONG, MSG*, IOleClientSite*, LONG, HWND, LPCRECT) override { return S_OK; }
  HRESULT GetUserClassID(CLSID*) override { return E_NOTIMPL; }
  HRESULT SetExtent(DWORD, SIZE*) override { return S_OK; }
  HRESULT GetExtent(DWORD, SIZE*) override { return E_NOTIMPL; }
  HRESULT GetMiscStatus(DWORD, DWORD* status) override {
    *status = 0;
    return S_OK;
  }

 private:
  std::function<void()> onClose_;
};

// Gives the item a stand-in object that records, per close, whether the
// item had ItemUpdating set.
struct CloseLog {
  std::vector<bool> updating;
};

inline void GiveObject(COleUtlItem* item, CloseLog& log) {
  auto* object = new StandInObject(
      [item, &log] { log.updating.push_back(OleItemHasFlags(item, ItemUpdating)); });
  static_cast<COleUtlClientItem*>(item)->SetObject(object);
  object->Release();
}

using testsupport::WriteObjectFile;

inline std::string NativeOf(COleUtlItem* item) {
  auto* client = dynamic_cast<COleUtlClientItem*>(item);
  IStandInEmbed* server = nullptr;
  if (!client || !client->GetObject() ||
      FAILED(client->GetObject()->QueryInterface(IID_IStandInEmbed,
                                                 reinterpret_cast<void**>(&server)))) {
    return "(no object)";
  }
  uint8_t bytes[64] = {};
  ULONG size = 0;
  server->GetNative(bytes, sizeof bytes, &size);
  server->Release();
  return std::string(reinterpret_cast<const char*>(bytes), std::min<ULONG>(size, sizeof bytes));
}
}  // namespace ole_item_test
