// What the library's own files share.
#pragma once

// Typed objects and handles of the containers now live.
int VdaContainerOpenCount();
