#include "module/wasm/web_host.h"

#include "module/wasm/host_imports.h"

// The four routines the movement calls through the context are the page's own
// imports: each answers for the object at that address.
WebHost* CreateWebHost() {
    WebHost* host = new WebHost{};
    if (host == nullptr) return nullptr;
    host->object.context = &host->context;
    host->context.options = &host->options;
    host->context.reportMotionState = &JsReportMotionState;
    host->context.pickDirection = &JsPickDirection;
    host->context.resolveBouncePosition = &JsResolveBouncePosition;
    host->context.finishMove = &JsFinishMove;
    host->context.timeCoefficient = 1.0;
    return host;
}

WebHost* WebHostOf(HostObject* object) { return reinterpret_cast<WebHost*>(object); }
