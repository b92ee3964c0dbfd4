/*
 * Numbers and registers the controls through two function-local statics, which are built on first
 * call and so are ready even for a control constructed during another file's start-up.
 */
#include "net/MonitorControl.h"

namespace {
MLong& IdentifierCounter() {
    static MLong counter;
    return counter;
}

MonitorControl::View& MonitorRegistry() {
    static MonitorControl::View registry;
    return registry;
}
}  // namespace

MonitorControl::MonitorControl() {
    identifier_ = IdentifierCounter().PreIncrement().GetValue();
    referenceId_ = identifier_;
    MonitorRegistry()[reinterpret_cast<uintptr_t>(this)] = this;
}

// The registry holds plain pointers, so without this erase ReportAll would call a destroyed
// object.
MonitorControl::~MonitorControl() {
    MonitorRegistry().erase(reinterpret_cast<uintptr_t>(this));
}

void MonitorControl::ReportAll(bool force) {
    for (const auto& [key, control] : MonitorRegistry()) control->ReportToMonitor(force);
}

const MonitorControl::View& MonitorControl::GetRegistry() {
    return MonitorRegistry();
}

int32_t MonitorControl::GetLastIdentifier() {
    return IdentifierCounter().GetValue();
}
