// Standard input, output and error, whatever the program was started with.
#pragma once

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// the next descriptors the program opens (the signal pipe, a display
// connection) are not taken for them and written to by a stray warning.
// Called first thing in main.
void openClosedStandardStreams();
