#include "UndoManager.h"

bool CUndoManager::Init() { return document_ != nullptr; }

void CUndoManager::NoteChange(int saved) { atSavedPoint_ = saved == 1; }
