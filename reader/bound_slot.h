// The reader's own bound-manuscript slot (its layout: manuscript/
// bound_slot_format.h), compiled into the program as initialised data that
// the binder rewrites in a copy of this executable.
#pragma once

#include "manuscript/bound_slot_format.h"

// Reads the slot into `slot`. False, leaving it untouched, when the slot's
// version is not the one this reader understands or its fields are damaged.
// A reader that was never bound yields an all-zero image (ValidateImage then
// says so) and the built-in fragment table.
bool LoadBoundSlot(BoundSlot& slot);
