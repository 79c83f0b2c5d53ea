// The reader's key loop: one key at a time, navigation and commands, the
// bottom status refreshed after every key.
#pragma once

// Runs until a plain Q (returns) or a confirmed quit question (shuts down and
// ends the program with status 0).
void MainLoop();
