// The P command: a range of lines printed in pages on the bound printer.
#pragma once

void PrintRange();
