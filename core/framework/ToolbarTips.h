// Tool tips of a toolbar's buttons taken from the core's strings: each
// button's user value names the string its tip shows.
#pragma once

#include <string>

#include "Toolbar.h"

class CToolbarStringTips {
 public:
  // Answers the toolbar's tip request (BFXTBN_GETTIPTEXTW or
  // BFXTBN_GETTIPTEXTA) with the string the button's user value names; the
  // text stays in this object until the next request. False for another
  // notification or a string that is not there.
  bool Answer(NMHDR* header);

 private:
  std::u16string wide_;
  std::string ansi_;
};
