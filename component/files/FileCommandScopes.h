// What every file command holds while it runs: a busy section (no
// automatic backup meanwhile) and the closing of its open file on every
// path.
#pragma once

#include "bwvda/VdaStorage.h"
#include "files/AutoBackup.h"

class BusySection {
 public:
  BusySection() { ProhibitAutoBackup(); }
  ~BusySection() { ReleaseAutoBackup(); }
  BusySection(const BusySection&) = delete;
  BusySection& operator=(const BusySection&) = delete;
};

class OpenFileCloser {
 public:
  explicit OpenFileCloser(VdaHandle& file) : file_(file) {}
  ~OpenFileCloser() {
    if (file_ != kVdaNoHandle) VdaOrd61(file_);
    file_ = kVdaNoHandle;
  }
  OpenFileCloser(const OpenFileCloser&) = delete;
  OpenFileCloser& operator=(const OpenFileCloser&) = delete;

 private:
  VdaHandle& file_;
};
