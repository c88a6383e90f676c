// The settings library "BwRegst.dll" of the maker's library folder (the
// install folder "Bwlib32"): loaded on the first call of one of its
// entries and kept loaded for the process. Each entry point is a
// process-wide pointer that starts at BindAndCall, which binds the
// entry by its ordinal, keeps the address and calls it with the same
// arguments; later calls go to the entry directly.
//
// When the library cannot be loaded or lacks the ordinal, BindAndCall answers
// a failure status (ERROR_MOD_NOT_FOUND or ERROR_PROC_NOT_FOUND) without
// calling anything, and the next call tries again.
#pragma once

#include "bwregst/BwRegst.h"
#include "win/WinTypes.h"

namespace core {

inline constexpr char16_t kSettingsLibraryFolderValue[] = u"Bwlib32";
inline constexpr char16_t kSettingsLibraryName[] = u"BwRegst.dll";

// The entry of ordinal; null (with the failure status in status) when the
// library or the entry is missing.
FARPROC BindSettingsOrdinal(WORD ordinal, LONG* status);

template <WORD Ordinal, typename Entry>
struct BwRegstProc;

template <WORD Ordinal, typename... Args>
struct BwRegstProc<Ordinal, LONG (*)(Args...)> {
  using Entry = LONG (*)(Args...);

  static LONG Call(Args... args) { return proc(args...); }

 private:
  static LONG BindAndCall(Args... args) {
    LONG status = ERROR_SUCCESS;
    FARPROC bound = BindSettingsOrdinal(Ordinal, &status);
    if (!bound) return status;
    proc = reinterpret_cast<Entry>(bound);
    return proc(args...);
  }
  static inline Entry proc = &BindAndCall;
};

using BwRegstDeleteKey = BwRegstProc<bwregst::kDeleteKey, bwregst::DeleteKeyEntry>;
using BwRegstDeleteValue = BwRegstProc<bwregst::kDeleteValue, bwregst::DeleteValueEntry>;
using BwRegstSetString = BwRegstProc<bwregst::kSetString, bwregst::SetStringEntry>;
using BwRegstGetString = BwRegstProc<bwregst::kGetString, bwregst::GetStringEntry>;
using BwRegstSetLong = BwRegstProc<bwregst::kSetLong, bwregst::SetLongEntry>;
using BwRegstGetLong = BwRegstProc<bwregst::kGetLong, bwregst::GetLongEntry>;
using BwRegstGetWorkFolder = BwRegstProc<bwregst::kGetWorkFolder, bwregst::GetWorkFolderEntry>;
using BwRegstGetOwnerName = BwRegstProc<bwregst::kGetOwnerName, bwregst::GetNameForEntry>;
using BwRegstGetGroupName = BwRegstProc<bwregst::kGetGroupName, bwregst::GetNameForEntry>;
using BwRegstSetUserName = BwRegstProc<bwregst::kSetUserName, bwregst::SetTextEntry>;
using BwRegstGetUserName = BwRegstProc<bwregst::kGetUserName, bwregst::GetTextEntry>;
using BwRegstSetUserId = BwRegstProc<bwregst::kSetUserId, bwregst::SetTextEntry>;
using BwRegstGetUserId = BwRegstProc<bwregst::kGetUserId, bwregst::GetTextEntry>;
using BwRegstRenameKey = BwRegstProc<bwregst::kRenameKey, bwregst::RenameKeyEntry>;
using BwRegstGetRecord = BwRegstProc<bwregst::kGetRecord, bwregst::KeyValueEntry>;
using BwRegstSetRecord = BwRegstProc<bwregst::kSetRecord, bwregst::KeyValueEntry>;
using BwRegstGetRecordEx = BwRegstProc<bwregst::kGetRecordEx, bwregst::KeyValueEntry>;
using BwRegstWriteEnvelope = BwRegstProc<bwregst::kWriteEnvelope, bwregst::EnvelopeEntry>;
using BwRegstReadEnvelope = BwRegstProc<bwregst::kReadEnvelope, bwregst::EnvelopeEntry>;
using BwRegstGetSubKeys = BwRegstProc<bwregst::kGetSubKeys, bwregst::KeyValueEntry>;
using BwRegstSetBinary = BwRegstProc<bwregst::kSetBinary, bwregst::SetBinaryEntry>;
using BwRegstGetBinary = BwRegstProc<bwregst::kGetBinary, bwregst::GetBinaryEntry>;
using BwRegstGetKeyNumber = BwRegstProc<bwregst::kGetKeyNumber, bwregst::KeyValueEntry>;

}  // namespace core
