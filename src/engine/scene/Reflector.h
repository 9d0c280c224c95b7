// The visitor through which a component exposes the fields that object templates set.
// A component's Reflect(r) calls r.Field("name", member) for each field; template loading
// uses one reflector to check a template's fields and another to apply them to a copy.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Reflector {
public:
    virtual ~Reflector() = default;
    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, int& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, double& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    virtual void Field(std::string_view name, Vec2& value) = 0;
    virtual void Field(std::string_view name, Vec3& value) = 0;
    virtual void Field(std::string_view name, Color& value) = 0;
    virtual void Field(std::string_view name, std::vector<int>& value) = 0;
    virtual void Field(std::string_view name, std::vector<float>& value) = 0;
    virtual void Field(std::string_view name, std::vector<std::string>& value) = 0;
    virtual void Field(std::string_view name, std::vector<Vec3>& value) = 0;

    // An enumeration stored as its integer value; templates may give the name or the number.
    template <class E>
    void Enum(std::string_view name, E& value, const std::vector<std::string_view>& names) {
        int v = static_cast<int>(value);
        EnumField(name, v, names);
        value = static_cast<E>(v);
    }

protected:
    virtual void EnumField(std::string_view name, int& value, const std::vector<std::string_view>& names) = 0;
};

}  // namespace engine
