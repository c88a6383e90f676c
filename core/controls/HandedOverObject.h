// The objects a dialog hands to a control by address (a palette, a
// gradation table, a pattern table, a colour table): every live object of
// such a class is known by its address, so a control takes an address
// only when it names a live object of the class it expects. Anything else
// (another class, a freed object, a plain block of memory) is no object
// and nothing is read through it.
//
// A class takes part with a member CBxHandedOverMark<Class> made with
// `this`, and `static constexpr bool kHandedOver = true`.
#pragma once

#include <cstddef>
#include <unordered_set>

template <typename T>
class CBxHandedOverMark {
 public:
  explicit CBxHandedOverMark(const T* owner)
      : offset_(reinterpret_cast<const char*>(this) - reinterpret_cast<const char*>(owner)) {
    if (auto* live = Live()) live->insert(Owner());
  }
  // A copy belongs to the object being made, at the same place in it.
  CBxHandedOverMark(const CBxHandedOverMark& other) : offset_(other.offset_) {
    if (auto* live = Live()) live->insert(Owner());
  }
  CBxHandedOverMark& operator=(const CBxHandedOverMark&) { return *this; }
  ~CBxHandedOverMark() {
    if (auto* live = Live()) live->erase(Owner());
  }

  // Whether the address is that of a live T.
  static bool IsLive(const void* address) {
    auto* live = Live();
    return address && live && live->count(address) != 0;
  }

 private:
  const void* Owner() const { return reinterpret_cast<const char*>(this) - offset_; }
  // The live objects' addresses, made by the first mark and destroyed with
  // the module's other statics, so that unloading the module leaves no
  // block behind. Marks made or dropped after that (the current palette is
  // reset as the module exits) are not recorded: null, nothing is live.
  static std::unordered_set<const void*>* Live() {
    struct Registry {
      std::unordered_set<const void*> addresses;
      ~Registry() { Gone() = true; }
    };
    static Registry registry;
    return Gone() ? nullptr : &registry.addresses;
  }
  // Trivially destroyed, so it can still be read once the registry is gone.
  static bool& Gone() {
    static bool gone = false;
    return gone;
  }

  std::ptrdiff_t offset_;
};

template <typename T>
concept BxHandedOverClass = T::kHandedOver;
