#pragma once

// An object that a dialog owns and deletes through this virtual destructor.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;
};
