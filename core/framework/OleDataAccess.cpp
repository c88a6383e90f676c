#include "OleDataAccess.h"

#include <algorithm>
#include <vector>

#include "com/BindCtx.h"
#include "com/ComApi.h"
#include "com/OleClipboard.h"
#include "win/VirtualMemory.h"

namespace {

// The sizes of the two blocks in the 32-bit layout of the callers.
constexpr UINT_PTR kFormatEtcBytes = 20;
constexpr UINT_PTR kStgMediumBytes = 12;

}  // namespace

CBxOleDataAccess::~CBxOleDataAccess() { SetDataObject(nullptr); }

void CBxOleDataAccess::SetDataObject(IDataObject* data) {
  if (data) data->AddRef();
  if (data_) data_->Release();
  data_ = data;
}

BOOL CBxOleDataAccess::GetDisplayName(IMoniker* moniker) {
  name_.clear();
  hasName_ = false;
  if (!moniker) return FALSE;
  IBindCtx* context = nullptr;
  if (FAILED(CreateBindCtx(0, &context)) || !context) return FALSE;
  LPOLESTR text = nullptr;
  const HRESULT hr = moniker->GetDisplayName(context, nullptr, &text);
  context->Release();
  if (FAILED(hr) || !text) {
    CoTaskMemFree(text);
    return FALSE;
  }
  name_ = text;
  hasName_ = true;
  CoTaskMemFree(text);
  return TRUE;
}

UINT CBxOleDataAccess::ChoosePasteFormat() {
  if (!OpenClipboard(nullptr)) return 0;
  // The formats as they were put on the clipboard: a bitmap alone must not
  // count as the DIB the clipboard would make of it.
  // The enumeration lists them first, then those made of them.
  std::vector<UINT> held;
  const int count = CountClipboardFormats();
  for (UINT format = EnumClipboardFormats(0); format && static_cast<int>(held.size()) < count;
       format = EnumClipboardFormats(format)) {
    held.push_back(format);
  }
  CloseClipboard();
  const UINT candidates[] = {preferred_, second_, CF_METAFILEPICT, CF_DIB, CF_BITMAP};
  for (UINT format : candidates) {
    if (format != 0 && std::find(held.begin(), held.end(), format) != held.end()) return format;
  }
  return 0;
}

BOOL CBxOleDataAccess::GetClipboardData(FORMATETC* format, STGMEDIUM* medium) {
  if (IsBadWritePtr(format, kFormatEtcBytes) || IsBadWritePtr(medium, kStgMediumBytes)) {
    return FALSE;
  }
  if (data_) return data_->GetData(format, medium) == S_OK;
  IDataObject* clipboard = nullptr;
  if (FAILED(OleGetClipboard(&clipboard)) || !clipboard) return FALSE;
  const HRESULT hr = clipboard->GetData(format, medium);
  clipboard->Release();
  return hr == S_OK;
}
