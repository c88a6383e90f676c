// The replacement of the first selected text frame's text (or only its
// fonts, size and alignment) by the text record of the host's text
// replacement request: the text, the Japanese and the Latin font, the size
// in tenths of a point, the colour, the alignment and the numeral font.
//
// Not built yet: waits for the text-frame editor's replacement of a whole
// frame's text and character settings. Until then the command refuses its
// targets quietly (its result word stays 0), so the request reports the
// failure and the document stays unchanged.
#pragma once

#include "edit/EditCommand.h"

class CReplaceTextCommand : public CEditCommand {
 public:
  using CEditCommand::CEditCommand;

  int GetRedrawMode() override { return kRedrawBoth; }
  int CheckTargets() override { return 0; }
  int Execute(void*) override { return 0; }
};
