/*
 * Holds tagged byte elements in memory, grouped under data handles that own them. Handles are
 * plain pointers, looked up in sets of live ones under a single mutex before they are used, so a
 * closed handle is answered with a failure value. Partial reads and writes work at an offset and
 * are capped by a transfer limit, while the whole-content calls are not. The limit and the
 * reported version can be set from outside.
 */
#include "bwvda/VdaData.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "VdaElementContent.h"
#include "VdaInternal.h"
#include "bwvda/VdaContainer.h"

// The owner pointer lets VdaCloseElement find the list that owns the element without being given
// the data handle.
struct VdaElement {
  VdaData* owner;
  std::string tag;
  std::vector<uint8_t> bytes;
};

struct VdaData {
  std::vector<std::unique_ptr<VdaElement>> elements;
};

namespace {

constexpr int32_t kNoTransferLimit = -1;

// The live handles: a handle is used only while it is listed here.
struct VdaHandles {
  std::mutex mutex;
  std::set<VdaData*> data;
  std::set<VdaElement*> elements;
  int version = kVdaVersion;
  int32_t transferLimit = kNoTransferLimit;
};

VdaHandles& Handles() {
  static VdaHandles handles;
  return handles;
}

VdaElement* LiveElement(VdaHandles& h, HVDAELEM element) {
  // Only the pointer's value is compared, so a handle whose element is already gone may be passed
  // in.
  return h.elements.count(element) ? element : nullptr;
}

// With a limit of 10, a request for 25 bytes gives 10. The value -1 means no limit.
int32_t LimitedCount(const VdaHandles& h, int32_t bytes) {
  return h.transferLimit == kNoTransferLimit ? bytes : std::min(bytes, h.transferLimit);
}

// The element must be live, as the search has to find it. The final erase frees it, so the pointer
// is dead afterwards.
void DropElement(VdaHandles& h, VdaElement* element) {
  h.elements.erase(element);
  auto& owned = element->owner->elements;
  owned.erase(std::find_if(owned.begin(), owned.end(),
                           [element](const auto& e) { return e.get() == element; }));
}

}  // namespace

int32_t VdaLimitedTransfer(int32_t bytes) {
  VdaHandles& h = Handles();
  std::lock_guard lock(h.mutex);
  return LimitedCount(h, bytes);
}

int VdaGetVersion() {
  VdaHandles& h = Handles();
  std::lock_guard lock(h.mutex);
  return h.version;
}

// Must not hold the lock when it calls the overload without arguments, which takes it.
VdaResult VdaGetVersion(VDAVERSION* record) {
  BwVdaProbe().Record("VdaGetVersion");
  if (auto failed = BwVdaProbe().TakeFailure("VdaGetVersion")) return *failed;
  if (!record) return kVdaErrBadObject;
  *record = VDAVERSION{static_cast<uint16_t>(VdaGetVersion()), 0};
  return 0;
}

HVDADATA VdaCreateData() {
  VdaHandles& h = Handles();
  std::lock_guard lock(h.mutex);
  auto* data = new VdaData;
  h.data.insert(data);
  return data;
}

int VdaDestroyData(HVDADATA data) {
  VdaHandles& h = Handles();
  std::lock_guard lock(h.mutex);
  if (!h.data.erase(data)) return 0;
  // The elements are freed along with their data, so their handles leave the live set first.
  for (const auto& element : data->elements) h.elements.erase(element.get());
  delete data;
  return 1;
}

HVDAELEM VdaCreateElement(HVDADATA data, const char* tag) {
  // The exact length matters to VdaGetElementTag, which copies that many characters and the NUL
  // without measuring.
  if (!tag || std::strlen(tag) != kVdaTagLength) return nullptr;
  VdaHandles& h = Handles();
  std::lock_guard lock(h.mutex);
  if (!h.data.count(data)) return nullptr;
  auto element = std::make_unique<VdaElement>(VdaElement{data, tag, {}});
  VdaElement* handle = element.get();
  data->elements.push_back(std::move(element));
  h.elements.insert(handle);
  return handle;
}

