/*
 * Opens, creates and measures the streams and storages of a document file. Each open or create
 * call fills a Descriptor, hands it to the library and lets ThrowIfFailedResult raise on failure;
 * the Descriptor's destructor then frees the library object on either path. The TryOpen functions
 * turn such a raise into false and put the handle into a DocElement, which closes it according to
 * its kind.
 */
#include "files/DocStreams.h"

#include <cstring>

#include "bwpre/Errors.h"
#include "bwvda/VdaStorage.h"
#include "files/DocFileLayer.h"
#include "shared/ByteOrder.h"

namespace {

constexpr int kDescriptorObjectKind = 1;

// The 'VEI' descriptor object, freed when it goes.
class Descriptor {
 public:
  Descriptor(uint32_t kind, int32_t type) {
    ThrowIfFailedResult(
        VdaCreateObject(kDescriptorObjectKind, kVdaTagElement, kVdaDescriptorBytes, &object_));
    Put32(kVdaDescriptorKindAt, kind);
    Put32(kVdaDescriptorTypeAt, static_cast<uint32_t>(type));
  }
  ~Descriptor() { VdaFreeObject(object_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  void SetName(std::u16string_view name) {
    // A longer name is cut without an error, and the last unit of the field is left unwritten.
    const size_t units = std::min(name.size(), kVdaDescriptorNameUnits - 1);
    // Offsets count bytes and a unit takes two, so name[3] lands 6 bytes behind
    // kVdaDescriptorNameAt.
    for (size_t i = 0; i < units; ++i) Put16(kVdaDescriptorNameAt + 2 * i, name[i]);
  }
  void SetNumbers(uint16_t first, uint16_t second) {
    Put16(kVdaDescriptorFirstNumberAt, first);
    Put16(kVdaDescriptorSecondNumberAt, second);
  }
  // The field holds the option plus one: kDocStreamPlain (0) is stored as 1, kDocStreamTable (1)
  // as 2.
  void SetOption(int option) { Put16(kVdaDescriptorOptionAt, static_cast<uint16_t>(option + 1)); }
  VdaObject get() const { return object_; }

 private:
  // The descriptor is the library's own structure, in memory order.
  void Put16(size_t at, uint16_t v) { std::memcpy(Bytes() + at, &v, sizeof v); }
  void Put32(size_t at, uint32_t v) { std::memcpy(Bytes() + at, &v, sizeof v); }
  uint8_t* Bytes() { return static_cast<uint8_t*>(object_); }

  VdaObject object_ = nullptr;
};

void OpenStream(VdaHandle parent, const Descriptor& d, uint32_t mode, VdaHandle* out) {
  *out = kVdaNoHandle;
  ThrowIfFailedResult(VdaOrd72(parent, d.get(), mode, out));
}

// Any CSprException counts as not opened, whatever its code, so false does not prove that the
// element is missing. Other exception types pass through.
template <class Open>
bool TryOpen(DocElement* element, Open open) {
  // The open functions overwrite the handle with kVdaNoHandle first, so an element still open from
  // earlier use would lose its handle unclosed.
  element->Close();
  try {
    open();
    return true;
  } catch (const CSprException&) {
    SprClearErrorState();
    return false;
  }
}

}  // namespace

void CreateDocStream(VdaHandle parent, std::u16string_view name, VdaHandle* out, int option) {
  *out = kVdaNoHandle;
  Descriptor d(kVdaDescribeCreateByName, kVdaElementStream);
  d.SetName(name);
  d.SetOption(option);
  OpenStream(parent, d, kVdaModeCreateStream, out);
}

void CreateDocStreamByNumber(VdaHandle parent, uint16_t first, uint16_t second, VdaHandle* out,
                             int option) {
  *out = kVdaNoHandle;
  Descriptor d(kVdaDescribeCreateByNumber, kVdaElementStream);
  d.SetNumbers(first, second);
  d.SetOption(option);
  OpenStream(parent, d, kVdaModeCreateStream, out);
}

void OpenDocStream(VdaHandle parent, std::u16string_view name, VdaHandle* out) {
  *out = kVdaNoHandle;
  Descriptor d(kVdaDescribeOpenByName, kVdaElementStream);
  d.SetName(name);
  OpenStream(parent, d, kVdaModeOpenStream, out);
}

void OpenDocStreamByNumber(VdaHandle parent, uint16_t first, uint16_t second, VdaHandle* out) {
  *out = kVdaNoHandle;
  Descriptor d(kVdaDescribeOpenByNumber, kVdaElementStream);
  d.SetNumbers(first, second);
  OpenStream(parent, d, kVdaModeOpenStream, out);
}

void OpenDocStorage(VdaHandle parent, std::u16string_view name, int mode, VdaHandle* out) {
  *out = kVdaNoHandle;
  Descriptor d(kVdaDescribeOpenByName, kVdaElementStorage);
  d.SetName(name);
  // Creating and opening share the same descriptor kind; only mode tells them apart.
  ThrowIfFailedResult(
      VdaOrd60(parent, d.get(), static_cast<uint32_t>(mode) | kVdaModeByDescriptor, out));
}

void ReadFormatVersion(VdaHandle element, uint16_t* major, uint16_t* minor) {
  VdaObject property = nullptr;
  ThrowIfFailedResult(VdaOrd184(element, 0, kVdaFormatProperty, &property, 0));
  const auto* bytes = static_cast<const uint8_t*>(property);
  std::memcpy(major, bytes + kVdaFormatMajorAt, sizeof *major);
  std::memcpy(minor, bytes + kVdaFormatMinorAt, sizeof *minor);
  // bytes points into the property, so it can be freed only after both words are copied out.
  VdaFreeObject(property);
}

uint32_t DocStreamLength(VdaHandle stream) {
  uint32_t length = 0;
  // Seeking 0 bytes from the end yields the end position, which is the length: 120 for a stream of
  // 120 bytes. The caller's earlier position is lost.
  ThrowIfFailedResult(VdaOrd76(stream, 0, kVdaSeekFromEnd, &length));
  ThrowIfFailedResult(VdaOrd76(stream, 0, kVdaSeekFromStart, nullptr));
  return length;
}

void DocElement::Close() {
  if (handle_ == kVdaNoHandle) return;
  // Streams and storages have different closing calls, and kind_ alone chooses, so it must match
  // what was opened through Out().
  if (kind_ == Kind::kStream) {
    VdaOrd73(handle_);
  } else {
    VdaOrd61(handle_);
  }
  // Clearing the handle makes a second Close, such as the destructor's, do nothing.
  handle_ = kVdaNoHandle;
}

bool TryOpenDocStream(VdaHandle parent, std::u16string_view name, DocElement* element) {
  return TryOpen(element, [&] { OpenDocStream(parent, name, element->Out()); });
}

bool TryOpenDocStorage(VdaHandle parent, std::u16string_view name, DocElement* element) {
  // The fixed open mode keeps this probe from asking for a new storage.
  return TryOpen(element, [&] { OpenDocStorage(parent, name, kDocStorageOpen, element->Out()); });
}
