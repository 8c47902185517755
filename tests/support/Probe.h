/*
 * Records which handlers and messages reach a test component, as lines in a log that a test can
 * compare. ProbeLog points the static Probe::log at its own vector while it lives, and Note adds
 * the object's name and the handler to it. With no ProbeLog alive the pointer is null and handlers
 * leave no trace, so create one before the calls to be recorded.
 */
#pragma once
// Test components that record the handlers they receive.

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <string>
#include <utility>
#include <vector>

namespace sl::test {

/// Every handler appends "<object>.<handler>" to a shared log.
class Probe : public Behaviour {
    SL_COMPONENT(Probe, Behaviour)
public:
    // Not owned, and shared by all probes, so the lines of several objects stand in the order of
    // their calls.
    static inline std::vector<std::string>* log = nullptr;

    static void Describe(TypeBuilder<Probe>& b) {
        b.Field("m_count", &Probe::m_count)
            .Field("m_target", &Probe::m_target)
            .Field("m_peer", &Probe::m_peer)
            .Message("MsgPing", &Probe::MsgPing)
            .Message("MsgText", &Probe::MsgText)
            .Message("MsgNumber", &Probe::MsgNumber)
            .Message("MsgCount", &Probe::MsgCount)
            .Message("MsgObject", &Probe::MsgObject);
    }

    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnSceneLoaded() override { Note("OnSceneLoaded"); }
    void OnFocus(bool focus) override { Note(focus ? "OnFocus(true)" : "OnFocus(false)"); }

    void MsgPing() { Note("MsgPing"); }
    void MsgText(const std::string& s) { Note("MsgText(" + s + ")"); }
    // Keeps one decimal without a point, cutting off the rest: 1.5 is logged as 15.
    void MsgNumber(float f) { Note("MsgNumber(" + std::to_string(static_cast<int>(f * 10)) + ")"); }
    void MsgCount(int i) { Note("MsgCount(" + std::to_string(i) + ")"); }
    void MsgObject(Ref<GameObject> o) { Note("MsgObject(" + (o ? o->Name() : "null") + ")"); }

    int m_count = 0;
    Ref<GameObject> m_target;
    Ref<Probe> m_peer;

private:
    void Note(const std::string& what) {
        if (log) log->push_back(gameObject().Name() + "." + what);
    }
};

/// A second class, to tell registries apart.
class Marker : public Behaviour {
    SL_COMPONENT(Marker, Behaviour)
};

/// Installs a fresh handler log for one test.
struct ProbeLog {
    std::vector<std::string> lines;
    ProbeLog() { Probe::log = &lines; }
    // Probes may outlive the log, and a late OnDestroy must not write to a dead vector.
    ~ProbeLog() { Probe::log = nullptr; }
    // A copy's destructor would clear the pointer while the first log is still in use.
    ProbeLog(const ProbeLog&) = delete;
    ProbeLog& operator=(const ProbeLog&) = delete;
    // Leaves the log empty, so the next call returns just what came after this one.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

} // namespace sl::test
