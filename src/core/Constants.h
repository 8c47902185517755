#pragma once
// A singleton without data that keeps its object across scene changes.

#include "core/Singleton.h"

namespace sl {

class Constants : public Singleton<Constants> {
    SL_COMPONENT(Constants, Behaviour)
public:
    void Start() override { gameObject().MarkPersistent(); }
};

} // namespace sl
