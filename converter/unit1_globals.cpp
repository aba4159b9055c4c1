// The converter's state: plain globals, all zero at program start.
#include "unit1_globals.h"

namespace brinvel {

HMODULE LibraryHandle = nullptr;
BrinvelHandle MapHandle = nullptr;
uint8_t LibraryProjection = 0;
uint8_t MapOpened = 0;
uint8_t MapProjection = 0;
uint8_t PrioritiesShown = 0;
BrinvelEntryPoints Brinvel;
TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;

}  // namespace brinvel
