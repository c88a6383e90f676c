// The automatic backups of the maker's programs: one folder per product on
// drive C: ("C:\Brindlewax\Backup\" and the product's key) holds the
// latest backup of each document a program of that product had open. The
// backup directory service lists what a folder holds, so a backup left
// there after a crash is found at the next start.
//
// A document's backup keeps its file's name and extension with "~" and
// eight hexadecimal digits of its full path (compared without regard to
// case) before the extension, so two documents of the same name in
// different folders keep backups of their own.
#pragma once

#include <string>
#include <string_view>

// The product key of the drawing program's backups.
inline constexpr char16_t kVdaBackupProduct[] = u"BW Dravik";

// The product's backup folder (a Windows path), made when missing; empty
// when the product key is empty or the folder cannot be made.
std::u16string VdaBackupFolder(std::u16string_view product);
// The backup file of the document whose file is fullName, in the
// product's backup folder; empty when fullName names no file or there is
// no folder.
std::u16string VdaBackupFileName(std::u16string_view product, std::u16string_view fullName);
