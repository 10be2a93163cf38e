// A component that writes every hook it receives into a shared journal, so tests can
// compare whole callback sequences.
#pragma once

#include <string>
#include <vector>

#include "app/engine/engine.h"

namespace sky::test {

struct Journal {
    std::vector<std::string> lines;
    void clear() { lines.clear(); }
};

class Recorder : public Component {
    SKY_COMPONENT(Recorder)
public:
    Recorder(Journal& j, std::string label) : journal_(j), label_(std::move(label)) {}
    void onCreated() override { note("created"); }
    void onEnabled() override { note("enabled"); }
    void onDisabled() override { note("disabled"); }
    void onStart() override { note("start"); }
    void onUpdate() override {
        if (logUpdates) note("update");
    }
    void onDestroyed() override { note("destroyed"); }
    bool logUpdates = false;

private:
    void note(const char* what) { journal_.lines.push_back(label_ + ":" + what); }
    Journal& journal_;
    std::string label_;
};

}  // namespace sky::test
