// Path helpers on '/' paths, folder enumeration and the method-pointer form
// of the class library's notification events.
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"

// Replaces the extension of the last path component (from its last dot) or
// appends one when that component has no dot.
PLATFORM_API std::string ChangeFileExt(const std::string& path, const std::string& ext);
// The folder part of a path, with its trailing '/'; empty when there is none.
PLATFORM_API std::string ExtractFilePath(const std::string& path);
// The extension of the last component, with its dot; empty when there is none.
PLATFORM_API std::string ExtractFileExt(const std::string& path);
PLATFORM_API std::string ExtractFileName(const std::string& path);

namespace platform {
// Names of the regular (non-folder) entries of a folder that are not hidden
// (no leading dot), in the order the file system enumerates them.
PLATFORM_API std::vector<std::string> ListFolderFiles(const std::string& folder);
}  // namespace platform

// A method pointer of the TNotifyEvent form, handed over as code and object
// and called as code(object, sender) with a null sender.
typedef void (*TNotifyCode)(void* self, void* sender);
struct TNotifyEvent {
  TNotifyCode Code = nullptr;
  void* Data = nullptr;
  // An event without code does nothing, as an unassigned event of the class library.
  void operator()(void* sender) const {
    if (Code) Code(Data, sender);
  }
};
