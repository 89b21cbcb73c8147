#pragma once

#include "data/config.h"
#include "data/localserver.h"

namespace tavlora {

// Starts the user's own local server for the program. A data folder that held
// the user's books and is now empty is never silently replaced: the user is
// asked (No by default) whether new, empty books are wanted. False when the
// program cannot go on (the user has been told why); otherwise the target
// points at the server.
bool StartLocalBooks(LocalServer& server, DbTarget* target);

}  // namespace tavlora
