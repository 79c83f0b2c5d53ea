// The information box: the manuscript's information lines in a framed pop-up
// over the page, closed by any key.
#pragma once

// Shows the box, waits for one key and puts the screen and cursor back.
void InformationBox();
