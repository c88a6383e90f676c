// The stand-in of the outside external-character converter control
// {759D2A23-0852-11CF-9715-0020AFD806F4} that the converter dialog hosts.
//
// Its external-character files (".UFO") are UTF-8 text of its own form:
// one character a line, the character's code as hexadecimal digits (lines
// that are empty or begin with "#" are passed over). It writes a TrueType
// font with one glyph per character (a box filling the character cell,
// full-width 1000 units wide, half-width 500), named by the face name.
//
// Members by dispatch id (GaijiControlMembers.h):
// - 1 output, 2 face name, 3 dot size, 4 half-width, 7 source: put.
// - 6 the progress step: put and get.
// - 8 the progress total: the characters of the source times 100
//   full-width, times 1 half-width (0 for a source it cannot read).
// - 10 the success text: "<count>文字をコンバートしました" after a
//   conversion.
// - 11 converts: FALSE when done, TRUE (failed) for a source that cannot be
//   read or holds no character or a bad code, an empty output or face
//   name, a dot size other than -1, 16, 24, 32, 40 or 48, or a file that
//   cannot be written. Full-width writes the font to the output and to the
//   output's path with its last three characters "TTF", and a companion
//   with "EUF" (the codes as text); half-width writes the output alone.
//   Event 1 fires once per character.
#pragma once

#include "com/Dispatch.h"
#include "com/Guid.h"
#include "outside/GaijiControlMembers.h"

namespace outside {

inline constexpr IID IID_GaijiConverterEvents =
    com::MakeGuid("6C2F5D52-8B4E-4F22-A062-3E1B7C8D9F01");

// Registers the control's class in this process for the object's life.
class GaijiConverterControlClass {
 public:
  GaijiConverterControlClass();
  ~GaijiConverterControlClass();
  GaijiConverterControlClass(const GaijiConverterControlClass&) = delete;
  GaijiConverterControlClass& operator=(const GaijiConverterControlClass&) = delete;

 private:
  class Factory;
  DWORD cookie_ = 0;
};

}  // namespace outside
