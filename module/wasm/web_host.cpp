#include "module/wasm/web_host.h"

#include "module/wasm/host_imports.h"
#include "torvane/host_rig.h"

using torvane::AttachHostObject;
using torvane::HostObject;
using torvane::WireHostContext;

// The four routines the movement calls through the context are the page's own
// imports: each answers for the object at that address.
WebHost* CreateWebHost() {
    WebHost* host = new WebHost{};
    if (host == nullptr) return nullptr;
    WireHostContext(&host->context, &host->options,
                    {&JsReportMotionState, &JsPickDirection, &JsResolveBouncePosition, &JsFinishMove});
    AttachHostObject(&host->object, &host->context);
    return host;
}

WebHost* WebHostOf(HostObject* object) { return reinterpret_cast<WebHost*>(object); }
