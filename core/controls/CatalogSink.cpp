#include "CatalogSink.h"

#include <new>

#include "CatalogBrowser.h"

namespace {

// Takes a reference on an object the block passes on (null stays null).
void Hold(VdaObject object) {
  if (object) VdaAddObjectReference(object);
}

}  // namespace

CCatalogSink::CCatalogSink(HWND window) : window_(window) {}

HRESULT CCatalogSink::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_ICatalogSink) {
    *object = static_cast<ICatalogSink*>(this);
  } else if (iid == IID_ICatalogEventSink) {
    *object = static_cast<ICatalogEventSink*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG CCatalogSink::AddRef() { return references_.fetch_add(1) + 1; }

ULONG CCatalogSink::Release() {
  const ULONG left = references_.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return left;
}

bool CCatalogSink::Post(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = window_.load();
  return window && ::PostMessageW(window, message, wParam, lParam);
}

HRESULT CCatalogSink::QueryWindowObject(LONG first, LONG, LONG, LONG, LONG, LONG, LONG_PTR* out) {
  if (out) *out = 0;
  // The framework keeps no window objects the source could name by these
  // values, so a named one is never found.
  return first ? kVdaErrorBase + 0x09 : 0;
}

HRESULT CCatalogSink::ClearItems(WPARAM wParam) {
  Post(CATM_CLEARITEMS, wParam, 0);
  return 0;
}

HRESULT CCatalogSink::SetColumns(WPARAM wParam, VdaObject set, VdaObject list,
                                 const int32_t* order) {
  uint32_t count = 0;
  if (list) {
    uint32_t bytes = 0;
    if (VdaGetObjectSize(list, &bytes) == 0 && bytes >= kVdaListHeaderBytes) {
      count = *static_cast<const uint32_t*>(list);
      count = std::min<uint32_t>(count, (bytes - kVdaListHeaderBytes) / sizeof(VdaObject));
    }
  }
  auto* block = new (std::nothrow) CatalogColumnsBlock{set, list, static_cast<int>(count), nullptr};
  if (!block) return 0;
  block->descriptors = new (std::nothrow) CatalogColumnRecord[count ? count : 1]{};
  if (!block->descriptors) {
    delete block;
    return 0;
  }
  const auto* entries =
      reinterpret_cast<VdaObject const*>(static_cast<const uint8_t*>(list) + kVdaListHeaderBytes);
  for (uint32_t j = 0; j < count; ++j) {
    const auto* column = static_cast<const VdaCatalogColumn*>(entries[j]);
    CatalogColumnRecord& record = block->descriptors[j];
    if (column) {
      record.width = column->width;
      record.format = column->format & 0xF;
      record.heading = column->heading;
      record.kind = column->kind;
    }
    record.order = order ? order[j] : static_cast<int32_t>(j);
  }
  Hold(set);
  Hold(list);
  if (!Post(CATM_SETCOLUMNS, wParam, reinterpret_cast<LPARAM>(block))) {
    VdaFreeObject(set);
    VdaFreeObject(list);
    delete[] block->descriptors;
    delete block;
  }
  return 0;
}

HRESULT CCatalogSink::SetViewMode(WPARAM wParam, LPARAM lParam) {
  Post(CATM_SETVIEWMODE, wParam, lParam);
  return 0;
}

HRESULT CCatalogSink::SetImageList(WPARAM wParam, HANDLE imageList, LPARAM) {
  Post(CATM_SETIMAGELIST, wParam, reinterpret_cast<LPARAM>(imageList));
  return 0;
}

HRESULT CCatalogSink::SetExpectedCount(WPARAM wParam, LONG count) {
  Post(CATM_SETEXPECTEDCOUNT, wParam, count);
  return 0;
}

HRESULT CCatalogSink::UpdateItem(WPARAM wParam, LONG row, VdaObject item) {
  auto* block = new (std::nothrow) CatalogUpdateBlock{item, row};
  if (!block) return 0;
  Hold(item);
  if (!Post(CATM_UPDATEITEM, wParam, reinterpret_cast<LPARAM>(block))) {
    VdaFreeObject(item);
    delete block;
  }
  return 0;
}

HRESULT CCatalogSink::SelectItem(WPARAM, LONG row) {
  Post(CATM_SELECTITEM, static_cast<WPARAM>(row), 0);
  return 0;
}

HRESULT CCatalogSink::SetItems(WPARAM wParam, LONG startRow, VdaObject items, VdaObject states) {
  auto* block = new (std::nothrow) CatalogItemsBlock{items, startRow, {0, 0}, states};
  if (!block) return 0;
  Hold(items);
  Hold(states);
  if (!Post(CATM_SETITEMS, wParam, reinterpret_cast<LPARAM>(block))) {
    VdaFreeObject(items);
    VdaFreeObject(states);
    delete block;
  }
  return 0;
}

HRESULT CCatalogSink::SetLocation(WPARAM wParam, VdaObject entry) {
  if (!entry || !window_.load()) return 0;
  Hold(entry);
  if (!Post(CATM_SETLOCATION, wParam, reinterpret_cast<LPARAM>(entry))) VdaFreeObject(entry);
  return 0;
}

HRESULT CCatalogSink::TreeNode(WPARAM wParam, LONG parent, LONG_PTR insertAfter, VdaObject node) {
  // TVI_FIRST, TVI_LAST and TVI_SORT (-0xFFFF to -0xFFFD) name no node.
  const bool special = insertAfter >= -0xFFFF && insertAfter <= -0xFFFD;
  auto* block = new (std::nothrow)
      CatalogNodeBlock{node, special ? -1 : static_cast<LONG>(insertAfter), parent, insertAfter};
  if (!block) return 0;
  Hold(node);
  if (!Post(CATM_TREENODE, wParam, reinterpret_cast<LPARAM>(block))) {
    VdaFreeObject(node);
    delete block;
  }
  return 0;
}

HRESULT CCatalogSink::InsertNodes(WPARAM wParam, LONG parent, VdaObject nodes) {
  auto* block = new (std::nothrow) CatalogNodesBlock{nodes, parent};
  if (!block) return 0;
  Hold(nodes);
  if (!Post(CATM_INSERTNODES, wParam, reinterpret_cast<LPARAM>(block))) {
    VdaFreeObject(nodes);
    delete block;
  }
  return 0;
}

HRESULT CCatalogSink::ExpandNode(WPARAM wParam, LONG node) {
  Post(CATM_EXPANDNODE, wParam, node);
  return 0;
}

HRESULT CCatalogSink::DeleteNode(WPARAM wParam, LONG node) {
  Post(CATM_DELETENODE, wParam, node);
  return 0;
}

HRESULT CCatalogSink::SelectNode(WPARAM wParam, LONG node) {
  Post(CATM_SELECTNODE, wParam, node);
  return 0;
}

HRESULT CCatalogSink::OnStatus(WPARAM wParam, VdaObject status) {
  Hold(status);
  if (!Post(CATM_STATUS, wParam, reinterpret_cast<LPARAM>(status))) VdaFreeObject(status);
  return 0;
}

HRESULT CCatalogSink::EndCapture(WPARAM, WPARAM wParam, LPARAM lParam) {
  Post(CATM_ENDCAPTURE, wParam, lParam);
  return 0;
}

HRESULT CCatalogSink::ResultHandles(WPARAM wParam, VdaHandle* handles, LONG count) {
  if (count < 0 || (count > 0 && !handles)) return 0;
  auto* block = new (std::nothrow) CatalogHandlesBlock{nullptr, count};
  if (!block) return 0;
  block->handles = new (std::nothrow) VdaHandle[count ? count : 1];
  if (!block->handles) {
    delete block;
    return 0;
  }
  for (LONG i = 0; i < count; ++i) {
    block->handles[i] = handles[i];
    handles[i] = kVdaNoHandle;  // the browser owns them now
  }
  if (!Post(CATM_RESULTHANDLES, wParam, reinterpret_cast<LPARAM>(block))) {
    for (LONG i = 0; i < count; ++i) {
      if (block->handles[i] != kVdaNoHandle) VdaCloseFile(block->handles[i]);
    }
    delete[] block->handles;
    delete block;
  }
  return 0;
}

HRESULT CCatalogSink::DeselectAll(WPARAM wParam) {
  Post(CATM_DESELECTALL, wParam, 0);
  return 0;
}

HRESULT CCatalogSink::EditLabel(WPARAM wParam, LONG row) {
  Post(CATM_EDITLABEL, wParam, row);
  return 0;
}

HRESULT CCatalogSink::Navigate(LONG code, VdaObject object) {
  Hold(object);
  if (!Post(CATM_NAVIGATE, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(object))) {
    VdaFreeObject(object);
  }
  return 0;
}

HRESULT CCatalogSink::DeleteItem(WPARAM wParam, LONG row) {
  Post(CATM_DELETEITEM, wParam, row);
  return 0;
}

HRESULT CCatalogSink::Message(WPARAM wParam, VdaObject text) {
  Hold(text);
  if (!Post(CATM_MESSAGE, wParam, reinterpret_cast<LPARAM>(text))) VdaFreeObject(text);
  return 0;
}

HRESULT CCatalogSink::OnEvent(WPARAM wParam, VdaObject object, LONG value) {
  auto* block = new (std::nothrow) CatalogEventBlock{object, value};
  if (!block) return 0;
  Hold(object);
  if (!Post(CATM_EVENT, wParam, reinterpret_cast<LPARAM>(block))) {
    VdaFreeObject(object);
    delete block;
  }
  return 0;
}
