// Standard input, output and error that the program was started without. The next file
// opened would take the closed number, and what the program writes to standard output would
// land in it (the display's connection, a dump file). Called first thing by the programs'
// and the capture tool's main functions.
#pragma once

namespace pc {

// Opens /dev/null on each of descriptors 0 to 2 that is closed: no input, output dropped.
void open_closed_std_fds();

}  // namespace pc
