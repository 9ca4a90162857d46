#pragma once
// The soak: the program's everyday cycles repeated many times in one process of the simulated
// program, with what the process holds (handles, GDI and USER objects, private bytes, threads)
// sampled every so many cycles, so that anything that grows shows as a leak.
//
// Loops, each run in turn:
//   device    a device arrives, shows as connected, is removed and "Offline" shows again
//   upgrade   a full upgrade of a newly plugged device, checked to end in success with the
//             package's whole image (short restart waits)
//   msgbox    the upgrade's result box shown and dismissed
//   menu      the main menu opened and closed
//   language  the language switched (in turn to English and Chinese)
//   tip       the tip window shown and expired
//
//   VarnholdSim.exe --soak [--cycles N] [--upgrades N] [--loops a,b,...] [--sample-every N]
//                   [--upgrade-sample-every N] [--check] [--result FILE]
//
// The table goes to standard output (and to FILE). The first sample interval of each loop is its
// warm-up; the growth per 100 cycles is counted from the sample after it to the last one. With
// --check the run fails when a GDI or USER object or thread count is higher at the end than after
// the warm-up, when the handle count is higher and rose in each of the last three sample
// intervals (handles that appear once, such as the wait event a long-lived lock gets when two
// threads first meet at it, are reported but are no leak), or when private bytes have grown by
// more than 1 %; it also fails when a cycle does not reach its end.
#include <windows.h>

// Runs the program with the soak on a second thread; the process's exit code.
int RunSoakProgram(HINSTANCE hInstance, int argc, wchar_t** argv);