int VdaCloseElement(HVDAELEM element) {
  VdaHandles& h = Handles();
  std::lock_guard lock(h.mutex);
  if (!LiveElement(h, element)) return 0;
  DropElement(h, element);
  return 1;
}

int VdaGetElementTag(HVDAELEM element, char tag[kVdaTagLength + 1]) {
  VdaHandles& h = Handles();
  std::lock_guard lock(h.mutex);
  if (!tag || !LiveElement(h, element)) return 0;
  std::memcpy(tag, element->tag.c_str(), kVdaTagLength + 1);
  return 1;
}

// A dead handle gives -1, which keeps it apart from an empty element's 0.
int32_t VdaGetElementSize(HVDAELEM element) {
  VdaHandles& h = Handles();
  std::lock_guard lock(h.mutex);
  if (!LiveElement(h, element)) return -1;
  return static_cast<int32_t>(element->bytes.size());
}

int32_t VdaWriteElementBytes(HVDAELEM element, int32_t offset, const void* source, int32_t bytes) {
  VdaHandles& h = Handles();
  std::lock_guard lock(h.mutex);
  if (!LiveElement(h, element) || !source || bytes < 0 || offset < 0) return 0;
  std::vector<uint8_t>& content = element->bytes;
  // An offset equal to the size appends. One beyond it is refused, so no gap can arise.
  if (static_cast<size_t>(offset) > content.size()) return 0;
  const int32_t count = LimitedCount(h, bytes);
  // The limited count decides the growth: writing 5 bytes at offset 8 of 10 makes 13, but only 11
  // under a limit of 3. The content never shrinks here.
  const size_t end = static_cast<size_t>(offset) + static_cast<size_t>(count);
  if (end > content.size()) content.resize(end);
  if (count > 0) std::memcpy(content.data() + offset, source, static_cast<size_t>(count));
  return count;
}

int32_t VdaReadElementBytes(HVDAELEM element, int32_t offset, void* target, int32_t bytes) {
  VdaHandles& h = Handles();
  std::lock_guard lock(h.mutex);
  if (!LiveElement(h, element) || !target || bytes < 0 || offset < 0) return 0;
  const std::vector<uint8_t>& content = element->bytes;
  if (static_cast<size_t>(offset) > content.size()) return 0;
  // Reading 5 bytes at offset 8 of 10 gives 2, and reading at the very end gives 0.
  const size_t left = content.size() - static_cast<size_t>(offset);
  const int32_t count =
      LimitedCount(h, static_cast<int32_t>(std::min(left, static_cast<size_t>(bytes))));
  if (count > 0) std::memcpy(target, content.data() + offset, static_cast<size_t>(count));
  return count;
}

bool VdaGetElementContent(HVDAELEM element, std::vector<uint8_t>* content) {
  VdaHandles& h = Handles();
  std::lock_guard lock(h.mutex);
  if (!LiveElement(h, element)) return false;
  *content = element->bytes;
  return true;
}

bool VdaSetElementContent(HVDAELEM element, std::vector<uint8_t> content) {
  VdaHandles& h = Handles();
  std::lock_guard lock(h.mutex);
  if (!LiveElement(h, element)) return false;
  element->bytes = std::move(content);
  return true;
}

void BwVdaSetVersion(int version) {
  VdaHandles& h = Handles();
  std::lock_guard lock(h.mutex);
  h.version = version;
}

void BwVdaSetTransferLimit(int32_t bytes) {
  VdaHandles& h = Handles();
  std::lock_guard lock(h.mutex);
  h.transferLimit = bytes;
}

int BwVdaOpenHandleCount() {
  VdaHandles& h = Handles();
  std::lock_guard lock(h.mutex);
  // The container count takes its own mutex while this one is held. Code holding the container
  // mutex must therefore not call into here, or the two could deadlock.
  return static_cast<int>(h.data.size() + h.elements.size()) + VdaContainerOpenCount() +
         VdaStorageOpenCount();
}
