// SPDX-License-Identifier: MIT
// Batch mode: the program run with arguments turns a profile file into a
// solid and writes it, with no window and no display. It uses the same model
// code as the window (GeraSolido, the store, the writers), so a file written
// here is the file the window would write for the same profile and count.
#pragma once

// What the process sets up before either mode: SIGXFSZ ignored, so that a
// write past the file size limit fails as an ordinary write error.
void PreparaProcesso();

// Runs batch mode on the program's arguments and returns the exit status:
// 0 done; 1 the output could not be written (or memory ran out); 2 bad
// arguments or a bad profile, in which case nothing is written.
int ExecutaLote(int argc, char* argv[]);

// Whether the arguments name one of batch mode's options (--perfil and the
// rest, also as --opção=valor or mistyped with one hyphen; -h, --help,
// --version) or hold an option with two hyphens that is neither batch mode's
// nor Qt's, which batch mode refuses (status 2) with or without a display.
// Others are Qt's.
bool PedeLote(int argc, char* argv[]);

// The window opens at most one profile file, the one argument that is neither
// an option nor the value of one of Qt's. With more, says so and returns
// status 2, before any display is needed; otherwise returns 0.
int ConfereArquivosJanela(int argc, char* argv[]);
