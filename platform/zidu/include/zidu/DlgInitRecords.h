// Dialog-initialisation data (resource type 240): records {u16 control id,
// u16 message, u32 length, length bytes}, all little-endian, ended by a
// control id of 0. The one reader of that layout: the control container
// and the dialogs that run the data walk their records through it.
#pragma once

#include <span>
#include <vector>

#include "win/WinTypes.h"

struct DlgInitRecord {
  WORD id;
  WORD message;
  // The record's bytes after its 8-byte head, and the whole record.
  std::span<const BYTE> body;
  std::span<const BYTE> whole;
};

// The records of data, in order, all checked before any is answered:
// false, records left empty, when a record's length passes the end of the
// data or the data ends without a control id of 0 (empty data included).
bool ParseDlgInitRecords(std::span<const BYTE> data, std::vector<DlgInitRecord>* records);
