// Binds the six entry points of the map library by name.
#include "library_binding.h"

namespace brinvel {
namespace {

template <typename Fn>
bool Bind(HMODULE library, const char* name, Fn& entryPoint) {
  entryPoint = reinterpret_cast<Fn>(GetProcAddress(library, name));
  return entryPoint != nullptr;
}

}  // namespace

bool BindEntryPoints(HMODULE library, BrinvelEntryPoints& entryPoints) {
  BrinvelEntryPoints bound;
  // Every name is looked up, in the library's documented order, even after a
  // miss; the result needs all six.
  bool all = Bind(library, "CreateMap", bound.CreateMap);
  all = Bind(library, "CloseMapHandle", bound.CloseMapHandle) && all;
  all = Bind(library, "SaveToFile", bound.SaveToFile) && all;
  all = Bind(library, "SetGetTypeProjections", bound.SetGetTypeProjections) && all;
  all = Bind(library, "ChangeProjectionAndPriority", bound.ChangeProjectionAndPriority) && all;
  all = Bind(library, "PrioritySetGet", bound.PrioritySetGet) && all;
  entryPoints = all ? bound : BrinvelEntryPoints{};
  return all;
}

}  // namespace brinvel
