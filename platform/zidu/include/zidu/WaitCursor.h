// CWaitCursor: the program's wait cursor for the object's lifetime. Scopes
// nest: the wait cursor shows while any lasts, and the cursor from before
// the first shows again when the last ends.
#pragma once

class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
};
