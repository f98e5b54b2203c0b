/*
 * Provides a component whose engine hooks append labelled lines to one shared journal, so call
 * order across several objects reads as a single list.
 */
#pragma once
// Small components that record what the engine called, for the core tests.
#include <string>
#include <vector>

#include "engine/core/Application.hpp"

namespace coretest {

// Entries outlive the test that made them; the returned reference lets a test clear them.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// Records every lifecycle call as "<label>.<Hook>".
class Recorder : public eng::Component {
public:
    explicit Recorder(std::string label = "r", int order = 0) : label(std::move(label)), order(order) {}
    std::string label;
    int order;
    int updates = 0;
    int executionOrder() const override { return order; }
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void Update() override {
        ++updates;
        if (logUpdates) note("Update");
    }
    void LateUpdate() override {
        if (logUpdates) note("LateUpdate");
    }
    void FixedUpdate() override {
        if (logUpdates) note("FixedUpdate");
    }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }
    // Notes each message, yet reports only "UpdateRecords" as handled.
    bool OnMessage(std::string_view m) override {
        note(std::string("msg:") + std::string(m));
        return m == "UpdateRecords";
    }
    // While false, the three per-frame and fixed-step hooks stay out of the journal, though
    // updates still counts.
    bool logUpdates = false;

private:
    void note(const std::string& what) { journal().push_back(label + "." + what); }
};

}  // namespace coretest
