#pragma once

#include <dlfcn.h>

#include <string>

// The controls of fault_shim.c when the process runs with it preloaded; absent otherwise.
class FaultShim {
public:
    enum Action { Fail = 0, KillBefore = 1, KillAfter = 2 };

    static const FaultShim* Find()
    {
        static const FaultShim shim;
        return shim.FArm ? &shim : nullptr;
    }

    // Counts the calls named `call` ("*": all) on paths under `folder` and acts on the `nth` (0: none).
    void Arm(const std::string& call, const std::string& folder, long nth, int error, Action action) const
    {
        FArm(call.c_str(), folder.c_str(), nth, error, action);
    }
    void Disarm() const { FDisarm(); }
    long Count() const { return FCount(); }
    bool Fired() const { return FFired() != 0; }
    std::string Trace() const { return FTrace(); }  // one line per counted call: "name path"

private:
    FaultShim()
        : FArm(Symbol<decltype(FArm)>("fault_shim_arm")), FDisarm(Symbol<decltype(FDisarm)>("fault_shim_disarm")),
          FCount(Symbol<decltype(FCount)>("fault_shim_count")), FFired(Symbol<decltype(FFired)>("fault_shim_fired")),
          FTrace(Symbol<decltype(FTrace)>("fault_shim_trace"))
    {
    }

    template <typename Function>
    static Function Symbol(const char* name)
    {
        return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
    }

    void (*FArm)(const char*, const char*, long, int, int);
    void (*FDisarm)();
    long (*FCount)();
    int (*FFired)();
    const char* (*FTrace)();
};
