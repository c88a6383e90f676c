// The run time's registration object of the command server.
#include "bwpre/HostRegistration.h"

#include <map>

namespace {

// Holds one host object, with a reference on it, and a set of options stored as bytes under their
// numbers.
class Registration final : public ISprHostRegistration {
 public:
  ~Registration() { Revoke(); }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_ISprHostRegistration) {
      *object = static_cast<ISprHostRegistration*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The object lives as long as the run time.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  HRESULT Register(IUnknown* object) override {
    // The new reference comes before Revoke: when the same object is registered again, the
    // reference that Revoke drops may be its last. Registering null only revokes.
    if (object) object->AddRef();
    Revoke();
    registered_ = object;
    return S_OK;
  }
  HRESULT Revoke() override {
    IUnknown* held = registered_;
    // Cleared before the release, so an object that asks for the registered one during its
    // teardown finds none instead of itself.
    registered_ = nullptr;
    if (held) held->Release();
    return S_OK;
  }
  HRESULT SetOption(LONG option, LONG value) override {
    std::vector<uint8_t>& bytes = options_[option];
    bytes.resize(sizeof value);
    for (size_t i = 0; i < sizeof value; ++i) {
      // Stores the lowest byte first whatever the machine's byte order: 258 becomes 2, 1, 0, 0.
      bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    }
    return S_OK;
  }
  HRESULT SetOptionData(LONG option, const void* data, ULONG size) override {
    // Null data is accepted with size 0 and stores an empty option, which Option returns just like
    // one that was never set.
    if (!data && size) return E_POINTER;
    const auto* bytes = static_cast<const uint8_t*>(data);
    options_[option].assign(bytes, bytes + size);
    return S_OK;
  }

  // Lends the pointer without adding a reference; it holds only until the next Register or Revoke.
  IUnknown* Registered() const { return registered_; }
  std::vector<uint8_t> Option(LONG option) const {
    auto found = options_.find(option);
    return found == options_.end() ? std::vector<uint8_t>{} : found->second;
  }

 private:
  IUnknown* registered_ = nullptr;
  std::map<LONG, std::vector<uint8_t>> options_;
};

Registration& TheRegistration() {
  static Registration registration;
  return registration;
}

}  // namespace

ISprHostRegistration* SprHostRegistration() { return &TheRegistration(); }
IUnknown* SprRegisteredHostObject() { return TheRegistration().Registered(); }
std::vector<uint8_t> SprHostOption(LONG option) { return TheRegistration().Option(option); }
