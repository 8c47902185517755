#pragma once
// The engine as the frame loop's modules see it: the live scene, the clock, the module list,
// and the application's quit request and focus. The engine, which stands above the modules'
// folders, implements it, so a module reaches the engine without including it.

namespace sl {

class Clock;
class EngineModule;
class Scene;

class ModuleHost {
public:
    virtual Scene& GetScene() = 0;
    virtual Clock& GetClock() = 0;
    /// False when the module is refused (added already, or no phase of the frame).
    virtual bool AddModule(EngineModule& module) = 0;
    virtual void RemoveModule(EngineModule& module) = 0;
    virtual void Quit() = 0;
    virtual void SetFocus(bool hasFocus) = 0;
    virtual bool HasFocus() const = 0;

protected:
    ~ModuleHost() = default;
};

} // namespace sl
