// Program entry of the converter.
#include "program_entry.h"

int main(int argc, char** argv) { return brinvel::RunTolvane(argc, argv); }
