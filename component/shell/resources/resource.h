// Resource ids of the drawing component.
#pragma once

#define IDS_DRAV_TYPENAME 1
#define IDB_DRAV_TOOLBOX 1
