// The T command: a range of lines sent to a plain text file.
#pragma once

#include "common/counted_string.h"

void SendToFile();
