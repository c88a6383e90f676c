// The stand-in of the maker's backup directory service
// "BW.BackupDirectory.1": the list of the backups a product's programs left
// in its backup folder on drive C: (bwvda/VdaBackup.h).
//
// Members, by name in any case:
//   Open(product, kind, flags)  reads the list of the product's backup
//                               folder: TRUE when it holds at least one
//                               backup (the kind and flags are the
//                               caller's form and change nothing); the
//                               data library's records (names starting
//                               with ".") and temporary files of a backup
//                               being written (".~" in the name) are left
//                               out
//   Get()                       the next backup of the list not yet handed
//                               out, oldest first (names in order for the
//                               same time), or Nothing at its end
//   Release(item)               takes that item out of the list
//   Close()                     ends the use; the list is empty again
// An item answers FullName, the Windows path of its backup file. The
// service never deletes a file: a backup stays in the folder until its
// owner deletes it, so one that was not dealt with is listed again at the
// next Open.
#pragma once

#include <atomic>

#include "com/Dispatch.h"

namespace outside::backups {

// A new directory object with one reference; live counts the module's
// objects while they exist.
IDispatch* NewBackupDirectory(std::atomic<LONG>& live);

}  // namespace outside::backups
