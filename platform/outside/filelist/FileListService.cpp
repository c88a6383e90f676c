/*
 * Packs item and column records into Vda objects, and answers a file-list service's calls from
 * preset data while logging them. Each service method first appends a RecordedServiceCall with its
 * slot number and plain arguments, adds decoded text or list contents where it has them, and then
 * takes its result from Answer, which fails just the slots listed in failing_. Logging comes
 * first, so a call that is made to fail is still on record. The getters hand out new objects built
 * from selection_, folder_ and rowTexts_, or flags looked up in itemFlags_.
 */
#include "outside/FileListService.h"

#include <algorithm>
#include <cstring>

namespace outside {

namespace {

// Lays out a fixed head followed at once by the text and its terminator: a file item with the text
// "ab" takes 8 + 3 * 2 = 14 bytes. Returns null when the object can't be created.
VdaObject MakeRecord(uint32_t tag, const void* head, size_t headBytes, const std::u16string& text) {
  const size_t textBytes = (text.size() + 1) * sizeof(char16_t);
  VdaObject object = nullptr;
  if (VdaCreateObject(1, tag, static_cast<uint32_t>(headBytes + textBytes), &object) < 0) {
    return nullptr;
  }
  auto* bytes = static_cast<uint8_t*>(object);
  std::memcpy(bytes, head, headBytes);
  std::memcpy(bytes + headBytes, text.c_str(), textBytes);
  return object;
}

std::u16string TextOf(VdaObject text) {
  uint32_t units = 0;
  if (!text || VdaGetObjectSize(text, &units) < 0) return {};
  std::u16string out(static_cast<const char16_t*>(text), units);
  // Without a terminator find gives npos, the largest size_t, so min keeps the full length;
  // otherwise the text is cut at the first null.
  out.resize(std::min(out.find(u'\0'), out.size()));
  return out;
}

// The objects a list holds, as far as its bytes hold them.
std::vector<VdaObject> Listed(VdaObject list) {
  uint32_t size = 0;
  if (!list || VdaGetObjectSize(list, &size) < 0 || size < kVdaListHeaderBytes) return {};
  uint32_t count = 0;
  std::memcpy(&count, list, sizeof count);
  // The stored count is capped by the pointers that fit, so the copy below stays within the
  // object. A count of 5 with room for 2 yields 2.
  const size_t room = (size - kVdaListHeaderBytes) / sizeof(VdaObject);
  std::vector<VdaObject> objects(std::min<size_t>(count, room));
  if (objects.empty()) return objects;
  std::memcpy(objects.data(), static_cast<const uint8_t*>(list) + kVdaListHeaderBytes,
              objects.size() * sizeof(VdaObject));
  return objects;
}

VdaObject NewText(const std::u16string& text) {
  VdaObject object = nullptr;
  return VdaObjectFromText(text.c_str(), 1, 0, &object) < 0 ? nullptr : object;
}

}  // namespace

VdaObject MakeFileItem(uint32_t flags, uint32_t capabilities, const std::u16string& text) {
  const uint32_t head[2] = {flags, capabilities};
  return MakeRecord(kFileItemTag, head, sizeof head, text);
}

VdaObject MakeFileColumn(int32_t width, const std::u16string& title) {
  return MakeRecord(kFileColumnTag, &width, sizeof width, title);
}

HRESULT RecordingFileListService::Answer(int slot) const {
  return std::find(failing_.begin(), failing_.end(), slot) == failing_.end() ? S_OK : E_FAIL;
}

// Callers fill in text, items, widths or order through the returned reference at once, before
// another call is recorded.
RecordedServiceCall& RecordingFileListService::Record(int slot, std::vector<int64_t> args) {
  calls_.push_back(RecordedServiceCall{slot, std::move(args), {}, {}, {}, {}});
  return calls_.back();
}

HRESULT RecordingFileListService::Notify(LONG code, const void* data) {
  Record(kServiceNotifySlot, {code, data != nullptr});
  return Answer(kServiceNotifySlot);
}

HRESULT RecordingFileListService::UpdateLayout(LONG reserved, LONG value) {
  Record(kServiceUpdateLayoutSlot, {reserved, value});
  return Answer(kServiceUpdateLayoutSlot);
}

HRESULT RecordingFileListService::SetMessageText(LONG reserved, VdaObject text) {
  Record(kServiceMessageTextSlot, {reserved}).text = TextOf(text);
  return Answer(kServiceMessageTextSlot);
}

HRESULT RecordingFileListService::SetColumnLayout(LONG reserved, LONG context, VdaObject columns,
                                                  const int* order) {
  RecordedServiceCall& call = Record(kServiceColumnLayoutSlot, {reserved, context});
  call.items = Listed(columns);
  for (VdaObject column : call.items) {
    int32_t width = 0;
    uint32_t size = 0;
    // A column too small to hold a width is recorded with width 0, which keeps widths in step with
    // items.
    if (VdaGetObjectSize(column, &size) >= 0 && size >= sizeof width) {
      std::memcpy(&width, column, sizeof width);
    }
    call.widths.push_back(width);
  }
  // The array carries no length of its own: it must hold at least one int for each listed column.
  if (order) call.order.assign(order, order + call.items.size());
  return Answer(kServiceColumnLayoutSlot);
}

HRESULT RecordingFileListService::RunOperation(LONG code, VdaObject items) {
  Record(kServiceRunOperationSlot, {code, items != nullptr}).items = Listed(items);
  return Answer(kServiceRunOperationSlot);
}

HRESULT RecordingFileListService::GetSelectionData(LONG reserved, VdaObject* data, LONG* length) {
  Record(kServiceSelectionDataSlot, {reserved});
  // A null out pointer gives the same E_FAIL as a slot set to fail, and neither output is written.
  if (Answer(kServiceSelectionDataSlot) < 0 || !data || !length) return E_FAIL;
  VdaObject block = nullptr;
  if (VdaCreateObject(1, VdaTag("DAT"), static_cast<uint32_t>(selection_.size()), &block) < 0) {
    return E_OUTOFMEMORY;
  }
  // An empty selection still answers with an object, of size 0, and has nothing to copy.
  if (!selection_.empty()) std::memcpy(block, selection_.data(), selection_.size());
  *data = block;
  *length = static_cast<LONG>(selection_.size());
  return S_OK;
}

HRESULT RecordingFileListService::GetCurrentFolder(LONG reserved, VdaObject* text) {
  Record(kServiceCurrentFolderSlot, {reserved});
  if (Answer(kServiceCurrentFolderSlot) < 0 || !text) return E_FAIL;
  *text = NewText(folder_);
  return *text ? S_OK : E_OUTOFMEMORY;
}

HRESULT RecordingFileListService::GetItemFlags(LONG selector, VdaObject item, DWORD* flags) {
  Record(kServiceItemFlagsSlot, {selector}).items = {item};
  if (Answer(kServiceItemFlagsSlot) < 0 || !flags) return E_FAIL;
  // An item without an entry still succeeds, with flags 0, unlike GetRowText, where an unknown row
  // fails.
  auto it = itemFlags_.find(item);
  *flags = it == itemFlags_.end() ? 0 : it->second;
  return S_OK;
}

HRESULT RecordingFileListService::GetRowText(LONG reserved, LONG row, VdaObject* text) {
  Record(kServiceRowTextSlot, {reserved, row});
  auto it = rowTexts_.find(row);
  if (Answer(kServiceRowTextSlot) < 0 || !text || it == rowTexts_.end()) return E_FAIL;
  *text = NewText(it->second);
  return *text ? S_OK : E_OUTOFMEMORY;
}

HRESULT RecordingFileListService::SetMode(LONG reserved, LONG value) {
  Record(kServiceSetModeSlot, {reserved, value});
  return Answer(kServiceSetModeSlot);
}

HRESULT RecordingFileListService::SetText(LONG reserved, VdaObject text, LONG value) {
  Record(kServiceSetTextSlot, {reserved, value}).text = TextOf(text);
  return Answer(kServiceSetTextSlot);
}

}  // namespace outside
