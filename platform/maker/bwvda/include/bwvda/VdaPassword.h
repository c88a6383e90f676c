// The password test of the maker's protected drawing files (extension
// "bxw"): the password sits in the file's control file beside it (the same
// path with the extension "CTL").
//
// Control file: a 6-byte header that begins with 'V' or 'v', '0' and the
// version '2' or '3', then the 8-byte password field. With version 3 the
// drawing file's own first 8 bytes hold a second field that must match as
// well. A field of zeros is no password; a set field holds each byte of the
// password rotated left by three bits (zeros after a shorter password).
#pragma once

// 0 no password or the right one, -1 a password is set and not matched
// (with password null: a password is set), 1 the file cannot be tested (no
// "bxw" extension, a control file missing, shorter than its header and
// field, or of another kind). path is a Windows path; password the typed
// bytes or null.
int VdaCheckFilePassword(const char16_t* path, const char* password);
