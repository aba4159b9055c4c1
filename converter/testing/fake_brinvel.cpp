// A stand-in map library for the converter's tests. Built twice: whole, and
// without SaveToFile (FAKE_BRINVEL_WITHOUT_SAVE) to show a library that lacks
// an entry point.
#include "fake_brinvel.h"

#include <cstdio>
#include <mutex>
#include <new>

#include "platform/kernel.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
FakeBrinvelState state;
int mapObjects[64];  // handles point into this array

std::mutex recordMutex;
int running = 0;  // calls under way

// One call while it runs: recorded as it starts and told to the test (the
// many priority calls only count), and recorded as an overlap as well when
// another call is still under way (long calls run on threads of their own).
class Call {
 public:
  explicit Call(const std::string& line, bool recorded = true) {
    {
      std::lock_guard<std::mutex> lock(recordMutex);
      if (running++ > 0) state.overlaps.push_back(line);
      if (recorded) state.calls.push_back(line);
    }
    if (recorded && state.onCall) state.onCall(line);
  }
  ~Call() {
    std::lock_guard<std::mutex> lock(recordMutex);
    --running;
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;
};
}  // namespace

EXPORT FakeBrinvelState* FakeBrinvelControl() { return &state; }

EXPORT void* CreateMap(const char* path, char*, char*, double*, double*, double*, double*,
                       int32_t*, int32_t*, uint8_t* projection) {
  const Call call(std::string("CreateMap ") + path);
  if (state.createThrows) throw std::bad_alloc();
  if (!state.createSucceeds) {
    // The library beeps when it refuses a file it was given.
    if (state.beepOnRefusal) Beep(500, 50);
    return nullptr;
  }
  *projection = state.projectionOfMaps;
  return &mapObjects[state.openMaps++ % 64];
}

EXPORT uint8_t CloseMapHandle(void* map) {
  const Call call(map ? "CloseMapHandle map" : "CloseMapHandle 0");
  if (map == nullptr) return 0;
  --state.openMaps;
  return 1;
}

#ifndef FAKE_BRINVEL_WITHOUT_SAVE
EXPORT uint8_t SaveToFile(const char* path, void* map) {
  const Call call(std::string("SaveToFile ") + path + (map ? "" : " 0"));
  return state.saveSucceeds ? 1 : 0;
}
#endif

EXPORT uint8_t SetGetTypeProjections(uint8_t* projection, uint8_t set) {
  const Call call(set ? "SetProjection " + std::to_string(*projection) : "GetProjection");
  if (!set) {
    *projection = state.libraryProjection;
    return 1;
  }
  if (!state.projectionAccepted || *projection > 1) return 0;
  state.libraryProjection = *projection;
  return 1;
}

EXPORT uint8_t ChangeProjectionAndPriority(void* map, uint8_t changeProjection,
                                           uint8_t newProjection, uint8_t changePriorities) {
  const Call call(map ? "ChangeProjectionAndPriority" : "ChangeProjectionAndPriority 0");
  state.changes.push_back({changeProjection, newProjection, changePriorities});
  return 1;
}

EXPORT uint8_t PrioritySetGet(int32_t code, int32_t* value, uint8_t kind, uint8_t set) {
  const Call call("PrioritySetGet", false);
  if (set) state.prioritySets.emplace_back(code, *value);
  if (kind > 2) return 1;
  auto it = state.priorities.find({kind, code});
  if (it == state.priorities.end()) return 0;
  if (set) {
    it->second = *value & 0xFF;  // the library keeps the low byte
  } else {
    *value = it->second;
  }
  return 1;
}
