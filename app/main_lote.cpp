// SPDX-License-Identifier: MIT
// The program main built without the window (ROVEL_GUI off): batch mode is
// all there is, whatever the arguments.
#include "RovelLote.h"

int main(int argc, char* argv[])
{
    PreparaProcesso();
    return ExecutaLote(argc, argv);
}
