#pragma once

// What the libraries leave to the program to connect, because none of them
// may reach up to the others: the document kinds the shell opens, the case
// pipeline the progress dialog runs, the case named in the error log.
void WireProgram();
