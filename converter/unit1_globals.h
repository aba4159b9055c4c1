// The converter's state: plain globals of the main window's unit, all zero at
// program start, also read and set by the priorities dialog.
#pragma once

#include <cstdint>

#include "library_binding.h"

namespace brinvel {

class TForm1;
class TForm2;

extern HMODULE LibraryHandle;        // the loaded library; null while not loaded
extern BrinvelHandle MapHandle;      // the open map; null when none
extern uint8_t LibraryProjection;    // library-wide projection as last read back
extern uint8_t MapOpened;            // 1 after a successful open, 0 after a failed one
extern uint8_t MapProjection;        // projection of the open map
extern uint8_t PrioritiesShown;      // 1 once the priorities dialog was shown this run
extern BrinvelEntryPoints Brinvel;   // the six bound entry points
extern TForm1* Form1;
extern TForm2* Form2;

}  // namespace brinvel
