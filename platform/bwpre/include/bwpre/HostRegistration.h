// The run time's registration of the application's command server object:
// the interface {91A38020-E386-11D2-8A52-0000F8242BF3}, which the host's
// root object answers on behalf of the run time (SprHostRegistration gives
// the run time's one object). The run time keeps the registered object and
// the options it is given; what it does with them is its own affair.
#pragma once

#include <cstdint>
#include <vector>

#include "com/Guid.h"
#include "com/Unknown.h"

inline constexpr IID IID_ISprHostRegistration =
    com::MakeGuid("91A38020-E386-11D2-8A52-0000F8242BF3");

struct ISprHostRegistration : IUnknown {
  // Keeps object (with a reference), letting go of one kept before.
  virtual HRESULT Register(IUnknown* object) = 0;
  // Lets go of the registered object.
  virtual HRESULT Revoke() = 0;
  // Sets option to a 32-bit value.
  virtual HRESULT SetOption(LONG option, LONG value) = 0;
  // Sets option to size bytes of data.
  virtual HRESULT SetOptionData(LONG option, const void* data, ULONG size) = 0;
};

// The run time's registration object (no reference is added).
ISprHostRegistration* SprHostRegistration();
// What it keeps: the registered object (null when none) and the value of
// an option (empty when never set; a 32-bit value as its 4 bytes).
IUnknown* SprRegisteredHostObject();
std::vector<uint8_t> SprHostOption(LONG option);
