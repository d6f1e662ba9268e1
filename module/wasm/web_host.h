// The host's records for one object, kept in the module's own memory so that the
// page can read and write them; the four host routines are passed on to the page.
#pragma once
#include "platform/platform.h"
#include "torvane/host_interface.h"

struct WebHost : PlatformAllocated {
    torvane::HostObject object;  // first, so that an object's address is its host's address
    torvane::HostRunContext context;
    torvane::HostOptions options;
};

// A zeroed object wired to its own context and options; null when memory cannot
// be had.
WebHost* CreateWebHost();
WebHost* WebHostOf(torvane::HostObject* object);
