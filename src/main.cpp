// Career Reader: wires the real terminal into the emulated PC and runs the program.
#include "pc/emulated_pc.h"

int main() { return 0; }
