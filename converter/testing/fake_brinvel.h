// A stand-in map library for the converter's tests: the six entry points the
// converter binds, with scripted results and a record of every call.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct FakeBrinvelState {
  // Scripted behaviour.
  bool createSucceeds = true;
  uint8_t projectionOfMaps = 0;   // what CreateMap reports
  bool saveSucceeds = true;
  bool projectionAccepted = true;  // SetGetTypeProjections(set)
  bool createThrows = false;       // CreateMap runs out of memory
  bool beepOnRefusal = false;      // a failing CreateMap beeps as the library does
  // Called with each line of the record as the call is made.
  std::function<void(const std::string&)> onCall;
  // Priorities by (kind, code); a code missing here is unknown to the fake.
  std::map<std::pair<int, int32_t>, int32_t> priorities;

  // Library-wide state and the record.
  uint8_t libraryProjection = 0;
  int openMaps = 0;
  std::vector<std::string> calls;  // one line per call, e.g. "CreateMap /x/a.mp"
  // The calls that started while another call still ran; the library takes
  // one call at a time.
  std::vector<std::string> overlaps;
  struct Change {
    uint8_t changeProjection, newProjection, changePriorities;
  };
  std::vector<Change> changes;
  std::vector<std::pair<int32_t, int32_t>> prioritySets;  // (code, value) of every set, known or not

  void Reset() { *this = FakeBrinvelState{}; }
};

extern "C" FakeBrinvelState* FakeBrinvelControl();
