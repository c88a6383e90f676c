#include "DravDoc.h"

int CDravDoc::SetDraftMode(int32_t value) {
  if (value != 0 && value != 1) return 0;
  inputState_.draftMode = static_cast<uint16_t>(value);
  return 1;
}
