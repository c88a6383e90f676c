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
    Live().insert(Owner());
  }
  // A copy belongs to the object being made, at the same place in it.
  CBxHandedOverMark(const CBxHandedOverMark& other) : offset_(other.offset_) {
    Live().insert(Owner());
  }
  CBxHandedOverMark& operator=(const CBxHandedOverMark&) { return *this; }
  ~CBxHandedOverMark() { Live().erase(Owner()); }

  // Whether the address is that of a live T.
  static bool IsLive(const void* address) { return address && Live().count(address) != 0; }

 private:
  const void* Owner() const { return reinterpret_cast<const char*>(this) - offset_; }
  // Kept for the whole process: objects of static storage (the current
  // palette) leave it after the other statics are gone.
  static std::unordered_set<const void*>& Live() {
    static auto* live = new std::unordered_set<const void*>;
    return *live;
  }

  std::ptrdiff_t offset_;
};

template <typename T>
concept BxHandedOverClass = T::kHandedOver;
