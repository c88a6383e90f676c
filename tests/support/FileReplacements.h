// Counts the times a file is written by replacement (a new file renamed over
// it), as another process or this one does it, through inotify.
#pragma once

#include <string>

namespace testsupport {

class FileReplacements {
 public:
  // Watches the folder of path from now on.
  explicit FileReplacements(const std::string& path);
  ~FileReplacements();
  FileReplacements(const FileReplacements&) = delete;
  FileReplacements& operator=(const FileReplacements&) = delete;

  // Replacements of the file seen so far.
  int Count();

 private:
  int fd_ = -1;
  std::string name_;
  int count_ = 0;
};

}  // namespace testsupport
