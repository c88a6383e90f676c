/*
 * Counts inotify events for files moved into the folder under the watched name, gathered only when
 * Count drains the queue.
 */
#include "FileReplacements.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace testsupport {

FileReplacements::FileReplacements(const std::string& path)
    : name_(std::filesystem::path(path).filename().string()) {
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ >= 0) {
    // Watches the folder, since a watch on the file would stay with the replaced inode.
    inotify_add_watch(fd_, std::filesystem::path(path).parent_path().c_str(), IN_MOVED_TO);
  }
}

FileReplacements::~FileReplacements() {
  if (fd_ >= 0) close(fd_);
}

int FileReplacements::Count() {
  alignas(inotify_event) char buffer[4096];
  ssize_t got;
  // The non-blocking read fails on an empty queue, which ends the loop.
  while (fd_ >= 0 && (got = read(fd_, buffer, sizeof buffer)) > 0) {
    for (char* at = buffer; at < buffer + got;) {
      auto* event = reinterpret_cast<inotify_event*>(at);
      if (event->len > 0 && name_ == event->name) ++count_;
      at += sizeof(inotify_event) + event->len;
    }
  }
  return count_;
}

}  // namespace testsupport
