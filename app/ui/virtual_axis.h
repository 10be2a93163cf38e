// Where on-screen controls write their virtual axes; the input glue installs the sink.
#pragma once

#include <string_view>

namespace sky::ui {

/// Where on-screen controls write their virtual axes; the input glue installs one.
class VirtualAxisSink {
public:
    virtual ~VirtualAxisSink() = default;
    /// Sets a named virtual axis ("Horizontal", "Vertical") to a value in -1..1.
    virtual void set(std::string_view axis, float value) = 0;

    /// Installs the process-wide sink (nullptr: none). The installer owns it and must remove
    /// it before destroying it.
    static void install(VirtualAxisSink* sink);
    static VirtualAxisSink* installed();
};

}  // namespace sky::ui
