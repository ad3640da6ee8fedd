// Batch mode: the program run with its options turns a profile file into a
// solid and writes it, with no window and no display. It uses the same model
// code as the window (GeraSolido, the store, the writers), so a file written
// here is the file the window would write for the same profile and count.
#pragma once

// Runs batch mode on the program's arguments and returns the exit status:
// 0 done; 1 the output could not be written (or memory ran out); 2 bad
// arguments or a bad profile, in which case nothing is written.
int ExecutaLote(int argc, char* argv[]);

// Whether the command line asks for batch mode: it names one of batch mode's
// own options ("--perfil", "--perfil=...", and so on for the others, "-h",
// "--help", "--version"). Any other arguments are left to the window's
// QApplication, which takes Qt's standard options (-style, -session, ...).
bool PedeLote(int argc, char* argv[]);
