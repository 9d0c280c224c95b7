/*
 * Numbers objects from 1 and clears their shared liveness flag on destruction.
 */
#include "engine/scene/Object.h"

namespace engine {

namespace {
std::uint64_t g_nextId = 1;
}

Object::Object() : m_life(std::make_shared<Liveness>()), m_id(g_nextId++) {}

Object::~Object() { m_life->alive = false; }

}  // namespace engine
