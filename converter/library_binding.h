// The converter's binding of the map library: the six entry points it calls,
// looked up by name in the library loaded at run time.
#pragma once

#include "Brinvel.h"
#include "platform/kernel.h"

namespace brinvel {

struct BrinvelEntryPoints {
  decltype(&::CreateMap) CreateMap = nullptr;
  decltype(&::CloseMapHandle) CloseMapHandle = nullptr;
  decltype(&::SaveToFile) SaveToFile = nullptr;
  decltype(&::SetGetTypeProjections) SetGetTypeProjections = nullptr;
  decltype(&::ChangeProjectionAndPriority) ChangeProjectionAndPriority = nullptr;
  decltype(&::PrioritySetGet) PrioritySetGet = nullptr;
};

// Looks the six exports up in this order: CreateMap, CloseMapHandle,
// SaveToFile, SetGetTypeProjections, ChangeProjectionAndPriority,
// PrioritySetGet. True when every one was found; otherwise all are cleared,
// so that no half-bound library is ever called.
bool BindEntryPoints(HMODULE library, BrinvelEntryPoints& entryPoints);

// The library's file name, looked up in the program's own folder.
inline constexpr const char* kLibraryFileName = "libBrinvel.so";

}  // namespace brinvel
