// Files written whole or not at all.
//
// Every file the system writes over an older one (settings and stock files,
// the registry file, compound files, pictures) goes through here: the new
// bytes are written to a file of their own in the old one's folder (so that
// the rename stays on one file system), which is synced, given a name and
// renamed over the old one. The new file has no name until the commit
// (O_TMPFILE), so a write that fails half way (a full disk, a size limit)
// or a process killed before the commit leaves the old file whole and
// nothing beside it. Where the file system cannot make unnamed files the
// new file is named from the start and removed again when the replacement
// is not committed (a killed process leaves it then).
//
// Paths are Linux paths; the Win32-shaped callers convert theirs first
// (win/Paths.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "win/WinTypes.h"

inline constexpr LONG ERROR_WRITE_FAULT = 29;
inline constexpr LONG ERROR_DISK_FULL = 112;

namespace win {

class FileReplacement {
 public:
  // Starts the new file in path's folder. When path names a symbolic link, the
  // file it leads to is the one replaced, so the link stays.
  explicit FileReplacement(const std::string& path);
  // Removes the new file unless it was committed.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // 0 while every step went through, else the errno of the first failure;
  // after a failure nothing more is written and Commit fails.
  int Error() const { return error_; }
  // Appends bytes to the new file; false after a failure.
  bool Write(const void* bytes, size_t count);
  bool Write(std::span<const uint8_t> bytes) { return Write(bytes.data(), bytes.size()); }
  // Syncs the new file, gives it the old file's permission bits, names it
  // beside the old one and renames it over the old one; false (the old file as it was, the new one
  // removed) on any failure.
  bool Commit();
  // After Commit: the descriptor of the file now at the path, open for
  // reading and writing, handed to the caller to close. -1 otherwise.
  int ReleaseDescriptor();

 private:
  void Fail(int error);

  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  int error_ = 0;
  bool committed_ = false;
};

// The file at path replaced by bytes through a FileReplacement: 0, or the
// errno of the failure (the old file whole then).
int ReplaceFileContents(const std::string& path, std::span<const uint8_t> bytes);

// The Win32 error code of a failed file call's errno.
DWORD Win32ErrorOfErrno(int error);

}  // namespace win
