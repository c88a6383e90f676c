// The work place's nested message loops, by which a macro waits for the
// user: reading "Revolve" runs a message loop over the thread's queue until
// "Revolve" is put (or called) with a value, which becomes the read's
// answer; "RevolveDepth" tells how many such loops run; "Dispel" with 1
// ends them all (the macro stopped), with Empty as their answer.
//
// Other values of "Dispel" end none: the standard-function call sends 2
// after its own wait has already ended, and an outer wait (a recursive
// edit around it) must go on.
#pragma once

#include <vector>

#include "HostObject.h"
#include "bwpre/Value.h"

namespace host {

class NestedLoops {
 public:
  NestedLoops() = default;
  ~NestedLoops();
  NestedLoops(const NestedLoops&) = delete;
  NestedLoops& operator=(const NestedLoops&) = delete;

  // Gives workPlace its "Revolve", "RevolveDepth" and "Dispel".
  void Install(HostObject& workPlace);
  int Depth() const { return static_cast<int>(loops_.size()); }

 private:
  struct Loop {
    bool ended = false;
    SprValue answer = SprEmptyValue;
  };

  void Run(SprValue* result);
  void End(const SprValue& value);
  void EndAll();

  std::vector<Loop*> loops_;
};

}  // namespace host
