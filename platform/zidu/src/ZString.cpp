/*
 * Copies string resources into CString, leaving it unchanged on failure.
 */
#include "zidu/ZString.h"

#include "win/Resources.h"
#include "zidu/ModuleState.h"

BOOL CString::LoadString(UINT id) {
  const WCHAR* text = nullptr;
  // Size 0 yields a pointer to the resource's own unterminated text, hence n.
  int n = LoadStringW(AfxGetResourceHandle(), id, reinterpret_cast<LPWSTR>(&text), 0);
  if (n <= 0) return FALSE;
  text_.assign(text, static_cast<size_t>(n));
  return TRUE;
}
