#include "module/wasm/web_host.h"

#include "module/wasm/host_imports.h"

namespace {

// The routines the movement calls through the context. Each one goes to the page,
// which answers for the object at that address.
int32_t ReportMotionState(HostObject* object, int32_t code) { return JsReportMotionState(object, code); }

int32_t PickDirection(HostObject* object, uint32_t mask) { return JsPickDirection(object, mask); }

int32_t ResolveBouncePosition(HostObject* object, int32_t x, int32_t y, int32_t first, int32_t second,
                              int32_t zero, int32_t one, int32_t* outX, int32_t* outY) {
    return JsResolveBouncePosition(object, x, y, first, second, zero, one, outX, outY);
}

int32_t FinishMove(HostObject* object) { return JsFinishMove(object); }

}  // namespace

WebHost* CreateWebHost() {
    WebHost* host = new WebHost{};
    if (host == nullptr) return nullptr;
    host->object.context = &host->context;
    host->context.options = &host->options;
    host->context.reportMotionState = &ReportMotionState;
    host->context.pickDirection = &PickDirection;
    host->context.resolveBouncePosition = &ResolveBouncePosition;
    host->context.finishMove = &FinishMove;
    host->context.timeCoefficient = 1.0;
    return host;
}

WebHost* WebHostOf(HostObject* object) { return reinterpret_cast<WebHost*>(object); }
