// The one ViewState of the run: start-up fills it, the navigation keys, the
// section menu and a search hit move it, the page and status lines read it.
#include "viewer/display/view_state.h"

ViewState View;
